// Finding records, slots, learning, skill points, reset and the passive queries.
#include "game/rules/skills/SkillDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "tests/skills/SkillFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

using V2 = SkillDataStoreV2;

// Reduces records to their "id" in the order given, so one comparison checks both content and
// order. The records must not be null, as each is dereferenced unchecked.
std::vector<std::string> ids(const std::vector<DataModelPtr>& records)
{
    std::vector<std::string> result;
    for (const DataModelPtr& record : records) {
        result.push_back(record->getString("id"));
    }
    return result;
}

TEST_F(SkillTest, FindsRecordsByClassIdLevelAndName)
{
    // The lookup stays inside the class it is given: a mage id under "knight", an unknown class
    // and an empty id all end in null instead of an error.
    EXPECT_EQ(V2::getSkill("knight", "kn_slash_2")->getInt("value"), 140);
    EXPECT_EQ(V2::getSkill("knight", "mage_only_1"), nullptr);
    EXPECT_EQ(V2::getSkill("nobody", "kn_slash_1"), nullptr);
    EXPECT_EQ(V2::getSkill("knight", ""), nullptr);

    // Without a class the first class of the class table that has the id wins.
    EXPECT_EQ(V2::getSkill("shared_1")->getString("name"), "sk_shared");
    // The knight class has no such id, so the search goes on to the mage class.
    EXPECT_EQ(V2::getSkill("mage_only_1")->getString("name"), "sk_mage_only");
    EXPECT_EQ(V2::getSkill("normal_attack"), nullptr); // "basic" is not a hero class

    // A base list holds one entry per skill, its level-1 record: kn_guard_2 is passive too but is
    // left out. The order is that of the master data.
    EXPECT_EQ(ids(V2::getBaseSkillList("knight", V2::kTypePassive)),
              (std::vector<std::string>{"kn_guard_1", "kn_rally_1", "kn_finale_1"}));
    // Type -1 stands for any type. The seven are slash, guard, rally, finale, combo, shared and
    // bones; slash 2 and 3, guard 2 and the level-0 sub-actions drop out.
    EXPECT_EQ(ids(V2::getBaseSkillList("knight", -1)).size(), 7u);
    EXPECT_TRUE(V2::getBaseSkillList("nobody", -1).empty());

    // Any record of a skill leads to its other levels; past the last one, here 3, the result is
    // null.
    EXPECT_EQ(V2::getSkillLevel("knight", skill("kn_slash_1"), 3)->getString("id"), "kn_slash_3");
    EXPECT_EQ(V2::getSkillLevel("knight", skill("kn_slash_1"), 4), nullptr);
    // Two levels of one skill count as equal, which is what lets a passive be recognised when
    // another level of it is placed.
    EXPECT_TRUE(V2::isEqualSkill(skill("kn_slash_1"), skill("kn_slash_3")));
    EXPECT_FALSE(V2::isEqualSkill(skill("kn_slash_1"), skill("kn_guard_1")));
    EXPECT_FALSE(V2::isEqualSkill(skill("kn_slash_1"), nullptr));
}

// Records are found by their "id": one stored under another key is found by walking the map,
// and one stored under a key its "id" does not match is not taken for that key.
TEST_F(SkillTest, RecordsAreFoundByTheirIdWhateverTheirKey)
{
    DataModelPtr knight = master_->getData("SkillData.knight");
    knight->setData(DataModel::createWithJson(
                        R"({"id": "kn_moved_1", "name": "sk_moved", "level": 1, "type": 1})"),
                    "somewhere_else");
    // The key says kn_decoy_1 but the record says kn_other_1, so a lookup that trusted the key
    // alone would wrongly succeed.
    knight->setData(DataModel::createWithJson(
                        R"({"id": "kn_other_1", "name": "sk_other", "level": 1, "type": 1})"),
                    "kn_decoy_1");
    EXPECT_EQ(V2::getSkill("knight", "kn_moved_1")->getString("name"), "sk_moved");
    EXPECT_EQ(V2::getSkill("knight", "kn_decoy_1"), nullptr);

    // Slots store ids and are resolved by the same rule, so the decoy in slot 0 gives nothing and
    // the moved record in slot 1 is found.
    DataModelPtr hero = makeHero("knight");
    DataModelPtr slots = DataModel::create();
    slots->setString("kn_decoy_1", "passive_0");
    slots->setString("kn_moved_1", "passive_1");
    hero->setData(slots, "skill");
    EXPECT_EQ(ids(V2::getAllPassiveSkill(hero)), (std::vector<std::string>{"kn_moved_1"}));
}

TEST_F(SkillTest, NothingIsFoundWithoutMasterData)
{
    // Takes the table away after SetUp installed it; the lookups must answer with null or an empty
    // list.
    GameContext::getInstance().setMasterData(nullptr);
    EXPECT_EQ(V2::getSkill("knight", "kn_slash_1"), nullptr);
    EXPECT_EQ(V2::getSkill("kn_slash_1"), nullptr);
    EXPECT_TRUE(V2::getBaseSkillList("knight", -1).empty());
    // With the fixture's constants level 20 would give 2 points; without a table the answer drops
    // to 1.
    EXPECT_EQ(V2::getSkillPointAdd(20), 1);
}

// A plain TEST without the fixture, as slot keys are fixed names that need no master data.
TEST(SkillSlotKeys, NamesKindsOfSlotTexts)
{
    EXPECT_EQ(V2::getSkillSlotKey(),
              (std::vector<std::string>{"skill.primary", "skill.super_0", "skill.passive_0",
                                        "skill.passive_1"}));
    struct Case
    {
        const char* slot;
        int type;
    };
    for (const Case& c :
         {Case{"skill.primary", 0}, Case{"skill.super_0", 2}, Case{"skill.passive_1", 1},
          Case{"skill.passive_super", 1}, Case{"primary", -1}, Case{"", -1}}) {
        // The numbers match "type" in the skill records: 0 primary, 1 passive, 2 super.
        // "skill.passive_super" contains both words and counts as passive, so passive takes
        // precedence. A bare "primary" without the "skill." part is no slot and gives -1.
        EXPECT_EQ(V2::slotKeyToSkillType(c.slot), c.type) << c.slot;
    }
}

TEST_F(SkillTest, SlotKindNamesComeFromTheTexts)
{
    EXPECT_EQ(V2::getSkillTypeName("skill.super_0"), "Super");
    EXPECT_EQ(V2::getSkillTypeName("skill.passive_1"), "Passive");
    EXPECT_EQ(V2::getSkillTypeName("skill.primary"), "Primary");
    // A key that is no slot has no text of its own and comes back unchanged.
    EXPECT_EQ(V2::getSkillTypeName("elsewhere"), "elsewhere");
}

TEST_F(SkillTest, PlacesSkillsAndMovesAPassiveBetweenSlots)
{
    // The hero starts without a "skill" entry, so the first placement also has to create it.
    DataModelPtr hero = makeHero("knight");
    V2::setPrimarySkill(hero, skill("kn_slash_2"));
    V2::setSuperSkill(hero, skill("kn_combo_1"), 0);
    V2::setPassiveSkill(hero, skill("kn_guard_1"), 0);
    V2::setPassiveSkill(hero, skill("kn_rally_1"), 1);
    EXPECT_EQ(hero->getString("skill.primary"), "kn_slash_2");
    EXPECT_EQ(hero->getString("skill.super_0"), "kn_combo_1");
    EXPECT_EQ(ids(V2::getAllPassiveSkill(hero)),
              (std::vector<std::string>{"kn_guard_1", "kn_rally_1"}));

    // Another level of the guard into slot 1: slot 0 is emptied, the rally is replaced.
    V2::setPassiveSkill(hero, skill("kn_guard_2"), 1);
    // The slot is blanked rather than left with the old level, otherwise the hero would carry the
    // guard twice. A blank slot is then passed over by getAllPassiveSkill.
    EXPECT_EQ(hero->getString("skill.passive_0"), "");
    EXPECT_EQ(hero->getString("skill.passive_1"), "kn_guard_2");
    EXPECT_EQ(ids(V2::getAllPassiveSkill(hero)), (std::vector<std::string>{"kn_guard_2"}));

    V2::setPassiveSkill(hero, skill("kn_rally_1"), 2); // no such slot
    // An index beyond the two passive slots must leave no stray key behind in the hero.
    EXPECT_FALSE(hero->has("skill.passive_2"));
}

TEST_F(SkillTest, PassiveAndSuperQueriesSkipUnresolvedSlots)
{
    DataModelPtr hero = makeHero("knight");
    // A hero without a "skill" entry, or no hero at all, gives an empty list.
    EXPECT_TRUE(V2::getAllPassiveSkill(hero).empty());
    EXPECT_TRUE(V2::getActiveSuperSkill(hero).empty());
    EXPECT_TRUE(V2::getAllPassiveSkill(nullptr).empty());

    // The slots are written directly, since the setters take a record and kn_missing has none. The
    // unresolved slot 0 must not stop slot 1 from being read.
    DataModelPtr slots = DataModel::create();
    slots->setString("kn_missing", "passive_0");
    slots->setString("kn_finale_1", "passive_1");
    slots->setString("kn_combo_1", "super_0");
    hero->setData(slots, "skill");
    EXPECT_EQ(ids(V2::getAllPassiveSkill(hero)), (std::vector<std::string>{"kn_finale_1"}));
    EXPECT_EQ(ids(V2::getBattleEndSkill(hero)), (std::vector<std::string>{"kn_finale_1"}));

    std::vector<DataModelPtr> super = V2::getActiveSuperSkill(hero);
    // Stops the test here if the list is empty, because the next line indexes into it.
    ASSERT_EQ(super.size(), 1u);
    super[0]->setInt(99, "count"); // a copy: the master data keeps its record
    EXPECT_EQ(skill("kn_combo_1")->getInt("count"), 2);
}

// With SKILL_GET_N 10 and SKILL_GET_ADD 2 the first step gives 1 point a level, and the later ones
// give 2, 4 and 6, that is 1, 2 and 3 times the constant.
TEST_F(SkillTest, SkillPointsPerLevelFollowTheSteps)
{
    struct Case
    {
        int firstLevel;
        int lastLevel;
        int points;
    };
    // At level 21 the single-precision quotient lies just below 2.1, so it is still step 2.
    for (const Case& c : {Case{2, 10, 1}, Case{11, 21, 2}, Case{22, 31, 4}, Case{32, 32, 6}}) {
        for (int level = c.firstLevel; level <= c.lastLevel; ++level) {
            EXPECT_EQ(V2::getSkillPointAdd(level), c.points) << "level " << level;
        }
    }
    // Level 1 is the start and brings nothing. Up to level 11 it is nine levels (2 to 10) at 1
    // point plus one at 2, so 11. Up to 21 it is 9 plus eleven levels at 2, so 31.
    EXPECT_EQ(V2::getSkillPointTotal(1), 0);
    EXPECT_EQ(V2::getSkillPointTotal(11), 11);
    EXPECT_EQ(V2::getSkillPointTotal(21), 31);
}

TEST_F(SkillTest, LevelCostsTruncateTheStep)
{
    // SKILL_REQ_ADD is 1.7 but counts as 1, so level 3 costs 1 + 2 * 1 = 3. Without that cut it
    // would be 1 + 2 * 1.7 = 4.4, hence 4. Level 0 would come to 0 and is raised to the minimum of
    // 1.
    for (auto [level, cost] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}) {
        DataModelPtr record = DataModel::create();
        record->setInt(level, "level");
        EXPECT_EQ(SkillDataStore::getNeedPoint(record), cost) << "level " << level;
    }
    // A negative step would give 1 + 2 * -3 = -5 for level 3; the minimum of 1 keeps learning from
    // handing out points.
    setBalance("SKILL_REQ_ADD", -3);
    DataModelPtr record = DataModel::create();
    record->setInt(3, "level");
    EXPECT_EQ(SkillDataStore::getNeedPoint(record), 1);
}

TEST_F(SkillTest, LearningSpendsPointsAndRaisesOneLevel)
{
    DataModelPtr poor = makeHero("knight", 0);
    // Learning costs 1 point and this hero has none. The refusal must also leave the hero as it
    // was, without even an empty "custom" entry.
    EXPECT_EQ(V2::addSkillLevel(poor, skill("kn_slash_1")), nullptr);
    EXPECT_EQ(SkillDataStore::getCustomLevel(poor, "kn_slash_1"), 0);
    EXPECT_FALSE(poor->has("custom"));

    DataModelPtr hero = makeHero("knight", 1);
    DataModelPtr learned = V2::addSkillLevel(hero, skill("kn_slash_1"));
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->getString("id"), "kn_slash_1");
    // The one point pays for level 1, whose price is 1.
    EXPECT_EQ(hero->getInt("skill_point"), 0);
    EXPECT_EQ(SkillDataStore::getCustomLevel(hero, "kn_slash_1"), 1);

    // Raising from any level record of the skill raises the same learned skill.
    hero->setInt(3, "skill_point");
    EXPECT_EQ(V2::addSkillLevel(hero, learned)->getString("id"), "kn_slash_2"); // costs 1
    // A raise is priced by the level it starts from: 1 point from level 1, then 2 from level 2, so
    // the 3 points are used up exactly.
    EXPECT_EQ(V2::addSkillLevel(hero, skill("kn_slash_2"))->getString("id"), "kn_slash_3");
    EXPECT_EQ(hero->getInt("skill_point"), 0);

    // At the maximum nothing changes, whatever the points.
    hero->setInt(10, "skill_point");
    EXPECT_EQ(V2::addSkillLevel(hero, skill("kn_slash_3")), nullptr);
    EXPECT_EQ(hero->getInt("skill_point"), 10);
    // The learned level is asked for with the level-1 id, although the hero has reached kn_slash_3
    // by now.
    EXPECT_EQ(SkillDataStore::getCustomLevel(hero, "kn_slash_1"), 3);

    EXPECT_EQ(V2::addSkillLevel(hero, skill("kn_combo_a")), nullptr); // no level-1 record
    EXPECT_EQ(V2::addSkillLevel(nullptr, skill("kn_slash_1")), nullptr);
}

TEST_F(SkillTest, RestartStoresLevelOne)
{
    DataModelPtr hero = makeHero("knight", 5);
    // A clone, so that the changed level stays out of the master data. It keeps the id kn_slash_1
    // but claims level 2, which tells the price and the stored level apart.
    DataModelPtr record = skill("kn_slash_1")->clone();
    record->setInt(2, "level");
    // The last argument asks for a restart: level 1 is stored although the record says 2.
    EXPECT_TRUE(SkillDataStore::addCustomLevel(record, hero, true));
    EXPECT_EQ(SkillDataStore::getCustomLevel(hero, "kn_slash_1"), 1);
    // The price still follows the record's level, so 2 of the 5 points are spent.
    EXPECT_EQ(hero->getInt("skill_point"), 3);
}

TEST_F(SkillTest, ResetRefundsEveryPointOnlyForAHeroThatLearned)
{
    // Level 11 is worth 11 points in total but this hero holds 4, so a refund made by mistake
    // would show. Comparing the serialized hero also covers the slot that was filled.
    DataModelPtr fresh = makeHero("knight", 4, 11);
    V2::setPrimarySkill(fresh, skill("kn_slash_1"));
    std::string before = fresh->serialize();
    V2::resetCustomV2(fresh);
    EXPECT_EQ(fresh->serialize(), before);

    // Learning takes the hero from 10 points to 9. The reset ends at 11, the total for level 11,
    // and not at 9 + 1 = 10: the refund is worked out from the level, not from what was spent.
    DataModelPtr hero = makeHero("knight", 10, 11);
    V2::addSkillLevel(hero, skill("kn_slash_1"));
    V2::setPrimarySkill(hero, skill("kn_slash_1"));
    V2::resetCustomV2(hero);
    // Learned levels and filled slots go together, as a slot could otherwise still name a skill
    // the hero no longer has.
    EXPECT_FALSE(hero->has("custom"));
    EXPECT_FALSE(hero->has("skill"));
    EXPECT_EQ(hero->getInt("skill_point"), 11);
}

TEST_F(SkillTest, SubActionsAreLookedUpByKeyAndSkippedWhenMissing)
{
    DataModelPtr hero = makeHero("knight");
    // The order is sub1, sub2, sub3; the last names kn_missing and leaves no gap or null in the
    // list.
    EXPECT_EQ(ids(V2::getSubSkillList(hero, skill("kn_combo_1"))),
              (std::vector<std::string>{"kn_combo_a", "kn_combo_b"}));
    EXPECT_TRUE(V2::getSubSkillList(hero, skill("kn_slash_1")).empty());
    // Sub-actions are looked up in the hero's class, not in that of the skill, so a mage finds
    // none of the knight's.
    EXPECT_TRUE(V2::getSubSkillList(makeHero("mage"), skill("kn_combo_1")).empty());
}

TEST(SkillSounds, DamageSoundFallsBackOnTheHitEffect)
{
    struct Case
    {
        int actionEffect;
        const char* sound;
    };
    // Several effects share one sound, and a number without a sound of its own, such as 7, gives
    // "damage". Effect 0 is a case apart with "damage_s".
    for (const Case& c :
         {Case{0, "damage_s"}, Case{1, "damage"}, Case{2, "damage"}, Case{13, "bolt"},
          Case{23, "thunder"}, Case{28, "fire"}, Case{46, "fire"}, Case{29, "ice"},
          Case{44, "holy1"}, Case{45, "holy1"}, Case{7, "damage"}}) {
        DataModelPtr record = DataModel::create();
        record->setInt(c.actionEffect, "action_effect");
        EXPECT_EQ(V2::getDamageSE(record), c.sound) << c.actionEffect;
    }
    // A sound named in the record wins: effect 13 alone would have given "bolt".
    DataModelPtr named = DataModel::create();
    named->setString("slash2", "damage_se");
    named->setString("swing", "play_se");
    named->setInt(13, "action_effect");
    EXPECT_EQ(V2::getDamageSE(named), "slash2");
    EXPECT_EQ(V2::getPlaySE(named), "swing");
    EXPECT_EQ(V2::getDamageSE(DataModel::create()), "damage"); // no effect: -1
}

// The rules run one after another and a later match replaces the earlier name. The buff is matched
// by its id: hp_aura gets its icon although the fixture's buff table has no such entry.
TEST(SkillIcons, LaterRulesOverwriteTheName)
{
    struct Case
    {
        const char* json;
        const char* name;
        int frame;
    };
    // Read the rows in groups. Two hits on one enemy give sk_attack_m, and attribute 1 then turns
    // that into magic. With effect 7 attribute 1 changes nothing, while attribute 2 gives shot. In
    // the row with at_aura the buff comes after the attribute, so atk_aura replaces shot. An empty
    // record shows sk_empty even with effect 3.
    const Case cases[] = {
        {R"({"is_empty": 1, "effect": 3})", "sk_empty", 40},
        {R"({"effect": 3})", "sk_samon", 49},
        {R"({"effect": 1})", "regene", 45},
        {R"({"effect": 0, "target": 1, "count": 3})", "", 42},
        {R"({"effect": 0, "target": 0, "count": 2})", "sk_attack_m", 42},
        {R"({"effect": 0, "target": 0, "count": 2, "attribute": 1})", "magic", 42},
        {R"({"effect": 7, "attribute": 1})", "", 49},
        {R"({"effect": 7, "attribute": 2})", "shot", 49},
        {R"({"effect": 2, "attribute": 2, "buff": "at_aura"})", "atk_aura", 49},
        {R"({"effect": 2, "buff": "hp_aura"})", "hp_aura", 49},
    };
    for (const Case& c : cases) {
        V2::SkillIcon icon = V2::getSkillResources(DataModel::createWithJson(c.json));
        EXPECT_EQ(icon.name, c.name) << c.json;
        EXPECT_EQ(icon.frame, c.frame) << c.json;
    }
    // No record gives an icon without a name rather than an error.
    EXPECT_EQ(V2::getSkillResources(nullptr).name, "");
}

TEST(SkillButtons, PictureFollowsCategoryAndAttribute)
{
    struct Case
    {
        int type;
        int attribute;
        const char* file;
    };
    // A prefix of the file name, not just a folder: "012.png" makes
    // res/button/tessel_spicon_001-012.png.
    const std::string dir = "res/button/tessel_spicon_001-";
    // The attribute can decide within one type: type 2 gives c04-060 with attribute 1 but 001 with
    // 0. Type -1 gives the same picture as type 1.
    for (const Case& c :
         {Case{0, 1, "012.png"}, Case{1, 0, "001.png"}, Case{2, 1, "c04-060.png"},
          Case{2, 0, "001.png"}, Case{12, 0, "004.png"}, Case{18, 0, "003.png"},
          Case{21, 0, "004.png"}, Case{22, 0, "c05-058.png"}, Case{23, 0, "c05-058.png"},
          Case{40, 2, "c04-060.png"}, Case{-1, 0, "001.png"}}) {
        DataModelPtr record = DataModel::create();
        record->setInt(c.type, "type");
        record->setInt(c.attribute, "attribute");
        EXPECT_EQ(SkillDataStore::getButtonFileName(record), dir + c.file) << c.type;
    }
    // Types beyond the known numbers, on either side, fall into category 1.
    EXPECT_EQ(SkillDataStore::getSkillCategory(24), 1);
    EXPECT_EQ(SkillDataStore::getSkillCategory(-5), 1);
    EXPECT_EQ(SkillDataStore::getCustomLevel(DataModel::create(), "kn_slash_1"), 0);
}

} // namespace

namespace {

// The level-by-level sum the skill-point total stands for.
int naiveSkillPointTotal(int level)
{
    // Summed in 64 bits so that the running total cannot overflow; the cast at the end keeps the
    // value as long as it fits an int, as it does for the levels up to 1000 used here.
    int64_t total = 0;
    // Starts at 2 because level 1 brings no points, so levels 0 and 1 give 0.
    for (int i = 2; i <= level; ++i) {
        total += SkillDataStoreV2::getSkillPointAdd(i);
    }
    return static_cast<int>(total);
}

} // namespace

// Compares the total with the plain loop for 5 * 4 * 14 = 280 combinations, so a shortcut in the
// total has to agree with adding up the levels one at a time.
TEST_F(SkillTest, SkillPointTotalsMatchTheLevelByLevelSum)
{
    // Fractions such as 3.3 put the step borders between whole levels, and with 0.5 a step is
    // shorter than one level. The growth constant also takes 0 and a negative value.
    for (double n : {10.0, 3.3, 7.0, 1.0, 0.5}) {
        for (double add : {1.0, 2.0, 0.0, -1.0}) {
            setBalance("SKILL_GET_N", n);
            setBalance("SKILL_GET_ADD", add);
            // Levels on both sides of the borders at 10, 20 and 100, where an off-by-one would
            // show.
            for (int level : {0, 1, 2, 9, 10, 11, 20, 21, 22, 99, 100, 101, 257, 1000}) {
                // ASSERT ends the test at the first mismatch instead of reporting up to 280 of
                // them.
                ASSERT_EQ(SkillDataStoreV2::getSkillPointTotal(level), naiveSkillPointTotal(level))
                    << "n " << n << " add " << add << " level " << level;
            }
        }
    }
}

TEST_F(SkillTest, AbsurdLevelsAndConstantsGiveSkillPointsInRange)
{
    struct Case
    {
        const char* name;
        double n;
        double add;
        int level;
        int total;
    };
    // Totals stop at the limits of int instead of wrapping. Without growth, levels 2 to 10 give 1
    // point each and later ones 0, so 9. With a step of 1e12 every level stays in the first step
    // at 1 point, so the total is INT_MAX - 1, as level 1 gives nothing.
    const Case cases[] = {
        {"the top level", 10, 1, INT_MAX, INT_MAX},
        {"the top level, no growth", 10, 0, INT_MAX, 9},
        {"the top level, huge step", 1e12, 1, INT_MAX, INT_MAX - 1},
        {"the top level, shrinking", 10, -1, INT_MAX, INT_MIN},
        {"huge points a level", 10, 1e12, 30, INT_MAX},
        {"infinite points a level", 10, INFINITY, 30, INT_MAX},
        {"a level below zero", 10, 1, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        // Adds the row's name to failures, as the two checks below print no names themselves.
        SCOPED_TRACE(c.name);
        setBalance("SKILL_GET_N", c.n);
        setBalance("SKILL_GET_ADD", c.add);
        EXPECT_EQ(SkillDataStoreV2::getSkillPointTotal(c.level), c.total);
        // With a growth of zero or more the points of a level must not turn negative, which is how
        // a wrapped conversion would show. For the shrinking row the bound is INT_MIN and any
        // result passes.
        EXPECT_GE(SkillDataStoreV2::getSkillPointAdd(25), c.add >= 0 ? 0 : INT_MIN);
    }
}
