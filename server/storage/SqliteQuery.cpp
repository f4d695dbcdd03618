/*
 * Borrows a kept statement from its connection for one use: bind the values, step through the
 * rows, read the columns. The destructor makes the statement ready for its next user.
 */
#include "server/storage/SqliteQuery.h"

SqliteQuery::SqliteQuery(SqliteConnection& connection, const char* sql)
    : connection_(connection), statement_(connection.prepare(sql))
{
}

SqliteQuery::~SqliteQuery()
{
    // A statement left on a row would keep its read transaction open. It is not finalized, as it
    // belongs to the connection.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteQuery& SqliteQuery::bind(int64_t value)
{
    // Parameters count from 1, so the bind calls must follow the order of the question marks.
    sqlite3_bind_int64(statement_, next_++, value);
    return *this;
}

SqliteQuery& SqliteQuery::bind(std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go before step().
    sqlite3_bind_text(statement_, next_++, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

SqliteQuery& SqliteQuery::bindBlob(std::string_view bytes)
{
    sqlite3_bind_blob(statement_, next_++, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

bool SqliteQuery::step()
{
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    connection_.fail("step");
}

int64_t SqliteQuery::integer(int column)
{
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteQuery::text(int column)
{
    // Serves text and blob columns alike; null and a zero-length blob both give an empty string.
    const void* data = sqlite3_column_blob(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    return data ? std::string(static_cast<const char*>(data), size) : std::string();
}
