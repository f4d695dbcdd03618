// What the SQLite back end does to its file beyond the rows: a start on a file of the current
// layout writes nothing (a full disk must not keep the server from starting), and the log
// stays bounded under steady score load.
#include "ServerTestBed.h"

#include "server/storage/SqliteStorage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(SqliteFileTest, StartOnACurrentFileWritesNothing)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string path = bed.dir() + "/ranking.db";
    {
        SqliteStorage storage(path, "normal");
        ASSERT_TRUE(storage.createUser("aaaaaaaaaaaaaaaa", UserKeys::digest("k"), 1));
        storage.addScore({"aaaaaaaaaaaaaaaa", 1, 0, 1, 50, "[]", 2});
    }
    std::string before = fileBytes(path);
    ASSERT_FALSE(before.empty());
    {
        SqliteStorage storage(path, "normal");
        EXPECT_EQ(storage.seasonScore("aaaaaaaaaaaaaaaa", 0), 50);
    }
    EXPECT_TRUE(fileBytes(path) == before) << "the second start changed the file";
}

TEST(SqliteFileTest, LogStaysBoundedUnderSteadyScoreLoad)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string path = bed.dir() + "/ranking.db";
    const int64_t limit = 1 << 20;
    SqliteStorage storage(path, "normal", StorageAccess::ReadWrite, 10, limit);
    const int kUsers = 8;
    for (int i = 0; i < kUsers; ++i) {
        ASSERT_TRUE(storage.createUser("user" + std::to_string(i), UserKeys::digest(std::to_string(i)), 1));
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int i = 0; i < kUsers; ++i) {
        writers.emplace_back([&, i] {
            std::string party = "[" + std::string(200, ' ') + "]";
            for (int64_t id = 1; !stop; ++id) {
                storage.addScore({"user" + std::to_string(i), id, 0, 1, 1, party, id});
            }
        });
    }
    // Three seconds of load; the log is looked at a few times a second.
    uintmax_t largest = 0;
    for (int look = 0; look < 30; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::error_code ec;
        largest = std::max(largest, std::filesystem::file_size(path + "-wal", ec));
    }
    stop = true;
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_LT(largest, uintmax_t{16} << 20) << "the log grew to " << largest << " bytes";
}

} // namespace
