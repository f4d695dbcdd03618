/*
 * Opens a libpq connection with time limits and runs SQL on it, turning failures into
 * StorageError. query() prepares a statement once per session and remembers it in prepared_, while
 * exec() sends its text directly. After a failure the caller can ask isBroken() and, if it is,
 * call reset() before trying again.
 */
#include "server/storage/PgConnection.h"

#include <cstdio>

PgConnection::PgConnection(const std::string& conninfo, const PgSettings& settings)
{
    std::string seconds = std::to_string(settings.timeoutSeconds);
    std::string millis = std::to_string(settings.timeoutSeconds * 1000);
    std::string options = "-c statement_timeout=" + millis;
    if (settings.readOnly) {
        options += " -c default_transaction_read_only=on";
    }
    // The conninfo is expanded in place of dbname, so its own settings override these.
    const char* keys[] = {"connect_timeout",     "keepalives",       "keepalives_idle",
                          "keepalives_interval", "keepalives_count", "tcp_user_timeout",
                          "options",             "dbname",           nullptr};
    // With a timeout of 5 seconds, connect_timeout is "5" while the two millisecond settings get
    // 5000. libpq keeps the last value of a repeated keyword, so dbname must stay last for the
    // conninfo to win.
    const char* values[] = {seconds.c_str(), "1", "2", "1", "3", millis.c_str(),
                            options.c_str(), conninfo.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        // The conninfo may hold a password: only libpq's message is told.
        throw StorageError("cannot connect to PostgreSQL: " + message);
    }
    // Notices ("relation already exists, skipping") are not for the request log.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection()
{
    PQfinish(conn_);
}

void PgConnection::fail(const char* what, PGresult* result)
{
    // Copied before PQclear frees the result it is read from.
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
    PQclear(result);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    throw StorageError(std::string("PostgreSQL ") + what + ": " + message);
}

void PgConnection::reset()
{
    PQreset(conn_);
    // Prepared statements belong to the server session that was lost; keeping these entries would
    // make query() execute statements the new session does not have.
    prepared_.clear();
}

void PgConnection::exec(const char* sql)
{
    PGresult* result = PQexec(conn_, sql);
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail("exec", result);
    }
    PQclear(result);
}

PgResult PgConnection::query(const char* sql, const std::vector<PgParam>& params)
{
    char name[32];
    // The name and the prepared_ entry come from the address of sql, not its text, so that address
    // must keep the same content for the connection's life.
    std::snprintf(name, sizeof name, "s%p", static_cast<const void*>(sql));
    if (!prepared_.contains(sql)) {
        // No parameter types are given: the server takes them from the statement, hence casts such
        // as $1::int in the SQL.
        PGresult* made = PQprepare(conn_, name, sql, 0, nullptr);
        if (PQresultStatus(made) != PGRES_COMMAND_OK) {
            fail("prepare", made);
        }
        PQclear(made);
        prepared_.insert(sql);
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const PgParam& p : params) {
        values.push_back(p.value.data());
        lengths.push_back(static_cast<int>(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    PGresult* result =
        PQexecPrepared(conn_, name, static_cast<int>(params.size()), values.data(),
                       lengths.data(), formats.data(), 0);
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail("query", result);
    }
    return PgResult(result, &PQclear);
}
