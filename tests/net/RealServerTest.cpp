// The ranking client against the real sablecrest-server on loopback: a first login, scores,
// the rankings with the player's own entry, the in-ranking reward once per season, season -1
// before the first season, a lost key, and a submission made while the server was down. The
// server runs in the test's own folder with SQLite; its clock is moved with --clock-offset
// (a restart with a later clock closes a period) instead of waiting.
#ifdef SABLECREST_SERVER_BIN
#include "engine/net/HttpClient.h"
#include "game/screens/ranking/RankingScene.h"
#include "tests/net/NetFixture.h"
#include "tests/server/ServerProcess.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

namespace {

constexpr int64_t kSeasonStart = 1767225600; // 2026-01-01T00:00:00Z
constexpr int64_t kDay = 86400;
constexpr int64_t kPeriod = 7 * kDay;
constexpr int64_t kSeason = 4 * kPeriod;

class RealServerTest : public NetFixture
{
  protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        GameContext::getInstance().setMasterData(DataModel::createWithJson(R"({
          "Language": {"data": {"DL_RANK_REWARD": {"en": "Ranked: $REWARD$"},
                                "DIA": {"en": " dia"}}},
          "BalanceData": {"GameBalance": {"RANKING_REWAED_3": {"value": 100}},
                          "Reward": {"RADAR3": {"dia": 100}}}})"));
        director.setLaunchData();
        std::ofstream(dir + "/server.json") << R"({"season_start": )" << kSeasonStart
                                            << R"(, "season_length": )" << kSeason
                                            << R"(, "periods_per_season": 4})";
    }
    void TearDown() override
    {
        if (server_) {
            server_->stop(SIGTERM);
        }
        NetFixture::TearDown();
    }

    // Starts (or restarts) the server with its clock at the given time since the first season
    // (season 0 on the wire) began
    // (negative: before it), and points the game at it.
    void startServer(int64_t sinceSeasonStart)
    {
        if (server_) {
            server_->stop(SIGTERM);
        }
        int64_t offset = kSeasonStart + sinceSeasonStart - static_cast<int64_t>(std::time(nullptr));
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--config", dir + "/server.json", "--db", dir + "/ranking.db", "--ranking-interval",
            "0", "--clock-offset", std::to_string(offset), "--quiet"});
        ASSERT_TRUE(server_->start(dir + "/server.log")) << "see " << dir << "/server.log";
        useServer(server_->url());
    }

    // One exchange outside the director (another player's client); null without an answer.
    DataModelPtr call(const std::string& path, const DataModelPtr& param)
    {
        DataModelPtr answer;
        bool done = false;
        GAERequestDataPtr request = GAERequestData::create();
        request->setUrl(server_->url() + path);
        request->setParam(param);
        request->setCallback([&](const GAERequestDataPtr& r) {
            answer = r->getResponse();
            done = true;
        });
        GAEClient::getInstance().send(request);
        EXPECT_TRUE(stepUntil([&] { return done; }));
        return answer;
    }
    // A new player with one submission of the points in the running period.
    void anotherPlayerScores(int points)
    {
        DataModelPtr login = call("login", DataModel::create());
        ASSERT_NE(login, nullptr);
        DataModelPtr score = DataModel::create();
        score->setString(login->getString("key"), "key");
        score->setInt(points, "score");
        score->setInt(1, "score_id");
        DataModelPtr answer = call("score", score);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->getInt("result_code", -1), 0);
    }

    int wait(const std::function<void(std::function<void(int)>)>& run)
    {
        int result = -1;
        run([&result](int r) { result = r; });
        stepUntil([&] { return result != -1; });
        return result;
    }
    int login() { return wait([this](auto done) { director.callLogin(done); }); }
    int ranking() { return wait([this](auto done) { director.callRanking(done); }); }
    int score(int points) { return wait([&](auto done) { director.callScore(points, done); }); }

    std::unique_ptr<ServerProcess> server_;
};

TEST_F(RealServerTest, AFirstLoginScoresAndFindsItselfThirdInTheClosedPeriod)
{
    startServer(5 * kSeason + kDay); // season 5 on the wire (the game shows 6), period 1
    ASSERT_EQ(login(), 0);
    EXPECT_TRUE(director.isLoggedIn());
    std::string uid = pool.getString("userid");
    EXPECT_EQ(uid.size(), 16u);
    EXPECT_EQ(pool.getString("userkey").size(), 32u);
    EXPECT_EQ(pool.getInt("current_season"), 5);

    anotherPlayerScores(900);
    anotherPlayerScores(800);
    ASSERT_EQ(score(700), 0);
    EXPECT_EQ(pool.getRankingScore(), 700);
    EXPECT_EQ(pool.getInt("score_id"), 2);

    // The running period's ranking: we are third; season 5 plays ranking map 101.
    ASSERT_EQ(ranking(), 0);
    EXPECT_EQ(pool.getCurrentSeason(), 5);
    EXPECT_EQ(pool.getCurrentPeriod(), 1);
    EXPECT_EQ(pool.getPrevSeason(), 4) << "the period before is the last of season 4";
    EXPECT_EQ(pool.getPrevPeriod(), 4);
    EXPECT_TRUE(pool.getPrevSeasonRanking().empty());
    EXPECT_EQ(director.getNowRankMapID(), 101);
    std::vector<DataModelPtr> current = pool.getCurrentSeasonRanking();
    ASSERT_EQ(current.size(), 3u);
    EXPECT_EQ(current[2]->getString("uid"), uid);
    EXPECT_EQ(current[2]->getInt("rank"), 3);
    DataArray party = current[2]->getArray("party");
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(party[0]->modelValue()->getString("class"), "paladin");
    EXPECT_TRUE(dialogs.okMessages.empty()) << "no reward for the running period";

    // A week later the period is closed: the in-ranking reward is paid once, with its notice.
    startServer(5 * kSeason + kPeriod + kDay);
    ASSERT_EQ(login(), 0) << "the stored key is still ours";
    EXPECT_EQ(pool.getString("userid"), uid);
    int dia = pool.getDia();
    int result = -1;
    director.callRanking([&](int r) { result = r; });
    ASSERT_TRUE(stepUntil([&] { return !dialogs.okMessages.empty(); }));
    EXPECT_EQ(dialogs.okMessages[0], "Ranked: 100 dia");
    dialogs.pressOk();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pool.getDia(), dia + 100);
    EXPECT_EQ(pool.getPrevSeason(), 5);
    EXPECT_EQ(pool.getPrevPeriod(), 1);
    EXPECT_EQ(pool.getCurrentPeriod(), 2);
    EXPECT_TRUE(pool.getCurrentSeasonRanking().empty());

    ASSERT_EQ(ranking(), 0);
    EXPECT_EQ(dialogs.okMessages.size(), 1u) << "paid once a season";
    EXPECT_EQ(pool.getDia(), dia + 100);

    // The screen of the previous ranking shows our row highlighted.
    pool.setInt(1, "season_type");
    auto scene = RankingScene::create();
    ASSERT_EQ(scene->getDisplayList().size(), 3u);
    EXPECT_EQ(scene->getDisplayList().front()->getString("uid"), uid) << "third: the bottom row";
}

TEST_F(RealServerTest, BeforeTheFirstSeasonThereIsNoSeasonAndNoRankingIsStored)
{
    startServer(-kDay);
    ASSERT_EQ(login(), 0);
    EXPECT_EQ(pool.getInt("current_season"), -1);
    ASSERT_EQ(ranking(), 0);
    EXPECT_EQ(pool.getCurrentSeason(), 0) << "season -1: the running ranking is not stored";
    EXPECT_EQ(pool.getPrevPeriod(), 0);
    EXPECT_EQ(director.getNowRankMapID(), 100);
    EXPECT_TRUE(dialogs.okMessages.empty());
    // No season runs: the server refuses the points, the id is used up all the same.
    EXPECT_EQ(score(10), 1);
    EXPECT_EQ(pool.getInt("score_id"), 2);
}

TEST_F(RealServerTest, ALostKeyGetsANewUserInsteadOfALockOut)
{
    startServer(kDay);
    pool.setString("0123456789abcdef0123456789abcdef", "userkey");
    pool.setString("old", "userid");
    ASSERT_EQ(login(), 0);
    EXPECT_NE(pool.getString("userkey"), "0123456789abcdef0123456789abcdef");
    EXPECT_NE(pool.getString("userid"), "old");
    EXPECT_EQ(score(5), 0);
}

TEST_F(RealServerTest, ASubmissionWhileTheServerWasDownStillUsesUpItsId)
{
    startServer(kDay);
    ASSERT_EQ(login(), 0);
    std::string url = server_->url();
    server_->stop(SIGTERM);
    server_.reset();
    EXPECT_EQ(score(300), 1) << "nobody listens";
    EXPECT_EQ(pool.getInt("score_id"), 2);

    startServer(kDay);
    ASSERT_EQ(score(40), 0) << "sent as score_id 2";
    EXPECT_EQ(pool.getRankingScore(), 40);
    EXPECT_EQ(pool.getInt("score_id"), 3);
}

TEST_F(RealServerTest, AServerWhoseCertificateIsNotTrustedIsNoServer)
{
    // A self-signed certificate for 127.0.0.1: right name, but no authority vouches for it.
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                       " -addext subjectAltName=IP:127.0.0.1 -keyout '" + dir + "/key.pem'"
                       " -out '" + dir + "/cert.pem' > '" + dir + "/openssl.log' 2>&1";
    if (std::system(make.c_str()) != 0) {
        GTEST_SKIP() << "the openssl command could not make a certificate";
    }
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
        "--db", dir + "/ranking.db", "--tls-cert", dir + "/cert.pem", "--tls-key",
        dir + "/key.pem", "--quiet"});
    ASSERT_TRUE(server_->start(dir + "/server.log"));
    ASSERT_EQ(server_->url().rfind("https://", 0), 0u) << server_->url();
    useServer(server_->url());
    EXPECT_EQ(login(), 1);
    EXPECT_FALSE(director.isLoggedIn());
    EXPECT_EQ(pool.getString("userkey"), "") << "nothing was taken from it";

    // And it is the certificate that was refused, not the connection.
    HttpResponse refused;
    bool done = false;
    HttpRequest probe;
    probe.url = server_->url() + "login";
    probe.onComplete = [&](const HttpResponse& r) {
        refused = r;
        done = true;
    };
    HttpClient::getInstance().send(std::move(probe));
    ASSERT_TRUE(stepUntil([&] { return done; }));
    EXPECT_TRUE(refused.isTransportFailure());
    EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;
}

TEST_F(RealServerTest, TheBootLogsIn)
{
    startServer(kDay);
    ScenePtr top = Scene::create();
    director.setTopSceneFactory([top] { return top; });
    director.runLaunchScene();
    ASSERT_TRUE(stepUntil([&] { return engine.getRunningScene() == top; }));
    // The login finishes behind the top screen.
    EXPECT_TRUE(stepUntil([&] { return director.isLoggedIn(); }));
    EXPECT_FALSE(pool.getString("userkey").empty());
}

} // namespace
#endif
