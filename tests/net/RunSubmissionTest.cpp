// A ranking run's end through a RankingFlow built on its own parts (a navigator over a silent
// sound, a counting save), without the director: the run's points go to a scripted server, the
// season's clear and norm rewards are paid once each, the whole message is the tall OK dialog,
// and the submission saves once.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/app/GameNavigator.h"
#include "game/app/GameSound.h"
#include "game/app/RankingFlow.h"
#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/net/GAEClient.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "tests/app/RecordingDialogs.h"
#include "tests/net/ScriptedHttpStub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Seasons count from 0 in the answer and the pool, while the reward text shows one more: 4 here
// becomes "Season 5 cleared".
constexpr int kSeason = 4;
// Must equal RANKING_NORM_POINT in the master data below; the cases lie on it and one point to
// either side.
constexpr int kNorm = 500;

// The flow works on process-wide singletons, so SetUp puts the engine, master data and pool into a
// known state and TearDown empties them again.
class RunSubmissionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        engine.reset();
        engine.setDesignSize(Size(640, 1136));
        engine.runWithScene(Scene::create());
        GAEClient::getInstance().setClientKey(AppSettings::getInstance().clientKey());
        GameContext::getInstance().setMasterData(DataModel::createWithJson(R"({
          "Language": {"data": {
            "DL_SSDG_REWARD": {"en": "Season $SS$ cleared: $GOLD$ gold $DIA$ dia"},
            "DL_SSNR_REWARD": {"en": "Norm: $GOLD$ gold $DIA$ dia"},
            "DL_RANK_P": {"en": "$POINT$ points"}}},
          "BalanceData": {"GameBalance": {"RANKING_NORM_POINT": {"value": 500}},
                          "Reward": {"RADAR": {"gold": 100, "dia": 1},
                                     "RADAR2": {"gold": 0, "dia": 5}}}})"));
        // An empty pool keeps earlier rewards and marks out. The user key is put in by hand
        // because no login runs here.
        pool.copyData(DataModel());
        pool.setString("k-me", "userkey");
        flow.setDialogPresenter(&dialogs);
    }
    void TearDown() override
    {
        // Lets open requests finish before the state their answers might touch is cleared; 5000
        // rounds with a 1 ms sleep bound the wait.
        for (int i = 0; i < 5000 && !GAEClient::getInstance().getRequestsInFlight().empty(); ++i) {
            engine.stepFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AppSettings::getInstance().clearOverrides();
        GameContext::getInstance().setMasterData(nullptr);
        pool.copyData(DataModel());
        engine.reset();
    }

    // Submits the points through a server that answers with that season total (or refuses)
    // and steps until the flow is done or its dialog is up.
    void submit(int points, bool cleared, int seasonTotal, bool accepted)
    {
        // For a total of 500 this gives {"result_code":0,"season":4,"score":500}; a refusal
        // carries only a non-zero result code.
        std::string json = accepted ? R"({"result_code":0,"season":)" + std::to_string(kSeason) +
                                          R"(,"score":)" + std::to_string(seasonTotal) + "}"
                                    : R"({"result_code":3})";
        // Whatever the path, the reply is the same, encrypted with the client key that SetUp also
        // hands to GAEClient.
        ScriptedHttpStub stub([json](const ScriptedHttpStub::Received&, int) {
            ScriptedHttpStub::Reply reply;
            reply.body = DataEncryption::encrypt(json, AppSettings::getInstance().clientKey());
            return reply;
        });
        AppSettings::getInstance().set("ranking_server_url", stub.baseUrl());
        flow.submitRun(points, cleared, [this] { ++continued; });
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A refused run ends the loop through continued, an accepted one through the pending OK
        // with continued still 0. Running into the ten seconds reports nothing here; the checks
        // after submit() notice it.
        while (continued == 0 && !dialogs.pendingOk && std::chrono::steady_clock::now() < until) {
            engine.stepFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The stub ends with this function, so what it received is copied out.
        sent = stub.received();
    }

    Director& engine = Director::getInstance();
    GameDataPool& pool = GameDataPool::getInstance();
    GameSound sound;
    // Members are built in declaration order: the navigator needs the sound, and the flow needs
    // the navigator.
    GameNavigator navigator{sound};
    int saves = 0;
    RankingFlow flow{navigator, [this] {
                         ++saves;
                         return true;
                     }};
    RecordingDialogs dialogs;
    int continued = 0;
    std::vector<ScriptedHttpStub::Received> sent;
};

TEST_F(RunSubmissionTest, TheRunsPointsAndTheSeasonsRewardsShowInTheTallDialog)
{
    struct Case
    {
        const char* name;
        bool cleared;
        bool clearPaidBefore;
        int seasonTotal;
        std::string message;
        int dia;
    };
    // Clear (1 dia) and norm (5 dia) make 6. A total of 499 misses the norm by one, and with the
    // clear paid before, only the points line is left. With 501 and a lost run the norm pays
    // alone.
    const Case cases[] = {
        {"cleared, norm reached", true, false, kNorm,
         "Season 5 cleared: 100 gold 1 dia\n\nNorm: 0 gold 5 dia\n\n120 points", 6},
        {"cleared once before", true, true, kNorm - 1, "120 points", 0},
        {"lost, norm reached", false, false, kNorm + 1, "Norm: 0 gold 5 dia\n\n120 points", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool.copyData(DataModel());
        pool.setString("k-me", "userkey");
        if (c.clearPaidBefore) {
            pool.setInt(kSeason, "current_season");
            pool.setRankClearReward(kSeason);
        }
        int dia = pool.getDia();
        // Emptied in place, as the flow was given a pointer to this very object.
        dialogs = RecordingDialogs();
        continued = 0;
        saves = 0;
        submit(120, c.cleared, c.seasonTotal, true);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, "/score");
        EXPECT_EQ(saves, 1) << "the submission saves once, before sending";
        ASSERT_EQ(dialogs.largeOkMessages.size(), 1u);
        EXPECT_EQ(dialogs.largeOkMessages[0], c.message);
        EXPECT_EQ(pool.getDia() - dia, c.dia);
        EXPECT_EQ(continued, 0) << "the run waits for the OK";
        dialogs.pressOk();
        EXPECT_EQ(continued, 1);
    }
}

TEST_F(RunSubmissionTest, ARefusedSubmissionPaysNothingAndGoesOnAtOnce)
{
    int dia = pool.getDia();
    // The run is cleared, so the refusal alone must hold the clear reward back.
    submit(120, true, kNorm, false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(dialogs.okMessages.empty());
    EXPECT_EQ(pool.getDia(), dia);
    EXPECT_FALSE(pool.isRankClearReward(kSeason));
}

} // namespace
