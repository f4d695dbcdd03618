// The validator on the real content with one small bad fixture laid over it: each problem is
// reported with the fixture's file name and the path inside the document.
#include "tools/content/ContentValidator.h"
#include "tools/content/ContentSource.h"

#include <gtest/gtest.h>

namespace {

// The validator tests load the master folder directly, without going through the compiler.
const std::string kMaster = std::string(SABLECREST_SOURCE_DIR) + "/content/master";

// Validates the real content plus one fixture file; returns the report.
ContentReport validateWith(const std::string& fixture)
{
    ContentSource source;
    ContentReport report;
    // The function returns a report, which rules out ASSERT; a failed load is recorded and the
    // function carries on.
    EXPECT_TRUE(source.loadFolder(kMaster, report)) << report.formatAll();
    // The fixture must merge without a clash, so it may not set a leaf that the shipped content
    // already has. That is why the fixtures use ids such as fx_bad or a dungeon number that is
    // still free.
    if (!fixture.empty()) {
        EXPECT_TRUE(source.addText("zz_fixture.json", fixture, report)) << report.formatAll();
    }
    // The validator reads the source and writes to the report; both outlive this temporary. The
    // schema is not applied here, so a fixture can leave out members that have nothing to do with
    // the rule it breaks.
    ContentValidator(source, report).validate();
    return report;
}

// The starting point for the fixtures: with no problem in the content itself, a message below can
// be put down to the fixture.
TEST(ContentValidator, TheRealContentHasNoProblem)
{
    auto report = validateWith("");
    EXPECT_TRUE(report.empty()) << report.formatAll();
}

TEST(ContentValidator, ReportsEachBadFixtureWithFileAndPath)
{
    // The fixture is one extra source file, the expected text is what the report must contain, and
    // the name labels a failure.
    struct Case
    {
        const char* name;
        const char* fixture;
        const char* expected;
    };
    // Each fixture breaks one link or limit. The count 2000000000 still fits a 32-bit integer, so
    // it is the cap of 99 that must stop it. Dungeon 17 leaves a hole at 16, while the case before
    // it uses 16 and names three chapters of the four needed. "nobody" is no enemy at all, whereas
    // "slime" exists but carries no boss bit. In "1,99" the first category is good, so the check
    // must go through the whole list.
    const Case cases[] = {
        {"text without en", R"({"Language": {"data": {"T_ONLY_JP": {"jp": "だけ"}}}})",
         "zz_fixture.json: Language.data.T_ONLY_JP.en: missing the \"en\" text"},
        {"absent sub action",
         R"({"SkillData": {"mage": {"fx_bad": {"id": "fx_bad", "name": "sk_mg_fire", "level": 11,
                "max_level": 10, "type": 0, "sub1": "fx_missing"}}}})",
         "zz_fixture.json: SkillData.mage.fx_bad.sub1: sub action \"fx_missing\" is not in "
         "SkillData.mage"},
        {"action count beyond the cap",
         R"({"SkillData": {"mage": {"fx_many": {"id": "fx_many", "name": "sk_mg_fire", "level": 11,
                "max_level": 10, "type": 0, "count": 2000000000}}}})",
         "zz_fixture.json: SkillData.mage.fx_many.count: an action repeats at most 99 times"},
        {"chapter count 3",
         R"({"Stage": {"Stage": {"16": {"id": 16, "name": "DG_1", "map": 1, "floor": 12,
                "lv_min_normal": 1, "lv_max_normal": 5, "en_min": 1, "en_max": 3, "tier_min": 1,
                "tier_max": 1, "btflag": 1, "ch1": "dg1_ch1", "ch2": "dg1_ch2", "ch3": "dg1_ch3",
                "bgm": "field", "boss_bgm": "boss", "bg": "bg_forest.png"}}}})",
         "zz_fixture.json: Stage.Stage.16: a dungeon needs exactly 4 chapters, found 3"},
        {"list gap", R"({"Stage": {"Stage": {"17": {"id": 17}}}})",
         "zz_fixture.json: Stage.Stage.17: list gap: dungeon 16 is missing"},
        {"unknown buff", R"({"SkillData": {"buff": {"fx": {"type": 5, "icon": "no_such_icon"}}}})",
         "zz_fixture.json: SkillData.buff.fx.icon: icon \"no_such_icon\" is not in Resources.icon"},
        {"boss not an enemy",
         R"({"Stage": {"Chapter": {"fx_ch": {"name": "CH_1", "boss": "nobody"}}}})",
         "zz_fixture.json: Stage.Chapter.fx_ch.boss: boss \"nobody\" is not in EnemyData"},
        {"ordinary enemy as chapter boss",
         R"({"Stage": {"Chapter": {"fx_ch2": {"name": "CH_1", "boss": "slime"}}}})",
         "zz_fixture.json: Stage.Chapter.fx_ch2.boss: enemy \"slime\" has neither boss bit"},
        {"map without dungeons",
         R"({"Stage": {"Map": {"3": {"id": 3, "is_rank": 0, "name": "MAP_1"}}}})",
         "zz_fixture.json: Stage.Map.3: map without dungeons"},
        {"enemy name without text",
         R"({"CharacterData": {"EnemyData": {"fx": {"id": "fx", "name": "EN_NOBODY", "imageid": "slime",
                "tier": 1, "group": 1}}}})",
         "zz_fixture.json: CharacterData.EnemyData.fx.name: message key \"EN_NOBODY\" has no "
         "entry"},
        {"catalogue effect set missing",
         R"({"ItemData": {"weapon": {"fx": {"id": "fx", "name": "IT_0_0_1", "image": "x.png",
                "rarity": 0, "type": 0, "category": 0, "sub1": -99}}}})",
         "zz_fixture.json: ItemData.weapon.fx.sub1: effect set \"-99\" is not in "
         "ItemData.EffectSet"},
        {"class category without items",
         R"({"CharacterData": {"ClassData": {"fx": {"id": "fx", "name": "CLASS_MAGE",
                "help": "CLASS_MAGE_HELP", "imageid": "mage", "random_name": "RN_MAGE",
                "equip_category": "1,99"}}}, "SkillData": {"fx": {}}})",
         "zz_fixture.json: CharacterData.ClassData.fx.equip_category: category 99 has no catalogue "
         "entry"},
    };
    for (const auto& c : cases) {
        // A new document for each fixture; dungeon 16 of one case would otherwise close the gap
        // that another case is about.
        auto report = validateWith(c.fixture);
        // The report is searched for the expected message and its length is not checked, because a
        // fixture as short as {"id": 17} may break further rules as well.
        EXPECT_TRUE(report.contains(c.expected)) << c.name << "\n" << report.formatAll();
    }
}

} // namespace
