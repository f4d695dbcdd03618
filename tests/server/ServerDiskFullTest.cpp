// A full disk under the SQLite file. While it is full, scores and new users get 500 and every
// other call is answered as before; a server killed with the disk full starts again over it;
// once space returns, the server serves a score load without a failure and keeps every
// answered score. The disk is a real small filesystem: a tmpfs mounted for the test (the test
// is skipped where this process may not mount one).
#include "ServerTestBed.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace {

// A tmpfs of its own size at a folder, unmounted when this goes.
class SmallDisk
{
  public:
    SmallDisk(const std::string& dir, int megabytes) : dir_(dir)
    {
        std::filesystem::create_directories(dir);
        std::string size = "size=" + std::to_string(megabytes) + "m";
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            why_ = std::string("cannot mount a small filesystem here: ") + std::strerror(errno);
        }
    }
    ~SmallDisk()
    {
        if (why_.empty()) {
            umount2(dir_.c_str(), MNT_DETACH);
        }
    }
    // Why there is no disk; empty when there is one.
    const std::string& unavailable() const { return why_; }

    // Writes a file until the filesystem has no byte left.
    void fill()
    {
        int fd = open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        std::string block(64 * 1024, 'x');
        for (size_t size = block.size(); size > 0; size /= 2) {
            while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }
    void release() { std::filesystem::remove(filler()); }

  private:
    std::string filler() const { return dir_ + "/filler"; }

    std::string dir_;
    std::string why_;
};

TEST(ServerDiskFullTest, FullDiskRefusesOnlyWritesAndTheServerRecoversUnderLoad)
{
    ServerTestBed bed(Backend::Sqlite);
    SmallDisk disk(bed.dir() + "/disk", 64);
    if (!disk.unavailable().empty()) {
        GTEST_SKIP() << disk.unavailable();
    }
    std::vector<std::string> args = {
        "--db", bed.dir() + "/disk/ranking.db", "--config",
        bed.seasonConfig(R"(, "scores_per_minute": 0, "new_users_per_minute": 0)")};
    // The test bed's own storage is not used: the database lives on the small disk.
    auto start = [&] {
        auto process = std::make_unique<ServerProcess>(args);
        return process->start(bed.logFile()) ? std::move(process) : nullptr;
    };
    auto server = start();
    ASSERT_TRUE(server) << bed.logText();
    std::vector<std::string> keys;
    {
        WireClient client(server->url());
        for (int i = 0; i < 8; ++i) {
            keys.push_back(client.login().json->getString("key"));
            ASSERT_EQ(client.score(keys.back(), 1, 1).resultCode(), 0);
        }
    }
    // A clean stop folds the log back into the file: the next write needs new space.
    server->stop(SIGTERM);
    server = start();
    ASSERT_TRUE(server) << bed.logText();

    disk.fill();
    auto expectFullDiskAnswers = [&](const char* when) {
        SCOPED_TRACE(when);
        WireClient client(server->url());
        EXPECT_EQ(client.score(keys[0], 5, 2).status, 500);
        EXPECT_EQ(client.login().status, 500) << "a new user cannot be stored";
        EXPECT_EQ(client.login(keys[1]).resultCode(), 0);
        EXPECT_EQ(client.ranking(keys[2]).resultCode(), 0);
        EXPECT_EQ(client.raw("nowhere", "").status, 404);
    };
    expectFullDiskAnswers("full");
    server->stop(SIGKILL);
    server = start();
    ASSERT_TRUE(server) << "a server killed on a full disk starts again\n" << bed.logText();
    expectFullDiskAnswers("full, after a restart");

    // Space comes back: eight clients submit as fast as they are answered for two seconds.
    disk.release();
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<int64_t> answered(keys.size(), 0);
    std::vector<std::thread> clients;
    for (size_t c = 0; c < keys.size(); ++c) {
        clients.emplace_back([&, c] {
            WireClient client(server->url());
            for (int64_t id = 2; !stop; ++id) {
                if (client.score(keys[c], 1, id).resultCode() != 0) {
                    ++failures;
                    return;
                }
                answered[c] = id - 1;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop = true;
    for (std::thread& t : clients) {
        t.join();
    }
    EXPECT_EQ(failures, 0) << bed.logText();
    WireClient client(server->url());
    for (size_t c = 0; c < keys.size(); ++c) {
        EXPECT_GT(answered[c], 10) << "client " << c;
        EXPECT_EQ(client.login(keys[c]).json->getInt("score"), 1 + answered[c]) << "client " << c;
    }
}

} // namespace
