// What survives: a server killed while 16 clients submit keeps every answered score exactly
// once, and two server processes over one PostgreSQL database serve one ranking.
#include "ServerTestBed.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace {

class ServerCrashTest : public ::testing::TestWithParam<Backend>
{
  protected:
    void SetUp() override
    {
        bed_ = std::make_unique<ServerTestBed>(GetParam());
        if (!bed_->unavailable().empty()) {
            GTEST_SKIP() << bed_->unavailable();
        }
        // Each client submits as fast as it is answered: no limit on a user's scores.
        config_ = bed_->seasonConfig(R"(, "scores_per_minute": 0)");
    }

    std::unique_ptr<ServerTestBed> bed_;
    std::string config_;
};

// One client's submissions: score_id i carries i points; the last one sent may be unanswered.
struct Submitter
{
    std::string key;
    int64_t answered = 0;   // score_ids 1..answered were answered with success
    bool inFlight = false;  // score_id answered + 1 was sent but got no answer
};

int64_t sumTo(int64_t n)
{
    return n * (n + 1) / 2;
}

TEST_P(ServerCrashTest, KilledWhileClientsSubmitKeepsEveryAnsweredScoreOnce)
{
    auto server = bed_->start({"--config", config_});
    ASSERT_TRUE(server) << bed_->logText();
    std::vector<Submitter> submitters(16);
    {
        WireClient client(server->url());
        for (Submitter& s : submitters) {
            s.key = client.login().json->getString("key");
        }
    }
    std::mutex mutex;
    std::condition_variable progress;
    int64_t total = 0;
    std::vector<std::thread> threads;
    for (Submitter& s : submitters) {
        threads.emplace_back([&, url = server->url()] {
            WireClient client(url);
            for (int64_t id = 1;; ++id) {
                s.inFlight = true;
                if (client.score(s.key, id, id).resultCode() != 0) {
                    return; // the server is gone; this one may or may not have been stored
                }
                s.inFlight = false;
                s.answered = id;
                std::lock_guard lock(mutex);
                ++total;
                progress.notify_all();
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        progress.wait(lock, [&] { return total >= 400; });
    }
    server->stop(SIGKILL);
    for (auto& t : threads) {
        t.join();
    }

    auto restarted = bed_->start({"--config", config_});
    ASSERT_TRUE(restarted) << bed_->logText();
    WireClient client(restarted->url());
    for (Submitter& s : submitters) {
        SCOPED_TRACE(s.key);
        int64_t answered = sumTo(s.answered);
        int64_t withInFlight = sumTo(s.answered + (s.inFlight ? 1 : 0));
        int64_t stored = client.login(s.key).json->getInt("score");
        EXPECT_TRUE(stored == answered || stored == withInFlight)
            << "stored " << stored << ", answered " << answered;
        // Sending everything again adds only what was never stored.
        for (int64_t id = 1; id <= s.answered + 1; ++id) {
            ASSERT_EQ(client.score(s.key, id, id).resultCode(), 0);
        }
        EXPECT_EQ(client.login(s.key).json->getInt("score"), sumTo(s.answered + 1));
    }
}

// One SQLite file is served by one process; PostgreSQL is for many.
TEST(ServerTwoProcessTest, TwoServerProcessesOverOnePostgresShareOneRanking)
{
    ServerTestBed bed(Backend::Postgres);
    if (!bed.unavailable().empty()) {
        GTEST_SKIP() << bed.unavailable();
    }
    std::string config = bed.seasonConfig();
    auto first = bed.start({"--config", config});
    auto second = bed.start({"--config", config});
    ASSERT_TRUE(first && second) << bed.logText();
    WireClient one(first->url()), two(second->url());
    WireReply login = one.login();
    std::string key = login.json->getString("key");
    std::string uid = login.json->getString("uid");
    EXPECT_EQ(two.login(key).json->getString("uid"), uid);
    ASSERT_EQ(one.score(key, 321, 1).resultCode(), 0);
    // A repeat through the other process is still a repeat.
    EXPECT_EQ(two.score(key, 321, 1).json->getInt("score"), 321);

    WireReply ranking = two.ranking(key);
    ASSERT_EQ(ranking.resultCode(), 0);
    DataArray list = ranking.json->getArray("ranking_1_1.ranking_data");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->modelValue()->getString("uid"), uid);
    EXPECT_EQ(list[0]->modelValue()->getInt("score"), 321);
    EXPECT_EQ(ranking.json->getInt("score"), 321);

    // The other process keeps the user's total in memory for a second at most.
    ASSERT_EQ(one.score(key, 9, 2).json->getInt("score"), 330);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(two.ranking(key).json->getInt("score"), 330);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerCrashTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
