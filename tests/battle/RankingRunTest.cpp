// A ranking run played to its end against a scripted ranking server: the points the run submits
// are the points of the enemies it defeated, the submission saves once, and the points are
// announced in the tall OK dialog.
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/net/GAEClient.h"
#include "tests/battle/BattleHarness.h"
#include "tests/net/ScriptedHttpStub.h"

#include <chrono>
#include <thread>

namespace {

class RankingRunTest : public BattleHarness
{
  protected:
    void TearDown() override
    {
        // Nothing of this test may answer into the next one.
        for (int i = 0; i < 5000 && !GAEClient::getInstance().getRequestsInFlight().empty(); ++i) {
            engine.stepFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AppSettings::getInstance().clearOverrides();
        BattleHarness::TearDown();
    }
    static std::string clientKey() { return AppSettings::getInstance().clientKey(); }
};

// The first dungeon made a one-floor ranking dungeon: the floor's clear ends the run, which
// sends its points; the server's answer is shown and the run goes home.
TEST_F(RankingRunTest, ARankingFloorSubmitsThePointsOfTheEnemiesItDefeated)
{
    ScriptedHttpStub stub([](const ScriptedHttpStub::Received&, int) {
        ScriptedHttpStub::Reply reply;
        reply.body = DataEncryption::encrypt(R"({"result_code":0,"season":2,"end_date":7})",
                                             AppSettings::getInstance().clientKey());
        return reply;
    });
    AppSettings::getInstance().set("ranking_server_url", stub.baseUrl());
    GAEClient::getInstance().setClientKey(clientKey());
    director.setLaunchData();
    pool.setString("k-me", "userkey");
    director.setLoggedIn(true);
    DataModelPtr dungeon = StageDataStore::getDungeonAll().front();
    dungeon->setInt(StageDataStore::kRankingMapBase, "map");
    dungeon->setInt(1, "floor");
    // Saves made while the run is on screen (the top screen it goes home to is not counted).
    int saves = 0;
    director.setSaveSink([&](const std::string&) {
        saves += runningBattle() ? 1 : 0;
        return true;
    });

    ASSERT_TRUE(director.getRun().start(dungeon->getString("id"), 0, 0));
    std::shared_ptr<BattleScene> battle;
    ASSERT_TRUE(stepUntil([&] { return (battle = runningBattle()) != nullptr; }, 10.0f));
    for (const DataModelPtr& hero : battle->getPlayers()) {
        hero->setInt(1000000, "base_attack"); // every hit fells an enemy: the floor is won
    }
    ASSERT_TRUE(stepUntil([&] { return battle->getBattleState() == BattleScene::kStateEnded; },
                          600.0f));
    ASSERT_EQ(battle->getBattleResult(), 1u);
    int expected = 0;
    for (const DataModelPtr& enemy : battle->getEnemies()) {
        if (CharUtil::isDead(enemy)) {
            expected += CharacterDataStore::getEnemyScore(enemy, dungeon);
        }
    }
    ASSERT_GT(expected, 0) << "the content's enemies are worth points on a ranking map";
    EXPECT_EQ(director.getRun().getRankPoints(), expected);
    saves = 0;

    // The answer's notice is closed as it comes; the run then ends on the top screen.
    bool home = false;
    for (int i = 0; i < 20000 && !home; ++i) {
        engine.stepFrame(kFrame);
        if (dialogs.pendingOk) {
            dialogs.pressOk();
        }
        home = !runningBattle() && !engine.isInTransition() && stub.answered() > 0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(home);
    std::vector<ScriptedHttpStub::Received> sent = stub.received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/score");
    DataModelPtr params =
        DataModel::createWithJson(DataEncryption::decryptWithBase64(sent[0].body, clientKey()));
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->getInt("score"), expected);
    EXPECT_EQ(params->getString("key"), "k-me");
    // One save for the submission (its id, before sending) and the one that closes the floor.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(pool.getCurrentSeason(), 2) << "the answer was taken";
    ASSERT_EQ(dialogs.largeOkMessages.size(), 1u) << "the rewards and points in the tall dialog";
    EXPECT_NE(dialogs.largeOkMessages[0].find(std::to_string(expected)), std::string::npos)
        << dialogs.largeOkMessages[0];
}

} // namespace
