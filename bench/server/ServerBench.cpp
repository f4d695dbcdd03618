// Load benchmark of the ranking server, in one run: score submissions per second and their
// latency with 64 concurrent connections, and ranking fetches per second, each as a ratio to
// the same server's bare endpoint answering a fixed enciphered body of the same size (the
// ceiling of the HTTP stack: parsing, routing, writing and logging, nothing computed).
// SQLite always; PostgreSQL too when --pg is given (bench/server/run.sh starts a cluster).
//
// Every score request is a new submission (its own user and score_id), so each one writes.
// Before measuring, 1000 users submit a score with a party of four heroes, once in the
// previous period and once in the running one, so both ranking documents hold 100 entries.
#include "LoadClient.h"

#include "game/data/AppSettings.h"
#include "game/data/DataEncryption.h"
#include "game/data/DataModel.h"

#include "common/CommandLine.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The defaults below hold unless main's command line replaces them; main also raises users to at
// least connections.
struct Settings
{
    double seconds = 3.0;
    int connections = 64;
    int users = 1000;
    std::string pg;
    std::string server = SABLECREST_SERVER_BIN;
    bool scoreOnly = false; // for profiling the write path
    std::string sqliteSynchronous = "normal";
    int manyUsers = 0; // also score submissions spread over this many users
    double walSeconds = 0; // SQLite: then this long a score load, watching the log's size
    std::vector<std::string> serverArgs;
};

// A server started for one back end, stopped when this goes.
class BenchServer
{
  public:
    // Writes the configuration, forks the server and waits for the line in which it names its
    // port. Whatever fails on the way, port_ stays 0, and callers must check port() before they
    // connect.
    BenchServer(const Settings& settings, const std::vector<std::string>& storage,
                const std::string& dir, int64_t clockOffset)
    {
        // A period lasts 2419200 / 4 = 604800 seconds, which is 7 days. With the season begun 10
        // days ago, the present lies on day 10, in the second period, and a clock offset of minus
        // 7 days lies on day 3, in the first.
        long long start = static_cast<long long>(time(nullptr)) - 10 * 86400;
        std::string config = dir + "/bench.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the server is started to read it.
        std::ofstream(config) << "{\"season_start\": " << start
                              << ", \"season_length\": 2419200, \"periods_per_season\": 4, "
                                 "\"ranking_interval\": 60, "
                                 // The load comes from one address and a few users: no limits.
                                 "\"new_users_per_minute\": 0, \"scores_per_minute\": 0, "
                                 "\"max_connections_per_address\": 0, \"sqlite_synchronous\": \""
                              << settings.sqliteSynchronous << "\"}";
        // Port 0 lets the system pick a free port, which is why the server's first line has to be
        // read below.
        std::vector<std::string> args = {settings.server,    "--listen", "127.0.0.1:0",
                                         "--bench-endpoint", "--config", config,
                                         "--clock-offset",   std::to_string(clockOffset)};
        args.insert(args.end(), storage.begin(), storage.end());
        args.insert(args.end(), settings.serverArgs.begin(), settings.serverArgs.end());
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        // When fork fails, pid_ is -1: the read below then finds the pipe closed, the port stays 0
        // and the destructor has nothing to stop.
        pid_ = fork();
        if (pid_ == 0) {
            // Opened for appending because the servers started one after another with the same dir
            // share this log.
            int log = open((dir + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out[1], 1);
            dup2(log, 2);
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            // execv needs a null pointer at the end of the list.
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv failed. _exit leaves the child at once, without running the
            // exit handlers or flushing the buffers it inherited from the parent.
            _exit(127);
        }
        // The parent must give up its own write end; otherwise the read below would wait forever
        // if the child died without printing anything.
        close(out[1]);
        char line[256] = {};
        // Blocks until the server prints or exits. One byte is held back so that the buffer stays
        // null-terminated.
        ssize_t n = read(out[0], line, sizeof line - 1);
        close(out[0]);
        std::string text(line, n > 0 ? static_cast<size_t>(n) : 0);
        size_t colon = text.rfind(':');
        if (text.starts_with("listening on ") && colon != std::string::npos) {
            port_ = static_cast<uint16_t>(std::atoi(text.c_str() + colon + 1));
        }
    }
    ~BenchServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting for the exit, not just sending the signal, lets the next server open the
            // same storage after this one is gone.
            waitpid(pid_, nullptr, 0);
        }
    }
    uint16_t port() const { return port_; }

  private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// Not locked: during a load, a user belongs to the one connection whose number equals the user's
// index modulo the number of connections, so one thread alone raises nextScoreId.
struct User
{
    std::string key;
    int64_t nextScoreId = 1;
};

// The rate and the percentiles cover every request that ended in the window, failed ones included;
// failures tells how many of them failed.
struct Figures
{
    double perSecond = 0;
    double p50 = 0, p99 = 0; // milliseconds
    int64_t failures = 0;
};

const std::string& clientKey()
{
    // Fetched once; the initialisation of a local static is thread-safe, which matters as the
    // connection threads encipher through here.
    static const std::string key = AppSettings::getInstance().clientKey();
    return key;
}

std::string encipher(const std::string& json)
{
    return DataEncryption::encryptWithBase64(json, clientKey());
}

// Depends only on the seed, so runs send the same parties. For seed 5 the first hero gets class 1
// + 5 % 5 = 1, image 10 + 35 % 40 = 45, level 1 + 5 % 99 = 6 and the name Hero5_0.
std::string party(int seed)
{
    std::string text = "[";
    for (int i = 0; i < 4; ++i) {
        text += (i ? "," : "") + std::string(R"({"class":")") + std::to_string(1 + (seed + i) % 5) +
                R"(","image_info":")" + std::to_string(10 + (seed * 7 + i) % 40) +
                R"(","name":"Hero)" + std::to_string(seed % 1000) + "_" + std::to_string(i) +
                R"(","level":")" + std::to_string(1 + (seed + i * 13) % 99) +
                R"(","slot_0":{"image":"weapon_)" + std::to_string((seed + i) % 60) +
                R"(","category":")" + std::to_string(i % 4) + "\"}}";
    }
    return text + "]";
}

// The score follows from the seed, from 100 to 9099: seed 250 gives 350. The caller must pass an
// unused scoreId for the request to count as a new submission.
std::string scoreBody(const User& user, int64_t scoreId, int seed)
{
    return encipher("{\"key\":\"" + user.key + "\",\"score\":" + std::to_string(100 + seed % 9000) +
                    ",\"score_id\":" + std::to_string(scoreId) + ",\"party\":" + party(seed) + "}");
}

std::string rankingBody(const User& user)
{
    return encipher("{\"key\":\"" + user.key +
                    "\",\"season\":1,\"period\":1,\"prev_season\":0,\"prev_period\":0}");
}

// Runs work(connection index, client) on every connection for warm-up plus seconds, and
// measures the requests that end inside the measured window.
template <class Work> Figures measure(const Settings& settings, uint16_t port, Work work)
{
    // The two flags are all that the main thread uses to steer the connections: it opens and
    // closes the window with measuring, then ends the loops with stop.
    std::atomic<bool> stop{false};
    std::atomic<bool> measuring{false};
    // Sized before the threads start and not resized afterwards; each thread touches only its own
    // element, so no lock is needed.
    std::vector<std::vector<float>> latencies(settings.connections);
    std::vector<int64_t> failures(settings.connections, 0);
    std::vector<std::thread> threads;
    for (int c = 0; c < settings.connections; ++c) {
        threads.emplace_back([&, c] {
            LoadClient client("127.0.0.1", port);
            // Room for 200,000 requests up front, to keep reallocations out of the measured
            // window.
            latencies[c].reserve(200000);
            for (int64_t i = 0; !stop; ++i) {
                auto start = Clock::now();
                bool ok = work(c, i, client);
                auto took = std::chrono::duration<float, std::milli>(Clock::now() - start);
                // Looked at after the request has ended: one begun in the warm-up counts if it
                // ends in the window, and one still under way when the window closes is left out.
                if (measuring) {
                    latencies[c].push_back(took.count());
                    failures[c] += ok ? 0 : 1;
                }
            }
        });
    }
    // Half a second of load that is not recorded, in which the connections are opened and get
    // going.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    measuring = true;
    auto begin = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
    measuring = false;
    // The real length of the window, as a sleep may last longer than asked.
    double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    stop = true;
    // The latencies may be read only after every thread has been joined.
    for (auto& t : threads) {
        t.join();
    }
    std::vector<float> all;
    Figures figures;
    for (int c = 0; c < settings.connections; ++c) {
        all.insert(all.end(), latencies[c].begin(), latencies[c].end());
        figures.failures += failures[c];
    }
    std::sort(all.begin(), all.end());
    figures.perSecond = static_cast<double>(all.size()) / elapsed;
    // Both stay 0 when no request ended in the window. With 200 latencies p50 is the sorted value
    // at index 100 and p99 the one at 198.
    if (!all.empty()) {
        figures.p50 = all[all.size() / 2];
        figures.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    return figures;
}

// Logs in the users and submits one score each, spread over the connections.
bool populate(const Settings& settings, uint16_t port, std::vector<User>& users, bool login)
{
    // One failed connection makes the whole result false; the others still finish their users.
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (int c = 0; c < settings.connections; ++c) {
        threads.emplace_back([&, c] {
            LoadClient client("127.0.0.1", port);
            std::string answer;
            // Strides through the users so that no two threads share one: with 64 connections,
            // connection 3 takes users 3, 67, 131 and so on.
            for (size_t u = static_cast<size_t>(c); u < users.size(); u += settings.connections) {
                if (login) {
                    if (!client.post("login", encipher("{}"), answer)) {
                        ok = false;
                        return;
                    }
                    DataModelPtr json =
                        DataModel::createWithJson(DataEncryption::decrypt(answer, clientKey()));
                    // An answer that does not parse leaves the key empty. Without login the keys
                    // from an earlier call are used as they are.
                    users[u].key = json ? json->getString("key") : "";
                }
                int seed = static_cast<int>(u);
                // The id continues from the user's last one, so a second call for the same users
                // sends id 2 after id 1 and counts as a new submission.
                if (!client.post("score", scoreBody(users[u], users[u].nextScoreId++, seed),
                                 answer)) {
                    ok = false;
                    return;
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    return ok;
}

// Without a ceiling no ratio is printed and goal is not used. The goal is only shown beside the
// ratio; missing it does not change the exit code.
void printLine(const char* what, const Figures& f, const Figures* ceiling, double goal)
{
    std::printf("  %-28s %9.0f req/s  p50 %6.2f ms  p99 %6.2f ms", what, f.perSecond, f.p50,
                f.p99);
    if (ceiling) {
        std::printf("  ratio %.2f (goal >= %.2f)", f.perSecond / ceiling->perSecond, goal);
    }
    if (f.failures) {
        std::printf("  FAILED %lld", static_cast<long long>(f.failures));
    }
    std::printf("\n");
}

// The score load of the figures for settings.walSeconds, with the size of SQLite's log looked
// at ten times a second: the largest seen and the size at the end.
template <class Work>
void measureWal(const Settings& settings, uint16_t port, Work work, const std::string& walFile)
{
    std::atomic<bool> done{false};
    std::atomic<uintmax_t> largest{0};
    std::thread watcher([&] {
        while (!done) {
            // With an error code, a log that does not exist yet is skipped instead of throwing in
            // this thread.
            std::error_code ignored;
            uintmax_t size = std::filesystem::file_size(walFile, ignored);
            // Only this thread writes largest, so comparing first and storing afterwards loses
            // nothing.
            if (!ignored && size > largest) {
                largest = size;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // A copy with another duration, so that measure can be used unchanged.
    Settings longer = settings;
    longer.seconds = settings.walSeconds;
    Figures load = measure(longer, port, work);
    // Must come before the join, or the watcher would never leave its loop.
    done = true;
    watcher.join();
    std::error_code ignored;
    // Taken while the server still runs, because SQLite normally deletes the log when the last
    // connection to the database closes.
    uintmax_t end = std::filesystem::file_size(walFile, ignored);
    double mb = 1024.0 * 1024.0;
    std::printf("  WAL after %.0f s of score load (%.0f req/s): %.1f MB at the end, %.1f MB at "
                "most (goal <= 64 MB)\n",
                settings.walSeconds, load.perSecond, ignored ? 0.0 : static_cast<double>(end) / mb,
                static_cast<double>(largest.load()) / mb);
}

// Fills the storage through two servers in turn, then measures on the second. Returns false when a
// server does not start or a request fails while filling; failures under load are only printed.
bool benchBackend(const Settings& settings, const std::string& label,
                  const std::vector<std::string>& storage, const std::string& dir)
{
    std::vector<User> users(settings.users);
    {
        // The previous period: a week earlier on the same calendar.
        BenchServer earlier(settings, storage, dir, -7 * 86400);
        if (!earlier.port() || !populate(settings, earlier.port(), users, true)) {
            std::fprintf(stderr, "bench_server: the %s server did not serve (see %s/server.log)\n",
                         label.c_str(), dir.c_str());
            return false;
        }
    }
    BenchServer server(settings, storage, dir, 0);
    // The users logged in on the first server, which has stopped by now; their keys are still
    // valid because both servers use the same storage.
    if (!server.port() || !populate(settings, server.port(), users, false)) {
        std::fprintf(stderr, "bench_server: the %s server did not serve\n", label.c_str());
        return false;
    }
    uint16_t port = server.port();
    // The sizes of real answers, for bare answers of the same size.
    LoadClient probe("127.0.0.1", port);
    std::string scoreAnswer, rankingAnswer;
    probe.post("score", scoreBody(users[0], users[0].nextScoreId++, 0), scoreAnswer);
    probe.post("ranking", rankingBody(users[0]), rankingAnswer);
    // Goes only to the bare endpoint, so its reused id 1 submits nothing.
    std::string sampleScore = scoreBody(users[0], 1, 0);
    std::string sampleRanking = rankingBody(users[0]);
    // These requests never change, so they are enciphered once, before the clock runs.
    std::vector<std::string> rankingBodies;
    for (const User& u : users) {
        rankingBodies.push_back(rankingBody(u));
    }
    // Returns the work for measure. path is captured by copy because it ends with this call, but
    // body by reference: the string passed must outlive the load, as both samples do.
    auto bare = [&](size_t bytes, const std::string& body) {
        std::string path = "bare?bytes=" + std::to_string(bytes);
        return [&, path](int, int64_t, LoadClient& client) {
            std::string answer;
            return client.post(path, body, answer);
        };
    };
    Figures bareScore;
    if (!settings.scoreOnly) {
        bareScore = measure(settings, port, bare(scoreAnswer.size(), sampleScore));
    }
    // With 1000 users and 64 connections each connection cycles through 1000 / 64 = 15 users,
    // connection 3 through 3, 67 and so on up to 899. main's minimum of one user per connection
    // keeps that divisor above zero.
    auto scoreLoad = [&](int c, int64_t i, LoadClient& client) {
        // Each connection has its own users; every request is a new submission.
        size_t u = static_cast<size_t>(c) +
                   static_cast<size_t>(i) % (users.size() / settings.connections) *
                       settings.connections;
        std::string answer;
        return client.post("score", scoreBody(users[u], users[u].nextScoreId++, c), answer);
    };
    Figures score = measure(settings, port, scoreLoad);
    // Leaves before the ratios, since bareScore was not measured in this case.
    if (settings.scoreOnly) {
        printLine("score submissions", score, nullptr, 0);
        return true;
    }
    Figures bareRanking = measure(settings, port, bare(rankingAnswer.size(), sampleRanking));
    // The factor starts the connections at different users, and each then moves on by one per
    // request: of 1000 users, connection 0 starts at 0 and connection 1 at 7919 % 1000 = 919.
    Figures ranking = measure(settings, port, [&](int c, int64_t i, LoadClient& client) {
        std::string answer;
        return client.post("ranking",
                           rankingBodies[(static_cast<size_t>(c) * 7919 + i) % users.size()],
                           answer);
    });
    std::printf("%s, %d connections, %.1f s per figure; answers: score %zu B, ranking %zu B\n",
                label.c_str(), settings.connections, settings.seconds, scoreAnswer.size(),
                rankingAnswer.size());
    printLine("bare endpoint, score size", bareScore, nullptr, 0);
    printLine("score submissions", score, &bareScore, 0.3);
    printLine("bare endpoint, ranking size", bareRanking, nullptr, 0);
    printLine("ranking fetches", ranking, &bareRanking, 0.7);
    if (settings.manyUsers > settings.users) {
        // The same submissions spread over many more users (and rows), after the figures above.
        std::vector<User> many(static_cast<size_t>(settings.manyUsers));
        // These are new users, so they log in first and submit one score each before the load.
        if (!populate(settings, port, many, true)) {
            std::fprintf(stderr, "bench_server: %d users could not be added\n", settings.manyUsers);
            return false;
        }
        // Jumps about instead of walking through neighbouring users. With 100,000 users and 64
        // connections each has 1562, and 7919 % 1562 = 109, so connection 3 goes from user 3 to 3
        // + 109 * 64 = 6979. As 7919 is prime, all 1562 come up before one repeats.
        Figures spread = measure(settings, port, [&](int c, int64_t i, LoadClient& client) {
            size_t u = static_cast<size_t>(c) +
                       static_cast<size_t>(i * 7919) % (many.size() / settings.connections) *
                           settings.connections;
            std::string answer;
            return client.post("score", scoreBody(many[u], many[u].nextScoreId++, c), answer);
        });
        std::string what = "score, " + std::to_string(settings.manyUsers) + " users";
        std::printf("  %-28s %9.0f req/s  p50 %6.2f ms  p99 %6.2f ms  ratio to bare %.2f, to %d "
                    "users %.2f (goal >= 0.80)\n",
                    what.c_str(), spread.perSecond, spread.p50, spread.p99,
                    spread.perSecond / bareScore.perSecond, settings.users,
                    spread.perSecond / score.perSecond);
    }
    // SQLite names its log after the database file with "-wal" added, and storage ends with that
    // file's path. PostgreSQL's storage starts with "--pg" and is passed over.
    if (settings.walSeconds > 0 && storage.front() == "--db") {
        measureWal(settings, port, scoreLoad, storage.back() + "-wal");
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Writing to a connection the server has closed would otherwise end this process; now the
    // write returns an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    Settings settings;
    CommandLine cli("bench_server", "Load figures of sablecrest-server on loopback.");
    CLI::App& app = cli.app();
    app.add_option("--seconds", settings.seconds, "measured seconds per figure");
    app.add_option("--connections", settings.connections, "concurrent connections");
    app.add_option("--pg", settings.pg, "also measure PostgreSQL at this conninfo");
    app.add_option("--server", settings.server, "the sablecrest-server program");
    // Takes exactly one value each time, so the option does not swallow the arguments that follow
    // it.
    app.add_option("--server-arg", settings.serverArgs, "an argument for the server (repeatable)")
        ->allow_extra_args(false);
    app.add_flag("--score-only", settings.scoreOnly, "only the score figure (for profiling)");
    app.add_option("--users", settings.users, "users that score before the figures");
    app.add_option("--many-users", settings.manyUsers,
                   "then score submissions spread over this many users, as a ratio to --users");
    app.add_option("--wal-seconds", settings.walSeconds,
                   "SQLite: also a score load this long, printing the log's size (0: none)");
    app.add_option("--sqlite-synchronous", settings.sqliteSynchronous,
                   "SQLite's synchronous setting: full (a sync per commit), normal or off")
        ->check(CLI::IsMember({"full", "normal", "off"}));
    // A value here means the program should end now, with that value as its exit code.
    if (auto status = cli.parse(argc, argv)) {
        return *status;
    }
    // scoreLoad divides the users among the connections and takes a remainder by the result, which
    // must not be 0: --users 10 with 64 connections becomes 64.
    settings.users = std::max(settings.users, settings.connections);

    // An array, not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char pattern[] = "/tmp/sablecrest-bench-XXXXXX";
    std::string dir = mkdtemp(pattern);
    bool ok = benchBackend(settings, "SQLite (WAL, synchronous " + settings.sqliteSynchronous + ")",
                           {"--db", dir + "/bench.db"}, dir);
    if (!settings.pg.empty()) {
        // The call stands to the left of && so that PostgreSQL is measured even when SQLite
        // failed.
        ok = benchBackend(settings, "PostgreSQL 15 (fsync on, synchronous_commit on)",
                          {"--pg", settings.pg}, dir) &&
             ok;
    } else {
        std::printf("PostgreSQL: not measured (bench/server/run.sh starts a cluster for it)\n");
    }
    // Being set is enough, whatever the value; the folder then stays with its database and log.
    if (std::getenv("SABLECREST_BENCH_KEEP")) {
        std::printf("kept %s (server.log has a line per request)\n", dir.c_str());
    } else {
        std::error_code ignored;
        // With the error code, a folder that cannot be removed does not throw and leaves the exit
        // code alone.
        std::filesystem::remove_all(dir, ignored);
    }
    return ok ? 0 : 1;
}
