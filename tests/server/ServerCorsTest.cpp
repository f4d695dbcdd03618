// Calls from a web page of another origin: the server answers browsers' preflights itself and
// lets only the listed origins read its answers. CORS is the transport's, so SQLite is enough.
#include "ServerTestBed.h"
#include "WireClient.h"

#include <gtest/gtest.h>

namespace {

// Has to stay above kPreflights, which copies it: objects in one source file are initialized in
// the order they are written.
const std::string kPage = "http://127.0.0.1:8080";

struct PreflightCase
{
    const char* name;
    std::string origin;
    const char* method;
    const char* headers;
    long status;
    bool allowed; // whether the answer lets the origin in
};

// An origin is scheme, host and port together, so a different port alone is enough for a refusal.
// Letter case in the scheme does not matter.
const PreflightCase kPreflights[] = {
    {"ListedOriginPost", kPage, "POST", "content-type", 204, true},
    {"ListedOriginNoHeaders", kPage, "POST", "", 204, true},
    {"OriginCaseDiffers", "HTTP://127.0.0.1:8080", "POST", "Content-Type", 204, true},
    {"OtherPort", "http://127.0.0.1:8081", "POST", "content-type", 403, false},
    {"OtherHost", "http://evil.example", "POST", "content-type", 403, false},
    {"MethodNotUsed", kPage, "DELETE", "content-type", 403, false},
    {"HeaderNotUsed", kPage, "POST", "content-type, x-user-key", 403, false},
};

class ServerCorsTest : public ::testing::Test
{
  protected:
    void SetUp() override { bed_ = std::make_unique<ServerTestBed>(Backend::Sqlite); }

    std::unique_ptr<ServerProcess> start(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"--config", bed_->seasonConfig()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server = bed_->start(args);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
        // Callers get a null pointer on failure and must check it themselves.
        EXPECT_TRUE(server) << bed_->logText();
        return server;
    }

    std::unique_ptr<ServerTestBed> bed_;
};

TEST_F(ServerCorsTest, PreflightsOfListedOriginsPassAndOthersAreRefused)
{
    // The page's origin is given second, so the test fails if only the first of several options is
    // kept.
    auto server = start({"--allow-origin", "http://game.example", "--allow-origin", kPage});
    ASSERT_TRUE(server);
    for (const PreflightCase& c : kPreflights) {
        SCOPED_TRACE(c.name);
        WireClient client(server->url());
        std::vector<std::string> lines = {"Origin: " + c.origin,
                                          std::string("Access-Control-Request-Method: ") +
                                              c.method};
        // Browsers leave this line out when there is no header to ask permission for, so it is
        // sent only when the case names one.
        if (*c.headers) {
            lines.push_back(std::string("Access-Control-Request-Headers: ") + c.headers);
        }
        client.sendHeaders(lines);
        WireReply reply = client.raw("login", "", "OPTIONS");
        EXPECT_EQ(reply.status, c.status) << reply.body;
        // The origin comes back spelled as it was sent, capitals included, since a browser
        // compares it with its own text exactly.
        EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
        // Expected on refusals too: the answer depends on the Origin line, and a cache must not
        // hand one origin's answer to another.
        EXPECT_EQ(reply.header("Vary"), "Origin");
        if (c.allowed) {
            EXPECT_NE(reply.header("Access-Control-Allow-Methods").find("POST"),
                      std::string::npos);
            // The same fixed list comes back whether the preflight asked for content-type or for
            // no header.
            EXPECT_EQ(reply.header("Access-Control-Allow-Headers"), "Content-Type");
        } else {
            EXPECT_FALSE(reply.body.empty()) << "a refusal says why";
        }
    }
}

TEST_F(ServerCorsTest, AnswersLetInOnlyTheListedOrigin)
{
    auto server = start({"--allow-origin", kPage});
    ASSERT_TRUE(server);
    WireClient listed(server->url());
    listed.sendHeaders({"Origin: " + kPage});
    WireReply login = listed.login();
    ASSERT_EQ(login.resultCode(), 0);
    EXPECT_EQ(login.header("Access-Control-Allow-Origin"), kPage);
    EXPECT_EQ(login.header("Vary"), "Origin");
    // A refused request (here an unknown path) still lets the page read why.
    EXPECT_EQ(listed.raw("scores", "").header("Access-Control-Allow-Origin"), kPage);

    WireClient other(server->url());
    other.sendHeaders({"Origin: http://evil.example"});
    WireReply served = other.login();
    EXPECT_EQ(served.resultCode(), 0) << "the game's own clients send no Origin rule";
    // The login itself succeeds. CORS does not stop a request like this from being served; without
    // this header the browser keeps the answer from the page.
    EXPECT_EQ(served.header("Access-Control-Allow-Origin"), "");
}

TEST_F(ServerCorsTest, AnyOriginFromTheConfigFile)
{
    std::string config = bed_->seasonConfig(R"(, "allow_origin": ["*"])");
    // Calls the test bed directly because the fixture's start() always passes its own
    // configuration file.
    auto server = bed_->start({"--config", config});
    ASSERT_TRUE(server) << bed_->logText();
    WireClient client(server->url());
    client.sendHeaders({"Origin: http://anywhere.example", "Access-Control-Request-Method: POST"});
    WireReply reply = client.raw("score", "", "OPTIONS");
    EXPECT_EQ(reply.status, 204);
    // Even with "*" configured, the answer names the calling origin and not the star.
    EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "http://anywhere.example");
}

TEST_F(ServerCorsTest, WithoutOriginsNothingChanges)
{
    auto server = start({});
    ASSERT_TRUE(server);
    WireClient client(server->url());
    client.sendHeaders({"Origin: " + kPage, "Access-Control-Request-Method: POST"});
    WireReply preflight = client.raw("login", "", "OPTIONS");
    // With no origins listed, OPTIONS is refused like any other method that is not POST.
    EXPECT_EQ(preflight.status, 405) << "a preflight is an ordinary OPTIONS request";
    EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), "");
    WireReply login = client.login();
    EXPECT_EQ(login.resultCode(), 0);
    EXPECT_EQ(login.header("Access-Control-Allow-Origin"), "");
    // Answers no longer depend on the origin, so Vary is absent as well.
    EXPECT_EQ(login.header("Vary"), "");
}

} // namespace
