// Requests the server must refuse: each gets a clear status or result code, stores nothing,
// and leaves the server answering. The same table runs against SQLite and PostgreSQL.
#include "ServerTestBed.h"
#include "WireClient.h"

#include "game/data/DataEncryption.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// One request and the refusal it must get. The body is a function, not a text, because the table
// is built before any test runs, while the user's key exists only after a login.
struct BadCase
{
    const char* name;
    const char* path;
    const char* method;
    // The body sent, given the user's key and the client key.
    std::function<std::string(const std::string& userKey, const std::string& clientKey)> body;
    long status;    // the HTTP status expected
    int resultCode; // with 200: the result code expected
    const char* error = ""; // with 200: a text the error must hold
};

// Puts a JSON text into the form the server takes. With the right client key the request gets past
// Base64 and deciphering, so the case is refused for its JSON and not for an earlier reason.
std::string enciphered(const std::string& json, const std::string& clientKey)
{
    return DataEncryption::encryptWithBase64(json, clientKey);
}

// A score request with one member's JSON text replaced.
std::function<std::string(const std::string&, const std::string&)> scoreWith(std::string member,
                                                                             std::string value)
{
    // Captured by value: the function is stored in kCases and runs long after scoreWith's
    // arguments are gone.
    return [member, value](const std::string& key, const std::string& clientKey) {
        std::map<std::string, std::string> members = {{"key", "\"" + key + "\""},
                                                      {"score", "10"},
                                                      {"score_id", "5"},
                                                      {"party", "[]"}};
        // The value is raw JSON text, so "\"10\"" makes a string and 10 a number. A map holds each
        // name once, so a member written twice has to be smuggled in through the value, as in
        // 1,"score":9999999. A name not yet in the map is added as a fifth member.
        members[member] = value;
        std::string json = "{";
        for (auto& [name, text] : members) {
            if (text.empty()) {
                continue; // an empty text leaves the member out
            }
            // The size passes 1 as soon as a member follows the opening brace, so the comma is
            // right even when members before this one were left out.
            json += (json.size() > 1 ? "," : "") + ("\"" + name + "\":" + text);
        }
        return enciphered(json + "}", clientKey);
    };
}

std::string hero(const std::string& name)
{
    return R"({"class":"1","image_info":"1","level":"1","name":")" + name + "\"}";
}

// The expected answer tells how far a request gets. A body that does not decipher to a JSON object
// gets 400; one that does, but has unacceptable members, gets 200 with result code 1; a key of the
// right kind that belongs to no user gets code 2. Too large a body, an unknown path and a wrong
// method have their own HTTP statuses.
const BadCase kCases[] = {
    {"BodyOverTheLimit", "score", "POST",
     [](auto&, auto&) { return std::string(70 * 1024, 'A'); }, 413, 0},
    {"NotBase64", "score", "POST", [](auto&, auto&) { return std::string("a%b&c!d?"); }, 400, 0},
    {"Base64OfAPartialBlock", "score", "POST",
     [](auto&, auto&) { return DataEncryption::encodeBase64("0123456789"); }, 400, 0},
    {"WrongClientKey", "score", "POST",
     [](const std::string& key, auto&) {
         // The JSON itself is a good score request with the user's real key, so the cipher key is
         // the one thing wrong.
         return enciphered(R"({"key":")" + key + R"(","score":10,"score_id":5})",
                           "WrongKeyWrongKey");
     },
     400, 0},
    {"NotJson", "score", "POST", [](auto&, auto& ck) { return enciphered("hello there", ck); },
     400, 0},
    {"JsonArrayNotObject", "login", "POST", [](auto&, auto& ck) { return enciphered("[1,2]", ck); },
     400, 0},
    {"DeeplyNestedJson", "score", "POST",
     [](auto&, auto& ck) {
         // The 20000 opening brackets are matched by as many closing ones, so depth is the only
         // fault; a parser that recursed without a limit could run out of stack here.
         return enciphered("{\"party\":" + std::string(20000, '[') + std::string(20000, ']') + "}",
                           ck);
     },
     200, 1},
    {"ScoreAsText", "score", "POST", scoreWith("score", "\"10\""), 200, 1},
    {"ScoreFractional", "score", "POST", scoreWith("score", "10.5"), 200, 1},
    {"ScoreNegative", "score", "POST", scoreWith("score", "-10"), 200, 1},
    {"ScoreAbsurd", "score", "POST", scoreWith("score", "1000000000000"), 200, 1},
    {"ScoreMissing", "score", "POST", scoreWith("score", ""), 200, 1},
    {"ScoreIdZero", "score", "POST", scoreWith("score_id", "0"), 200, 1},
    {"ScoreIdAsText", "score", "POST", scoreWith("score_id", "\"5\""), 200, 1},
    {"PartyNotArray", "score", "POST", scoreWith("party", "{}"), 200, 1},
    {"PartyOfFive", "score", "POST",
     scoreWith("party", "[" + hero("a") + "," + hero("b") + "," + hero("c") + "," + hero("d") +
                            "," + hero("e") + "]"),
     200, 1},
    {"PartyEntryNotObject", "score", "POST", scoreWith("party", "[1]"), 200, 1},
    {"PartyNameTooLong", "score", "POST", scoreWith("party", "[" + hero(std::string(65, 'n')) + "]"),
     200, 1},
    {"PartyNameNotText", "score", "POST",
     scoreWith("party", R"([{"name":{"first":"x"}}])"), 200, 1},
    {"WeaponNotObject", "score", "POST", scoreWith("party", R"([{"name":"x","slot_0":"w"}])"),
     200, 1},
    // Texts that are not clean UTF-8 would be stored and then sent to every player inside the
    // shared ranking document: refused alike on both back ends, saying what is wrong.
    {"NameInvalidUtf8", "score", "POST", scoreWith("party", "[" + hero("\xff\xfe") + "]"), 200,
     1, "not valid UTF-8"},
    {"NameOverlongSlash", "score", "POST", scoreWith("party", "[" + hero("\xc0\xaf") + "]"), 200,
     1, "not valid UTF-8"},
    {"NameCutSequence", "score", "POST", scoreWith("party", "[" + hero("ab\xe3\x81") + "]"), 200,
     1, "not valid UTF-8"},
    {"NameLoneLowSurrogate", "score", "POST",
     scoreWith("party", "[" + hero("\\udfff") + "]"), 200, 1, "surrogate"},
    {"NameLoneHighSurrogate", "score", "POST",
     scoreWith("party", "[" + hero("\\ud800") + "]"), 200, 1, "surrogate"},
    {"NameRawControlByte", "score", "POST", scoreWith("party", "[" + hero("a\x01b") + "]"), 200,
     1, "not valid"},
    {"NameEscapedControl", "score", "POST", scoreWith("party", "[" + hero("a\\u0007") + "]"),
     200, 1, "control character"},
    {"MemberNameInvalidUtf8", "score", "POST", scoreWith("\xff", "1"), 200, 1, "member name"},
    {"ScoreWrittenTwice", "score", "POST", scoreWith("score", "1,\"score\":9999999"), 200, 1,
     "\"score\" is written twice"},
    {"HeroMemberWrittenTwice", "score", "POST",
     scoreWith("party", R"([{"name":"a","name":"b"}])"), 200, 1, "written twice"},
    {"KeyNotText", "score", "POST", scoreWith("key", "12345"), 200, 1},
    {"KeyUnknown", "score", "POST", scoreWith("key", "\"ffffffffffffffffffffffffffffffff\""), 200,
     2},
    {"LoginKeyNotText", "login", "POST", [](auto&, auto& ck) { return enciphered(R"({"key":[1]})", ck); },
     200, 1},
    {"LoginKeyTooLong", "login", "POST",
     [](auto&, auto& ck) { return enciphered("{\"key\":\"" + std::string(200, 'k') + "\"}", ck); },
     200, 1},
    {"RankingSeasonAsText", "ranking", "POST",
     [](const std::string& key, auto& ck) {
         return enciphered(R"({"key":")" + key + R"(","season":"1"})", ck);
     },
     200, 1},
    {"RankingWithoutKey", "ranking", "POST", [](auto&, auto& ck) { return enciphered("{}", ck); },
     200, 1},
    {"UnknownPath", "scores", "POST", [](auto&, auto&) { return std::string(); }, 404, 0},
    {"GetMethod", "score", "GET", [](auto&, auto&) { return std::string(); }, 405, 0},
    {"PutMethod", "login", "PUT", [](auto&, auto&) { return std::string(); }, 405, 0},
};

// Gives each test its own test bed and running server on the back end named by the parameter.
class ServerBadInputTest : public ::testing::TestWithParam<Backend>
{
  protected:
    void SetUp() override
    {
        bed_ = std::make_unique<ServerTestBed>(GetParam());
        if (!bed_->unavailable().empty()) {
            // Skipping in SetUp also keeps the test body from running, so no test sees the server_
            // that is still null here.
            GTEST_SKIP() << bed_->unavailable();
        }
        // The one-second request timeout lets the slow-client test see its deadline pass quickly.
        // The extra text starts with a comma because it continues the members of the JSON
        // configuration.
        server_ = bed_->start({"--config", bed_->seasonConfig(R"(, "request_timeout": 1)")});
        ASSERT_TRUE(server_) << bed_->logText();
    }

    std::unique_ptr<ServerTestBed> bed_;
    // Declared after bed_, so it is destroyed first and the server goes before the test bed that
    // started it.
    std::unique_ptr<ServerProcess> server_;
};

TEST_P(ServerBadInputTest, EachIsRefusedClearlyAndStoresNothing)
{
    WireClient client(server_->url());
    WireReply login = client.login();
    ASSERT_EQ(login.resultCode(), 0);
    std::string key = login.json->getString("key");
    // The baseline: 25 points under score_id 1. The table's score requests use other ids, so none
    // of them can pass for a repeat of this one.
    ASSERT_EQ(client.score(key, 25, 1).resultCode(), 0);

    for (const BadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        WireReply reply = client.raw(c.path, c.body(key, client.clientKey()), c.method);
        EXPECT_EQ(reply.status, c.status);
        // Refusals made by the game's own rules come as JSON in a 200 reply; the other statuses
        // carry plain text, so there is no result code to read.
        if (c.status == 200) {
            EXPECT_EQ(reply.resultCode(), c.resultCode);
            ASSERT_TRUE(reply.json);
            EXPECT_FALSE(reply.json->getString("error").empty());
            EXPECT_NE(reply.json->getString("error").find(c.error), std::string::npos)
                << reply.json->getString("error");
        } else {
            EXPECT_FALSE(reply.body.empty()); // a plain-text reason
        }
    }
    // Nothing was added, and the server still answers.
    WireReply after = client.ranking(key);
    ASSERT_EQ(after.resultCode(), 0);
    EXPECT_EQ(after.json->getInt("score"), 25);
    // One entry, for the one user who scored: no refused request left a second one in the ranking.
    EXPECT_EQ(after.json->getArray("ranking_1_1.ranking_data").size(), 1u);
    // The refused submissions with score_id 5 used no id: a good one with it adds.
    EXPECT_EQ(client.score(key, 5, 5).json->getInt("score"), 30);
}

// A raw loopback connection to the server, for clients that misbehave below HTTP.
class RawConnection
{
  public:
    explicit RawConnection(const std::string& url)
    {
        // The last colon is the one before the port; the first belongs to the scheme. A url ending
        // in ":8080" gives 8080.
        int port = std::stoi(url.substr(url.rfind(':') + 1));
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connection is only recorded, so callers check connected() before they use the
        // object.
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { close(fd_); }
    bool connected() const { return connected_; }
    bool send(const std::string& bytes)
    {
        // MSG_NOSIGNAL makes a write to a connection the server has closed return an error;
        // without it SIGPIPE would end the whole test program. A write that takes only part of the
        // bytes also counts as failed.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Whether the server closes its side within waitMillis; what it sent before is kept.
    bool closedByServer(int waitMillis)
    {
        // A fixed end time, not a fresh wait for each read, so a server that keeps sending small
        // pieces cannot stretch the wait.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMillis);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            // Time running out and a failing poll both count as not closed.
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            char buffer[256];
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close; a negative result, such as a reset, counts as closed too.
            // A server that closes with input still unread often causes a reset.
            if (n <= 0) {
                return true;
            }
            received_.append(buffer, static_cast<size_t>(n));
        }
    }
    const std::string& received() const { return received_; }
    // Whether the server has sent something (or closed) by now.
    bool readable()
    {
        // With a timeout of 0 poll returns at once, so a sending loop can ask between blocks
        // without slowing down.
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
    std::string received_;
};

TEST_P(ServerBadInputTest, ClientSendingAByteAtATimeIsCutOffWhileOthersAreServed)
{
    // Many slow clients at once: more than the server has threads.
    std::vector<std::unique_ptr<RawConnection>> slow;
    // The connections stay open in the vector, each with a request begun and not finished, while
    // the login below has to be answered.
    for (int i = 0; i < 80; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_->url()));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("P");
    }
    WireClient client(server_->url());
    EXPECT_EQ(client.login().resultCode(), 0);

    // One byte every 100 ms: each read succeeds, but the whole request has a deadline of 1 s.
    const std::string request = "POST /login HTTP/1.1\r\nHost: x\r\nX-Padding: " +
                                std::string(200, 'p') + "\r\n";
    bool cut = false;
    // The text is 244 bytes, so sending it all would take over 24 s against a deadline of 1 s. It
    // also lacks the blank line that ends the headers, so the server can never see a complete
    // request.
    for (size_t i = 0; i < request.size() && !cut; ++i) {
        // A failed send means the server has already closed its side, which is the result wanted.
        if (!slow[0]->send(request.substr(i, 1))) {
            cut = true;
            break;
        }
        // Sets the pace as well as checking: while the connection stays open, this call waits out
        // the 100 ms before the next byte.
        cut = slow[0]->closedByServer(100);
    }
    EXPECT_TRUE(cut) << "the server kept a slow client for 20 s";
    // This client sent one byte and then went silent, so it covers the idle case beside the
    // trickling one. Five seconds leaves ample room after the 1 s deadline.
    EXPECT_TRUE(slow[1]->closedByServer(5000));
    EXPECT_EQ(client.login().resultCode(), 0);
    // The log must name the timeout, since a connection closed for some other reason would pass
    // the checks above.
    EXPECT_NE(bed_->logText().find("connection closed: timed out"), std::string::npos);
}

TEST_P(ServerBadInputTest, MalformedOrOversizedHttpIsRefusedAndTheConnectionClosed)
{
    struct Case
    {
        const char* name;
        std::string request;
        const char* status;
    };
    // The last case announces 999999999 bytes but sends four, so the refusal has to come from the
    // header alone, without waiting for the body.
    const Case cases[] = {
        {"NotHttp", "THIS IS NOT HTTP\r\n\r\n", "HTTP/1.1 400"},
        {"HugeHeader",
         "POST /login HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(9000, 'h') + "\r\n\r\n",
         "HTTP/1.1 431"},
        {"HugeContentLength",
         "POST /score HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\nAAAA",
         "HTTP/1.1 413"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_->url());
        ASSERT_TRUE(connection.connected());
        connection.send(c.request);
        // Must come before the check of received(), which is filled only while closedByServer()
        // reads.
        EXPECT_TRUE(connection.closedByServer(5000));
        EXPECT_TRUE(connection.received().starts_with(c.status)) << connection.received();
    }
    WireClient client(server_->url());
    EXPECT_EQ(client.login().resultCode(), 0);
}

TEST_P(ServerBadInputTest, EndlessChunkedBodyIsRefusedInsteadOfKeptInMemory)
{
    // Each stream starts a chunked body and then never lets a line end: the server must stop
    // reading and answer long before it has taken 8 MB of it.
    struct Case
    {
        const char* name;
        std::string start;
        std::string piece; // repeated for ever
    };
    const std::string head = "POST /score HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The first two send a complete one-byte chunk and the closing zero chunk, then stay in the
    // trailer: one adds whole fields without the final blank line, the other a single field with
    // no end. The last two never finish the line that gives the first chunk's size.
    const Case cases[] = {
        {"EndlessTrailerFields", head + "1\r\nA\r\n0\r\n", "X-T: 1\r\n"},
        {"EndlessTrailerLine", head + "1\r\nA\r\n0\r\nX-T: ", "aaaaaaaa"},
        {"EndlessChunkExtension", head + "1;e=", "aaaaaaaa"},
        {"EndlessZerosInChunkSize", head, "00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_->url());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(connection.send(c.start));
        std::string block;
        // Built from whole pieces, so repeated blocks join without a broken field: each piece is 8
        // bytes, and 2048 of them make 16 KiB.
        while (block.size() < 16 * 1024) {
            block += c.piece;
        }
        size_t sent = 0;
        // Sends until the server answers (or stops taking bytes), at most 8 MB.
        while (sent < 8 * 1024 * 1024 && !connection.readable() && connection.send(block)) {
            // Counts only blocks taken in full and serves the failure message. The limit allows
            // 512 blocks.
            sent += block.size();
        }
        EXPECT_TRUE(connection.closedByServer(5000));
        // Any 4xx status will do; what matters is that an answer came and the connection was
        // closed.
        EXPECT_TRUE(connection.received().starts_with("HTTP/1.1 4"))
            << "sent " << sent << " bytes, got: " << connection.received();
    }
    WireClient client(server_->url());
    EXPECT_EQ(client.login().resultCode(), 0);
}

// Runs every test of the fixture once for each back end, with the back end's name in the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, ServerBadInputTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
