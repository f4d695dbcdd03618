// A database that stops answering holds only the calls that need it, and those only until
// their deadline; a PostgreSQL role allowed fewer connections than the pool makes calls wait
// for a pooled one instead of failing.
#include "ServerTestBed.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Holds the storage's write lock from outside the server: a PostgreSQL transaction that has
// locked the users table, or a SQLite transaction that holds the file's write lock.
class OutsideLock
{
  public:
    // storageArgs is an option followed by its value, so index 1 is the connection string or the
    // file path. locked_ becomes true only when every step of the chain succeeded, and the caller
    // must check it.
    OutsideLock(Backend backend, const std::vector<std::string>& storageArgs)
    {
        if (backend == Backend::Postgres) {
            pg_ = PQconnectdb(storageArgs[1].c_str());
            // ACCESS EXCLUSIVE conflicts with every other table lock, so even a plain SELECT on
            // users waits.
            locked_ = PQstatus(pg_) == CONNECTION_OK && run("BEGIN") &&
                      run("LOCK TABLE users IN ACCESS EXCLUSIVE MODE");
        } else {
            // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the
            // first statement needed it.
            locked_ = sqlite3_open(storageArgs[1].c_str(), &sqlite_) == SQLITE_OK &&
                      sqlite3_exec(sqlite_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) ==
                          SQLITE_OK;
        }
    }
    // Closing the PostgreSQL connection makes its server roll back the open transaction, which
    // frees the table. A handle is closed even if locking failed, since both libraries can hand
    // one out for a failed open.
    ~OutsideLock()
    {
        if (pg_) {
            PQfinish(pg_);
        }
        if (sqlite_) {
            sqlite3_exec(sqlite_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(sqlite_);
        }
    }
    bool locked() const { return locked_; }

  private:
    bool run(const char* sql)
    {
        PGresult* result = PQexec(pg_, sql);
        // PGRES_COMMAND_OK is the success status of statements that return no rows, such as BEGIN
        // and LOCK.
        bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        return ok;
    }

    PGconn* pg_ = nullptr;
    sqlite3* sqlite_ = nullptr;
    bool locked_ = false;
};

class ServerStallTest : public ::testing::TestWithParam<Backend>
{
  protected:
    void SetUp() override
    {
        bed_ = std::make_unique<ServerTestBed>(GetParam());
        if (!bed_->unavailable().empty()) {
            GTEST_SKIP() << bed_->unavailable();
        }
    }
    std::unique_ptr<ServerTestBed> bed_;
};

TEST_P(ServerStallTest, ALockedDatabaseHoldsOnlyTheCallsThatNeedItUntilTheirDeadline)
{
    // Two I/O threads, fewer than the calls that will wait for the database.
    auto server = bed_->start({"--config", bed_->seasonConfig(R"(, "db_threads": 4, "db_timeout": 1)"),
                               "--threads", "2"});
    ASSERT_TRUE(server) << bed_->logText();
    // A login that succeeds first shows that storage works, so the later failures can be put down
    // to the lock.
    ASSERT_EQ(WireClient(server->url()).login().resultCode(), 0);

    // Held by pointer so that the lock can be released in the middle of the test.
    auto lock = std::make_unique<OutsideLock>(GetParam(), bed_->storageArgs());
    ASSERT_TRUE(lock->locked());
    // Three is more than the two I/O threads and fewer than the four database threads. If a
    // waiting login occupied an I/O thread, two of them would block the calls below.
    constexpr int kWaiting = 3;
    std::atomic<int> answered{0};
    // Sized up front: each thread writes only its own element, and the values are read after the
    // joins.
    std::vector<long> statuses(kWaiting);
    std::vector<std::thread> logins;
    for (int i = 0; i < kWaiting; ++i) {
        logins.emplace_back([&, i] {
            statuses[i] = WireClient(server->url()).login().status; // a new user: a write
            ++answered;
        });
    }
    // Long enough for the logins to reach the database, and well inside the db_timeout of 1
    // second.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Calls that need no database are answered while the new users wait.
    WireClient other(server->url());
    EXPECT_EQ(other.raw("nowhere", "").status, 404);
    EXPECT_EQ(other.raw("login", "not base64!").status, 400);
    EXPECT_EQ(answered.load(), 0) << "the waiting logins were answered before the 404";

    // The waiting calls fail at their deadline, while the lock is still held.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The wait is bounded, so calls that hang fail the test instead of stopping it.
    while (answered < kWaiting && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(answered.load(), kWaiting) << "calls waited past their deadline";
    // Released before the joins: a login still stuck on the lock would otherwise keep join from
    // returning.
    lock.reset();
    for (auto& login : logins) {
        login.join();
    }
    for (long status : statuses) {
        EXPECT_TRUE(status == 500 || status == 503) << status;
    }
    EXPECT_EQ(other.login().resultCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerStallTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

// Opens a connection for each statement and reports a failure with the database's message, which
// has to be read before PQfinish. A query that returns rows would count as failed.
bool runSql(const std::string& conninfo, const std::string& sql)
{
    PGconn* conn = PQconnectdb(conninfo.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) {
        ADD_FAILURE() << sql << ": " << PQerrorMessage(conn);
    }
    PQclear(result);
    PQfinish(conn);
    return ok;
}

TEST(ServerPgLimitTest, ARoleAllowedFewerConnectionsThanThePoolWaitsInsteadOfFailing)
{
    ServerTestBed bed(Backend::Postgres);
    if (!bed.unavailable().empty()) {
        GTEST_SKIP() << bed.unavailable();
    }
    std::string conninfo = bed.storageArgs()[1];
    // 7 is the length of "dbname=". Everything after it is taken, so dbname must be the last item
    // of the connection string.
    std::string database = conninfo.substr(conninfo.rfind("dbname=") + 7);
    // Roles belong to the whole PostgreSQL cluster, not to one database, so the name is derived
    // from this test's database.
    std::string role = "r_" + database;
    ASSERT_TRUE(runSql(conninfo, "CREATE ROLE " + role + " LOGIN CONNECTION LIMIT 2"));
    ASSERT_TRUE(runSql(conninfo, "ALTER DATABASE " + database + " OWNER TO " + role));
    {
        auto server = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--pg", conninfo + " user=" + role, "--config",
            bed.seasonConfig(R"(, "pg_connections": 8, "db_threads": 8)")});
        ASSERT_TRUE(server->start(bed.logFile())) << bed.logText();
        std::atomic<int> refused{0};
        std::vector<std::thread> clients;
        // Twelve clients send 60 scores in all, while the pool wants 8 connections and the role is
        // allowed 2.
        for (int i = 0; i < 12; ++i) {
            clients.emplace_back([&] {
                WireClient client(server->url());
                std::string key = client.login().json ? client.login().json->getString("key") : "";
                for (int id = 1; id <= 5; ++id) {
                    if (client.score(key, 10, id).resultCode() != 0) {
                        ++refused;
                    }
                }
            });
        }
        for (auto& client : clients) {
            client.join();
        }
        EXPECT_EQ(refused.load(), 0) << bed.logText().substr(0, 2000);
    }
    // PostgreSQL will not drop a role that still owns anything, so the database and its tables are
    // handed back first.
    runSql(conninfo, "REASSIGN OWNED BY " + role + " TO CURRENT_USER");
    runSql(conninfo, "DROP ROLE " + role);
}

} // namespace
