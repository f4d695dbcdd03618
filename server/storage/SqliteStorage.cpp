#include "server/storage/SqliteStorage.h"

#include "server/storage/SqliteQuery.h"
#include "server/storage/SeasonRenumbering.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

// Layout 3 (layout 2 with seasons counted from 0). Tables that are looked up by their key alone are WITHOUT ROWID: one B-tree to
// write instead of a table and its key's index, which halves the work of a submission.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
    uid TEXT PRIMARY KEY,
    key_digest BLOB NOT NULL UNIQUE,
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS submissions(
    uid TEXT NOT NULL,
    score_id INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    season INTEGER NOT NULL,
    period INTEGER NOT NULL,
    points INTEGER NOT NULL,
    submitted_at INTEGER NOT NULL,
    PRIMARY KEY(uid, score_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS period_scores(
    season INTEGER NOT NULL,
    period INTEGER NOT NULL,
    uid TEXT NOT NULL,
    score INTEGER NOT NULL,
    party TEXT NOT NULL,
    last_seq INTEGER NOT NULL,
    PRIMARY KEY(season, period, uid)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS period_scores_rank ON period_scores(season, period, score DESC, last_seq);
CREATE TABLE IF NOT EXISTS season_scores(
    season INTEGER NOT NULL,
    uid TEXT NOT NULL,
    score INTEGER NOT NULL,
    PRIMARY KEY(season, uid)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS final_rankings(
    season INTEGER NOT NULL,
    period INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    document TEXT NOT NULL,
    PRIMARY KEY(season, period));
PRAGMA user_version = 3;
)sql";

// Layout 1 (the first server) to layout 2: the same rows, the submission's id as its seq.
const char* const kMigrateFrom1 = R"sql(
ALTER TABLE submissions RENAME TO submissions_1;
ALTER TABLE period_scores RENAME TO period_scores_1;
ALTER TABLE season_scores RENAME TO season_scores_1;
DROP INDEX IF EXISTS period_scores_rank;
)sql";
// Runs after kSchema has made the new tables under the old names. The old id lands in seq, the
// third column; SELECT * needs the other two tables to have the same column order in both layouts.
const char* const kCopyFrom1 = R"sql(
INSERT INTO submissions SELECT uid, score_id, id, season, period, points, submitted_at
    FROM submissions_1;
INSERT INTO period_scores SELECT * FROM period_scores_1;
INSERT INTO season_scores SELECT * FROM season_scores_1;
DROP TABLE submissions_1;
DROP TABLE period_scores_1;
DROP TABLE season_scores_1;
)sql";

constexpr int64_t kLayout = 3;

const char* const kSeasonScore = "SELECT score FROM season_scores WHERE season = ? AND uid = ?";

std::string_view digestBytes(const KeyDigest& digest)
{
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

// On the writer, inside a transaction, this also sees what earlier submissions of the same batch
// have changed. No row reads as 0.
int64_t readSeasonScore(SqliteConnection& connection, const std::string& uid, int season)
{
    SqliteQuery query(connection, kSeasonScore);
    query.bind(season).bind(uid);
    return query.step() ? query.integer(0) : 0;
}

} // namespace

// A pooled read connection, handed back when the lease ends.
class SqliteStorage::Reader
{
  public:
    Reader(SqliteStorage& owner, std::unique_ptr<SqliteConnection> connection)
        : owner_(owner), connection_(std::move(connection))
    {
    }
    // A query on this connection must be declared after the Reader, so that its statement is reset
    // before another thread can borrow the connection.
    ~Reader()
    {
        std::lock_guard lock(owner_.readersMutex_);
        owner_.readers_.push_back(std::move(connection_));
    }
    SqliteConnection& operator*() { return *connection_; }

  private:
    SqliteStorage& owner_;
    std::unique_ptr<SqliteConnection> connection_;
};

// One waiting submission, on the stack of its thread in addScore(). queue_ and the batch hold bare
// pointers to it, so that thread must not leave before done is set. done and lead are guarded by
// queueMutex_; outcome and error are written before done is set and read after it is seen.
struct SqliteStorage::PendingScore
{
    const ScoreSubmission* submission = nullptr;
    ScoreOutcome outcome;
    std::optional<std::string> error;
    bool done = false;
    bool lead = false;
    std::condition_variable wake;
};

SqliteStorage::SqliteStorage(const std::string& path, const std::string& synchronous,
                             StorageAccess access, int timeoutSeconds, int64_t walLimit)
    : path_(path), readOnly_(access == StorageAccess::ReadOnly), walLimit_(walLimit),
      busyMillis_(timeoutSeconds * 1000)
{
    if (synchronous != "full" && synchronous != "normal" && synchronous != "off") {
        throw StorageError("sqlite synchronous must be full, normal or off, not " + synchronous);
    }
    if (readOnly_) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            throw StorageError("no ranking database " + path + " (give the server's --db FILE "
                               "or --pg CONNINFO; ./run.sh keeps build/ranking/ranking.db)");
        }
        reader(); // fails here, with SQLite's reason, on a file that is not a database
        return;
    }
    // The lock is taken before SQLite opens the file, so that a second process changes nothing.
    lock_ = std::make_unique<FileLock>(path);
    writer_ = connect();
    writer_->exec("PRAGMA journal_mode=WAL");
    writer_->exec(("PRAGMA synchronous=" + synchronous).c_str());
    writer_->exec("PRAGMA wal_autocheckpoint=0");
    writer_->exec(("PRAGMA journal_size_limit=" + std::to_string(walLimit_)).c_str());
    {
        SqliteQuery pageSize(*writer_, "PRAGMA page_size");
        pageBytes_ = pageSize.step() ? pageSize.integer(0) : 4096;
    }
    sqlite3_wal_hook(
        writer_->handle(),
        [](void* owner, sqlite3*, const char*, int pages) {
            static_cast<SqliteStorage*>(owner)->walPages_ = pages;
            return SQLITE_OK;
        },
        this);
    // Statement journals in memory: on disk each upsert would create and delete a file.
    writer_->exec("PRAGMA temp_store=MEMORY");
    writer_->exec("PRAGMA cache_size=-65536");
    createSchema();
    SqliteQuery last(*writer_, "SELECT coalesce(max(seq), 0) FROM submissions");
    nextSeq_ = (last.step() ? last.integer(0) : 0) + 1;
    checkpointer_ = std::thread([this] { checkpointLoop(); });
}

SqliteStorage::~SqliteStorage()
{
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable()) {
        checkpointer_.join();
    }
}

void SqliteStorage::checkpointLoop()
{
    std::unique_ptr<SqliteConnection> connection;
    std::unique_lock lock(checkpointMutex_);
    while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(250),
                                     [this] { return stopping_; })) {
        lock.unlock();
        try {
            if (!connection) {
                connection = connect();
            }
            // Passive: copies what no reader still needs and never blocks the writer.
            connection->exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const StorageError&) {
            connection.reset(); // tried again on the next round
        }
        lock.lock();
    }
}

// The passive checkpoints never catch up with the end of the log while writes go on, so the
// log is never started over and grows without end. Past the limit the writer itself, between
// two commits, copies the whole log back and cuts the file to nothing (a TRUNCATE
// checkpoint); the submissions waiting meanwhile are committed right after it.
void SqliteStorage::boundLog()
{
    if (int64_t{walPages_} * pageBytes_ <= walLimit_) {
        return;
    }
    // The passive checkpointer's own checkpoint makes this one fail at once (no busy handler
    // for that lock): try again shortly, writers held meanwhile, for up to a second.
    for (int attempt = 0; attempt < 200; ++attempt) {
        int logPages = 0, copied = 0;
        int status = sqlite3_wal_checkpoint_v2(writer_->handle(), nullptr,
                                               SQLITE_CHECKPOINT_TRUNCATE, &logPages, &copied);
        if (status == SQLITE_OK) {
            walPages_ = 0;
            return;
        }
        if (status != SQLITE_BUSY) {
            return; // tried again after the next commit
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SqliteStorage::createSchema()
{
    {
        SqliteQuery version(*writer_, "PRAGMA user_version");
        if (version.step() && version.integer(0) == kLayout) {
            return; // the current layout: nothing is written
        }
    }
    writer_->exec("BEGIN IMMEDIATE");
    try {
        int64_t layout = 0;
        bool hasTables = false;
        {
            SqliteQuery version(*writer_, "PRAGMA user_version");
            layout = version.step() ? version.integer(0) : 0;
            SqliteQuery tables(*writer_, "SELECT count(*) FROM sqlite_master "
                                         "WHERE type = 'table' AND name = 'submissions'");
            hasTables = tables.step() && tables.integer(0) > 0;
        }
        bool first = hasTables && layout < 2;
        if (first) {
            writer_->exec(kMigrateFrom1);
        }
        writer_->exec(kSchema);
        if (first) {
            writer_->exec(kCopyFrom1);
        }
        if (hasTables && layout < 3) {
            writer_->exec(kSeasonsFromZero);
        }
        writer_->exec("COMMIT");
    } catch (const StorageError&) {
        sqlite3_exec(writer_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::unique_ptr<SqliteConnection> SqliteStorage::connect() const
{
    return std::make_unique<SqliteConnection>(path_, readOnly_, busyMillis_);
}

SqliteConnection& SqliteStorage::writer()
{
    if (!writer_) {
        throw StorageError(path_ + " is open read-only");
    }
    return *writer_;
}

SqliteStorage::Reader SqliteStorage::reader()
{
    {
        std::lock_guard lock(readersMutex_);
        if (!readers_.empty()) {
            auto connection = std::move(readers_.back());
            readers_.pop_back();
            return Reader(*this, std::move(connection));
        }
    }
    return Reader(*this, connect());
}

std::optional<StoredUser> SqliteStorage::cachedUser(const KeyDigest& digest, int season)
{
    uint64_t epoch = 0;
    return fromCache(std::string(digestBytes(digest)), season, epoch);
}

std::optional<StoredUser> SqliteStorage::fromCache(const std::string& digestKey, int season,
                                                   uint64_t& epoch)
{
    std::shared_lock lock(cacheMutex_);
    epoch = cacheEpoch_;
    auto user = users_.find(digestKey);
    if (user != users_.end()) {
        auto score = seasonScores_.find(scoreKey(user->second, season));
        if (score != seasonScores_.end()) {
            return StoredUser{user->second, digestKey, score->second};
        }
    }
    return std::nullopt;
}

std::optional<StoredUser> SqliteStorage::findUser(const KeyDigest& digest, int season)
{
    std::string digestKey(digestBytes(digest));
    uint64_t epoch = 0;
    if (std::optional<StoredUser> cached = fromCache(digestKey, season, epoch)) {
        return cached;
    }
    std::optional<StoredUser> found;
    {
        Reader connection = reader();
        SqliteQuery query(*connection,
                          "SELECT u.uid, u.key_digest, coalesce(s.score, 0) FROM users u "
                          "LEFT JOIN season_scores s ON s.season = ? AND s.uid = u.uid "
                          "WHERE u.key_digest = ?");
        query.bind(season).bindBlob(digestKey);
        if (!query.step()) {
            return std::nullopt;
        }
        found = StoredUser{query.text(0), query.text(1), query.integer(2)};
    }
    std::unique_lock lock(cacheMutex_);
    if (cacheEpoch_ == epoch) {
        if (users_.size() + seasonScores_.size() > kMaxCached) {
            users_.clear();
            seasonScores_.clear();
            ++cacheEpoch_;
        } else {
            // emplace, never assign: a commit that finished after the read above has already
            // put the newer total here.
            users_.emplace(digestKey, found->uid);
            seasonScores_.emplace(scoreKey(found->uid, season), found->seasonScore);
        }
    }
    return found;
}

std::string SqliteStorage::scoreKey(const std::string& uid, int season)
{
    // Season 7 and uid ab12 give "7:ab12"; the number holds no colon, so two different pairs
    // cannot share a key.
    return std::to_string(season) + ":" + uid;
}

bool SqliteStorage::createUser(const std::string& uid, const KeyDigest& digest, int64_t createdAt)
{
    std::lock_guard lock(writerMutex_);
    SqliteQuery query(writer(), "INSERT INTO users(uid, key_digest, created_at) VALUES(?, ?, ?) "
                                "ON CONFLICT DO NOTHING");
    query.bind(uid).bindBlob(digestBytes(digest)).bind(createdAt);
    query.step();
    bool created = query.changes() == 1;
    boundLog();
    return created;
}

ScoreOutcome SqliteStorage::addScore(const ScoreSubmission& submission)
{
    writer(); // throws when read-only
    PendingScore pending;
    pending.submission = &submission;
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&pending);
    if (committing_) {
        // A commit takes about a tenth of a millisecond, less than a sleeping thread may take
        // to be woken on a busy machine: look again a while before sleeping.
        auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
        while (!pending.done && !pending.lead && std::chrono::steady_clock::now() < until) {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
        // Each waiter has its own condition, so a commit wakes exactly the submissions it
        // answered and the one that commits next, not every waiting thread.
        pending.wake.wait(lock, [&] { return pending.done || pending.lead; });
    }
    if (!pending.done) {
        // This thread commits everything that is waiting, its own too, and goes on with
        // what arrived meanwhile (a few rounds at most), then hands over to the next waiter.
        committing_ = true;
        for (int round = 0; round < kCommitRounds && !queue_.empty(); ++round) {
            gatherBatch(lock);
            std::vector<PendingScore*> batch;
            batch.swap(queue_);
            lock.unlock();
            auto began = std::chrono::steady_clock::now();
            commitPending(batch);
            lock.lock();
            lastCommit_ = std::chrono::steady_clock::now() - began;
            inFlight_ = batch.size() + queue_.size();
            for (PendingScore* each : batch) {
                each->done = true;
                if (each != &pending) {
                    each->wake.notify_one();
                }
            }
        }
        committing_ = !queue_.empty();
        if (committing_) {
            queue_.front()->lead = true;
            queue_.front()->wake.notify_one();
        }
    }
    if (pending.error) {
        throw StorageError(*pending.error);
    }
    return pending.outcome;
}

// Under steady load, the clients a commit answers send their next submission within a
// fraction of a millisecond, while the next commit (one disk sync) is already under way with
// only those that arrived during the last one: each commit would carry half of the
// submissions in flight. So a commit first waits, for at most a quarter of the last commit's
// time, until as many are queued as were seen during the last one.
void SqliteStorage::gatherBatch(std::unique_lock<std::mutex>& lock)
{
    auto until = std::chrono::steady_clock::now() +
                 std::min<std::chrono::steady_clock::duration>(kMaxGather, lastCommit_ / 4);
    while (queue_.size() < inFlight_ && std::chrono::steady_clock::now() < until) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        lock.lock();
    }
}

void SqliteStorage::commitPending(std::vector<PendingScore*>& batch)
{
    std::lock_guard lock(writerMutex_);
    try {
        SqliteQuery(*writer_, "BEGIN IMMEDIATE").step();
        for (PendingScore* each : batch) {
            each->outcome = applyScore(*each->submission);
        }
        SqliteQuery(*writer_, "COMMIT").step();
        // Committed: the totals are known now, and newer than anything a reader may hold.
        {
            std::unique_lock cache(cacheMutex_);
            for (PendingScore* each : batch) {
                const ScoreSubmission& s = *each->submission;
                seasonScores_[scoreKey(s.uid, s.season)] = each->outcome.seasonScore;
            }
        }
        boundLog();
    } catch (const StorageError& error) {
        // Nothing of the batch is kept: every submission in it is told of the failure.
        sqlite3_exec(writer_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        for (PendingScore* each : batch) {
            each->error = error.what();
        }
    }
}

// Runs on the writer inside the transaction of commitPending(). A repeated (uid, score_id) changes
// no total and uses up no seq. A rollback leaves nextSeq_ advanced; the gap does not matter, as
// seq serves for order.
ScoreOutcome SqliteStorage::applyScore(const ScoreSubmission& s)
{
    ScoreOutcome outcome;
    {
        SqliteQuery insert(*writer_,
                           "INSERT INTO submissions(uid, score_id, seq, season, period, points, "
                           "submitted_at) VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
        insert.bind(s.uid).bind(s.scoreId).bind(nextSeq_).bind(s.season).bind(s.period);
        insert.bind(s.points).bind(s.submittedAt).step();
        outcome.added = insert.changes() == 1;
    }
    if (!outcome.added) {
        outcome.seasonScore = readSeasonScore(*writer_, s.uid, s.season);
        return outcome;
    }
    // Only this process writes the file, so the order of submissions is a counter here.
    int64_t seq = nextSeq_++;
    {
        SqliteQuery period(*writer_,
                           "INSERT INTO period_scores(season, period, uid, score, party, last_seq) "
                           "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(season, period, uid) DO UPDATE "
                           "SET score = score + excluded.score, party = excluded.party, "
                           "last_seq = excluded.last_seq");
        period.bind(s.season).bind(s.period).bind(s.uid).bind(s.points).bind(s.partyJson);
        period.bind(seq).step();
    }
    SqliteQuery season(*writer_, "INSERT INTO season_scores(season, uid, score) VALUES(?, ?, ?) "
                                 "ON CONFLICT(season, uid) DO UPDATE "
                                 "SET score = score + excluded.score RETURNING score");
    season.bind(s.season).bind(s.uid).bind(s.points);
    // RETURNING gives the total after the upsert: 500 stored and 120 new points give 620.
    outcome.seasonScore = season.step() ? season.integer(0) : s.points;
    // Steps on to the end, so the upsert is complete before the guard resets it.
    while (season.step()) {
    }
    return outcome;
}

int64_t SqliteStorage::seasonScore(const std::string& uid, int season)
{
    Reader connection = reader();
    return readSeasonScore(*connection, uid, season);
}

std::vector<RankingEntry> SqliteStorage::topEntries(int season, int period, int limit)
{
    Reader connection = reader();
    // Equal scores go to the lower last_seq: 900 points reached at seq 17 rank before 900 reached
    // at seq 23. The period_scores_rank index already has this order.
    SqliteQuery query(*connection, "SELECT uid, score, party FROM period_scores "
                                   "WHERE season = ? AND period = ? "
                                   "ORDER BY score DESC, last_seq ASC LIMIT ?");
    query.bind(season).bind(period).bind(limit);
    std::vector<RankingEntry> entries;
    while (query.step()) {
        entries.push_back({query.text(0), query.integer(1), query.text(2)});
    }
    return entries;
}

std::optional<std::string> SqliteStorage::finalRanking(int season, int period)
{
    Reader connection = reader();
    SqliteQuery query(*connection,
                      "SELECT document FROM final_rankings WHERE season = ? AND period = ?");
    query.bind(season).bind(period);
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

std::string SqliteStorage::keepFinalRanking(int season, int period, const std::string& document,
                                            int64_t createdAt)
{
    std::lock_guard lock(writerMutex_);
    {
        SqliteQuery insert(writer(), "INSERT INTO final_rankings(season, period, created_at, "
                                     "document) VALUES(?, ?, ?, ?) ON CONFLICT DO NOTHING");
        insert.bind(season).bind(period).bind(createdAt).bind(document).step();
    }
    SqliteQuery query(*writer_,
                      "SELECT document FROM final_rankings WHERE season = ? AND period = ?");
    query.bind(season).bind(period);
    return query.step() ? query.text(0) : document;
}

std::vector<SeasonSummary> SqliteStorage::seasons()
{
    Reader connection = reader();
    // Submissions are counted in a subquery, since a join would repeat a player's score for each
    // one: 300 points from 3 submissions would add up to 900.
    SqliteQuery query(*connection,
                      "SELECT s.season, COUNT(*), SUM(s.score), "
                      "(SELECT COUNT(*) FROM submissions b WHERE b.season = s.season) "
                      "FROM season_scores s GROUP BY s.season ORDER BY s.season");
    std::vector<SeasonSummary> list;
    while (query.step()) {
        list.push_back({static_cast<int>(query.integer(0)), query.integer(1), query.integer(2),
                        query.integer(3)});
    }
    return list;
}
