#pragma once
// The guard through which every SQLite query binds its parameters (never by splicing text
// into SQL), steps and reads its rows; the statement is reset when the guard goes.
#include "server/storage/SqliteConnection.h"

#include <cstdint>
#include <string>
#include <string_view>

class SqliteQuery
{
  public:
    SqliteQuery(SqliteConnection& connection, const char* sql);
    ~SqliteQuery();
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    SqliteQuery& bind(int64_t value);
    SqliteQuery& bind(std::string_view text);
    SqliteQuery& bindBlob(std::string_view bytes);
    // True while there is a row to read; false when done.
    bool step();
    int64_t integer(int column);
    std::string text(int column);
    int changes() { return sqlite3_changes(connection_.handle()); }

  private:
    SqliteConnection& connection_;
    sqlite3_stmt* statement_;
    int next_ = 1;
};
