// One hit: the damage band and its random roll, barriers, resistance, guard, buffs the hit
// applies (and the death buff), drain, the damage-size effects and recovery fighters.
#include "game/rules/characters/BuffData.h"
#include "tests/battle/BattleHarness.h"

#include <set>

namespace {

using AttackTest = BattleHarness;

// One row of the damage table. low and high are both inclusive, and every whole number between
// them has to turn up.
struct BandCase
{
    int base;
    int armor;
    int low;
    int high;
};

// Samples the roll 2000 times per row and compares the set of results with the expected band. The
// fixture seeds the random generator with a fixed number, so the draws don't change from run to
// run.
TEST_F(AttackTest, DamageFallsInTheBandOfBaseAndArmor)
{
    const BandCase cases[] = {
        {100, 0, 42, 55}, // diff 50: (int)(50 x 7 / 8 - 1) ... (int)(50 x 9 / 8 - 1)
        {100, 200, 0, 1}, // diff 0: a hit that cannot beat armor does 0 or 1
        {3, 0, 1, 1},     // diff 1: low (int)(-0.125) = 0, so exactly 1
    };
    DataModelPtr attacker = enemy();
    DataModelPtr record = action(0, 0);
    for (const BandCase& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base) + " armor " + std::to_string(c.armor));
        DataModelPtr defender = hero(1000000, 0, c.armor);
        ASSERT_EQ(CharacterDataStore::getArmor(defender), c.armor);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            // Health is refilled before each hit so that the subtraction below starts from a known
            // value and the defender never runs out.
            defender->setInt(1000000, "hp");
            AttackResult r = BattleScene::commitAttackV2(attacker, defender, record, c.base);
            EXPECT_EQ(defender->getInt("hp"), 1000000 - r.damage);
            seen.insert(r.damage);
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        // Base 100 without armor spans 42 to 55, which is 55 - 42 + 1 = 14 different values.
        // Together with the two end checks this shows that the band has no gaps.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << "every value drawn";
    }
}

TEST_F(AttackTest, ABarrierOfTwoChargesAbsorbsTwoWholeHits)
{
    DataModelPtr attacker = enemy();
    DataModelPtr defender = hero(1000);
    // Type 0 is the barrier. Its count of 2 is the number of hits it absorbs, and its 15 seconds
    // don't run down here because no frame is stepped.
    setBuff(defender, 0, 0, 15, 2);
    DataModelPtr record = action(0, 0);
    for (int hit = 0; hit < 2; ++hit) {
        AttackResult r = BattleScene::commitAttackV2(attacker, defender, record, 100);
        EXPECT_EQ(r.damage, 0);
        EXPECT_EQ(defender->getInt("hp"), 1000);
    }
    EXPECT_EQ(BuffData::getShieldCount(defender), 0);
    EXPECT_TRUE(defender->has("buff.0")) << "a spent barrier stays";
    // With both charges gone the hit counts in full, and 42 is the lowest roll for base 100
    // against armor 0.
    AttackResult third = BattleScene::commitAttackV2(attacker, defender, record, 100);
    EXPECT_GE(third.damage, 42);
}

TEST_F(AttackTest, AResistanceOf150IsCappedAndShowsTheResistedNumber)
{
    DataModelPtr attacker = enemy(1000, 100);
    DataModelPtr defender = hero(1000);
    setBuff(defender, 14, 150, 20); // resists every element
    DataModelPtr record = action(0, 100);
    record->setInt(1, "elements");
    // The getter still reports the uncapped 150, so the cap seen in the result below is made while
    // the attack is worked out.
    ASSERT_GE(CharacterDataStore::getResistElement(defender, 1), 150.0f);
    AttackResult r = BattleScene::commitAttackV2(attacker, defender, record, 100);
    EXPECT_EQ(r.resist, 100.0f);
    EXPECT_LE(r.damage, 1);

    // The first half calls the damage calculation directly. This half sends the same hit through a
    // running battle, because the number's kind reaches only the presenter.
    auto battle = start({defender}, {attacker}, false, true);
    battle->performV2Attack(attacker, defender, record, nullptr);
    step(0.3f);
    ASSERT_FALSE(log->numbers.empty());
    EXPECT_EQ(log->numbers.front().second, CharacterDataStore::judgeCritical(attacker) ? 2 : 3);
}

TEST_F(AttackTest, TheDeathBuffKillsOutrightButNeverABossUnlessItAlwaysLands)
{
    struct Case
    {
        bool boss;
        int successRate;
        bool dies;
    };
    // A success rate of 100 kills an ordinary enemy but not a boss, while a rate of 0 makes the
    // buff land on the boss as well.
    const Case cases[] = {{false, 100, true}, {true, 100, false}, {true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boss ? "boss" : "enemy") + " rate " +
                     std::to_string(c.successRate));
        DataModelPtr attacker = hero(1000, 100);
        // 100000 health is far more than a hit of value 100 can remove, so zero health can come
        // only from the buff.
        DataModelPtr defender = enemy(100000);
        if (c.boss) {
            defender->setInt(1, "option");
        }
        // The master data is shared, so each case writes its own rate and doesn't inherit the one
        // before.
        setMaster("SkillData.buff.death.success_rate", c.successRate);
        DataModelPtr record = action(0, 100);
        record->setString("death", "buff");
        auto battle = start({attacker}, {defender}, false, true);
        battle->performV2Attack(attacker, defender, record, nullptr);
        EXPECT_EQ(defender->getInt("hp") == 0, c.dies);
        step(0.3f);
        bool shown15 = !log->effects.empty() && log->effects.back() == 15;
        // Effect 15 may stand anywhere in the log, since the same hit can record other effects
        // around it.
        for (int id : log->effects) {
            shown15 = shown15 || id == 15;
        }
        EXPECT_EQ(shown15, c.dies);
    }
}

TEST_F(AttackTest, AHitWithoutDamageAppliesNoBuffNotEvenTheWeapons)
{
    DataModelPtr attacker = hero(1000, 100);
    DataModelPtr defender = enemy(1000);
    // A single charge makes the two attacks below differ: the first is absorbed, the second gets
    // through.
    setBuff(defender, 0, 0, 15, 1); // the barrier eats the hit
    DataModelPtr record = action(0, 100);
    record->setString("freeze", "buff");
    // Rate 0 takes chance out of the test, so a missing freeze after the first hit can't be blamed
    // on an unlucky roll.
    setMaster("SkillData.buff.freeze.success_rate", 0);
    auto battle = start({attacker}, {defender});
    battle->performV2Attack(attacker, defender, record, nullptr);
    EXPECT_FALSE(BuffData::enableBuff(defender, 4));
    battle->performV2Attack(attacker, defender, record, nullptr);
    EXPECT_TRUE(BuffData::enableBuff(defender, 4)) << "the second hit deals damage and freezes";
}

TEST_F(AttackTest, DrainHealsFromTheRolledDamageEvenPastTheDefendersHp)
{
    DataModelPtr attacker = hero(100000, 1);
    attacker->setInt(10, "hp");
    // With 5 health to lose, healing from the health actually removed would give the attacker at
    // most a few points.
    DataModelPtr defender = enemy(5);
    DataModelPtr record = action(7, 1000);
    // Half of the rolled damage is returned as health.
    record->setDouble(50, "sub_value");
    auto battle = start({attacker}, {defender});
    // Both values are set again after the start, so the checks rest on the attack alone.
    attacker->setInt(10, "hp");
    defender->setInt(5, "hp");
    battle->performV2Attack(attacker, defender, record, nullptr);
    // Half of 1000 is 500, and 500 x 7 / 8 - 1 cuts to 436, so the attacker gains at least 218 and
    // ends at 228 or more.
    EXPECT_EQ(defender->getInt("hp"), 0);
    // base 1000 (or more on a critical) against armor 0 deals at least 436; half of it heals.
    EXPECT_GE(attacker->getInt("hp"), 10 + 436 / 2);
}

TEST_F(AttackTest, HeavyHitsShowEffects42And43UnlessTheRecordNamesOne)
{
    struct Case
    {
        int base;
        int namedEffect;
        int expected;
    };
    // Without armor or a critical, base 2400 rolls 1049 to 1349, base 8000 rolls 3499 to 4499 and
    // base 100 rolls 42 to 55. A namedEffect of -1 leaves the damage_effect key out of the record,
    // so the size of the hit decides.
    const Case cases[] = {{2400, -1, 42}, {8000, -1, 43}, {8000, 12, 12}, {100, -1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base));
        DataModelPtr attacker = enemy(1000, 1);
        DataModelPtr defender = hero(1000000);
        DataModelPtr record = action(0, c.base);
        record->setInt(-1, "action_effect");
        if (c.namedEffect >= 0) {
            record->setInt(c.namedEffect, "damage_effect");
        }
        auto battle = start({defender}, {attacker}, false, true);
        // Drops whatever the start of the battle showed, so that front() is the first effect of
        // this hit.
        log->effects.clear();
        battle->performV2Attack(attacker, defender, record, nullptr);
        step(0.05f);
        ASSERT_FALSE(log->effects.empty());
        EXPECT_EQ(log->effects.front(), c.expected);
    }
}

TEST_F(AttackTest, ARecoveryFighterAtZeroIsNeitherRemovedNorDefeated)
{
    DataModelPtr attacker = hero(1000, 100);
    DataModelPtr keeper = enemy(1);
    keeper->setInt(1, "is_recovery");
    auto battle = start({attacker}, {keeper}, false, true);
    int before = pool.getGold();
    battle->performV2Attack(attacker, keeper, action(0, 1000), nullptr);
    EXPECT_EQ(keeper->getInt("hp"), 0);
    // The slot stays taken at zero health, unlike that of the ordinary enemy in the next test.
    EXPECT_TRUE(battle->getFieldSlots().isTaken(false, 0));
    // A full second leaves room for a delayed death, which an ordinary enemy shows within 0.4
    // seconds.
    step(1.0f);
    EXPECT_EQ(log->deaths, 0);
    EXPECT_EQ(pool.getGold(), before);
}

TEST_F(AttackTest, AKilledEnemyFreesItsSlotKeepsItsViewAndFalls)
{
    DataModelPtr attacker = hero(1000, 100);
    DataModelPtr foe = enemy(1);
    auto battle = start({attacker}, {foe}, false, true);
    bool called = false;
    battle->performV2Attack(attacker, foe, action(0, 1000), [&] { called = true; });
    // The slot is free as soon as the attack call returns, before any frame runs, while the view
    // stays so that the fall can still be shown.
    EXPECT_FALSE(battle->getFieldSlots().isTaken(false, 0));
    EXPECT_TRUE(battle->hasView(foe));
    step(0.1f);
    EXPECT_FALSE(called) << "the continuation waits for the shake";
    // The continuation therefore runs between 0.1 and 0.4 seconds after the hit.
    step(0.3f);
    EXPECT_TRUE(called);
    EXPECT_EQ(log->deaths, 1);
}

} // namespace
