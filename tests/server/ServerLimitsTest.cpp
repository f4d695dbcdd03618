// Limits on abuse: the client key ships in the game, so anyone can forge calls. New users per
// address, scores per user and connections per address are capped, each refusal logged once.
#include "ServerTestBed.h"
#include "WireClient.h"

#include "game/data/DataModel.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ServerLimitsTest : public ::testing::TestWithParam<Backend>
{
  protected:
    void SetUp() override
    {
        bed_ = std::make_unique<ServerTestBed>(GetParam());
        if (!bed_->unavailable().empty()) {
            GTEST_SKIP() << bed_->unavailable();
        }
        server_ = bed_->start({"--config", bed_->seasonConfig(
                                               R"(, "new_users_per_minute": 3,)"
                                               R"( "scores_per_minute": 2,)"
                                               R"( "max_connections_per_address": 4)")});
        ASSERT_TRUE(server_) << bed_->logText();
    }
    std::unique_ptr<ServerTestBed> bed_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_P(ServerLimitsTest, NewUsersAndScoresPastTheirLimitsAreRefusedAndLoggedOnce)
{
    WireClient client(server_->url());
    std::string first = client.login().json->getString("key");
    std::string second = client.login().json->getString("key");
    ASSERT_EQ(client.login().resultCode(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.login().status, 429) << "new user " << 4 + i;
    }
    // A known user still logs in.
    EXPECT_EQ(client.login(first).resultCode(), 0);

    EXPECT_EQ(client.score(first, 10, 1).resultCode(), 0);
    EXPECT_EQ(client.score(first, 10, 2).resultCode(), 0);
    EXPECT_EQ(client.score(first, 10, 3).status, 429);
    EXPECT_EQ(client.score(first, 10, 4).status, 429);
    // Another user has a limit of its own, and nothing refused was stored.
    EXPECT_EQ(client.score(second, 5, 1).resultCode(), 0);
    EXPECT_EQ(client.login(first).json->getInt("score"), 20);

    server_->stop(SIGTERM);
    std::string log = bed_->logText();
    EXPECT_EQ(countOf(log, "rate limited: at most 3 new users"), 1u) << log;
    EXPECT_EQ(countOf(log, "rate limited: at most 2 score submissions"), 1u) << log;
}

int connectTo(const std::string& url)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// Whether the server closes the connection within a second.
bool closedByServer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    char byte;
    return poll(&p, 1, 1000) > 0 && recv(fd, &byte, 1, 0) <= 0;
}

TEST_P(ServerLimitsTest, ConnectionsPastThePerAddressCapAreClosedAtOnce)
{
    std::vector<int> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(connectTo(server_->url()));
    }
    int over = connectTo(server_->url());
    EXPECT_TRUE(closedByServer(over));
    close(over);
    EXPECT_FALSE(closedByServer(idle[0])) << "a connection within the cap was closed";
    close(idle[0]);
    idle.erase(idle.begin());
    // With one place free again, a real client is served.
    WireClient client(server_->url());
    EXPECT_EQ(client.login().resultCode(), 0);
    for (int fd : idle) {
        close(fd);
    }
    server_->stop(SIGTERM);
    EXPECT_EQ(countOf(bed_->logText(), "connection refused: 4 connections open from this address"),
              1u)
        << bed_->logText();
}

// A score above what one run on the season's ranking map can earn cannot come from the game. Now
// is season 1 (map 101 by the content's turn), and a run begun in season 0 (map 100) may
// still be submitted: the cap is the larger of the two maps'.
class ServerScoreCapTest : public ::testing::TestWithParam<Backend>
{
};

int64_t capInFile(const std::string& path, int map)
{
    DataModelPtr caps = DataModel::createWithJson(readFileText(path));
    return caps ? caps->getInt("maps." + std::to_string(map) + ".cap") : 0;
}

TEST_P(ServerScoreCapTest, AScoreAboveTheSeasonsCapIsRefusedAndOneAtTheCapIsStored)
{
    ServerTestBed bed(GetParam());
    if (!bed.unavailable().empty()) {
        GTEST_SKIP() << bed.unavailable();
    }
    const std::string seasonMaps = R"({"season_maps": [100, 101, 102, 103], "maps": )";
    struct Case
    {
        const char* what;
        std::vector<std::string> args; // besides the config
        int64_t cap;
    };
    int64_t built = std::max(capInFile(SABLECREST_SCORE_CAPS_FILE, 101),
                             capInFile(SABLECREST_SCORE_CAPS_FILE, 100));
    ASSERT_GT(built, 0) << "the content build writes " << SABLECREST_SCORE_CAPS_FILE;
    const Case cases[] = {
        {"the caps of this build's content (the default)", {}, built},
        {"the season's own map is the larger",
         {"--score-caps", bed.writeFile("own.json", seasonMaps + R"({"100": {"cap": 300},)"
                                                                 R"( "101": {"cap": 500}}})")},
         500},
        {"the previous season's map is the larger",
         {"--score-caps", bed.writeFile("prev.json", seasonMaps + R"({"100": {"cap": 700},)"
                                                                  R"( "101": {"cap": 500}}})")},
         700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--config", bed.seasonConfig()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto server = bed.start(args);
        ASSERT_TRUE(server) << bed.logText();
        WireClient client(server->url());
        std::string key = client.login().json->getString("key");
        WireReply above = client.score(key, c.cap + 1, 1);
        EXPECT_EQ(above.resultCode(), 1);
        EXPECT_NE(above.json->getString("error").find(std::to_string(c.cap)), std::string::npos)
            << above.json->getString("error");
        WireReply at = client.score(key, c.cap, 2);
        EXPECT_EQ(at.resultCode(), 0);
        EXPECT_EQ(at.json->getInt("score"), c.cap) << "only the score at the cap was stored";
    }
    // A caps file that cannot be read keeps the server from starting, with the reason.
    EXPECT_FALSE(bed.start({"--config", bed.seasonConfig(), "--score-caps", bed.dir() + "/none"}));
    EXPECT_NE(bed.logText().find("cannot read the score caps " + bed.dir() + "/none"),
              std::string::npos)
        << bed.logText();
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerScoreCapTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

INSTANTIATE_TEST_SUITE_P(Backends, ServerLimitsTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
