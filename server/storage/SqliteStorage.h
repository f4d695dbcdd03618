#pragma once
// The SQLite back end: one database file in WAL mode, written by one connection at a time and
// read by a pool of connections in parallel.
//
// Durability: every answered change is a committed transaction. With synchronous "normal"
// (WAL) a committed transaction is in the operating system's hands before the answer goes
// out, so it survives the server being killed; "full" (the default) also syncs the log to
// the disk on each commit, so it survives a power cut too. Score submissions that arrive
// together are committed as one transaction ("group commit"), so a full sync is paid once
// for all of them.
#include "server/storage/SqliteConnection.h"
#include "server/storage/Storage.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SqliteStorage : public Storage
{
  public:
    // synchronous: "full", "normal" or "off" (the last only for throw-away benchmarks).
    SqliteStorage(const std::string& path, const std::string& synchronous);
    ~SqliteStorage() override;

    std::optional<StoredUser> findUser(const KeyDigest& digest) override;
    bool createUser(const std::string& uid, const KeyDigest& digest, int64_t createdAt) override;
    ScoreOutcome addScore(const ScoreSubmission& submission) override;
    int64_t seasonScore(const std::string& uid, int season) override;
    std::vector<RankingEntry> topEntries(int season, int period, int limit) override;
    std::optional<std::string> finalRanking(int season, int period) override;
    std::string keepFinalRanking(int season, int period, const std::string& document,
                                 int64_t createdAt) override;
    std::vector<SeasonSummary> seasons() override;

  private:
    class Reader;
    struct PendingScore;

    Reader reader();
    void createSchema();
    ScoreOutcome applyScore(const ScoreSubmission& submission);
    void commitPending(std::vector<PendingScore*>& batch);

    std::string path_;
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;

    // Group commit: submissions wait here until the thread that holds the writer commits them.
    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::vector<PendingScore*> queue_;
    bool committing_ = false;
};
