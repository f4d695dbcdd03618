#pragma once
// The SQLite back end: one database file in WAL mode, written by one connection at a time and
// read by a pool of connections in parallel.
//
// Durability: every answered change is a committed transaction. With synchronous "normal"
// (WAL) a committed transaction is in the operating system's hands before the answer goes
// out, so it survives the server being killed; "full" (the default) also syncs the log to
// the disk on each commit, so it survives a power cut too. Score submissions that arrive
// together are committed as one transaction ("group commit"), so a full sync is paid once
// for all of them; a commit waits a moment for the submissions the last one answered
// (gatherBatch), so that each carries all those in flight rather than every other half. The log is copied back into the database file by a thread of its own
// (a passive checkpoint a few times a second), so no answer waits for that copy and its sync.
//
// The log is kept small: past walLimit bytes the writer copies it back in full and truncates
// it between two commits (boundLog), so that steady score load cannot grow it without end.
//
// Start-up writes nothing when the file already has the current layout (a full disk must not
// keep a server from starting), and takes an exclusive lock on the file (FileLock): a second
// process over the same file is refused. ReadOnly (admin) takes no lock and writes nothing.
//
// The file belongs to this one process, so users and season totals are also kept in memory
// (filled on first look-up, totals replaced on each commit): a login or ranking fetch of a
// known user reads nothing from the file.
#include "server/storage/FileLock.h"
#include "server/storage/SqliteConnection.h"
#include "server/storage/Storage.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class SqliteStorage : public Storage
{
  public:
    static constexpr int64_t kDefaultWalLimit = 32 * 1024 * 1024;

    // synchronous: "full", "normal" or "off" (the last only for throw-away benchmarks).
    // timeoutSeconds: how long a statement waits for a lock (another process's, a reader's
    // during a log truncation) before it fails.
    SqliteStorage(const std::string& path, const std::string& synchronous,
                  StorageAccess access = StorageAccess::ReadWrite, int timeoutSeconds = 10,
                  int64_t walLimit = kDefaultWalLimit);
    ~SqliteStorage() override;

    std::optional<StoredUser> findUser(const KeyDigest& digest, int season) override;
    std::optional<StoredUser> cachedUser(const KeyDigest& digest, int season) override;
    bool createUser(const std::string& uid, const KeyDigest& digest, int64_t createdAt) override;
    ScoreOutcome addScore(const ScoreSubmission& submission) override;
    int64_t seasonScore(const std::string& uid, int season) override;
    std::vector<RankingEntry> topEntries(int season, int period, int limit) override;
    std::optional<std::string> finalRanking(int season, int period) override;
    std::string keepFinalRanking(int season, int period, const std::string& document,
                                 int64_t createdAt) override;
    std::vector<SeasonSummary> seasons() override;

  private:
    static constexpr int kCommitRounds = 8;
    static constexpr std::chrono::microseconds kSpinBeforeSleep{300};
    // The longest a commit waits for the submissions the last one answered to come back.
    static constexpr std::chrono::microseconds kMaxGather{1000};
    // Entries kept in memory before the cache starts over (about 100 bytes each).
    static constexpr size_t kMaxCached = 2000000;

    class Reader;
    struct PendingScore;

    Reader reader();
    SqliteConnection& writer();
    void createSchema();
    ScoreOutcome applyScore(const ScoreSubmission& submission);
    void commitPending(std::vector<PendingScore*>& batch);
    void gatherBatch(std::unique_lock<std::mutex>& lock);
    void checkpointLoop();
    void boundLog();
    static std::string scoreKey(const std::string& uid, int season);
    std::optional<StoredUser> fromCache(const std::string& digestKey, int season, uint64_t& epoch);

    // First: released only after every connection below is closed.
    std::unique_ptr<FileLock> lock_;
    std::string path_;
    bool readOnly_ = false;
    int64_t walLimit_ = kDefaultWalLimit;
    int busyMillis_ = 10000;
    std::unique_ptr<SqliteConnection> connect() const;
    int64_t pageBytes_ = 4096;
    int walPages_ = 0; // frames in the log after the writer's last commit (writer only)
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    int64_t nextSeq_ = 1; // the next submission's place in the order of arrival (writer only)

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;

    // Group commit: submissions wait here until the thread that holds the writer commits them.
    std::mutex queueMutex_;
    std::vector<PendingScore*> queue_;
    bool committing_ = false;
    size_t inFlight_ = 0; // submissions seen during the last commit: committed or arriving
    std::chrono::steady_clock::duration lastCommit_{};

    std::shared_mutex cacheMutex_;
    std::unordered_map<std::string, std::string> users_;       // digest bytes -> uid
    std::unordered_map<std::string, int64_t> seasonScores_;    // "season:uid" -> points
    uint64_t cacheEpoch_ = 0;                                   // counts restarts of the cache

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};
