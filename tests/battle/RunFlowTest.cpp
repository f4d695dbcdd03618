// The director's part of a run: loading screens after boss floors, restart floors, music,
// rewards, ranking losses, and the battle's treasure chests.
#include "engine/core/Director.h"
#include "game/screens/dungeon/DungeonAutoContinueScene.h"
#include "game/screens/dungeon/DungeonLoadingScene.h"
#include "tests/battle/BattleHarness.h"

#include <filesystem>

namespace {

// Plays the director's side of a run frame by frame and checks which screen, music, reward or
// saved state follows. The tests put a floor into dg_floor in the pool, then either call
// startBattle, which chooses between the loading screen and the battle, or set the battle mode and
// floor and call endBattleLoading, which opens the battle directly. Scene changes take several
// frames, so most tests wait for the transition to end before they act on the battle. Losses are
// forced by setting hp to 0 and calling checkBattleEnd, so they do not depend on how a fight goes.
class RunFlowTest : public BattleHarness
{
  protected:
    // The first dungeon, stretched to 20 floors (boss floors 4, 9, 14 and 19).
    DataModelPtr twentyFloors()
    {
        director.setLaunchData();
        DataModelPtr dungeon = StageDataStore::getDungeonAll().front();
        // The floor count is written into the record the store hands out. The director finds the
        // dungeon again through dg_id, so the tests rely on both being the same record.
        dungeon->setInt(20, "floor");
        pool.setString(dungeon->getString("id"), "dg_id");
        return dungeon;
    }
    template <typename T> T* runningLayer() const
    {
        // Looks only at the scene's first child. The result is null for a missing scene, an empty
        // scene or a layer of another type, and the pointer is not owned: it is good only while
        // the scene keeps that layer.
        ScenePtr scene = engine.getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }
};

TEST_F(RunFlowTest, TheFloorAfterABossOpensWithTheLoadingScreen)
{
    DataModelPtr dungeon = twentyFloors();
    EXPECT_EQ(StageDataStore::getBossFloor(dungeon), (std::vector<int>{4, 9, 14, 19}));
    struct Case
    {
        int floor;
        bool loading;
    };
    // Floors count from 0. 5 and 10 come right after the bosses on 4 and 9, so they open with the
    // loading screen; 6 and 1 follow ordinary floors and open the battle at once.
    for (Case c : {Case{5, true}, Case{6, false}, Case{10, true}, Case{1, false}}) {
        SCOPED_TRACE("floor " + std::to_string(c.floor));
        pool.setInt(c.floor, "dg_floor");
        director.startBattle(false, -1);
        engine.stepFrame(kFrame);
        EXPECT_EQ(pool.getInt("is_review"), c.loading ? 1 : 0);
        EXPECT_EQ(runningLayer<DungeonLoadingScene>() != nullptr, c.loading);
        EXPECT_EQ(runningBattle() != nullptr, !c.loading);
        // The transition must be over before the next case calls startBattle, so that each case
        // begins from a settled scene.
        ASSERT_TRUE(stepUntil([&] { return !engine.isInTransition(); }, 3.0f));
    }
    EXPECT_FALSE(sound.music.empty());
    // The loading screen calls the battle once, even when skipped during its last step.
    pool.setInt(5, "dg_floor");
    director.startBattle(false, -1);
    engine.stepFrame(kFrame);
    ASSERT_TRUE(stepUntil([&] { return !engine.isInTransition(); }, 3.0f));
    auto* loading = runningLayer<DungeonLoadingScene>();
    ASSERT_NE(loading, nullptr);
    // Goes past the moment from which skipping is allowed and on into the count. The two finish()
    // calls then fall between the same two frames, as when a skip meets the screen's own end.
    step(DungeonLoadingScene::kSkipAfterSeconds + 4 * DungeonLoadingScene::kCountStepSeconds);
    loading->finish();
    loading->finish();
    engine.stepFrame(kFrame);
    auto battle = runningBattle();
    ASSERT_NE(battle, nullptr);
    step(2.0f);
    // A second start would put another battle object on screen within these two seconds, so
    // comparing the pointers shows that only one was made.
    EXPECT_EQ(runningBattle(), battle);
}

TEST_F(RunFlowTest, ALostRunRestartsAfterTheLastBossPassed)
{
    DataModelPtr dungeon = twentyFloors();
    // The restart is the floor after the last boss below the lost one: 12 has the boss on 9 behind
    // it and gives 10. Losing on a boss floor does not count that boss as passed, so 9 goes back
    // to 5 and 4 to 0, while 5 stays at 5.
    const std::pair<int, int> cases[] = {{12, 10}, {3, 0}, {5, 5}, {9, 5}, {4, 0}, {0, 0}, {19, 15}};
    for (auto [lost, restart] : cases) {
        EXPECT_EQ(GameDirector::getRestartFloor(dungeon, lost), restart) << "lost on " << lost;
    }
    // The auto-continue restart: healed, carried state dropped, the checkpoint's floor.
    pool.setInt(12, "dg_floor");
    // An empty model is enough, since the check below asks only whether the key is still there.
    pool.setData(DataModel::create(), "battle_minion");
    DataModelPtr hero = pool.getPartyHero(0);
    hero->setInt(1, "hp");
    director.endAutoContinue();
    EXPECT_EQ(pool.getInt("dg_floor"), 10);
    EXPECT_FALSE(pool.has("battle_minion"));
    EXPECT_EQ(hero->getInt("hp"), CharacterDataStore::getMaxHP(hero));
    engine.stepFrame(kFrame);
    auto battle = runningBattle();
    ASSERT_NE(battle, nullptr);
    // The restart counts as a first battle although it opens on floor 10, so nothing is expected
    // to be carried into it.
    EXPECT_TRUE(battle->isFirstBattle());
}

TEST_F(RunFlowTest, BossFloorsPlayBossMusicAndTheLastBossItsOwn)
{
    DataModelPtr dungeon = twentyFloors();
    struct Case
    {
        int floor;
        bool lastBossMusic;
        std::string expected;
    };
    const Case cases[] = {{19, true, dungeon->getString("last_boss_bgm")},
                          {19, false, dungeon->getString("boss_bgm")},
                          {4, true, dungeon->getString("boss_bgm")},
                          {3, true, dungeon->getString("bgm")}};
    // Kept in a local because the loop overwrites the dungeon's own field and has to put the name
    // back for later cases.
    std::string lastBoss = dungeon->getString("last_boss_bgm");
    ASSERT_FALSE(lastBoss.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE("floor " + std::to_string(c.floor));
        // With the name emptied, floor 19 falls back to the ordinary boss music. The cases on 4
        // and 3 have the name set again, which shows that it is used on the last boss floor and
        // not on other floors.
        dungeon->setString(c.lastBossMusic ? lastBoss : "", "last_boss_bgm");
        pool.setInt(c.floor, "dg_floor");
        director.setBattleMode(false);
        director.setBattleFloor(-1);
        director.endBattleLoading();
        EXPECT_EQ(director.sound().getCurrentBGM(), c.expected);
    }
}

TEST_F(RunFlowTest, ASecondClearPaysNoReward)
{
    DataModelPtr dungeon = twentyFloors();
    int gold = pool.getGold();
    int calls = 0;
    director.addRewardNormal(dungeon, [&] { ++calls; });
    // The first clear shows its notice and holds the continuation until OK is pressed; a caller
    // that went on at once would leave the notice behind.
    ASSERT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(calls, 0) << "waits for the notice";
    dialogs.pressOk();
    EXPECT_EQ(calls, 1);
    EXPECT_GT(pool.getGold(), gold);
    int paid = pool.getGold();
    // With nothing to pay there is no notice to wait for, so the continuation runs inside the
    // call: calls goes from 1 to 2 without another key press, and both the gold and the message
    // count stay as they were.
    director.addRewardNormal(dungeon, [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "at once";
    EXPECT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(pool.getGold(), paid);
}

TEST_F(RunFlowTest, ALostRankingRunWithoutPointsGoesHomeWithoutSubmitting)
{
    DataModelPtr dungeon = twentyFloors();
    dungeon->setInt(100, "map");
    director.setLoggedIn(true);
    // Logged in but without points: the missing points alone must keep the run from submitting,
    // which requireSendScore reports below.
    director.clearRankPoint();
    pool.setInt(3, "dg_floor");
    director.setBattleMode(true);
    director.setBattleFloor(-1);
    director.endBattleLoading();
    ASSERT_TRUE(stepUntil([&] { return runningBattle() && !engine.isInTransition(); }, 3.0f));
    auto battle = runningBattle();
    EXPECT_FALSE(battle->requireSendScore());
    for (const DataModelPtr& player : battle->getPlayers()) {
        player->setInt(0, "hp");
    }
    // The end is normally noticed as the battle runs; calling it here settles the result in this
    // very frame. Result 0 is the loss.
    battle->checkBattleEnd();
    EXPECT_EQ(battle->getBattleResult(), 0u);
    ASSERT_TRUE(stepUntil([&] { return battle->isEnded(); }, 5.0f));
    ASSERT_TRUE(stepUntil([&] { return !engine.isInTransition(); }, 3.0f));
    // Neither the auto-continue screen nor a new battle may follow, which is where a lost ordinary
    // floor would lead.
    EXPECT_EQ(runningLayer<DungeonAutoContinueScene>(), nullptr);
    EXPECT_EQ(runningBattle(), nullptr);
    EXPECT_TRUE(dialogs.okMessages.empty()) << "nothing was submitted or announced";
}

TEST_F(RunFlowTest, ALostOrdinaryFloorOpensTheAutoContinueScreen)
{
    twentyFloors();
    pool.setInt(7, "dg_floor");
    director.setBattleMode(true);
    director.setBattleFloor(-1);
    director.endBattleLoading();
    ASSERT_TRUE(stepUntil([&] { return runningBattle() && !engine.isInTransition(); }, 3.0f));
    auto battle = runningBattle();
    for (const DataModelPtr& player : battle->getPlayers()) {
        player->setInt(0, "hp");
    }
    battle->checkBattleEnd();
    ASSERT_TRUE(stepUntil([&] { return runningLayer<DungeonAutoContinueScene>(); }, 5.0f));
    ASSERT_TRUE(stepUntil([&] { return runningBattle() != nullptr; }, 10.0f))
        << "the countdown restarts the run by itself";
    // Lost on 7, the last boss passed is the one on 4, so the run restarts on 5.
    EXPECT_EQ(pool.getInt("dg_floor"), 5);
}

TEST_F(RunFlowTest, ThreeDropsOfOneDefeatShowThreeChestsATenthOfASecondApart)
{
    twentyFloors();
    pool.setInt(0, "dg_floor");
    DataModelPtr hero = pool.getPartyHero(0);
    // With item find this high no drop can fail its roll, so drop_count 3 gives exactly three
    // items and the count does not depend on chance.
    hero->setData(item(6, {{11, 1000000}}), "slot_6"); // item find beyond every chance
    ASSERT_GT(CharacterDataStore::getItemFind(hero), 1000.0f);
    DataModelPtr foe = enemy(1);
    foe->setInt(3, "drop_count");
    foe->setInt(1, "tier");

    // A presenter that puts each chest on a field node as the battle shows it.
    struct FieldPresenter : BattlePresenter
    {
        NodePtr field = Node::create();
        bool onTreasure(const DataModelPtr&, const DataModelPtr&, Vec2, float, float) override
        {
            field->addChild(Node::create());
            return true;
        }
    };
    auto presenter = std::make_unique<FieldPresenter>();
    // Taken before the presenter is moved into the battle; afterwards the local presenter pointer
    // is empty, but the node is shared and can still be counted.
    NodePtr field = presenter->field;
    ScenePtr scene = Scene::create();
    auto battle = std::make_shared<BattleScene>();
    scene->addChild(battle);
    battle->addChild(field);
    battle->setPresenter(std::move(presenter));
    battle->startBattle({hero}, {foe});
    engine.runWithScene(scene);
    int items = pool.getItemCount();
    battle->defeatEnemy(foe);
    EXPECT_EQ(pool.getItemCount(), items + 3) << "stored at once";
    std::vector<size_t> counts;
    for (int frame = 0; frame < 20; ++frame) {
        engine.stepFrame(kFrame);
        counts.push_back(field->getChildrenCount());
    }
    // The first frame shows the first chest; each 0.1 s gap (6 frames) brings the next.
    EXPECT_EQ(counts[0], 1u);
    // counts[i] is read after frame i + 1, so index 5 stands for 6/60 = 0.1 s and index 11 for
    // 12/60 = 0.2 s. The first chest waits for nothing and the time of its frame already counts
    // toward the next gap, which is why the second chest shows at index 5 and not at 6.
    EXPECT_EQ(counts[4], 1u);
    EXPECT_EQ(counts[5], 2u);
    EXPECT_EQ(counts[10], 2u);
    EXPECT_EQ(counts[11], 3u);
}

TEST_F(RunFlowTest, AScoreThatCouldNotBeSentSkipsEverySeasonReward)
{
    DataModelPtr dungeon = twentyFloors();
    dungeon->setInt(100, "map");
    // Points are there on purpose, so that the missing rewards come from the unsent score and not
    // from an empty result.
    director.addRankPoint(500);
    int gold = pool.getGold();
    bool done = false;
    director.addRewardLadder(dungeon, true, [&] { done = true; }); // no user key: not sent
    // The continuation still runs, and within the call: a run whose score cannot be sent must not
    // get stuck.
    EXPECT_TRUE(done);
    EXPECT_TRUE(dialogs.okMessages.empty());
    EXPECT_EQ(pool.getGold(), gold);
    // The season must not be marked as rewarded when nothing was paid.
    EXPECT_FALSE(pool.isRankClearReward(pool.getCurrentSeason()));
}

TEST_F(RunFlowTest, LeavingByTheExitButtonMidActionIsSafe)
{
    twentyFloors();
    pool.setInt(3, "dg_floor");
    director.setBattleMode(true);
    director.setBattleFloor(-1);
    director.endBattleLoading();
    ASSERT_TRUE(stepUntil([&] { return runningBattle() && !engine.isInTransition(); }, 3.0f));
    auto battle = runningBattle();
    // Leaving in the middle of an action means that steps of that action are still waiting when
    // the scene goes away.
    ASSERT_TRUE(stepUntil([&] { return battle->isInAction(); }, 30.0f));
    DataModelPtr actor = battle->getActionQueue().head();
    battle->onMenuPause();
    battle->onMenuExit();
    ASSERT_EQ(dialogs.yesNoMessages.size(), 1u);
    dialogs.answer(1);
    EXPECT_TRUE(battle->isEnded());
    // The local pointer keeps the battle object alive, so it can be called again after it has
    // ended.
    battle->onMenuExit(); // a second exit while leaving does nothing
    dialogs.answer(1);
    ASSERT_TRUE(stepUntil([&] { return !runningBattle() && !engine.isInTransition(); }, 5.0f));
    for (const DataModelPtr& hero : pool.getMyParty()) {
        // These keys belong to the battle alone; left on a hero they would go along into the next
        // battle.
        EXPECT_FALSE(hero->has("use_skill"));
        EXPECT_FALSE(hero->has("bt_action"));
        EXPECT_EQ(hero->getInt("hp"), CharacterDataStore::getMaxHP(hero)) << "buffs reset";
    }
    EXPECT_TRUE(std::filesystem::exists(director.saveFilePath()));
    step(3.0f); // nothing of the old battle runs on
    (void)actor;
}

TEST_F(RunFlowTest, GoingToTheBackgroundMidBattleSavesAndComesBackSafely)
{
    twentyFloors();
    pool.setInt(0, "dg_floor");
    director.setBattleMode(true);
    director.setBattleFloor(-1);
    director.endBattleLoading();
    ASSERT_TRUE(stepUntil([&] { return runningBattle() && !engine.isInTransition(); }, 3.0f));
    auto battle = runningBattle();
    ASSERT_TRUE(stepUntil([&] { return battle->isInAction(); }, 30.0f));
    engine.stopLoop();
    ASSERT_TRUE(director.saveData());
    double before = battle->getBattleTime();
    step(2.0f);
    // Compared exactly, since a stopped loop may not advance the battle by even one frame.
    EXPECT_EQ(battle->getBattleTime(), before) << "nothing runs in the background";
    engine.startLoop();
    engine.stepFrame(600.0f); // the first frame back covers the whole absence
    // The battle takes at most kMaxFrameSeconds from a single frame, so an absence of 600 s moves
    // it on by no more than that. Without the cap every gauge would fill at once and the fight
    // would jump ahead.
    EXPECT_LE(battle->getBattleTime() - before, BattleScene::kMaxFrameSeconds + 1e-6);
    for (const DataModelPtr& c : battle->getPlayers()) {
        EXPECT_LE(c->getDouble("bt_active"), 100.0);
    }
    ASSERT_TRUE(stepUntil([&] { return battle->isEnded(); }, 600.0f));
}

} // namespace
