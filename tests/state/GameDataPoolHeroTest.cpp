/*
 * Checks how the pool hands out hero ids, stores heroes under "heros" by uid, and resolves the
 * current hero, a skill's owner and gained experience. Slots and the current hero hold only ids,
 * so each lookup must cope with an id whose hero is gone. Level rules are not built into the pool:
 * they come in through RuleHooks, which must be installed before experience is added.
 */
#include "tests/state/StateFixture.h"

namespace {

using HeroTest = StateFixture;

TEST_F(HeroTest, UniqueIdsCountUpFromOne)
{
    EXPECT_EQ(pool.getUniqueHeroID(), 1);
    EXPECT_EQ(pool.getUniqueHeroID(), 2);
    // The document stores the last id given out, not the next one. Heroes and items count
    // separately.
    EXPECT_EQ(pool.getInt("hero_unique"), 2);
    EXPECT_EQ(pool.getUniqueItemID(), 1);
    EXPECT_EQ(pool.getUniqueItemID(), 2);
}

TEST_F(HeroTest, AddingTheFourthHeroFinishesThePartyTutorial)
{
    for (int uid = 1; uid <= 3; ++uid) {
        pool.addHero(makeHero(uid));
    }
    EXPECT_FALSE(GameContext::getInstance().isTutorialDone(1));
    pool.addHero(makeHero(4));
    EXPECT_TRUE(GameContext::getInstance().isTutorialDone(1));
    EXPECT_EQ(pool.getData("heros")->count(), 4);
}

TEST_F(HeroTest, HeroWithoutUidIsStoredUnderZeroAndNullIsIgnored)
{
    pool.addHero(DataModel::create());
    pool.addHero(nullptr);
    EXPECT_NE(pool.getData("heros.0"), nullptr);
    EXPECT_EQ(pool.getData("heros")->count(), 1);
}

TEST_F(HeroTest, DeleteLeavesPartySlotsAlone)
{
    DataModelPtr hero = makeHero(1);
    pool.addHero(hero);
    pool.setPartyHero("1", 0);
    pool.setCurrentHero(1);
    pool.deleteHero(hero);
    // Deleting a hero that was never stored is harmless.
    pool.deleteHero(makeHero(99));
    EXPECT_EQ(pool.getData("heros")->count(), 0);
    EXPECT_EQ(pool.getString("party_select_hero_0"), "1");
    EXPECT_EQ(pool.getInt("current_hero_uid"), 1);
    // The slot still names hero 1, but the lookup finds no such hero and gives null.
    EXPECT_EQ(pool.getPartyHero(0), nullptr);
}

TEST_F(HeroTest, CurrentHeroFallsBackToTheFirstHero)
{
    EXPECT_EQ(pool.getCurrentHero(), nullptr);
    pool.addHero(makeHero(5));
    pool.addHero(makeHero(2));
    // First means first added, not lowest uid: 5 was stored before 2.
    EXPECT_EQ(pool.getCurrentHero()->getInt("uid"), 5);

    pool.setCurrentHero(2);
    EXPECT_EQ(pool.getCurrentHero()->getInt("uid"), 2);

    pool.setCurrentHero(77); // not owned: ignored
    EXPECT_EQ(pool.getInt("current_hero_uid"), 2);

    pool.setInt(77, "current_hero_uid"); // dangling id in the document
    EXPECT_EQ(pool.getCurrentHero()->getInt("uid"), 5);
}

TEST_F(HeroTest, SkillOwnerIsFoundByPathOrFallsBack)
{
    pool.addHero(makeHero(1));
    pool.addHero(makeHero(2));
    DataModelPtr skill = DataModel::create();
    // A skill names its owner by document path, not by bare uid.
    skill->setString("heros.2", "hero");
    EXPECT_EQ(pool.getSkillOwnerHero(skill)->getInt("uid"), 2);
    skill->setString("heros.9", "hero");
    EXPECT_EQ(pool.getSkillOwnerHero(skill)->getInt("uid"), 1);
    EXPECT_EQ(pool.getSkillOwnerHero(nullptr)->getInt("uid"), 1);
}

struct ExpCase
{
    const char* name;
    int level;
    int nextExp;
    int exp;
    bool levelled;
    int levelAfter;
    int nextExpAfter;
};

// "next_exp" counts down to the next level. A gain of 50 against 10 raises level 5 to 6 and sets
// the table value 100 * 6 = 600; the surplus of 40 is lost. At level 99 nothing changes.
TEST_F(HeroTest, ExperienceRaisesAtMostOneLevel)
{
    // The experience table of the fixture: 100 × level.
    GameDataPool::RuleHooks hooks;
    // The pool leaves raising the level to this hook, then asks the table for the new level.
    hooks.levelUp = [](const DataModelPtr& hero, bool) { hero->addInt(1, "level"); };
    hooks.getExpTable = [](int level) { return 100 * level; };
    pool.setRuleHooks(hooks);

    const ExpCase cases[] = {
        {"partial progress", 5, 100, 30, false, 5, 70},
        {"exact amount levels", 5, 30, 30, true, 6, 600},
        {"overflow is not carried", 5, 10, 50, true, 6, 600},
        {"huge gain still one level", 1, 10, 1000000, true, 2, 200},
        {"level 98 may still rise", 98, 1, 5, true, 99, 9900},
        {"level 99 is the cap", 99, 10, 50, false, 99, 10},
        {"negative experience adds to next_exp", 5, 10, -5, false, 5, 15},
    };
    for (const ExpCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataModelPtr hero = makeHero(1, c.level);
        hero->setInt(c.nextExp, "next_exp");
        EXPECT_EQ(pool.addHeroExp(hero, c.exp), c.levelled);
        EXPECT_EQ(hero->getInt("level"), c.levelAfter);
        EXPECT_EQ(hero->getInt("next_exp"), c.nextExpAfter);
    }
    EXPECT_FALSE(pool.addHeroExp(nullptr, 10));
}

} // namespace
