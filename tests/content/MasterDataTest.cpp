// The master data the build ships: it deciphers with the game's key, parses, equals the merged
// sources, and fills every table the rules read.
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataSerializer.h"
#include "engine/base/Random.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "tools/content/ContentCompiler.h"
#include "tools/content/RankingScoreCaps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// The folder the build writes to, compiled in through a macro. The tests read the generated data,
// caps and manifest from it, not from the source tree.
const std::string kBuild = SABLECREST_BUILD_DIR;

// Gives an empty string for a file that cannot be opened. SetUpTestSuite takes that as the sign
// that no master data was built.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Deciphers and parses the master data once for the whole suite and shares it between the tests,
// which only read it. When there is none, the tests are skipped instead of failing.
class MasterData : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        std::string bytes = readFile(kBuild + "/res/data/data");
        // Leaves doc_ null, which SetUp then turns into a skip for each test.
        if (bytes.empty())
            return;
        doc_ = DataSerializer::parseJson(
            DataEncryption::decrypt(bytes, AppSettings::getInstance().masterDataKey()));
    }
    // gtest does not run the body of a test that was skipped here, so the tests can use doc_
    // without checking it for null.
    void SetUp() override
    {
        if (!doc_)
            GTEST_SKIP() << "no compiled master data at " << kBuild << "/res/data/data";
    }

    // Lists the entries of a section in key order as allKeys gives it. A missing section yields an
    // empty list and not an error, so a loop over the result checks nothing unless the test also
    // checks a count or a set.
    static std::vector<DataModelPtr> entries(const std::string& path)
    {
        std::vector<DataModelPtr> list;
        if (auto section = doc_->getData(path)) {
            for (const auto& key : section->allKeys())
                if (auto entry = section->getData(key))
                    list.push_back(entry);
        }
        return list;
    }
    // True only when both languages have a text that is not empty; one without the other counts as
    // missing.
    static bool hasText(const std::string& key)
    {
        return !doc_->getString("Language.data." + key + ".jp").empty() &&
               !doc_->getString("Language.data." + key + ".en").empty();
    }

    // Null until SetUpTestSuite has run. Being static inline, it is defined here and shared by all
    // the tests of the fixture.
    static inline DataModelPtr doc_;
};

TEST_F(MasterData, DeciphersToTheMergedSources)
{
    ContentReport report;
    auto merged = ContentCompiler::load(std::string(SABLECREST_SOURCE_DIR) + "/content", report);
    ASSERT_TRUE(merged) << report.formatAll();
    // The merged document is written out and parsed again, so that it goes through the same text
    // form as the shipped data before the two are compared. Otherwise a difference in how a number
    // is held in memory could look like a difference in content.
    auto reparsed = DataSerializer::parseJson(DataSerializer::serialize(*merged, false));
    EXPECT_EQ(DataSerializer::serialize(*reparsed, false), DataSerializer::serialize(*doc_, false));
    auto plain = DataSerializer::parseJson(readFile(kBuild + "/content/master.json"));
    ASSERT_TRUE(plain);
    // The plain master.json is compared with the deciphered document, which has just been shown
    // equal to the sources, so all three have to agree.
    EXPECT_EQ(DataSerializer::serialize(*plain, false), DataSerializer::serialize(*doc_, false));
}

TEST_F(MasterData, ClassesHaveLooksNamesAndSkills)
{
    auto classes = entries("CharacterData.ClassData");
    EXPECT_GE(classes.size(), 6u);
    std::set<std::string> ids;
    for (const auto& cls : classes) {
        std::string id = cls->getString("id");
        ids.insert(id);
        std::set<int> sexes;
        for (int i = 1; i <= 3; ++i) {
            // The first look's key carries no number: the keys are imageid, imageid2 and imageid3.
            // The sex keys do number the first one, image1sex to image3sex, and count as 1 when
            // absent.
            std::string look = cls->getString(i == 1 ? "imageid" : "imageid" + std::to_string(i));
            EXPECT_TRUE(doc_->getData("CharacterData.ImageData." + look)) << id << " look " << i;
            sexes.insert(cls->getInt("image" + std::to_string(i) + "sex", 1));
        }
        // Names are needed only for the sexes that the three looks use. For a random_name of P and
        // sex 2 the text keys are P1_F and P2_F; any other sex asks for P1_M and P2_M.
        for (int sex : sexes)
            for (int n = 1; n <= 2; ++n)
                EXPECT_TRUE(hasText(cls->getString("random_name") + std::to_string(n) +
                                    (sex == 2 ? "_F" : "_M")))
                    << id;
        EXPECT_TRUE(hasText(cls->getString("help"))) << id;
        EXPECT_FALSE(cls->getString("equip_category").empty()) << id;

        // per kind of slot: how many skills, each with 3 to 10 levels of growing strength
        std::map<int, std::set<std::string>> families;
        // Skill name, then level, then strength. The inner map is sorted by level, so begin() is
        // the lowest level and rbegin() the highest.
        std::map<std::string, std::map<int, double>> values;
        auto table = doc_->getData("SkillData." + id);
        ASSERT_TRUE(table) << id;
        table->forEach([&](const std::string&, const DataValuePtr& v) {
            const auto& skill = *v->modelValue();
            // Skills of type 3 are left out of both the family counts and the level checks.
            if (skill.getInt("type") == 3)
                return;
            // The set holds names, so a skill with ten levels counts as one family and not as ten.
            families[skill.getInt("type")].insert(skill.getString("name"));
            // The two fields are added up so that a skill passes whether its growth lies in value
            // or in samon_level.
            values[skill.getString("name")][skill.getInt("level")] =
                skill.getDouble("value") + skill.getDouble("samon_level");
        });
        EXPECT_GE(families[0].size(), 4u) << id << " primary";
        EXPECT_GE(families[2].size(), 4u) << id << " super";
        EXPECT_GE(families[1].size(), 6u) << id << " passive";
        for (const auto& [name, byLevel] : values) {
            EXPECT_GE(byLevel.size(), 3u) << name;
            EXPECT_LE(byLevel.size(), 10u) << name;
            // Compares only the highest level with the lowest. A dip between them, or equal
            // strength at both ends, is accepted.
            EXPECT_GE(byLevel.rbegin()->second, byLevel.begin()->second) << name;
        }
    }
    for (const char* required : {"paladin", "mage", "priest"})
        EXPECT_TRUE(ids.count(required)) << required;
}

TEST_F(MasterData, SkillsTogetherUseEveryEffectElementAndAttribute)
{
    std::set<int> actions, passives, elements, attributes;
    for (const auto& cls : entries("CharacterData.ClassData")) {
        doc_->getData("SkillData." + cls->getString("id"))
            ->forEach([&](const std::string&, const DataValuePtr& v) {
                // Type 1 goes to the passives and every other type to the actions. The effect
                // numbers are kept in two sets because the same number can occur in both: 3 is
                // required in each list below.
                const auto& skill = *v->modelValue();
                (skill.getInt("type") == 1 ? passives : actions).insert(skill.getInt("effect"));
                elements.insert(skill.getInt("elements"));
                attributes.insert(skill.getInt("attribute"));
            });
    }
    for (int e : {0, 1, 2, 3, 4, 7, 16})
        EXPECT_TRUE(actions.count(e)) << "action effect " << e;
    for (int e : {3, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22})
        EXPECT_TRUE(passives.count(e)) << "passive effect " << e;
    // These two are compared as whole sets, so a value outside 0..6 or 0..2 fails just as a
    // missing one does. The effects above are only checked for presence and may include others.
    EXPECT_EQ(elements, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(attributes, (std::set<int>{0, 1, 2}));
    for (const char* basic : {"normal_attack", "empty", "add_spread", "add_fire", "add_water",
                              "add_wind", "add_earth", "add_holy", "add_dark"})
        EXPECT_TRUE(doc_->getData(std::string("SkillData.basic.") + basic)) << basic;
}

TEST_F(MasterData, EveryReferenceLookHasAnEnemyAcrossTheFourTiers)
{
    std::set<std::string> looks;
    std::set<int> tiers;
    int bosses = 0, greatBosses = 0;
    for (const auto& enemy : entries("CharacterData.EnemyData")) {
        looks.insert(enemy->getString("imageid"));
        tiers.insert(enemy->getInt("tier"));
        // The option is a set of bits: 1 counts as a boss and 128 as a great boss. An option of
        // 129 has both bits and raises both counts.
        bosses += (enemy->getInt("option") & 1) ? 1 : 0;
        greatBosses += (enemy->getInt("option") & 128) ? 1 : 0;
    }
    int referenceLooks = 0;
    for (const auto& image : entries("CharacterData.ImageData")) {
        if (image->getString("img").rfind("char_p_class", 0) == 0)
            continue; // the hero looks added beside the reference set
        ++referenceLooks;
        EXPECT_TRUE(looks.count(image->getString("id"))) << image->getString("id");
    }
    // An exact number: adding or dropping a look whose img does not start with "char_p_class"
    // changes it, and this figure has to follow.
    EXPECT_EQ(referenceLooks, 90);
    EXPECT_EQ(tiers, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GE(bosses, 20);
    EXPECT_GE(greatBosses, 4);
}

TEST_F(MasterData, CatalogueCoversEverySlotRarityAndClassCategory)
{
    // The order matters: the position in this list is the type number stored in the sets below, so
    // weapon is 0 and accessory is 6.
    const char* sections[] = {"weapon", "armor", "helm", "boots", "glove", "shield", "accessory"};
    std::set<std::tuple<int, int, int>> present; // type, rarity, category
    std::set<std::pair<int, int>> typeRarity;
    for (int type = 0; type < 7; ++type)
        for (const auto& item : entries(std::string("ItemData.") + sections[type])) {
            present.insert({type, item->getInt("rarity"), item->getInt("category")});
            typeRarity.insert({type, item->getInt("rarity")});
            EXPECT_TRUE(hasText(item->getString("name"))) << item->getString("id");
        }
    // Seven types times four rarities makes 28 pairs, so each type must have items of every
    // rarity. This holds as long as rarities stay within 0..3, since a fifth one would add pairs.
    EXPECT_EQ(typeRarity.size(), 28u);
    for (const auto& cls : entries("CharacterData.ClassData")) {
        std::stringstream list(cls->getString("equip_category"));
        std::string piece;
        // equip_category is a list of numbers separated by commas: "1,2" gives the pieces "1" and
        // "2". A piece that does not start with a number makes stoi throw, which fails the test.
        while (std::getline(list, piece, ',')) {
            int category = std::stoi(piece);
            for (int rarity = 0; rarity < 4; ++rarity) {
                // One item of any type is enough for a given rarity and category; a category need
                // not appear in all seven types.
                bool found = false;
                for (int type = 0; type < 7; ++type)
                    found = found || present.count({type, rarity, category});
                EXPECT_TRUE(found)
                    << cls->getString("id") << " category " << category << " rarity " << rarity;
            }
        }
    }
    for (int id = 1; id <= 89; ++id) {
        EXPECT_TRUE(doc_->getData("ItemData.ItemEffect." + std::to_string(id))) << id;
        EXPECT_TRUE(hasText("IE_" + std::to_string(id))) << id;
    }
}

TEST_F(MasterData, StagesFormTwoMapsARiftAndFourRankingMaps)
{
    std::map<int, int> perMap;
    int rifts = 0, count = 0, lastMax = 0;
    // The stage ids have to run from 1 without a gap, because the loop stops at the first id that
    // is missing. A stage behind a gap would not be counted at all.
    while (auto dungeon = doc_->getData("Stage.Stage." + std::to_string(count + 1))) {
        ++count;
        perMap[dungeon->getInt("map")]++;
        rifts += dungeon->getInt("rift") != 0 ? 1 : 0;
        int chapters = 0;
        // Counts ch1, ch2 and so on up to the first empty one, so a chapter after a gap is not
        // counted.
        while (!dungeon->getString("ch" + std::to_string(chapters + 1)).empty())
            ++chapters;
        EXPECT_EQ(chapters, 4) << count;
        // Only the ordinary dungeons take part: maps from 100 up and rifts are left out. lastMax
        // carries the previous dungeon's top level, so the tops may stay level or rise but not
        // fall, and the last of them must be 99.
        if (dungeon->getInt("map") < 100 && dungeon->getInt("rift") == 0) {
            EXPECT_GE(dungeon->getInt("lv_max_normal"), lastMax) << count;
            lastMax = dungeon->getInt("lv_max_normal");
        }
    }
    EXPECT_EQ(doc_->getInt("Stage.Stage.1.lv_min_normal"), 1);
    EXPECT_EQ(lastMax, 99);
    EXPECT_GE(perMap[1], 5);
    EXPECT_GE(perMap[2], 5);
    EXPECT_GE(rifts, 1);
    for (int map = 100; map <= 103; ++map)
        EXPECT_GE(perMap[map], 1) << map;
}

// The ranking opens when the second dungeon is cleared; whichever map the season shows, a party
// that has just opened it (at most at the top of the third dungeon) meets its first floor, and
// the floors climb from there to tops far apart, so that points spread players out.
TEST_F(MasterData, EveryRankingMapStartsWhereTheRankingOpensAndClimbsToItsOwnTop)
{
    // The top level of the third dungeon, the highest level at which a ranking map may start.
    int opening = doc_->getInt("Stage.Stage.3.lv_max_normal");
    std::set<int> tops, groups;
    int rankingDungeons = 0;
    for (int id = 1; auto dungeon = doc_->getData("Stage.Stage." + std::to_string(id)); ++id) {
        if (dungeon->getInt("map") < 100)
            continue;
        ++rankingDungeons;
        SCOPED_TRACE("dungeon " + std::to_string(id));
        EXPECT_LE(dungeon->getInt("lv_min_normal"), opening);
        EXPECT_EQ(dungeon->getInt("tier_min"), 1);
        EXPECT_GE(dungeon->getInt("lv_max_normal"), dungeon->getInt("lv_min_normal") + 30);
        EXPECT_GE(dungeon->getInt("floor"), 20);
        // Collected in sets to test for difference: four dungeons give four entries only if no two
        // share a top level or a btflag value.
        tops.insert(dungeon->getInt("lv_max_normal"));
        groups.insert(dungeon->getInt("btflag"));
    }
    EXPECT_EQ(rankingDungeons, 4);
    EXPECT_EQ(tops.size(), 4u) << "every ranking map climbs to a top of its own";
    EXPECT_EQ(groups.size(), 4u) << "every ranking map fields enemies of its own groups";
}

// The ranking server refuses a run above its map's cap, so no roster the game can draw may pay
// more than its floor's cap. Every floor of every ranking dungeon is drawn many times with the
// game's own roster rule and priced with its own score rule; the file the build wrote for the
// server holds the caps of this document.
TEST_F(MasterData, NoRankingRosterPaysMoreThanTheCapTheServerReads)
{
    // The roster and score rules take no document as an argument; they work on the one set in the
    // shared game context. It is set first, and then the dungeon list and the data pool are
    // cleared, so that nothing kept from an earlier use enters the draws.
    GameContext::getInstance().setMasterData(doc_);
    StageDataStore::resetDungeonList();
    GameDataPool::getInstance().clear();
    DataModelPtr written = DataModel::createWithJson(readFile(kBuild + "/content/ranking-caps.json"));
    ASSERT_NE(written, nullptr) << "the content build writes content/ranking-caps.json";
    // Both sides are parsed and written out the same way, so the comparison is about the caps
    // themselves and not about spaces or line breaks in the file.
    EXPECT_EQ(DataSerializer::serialize(*written, false),
              DataSerializer::serialize(*DataModel::createWithJson(RankingScoreCaps::build(doc_)),
                                        false));
    int rankingDungeons = 0;
    for (const DataModelPtr& dungeon : StageDataStore::getDungeonAll()) {
        if (dungeon->getInt("map") < StageDataStore::kRankingMapBase)
            continue;
        ++rankingDungeons;
        SCOPED_TRACE("dungeon " + dungeon->getString("id"));
        int64_t bestRun = 0;
        for (int floor = 0; floor < dungeon->getInt("floor"); ++floor) {
            int64_t cap = StageDataStore::getFloorScoreCap(dungeon, floor), best = 0;
            for (uint64_t seed = 1; seed <= 150; ++seed) {
                // Fixes the random draws, so a failure can be repeated. Seed 1 on floor 3 gives
                // 1003 and seed 2 on floor 3 gives 2003; with fewer than 1000 floors no two draws
                // of a dungeon share a seed.
                Random::getInstance().seed(seed * 1000 + static_cast<uint64_t>(floor));
                int64_t points = 0;
                for (const DataModelPtr& enemy : StageDataStore::getEnemy(dungeon, floor))
                    points += CharacterDataStore::getEnemyScore(enemy, dungeon);
                // Keeps the dearest of the 150 rosters drawn for this floor.
                best = std::max(best, points);
            }
            EXPECT_LE(best, cap) << "floor " << floor;
            // A cap far above every draw would let forged scores through.
            EXPECT_GE(best * 2, cap) << "floor " << floor;
            // Adds up the best draw of each floor. The checks after the loop then form a chain:
            // this sum must not exceed the run cap, and the run cap must not exceed the cap
            // written for the dungeon's map.
            bestRun += best;
        }
        EXPECT_LE(StageDataStore::getRunScoreCap(dungeon),
                  written->getInt("maps." + dungeon->getString("map") + ".cap"));
        EXPECT_LE(bestRun, StageDataStore::getRunScoreCap(dungeon));
    }
    EXPECT_EQ(rankingDungeons, 4);
    // The context is shared by the whole process, so the document is taken out again and later
    // tests do not find it there.
    GameContext::getInstance().setMasterData(nullptr);
}

TEST_F(MasterData, BalanceAndShopEntriesAreFilled)
{
    for (const char* entry : {"ACT", "RADAR", "RADAR2", "RADAR3"})
        EXPECT_TRUE(doc_->getData(std::string("BalanceData.Reward.") + entry)) << entry;
    // Covers ten shop entries, ngacha_1 to ngacha_5 and sgacha_1 to sgacha_5, each of which must
    // have a cost above zero.
    for (int i = 1; i <= 5; ++i)
        for (const char* kind : {"ngacha_", "sgacha_"})
            EXPECT_GT(
                doc_->getInt("BalanceData.Shop." + std::string(kind) + std::to_string(i) + ".cost"),
                0);
    EXPECT_GT(doc_->getInt("BalanceData.Shop.add_hero.cost"), 0);
    EXPECT_GT(doc_->getDouble("BalanceData.GrowData.hero.atup"), 0);
    EXPECT_GT(doc_->getDouble("BalanceData.Exp.EXP_BASE_ONE.value"), 0);
}

TEST_F(MasterData, EveryNamedResourceWasGenerated)
{
    // The manifest is taken as the sign that the generator has run. Without this check a build of
    // the content alone would report its resources as missing.
    if (!std::filesystem::exists(kBuild + "/res/manifest.txt"))
        GTEST_SKIP() << "the asset generator has not run in this build";
    ContentReport report;
    // The result is only in the report: each missing resource is a problem there, so an empty
    // report means that all were found.
    ContentCompiler::checkResources(*doc_, kBuild + "/res", report);
    EXPECT_TRUE(report.empty()) << report.formatAll();
}

} // namespace

namespace {

TEST_F(MasterData, TheDataFileToolDeciphersItBackToTheMergedDocument)
{
#ifdef SABLECREST_DATA_TOOL
    std::string out = testing::TempDir() + "/master_deciphered.json";
    // The paths are quoted because the command goes through the shell, where a space in the build
    // folder would otherwise split an argument.
    std::string command = std::string("\"") + SABLECREST_DATA_TOOL + "\" decipher-master \"" +
                          kBuild + "/res/data/data\" \"" + out + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Both files are parsed and written out again before the comparison, so the tool may lay out
    // its JSON differently from the build's master.json.
    auto deciphered = DataSerializer::parseJson(readFile(out));
    auto merged = DataSerializer::parseJson(readFile(kBuild + "/content/master.json"));
    ASSERT_TRUE(deciphered);
    ASSERT_TRUE(merged);
    EXPECT_EQ(DataSerializer::serialize(*deciphered, false),
              DataSerializer::serialize(*merged, false));
#else
    GTEST_SKIP() << "the data inspector is not part of this build";
#endif
}

} // namespace

namespace {

// Every message key the game's code asks for by a literal name has both texts. When this
// fails after new code landed, add the key to content/master/texts/.
TEST_F(MasterData, EveryKeyTheCodeAsksForHasBothTexts)
{
    // Matches only calls whose whole argument is one literal, since the closing bracket must
    // follow the quote; a key put together at run time is not seen. The raw string needs its own
    // delimiter "re" because the pattern itself contains )" and would end a plain one there.
    const std::regex call(R"re(getLanguage\(\s*"([A-Za-z0-9_]+)"\s*\))re");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(SABLECREST_SOURCE_DIR) + "/game")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        // The file is searched as one text, so a call broken over two lines is still found, as \s
        // also matches line breaks. The text needs a variable of its own because the matches point
        // into it.
        std::string text = readFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            ++found;
            std::string key = (*it)[1];
            EXPECT_TRUE(hasText(key))
                << key << " (asked for in " << entry.path().filename().string()
                << ") has no jp/en text in content/master/texts";
        }
    }
    // Guards the test itself: if the function were renamed or the folder moved, the pattern would
    // find nothing and the loop would pass without checking a single key.
    EXPECT_GT(found, 0);
}

} // namespace
