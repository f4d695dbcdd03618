// The active-time model, the queue, what actors do, the end of a battle, pause and the bounds
// that keep broken battles from hanging.
#include "game/rules/characters/BuffData.h"
#include "tests/battle/BattleHarness.h"

#include <set>

namespace {

using BattleEngineTest = BattleHarness;

// Gauges that fill in the same frame must not queue in the order they were set: players come
// before enemies, and each side keeps its list order.
TEST_F(BattleEngineTest, FightersFillingInOneFrameQueuePlayersFirstInListOrder)
{
    std::vector<DataModelPtr> players{hero(), hero()};
    std::vector<DataModelPtr> enemies{enemy(), enemy()};
    auto battle = start(players, enemies);
    // Enemies first in the lists' reverse order, all a hair below full.
    for (const DataModelPtr& c : {enemies[1], enemies[0], players[1], players[0]}) {
        // The setters take the value first and the key second. Only 0.001 is missing, so a single
        // frame of 1/60 s fills all four gauges.
        c->setDouble(99.999, "bt_active");
    }
    battle->updateStatus(kFrame, false);
    const BattleActionQueue& queue = battle->getActionQueue();
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue.at(0), players[0]);
    EXPECT_EQ(queue.at(1), players[1]);
    EXPECT_EQ(queue.at(2), enemies[0]);
    EXPECT_EQ(queue.at(3), enemies[1]);
    // The gauge is held at exactly 100, with the surplus of the frame dropped, and fighters
    // without skills are queued with a plain attack.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(queue.at(i)->getDouble("bt_active"), 100.0);
        EXPECT_EQ(queue.at(i)->getInt("bt_action", -1), BattleScene::kActionAttack);
    }
    // A queued fighter's gauge stands still and it is queued only once.
    battle->updateStatus(1.0f, false);
    EXPECT_EQ(queue.size(), 4u);
}

// Buff type 4 stops the gauge but not its own countdown. Its 2.0 seconds are used up by two
// updates of 1 second, so the gauge is expected to have moved only after the third update.
TEST_F(BattleEngineTest, AFrozenFighterGainsNothingWhileItsTimersRunOut)
{
    DataModelPtr frozen = hero();
    auto battle = start({frozen}, {enemy()});
    frozen->setDouble(10.0, "bt_active");
    setBuff(frozen, 4, 0, 2.0);
    battle->updateStatus(1.0f, false);
    EXPECT_EQ(frozen->getDouble("bt_active"), 10.0);
    EXPECT_NEAR(frozen->getDouble("buff.4.limit_time"), 1.0, 1e-6);
    battle->updateStatus(1.0f, false); // the buff runs out in this frame, after the gain
    EXPECT_FALSE(BuffData::enableBuff(frozen, 4));
    battle->updateStatus(0.5f, false);
    EXPECT_GT(frozen->getDouble("bt_active"), 10.0);
}

// Fifteen fighters share one ladder of starting gauges across both sides: 80, 74, 68 and so on
// down to 80 - 6 * 14 = -4. Multisets are compared because the test does not fix which fighter
// gets which step.
TEST_F(BattleEngineTest, SetLaunchActiveTimeStaggersBySixAndGoesNegativePastFourteen)
{
    std::vector<DataModelPtr> players{hero(), hero(), hero(), hero()};
    std::vector<DataModelPtr> enemies;
    for (int i = 0; i < 11; ++i) {
        enemies.push_back(enemy());
    }
    auto battle = start(players, enemies);
    std::multiset<double> gauges;
    for (const auto* side : {&players, &enemies}) {
        for (const DataModelPtr& c : *side) {
            gauges.insert(c->getDouble("bt_active"));
        }
    }
    std::multiset<double> expected;
    for (int i = 0; i < 15; ++i) {
        expected.insert(80.0 - 6 * i);
    }
    EXPECT_EQ(gauges, expected);
    EXPECT_EQ(*gauges.begin(), -4.0);
}

TEST_F(BattleEngineTest, AFirstAttackBonusOf100JoinsTheQueueInTheFirstRunningFrame)
{
    DataModelPtr quick = hero();
    // An item of type 6 with effect 18 at value 1 is worth a bonus of 100, as the assertion below
    // confirms before the battle relies on it.
    quick->setData(item(6, {{18, 1}}), "slot_6");
    ASSERT_EQ(CharacterDataStore::getFirstAttackBonus(quick), 100);
    std::vector<DataModelPtr> enemies;
    // Thirteen enemies and the hero make fourteen fighters, so the lowest step is 80 - 6 * 13 = 2.
    // With the bonus added even that start reaches 102, whichever step the hero draws. A fifteenth
    // fighter would bring in the step of -4, and 96 would not be enough.
    for (int i = 0; i < 13; ++i) {
        enemies.push_back(enemy());
    }
    auto battle = start({quick}, enemies);
    EXPECT_GE(quick->getDouble("bt_active"), 100.0);
    battle->updateStatus(kFrame, false);
    EXPECT_EQ(battle->getActionQueue().getCount(quick), 1);
}

// Follows the paladin through three turns and checks both halves of each: the skill is set while
// it acts, and the action's keys are gone afterwards. The enemy's 100000 hp keep it alive that
// long, and the loop gives up after 3600 frames, a simulated minute.
TEST_F(BattleEngineTest, APrimarySkillIsUsedOnEveryTurnAndTheGaugeRestartsAtZero)
{
    DataModelPtr paladin = hero(5000, 100);
    setSlot(paladin, "primary", "sk_zeel");
    auto battle = start({paladin}, {enemy(100000, 1)});
    int turns = 0;
    for (int frame = 0; frame < 60 * 60 && turns < 3; ++frame) {
        // Sampled before the frame, so that a turn counts as finished in the very frame in which
        // the paladin goes from acting to no longer queued.
        bool acting = battle->getActionQueue().head() == paladin && battle->isInAction();
        stepFrame();
        if (battle->getActionQueue().head() == paladin && battle->isInAction()) {
            ASSERT_TRUE(paladin->getData("use_skill"));
            EXPECT_EQ(paladin->getString("use_skill.id"), "sk_zeel");
            EXPECT_EQ(paladin->getInt("bt_action"), BattleScene::kActionSkill);
        }
        if (acting && battle->getActionQueue().getCount(paladin) == 0) {
            ++turns;
            EXPECT_LT(paladin->getDouble("bt_active"), 1.0) << "restarted after turn " << turns;
            EXPECT_FALSE(paladin->has("use_skill"));
            EXPECT_FALSE(paladin->has("bt_action"));
        }
    }
    EXPECT_EQ(turns, 3);
}

TEST_F(BattleEngineTest, AnEnemyKeepsItsReadiedSkillUntilItsActionEnds)
{
    // A rate of 100 makes the roll for the enemy's skill certain, so the checks do not depend on
    // the random seed.
    setMaster("BalanceData.BattleBalance.SKILL_USE_RATE_2.value", 100);
    DataModelPtr wolf = enemy(100000, 1);
    wolf->setString("e_fury", "skill_s");
    DataModelPtr target = hero(100000, 1);
    auto battle = start({target}, {wolf});
    ASSERT_EQ(wolf->getString("use_skill.id"), "e_fury");
    battle->setActionAttack(wolf);
    EXPECT_EQ(wolf->getString("use_skill.id"), "e_fury") << "queueing keeps the readied skill";
    // Play until the wolf's first action is over: the roll is made again (and, at 100 %,
    // readies the skill again) when its gauge restarts after the action's keys are cleared.
    bool sawAction = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            // sawAction remembers that the wolf has begun. Without it the predicate would already
            // hold before the first action, when the wolf is not acting either.
            bool acting = battle->isInAction() && battle->getActionQueue().head() == wolf;
            sawAction = sawAction || acting;
            return sawAction && !acting;
        },
        60.0f));
    EXPECT_EQ(wolf->getString("use_skill.id"), "e_fury");
    EXPECT_LT(wolf->getDouble("bt_active"), 1.0) << "restarted from 0 one frame ago";
}

// A minion does not keep the battle going for the player's side. The helper marks each player
// fighter as a hero, so that key has to be removed as well. Result 0 is a loss.
TEST_F(BattleEngineTest, TheBattleIsLostWhenOnlyAMinionLives)
{
    DataModelPtr fallen = hero();
    DataModelPtr minion = hero();
    minion->remove("is_hero");
    minion->setInt(1, "is_minion");
    auto battle = start({fallen, minion}, {enemy()});
    fallen->setInt(0, "hp");
    battle->checkBattleEnd();
    EXPECT_EQ(battle->getBattleState(), BattleScene::kStateEnded);
    EXPECT_EQ(battle->getBattleResult(), 0u);
}

// One run of the heal test: whether the battle is the first, and the hp both sides should have
// after starting from 1. Full health is 1000 on the first floor; later floors leave the 1 alone.
struct HealCase
{
    bool first;
    int expectedHp;
};

TEST_F(BattleEngineTest, OnlyTheFirstFloorHealsEverybody)
{
    for (HealCase c : {HealCase{true, 1000}, HealCase{false, 1}}) {
        SCOPED_TRACE(c.first ? "first floor" : "later floor");
        DataModelPtr h = hero(1000);
        DataModelPtr e = enemy(1000);
        h->setInt(1, "hp");
        e->setInt(1, "hp");
        // Given 5 seconds, far from running out, so if it is missing after the start, the start
        // itself removed it.
        setBuff(h, 5, 10, 5);
        start({h}, {e}, c.first);
        EXPECT_EQ(h->getInt("hp"), c.expectedHp);
        EXPECT_EQ(e->getInt("hp"), c.expectedHp);
        EXPECT_EQ(BuffData::enableBuff(h, 5), !c.first) << "the first floor drops all buffs";
    }
}

// After a win the battle passes through a state for end skills before it is ended. The priest's
// prayer is queued there although no frame has run to fill a gauge, and the ended state comes once
// the queue has been worked off. Result 1 is a win.
TEST_F(BattleEngineTest, AfterAWinEndOfBattleSkillsActWithoutGauges)
{
    DataModelPtr priest = hero(1000, 100);
    priest->setString("priest", "class");
    setSlot(priest, "passive_0", "sk_pri_prayer");
    ASSERT_EQ(SkillDataStoreV2::getBattleEndSkill(priest).size(), 1u);
    DataModelPtr foe = enemy(1);
    auto battle = start({priest}, {foe});
    foe->setInt(0, "hp");
    battle->checkBattleEnd();
    EXPECT_EQ(battle->getBattleState(), BattleScene::kStateEndSkills);
    EXPECT_EQ(battle->getBattleResult(), 1u);
    ASSERT_EQ(battle->getActionQueue().size(), 1u);
    double gauge = priest->getDouble("bt_active");
    ASSERT_TRUE(stepUntil([&] { return battle->getBattleState() == BattleScene::kStateEnded; },
                          10.0f));
    EXPECT_TRUE(battle->getActionQueue().empty());
    EXPECT_EQ(priest->getDouble("bt_active"), 0.0) << "the end skill's action restarts it";
    (void)gauge;
}

TEST_F(BattleEngineTest, PausingMidActionFreezesItAndResumingContinuesIt)
{
    DataModelPtr h = hero(1000, 100);
    DataModelPtr e = enemy(100000, 1);
    auto battle = start({h}, {e});
    ASSERT_TRUE(stepUntil([&] { return battle->isInAction(); }, 30.0f));
    // Moves a little way into the action, so that the pause falls while timeline entries may still
    // be pending.
    step(0.05f);
    battle->setPaused(true);
    // Comparing the serialized fighters covers hp, gauges, buff timers and any other key at once,
    // so nothing in them may change during the 5 paused seconds.
    std::string before = h->serialize() + e->serialize();
    size_t actions = battle->getTimeline().getPendingCount();
    step(5.0f);
    EXPECT_TRUE(battle->isInAction());
    EXPECT_EQ(h->serialize() + e->serialize(), before);
    EXPECT_EQ(battle->getTimeline().getPendingCount(), actions);
    battle->setPaused(false);
    ASSERT_TRUE(stepUntil([&] { return !battle->isInAction(); }, 5.0f));
    EXPECT_LT(e->getInt("hp"), 100000);
}

// Guards the stall limit: a battle in which no action can happen must end by itself, and as a
// loss.
TEST_F(BattleEngineTest, ABattleWhereNobodyCanActEndsAsALoss)
{
    // Nobody gains gauge: every fighter is frozen for far longer than any battle.
    DataModelPtr h = hero();
    DataModelPtr e = enemy();
    auto battle = start({h}, {e});
    for (const DataModelPtr& c : {h, e}) {
        // The start has already handed out gauges, so they are set back to 0 before the freeze.
        c->setDouble(0.0, "bt_active");
        setBuff(c, 4, 0, 100000);
    }
    // The 2 seconds on top are slack for the frame steps around the limit.
    ASSERT_TRUE(stepUntil([&] { return battle->getBattleState() == BattleScene::kStateEnded; },
                          BattleScene::kStallLimitSeconds + 2));
    EXPECT_EQ(battle->getBattleResult(), 0u);
}

// A side is cut to its first 14 fighters. Index 14 is the fifteenth, the first one left out: it
// gets no view, and those beyond the limit get no battle identity. The enemy has 1 hp so that the
// win comes quickly.
TEST_F(BattleEngineTest, FightersBeyondTheFourteenthOfASideTakeNoPart)
{
    std::vector<DataModelPtr> players;
    for (int i = 0; i < 20; ++i) {
        players.push_back(hero());
    }
    auto battle = start(players, {enemy(1)});
    EXPECT_EQ(battle->getPlayers().size(), 14u);
    EXPECT_FALSE(battle->hasView(players[14]));
    EXPECT_FALSE(players[19]->has("bt_identify"));
    ASSERT_TRUE(stepUntil([&] { return battle->getBattleState() == BattleScene::kStateEnded; },
                          30.0f));
    EXPECT_EQ(battle->getBattleResult(), 1u);
}

// Feeds the battle data it cannot look up or read: an unknown class, missing skills, text where an
// item belongs, and an item with an odd type and a text effect. The only demand is that the battle
// ends within 600 simulated seconds; either side may win.
TEST_F(BattleEngineTest, HeroesOfUnknownClassesWithoutSkillsOrWithBrokenItemsStillFight)
{
    DataModelPtr stranger = hero();
    stranger->setString("no_such_class", "class");
    setSlot(stranger, "primary", "no_such_skill");
    setSlot(stranger, "super_0", "also_missing");
    DataModelPtr broken = hero();
    broken->setString("not an item", "slot_0");
    DataModelPtr odd = DataModel::create();
    odd->setInt(99, "type");
    odd->setString("x", "extra1Effect");
    broken->setData(odd, "slot_3");
    auto battle = start({stranger, broken}, {enemy(300, 50)});
    ASSERT_TRUE(stepUntil([&] { return battle->getBattleState() == BattleScene::kStateEnded; },
                          600.0f));
}

// Battle time adds up over the steps: one second at normal speed, then one at double speed, gives
// 1 + 2 = 3. The speed lives in the save pool and in the engine's time scale, and both are checked
// after each press.
TEST_F(BattleEngineTest, TheSpeedButtonDoublesBattleTimeAndIsKeptInTheSave)
{
    EXPECT_FALSE(pool.has(BattleScene::kSpeedKey));
    EXPECT_EQ(BattleScene::getBattleSpeed(), 1.0f) << "older saves play at normal speed";
    auto battle = startScreen({hero()}, {enemy(100000, 1)});
    step(1.0f);
    EXPECT_NEAR(battle->getBattleTime(), 1.0, 0.05);
    battle->onSpeedButton();
    EXPECT_EQ(pool.getInt(BattleScene::kSpeedKey), 2);
    EXPECT_EQ(engine.getTimeScale(), 2.0f);
    step(1.0f);
    EXPECT_NEAR(battle->getBattleTime(), 3.0, 0.1) << "one real second is two battle seconds";
    battle->onSpeedButton();
    EXPECT_EQ(pool.getInt(BattleScene::kSpeedKey), 1);
    EXPECT_EQ(engine.getTimeScale(), 1.0f);

    // Without a screen the engine keeps the same speed itself: a real second of x2 is two
    // battle seconds, and pausing stops its clock.
    {
        // The fixture holds battles of this kind by weak pointer, so this one stops being stepped
        // once the block ends.
        auto own = start({hero()}, {enemy(100000, 1)});
        EXPECT_EQ(own->getSpeed(), 1.0f);
        own->toggleSpeed();
        EXPECT_EQ(own->getSpeed(), 2.0f);
        double before = own->getBattleTime();
        own->advance(0.05f);
        // 0.05 real seconds at x2 are 0.1 battle seconds. The same figure is expected again after
        // the pause, since the second advance must add nothing.
        EXPECT_NEAR(own->getBattleTime() - before, 0.1, 1e-6);
        own->setPaused(true);
        own->advance(0.05f);
        EXPECT_NEAR(own->getBattleTime() - before, 0.1, 1e-6);
        own->toggleSpeed();
    }

    // A battle entered with x2 in the save runs at x2; leaving it restores normal time.
    battle->onSpeedButton();
    auto next = startScreen({hero()}, {enemy(100000, 1)});
    engine.stepFrame(kFrame);
    EXPECT_EQ(engine.getTimeScale(), 2.0f);
    // Replacing the battle by an empty scene is how the test leaves it. A frame is stepped after
    // the change before the time scale is read.
    engine.runWithScene(Scene::create());
    engine.stepFrame(kFrame);
    EXPECT_EQ(engine.getTimeScale(), 1.0f);
}

// Identities come from one counter for the whole battle, players before enemies, and createTempKey
// goes on from there. With two fighters placed the next key is number 3, so it cannot collide with
// theirs.
TEST_F(BattleEngineTest, CreateTempKeyCountsFromOne)
{
    DataModelPtr h = hero();
    DataModelPtr e = enemy();
    auto battle = start({h}, {e});
    EXPECT_EQ(h->getString("bt_identify"), "battle_char_1");
    EXPECT_EQ(e->getString("bt_identify"), "battle_char_2");
    EXPECT_EQ(battle->createTempKey(), "battle_char_3");
}

} // namespace
