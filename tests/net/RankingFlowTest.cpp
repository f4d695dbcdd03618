// The whole way to the ranking screen with the game's own content and the real server: the
// login, a run's points submitted, the top screen's ranking button, the fetch behind the
// progress overlay, and the screen with the player's own row highlighted (a picture of it in
// build/screenshots/screens/ranking_live_<language>.png).
#ifdef SABLECREST_SERVER_BIN
#include "game/data/AppSettings.h"
#include "game/net/GAEClient.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/ranking/RankingScene.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/server/ServerProcess.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

class RankingFlowTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--db", dir + "/ranking.db", "--ranking-interval", "0", "--quiet"});
        ASSERT_TRUE(server_->start(dir + "/server.log"));
        AppSettings::getInstance().set("ranking_server_url", server_->url());
        director.setLoginHandler(nullptr);
    }
    void TearDown() override
    {
        if (server_) {
            server_->stop(SIGTERM);
        }
        AppSettings::getInstance().clearOverrides();
        ScreenFixture::TearDown();
    }
    // Frames with a little real time between them, for the answers; false after 10 s.
    template <typename Pred> bool waitFor(Pred pred)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            engine.stepFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    int wait(const std::function<void(std::function<void(int)>)>& run)
    {
        int result = -1;
        run([&result](int r) { result = r; });
        waitFor([&] { return result != -1; });
        return result;
    }

    std::unique_ptr<ServerProcess> server_;
};

TEST_F(RankingFlowTest, APlayerSubmitsPointsAndSeesTheirOwnRow)
{
    for (bool japanese : {false, true}) {
        pool.setInt(japanese ? GameContext::kLanguageJapanese : GameContext::kLanguageEnglish,
                    "language");
        ASSERT_EQ(wait([&](auto done) { director.callLogin(done); }), 0);
        ASSERT_EQ(wait([&](auto done) { director.callScore(4321, done); }), 0);
        DataModelPtr clears = DataModel::create();
        clears->setInt(1, "1");
        clears->setInt(1, "2");
        pool.setData(clears, "dg_clear_0");
        ASSERT_TRUE(pool.isRadarUnlock());

        show(DungeonSelectScene::createScene());
        NodePtr button = find("menu_ranking");
        ASSERT_NE(button, nullptr);
        // A tap without a frame after it: no answer can have been handed out yet.
        engine.getTouchDispatcher().touchBegan(0, centreOf(button));
        engine.getTouchDispatcher().touchEnded(0, centreOf(button));
        EXPECT_NE(find("prog"), nullptr) << "the fetch runs behind the overlay";
        ASSERT_TRUE(waitFor([&] { return screen<RankingScene>() != nullptr; }));
        settle();
        auto scene = screen<RankingScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getDisplayList().empty());
        const DataModelPtr& top = scene->getDisplayList().back();
        EXPECT_EQ(top->getString("uid"), pool.getString("userid"));
        TableViewCellPtr cell = scene->getTable()->cellAtIndex(scene->getDisplayList().size() - 1);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->getChildByName("bg2"), nullptr);
        EXPECT_TRUE(cell->getChildByName("bg2")->isVisible());
        saveShot(screenshot(), std::string("ranking_live_") + (japanese ? "jp" : "en"));
    }
}

} // namespace
#endif
