// Login, scores, seasons and rankings through the real server, the same cases against SQLite
// and PostgreSQL.
#include "ServerTestBed.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each case gets a fresh bed, so users and scores of one case are not seen by another. Servers
// started within one case share that bed's storage, which is what the restart cases rely on.
class ServerWireTest : public ::testing::TestWithParam<Backend>
{
  protected:
    // A skip raised here keeps the test body from running, so the bodies can use bed_ without
    // asking whether the back end is available.
    void SetUp() override
    {
        bed_ = std::make_unique<ServerTestBed>(GetParam());
        if (!bed_->unavailable().empty()) {
            GTEST_SKIP() << bed_->unavailable();
        }
    }

    // Each call writes config.json anew from the current time, so a restarted server is again 100
    // s into season 1 however long the case has been running.
    std::unique_ptr<ServerProcess> start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--config", bed_->seasonConfig()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server = bed_->start(args);
        // A fatal ASSERT cannot be used in a function that returns a value, so this only records
        // the failure with the server's log; the caller stops on the null pointer.
        EXPECT_TRUE(server) << bed_->logText();
        return server;
    }

    // A new user: its key (and uid through the out parameter).
    std::string newUser(WireClient& client, std::string* uid = nullptr)
    {
        WireReply reply = client.login();
        EXPECT_EQ(reply.resultCode(), 0);
        if (uid && reply.json) {
            *uid = reply.json->getString("uid");
        }
        // Without a deciphered answer the key is empty, and login() with an empty key asks for a
        // new user instead of this one.
        return reply.json ? reply.json->getString("key") : "";
    }

    // Test bodies hold their servers in local variables, which are destroyed before the fixture,
    // so the folder and database outlive them.
    std::unique_ptr<ServerTestBed> bed_;
};

// A reply without JSON also gives an empty list. A case that expects no entries should therefore
// check first that the reply or the document arrived.
DataArray entries(const WireReply& reply, const std::string& document)
{
    return reply.json ? reply.json->getArray(document + ".ranking_data") : DataArray{};
}

TEST_P(ServerWireTest, FirstLoginCreatesUserAndItsKeyLogsInAgain)
{
    auto server = start();
    ASSERT_TRUE(server);
    WireClient client(server->url());
    WireReply first = client.login();
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(first.resultCode(), 0);
    std::string uid = first.json->getString("uid");
    std::string key = first.json->getString("key");
    EXPECT_EQ(uid.size(), 16u);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(first.json->getInt("season"), 1);
    EXPECT_GT(first.json->getInt("end_date"), 0);
    EXPECT_EQ(first.json->getInt("score"), 0);

    WireReply again = client.login(key);
    ASSERT_EQ(again.resultCode(), 0);
    EXPECT_EQ(again.json->getString("uid"), uid);
    EXPECT_EQ(again.json->getString("key"), key);

    // A login without a key makes another user each time, even over the same client.
    WireReply other = client.login();
    EXPECT_NE(other.json->getString("uid"), uid);
    EXPECT_NE(other.json->getString("key"), key);
}

TEST_P(ServerWireTest, UnknownKeyLogsInAsANewUserWithANewKey)
{
    auto server = start();
    ASSERT_TRUE(server);
    WireClient client(server->url());
    // As long as the keys the server hands out (32 characters), so it differs from a real one in
    // being unknown, not in its length.
    std::string lost = "0123456789abcdef0123456789abcdef";
    WireReply reply = client.login(lost);
    ASSERT_EQ(reply.resultCode(), 0);
    EXPECT_EQ(reply.json->getString("uid").size(), 16u);
    EXPECT_NE(reply.json->getString("key"), lost);
    EXPECT_EQ(client.login(reply.json->getString("key")).json->getString("uid"),
              reply.json->getString("uid"));
    // The lost key still names nobody: ranking and score refuse it.
    EXPECT_EQ(client.ranking(lost).resultCode(), 2);
    EXPECT_EQ(client.score(lost, 5, 1).resultCode(), 2);
}

// The total is followed step by step: 100, still 100 after the repeat, 150 with id 2, still 150
// when id 2 comes back with 999 points, and 150 after a new id worth 0. The final login reads the
// same total by another request.
TEST_P(ServerWireTest, ScoresAddUpOncePerScoreId)
{
    auto server = start();
    ASSERT_TRUE(server);
    WireClient client(server->url());
    std::string key = newUser(client);
    WireReply first = client.score(key, 100, 1);
    ASSERT_EQ(first.resultCode(), 0);
    EXPECT_EQ(first.json->getInt("score"), 100);
    EXPECT_EQ(first.json->getInt("season"), 1);
    EXPECT_GT(first.json->getInt("end_date"), 0);
    WireReply repeat = client.score(key, 100, 1);
    ASSERT_EQ(repeat.resultCode(), 0);
    EXPECT_EQ(repeat.json->getInt("score"), 100);
    EXPECT_EQ(client.score(key, 50, 2).json->getInt("score"), 150);
    // A repeat with other points is still the same submission.
    EXPECT_EQ(client.score(key, 999, 2).json->getInt("score"), 150);
    EXPECT_EQ(client.score(key, 0, 3).json->getInt("score"), 150);
    EXPECT_EQ(client.login(key).json->getInt("score"), 150);
}

// Eight requests with the same score id run at once. If the check for a repeat and the addition
// could interleave, the total would exceed 40, up to 320; all eight must still be answered with
// success.
TEST_P(ServerWireTest, ConcurrentRepeatsOfOneSubmissionAddOnce)
{
    auto server = start();
    ASSERT_TRUE(server);
    std::string key;
    {
        WireClient client(server->url());
        key = newUser(client);
    }
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // A libcurl handle must not be used by two threads at the same time, so each thread
            // has its own client.
            WireClient client(server->url());
            if (client.score(key, 40, 7).resultCode() == 0) {
                ++answered;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(answered.load(), 8);
    WireClient client(server->url());
    EXPECT_EQ(client.login(key).json->getInt("score"), 40);
}

// The users are created in the order a, b, c but must be listed as b (120), a (100), c (60 + 40 =
// 100). The tie goes to a because c's last addition came later. All three use score id 1, so ids
// must count per user.
TEST_P(ServerWireTest, RankingOrdersByPointsThenByEarlierSubmission)
{
    auto server = start();
    ASSERT_TRUE(server);
    WireClient client(server->url());
    std::string uidA, uidB, uidC;
    std::string a = newUser(client, &uidA), b = newUser(client, &uidB), c = newUser(client, &uidC);
    client.score(a, 100, 1);
    client.score(b, 120, 1);
    client.score(c, 60, 1);
    client.score(c, 40, 2); // reaches 100 after a did
    WireReply reply = client.ranking(c);
    ASSERT_EQ(reply.resultCode(), 0);
    EXPECT_EQ(reply.json->getInt("season"), 1);
    EXPECT_EQ(reply.json->getInt("period"), 1);
    EXPECT_EQ(reply.json->getInt("prev_season"), 0);
    EXPECT_EQ(reply.json->getInt("prev_period"), 4);
    EXPECT_EQ(reply.json->getInt("score"), 100);
    ASSERT_TRUE(reply.json->getData("ranking_1_1"));
    EXPECT_GT(reply.json->getInt("ranking_1_1.create_date"), 0);
    // The previous period has a document even though nobody scored in it; checking that it exists
    // gives the empty list below its meaning.
    ASSERT_TRUE(reply.json->getData("prev_ranking_0_4"));
    EXPECT_TRUE(entries(reply, "prev_ranking_0_4").empty());

    DataArray list = entries(reply, "ranking_1_1");
    ASSERT_EQ(list.size(), 3u);
    std::vector<std::string> uids;
    for (size_t i = 0; i < list.size(); ++i) {
        const DataModelPtr& entry = list[i]->modelValue();
        uids.push_back(entry->getString("uid"));
        EXPECT_EQ(entry->getInt("rank"), static_cast<int>(i) + 1);
        EXPECT_TRUE(entry->get("party") && entry->get("party")->isArray());
    }
    EXPECT_EQ(uids, (std::vector<std::string>{uidB, uidA, uidC}));
    EXPECT_EQ(list[0]->modelValue()->getInt("score"), 120);
    EXPECT_EQ(list[2]->modelValue()->getInt("score"), 100);
}

// The second submission's party replaces the first, so "Old" must be gone. Both submissions carry
// points, under different ids.
TEST_P(ServerWireTest, LatestPartyIsKeptTrimmed)
{
    auto server = start();
    ASSERT_TRUE(server);
    WireClient client(server->url());
    std::string key = newUser(client);
    client.score(key, 10, 1, R"([{"class":"1","name":"Old","level":"1","image_info":"3"}])");
    std::string party = R"([{"class":"2","name":"Rin","level":12,"image_info":"7","hp":500,)"
                        R"("slot_0":{"image":"sword_3","category":"1","mainValue":99}},)"
                        R"({"class":"3","name":"Mio","level":"4","image_info":"9"}])";
    ASSERT_EQ(client.score(key, 10, 2, party).resultCode(), 0);
    DataArray list = entries(client.ranking(key), "ranking_1_1");
    ASSERT_EQ(list.size(), 1u);
    DataArray heroes = list[0]->modelValue()->getArray("party");
    ASSERT_EQ(heroes.size(), 2u);
    DataModelPtr rin = heroes[0]->modelValue();
    // Comparing the serialized text pins the member order as well as the content: hp and the
    // slot's mainValue are dropped, and the number 12 comes back as the string "12".
    EXPECT_EQ(rin->serialize(), R"({"class":"2","image_info":"7","name":"Rin","level":"12",)"
                                R"("slot_0":{"image":"sword_3","category":"1"}})");
    EXPECT_EQ(heroes[1]->modelValue()->getString("name"), "Mio");
    EXPECT_FALSE(heroes[1]->modelValue()->has("slot_0"));
}

// The first ranking request builds the list with a alone. The score of b arrives within the 600 s
// interval, so the next request must still show one entry and the same create_date.
TEST_P(ServerWireTest, RunningRankingIsRebuiltAtMostOncePerInterval)
{
    auto server = start({"--ranking-interval", "600"});
    ASSERT_TRUE(server);
    WireClient client(server->url());
    std::string a = newUser(client), b = newUser(client);
    client.score(a, 100, 1);
    WireReply before = client.ranking(a);
    ASSERT_EQ(entries(before, "ranking_1_1").size(), 1u);
    ASSERT_EQ(client.score(b, 500, 1).resultCode(), 0);
    WireReply cached = client.ranking(b);
    EXPECT_EQ(cached.json->getInt("ranking_1_1.create_date"),
              before.json->getInt("ranking_1_1.create_date"));
    EXPECT_EQ(entries(cached, "ranking_1_1").size(), 1u);
    // The user's own season score is never cached.
    EXPECT_EQ(cached.json->getInt("score"), 500);

    // A new process over the same storage has to build the list from the stored scores, so b
    // appears without waiting for the interval to pass.
    server->stop(SIGTERM);
    auto restarted = start({"--ranking-interval", "600"});
    ASSERT_TRUE(restarted);
    WireClient again(restarted->url());
    EXPECT_EQ(entries(again.ranking(b), "ranking_1_1").size(), 2u);
}

// With the clock set back, the first server is 4100 - 200 = 3900 s after the season start, inside
// period 4 (3000 s to 4000 s). The following servers run at the real time, when that period is
// closed. The blocks destroy each server before the next one starts on the same storage.
TEST_P(ServerWireTest, ClosedPeriodIsFinalAndTheNextPeriodStartsEmpty)
{
    std::string key, uid;
    {
        // 200 s earlier it was season 0, period 4.
        auto earlier = start({"--clock-offset", "-200"});
        ASSERT_TRUE(earlier);
        WireClient client(earlier->url());
        key = newUser(client, &uid);
        WireReply scored = client.score(key, 70, 1);
        ASSERT_EQ(scored.resultCode(), 0);
        EXPECT_EQ(scored.json->getInt("season"), 0);
        EXPECT_EQ(client.ranking(key).json->getInt("period"), 4);
    }
    std::string document;
    {
        auto server = start();
        ASSERT_TRUE(server);
        WireClient client(server->url());
        WireReply reply = client.ranking(key);
        ASSERT_EQ(reply.resultCode(), 0);
        EXPECT_EQ(reply.json->getInt("score"), 0); // season 1 has just begun for this user
        EXPECT_TRUE(entries(reply, "ranking_1_1").empty());
        DataArray prev = entries(reply, "prev_ranking_0_4");
        ASSERT_EQ(prev.size(), 1u);
        EXPECT_EQ(prev[0]->modelValue()->getString("uid"), uid);
        EXPECT_EQ(prev[0]->modelValue()->getInt("rank"), 1);
        EXPECT_EQ(prev[0]->modelValue()->getInt("score"), 70);
        // The new season counts from zero, so the answer is 5 and not 75. The score id is new
        // because ids seen in the earlier season still count as used.
        ASSERT_EQ(client.score(key, 5, 2).json->getInt("score"), 5);
        document = reply.json->getData("prev_ranking_0_4")->serialize();
    }
    auto restarted = start();
    ASSERT_TRUE(restarted);
    WireClient client(restarted->url());
    // The same document, create_date included: it was kept as final.
    EXPECT_EQ(client.ranking(key).json->getData("prev_ranking_0_4")->serialize(), document);
}

TEST_P(ServerWireTest, BeforeTheFirstSeasonScoresAreRefused)
{
    // One day ahead, so that no season has begun while the case runs. The fixture's start() would
    // pass the config whose season began in the past, so the server is started through bed_
    // directly.
    long long start = static_cast<long long>(time(nullptr)) + 86400;
    std::string config = bed_->writeFile(
        "future.json", "{\"season_start\": " + std::to_string(start) + ", \"ranking_interval\": 0}");
    auto server = bed_->start({"--config", config});
    ASSERT_TRUE(server) << bed_->logText();
    WireClient client(server->url());
    std::string key = newUser(client);
    WireReply login = client.login(key);
    EXPECT_EQ(login.json->getInt("season"), -1); // no season: the game then stores no ranking
    // Before the first season the end date is the moment that season begins.
    EXPECT_EQ(login.json->getInt("end_date"), start);
    EXPECT_EQ(client.score(key, 10, 1).resultCode(), 3);
    WireReply ranking = client.ranking(key);
    ASSERT_EQ(ranking.resultCode(), 0);
    EXPECT_EQ(ranking.json->getInt("period"), 0);
    EXPECT_EQ(ranking.json->getInt("prev_period"), 0);
    // The document name is built from season and period even when there is none: -1 and 0.
    EXPECT_TRUE(ranking.json->getData("ranking_-1_0"));
}

// The last argument names the instances by back end, as in
// Backends/ServerWireTest.LatestPartyIsKeptTrimmed/Sqlite. googletest accepts only letters, digits
// and underscores in such a name.
INSTANTIATE_TEST_SUITE_P(Backends, ServerWireTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
