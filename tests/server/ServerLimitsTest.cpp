// Limits on abuse: the client key ships in the game, so anyone can forge calls. New users per
// address, scores per user and connections per address are capped, each refusal logged once.
#include "ServerTestBed.h"
#include "WireClient.h"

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

INSTANTIATE_TEST_SUITE_P(Backends, ServerLimitsTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
