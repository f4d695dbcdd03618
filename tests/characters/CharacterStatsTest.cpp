// Derived stats: maximum HP, attack, armor, speed, critical hits, guard, resistances and the
// smaller sums; equipping and the strongest-equipment command; the detail lines.
#include "tests/characters/CharacterFixture.h"

#include "game/rules/characters/CharUtil.h"
#include "game/rules/skills/SkillDataStoreV2.h"

namespace {

using Store = CharacterDataStore;

// The stat functions work from the character record and the installed master data. Round base
// values such as 300, 100 and 50 let each added part be read off the result.
class CharacterStatsTest : public CharacterFixture
{
};

// Without items, passives or buffs the derived stats equal the level values in the record.
// Critical chance is counted in ten-thousandths, so 312 is 3.12 %, and a null character has attack
// 0.
TEST_F(CharacterStatsTest, FreshHeroHasItsLevelValues)
{
    DataModelPtr hero = Store::createClass("paladin", 1);
    EXPECT_EQ(Store::getAttack(hero), hero->getInt("base_attack"));
    EXPECT_EQ(Store::getArmor(hero), hero->getInt("base_armor"));
    EXPECT_EQ(Store::getMaxHP(hero), hero->getInt("base_hp"));
    EXPECT_EQ(Store::getSpeed(hero), 10); // SPEED_BASE_PLAYER, not the record's "speed"
    EXPECT_EQ(Store::getCriticalChanceRate(hero), 312);
    EXPECT_FLOAT_EQ(Store::getCriticalDamageRate(hero), 1.5f);
    EXPECT_EQ(Store::getAttack(nullptr), 0);
}

TEST_F(CharacterStatsTest, AttackAndArmorMultipliersByBuffType)
{
    struct Case
    {
        int type;
        double value;
        int level;
        int attack;
        int armor;
    };
    // base attack 100, base armor 50
    const Case cases[] = {
        {1, 0, 0, 180, 90},                        // +0.8 on both
        {3, 0, 5, 60, 30},                         // 1 - 0.08 x 5 = 0.6 on both
        {5, 25, 0, 125, 50},                       // attack only
        {8, 10, 0, 110, 50},  {6, 20, 0, 100, 60}, // armor only
        {9, 40, 0, 100, 70},  {17, 30, 0, 70, 50},
        {18, 30, 0, 100, 35}, {24, 12, 0, 100, 38}, // flat armor down
        {7, 99, 0, 100, 50},                        // taunt changes neither
    };
    for (const Case& c : cases) {
        // A new character for each row keeps the buff of one row out of the next.
        DataModelPtr ch = makeCharacter(300, 100, 50);
        DataModelPtr buff = makeBuff(c.type, c.value);
        // Type 3 takes its strength from the level and not from the value, which is 0 in its row;
        // the other rows leave the level at 0.
        buff->setInt(c.level, "level");
        CharUtil::addBuff(ch, c.type, buff);
        EXPECT_EQ(Store::getAttack(ch), c.attack) << "type " << c.type;
        EXPECT_EQ(Store::getArmor(ch), c.armor) << "type " << c.type;
    }
}

// Attack is 100 x (1 - 1.5) = -50 and is returned as it is. Armor would be 50 x (1 - 1.5) - 500,
// far below zero, and is held at 0.
TEST_F(CharacterStatsTest, ArmorNeverFallsBelowZeroButAttackDoes)
{
    DataModelPtr ch = makeCharacter(300, 100, 50);
    CharUtil::addBuff(ch, 17, makeBuff(17, 150));
    CharUtil::addBuff(ch, 18, makeBuff(18, 150));
    CharUtil::addBuff(ch, 24, makeBuff(24, 500));
    EXPECT_EQ(Store::getAttack(ch), -50);
    EXPECT_EQ(Store::getArmor(ch), 0);
}

TEST_F(CharacterStatsTest, ItemsAndPassivesAddToTheStats)
{
    DataModelPtr ch = makeCharacter(300, 100, 50);
    learnPassives(ch, "pa_might_1", "pa_vigor_1");
    Store::equipItem(ch, makeItem(0, 1, 20));        // weapon: attack +20
    Store::equipItem(ch, makeItem(1, 2, 10, 4, 25)); // armor: armor +10, sub HP +25
    CharUtil::addBuff(ch, 5, makeBuff(5, 50));
    CharUtil::addBuff(ch, 12, makeBuff(12, 60));
    // The passive's 7 is added after the buff multiplier. Multiplying it as well would give 127 x
    // 1.5 = 190.
    EXPECT_EQ(Store::getAttack(ch), 187); // (100 + 20) x 1.5 + 7
    EXPECT_EQ(Store::getArmor(ch), 60);
    // The parts are the base, the armor's sub effect, the buff of type 12 and the vigor passive.
    EXPECT_EQ(Store::getMaxHP(ch), 300 + 25 + 60 + 40);

    // This replaces both earlier passives, so might and vigor no longer count and the wall adds
    // its 3 to the 60.
    learnPassives(ch, "pa_wall_1");
    EXPECT_EQ(Store::getArmor(ch), 63);
}

// The base speed records and the class skill maps are found once per master data document:
// another document (a reload, another fixture) counts from the very next call, going back to
// the first one counts again, and the values in them are read on every call.
TEST_F(CharacterStatsTest, StatsFollowTheInstalledMasterData)
{
    DataModelPtr hero = makeCharacter(300, 100, 50);
    learnPassives(hero, "pa_might_1", "pa_haste_1");
    DataModelPtr enemy = makeCharacter(300, 100, 50);
    enemy->setInt(1, "is_enemy");
    // The two characters stay unchanged through the test, so a different result comes from the
    // master data. Enemies take their base speed from SPEED_BASE_ENEMY, heroes from
    // SPEED_BASE_PLAYER.
    auto expectStats = [&](int attack, int speed, int enemySpeed) {
        EXPECT_EQ(Store::getAttack(hero), attack);
        EXPECT_EQ(Store::getSpeed(hero), speed);
        EXPECT_EQ(Store::getSpeed(enemy), enemySpeed);
    };
    // Attack is 100 + 7 and speed 10 + 5. This first call also lets the look-ups settle on master_
    // before the document changes.
    expectStats(107, 15, 100);

    // The clone is a separate tree, so these edits leave master_ as it was; the return to 107, 15
    // and 100 further down relies on that.
    DataModelPtr other = master_->clone();
    other->getData("BalanceData.BattleBalance.SPEED_BASE_PLAYER")->setInt(30, "value");
    other->getData("BalanceData.BattleBalance.SPEED_BASE_ENEMY")->setInt(50, "value");
    other->getData("SkillData.paladin.pa_might_1")->setInt(20, "value");
    other->getData("SkillData.paladin.pa_haste_1")->setInt(1, "value");
    GameContext::getInstance().setMasterData(other);
    expectStats(120, 31, 50);

    GameContext::getInstance().setMasterData(master_);
    expectStats(107, 15, 100);

    // Here the document stays the same and only values inside it change: attack becomes 100 + 8
    // and speed 12 + 5.
    setBalance("BattleBalance", "SPEED_BASE_PLAYER", 12);
    master_->getData("SkillData.paladin.pa_might_1")->setInt(8, "value");
    expectStats(108, 17, 100);
}

// A class whose skills were not found is looked for again: a map added later counts.
TEST_F(CharacterStatsTest, ClassSkillsAddedAfterAFailedLookUpCount)
{
    DataModelPtr hero = makeCharacter(300, 100, 50);
    hero->setString("squire", "class");
    learnPassives(hero, "sq_might_1");
    // This call has to come before the map is added, since it is the look-up that fails. If the
    // failure were remembered, the later result would stay 100 instead of 104.
    EXPECT_EQ(Store::getAttack(hero), 100);
    master_->getData("SkillData")
        ->setData(DataModel::createWithJson(R"({"sq_might_1": {"id": "sq_might_1",
                      "name": "sk_might", "level": 1, "type": 1, "effect": 13,
                      "value_type": 1, "value": 4}})"),
                  "squire");
    EXPECT_EQ(Store::getAttack(hero), 104);
}

// A share of the maximum HP, taken while that maximum is being computed, would need its own
// result. The buff of type 13 with value type 2 therefore adds nothing here, and the HP stays 300
// rather than 450.
TEST_F(CharacterStatsTest, MaximumHPBuffOfShareTypeDoesNotLoop)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    CharUtil::addBuff(ch, 13, makeBuff(13, 50, 2));
    EXPECT_EQ(Store::getMaxHP(ch), 300);
}

// Each step of speed_lv adds 10 to the base of 100, and the sign is dropped: both 2 and -2 give
// 120.
TEST_F(CharacterStatsTest, EnemySpeedLevelRaisesSpeedWhateverItsSign)
{
    struct Case
    {
        int level;
        int speed;
    };
    const Case cases[] = {{0, 100}, {2, 120}, {-2, 120}, {5, 150}, {-5, 150}, {1, 110}};
    for (const Case& c : cases) {
        DataModelPtr enemy = makeCharacter(10, 1, 1);
        enemy->setInt(1, "is_enemy");
        enemy->setInt(c.level, "speed_lv");
        EXPECT_EQ(Store::getSpeed(enemy), c.speed) << c.level;
    }
}

TEST_F(CharacterStatsTest, SpeedTakesItemsPassivesWeaponAndSlowBuffs)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    DataModelPtr weapon = makeItem(0, 1, 5, 3, 5); // sub effect: speed +5
    weapon->setInt(7, "category");                 // speed factor 1.25
    Store::equipItem(ch, weapon);
    // The 2.9 is cut to 2 before the multiplication: 17 x 1.25 = 21.25 gives 21, whereas 17.9 x
    // 1.25 would give 22.
    Store::equipItem(ch, makeItem(1, 3, 2.9)); // main effect: speed +2
    EXPECT_EQ(Store::getSpeed(ch), 21);        // (10 + 5 + 2) x 1.25
    learnPassives(ch, "pa_might_1");           // a passive that is no haste
    EXPECT_EQ(Store::getSpeed(ch), 21);
    learnPassives(ch, "pa_might_1", "pa_haste_1");
    EXPECT_EQ(Store::getSpeed(ch), 27); // (10 + 5 + 2 + 5) x 1.25
    // The slow buff is subtracted from the weapon factor, 1.25 - 0.25 = 1.0, and not multiplied
    // with it.
    CharUtil::addBuff(ch, 19, makeBuff(19, 25));
    EXPECT_EQ(Store::getSpeed(ch), 22); // x 1.0
    // The equipped item is this same record, so changing its category counts without equipping it
    // again. Multiplying the slow in would give 22 x 0.8 x 0.75 = 13, not 12.
    weapon->setInt(3, "category");      // 0.8 - 0.25
    EXPECT_EQ(Store::getSpeed(ch), 12); // 22 x 0.55 = 12.1
}

TEST_F(CharacterStatsTest, HastePassiveTakesTheItemAndPassiveBonusesOfASkillValue)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    DataModelPtr focus = DataModel::createWithJson(
        R"({"id": "pa_focus_1", "name": "sk_focus", "level": 1, "type": 1, "effect": 22,
            "value_type": 1, "value": 25})");
    // The focus passive exists only in this test's document. Its 25 joins the item percentages
    // once it is learned.
    master_->getData("SkillData.paladin")->setData(focus, "pa_focus_1");
    // Speed +4; flat bonus 6.5 + 3.7; physical bonus 50 + 25 %; an extra speed effect that
    // is no stat.
    Store::equipItem(ch, makeItem(1, 3, 4, 19, 6.5, {{44, 50}}));
    Store::equipItem(ch, makeItem(2, 1, 2, 44, 25, {{19, 3.7}, {3, 9}}));
    learnPassives(ch, "pa_haste_1");
    // The flat bonuses are summed before the fraction is dropped: 6.5 + 3.7 = 10.2 counts as 10.
    // Cut one by one they would make 9 and the speed 38. The extra speed effect of 9 is left out.
    EXPECT_EQ(Store::getSpeed(ch), 40); // 10 + 4 + (int)((5 + 10) x 1.75)
    DataModelPtr haste = SkillDataStoreV2::getSkill("paladin", "pa_haste_1");
    // Speed must use the same figure that the skill code reports for the haste passive; 14 is the
    // base of 10 plus the armor's 4.
    EXPECT_EQ(Store::getSpeed(ch), 14 + SkillDataStoreV2::getSkillValue(ch, haste));
    learnPassives(ch, "pa_haste_1", "pa_focus_1");
    EXPECT_EQ(Store::getSpeed(ch), 44); // the second passive adds 25 % more: 15 x 2
    EXPECT_EQ(Store::getSpeed(ch), 14 + SkillDataStoreV2::getSkillValue(ch, haste));
}

TEST_F(CharacterStatsTest, CriticalChanceDropsTheFractionBeforeScaling)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    Store::equipItem(ch, makeItem(0, 1, 5, 5, 2.5));
    Store::equipItem(ch, makeItem(2, 2, 5, 5, 2.2));
    // The items add 2.5 + 2.2 = 4.7, which is cut to 4. Scaling first would give 312 + 470 = 782.
    EXPECT_EQ(Store::getCriticalChanceRate(ch), 712); // 312 + 4 x 100

    learnPassives(ch, "pa_eye_1"); // + 2.5 -> 7.2
    EXPECT_EQ(Store::getCriticalChanceRate(ch), 1012);

    // The eye passive is gone after this call, so only rage is left on top of the items.
    learnPassives(ch, "pa_rage_1"); // + 1.5 only at half HP or less
    ch->setInt(151, "hp");
    EXPECT_EQ(Store::getCriticalChanceRate(ch), 712);
    ch->setInt(150, "hp");
    // Half of 300 itself counts as low HP: 4.7 + 1.5 = 6.2 is cut to 6, which gives 312 + 600.
    EXPECT_EQ(Store::getCriticalChanceRate(ch), 912);

    ch->setInt(1, "is_enemy");
    // An enemy has a fixed 600; the items and the passive it still carries do not count.
    EXPECT_EQ(Store::getCriticalChanceRate(ch), 600);
}

TEST_F(CharacterStatsTest, CriticalRollComparesWithTheDraw)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        hits += Store::judgeCritical(ch) ? 1 : 0;
    }
    // The expected count is 10000 x 0.0312 = 312 with a standard deviation of about 17, so a
    // margin of 80 leaves room for chance but would expose a wrong scale.
    EXPECT_NEAR(hits, 312, 80);
    // The item lifts the chance to 312 + 10000, above the whole range of the roll, so each roll
    // must hit.
    Store::equipItem(ch, makeItem(0, 1, 5, 5, 100));
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(Store::judgeCritical(ch));
    }
}

// Armor effects and passives alone give a guard rate of 0. With an item in slot 5 they all count:
// 3 and 2 from the items, 6 from the block passive and 4 from the sub_value of parry.
TEST_F(CharacterStatsTest, GuardNeedsAShield)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    learnPassives(ch, "pa_block_1", "pa_parry_1");
    Store::equipItem(ch, makeItem(1, 2, 5, 47, 3));
    EXPECT_FLOAT_EQ(Store::getGuardRate(ch), 0.0f);
    Store::equipItem(ch, makeItem(5, 2, 5, 48, 2));
    EXPECT_FLOAT_EQ(Store::getGuardRate(ch), 3.0f + 2.0f + 6.0f + 4.0f);
    // The base is SHIELD_GUARD_RATE 0.5, and the parry value of 20 counts as a percentage.
    EXPECT_FLOAT_EQ(Store::getGuardValue(ch), 0.5f + 0.2f);
    // The test shield has no image name, so only the folder part remains.
    EXPECT_EQ(Store::getEquipShieldFile(ch), "res/icon/");
}

TEST_F(CharacterStatsTest, ResistanceAddsOwnGroupAndCommonEffects)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    // fire 21, water/fire group 58, all 62, basic four 61, second fire 52, holy 25
    Store::equipItem(ch, makeItem(1, 2, 5, 21, 10, {{58, 1}, {62, 2}, {61, 4}}));
    Store::equipItem(ch, makeItem(2, 2, 5, 52, 8, {{25, 16}}));
    // The buff of type 20 reaches fire, water and earth but not holy or dark. The buff of type 22
    // counts for dark only among the elements tested.
    CharUtil::addBuff(ch, 20, makeBuff(20, 32));
    CharUtil::addBuff(ch, 22, makeBuff(22, 64));
    struct Case
    {
        int element;
        float resist;
    };
    // Apart from the 10 for fire, each source is a different power of two, so a wrong sum points
    // to the part that was missed or added.
    const Case cases[] = {
        {0, 0},                       // plain damage
        {1, 10 + 1 + 2 + 4 + 8 + 32}, // fire
        {2, 1 + 2 + 4 + 32},          // water shares the group
        {3, 2 + 4 + 32},              // earth
        {5, 2 + 16},                  // holy: not one of the four
        {6, 2 + 64},                  // dark
        {7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Store::getResistElement(ch, c.element), c.resist) << c.element;
    }
}

TEST_F(CharacterStatsTest, SmallerSumsOverItems)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    Store::equipItem(ch, makeItem(0, 1, 5, 36, 12, {{7, 3}, {11, 5}, {18, 1}}));
    Store::equipItem(ch, makeItem(6, 4, 5, 6, 50, {{12, 7}, {29, 1}, {63, 4}}));
    // The second argument picks the element: effect 36 feeds element 1 and leaves element 2 at 0.
    EXPECT_FLOAT_EQ(Store::getBonusElement(ch, 1), 12.0f);
    EXPECT_FLOAT_EQ(Store::getBonusElement(ch, 2), 0.0f);
    EXPECT_FLOAT_EQ(Store::getDrainRate(ch), 3.0f);
    EXPECT_FLOAT_EQ(Store::getItemFind(ch), 5.0f);
    EXPECT_FLOAT_EQ(Store::getExpFind(ch), 7.0f);
    // The effect has the value 1 in the item but gives a bonus of 100.
    EXPECT_EQ(Store::getFirstAttackBonus(ch), 100);
    EXPECT_TRUE(Store::getIgnoreArmorAttack(ch));
    EXPECT_TRUE(Store::isItemEffectEnable(ch, 63));
    EXPECT_FALSE(Store::isItemEffectEnable(ch, 36)); // a sub effect is no extra effect
    // The base of 1.5 gains the sub effect's 50 as a percentage.
    EXPECT_FLOAT_EQ(Store::getCriticalDamageRate(ch), 2.0f);
    EXPECT_EQ(Store::getRegeneValue(ch), 4);
}

TEST_F(CharacterStatsTest, RegenerationAndPoisonFromBuffs)
{
    DataModelPtr ch = makeCharacter(350, 10, 10);
    CharUtil::addBuff(ch, 11, makeBuff(11, 10, 2)); // 10 % of 350
    CharUtil::addBuff(ch, 23, makeBuff(23, 5));
    CharUtil::addBuff(ch, 15, makeBuff(15, 7.5));
    CharUtil::addBuff(ch, 16, makeBuff(16, 2.5));
    // A tenth of 350 is 35, and the buff of type 23 adds 5.
    EXPECT_EQ(Store::getRegeneValue(ch), 40);
    // Dropping the fraction after each buff matters: 7.5 becomes 7 and 9.5 becomes 9, while one
    // sum would give 10.
    EXPECT_EQ(Store::getPoisonDamage(ch), 9); // (int)(7.5) then (int)(7 + 2.5)
}

TEST_F(CharacterStatsTest, SummonMasteryAndWeaponDebuff)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    learnPassives(ch, "pa_lead_3");
    Store::equipItem(ch, makeItem(0, 1, 5, 0, 0, {{79, 2}, {64, 35}}));
    DataModelPtr summon = DataModel::create();
    summon->setString("sk_samond", "name");
    DataModelPtr other = DataModel::create();
    other->setString("sk_bbone", "name");
    // The skill is level 3 with a value of 0, so the 3 comes from its level. The extra effect 79
    // adds its 2 only for the summon named here; another skill or null gets the 3 alone.
    EXPECT_EQ(Store::getSamonMastaryValue(ch, summon), 5);
    EXPECT_EQ(Store::getSamonMastaryValue(ch, other), 3);
    EXPECT_EQ(Store::getSamonMastaryValue(ch, nullptr), 3);

    // The type and the duration of 5 match the "slow" buff row, while the success rate of 35 is
    // the value of the weapon's extra effect 64.
    DataModelPtr slow = Store::getPrimaryAttackBuff(ch);
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->getInt("type"), 19);
    EXPECT_DOUBLE_EQ(slow->getDouble("success_rate"), 35.0);
    EXPECT_DOUBLE_EQ(slow->getDouble("limit_max"), 5.0);

    // The new weapon takes the slot of the old one, and the debuff goes with it.
    Store::equipItem(ch, makeItem(0, 1, 5));
    EXPECT_EQ(Store::getPrimaryAttackBuff(ch), nullptr);
}

TEST_F(CharacterStatsTest, EquippingReplacesTheSlotAndHeals)
{
    DataModelPtr ch = makeCharacter(300, 10, 10);
    ch->setInt(5, "hp");
    DataModelPtr first = makeItem(1, 4, 50);
    Store::equipItem(ch, first);
    EXPECT_EQ(ch->getInt("hp"), 350);
    EXPECT_EQ(ch->getInt("maxhp"), 350);
    Store::equipItem(ch, makeItem(1, 4, 20));
    // The first armor's 50 leaves with it: the maximum is 300 + 20, not 370, and the HP comes down
    // to it.
    EXPECT_EQ(ch->getInt("hp"), 320);
    EXPECT_EQ(Store::getEquipItemList(ch).size(), 1u);
    EXPECT_EQ(Store::getEquipItemAtType(ch, 1)->getDouble("mainValue"), 20.0);
    EXPECT_EQ(Store::getEquipItemAtType(ch, 9), nullptr);

    std::vector<DataModelPtr> slots = Store::getEquipSlotData(ch);
    // There is one entry per slot, filled or empty, and its index is the slot type. The item list
    // holds only what is worn.
    ASSERT_EQ(slots.size(), 7u);
    EXPECT_EQ(slots[0]->getInt("is_empty"), 1);
    EXPECT_EQ(slots[0]->getInt("type"), 0);
    EXPECT_EQ(slots[1]->getInt("is_empty"), 0);

    // An item without a slot is ignored, and the worn armor stays.
    Store::equipItem(ch, makeItem(12, 4, 20)); // no slot for type 12
    EXPECT_EQ(Store::getEquipItemList(ch).size(), 1u);
}

// Tests the choice of the strongest equipment, which picks from the items in the pool. Items
// therefore have to be put there first, and hero and candidates must agree in category and level
// to compete at all.
class SaikyoTest : public CharacterFixture
{
  protected:
    // A bag item of the armor slot, category 7 (the paladin's).
    DataModelPtr bagItem(double mainValue, int extras, int subType, int requiredLevel = 1)
    {
        std::vector<std::pair<int, double>> effects;
        for (int i = 0; i < extras; ++i) {
            effects.push_back({12, 1});
        }
        // Without a sub type the sub value is 0 too. The extras are identical, so only their
        // number can differ between two items, and makeItem keeps at most three.
        DataModelPtr item = makeItem(1, 2, mainValue, subType, subType ? 1.0 : 0.0, effects);
        item->setInt(7, "category");
        item->setInt(requiredLevel, "require_level");
        GameDataPool& pool = GameDataPool::getInstance();
        // The pool gives out the number, so each bag item has its own uid.
        item->setString(std::to_string(pool.getUniqueItemID()), "uid");
        pool.addItem(item);
        return item;
    }
};

TEST_F(SaikyoTest, TieRules)
{
    struct Case
    {
        const char* name;
        double equippedValue;
        int equippedExtras;
        int equippedSub;
        double candidateValue;
        int candidateExtras;
        int candidateSub;
        bool replaced;
    };
    // The main value decides first, then the number of extras, then the sub type. The first row
    // shows the order: 11 with nothing else beats 10 with three extras and a sub effect. On a full
    // tie the worn item stays.
    const Case cases[] = {
        {"higher main value wins", 10, 3, 1, 11, 0, 0, true},
        {"lower main value loses", 10, 0, 0, 9, 3, 2, false},
        {"more extras win a tie", 10, 1, 1, 10, 2, 0, true},
        {"full tie keeps the equipped", 10, 1, 0, 10, 1, 0, false},
        {"sub type 1 against a sub keeps", 10, 1, 1, 10, 1, 1, false},
        {"sub type 2 beats a sub", 10, 1, 1, 10, 1, 2, true},
        {"a sub beats no sub", 10, 1, 0, 10, 1, 1, true},
    };
    for (const Case& c : cases) {
        // Bag items of the previous row would otherwise compete in this one.
        GameDataPool::getInstance().clear();
        DataModelPtr hero = Store::createClass("paladin", 10);
        GameDataPool::getInstance().addHero(hero);
        DataModelPtr equipped = bagItem(c.equippedValue, c.equippedExtras, c.equippedSub);
        Store::equipItem(hero, equipped);
        DataModelPtr candidate = bagItem(c.candidateValue, c.candidateExtras, c.candidateSub);
        Store::setSaikyoEquipment(hero);
        // This compares the records themselves, so two items with equal values are still told
        // apart.
        EXPECT_EQ(Store::getEquipItemAtType(hero, 1), c.replaced ? candidate : equipped) << c.name;
    }
}

TEST_F(SaikyoTest, SkipsItemsAboveTheHeroLevelAndOtherCategories)
{
    DataModelPtr hero = Store::createClass("paladin", 10);
    GameDataPool::getInstance().addHero(hero);
    DataModelPtr wearable = bagItem(5, 0, 0);
    // The item needs level 11 and the hero has 10. Its main value of 50 would win if the level
    // were not checked, as the 80 of the next item would without the category check.
    bagItem(50, 0, 0, 11);
    DataModelPtr foreign = bagItem(80, 0, 0);
    foreign->setInt(9, "category");
    DataModelPtr zero = makeItem(3, 3, 0); // boots of main value 0 can only win a tie
    zero->setInt(3, "category");
    zero->setString("900", "uid");
    GameDataPool::getInstance().addItem(zero);
    Store::setSaikyoEquipment(hero);
    EXPECT_EQ(Store::getEquipItemAtType(hero, 1), wearable);
    // An empty slot counts as main value 0, so boots of value 0 without extras or a sub effect
    // only tie with it, and the slot stays empty.
    EXPECT_EQ(Store::getEquipItemAtType(hero, 3), nullptr);
}

TEST_F(CharacterStatsTest, DetailLines)
{
    DataModelPtr ch = makeCharacter(300, 100, 50);
    Store::equipItem(ch, makeItem(0, 1, 5, 5, 2.5));
    Store::equipItem(ch, makeItem(1, 2, 0, 21, 12.25));
    std::vector<std::string> lines = Store::getHeroDetailText(ch);
    // The critical line is (312 + 2 x 100) / 100 = 5.12, shown with one decimal. The 12.25 lies
    // exactly between two decimals and comes out as 12.2. Without a shield the guard rate is 0,
    // but the block line still shows the base of 50 %.
    const std::vector<std::string> expected = {
        "Lv.10",      "HP 300",      "ATK 105",    "DEF 50",         "SPD 10",
        "Guard 0.0%", "Block 50.0%", "Crit 5.1%",  "CritDmg 150.0%", "Fire 12.2%",
        "Water 0.0%", "Wind 0.0%",   "Earth 0.0%", "Holy 0.0%",      "Dark 0.0%",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
