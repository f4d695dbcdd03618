#pragma once
// One libpq connection with its prepared statements. Every query goes through query(), which
// prepares the statement on first use on this connection and then executes it with bound
// parameters only (text, or binary for byte strings); results are text.
//
// A connection is used by one thread at a time; PgStorage hands them out from a pool. A lost
// connection is reset on the next query; failures throw StorageError.
#include "server/storage/Storage.h"

#include <libpq-fe.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct PgParam
{
    std::string value;
    bool binary = false;

    PgParam(std::string text) : value(std::move(text)) {}
    PgParam(const char* text) : value(text) {}
    PgParam(int64_t number) : value(std::to_string(number)) {}
    PgParam(int number) : value(std::to_string(number)) {}
    static PgParam bytes(std::string_view raw)
    {
        PgParam p{std::string(raw)};
        p.binary = true;
        return p;
    }
};

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// What every connection is opened with, before the conninfo's own settings (which win): a
// connect time-out, TCP keepalives and a user time-out so that a database that stops
// answering is noticed in seconds, and a statement time-out so that no query (a lock wait
// included) holds a caller longer than `timeoutSeconds`.
struct PgSettings
{
    int timeoutSeconds = 5;
    bool readOnly = false; // every transaction read-only (the admin commands)
};

class PgConnection
{
  public:
    PgConnection(const std::string& conninfo, const PgSettings& settings);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs sql (a string literal, which also names its prepared statement) with params.
    PgResult query(const char* sql, const std::vector<PgParam>& params);
    // Runs statements without parameters (schema set-up).
    void exec(const char* sql);
    bool isBroken() const { return PQstatus(conn_) != CONNECTION_OK; }
    // Reconnects after the server went away.
    void reset();

  private:
    [[noreturn]] void fail(const char* what, PGresult* result);

    PGconn* conn_ = nullptr;
    std::set<const char*> prepared_;
};
