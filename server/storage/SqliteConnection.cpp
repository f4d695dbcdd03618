/*
 * Opens a SQLite database and runs SQL on it, either directly or through prepared statements that
 * are compiled once and live as long as the connection.
 */
#include "server/storage/SqliteConnection.h"

SqliteConnection::SqliteConnection(const std::string& path, bool readOnly, int busyMillis)
{
    // Without SQLite's own mutex, callers must keep two threads off the connection at once.
    int flags = SQLITE_OPEN_NOMUTEX |
                (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open " + path + ": " + message);
    }
    // Another connection holding the write lock makes this one wait instead of failing.
    sqlite3_busy_timeout(db_, busyMillis);
}

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close refuses to close while statements remain unfinalized.
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

void SqliteConnection::fail(const char* what)
{
    throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db_));
}

void SqliteConnection::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError("sqlite: " + text);
    }
}

sqlite3_stmt* SqliteConnection::prepare(const char* sql)
{
    // The key is the pointer, not the text, so sql must stay valid and unchanged, as a literal
    // does.
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        return it->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        fail("prepare");
    }
    statements_.emplace(sql, statement);
    return statement;
}
