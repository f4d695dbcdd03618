// What the battle asks of a skill: actions, counts, strengths, targets, summons, buffs and
// cooldowns, with the bonuses that equipment and passive skills add.
#include "game/rules/skills/SkillDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"

#include "tests/skills/SkillFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using V2 = SkillDataStoreV2;

// An equipped item of the slot type with up to three extra effects (effect, value).
DataModelPtr makeItem(int type, std::vector<std::pair<int, double>> extras)
{
    DataModelPtr item = DataModel::create();
    item->setInt(type, "type");
    for (size_t i = 0; i < extras.size(); ++i) {
        // The keys count from 1: the first pair becomes extra1Effect and extra1Value, the second
        // extra2Effect and extra2Value.
        std::string key = "extra" + std::to_string(i + 1);
        item->setInt(extras[i].first, key + "Effect");
        item->setDouble(extras[i].second, key + "Value");
    }
    return item;
}

class SkillBattleTest : public SkillTest
{
  protected:
    // Fixes the base attack so that the expected strengths can be worked out by hand: with 200, a
    // skill value of 150 gives 300.
    DataModelPtr makeFighter(int attack)
    {
        DataModelPtr hero = makeHero("knight");
        hero->setInt(attack, "base_attack");
        hero->setInt(500, "base_hp");
        return hero;
    }

    static void equip(const DataModelPtr& hero, const DataModelPtr& item)
    {
        // The item's type picks the slot, so type 6 lands in slot_6. A second item of the same
        // type replaces the first; tests that need a sum use different types.
        hero->setData(item, "slot_" + std::to_string(item->getInt("type")));
    }

    // A knight record of the fixture with some keys overridden.
    DataModelPtr variant(const std::string& id, const std::string& json)
    {
        // Works on a clone, so the fixture's record stays unchanged for the checks that follow.
        // Keys missing from the JSON keep the record's values.
        DataModelPtr record = skill(id)->clone();
        DataModelPtr changes = DataModel::createWithJson(json);
        changes->forEach([&](const std::string& key, const DataValuePtr& value) {
            record->setValue(value, key);
        });
        return record;
    }
};

std::vector<std::string> ids(const std::vector<DataModelPtr>& records)
{
    std::vector<std::string> result;
    for (const DataModelPtr& record : records) {
        result.push_back(record->getString("id"));
    }
    return result;
}

// The combo gives three actions, itself first, each played twice before the next one starts: six
// entries, not the sequence of three run through twice.
TEST_F(SkillBattleTest, EachActionRepeatsTheCountInARow)
{
    DataModelPtr hero = makeFighter(100);
    EXPECT_EQ(ids(V2::getBattleActionList(hero, skill("kn_combo_1"))),
              (std::vector<std::string>{"kn_combo_1", "kn_combo_1", "kn_combo_a", "kn_combo_a",
                                        "kn_combo_b", "kn_combo_b"}));
    // A record without a count still acts once.
    EXPECT_EQ(ids(V2::getBattleActionList(hero, variant("kn_slash_1", R"({"count": 0})"))),
              (std::vector<std::string>{"kn_slash_1"}));
    EXPECT_TRUE(V2::getBattleActionList(hero, nullptr).empty());
}

TEST_F(SkillBattleTest, PrimaryAttacksGetEachChaseAttackOnce)
{
    DataModelPtr hero = makeFighter(100);
    // Two extras with the same effect on one item count separately, so each brings its own chase
    // attack.
    equip(hero, makeItem(0, {{30, 0}, {30, 45}}));
    std::vector<DataModelPtr> actions = V2::getBattleActionList(hero, skill("kn_slash_1"));
    ASSERT_EQ(ids(actions), (std::vector<std::string>{"kn_slash_1", "add_fire", "add_fire"}));
    // An extra with value 0 yields a strength of 30, while a value above zero is taken over, here
    // 45.
    EXPECT_EQ(actions[1]->getInt("value"), 30);
    EXPECT_EQ(actions[2]->getInt("value"), 45);

    // The count repeats the skill's own actions only; each chase attack still comes once.
    EXPECT_EQ(ids(V2::getBattleActionList(hero, variant("kn_slash_1", R"({"count": 2})"))),
              (std::vector<std::string>{"kn_slash_1", "kn_slash_1", "add_fire", "add_fire"}));

    // Effect 7 counts as a primary attack as well: one action of its own plus two chase attacks.
    EXPECT_EQ(V2::getBattleActionList(hero, variant("kn_slash_1", R"({"effect": 7})")).size(), 3u);
    // Not for other effects, nor for super skills.
    EXPECT_EQ(V2::getBattleActionList(hero, variant("kn_slash_1", R"({"effect": 4})")).size(), 1u);
    EXPECT_EQ(V2::getBattleActionList(hero, variant("kn_slash_1", R"({"type": 2})")).size(), 1u);
}

TEST_F(SkillBattleTest, ItemsRepeatNamedSkillsByTheirSummedBoost)
{
    DataModelPtr hero = makeFighter(100);
    DataModelPtr zeel = variant("kn_slash_1", R"({"name": "sk_zeel", "count": 1})");
    EXPECT_EQ(V2::getActionCount(hero, zeel), 1);
    // 1.6 + 1.6 is summed before truncation: +3, not +2.
    equip(hero, makeItem(0, {{65, 1.6}}));
    // The sum runs across slots: 3.2 is cut to 3 and added to the skill's own count of 1, giving
    // 4.
    equip(hero, makeItem(6, {{65, 1.6}}));
    EXPECT_EQ(V2::getActionCount(hero, zeel), 4);
    EXPECT_EQ(V2::getActionCount(nullptr, zeel), 1);
    // The boost is tied to the skill's name, so another skill of the same hero keeps its count.
    EXPECT_EQ(V2::getActionCount(hero, skill("kn_slash_1")), 1);
}

TEST_F(SkillBattleTest, StrengthAppliesEveryBonusTable)
{
    DataModelPtr hero = makeFighter(200);
    DataModelPtr plain = variant("kn_slash_1", R"({"value": 150, "elements": 0})");
    // The value is a percentage of the attack: 200 x 150 / 100. Element 0 keeps element bonuses
    // out.
    EXPECT_EQ(V2::getSkillValue(hero, plain), 300);
    EXPECT_EQ(V2::getSkillValue(nullptr, plain), 0);
    // With value type 1 the value is the strength itself, whatever the attack, and its fraction is
    // cut off.
    EXPECT_EQ(V2::getSkillValue(hero, variant("kn_slash_1", R"({"value_type": 1, "value": 77.9})")),
              77);

    // Flat +10, physical +50 %, fire +20 %.
    equip(hero, makeItem(0, {{19, 10}, {44, 50}, {36, 20}}));
    DataModelPtr fire = variant("kn_slash_1", R"({"value": 100, "elements": 1})");
    EXPECT_EQ(V2::getSkillValue(hero, fire), 378); // (200 + 10) x 1.5 = 315, x 1.2
    DataModelPtr magic = variant("kn_slash_1", R"({"value": 100, "attribute": 1})");
    // Attribute 1 passes over the physical +50 %, but the flat +10 still counts: (200 + 10) x 1.2.
    // The element was not overridden, so the record's own one earns the fire bonus.
    EXPECT_EQ(V2::getSkillValue(hero, magic), 252); // 210, x 1.2 for fire

    // A chase attack keeps only the element bonus.
    DataModelPtr chase = variant("kn_slash_1", R"({"value": 100, "is_chase": 1})");
    // 200 x 1.2: neither the flat +10 nor the physical +50 % goes in.
    EXPECT_EQ(V2::getSkillValue(hero, chase), 240);

    // A passive with effect 22 adds its percent to the attribute bonus.
    DataModelPtr slots = DataModel::create();
    // The slot holds only the skill's id. The record is looked up in the master data of the hero's
    // class, which is why it is added there below before the strength is asked for.
    slots->setString("kn_mgup_1", "passive_0");
    hero->setData(slots, "skill");
    DataModelPtr mgup = DataModel::createWithJson(
        R"({"id": "kn_mgup_1", "name": "sk_mgup", "level": 1, "type": 1, "effect": 22,
            "value": 25})");
    master_->getData("SkillData.knight")->setData(mgup, "kn_mgup_1");
    // The two percentages are added, 50 + 25 = 75, before they multiply. Applied one after the
    // other they would give 210 x 1.5 x 1.25 = 393 instead of 367. The fraction is dropped after
    // each step.
    EXPECT_EQ(V2::getSkillValue(hero, fire), 440); // 210 x 1.75 = 367, x 1.2 = 440.4
}

TEST_F(SkillBattleTest, NamedSkillsGainTheirItemPercent)
{
    DataModelPtr hero = makeFighter(100);
    equip(hero, makeItem(1, {{72, 15}}));
    // An attack of 100 makes the strength equal to the value, so only the item's percent shows: 15
    // % of 150 is 22.5, cut to 22.
    DataModelPtr heal = variant("kn_slash_1", R"({"name": "sk_heal", "value": 150,
                                                   "elements": 0})");
    EXPECT_EQ(V2::getSkillValue(hero, heal), 172); // 150 + (int)(150 x 0.15)
}

TEST_F(SkillBattleTest, OnlySingleEnemyAndSelfTargetsWiden)
{
    DataModelPtr hero = makeFighter(100);
    // The extras add up to a chance in percent. At 100 or more the result no longer depends on
    // luck, which lets the test expect exact targets.
    equip(hero, makeItem(0, {{73, 150}, {73, 60.5}})); // 150, then 210: always wins
    struct Case
    {
        int target;
        int widened;
    };
    // Only 0 and 4 change, to 1 and 3; the other targets come back as they went in.
    for (const Case& c : {Case{0, 1}, Case{4, 3}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 5}}) {
        DataModelPtr bomb = variant("kn_slash_1", R"({"name": "sk_throw_bomb", "target": )" +
                                                      std::to_string(c.target) + "}");
        EXPECT_EQ(V2::getTargetType(hero, bomb, true), c.widened) << c.target;
        // With the last argument false the skill's own target is returned, even though the item
        // would always widen it.
        EXPECT_EQ(V2::getTargetType(hero, bomb, false), c.target) << c.target;
    }
    EXPECT_EQ(V2::getTargetType(hero, skill("kn_slash_1"), true), 0);
    // Without a hero there are no items to widen the target, so it stays 0.
    EXPECT_EQ(V2::getTargetType(nullptr, variant("kn_slash_1", R"({"name": "sk_mg_ice"})"), true),
              0);
}

// Here each extra is truncated before the sum, unlike the action count, which sums first. Two
// extras of 0.6 therefore give 0 + 0, not 1.
TEST_F(SkillBattleTest, TruncatedItemSumsIgnoreFractionsPerItem)
{
    DataModelPtr hero = makeFighter(100);
    equip(hero, makeItem(0, {{84, 0.6}}));
    equip(hero, makeItem(1, {{84, 0.6}, {76, 0.9}}));
    EXPECT_FALSE(V2::isResurrection(hero));
    EXPECT_EQ(V2::getSamonCount(hero, skill("kn_bones_1")), 1);

    // A whole 1 is enough for resurrection. The 300 adds a single summon, not three.
    equip(hero, makeItem(2, {{84, 1}, {76, 300}}));
    EXPECT_TRUE(V2::isResurrection(hero));
    EXPECT_EQ(V2::getSamonCount(hero, skill("kn_bones_1")), 2);
    // A skill that summons nothing still reports 1, so the count alone does not tell whether there
    // is a summon.
    EXPECT_EQ(V2::getSamonCount(hero, skill("kn_slash_1")), 1);
}

TEST_F(SkillBattleTest, SummonLevelsStayInTheirRange)
{
    DataModelPtr hero = makeFighter(100);
    // The minion carries this id as owner_uid, which ties it to its summoner.
    hero->setInt(42, "uid");
    DataModelPtr minion = V2::getSamonMinion(hero, skill("kn_bones_1"));
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->getInt("level"), 1);
    EXPECT_EQ(minion->getInt("owner_uid"), 42);
    EXPECT_EQ(minion->getInt("is_minion"), 1);

    struct Case
    {
        int samonLevel;
        int low;
        int high;
    };
    // The range covers five levels ending at the summon level, kept within 1 to 99: 10 gives 6 to
    // 10, and 3 gives 1 to 3. The cap comes before the lower end is derived, so 102 gives 95 to 99
    // and not 98 to 99.
    for (const Case& c : {Case{3, 1, 3}, Case{10, 6, 10}, Case{99, 95, 99}, Case{102, 95, 99}}) {
        DataModelPtr summon =
            variant("kn_bones_1", R"({"samon_level": )" + std::to_string(c.samonLevel) + "}");
        std::set<int> levels;
        // The level is random, so the ends are found by drawing often. If five levels are equally
        // likely, 200 draws miss a given one with a chance of 0.8^200, about 4e-20.
        for (int i = 0; i < 200; ++i) {
            levels.insert(V2::getSamonMinion(hero, summon)->getInt("level"));
        }
        // The set is sorted, so its first and last elements are the lowest and highest level
        // drawn.
        EXPECT_EQ(*levels.begin(), c.low) << c.samonLevel;
        EXPECT_EQ(*levels.rbegin(), c.high) << c.samonLevel;
    }
    // Summon mastery adds its levels after the floor of 1: 1 + 2 = 3, drawn from 1 ... 3.
    master_->getData("SkillData.knight")
        ->setData(DataModel::createWithJson(R"({"id": "kn_mastery_2", "name": "sk_mastery",
                                                "level": 2, "type": 1, "effect": 9})"),
                  "kn_mastery_2");
    DataModelPtr slots = DataModel::create();
    slots->setString("kn_mastery_2", "passive_0");
    hero->setData(slots, "skill");
    std::set<int> mastered;
    for (int i = 0; i < 200; ++i) {
        mastered.insert(V2::getSamonMinion(hero, skill("kn_bones_1"))->getInt("level"));
    }
    EXPECT_EQ(mastered, (std::set<int>{1, 2, 3}));

    // Null comes back both for a skill without a summon and for an enemy that is not found, so a
    // caller has to check before using the minion.
    EXPECT_EQ(V2::getSamonMinion(hero, skill("kn_slash_1")), nullptr);
    EXPECT_EQ(V2::getSamonMinion(hero, variant("kn_bones_1", R"({"samon_enemy": "ghost"})")),
              nullptr);
}

TEST_F(SkillBattleTest, ActionBuffsTakeTheSkillsTimeValueAndRate)
{
    DataModelPtr hero = makeFighter(100);
    // The strength comes from the skill, not from the buff's template.
    DataModelPtr guard = V2::createBuff(hero, skill("kn_combo_a")); // effect 2: skill value
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->getInt("type"), 6);
    EXPECT_EQ(guard->getInt("value"), 20);
    EXPECT_EQ(guard->getInt("limit_time"), 12);

    DataModelPtr freeze = V2::createBuff(hero, skill("kn_combo_b")); // attack: template value
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->getInt("value"), 0);
    EXPECT_EQ(freeze->getInt("success_rate"), 30);
    // A rate of 0 counts as not set, and the buff falls back to 50 instead of never succeeding.
    DataModelPtr ownRate = V2::createBuff(hero, variant("kn_combo_b", R"({"success_rate": 0})"));
    EXPECT_EQ(ownRate->getInt("success_rate"), 50);
    EXPECT_EQ(ownRate->getInt("limit_time"), 3);
    // A time set on the skill replaces the 3 seconds seen above, and its fraction is kept.
    DataModelPtr ownTime = V2::createBuff(hero, variant("kn_combo_b", R"({"limit_time": 7.5})"));
    EXPECT_DOUBLE_EQ(ownTime->getDouble("limit_time"), 7.5);

    // No buff named and a buff name that is not found both end in null.
    EXPECT_EQ(V2::createBuff(hero, skill("kn_slash_1")), nullptr);
    EXPECT_EQ(V2::createBuff(hero, variant("kn_combo_b", R"({"buff": "missing"})")), nullptr);
}

// Both skills sit in passive slots, but only the rally yields an entry; the guard passive brings
// no buff to hand out. Each entry carries what is needed to apply the buff later: the buff, the
// skill it came from, its owner and its target.
TEST_F(SkillBattleTest, PassiveBuffEntriesNameBuffSkillOwnerAndTarget)
{
    DataModelPtr hero = makeFighter(100);
    V2::setPassiveSkill(hero, skill("kn_guard_1"), 0);
    V2::setPassiveSkill(hero, skill("kn_rally_1"), 1);
    std::vector<DataModelPtr> entries = V2::getPassiveBuff(hero);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->getInt("buff.type"), 5);
    EXPECT_EQ(entries[0]->getInt("buff.value"), 12); // the skill's value, not the template's 10
    EXPECT_EQ(entries[0]->getString("skill.id"), "kn_rally_1");
    EXPECT_EQ(entries[0]->getData("owner"), hero);
    EXPECT_EQ(entries[0]->getInt("target"), 3);
    EXPECT_TRUE(V2::getPassiveBuff(makeFighter(1)).empty());
}

TEST_F(SkillBattleTest, CooldownFallsToTwoSecondsWhenItemsCoverIt)
{
    DataModelPtr hero = makeFighter(100);
    DataModelPtr combo = skill("kn_combo_1");
    EXPECT_FLOAT_EQ(SkillDataStore::getSkillCooldown(combo, hero), 30.0f);
    EXPECT_FLOAT_EQ(SkillDataStore::getSkillCooldown(combo, nullptr), 30.0f);
    // Reductions add up over the slots, first 30 - 12.5 = 17.5.
    equip(hero, makeItem(6, {{10, 12.5}}));
    EXPECT_FLOAT_EQ(SkillDataStore::getSkillCooldown(combo, hero), 17.5f);
    equip(hero, makeItem(4, {{10, 22.5}}));
    // The sum of 12.5 + 22.5 exceeds the 30 seconds, and the result is 2 rather than a negative
    // time.
    EXPECT_FLOAT_EQ(SkillDataStore::getSkillCooldown(combo, hero), 2.0f); // 30 - 35
}

} // namespace

namespace {

TEST_F(SkillTest, MissingHeroOrSkillGivesDefaultsEverywhere)
{
    using V2 = SkillDataStoreV2;
    DataModelPtr hero = makeHero("knight");
    // A hero whose slots hold the wrong kinds of values and an unknown class.
    DataModelPtr odd = DataModel::createWithJson(
        R"({"class": 7, "skill": {"passive_0": 3, "super_0": {"x": 1}}, "custom": "none"})");
    // The same calls run for no hero at all and for one with a number as class, a number and an
    // object as skill slots and a text as custom levels. Both must give the empty answers of a
    // hero without skills.
    for (const DataModelPtr& who : {DataModelPtr(), odd}) {
        EXPECT_TRUE(V2::getAllPassiveSkill(who).empty());
        EXPECT_TRUE(V2::getActiveSuperSkill(who).empty());
        EXPECT_TRUE(V2::getPassiveBuff(who).empty());
        EXPECT_FALSE(V2::isResurrection(who));
        EXPECT_EQ(SkillDataStore::getCustomLevel(who, "kn_slash_1"), 0);
        EXPECT_EQ(V2::addSkillLevel(who, skill("kn_slash_1")), nullptr);
        // Has no result to compare; it only has to return.
        V2::resetCustomV2(who);
    }
    EXPECT_TRUE(V2::getBattleActionList(hero, nullptr).empty());
    // Without a skill there are 0 actions, yet the summon count below keeps its default of 1.
    EXPECT_EQ(V2::getActionCount(hero, nullptr), 0);
    EXPECT_EQ(V2::getSkillValue(hero, nullptr), 0);
    EXPECT_EQ(V2::getTargetType(hero, nullptr, true), 0);
    EXPECT_EQ(V2::getSamonMinion(hero, nullptr), nullptr);
    EXPECT_EQ(V2::getSamonCount(hero, nullptr), 1);
    EXPECT_EQ(V2::createBuff(hero, nullptr), nullptr);
    EXPECT_FLOAT_EQ(SkillDataStore::getSkillCooldown(nullptr, hero), 0.0f);
    std::vector<std::string> lines;
    std::vector<V2::TextColor> colors;
    V2::getSkillTextV2(hero, nullptr, lines, colors);
    EXPECT_TRUE(lines.empty());
    // A null hero must be ignored without a crash.
    V2::setPrimarySkill(nullptr, skill("kn_slash_1"));
    V2::setPassiveSkill(hero, nullptr, 0);
    // Setting a null skill must not even create the empty slot record on the hero.
    EXPECT_FALSE(hero->has("skill"));
}

} // namespace
