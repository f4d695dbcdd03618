#pragma once
// The PostgreSQL back end, for deployments that outgrow one machine: any number of server
// processes over one database, each holding a small pool of connections and nothing else but
// caches. Every change is one statement (data-modifying WITH queries), so it is atomic
// without explicit transactions, and concurrent submissions of the same (uid, score_id),
// from any process, add once: the unique index decides.
//
// The schema is created on first use under an advisory lock, so processes that start
// together do not trip over each other; a database of the first layout (seasons counted from
// 1) is renumbered to count from 0 on the way. All processes over one database are upgraded
// together. A query that fails because the connection was lost
// is tried once more on a fresh connection (every operation here may be repeated safely).
//
// Users are kept in memory once looked up (a key's user never changes), and so are their
// season totals, for a second: a ranking fetch of a user seen within that second is answered
// without the database (cachedUser, on the I/O threads). A total this process committed is
// the newest it knows; one changed by another process over the same database shows in this
// process's ranking answers at most a second later.
#include "server/storage/PgConnection.h"
#include "server/storage/Storage.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

class PgStorage : public Storage
{
  public:
    // timeoutSeconds bounds each query (PgSettings) and the wait for a free connection.
    PgStorage(const std::string& conninfo, int maxConnections,
              StorageAccess access = StorageAccess::ReadWrite, int timeoutSeconds = 5);
    ~PgStorage() override;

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
    using Clock = std::chrono::steady_clock;
    // How long a season total read from the database is answered from memory.
    static constexpr std::chrono::seconds kTotalsFresh{1};
    // Entries kept in memory before the cache starts over (about 100 bytes each).
    static constexpr size_t kMaxCached = 2000000;
    struct CachedTotal
    {
        int64_t score = 0;
        Clock::time_point readAt; // when the read that gave it began, or its commit ended
    };

    // Keeps a total unless the cache holds one read or committed later.
    void rememberTotal(const std::string& uid, int season, int64_t score, Clock::time_point readAt);

    // Runs work on a pooled connection, once more on a reset one if the connection broke.
    template <class F> auto withConnection(F&& work);

    std::unique_ptr<PgConnection> open();
    // A pooled connection, or a new one while the pool has room; waits at most the time-out
    // for one to come free, and when the database refuses more connections than are open,
    // waits for one of those instead of failing.
    std::unique_ptr<PgConnection> acquire();
    // Back into the pool; null gives up its place.
    void release(std::unique_ptr<PgConnection> connection);
    static void createSchema(PgConnection& connection);

    std::string conninfo_;
    PgSettings settings_;
    int maxConnections_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;

    std::shared_mutex cacheMutex_;
    std::unordered_map<std::string, std::string> users_;        // digest bytes -> uid
    std::unordered_map<std::string, CachedTotal> totals_;       // "season:uid" -> total
};
