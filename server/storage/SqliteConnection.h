#pragma once
// One SQLite connection with its prepared statements kept for reuse (SqliteQuery binds and
// steps them).
//
// A connection is used by one thread at a time; SqliteStorage hands them out from a pool.
// Failures throw StorageError with SQLite's message.
#include "server/storage/Storage.h"

#include <sqlite3.h>

#include <map>
#include <string>

class SqliteConnection
{
  public:
    // busyMillis: how long a statement waits for another connection's lock before failing.
    SqliteConnection(const std::string& path, bool readOnly, int busyMillis = 10000);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void exec(const char* sql);
    // The prepared statement of sql, made on first use and kept.
    sqlite3_stmt* prepare(const char* sql);
    sqlite3* handle() { return db_; }
    [[noreturn]] void fail(const char* what);

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
};
