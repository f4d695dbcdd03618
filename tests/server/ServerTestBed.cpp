/*
 * Gives a server test its own folder and storage and removes both afterwards. The constructor
 * makes the folder and, for PostgreSQL, reads the cluster's connection text from the state
 * directory and creates a database; when that fails it records a reason, which a test must look at
 * before starting a server. storageArgs() turns the outcome into arguments, start() puts them
 * ahead of the caller's own, and the destructor drops the database before it deletes the folder.
 */
#include "ServerTestBed.h"

#include <libpq-fe.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

std::string readFileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

namespace {

bool runSql(const std::string& conninfo, const std::string& sql, std::string& error)
{
    PGconn* conn = PQconnectdb(conninfo.c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(conn, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    if (!ok) {
        // The text belongs to the connection, so it is copied before PQfinish frees it.
        error = PQerrorMessage(conn);
    }
    PQfinish(conn);
    return ok;
}

} // namespace

std::string backendName(Backend backend)
{
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

ServerTestBed::ServerTestBed(Backend backend) : backend_(backend)
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/sablecrest-server-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    if (backend_ != Backend::Postgres) {
        return;
    }
    std::string state = SABLECREST_PG_STATE_DIR;
    adminConninfo_ = readFileText(state + "/conninfo");
    // storageArgs() appends " dbname=..." to this text, so a newline at its end would land in the
    // middle of the argument.
    while (!adminConninfo_.empty() && adminConninfo_.back() == '\n') {
        adminConninfo_.pop_back();
    }
    if (adminConninfo_.empty()) {
        std::string why = readFileText(state + "/skipped");
        unavailable_ = why.empty() ? "no PostgreSQL test cluster: run the tests through ctest, "
                                     "whose fixture server_pg_start starts one"
                                   : why;
        return;
    }
    // The process id separates parallel test processes and the counter separates beds within one:
    // process 812 makes t_812_0, then t_812_1.
    static std::atomic<int> counter{0};
    database_ = "t_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    std::string error;
    if (!runSql(adminConninfo_, "CREATE DATABASE " + database_, error)) {
        unavailable_ = "cannot create a test database: " + error;
        // An empty name tells the destructor that there is nothing to drop.
        database_.clear();
    }
}

ServerTestBed::~ServerTestBed()
{
    if (!database_.empty()) {
        std::string error;
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        runSql(adminConninfo_, "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)", error);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> ServerTestBed::storageArgs() const
{
    if (backend_ == Backend::Postgres) {
        return {"--pg", adminConninfo_ + " dbname=" + database_};
    }
    return {"--db", dir_ + "/ranking.db"};
}

std::unique_ptr<ServerProcess> ServerTestBed::start(const std::vector<std::string>& extra)
{
    std::vector<std::string> args = storageArgs();
    args.insert(args.end(), extra.begin(), extra.end());
    auto server = std::make_unique<ServerProcess>(args);
    if (!server->start(logFile())) {
        return nullptr;
    }
    return server;
}

std::string ServerTestBed::logText() const
{
    return readFileText(logFile());
}

std::string ServerTestBed::seasonConfig(const std::string& extraMembers) const
{
    long long start = static_cast<long long>(time(nullptr)) - 4100;
    return writeFile("config.json", "{\"season_start\": " + std::to_string(start) +
                                        ", \"season_length\": 4000, \"periods_per_season\": 4, "
                                        "\"ranking_interval\": 0" +
                                        extraMembers + "}");
}

std::string ServerTestBed::writeFile(const std::string& name, const std::string& text) const
{
    std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
}
