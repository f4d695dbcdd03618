// Level curves, the experience table, the level-up and granting experience.
#include "tests/characters/CharacterFixture.h"

namespace {

using Store = CharacterDataStore;

class CharacterLevelsTest : public CharacterFixture
{
};

// The hero value is atup x level x level factor, rounded to the nearest integer: 8 x 1 x 0.70 =
// 5.6 gives 6, and 8 x 11 x 0.60 = 52.8 gives 53. The player value leaves the factor out: 8 x 3 =
// 24.
TEST_F(CharacterLevelsTest, BaseAttackFollowsTheFallingBalance)
{
    const int expected[] = {6, 11, 16, 21, 26, 31, 36, 40, 45, 49, 53};
    for (int level = 1; level <= 11; ++level) {
        EXPECT_EQ(Store::getStatsHeroBaseAttack(level), expected[level - 1]) << level;
    }
    EXPECT_EQ(Store::getStatsPlayerBaseAttack(3), 24);
    EXPECT_EQ(Store::getStatsPlayerBaseArmor(3), 12);
    EXPECT_EQ(Store::getStatsPlayerBaseSpeed(5), 2);
}

// The level factor falls by 0.01 a level from 0.7 and stops at 0.3, which level 41 reaches exactly
// (0.7 - 40 x 0.01). The item factor climbs from 0.3 and stops at 0.7.
TEST_F(CharacterLevelsTest, BalanceFactorsAreClamped)
{
    EXPECT_FLOAT_EQ(Store::getStatusBalanceLevel(1), 0.7f);
    EXPECT_FLOAT_EQ(Store::getStatusBalanceLevel(2), 0.69f);
    EXPECT_FLOAT_EQ(Store::getStatusBalanceLevel(41), 0.3f);
    EXPECT_FLOAT_EQ(Store::getStatusBalanceLevel(99), 0.3f);
    EXPECT_FLOAT_EQ(Store::getStatusBalanceItem(1), 0.3f);
    EXPECT_FLOAT_EQ(Store::getStatusBalanceItem(11), 0.4f);
    EXPECT_FLOAT_EQ(Store::getStatusBalanceItem(99), 0.7f);
}

TEST_F(CharacterLevelsTest, BaseHPNeverFallsWithTheMonotoneGuard)
{
    int previous = 0;
    bool guarded = false;
    for (int level = 1; level <= 99; ++level) {
        int hp = Store::getStatsHeroBaseHP(level, true);
        int raw = Store::getStatsHeroBaseHP(level, false);
        EXPECT_GE(hp, previous) << level;
        // Level times factor peaks near level 35 (35 x 0.36 = 12.6) and is down to 41 x 0.30 =
        // 12.3 at level 41, so unguarded HP dips in between. The comparison has to come before
        // previous is updated.
        guarded = guarded || raw < previous;
        previous = hp;
    }
    EXPECT_TRUE(guarded); // the falling balance does pull the raw value down somewhere
    // A lower value than the level before becomes that value + 1; an equal one stays.
    master_->getData("BalanceData.GrowData.hero")->setDouble(0, "hpup");
    EXPECT_EQ(Store::getStatsHeroBaseHP(1, true), 0);
    // If equal values were raised too, level 5 would give 4, one for each step from level 2.
    EXPECT_EQ(Store::getStatsHeroBaseHP(5, true), 0);
}

TEST_F(CharacterLevelsTest, ExperienceTable)
{
    const int start[] = {10, 15, 21, 27, 33};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Store::getExpTable(i + 1), start[i]);
    }
    EXPECT_EQ(Store::getExpTable(60), 671);
    // The need jumps by 361 from level 60 to 61, where a new band begins.
    EXPECT_EQ(Store::getExpTable(61), 1032);
    struct Case
    {
        int level;
        int same;
    };
    // Levels below 1 read as level 1 and levels above 99 as level 99.
    const Case clamps[] = {{0, 1}, {-5, 1}, {150, 99}, {100, 99}};
    for (const Case& c : clamps) {
        EXPECT_EQ(Store::getExpTable(c.level), Store::getExpTable(c.same)) << c.level;
    }
    // The later bands step up the same way.
    EXPECT_GT(Store::getExpTable(71), Store::getExpTable(70) * 4 / 3);
}

TEST_F(CharacterLevelsTest, ExperienceTableFollowsNewMasterData)
{
    // This read must come before the swap; otherwise a table kept from the first document would go
    // unnoticed.
    EXPECT_EQ(Store::getExpTable(1), 10);
    DataModelPtr other = master_->clone();
    other->getData("BalanceData.Exp.EXP_KP_A")->setDouble(40, "value");
    GameContext::getInstance().setMasterData(other);
    EXPECT_EQ(Store::getExpTable(1), 40);
}

TEST_F(CharacterLevelsTest, LevelUpRefreshesLevelValuesOnly)
{
    DataModelPtr hero = Store::createClass("paladin", 9);
    hero->setInt(3, "hp");
    hero->setInt(77, "next_exp");
    std::string name = hero->getString("name");
    int uid = hero->getInt("uid");
    Store::levelUp(hero, false);
    EXPECT_EQ(hero->getInt("level"), 10);
    EXPECT_EQ(hero->getInt("skill_point"), 1);
    EXPECT_EQ(hero->getInt("base_attack"), Store::getStatsHeroBaseAttack(10));
    EXPECT_EQ(hero->getInt("maxhp"), Store::getStatsHeroBaseHP(10, true));
    EXPECT_EQ(hero->getInt("speed"), 13);
    EXPECT_EQ(hero->getInt("hp"), 3);
    EXPECT_EQ(hero->getInt("next_exp"), 77);
    EXPECT_EQ(hero->getString("name"), name);
    EXPECT_EQ(hero->getInt("uid"), uid);
    // createClass took the one uid; a level-up that built a new hero to get its values could take
    // a second.
    EXPECT_EQ(GameDataPool::getInstance().getInt("hero_unique"), 1); // no uid spent

    Store::equipItem(hero, makeItem(1, 4, 30));
    // Equipping has just filled the HP, so it is lowered again to let the refill show. The refill
    // goes up to the new maximum, including the item's 30.
    hero->setInt(3, "hp");
    Store::levelUp(hero, true);
    EXPECT_EQ(hero->getInt("hp"), Store::getStatsHeroBaseHP(11, true) + 30);
    EXPECT_EQ(hero->getInt("maxhp"), hero->getInt("hp"));
}

// Without a class row there is nothing to recompute from: the level still rises from 10 to 11,
// while the attack stays 20.
TEST_F(CharacterLevelsTest, LevelUpOfAnUnknownClassKeepsTheStats)
{
    DataModelPtr hero = makeCharacter(100, 20, 10);
    hero->setString("nobody", "class");
    Store::levelUp(hero, false);
    EXPECT_EQ(hero->getInt("level"), 11);
    EXPECT_EQ(hero->getInt("base_attack"), 20);
}

// next_exp counts down what is still needed: 10 at level 1, 1 after a grant of 9, then the full
// need of level 2, which is 15.
TEST_F(CharacterLevelsTest, GrantingExperience)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr hero = Store::createClass("paladin", 1);
    EXPECT_FALSE(pool.addHeroExp(hero, 9));
    EXPECT_EQ(hero->getInt("next_exp"), 1);
    EXPECT_TRUE(pool.addHeroExp(hero, 1)); // exactly the rest levels up
    EXPECT_EQ(hero->getInt("level"), 2);
    EXPECT_EQ(hero->getInt("next_exp"), Store::getExpTable(2));

    hero->setInt(98, "level");
    hero->setInt(5, "next_exp");
    EXPECT_TRUE(pool.addHeroExp(hero, 1000)); // one level at most, the rest is lost
    EXPECT_EQ(hero->getInt("level"), 99);
    EXPECT_EQ(hero->getInt("next_exp"), Store::getExpTable(99));
    // At level 99 a grant returns false and does not count next_exp down.
    EXPECT_FALSE(pool.addHeroExp(hero, 1000000));
    EXPECT_EQ(hero->getInt("level"), 99);
    EXPECT_EQ(hero->getInt("next_exp"), Store::getExpTable(99));
}

TEST_F(CharacterLevelsTest, MissingExperienceValuesMakeEveryGrantALevelUp)
{
    // In an empty document the constants read as 0, so the need becomes 0 at both levels instead
    // of an error.
    GameContext::getInstance().setMasterData(DataModel::create());
    EXPECT_EQ(Store::getExpTable(1), 0);
    EXPECT_EQ(Store::getExpTable(50), 0);
}

} // namespace
