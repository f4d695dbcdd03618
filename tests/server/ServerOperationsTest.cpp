// The program around the service: command line and config file, admin commands, HTTPS, and
// a log that names no secret.
#include "ServerTestBed.h"
#include "WireClient.h"

#include "server/ServerOptions.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Asserts on the exit code come before the searches, so the text is only judged when the help run
// ended with 0. The admin subcommand has a help page of its own, which must name both of its
// reports.
TEST(ServerCommandLineTest, HelpListsTheOptionsAndAdminCommands)
{
    std::string output;
    ASSERT_EQ(ServerProcess::runToEnd({"--help"}, output), 0);
    for (const char* text : {"--listen", "--db", "--pg", "--config", "--tls-cert", "admin"}) {
        EXPECT_NE(output.find(text), std::string::npos) << text;
    }
    ASSERT_EQ(ServerProcess::runToEnd({"admin", "--help"}, output), 0);
    EXPECT_NE(output.find("seasons"), std::string::npos);
    EXPECT_NE(output.find("ranking"), std::string::npos);
}

// Each case runs the program to its end, so a refusal has to end the process by itself. Both the
// exit status and a piece of the message are checked, which keeps a case from passing because of
// some unrelated failure.
TEST(ServerCommandLineTest, BadConfigAndFlagsAreRefusedWithAMessage)
{
    ServerTestBed bed(Backend::Sqlite);
    struct Case
    {
        std::vector<std::string> args;
        const char* message;
        int status; // 2: the command line itself is wrong; 1: a config or a combination
    };
    // Each file holds one mistake and is otherwise acceptable JSON, except broken.json: its raw
    // string stops after the colon, so the object is never closed. The offset is the largest
    // int64_t, to which no positive time can be added without overflow.
    std::string unknown = bed.writeFile("unknown.json", R"({"lisen": "127.0.0.1:1"})");
    std::string kind = bed.writeFile("kind.json", R"({"ranking_size": "ten"})");
    std::string broken = bed.writeFile("broken.json", R"({"db": )");
    std::string offset = bed.writeFile("offset.json", R"({"clock_offset": 9223372036854775807})");
    std::string threads = bed.writeFile("threads.json", R"({"threads": -1})");
    std::string origins = bed.writeFile("origins.json", R"({"allow_origin": "*"})");
    // The same bad value ends differently by the way it arrives: threads of -1 gives 1 from a file
    // and 2 from the flag, and so does the huge clock offset. A lone --tls-cert is a well-formed
    // flag in an incomplete combination, hence 1. The last case puts a good origin before a bad
    // one and expects the bad one quoted, so checking only the first would fail.
    const Case cases[] = {
        {{"--config", unknown}, "unknown member \"lisen\"", 1},
        {{"--config", kind}, "\"ranking_size\" has the wrong kind", 1},
        {{"--config", broken}, "not a JSON object", 1},
        {{"--config", offset}, "clock_offset must be within", 1},
        {{"--config", threads}, "threads must be 0", 1},
        {{"--listen", "localhost"}, "HOST:PORT", 2},
        {{"--listen", "nonsense"}, "HOST:PORT", 2},
        {{"--listen", "127.0.0.1:99999"}, "up to 65535", 2},
        {{"--listen", "example.org:80"}, "IP address", 2},
        {{"--tls-cert", "c.pem"}, "both tls_cert and tls_key", 1},
        {{"--threads", "many"}, "many", 2},
        {{"--threads", "-1"}, "--threads", 2},
        {{"--clock-offset", "9223372036854775807"}, "--clock-offset", 2},
        {{"--config", origins}, "\"allow_origin\" has the wrong kind", 1},
        {{"--allow-origin", "http://127.0.0.1:8080/"}, "not an origin", 1},
        {{"--allow-origin", "127.0.0.1:8080"}, "not an origin", 1},
        {{"--allow-origin", "http://a.example", "--allow-origin", "https://"}, "\"https://\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // A usable --db goes in front of every case, so that a missing storage option cannot be
        // the reason for the refusal.
        std::vector<std::string> args = {"--db", bed.dir() + "/never.db"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string output;
        EXPECT_EQ(ServerProcess::runToEnd(args, output), c.status) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    // One check after the loop covers all the cases: none of them may get as far as creating the
    // database file before it is refused.
    EXPECT_FALSE(std::filesystem::exists(bed.dir() + "/never.db"));
}

TEST(ServerCommandLineTest, FlagsOverrideTheConfigFile)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string fromConfig = bed.dir() + "/config.db";
    std::string fromFlag = bed.dir() + "/flag.db";
    // The file and the flags disagree on both the database path and the ranking interval, so each
    // of the two overrides can be seen separately.
    std::string config = bed.writeFile(
        "server.json", "{\"db\": \"" + fromConfig + "\", \"listen\": \"127.0.0.1:0\", "
                       "\"ranking_interval\": 3600}");
    // Constructed directly instead of through bed.start, so that the --db on the command line is
    // the one chosen here.
    ServerProcess server({"--config", config, "--db", fromFlag, "--ranking-interval", "0"});
    ASSERT_TRUE(server.start(bed.logFile())) << bed.logText();
    WireClient client(server.url());
    std::string key = client.login().json->getString("key");
    // This fetch has to come before the score. With the file's interval of 3600 the empty ranking
    // built now would still be served afterwards and the check below would find 0 rows; with the
    // flag's 0 it finds 1.
    client.ranking(key);
    client.score(key, 10, 1);
    // Rebuilt on every fetch (the flag), not once an hour (the file).
    EXPECT_EQ(client.ranking(key).json->getArray(
                  "ranking_" + std::to_string(client.login(key).json->getInt("season")) + "_" +
                  std::to_string(client.ranking(key).json->getInt("period")) + ".ranking_data")
                  .size(),
              1u);
    EXPECT_TRUE(std::filesystem::exists(fromFlag));
    EXPECT_FALSE(std::filesystem::exists(fromConfig));
}

// Loads the example through ServerOptions in this process, with no server started. Loading and
// validating are separate steps that share the problem text, and validation only makes sense once
// the load has succeeded.
TEST(ServerCommandLineTest, ExampleDeploymentConfigIsValid)
{
    ServerOptions options;
    std::string problem;
    ASSERT_TRUE(options.loadFile(SABLECREST_SOURCE_DIR "/server/sablecrest-server.example.json",
                                 problem))
        << problem;
    EXPECT_TRUE(options.validate(problem)) << problem;
    EXPECT_FALSE(options.pg.empty());
    EXPECT_EQ(options.seasonStart, 1767225600); // 2026-01-01T00:00:00Z
}

TEST(ServerAdminTest, SeasonsAndRankingShowTheDatabase)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string config = bed.seasonConfig();
    std::string uid;
    {
        // The server lives only in this block, so the admin commands below run after its object is
        // gone. The uid is kept outside because the ranking output is compared with it.
        auto server = bed.start({"--config", config});
        ASSERT_TRUE(server) << bed.logText();
        WireClient client(server->url());
        WireReply login = client.login();
        uid = login.json->getString("uid");
        client.score(login.json->getString("key"), 77, 1);
    }
    // The admin commands get the storage arguments and the config that the server had; the config
    // matters because the current season is worked out from it.
    std::vector<std::string> storage = bed.storageArgs();
    std::string output;
    std::vector<std::string> seasons = {"admin", "seasons", "--config", config};
    seasons.insert(seasons.end(), storage.begin(), storage.end());
    ASSERT_EQ(ServerProcess::runToEnd(seasons, output), 0) << output;
    // The season the player sees, and the wire's number that the admin commands take.
    EXPECT_NE(output.find("now: season 2 (1 on the wire) period 1"), std::string::npos) << output;
    // The column spacing is part of the expected text, so a change to the table's layout has to be
    // made here too.
    EXPECT_NE(output.find("1       1  77"), std::string::npos) << output;

    std::vector<std::string> ranking = {"admin", "ranking", "1", "1", "--config", config};
    ranking.insert(ranking.end(), storage.begin(), storage.end());
    ASSERT_EQ(ServerProcess::runToEnd(ranking, output), 0) << output;
    EXPECT_NE(output.find("\"uid\": \"" + uid + "\""), std::string::npos) << output;
    EXPECT_NE(output.find("\"score\": 77"), std::string::npos) << output;

    // Index 3 is the period: the arguments are admin, ranking, season, period. Season 1 exists and
    // period 9 does not, so the command must exit with 1 and name the pair it looked for.
    ranking[3] = "9";
    EXPECT_EQ(ServerProcess::runToEnd(ranking, output), 1);
    EXPECT_NE(output.find("no season 1 period 9"), std::string::npos) << output;
}

TEST(ServerAdminTest, ClockOffsetPutsTheServerInTheWireSeasonAsked)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string config = bed.seasonConfig();
    std::string line;
    // The admin command works out the offset and the server is then started with it, so the test
    // fails if the two disagree on how a season follows from the clock.
    ASSERT_EQ(ServerProcess::runToEnd({"admin", "clock-offset", "22", "--config", config}, line), 0)
        << line;
    EXPECT_NE(line.find(" season=22 period=1 wire_season=22"), std::string::npos) << line;
    // 13 is the length of "clock_offset=". The value runs from there to the next space, which the
    // following line cuts off.
    std::string offset = line.substr(line.find("clock_offset=") + 13);
    offset = offset.substr(0, offset.find(' '));
    auto server = bed.start({"--config", config, "--clock-offset", offset});
    ASSERT_TRUE(server) << bed.logText();
    EXPECT_EQ(WireClient(server->url()).login().json->getInt("season"), 22);
}

TEST(ServerAdminTest, AMissingDatabaseIsRefusedAndNotCreated)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string missing = bed.dir() + "/missing.db";
    // The inner vector type is spelled out because nested braces alone give the range-for no type
    // to deduce.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"admin", "seasons", "--db", missing},
          std::vector<std::string>{"admin", "ranking", "1", "1", "--db", missing}}) {
        std::string output;
        EXPECT_EQ(ServerProcess::runToEnd(args, output), 1) << output;
        EXPECT_NE(output.find("no ranking database " + missing), std::string::npos) << output;
    }
    // SQLite's plain open creates a missing file, so a command that only reads could still leave
    // an empty database behind.
    EXPECT_FALSE(std::filesystem::exists(missing));

    // No server has run on this second bed, so its database exists but has no tables of the
    // ranking. Without PostgreSQL this half is passed over and the SQLite half still counts.
    ServerTestBed pg(Backend::Postgres);
    if (pg.unavailable().empty()) {
        std::vector<std::string> args = {"admin", "seasons"};
        for (const std::string& arg : pg.storageArgs()) {
            args.push_back(arg);
        }
        std::string output;
        EXPECT_EQ(ServerProcess::runToEnd(args, output), 1) << output;
        EXPECT_NE(output.find("holds no ranking"), std::string::npos) << output;
    }
}

// The server object stays alive through the admin run, unlike in the seasons test above, so the
// command has to read the file beside a process that has it open.
TEST(ServerAdminTest, ReadsTheDatabaseWhileTheServerRunsAndWritesNothing)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string config = bed.seasonConfig();
    auto server = bed.start({"--config", config});
    ASSERT_TRUE(server) << bed.logText();
    WireClient client(server->url());
    client.score(client.login().json->getString("key"), 40, 1);
    std::string output;
    std::vector<std::string> args = {"admin", "seasons", "--config", config};
    for (const std::string& arg : bed.storageArgs()) {
        args.push_back(arg);
    }
    ASSERT_EQ(ServerProcess::runToEnd(args, output), 0) << output;
    // The score is matched with the line end after it, which ties the 40 to the last column.
    EXPECT_NE(output.find("  40\n"), std::string::npos) << output;
}

// One SQLite file is served by one process: a second one would keep totals in memory that
// the first no longer agrees with.
TEST(ServerSqliteFileTest, ASecondProcessOnTheSameFileIsRefused)
{
    ServerTestBed bed(Backend::Sqlite);
    auto first = bed.start({"--config", bed.seasonConfig()});
    ASSERT_TRUE(first) << bed.logText();
    // The second process gets the same storage arguments as the first, so the two differ only in
    // their listening port and log.
    std::vector<std::string> args = bed.storageArgs();
    args.insert(args.end(), {"--config", bed.seasonConfig()});
    ServerProcess second(args);
    // A log of its own keeps the refusal apart from what the first server writes. start answers
    // false because the program exits before it prints an address.
    EXPECT_FALSE(second.start(bed.dir() + "/second.log"));
    std::ifstream log(bed.dir() + "/second.log");
    std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(output.find("in use by another sablecrest-server process"), std::string::npos)
        << output;
    // The refused process must leave the first one working, so a new user is stored through it
    // afterwards.
    WireClient client(first->url());
    EXPECT_EQ(client.login().resultCode(), 0);
}

TEST(ServerLogTest, OneLinePerRequestWithoutKeysOrScores)
{
    ServerTestBed bed(Backend::Sqlite);
    auto server = bed.start({"--config", bed.seasonConfig()});
    ASSERT_TRUE(server) << bed.logText();
    WireClient client(server->url());
    WireReply login = client.login();
    std::string key = login.json->getString("key");
    // A score with unusual digits is used so that finding them in the log would mean the score
    // itself was written.
    ASSERT_EQ(client.score(key, 27654, 1).resultCode(), 0);
    client.raw("nowhere", "");
    // The server is stopped before its log is read, so the file is complete when the absence of
    // the key and score is checked.
    server->stop(SIGTERM);
    std::string log = bed.logText();
    EXPECT_NE(log.find("POST /login 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /score 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /nowhere 404"), std::string::npos) << log;
    EXPECT_NE(log.find("uid=" + login.json->getString("uid")), std::string::npos) << log;
    EXPECT_EQ(log.find(key), std::string::npos) << log;
    EXPECT_EQ(log.find("27654"), std::string::npos) << log;
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
bool writeCertificate(const std::string& certFile, const std::string& keyFile)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // Version numbers start at 0 in X.509, so 2 means version 3, the one that allows the extension
    // added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago, so a small clock difference cannot make it "not yet valid", and for
    // one hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // A client that connects to an IP address compares it with an IP entry of this extension; the
    // common name alone is not enough for current TLS clients.
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers every field set above; a later change would
    // invalidate it.
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* c = fopen(certFile.c_str(), "w");
    FILE* k = fopen(keyFile.c_str(), "w");
    // No cipher is given, so the key is written without encryption and can be loaded without a
    // passphrase.
    ok = ok && c && k && PEM_write_X509(c, cert) &&
         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) {
        fclose(c);
    }
    if (k) {
        fclose(k);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST(ServerTlsTest, ServesTheCallsOverVerifiedHttps)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string cert = bed.dir() + "/cert.pem", key = bed.dir() + "/key.pem";
    ASSERT_TRUE(writeCertificate(cert, key));
    auto server = bed.start({"--config", bed.seasonConfig(), "--tls-cert", cert, "--tls-key", key});
    ASSERT_TRUE(server) << bed.logText();
    ASSERT_TRUE(server->url().starts_with("https://127.0.0.1:")) << server->url();
    WireClient client(server->url());
    // The self-signed certificate is its own root, so the client has to be given it before the
    // first call.
    client.trust(cert);
    WireReply login = client.login();
    ASSERT_EQ(login.resultCode(), 0);
    EXPECT_EQ(client.score(login.json->getString("key"), 12, 1).json->getInt("score"), 12);

    // Plain HTTP to the HTTPS port gets nothing, and an unverified peer is refused.
    std::string plainUrl = "http://" + server->url().substr(std::string("https://").size());
    EXPECT_EQ(WireClient(plainUrl).login().status, 0);
    // This client was not given the certificate, so it cannot verify the server. Status 0 stands
    // for no HTTP answer at all.
    EXPECT_EQ(WireClient(server->url()).login().status, 0);
    // The trusted client is served again, which shows that the two failed connections did not harm
    // the server.
    EXPECT_EQ(client.login().resultCode(), 0);

    std::string output;
    // The two paths are swapped: both files exist and are readable, but each holds the wrong kind
    // of PEM, so only loading them can reveal the mistake.
    EXPECT_EQ(ServerProcess::runToEnd({"--db", bed.dir() + "/x.db", "--tls-cert", key,
                                       "--tls-key", cert, "--listen", "127.0.0.1:0"},
                                      output),
              1);
    EXPECT_NE(output.find("cannot use the TLS files"), std::string::npos) << output;
}

} // namespace
