// The ranking transport against a scripted loopback server: each answer reaches its own
// request, failures of every kind give a null response exactly once, and no exchange outlasts
// the time limits of the settings.
#include "tests/net/NetFixture.h"
#include "tests/net/ScriptedHttpStub.h"

#include <map>

namespace {

// Drives the shared GAEClient against a loopback stub whose lambda picks the reply, mostly from
// the request path. request() builds a request whose callback files the response under its path in
// calls. Nothing arrives until frames are stepped, so a test sends, steps until an entry appears
// or nothing is in flight, and only then reads calls. The last test uses no fixture and checks the
// two time limits in AppSettings directly.
class GAEClientTest : public NetFixture
{
  protected:
    // A request to the stub's path that records every callback it gets.
    GAERequestDataPtr request(const ScriptedHttpStub& stub, const std::string& path,
                              DataModelPtr param = nullptr)
    {
        GAERequestDataPtr r = GAERequestData::create();
        r->setUrl(stub.baseUrl() + path);
        r->setParam(std::move(param));
        // The path is captured by value because the parameter is gone when the answer comes. A
        // null response is recorded too, so the size of the list counts callbacks and a null entry
        // means a failure.
        r->setCallback([this, path](const GAERequestDataPtr& answered) {
            calls[path].push_back(answered->getResponse());
        });
        return r;
    }

    GAEClient& client = GAEClient::getInstance();
    std::map<std::string, std::vector<DataModelPtr>> calls;
};

// The body is enciphered under the client key, as the transport expects; the status stays at the
// stub's default.
ScriptedHttpStub::Reply ok(const std::string& json)
{
    ScriptedHttpStub::Reply reply;
    reply.body = NetFixture::answerBytes(json);
    return reply;
}

TEST_F(GAEClientTest, AnswersInReverseOrderReachTheirOwnRequests)
{
    ScriptedHttpStub stub([](const ScriptedHttpStub::Received& r, int) {
        // The pieces join to {"result_code":0,"who":"/first"}, so an answer names the request it
        // was made for.
        ScriptedHttpStub::Reply reply = ok(R"({"result_code":0,"who":")" + r.path + "\"}");
        if (r.path == "/first") {
            // Holds this reply until openGate is called with the same text, which forces the
            // request sent first to be answered last.
            reply.holdUntil = "second answered";
        }
        return reply;
    });
    client.send(request(stub, "first"));
    client.send(request(stub, "second"));
    EXPECT_EQ(client.getRequestsInFlight().size(), 2u);

    // count() rather than calls["second"], because operator[] would insert an empty entry and make
    // a later count true.
    ASSERT_TRUE(stepUntil([&] { return calls.count("second") > 0; }));
    EXPECT_EQ(calls.count("first"), 0u);
    stub.openGate("second answered");
    ASSERT_TRUE(stepUntil([&] { return calls.count("first") > 0; }));
    // A request leaves the list only after its callback has run, so an entry in calls does not yet
    // mean the client is idle.
    ASSERT_TRUE(settle());

    for (const char* path : {"first", "second"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(calls[path].size(), 1u);
        ASSERT_NE(calls[path][0], nullptr);
        EXPECT_EQ(calls[path][0]->getString("who"), std::string("/") + path);
    }
}

TEST_F(GAEClientTest, EveryKindOfFailedAnswerGivesANullResponseOnce)
{
    struct Case
    {
        const char* path;
        int status;
        std::string body;
    };
    // The two status rows carry a body that would otherwise be accepted, so the status alone must
    // fail them. "array" is valid enciphered JSON but no object, and "partialBlock" keeps 7 bytes,
    // less than one 16-byte AES block.
    const std::vector<Case> cases = {
        {"status500", 500, answerBytes(R"({"result_code":0})")},
        {"status201", 201, answerBytes(R"({"result_code":0})")},
        {"plainJson", 200, R"({"result_code":0})"}, // not enciphered
        {"notJson", 200, answerBytes("this is not json")},
        {"array", 200, answerBytes("[1,2,3]")},
        {"empty", 200, ""},
        {"partialBlock", 200, answerBytes(R"({"result_code":0})").substr(0, 7)},
    };
    // Declared before the stub, whose lambda refers to it, so it is destroyed after the stub. The
    // keys get a slash because the stub reports "/empty" for the path "empty".
    std::map<std::string, Case> byPath;
    for (const Case& c : cases) {
        byPath["/" + std::string(c.path)] = c;
    }
    ScriptedHttpStub stub([&byPath](const ScriptedHttpStub::Received& r, int) {
        ScriptedHttpStub::Reply reply;
        reply.status = byPath.at(r.path).status;
        reply.body = byPath.at(r.path).body;
        return reply;
    });
    for (const Case& c : cases) {
        client.send(request(stub, c.path));
    }
    ASSERT_TRUE(settle());
    // Extra frames after the last request has left, so that a second callback would show up in the
    // counts below.
    step(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(calls[c.path].size(), 1u);
        EXPECT_EQ(calls[c.path][0], nullptr);
    }
}

// Dropped differs from failed: the callback is not run at all, not even with a null response, and
// nothing enters the list in flight.
TEST_F(GAEClientTest, RequestsWithoutAnAddressAreDropped)
{
    client.send(nullptr);
    GAERequestDataPtr noUrl = GAERequestData::create();
    int called = 0;
    noUrl->setCallback([&called](const GAERequestDataPtr&) { ++called; });
    noUrl->setParam(DataModel::create());
    client.send(noUrl);
    EXPECT_TRUE(client.getRequestsInFlight().empty());
    for (int i = 0; i < 5; ++i) {
        engine.stepFrame(kFrame);
    }
    EXPECT_EQ(called, 0);
}

TEST_F(GAEClientTest, AnAddressTheHttpClientRefusesStillFailsOnALaterFrame)
{
    GAERequestDataPtr r = GAERequestData::create();
    r->setUrl("ftp://127.0.0.1/login");
    int called = 0;
    // A response set beforehand, so the null seen in the callback proves that the client cleared
    // it.
    r->setResponse(DataModel::create());
    r->setCallback([&called](const GAERequestDataPtr& answered) {
        ++called;
        EXPECT_EQ(answered->getResponse(), nullptr);
    });
    client.send(r);
    EXPECT_EQ(called, 0) << "never from inside send";
    ASSERT_TRUE(settle());
    step(3);
    EXPECT_EQ(called, 1);
}

TEST_F(GAEClientTest, ParametersTravelEncipheredInBase64)
{
    ScriptedHttpStub stub([](const ScriptedHttpStub::Received&, int) { return ok("{}"); });
    DataModelPtr eleven = DataModel::create();
    // The value comes first and the key second: this is {"k":"abc"}, 11 bytes.
    eleven->setString("abc", "k");
    ASSERT_EQ(eleven->serialize(false).size(), 11u);
    DataModelPtr seventeen = DataModel::create();
    seventeen->setString("abcdefghi", "k"); // one byte past a block
    ASSERT_EQ(seventeen->serialize(false).size(), 17u);

    client.send(request(stub, "eleven", eleven));
    client.send(request(stub, "seventeen", seventeen));
    client.send(request(stub, "none"));
    ASSERT_TRUE(settle());

    // Keyed by path, since the three requests are in flight together and may arrive in any order.
    std::map<std::string, std::string> bodies;
    for (const auto& r : stub.received()) {
        bodies[r.path] = r.body;
    }
    // 11 bytes pad to one block of 16, and Base64 turns 16 bytes into 6 groups of 4 characters,
    // 24. The 17 bytes need two blocks, 32 bytes, giving 11 groups, 44.
    EXPECT_EQ(bodies["/eleven"].size(), 24u) << "16 enciphered bytes";
    EXPECT_EQ(bodies["/seventeen"].size(), 44u) << "32 enciphered bytes";
    EXPECT_EQ(bodies["/none"], "") << "no parameters, no body";
    DataModelPtr back = params(bodies["/eleven"]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getString("k"), "abc");
    EXPECT_EQ(DataEncryption::decodeBase64(bodies["/eleven"]),
              DataEncryption::encrypt(R"({"k":"abc"})", clientKey()));
    // A status-200 answer to a request without parameters is handled like any other.
    ASSERT_EQ(calls["none"].size(), 1u);
    EXPECT_NE(calls["none"][0], nullptr);
}

TEST_F(GAEClientTest, AServerThatNeverAnswersFailsAfterTheTimeLimit)
{
    // The connect limit becomes 300 ms and the total 400 ms. The stub does accept the connection,
    // so it is the total that runs out.
    useShortTimeouts(400);
    ScriptedHttpStub stub([](const ScriptedHttpStub::Received&, int) {
        ScriptedHttpStub::Reply reply;
        reply.never = true;
        return reply;
    });
    client.send(request(stub, "login"));
    // Well below the 15 s default: only the setting can end it this soon.
    ASSERT_TRUE(stepUntil([&] { return calls.count("login") > 0; }, 8000));
    ASSERT_EQ(calls["login"].size(), 1u);
    EXPECT_EQ(calls["login"][0], nullptr);
    // The stub sent no reply, so the null response can only come from the client's own limit.
    EXPECT_EQ(stub.answered(), 0);
}

TEST_F(GAEClientTest, ACallbackMaySendTheNextRequest)
{
    ScriptedHttpStub stub([](const ScriptedHttpStub::Received& r, int) {
        return ok(R"({"path":")" + r.path + "\"}");
    });
    GAERequestDataPtr first = request(stub, "first");
    // Replaces the callback that request() installed, so this one has to record the answer itself;
    // the count of 1 below relies on that.
    first->setCallback([&](const GAERequestDataPtr& answered) {
        calls["first"].push_back(answered->getResponse());
        client.send(request(stub, "second"));
        EXPECT_EQ(client.getRequestsInFlight().size(), 2u) << "the first leaves after its callback";
    });
    client.send(first);
    ASSERT_TRUE(stepUntil([&] { return calls.count("second") > 0; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(calls["first"].size(), 1u);
    ASSERT_EQ(calls["second"].size(), 1u);
    EXPECT_EQ(calls["second"][0]->getString("path"), "/second");
}

TEST(RankingTimeoutSettings, FallBackToFiveAndFifteenSecondsUnlessPositive)
{
    AppSettings& settings = AppSettings::getInstance();
    struct Case
    {
        const char* value;
        long connect;
        long total;
    };
    // "250" is taken for both limits. Zero, a negative number, trailing text as in "12s" and an
    // empty value are refused whole, and each limit then takes its own default.
    for (const Case& c : {Case{"250", 250, 250}, Case{"0", 5000, 15000}, Case{"-3", 5000, 15000},
                          Case{"12s", 5000, 15000}, Case{"", 5000, 15000}}) {
        SCOPED_TRACE(c.value);
        settings.set("ranking_connect_timeout_ms", c.value);
        settings.set("ranking_timeout_ms", c.value);
        EXPECT_EQ(settings.rankingConnectTimeoutMs(), c.connect);
        EXPECT_EQ(settings.rankingTimeoutMs(), c.total);
    }
    // No fixture cleans up after this test, so it must drop its overrides itself or later tests
    // would run with them.
    settings.clearOverrides();
    EXPECT_EQ(settings.rankingConnectTimeoutMs(), 5000) << "content/settings.json";
    EXPECT_EQ(settings.rankingTimeoutMs(), 15000);
}

} // namespace
