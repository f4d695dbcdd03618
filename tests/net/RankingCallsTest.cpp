// The login, ranking and score calls against a scripted server: what each sends, how each
// answer (or its absence) changes the player state, and the boot that must not wait for ever.
#include "game/app/LoadingScene.h"
#include "tests/net/NetFixture.h"
#include "tests/net/ScriptedHttpStub.h"

namespace {

using Reply = ScriptedHttpStub::Reply;
using Received = ScriptedHttpStub::Received;

// Enciphers the JSON under the client key, so the reply's body holds raw cipher bytes rather than
// readable text. Everything else keeps Reply's defaults; a test that wants a failing status or an
// undecodable body fills in a Reply by hand.
Reply answer(const std::string& json)
{
    Reply reply;
    reply.body = NetFixture::answerBytes(json);
    return reply;
}

// With this reply only the client's own time-out ends the request, so the tests that use it call
// useShortTimeouts first.
Reply never()
{
    Reply reply;
    reply.never = true;
    return reply;
}

class RankingCallsTest : public NetFixture
{
  protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        // The leading space in " dia" is the gap between amount and unit: $REWARD$ becomes "100
        // dia", which the reward test expects inside "Ranked! 100 dia for you".
        GameContext::getInstance().setMasterData(DataModel::createWithJson(R"({
          "Language": {"data": {
            "DL_RANK_REWARD": {"en": "Ranked! $REWARD$ for you"},
            "DIA": {"en": " dia"}, "LB_CONNECT": {"en": "Connecting"}}},
          "BalanceData": {"GameBalance": {"RANKING_REWAED_3": {"value": 100}},
                          "Reward": {"RADAR3": {"gold": 0, "dia": 100}}},
          "Stage": {"Map": {"1": {"id": 1}, "100": {"id": 100}, "101": {"id": 101}}}})"));
        director.setLaunchData(); // data loaded: answers are saved
    }

    // Runs a call and waits for its done; the result (-1 when done never came).
    int wait(const std::function<void(std::function<void(int)>)>& call)
    {
        // -1 can stand for "not called yet" because the calls here report 0 or 1. stepUntil tests
        // the condition before its first frame, so a done called at once returns without stepping.
        // If done never comes, the wait ends after stepUntil's default 10 seconds and the -1 fails
        // the caller's comparison.
        int result = -1;
        call([&result](int r) { result = r; });
        stepUntil([&] { return result != -1; });
        return result;
    }
    int login() { return wait([this](auto done) { director.callLogin(done); }); }
    int ranking() { return wait([this](auto done) { director.callRanking(done); }); }
    int score(int points) { return wait([&](auto done) { director.callScore(points, done); }); }

    // Reads and decodes the save anew on each call, so it shows what is on disk at that moment,
    // not what the pool holds. The pointer starts out null, hence the ASSERT_NE before the tests
    // look inside.
    DataModelPtr savedDocument() const
    {
        DataModelPtr saved;
        DataEncryption::decodeSaveText(readSave(), AppSettings::getInstance().saveKey(), saved);
        return saved;
    }
};

// A free loopback port with nothing listening on it.
std::string closedServerUrl()
{
    // The socket is bound but never put into the listening state, and then closed, so a connection
    // to its port finds no server.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    // sin_port was left at 0, which lets the system pick a free port at bind; getsockname reads
    // back which one it picked.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

TEST_F(RankingCallsTest, AFirstStartWithoutAServerPlaysOffline)
{
    useServer(closedServerUrl());
    EXPECT_EQ(login(), 1);
    EXPECT_FALSE(director.isLoggedIn());
    EXPECT_EQ(pool.getString("userkey"), "");

    pool.setCurrentMap(104);
    EXPECT_EQ(pool.getCurrentMap()->getInt("id"), 1) << "ranking maps fall back to map 1";
    GameDataPool::RuleHooks hooks;
    // Answers two trues whatever it is asked, so that missing clears are not what keeps the radar
    // locked below.
    hooks.getClearState = [](int) { return std::vector<bool>{true, true}; };
    pool.setRuleHooks(hooks);
    EXPECT_FALSE(pool.isRadarUnlock());

    // Without a user key nothing is sent and both calls fail at once.
    int rankingResult = -1, scoreResult = -1;
    // Called directly instead of through ranking() and score(), which could step frames: the
    // results must be there as soon as the calls return.
    director.callRanking([&](int r) { rankingResult = r; });
    director.callScore(10, [&](int r) { scoreResult = r; });
    EXPECT_EQ(rankingResult, 1);
    EXPECT_EQ(scoreResult, 1);
    EXPECT_TRUE(GAEClient::getInstance().getRequestsInFlight().empty());
    EXPECT_FALSE(pool.has("score_id")) << "no id is used up without a key";
}

TEST_F(RankingCallsTest, LoginKeepsTheIssuedIdAndKey)
{
    // The script goes by request number: 0 issues an id and key, 1 sends them back empty, 2
    // refuses with a non-zero result_code, and later ones fail with status 500. The logins below
    // must therefore run one after another, in this order.
    ScriptedHttpStub stub([](const Received& r, int index) {
        EXPECT_EQ(r.path, "/login");
        switch (index) {
        case 0:
            return answer(R"({"result_code":0,"uid":"u-1","key":"k-1","season":5,)"
                          R"("end_date":1710000000,"score":42})");
        case 1:
            return answer(R"({"result_code":0,"uid":"","key":"","season":5,"score":43})");
        case 2:
            return answer(R"({"result_code":3})");
        default:
            Reply failed;
            failed.status = 500;
            return failed;
        }
    });
    useServer(stub.baseUrl());

    EXPECT_EQ(login(), 0);
    EXPECT_TRUE(director.isLoggedIn());
    EXPECT_EQ(pool.getString("userid"), "u-1");
    EXPECT_EQ(pool.getString("userkey"), "k-1");
    EXPECT_EQ(pool.getInt("current_season"), 5);
    EXPECT_EQ(pool.getInt("season_end_date"), 1710000000);
    EXPECT_EQ(pool.getRankingScore(), 42);
    ASSERT_NE(savedDocument(), nullptr) << "saved after the answer";
    EXPECT_EQ(savedDocument()->getString("userkey"), "k-1");

    // Later logins send the stored key; an empty id or key in the answer keeps ours.
    EXPECT_EQ(login(), 0);
    EXPECT_EQ(pool.getString("userid"), "u-1");
    EXPECT_EQ(pool.getString("userkey"), "k-1");
    EXPECT_EQ(pool.getRankingScore(), 43);

    // A refusal logs out; no answer at all leaves the state as it was.
    EXPECT_EQ(login(), 1);
    EXPECT_FALSE(director.isLoggedIn());
    // The refusal has just logged the player out, so the flag is set again by hand; otherwise a
    // false after the next call could not show whether the failed request had touched it.
    director.setLoggedIn(true);
    // A refusal and a missing answer both come back as 1; only the login flag tells them apart.
    EXPECT_EQ(login(), 1);
    EXPECT_TRUE(director.isLoggedIn());

    std::vector<Received> sent = stub.received();
    ASSERT_EQ(sent.size(), 4u);
    DataModelPtr first = params(sent[0].body);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count(), 0) << "a first login sends an empty object";
    // Covers the login after the refusal too: being logged out does not discard the stored key.
    for (size_t i = 1; i < sent.size(); ++i) {
        DataModelPtr later = params(sent[i].body);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->getString("key"), "k-1");
    }
}

TEST_F(RankingCallsTest, TheBootGoesOnWhenTheServerNeverAnswers)
{
    // Also keeps TearDown short, since it waits until no request is in flight and this login ends
    // only by its time-out.
    useShortTimeouts(500);
    ScriptedHttpStub stub([](const Received&, int) { return never(); });
    useServer(stub.baseUrl());
    // The factory hands out this one scene, so comparing pointers is enough to tell that the boot
    // has reached the top screen.
    ScenePtr top = Scene::create();
    director.setTopSceneFactory([top] { return top; });
    director.runLaunchScene();
    // The top screen opens without waiting for the login, which goes on behind it.
    ASSERT_TRUE(stepUntil([&] { return engine.getRunningScene() == top; }, 8000));
    EXPECT_TRUE(stepUntil([&] { return stub.received().size() == 1u; }, 8000))
        << "the boot's one login";
    EXPECT_FALSE(director.isLoggedIn());
}

// The table names are built from the numbers beside them: season 2 and period 2 give ranking_2_2,
// prev_season 2 and prev_period 1 give prev_ranking_2_1. "me" is third in the previous table only,
// so a reward must come from that one.
constexpr const char* kRankedThird = R"({"result_code":0,"season":2,"period":2,
  "prev_season":2,"prev_period":1,"end_date":1720000000,"score":300,
  "ranking_2_2":{"create_date":1719000000,"ranking_data":[{"uid":"u-9","rank":1,"score":10}]},
  "prev_ranking_2_1":{"create_date":1718000000,"ranking_data":[
     {"uid":"u-7","rank":1,"score":900},{"uid":"u-8","rank":2,"score":800},
     {"uid":"me","rank":3,"score":700}]}})";

TEST_F(RankingCallsTest, BeingRankedThirdPaysTheRewardOncePerSeason)
{
    ScriptedHttpStub stub([](const Received&, int) { return answer(kRankedThird); });
    useServer(stub.baseUrl());
    // setString takes the value first and the key second. The id has to equal the uid of the third
    // entry for the reward to be found.
    pool.setString("me", "userid");
    pool.setString("k-me", "userkey");
    int dia = pool.getDia();

    int result = -1;
    // ranking() would not do here: it waits for done, and done comes only after the dialog's OK is
    // pressed further down.
    director.callRanking([&](int r) { result = r; });
    ASSERT_TRUE(stepUntil([&] { return !dialogs.okMessages.empty(); }));
    EXPECT_EQ(result, -1) << "done waits for the reward dialog";
    EXPECT_EQ(dialogs.okMessages[0], "Ranked! 100 dia for you");
    EXPECT_EQ(pool.getDia(), dia + 100);
    EXPECT_TRUE(pool.isRankInReward(2));
    EXPECT_EQ(pool.getInt("ranking_score"), 300);
    // The date of the current table, ranking_2_2; the previous table carries 1718000000.
    EXPECT_EQ(pool.getCurrentSeasonCreateDate(), 1719000000);
    dialogs.pressOk();
    EXPECT_EQ(result, 0);
    ASSERT_NE(savedDocument(), nullptr);
    EXPECT_EQ(savedDocument()->getInt("reward.rank_i2"), 1);

    // The same ranking again in the same season: nothing more.
    EXPECT_EQ(ranking(), 0);
    EXPECT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(pool.getDia(), dia + 100);

    // The second fetch asked for what the first one stored.
    std::vector<Received> sent = stub.received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].path, "/ranking");
    // Integers on the wire, in this order.
    EXPECT_EQ(DataEncryption::decryptWithBase64(sent[1].body, clientKey()),
              R"({"key":"k-me","season":2,"period":2,"prev_season":2,"prev_period":1})");
}

TEST_F(RankingCallsTest, NoInRankingRewardWithoutAPreviousPeriodOrAnId)
{
    struct Case
    {
        const char* name;
        std::string answer;
        std::string userId;
    };
    // The period and the table's name change together, so the table can still be found under
    // period 0 and only the zero itself stands in the way of the reward. 15 and 16 are the lengths
    // of the replaced texts, "prev_period":1 with its quotes and prev_ranking_2_1.
    std::string periodZero = kRankedThird;
    periodZero.replace(periodZero.find("\"prev_period\":1"), 15, "\"prev_period\":0");
    periodZero.replace(periodZero.find("prev_ranking_2_1"), 16, "prev_ranking_2_0");
    const Case cases[] = {
        {"previous period 0", periodZero, "me"},
        {"not in the ranking", kRankedThird, "someone else"},
        {"no user id", kRankedThird, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one pool, so the reward marks and the ranking left by the case before
        // are cleared first.
        pool.remove("reward");
        pool.remove("ranking_data");
        ScriptedHttpStub stub([&c](const Received&, int) { return answer(c.answer); });
        useServer(stub.baseUrl());
        pool.setString(c.userId, "userid");
        pool.setString("k-me", "userkey");
        int dia = pool.getDia();
        EXPECT_EQ(ranking(), 0) << "done at once, no dialog to wait for";
        EXPECT_TRUE(dialogs.okMessages.empty());
        EXPECT_EQ(pool.getDia(), dia);
        EXPECT_FALSE(pool.isRankInReward(2));
        // The previous table did arrive and was kept, so the missing reward is not due to missing
        // data.
        EXPECT_FALSE(pool.getPrevSeasonRanking().empty());
    }
}

TEST_F(RankingCallsTest, ARefusedOrMissingRankingAnswerChangesNothing)
{
    // The refusal carries a season, a period and a table on purpose: had any of it been taken
    // over, the has() checks below would find it. The second answer is not valid cipher text and
    // must fail in the same way.
    ScriptedHttpStub stub([](const Received&, int index) {
        if (index == 0) {
            return answer(R"({"result_code":1,"season":9,"period":9,"ranking_9_9":{}})");
        }
        Reply broken;
        broken.body = "garbage";
        return broken;
    });
    useServer(stub.baseUrl());
    pool.setString("k", "userkey");
    EXPECT_EQ(ranking(), 1);
    EXPECT_EQ(ranking(), 1);
    EXPECT_FALSE(pool.has("ranking_data"));
    EXPECT_FALSE(pool.has("current_season"));
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(RankingCallsTest, ScoreIdsAdvanceEvenWhenAnAnswerNeverCame)
{
    useShortTimeouts(400);
    // The two submissions travel side by side: which one arrives first is not known.
    ScriptedHttpStub stub([](const Received& r, int) {
        // Chooses by the id inside the request, not by arrival index: submission 1 is never
        // answered, submission 2 is.
        DataModelPtr sent = params(r.body);
        return sent && sent->getInt("score_id") == 1
                   ? never()
                   : answer(R"({"result_code":0,"season":2,"end_date":7,"score":510})");
    });
    useServer(stub.baseUrl());
    pool.setString("k-me", "userkey");
    DataModelPtr weapon = DataModel::create();
    weapon->setString("sword_3", "image");
    weapon->setString("sword", "category");
    pool.getPartyHero(0)->setData(weapon, "slot_0");

    int first = -1;
    // Not waited for, so that the second submission goes out while this one may still be open.
    director.callScore(500, [&first](int r) { first = r; });
    EXPECT_EQ(pool.getInt("score_id"), 2) << "advanced before the answer";
    ASSERT_NE(savedDocument(), nullptr);
    EXPECT_EQ(savedDocument()->getInt("score_id"), 2) << "and saved before sending";
    // This one takes id 2 and moves the counter to 3; the lost answer to id 1 neither blocks it
    // nor gives its id back.
    EXPECT_EQ(score(10), 0);
    ASSERT_TRUE(stepUntil([&] { return first != -1; }, 8000));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(pool.getInt("score_id"), 3);
    // The server's 510 is what counts, not the 500 or the 10 that were submitted.
    EXPECT_EQ(pool.getRankingScore(), 510);

    std::vector<Received> sent = stub.received();
    ASSERT_EQ(sent.size(), 2u);
    // Sorted by id because the arrival order is open. Two submissions with the same id would fall
    // into one entry and fail the count checks.
    std::map<int, DataModelPtr> byId;
    for (const Received& r : sent) {
        EXPECT_EQ(r.path, "/score");
        DataModelPtr p = params(r.body);
        ASSERT_NE(p, nullptr);
        byId[p->getInt("score_id")] = p;
    }
    ASSERT_EQ(byId.count(1), 1u);
    ASSERT_EQ(byId.count(2), 1u);
    EXPECT_EQ(byId[1]->getInt("score"), 500);
    EXPECT_EQ(byId[2]->getInt("score"), 10);
    EXPECT_EQ(byId[1]->getString("key"), "k-me");
    DataArray party = byId[1]->getArray("party");
    ASSERT_EQ(party.size(), 1u);
    ASSERT_TRUE(party[0]->isModel());
    EXPECT_EQ(party[0]->modelValue()->getString("class"), "paladin");
    EXPECT_EQ(party[0]->modelValue()->getString("slot_0.image"), "sword_3");
}

} // namespace
