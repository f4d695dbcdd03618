/*
 * Keeps the ranking's users, scores and final documents in PostgreSQL, with a cache of users and
 * season totals in memory. Methods that need the database hand a piece of work to
 * withConnection(), which borrows a connection through acquire() and gives it back through
 * release(). findUser() and addScore() feed the cache that cachedUser() answers from. Once the
 * object is built, mutex_ guards the pool and cacheMutex_ the two cache maps; neither is taken
 * while the other is held.
 */
#include "server/storage/PgStorage.h"
#include "server/storage/SeasonRenumbering.h"

#include <chrono>
#include <cstdlib>

namespace {

// Layout 2: seasons counted from 0. The first layout had no schema_layout table and counted
// seasons from 1.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
    uid TEXT PRIMARY KEY,
    key_digest BYTEA NOT NULL UNIQUE,
    created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS submissions(
    id BIGSERIAL PRIMARY KEY,
    uid TEXT NOT NULL,
    score_id BIGINT NOT NULL,
    season INTEGER NOT NULL,
    period INTEGER NOT NULL,
    points BIGINT NOT NULL,
    submitted_at BIGINT NOT NULL,
    UNIQUE(uid, score_id));
CREATE TABLE IF NOT EXISTS period_scores(
    season INTEGER NOT NULL,
    period INTEGER NOT NULL,
    uid TEXT NOT NULL,
    score BIGINT NOT NULL,
    party TEXT NOT NULL,
    last_seq BIGINT NOT NULL,
    PRIMARY KEY(season, period, uid));
CREATE INDEX IF NOT EXISTS period_scores_rank ON period_scores(season, period, score DESC, last_seq);
CREATE TABLE IF NOT EXISTS season_scores(
    season INTEGER NOT NULL,
    uid TEXT NOT NULL,
    score BIGINT NOT NULL,
    PRIMARY KEY(season, uid));
CREATE TABLE IF NOT EXISTS final_rankings(
    season INTEGER NOT NULL,
    period INTEGER NOT NULL,
    created_at BIGINT NOT NULL,
    document TEXT NOT NULL,
    PRIMARY KEY(season, period));
CREATE TABLE schema_layout(version INTEGER NOT NULL);
INSERT INTO schema_layout VALUES(2);
)sql";

const char* const kSeasonScore =
    "SELECT score FROM season_scores WHERE season = $1::int AND uid = $2::text";

// Books a submission and both totals in one statement, so they are stored together or not at all.
// The later inserts select from ins, which is empty when this uid has already sent this score_id,
// so a repeat adds nothing. With a season total of 300, a first run of 50 points in the period
// answers 1, 350, 1; sending it again answers 0, null, 0. last_seq takes the submission's id,
// which topEntries() uses to order equal scores.
const char* const kAddScore = R"sql(
WITH ins AS (
    INSERT INTO submissions(uid, score_id, season, period, points, submitted_at)
    VALUES ($1::text, $2::bigint, $3::int, $4::int, $5::bigint, $6::bigint)
    ON CONFLICT (uid, score_id) DO NOTHING RETURNING id),
per AS (
    INSERT INTO period_scores(season, period, uid, score, party, last_seq)
    SELECT $3::int, $4::int, $1::text, $5::bigint, $7::text, id FROM ins
    ON CONFLICT (season, period, uid) DO UPDATE
    SET score = period_scores.score + EXCLUDED.score, party = EXCLUDED.party,
        last_seq = EXCLUDED.last_seq
    RETURNING 1),
sea AS (
    INSERT INTO season_scores(season, uid, score)
    SELECT $3::int, $1::text, $5::bigint FROM ins
    ON CONFLICT (season, uid) DO UPDATE SET score = season_scores.score + EXCLUDED.score
    RETURNING score)
SELECT (SELECT count(*) FROM ins), (SELECT score FROM sea), (SELECT count(*) FROM per)
)sql";

std::string_view digestBytes(const KeyDigest& digest)
{
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

int64_t integerAt(const PGresult* result, int row, int column)
{
    if (PQgetisnull(result, row, column)) {
        return 0;
    }
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

std::string textAt(const PGresult* result, int row, int column)
{
    return {PQgetvalue(result, row, column),
            static_cast<size_t>(PQgetlength(result, row, column))};
}

// A bytea column in text form ("\x0a1b...") as its bytes.
std::string bytesAt(const PGresult* result, int row, int column)
{
    size_t length = 0;
    unsigned char* raw = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column)), &length);
    std::string bytes(reinterpret_cast<const char*>(raw), raw ? length : 0);
    PQfreemem(raw);
    return bytes;
}

} // namespace

PgStorage::PgStorage(const std::string& conninfo, int maxConnections, StorageAccess access,
                     int timeoutSeconds)
    : conninfo_(conninfo), maxConnections_(std::max(1, maxConnections))
{
    settings_.timeoutSeconds = timeoutSeconds;
    settings_.readOnly = access == StorageAccess::ReadOnly;
    auto first = open();
    if (settings_.readOnly) {
        PgResult r = first->query("SELECT to_regclass('season_scores') IS NOT NULL", {});
        if (std::string(PQgetvalue(r.get(), 0, 0)) != "t") {
            throw StorageError("the PostgreSQL database holds no ranking (no server has used it)");
        }
    } else {
        createSchema(*first);
    }
    idle_.push_back(std::move(first));
    open_ = 1;
}

PgStorage::~PgStorage() = default;

// Under a lock, so that processes starting together do not trip over each other; a database
// of the current layout is only read.
void PgStorage::createSchema(PgConnection& connection)
{
    // One transaction covers the lock, the look-up and the changes. The advisory lock lasts until
    // it ends, and a failure throws before COMMIT, so closing the connection rolls the changes
    // back.
    connection.exec("BEGIN");
    connection.exec("SELECT pg_advisory_xact_lock(581920417)");
    PgResult found = connection.query("SELECT to_regclass('schema_layout') IS NOT NULL, "
                                      "to_regclass('season_scores') IS NOT NULL",
                                      {});
    bool current = std::string(PQgetvalue(found.get(), 0, 0)) == "t";
    // Worked out before kSchema runs, since that creates season_scores itself. An empty database
    // gives false for both flags and gets the tables; one with season_scores but no schema_layout
    // also gets kSeasonsFromZero; one with schema_layout is left as it is.
    bool first = std::string(PQgetvalue(found.get(), 0, 1)) == "t" && !current;
    if (!current) {
        connection.exec(kSchema);
    }
    if (first) {
        connection.exec(kSeasonsFromZero);
    }
    connection.exec("COMMIT");
}

std::unique_ptr<PgConnection> PgStorage::open()
{
    return std::make_unique<PgConnection>(conninfo_, settings_);
}

namespace {

// libpq's refusal when the server (or the role) has no connection slot left.
bool isConnectionLimit(const std::string& message)
{
    return message.find("too many connections") != std::string::npos ||
           message.find("remaining connection slots are reserved") != std::string::npos;
}

} // namespace

std::unique_ptr<PgConnection> PgStorage::acquire()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings_.timeoutSeconds);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!freed_.wait_until(lock, deadline,
                               [&] { return !idle_.empty() || open_ < maxConnections_; })) {
            throw StorageError("PostgreSQL: no connection of the pool came free within " +
                               std::to_string(settings_.timeoutSeconds) + " s");
        }
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        // The place is counted before the lock is given up, so other threads can use the pool
        // while this one connects and the limit still holds.
        ++open_;
        lock.unlock();
        try {
            return open();
        } catch (const StorageError& error) {
            lock.lock();
            --open_;
            // With no connection open there is nothing to wait for, so the refusal is passed on.
            // Otherwise the limit shrinks to what was granted: if the 21st of 32 is refused, open_
            // returns to 20 and the limit becomes 20.
            if (!isConnectionLimit(error.what()) || open_ == 0) {
                throw;
            }
            // The database allows fewer connections than the pool would open (for this role,
            // or with other processes sharing it): wait for one of those already open.
            maxConnections_ = open_;
        }
    }
}

// A null connection means one that was given up: its place is freed, and the waiter that wakes may
// open a new one.
void PgStorage::release(std::unique_ptr<PgConnection> connection)
{
    std::lock_guard lock(mutex_);
    if (connection) {
        idle_.push_back(std::move(connection));
    } else {
        --open_;
    }
    freed_.notify_one();
}

// Runs work on a borrowed connection, and a second time after reconnecting if the first failed on
// a broken one, so work must bear being repeated. addScore() does: a submission stored just before
// the connection was lost is met again as a duplicate. An error on a live connection, such as a
// statement time-out, is passed on at once.
template <class F> auto PgStorage::withConnection(F&& work)
{
    // Hands the connection back (or gives up its place) however the work ends.
    struct Lease
    {
        PgStorage& owner;
        std::unique_ptr<PgConnection> connection;
        ~Lease() { owner.release(std::move(connection)); }
    } lease{*this, acquire()};
    PgConnection& connection = *lease.connection;
    try {
        return work(connection);
    } catch (const StorageError&) {
        if (!connection.isBroken()) {
            throw;
        }
        connection.reset();
        if (connection.isBroken()) {
            // Emptying the lease makes its destructor free the place instead of returning a dead
            // connection to the pool.
            lease.connection.reset();
            throw;
        }
        return work(connection);
    }
}

namespace {

std::string totalKey(const std::string& uid, int season)
{
    return std::to_string(season) + ":" + uid;
}

} // namespace

// Answers without the database, or gives nullopt when the user or the season's total is not cached
// or the total is older than kTotalsFresh; findUser() then reads both and caches them. The lock is
// shared, so look-ups do not hold each other up.
std::optional<StoredUser> PgStorage::cachedUser(const KeyDigest& digest, int season)
{
    std::string digestKey(digestBytes(digest));
    std::shared_lock lock(cacheMutex_);
    auto user = users_.find(digestKey);
    if (user == users_.end()) {
        return std::nullopt;
    }
    auto total = totals_.find(totalKey(user->second, season));
    if (total == totals_.end() || Clock::now() - total->second.readAt > kTotalsFresh) {
        return std::nullopt;
    }
    return StoredUser{user->second, digestKey, total->second.score};
}

// Keeps a total unless a newer one is there. Say a read starts at time 1 and a score is added and
// remembered at time 2: the read's total arrives with readAt 1, the test 2 <= 1 fails, and the
// newer total stays.
void PgStorage::rememberTotal(const std::string& uid, int season, int64_t score,
                              Clock::time_point readAt)
{
    std::unique_lock lock(cacheMutex_);
    // Both maps are emptied together; a lost entry costs another database read when it is next
    // asked for.
    if (users_.size() + totals_.size() > kMaxCached) {
        users_.clear();
        totals_.clear();
    }
    CachedTotal& kept = totals_[totalKey(uid, season)];
    if (kept.readAt <= readAt) {
        kept = {score, readAt};
    }
}

std::optional<StoredUser> PgStorage::findUser(const KeyDigest& digest, int season)
{
    // Taken before the query, because the total may be as old as this moment; a time taken
    // afterwards could let it replace the total of a score added meanwhile.
    Clock::time_point readAt = Clock::now();
    std::optional<StoredUser> found = withConnection([&](PgConnection& c) -> std::optional<StoredUser> {
        PgResult r = c.query("SELECT u.uid, u.key_digest, coalesce(s.score, 0) FROM users u "
                             "LEFT JOIN season_scores s ON s.season = $2::int AND s.uid = u.uid "
                             "WHERE u.key_digest = $1::bytea",
                             {PgParam::bytes(digestBytes(digest)), season});
        if (PQntuples(r.get()) == 0) {
            return std::nullopt;
        }
        return StoredUser{textAt(r.get(), 0, 0), bytesAt(r.get(), 0, 1), integerAt(r.get(), 0, 2)};
    });
    if (found) {
        {
            std::unique_lock lock(cacheMutex_);
            // keyDigest holds the same raw bytes as the key cachedUser() builds, so its look-up
            // finds this entry.
            users_.emplace(found->keyDigest, found->uid);
        }
        rememberTotal(found->uid, season, found->seasonScore, readAt);
    }
    return found;
}

bool PgStorage::createUser(const std::string& uid, const KeyDigest& digest, int64_t createdAt)
{
    return withConnection([&](PgConnection& c) {
        // ON CONFLICT without a target covers both unique columns: a uid or a key digest already
        // in use inserts no row, and the count below is "0" instead of "1".
        PgResult r = c.query("INSERT INTO users(uid, key_digest, created_at) "
                             "VALUES($1::text, $2::bytea, $3::bigint) ON CONFLICT DO NOTHING",
                             {uid, PgParam::bytes(digestBytes(digest)), createdAt});
        return std::string(PQcmdTuples(r.get())) == "1";
    });
}

ScoreOutcome PgStorage::addScore(const ScoreSubmission& s)
{
    ScoreOutcome result = withConnection([&](PgConnection& c) {
        PgResult r = c.query(kAddScore, {s.uid, s.scoreId, s.season, s.period, s.points,
                                         s.submittedAt, s.partyJson});
        ScoreOutcome outcome;
        outcome.added = integerAt(r.get(), 0, 0) == 1;
        if (outcome.added) {
            outcome.seasonScore = integerAt(r.get(), 0, 1);
            return outcome;
        }
        // For a duplicate the statement gives no total, so the stored one is read. The caller gets
        // the current total whether or not the points were added.
        PgResult score = c.query(kSeasonScore, {s.season, s.uid});
        outcome.seasonScore = PQntuples(score.get()) ? integerAt(score.get(), 0, 0) : 0;
        return outcome;
    });
    // Committed: newer than anything a read that began before now can have seen.
    rememberTotal(s.uid, s.season, result.seasonScore, Clock::now());
    return result;
}

int64_t PgStorage::seasonScore(const std::string& uid, int season)
{
    return withConnection([&](PgConnection& c) -> int64_t {
        PgResult r = c.query(kSeasonScore, {season, uid});
        return PQntuples(r.get()) ? integerAt(r.get(), 0, 0) : 0;
    });
}

std::vector<RankingEntry> PgStorage::topEntries(int season, int period, int limit)
{
    return withConnection([&](PgConnection& c) {
        // Among equal scores the smaller last_seq comes first, so whoever made the last addition
        // earlier ranks higher. The index period_scores_rank has this same order, which lets the
        // server read the top rows without sorting the period.
        PgResult r = c.query("SELECT uid, score, party FROM period_scores "
                             "WHERE season = $1::int AND period = $2::int "
                             "ORDER BY score DESC, last_seq ASC LIMIT $3::int",
                             {season, period, limit});
        std::vector<RankingEntry> entries;
        for (int row = 0; row < PQntuples(r.get()); ++row) {
            entries.push_back(
                {textAt(r.get(), row, 0), integerAt(r.get(), row, 1), textAt(r.get(), row, 2)});
        }
        return entries;
    });
}

std::optional<std::string> PgStorage::finalRanking(int season, int period)
{
    return withConnection([&](PgConnection& c) -> std::optional<std::string> {
        PgResult r = c.query("SELECT document FROM final_rankings "
                             "WHERE season = $1::int AND period = $2::int",
                             {season, period});
        if (PQntuples(r.get()) == 0) {
            return std::nullopt;
        }
        return textAt(r.get(), 0, 0);
    });
}

// The first document stored for a period wins. Reading it back gives callers that race for the
// same period the same text, whichever of them inserted it. The read is a statement of its own so
// that it sees a row another process has just committed.
std::string PgStorage::keepFinalRanking(int season, int period, const std::string& document,
                                        int64_t createdAt)
{
    return withConnection([&](PgConnection& c) {
        c.query("INSERT INTO final_rankings(season, period, created_at, document) "
                "VALUES($1::int, $2::int, $3::bigint, $4::text) ON CONFLICT DO NOTHING",
                {season, period, createdAt, document});
        PgResult r = c.query("SELECT document FROM final_rankings "
                             "WHERE season = $1::int AND period = $2::int",
                             {season, period});
        return PQntuples(r.get()) ? textAt(r.get(), 0, 0) : document;
    });
}

std::vector<SeasonSummary> PgStorage::seasons()
{
    return withConnection([&](PgConnection& c) {
        // The submissions are counted in a subquery, since joining them would repeat a user's row
        // for each submission and inflate both the user count and the sum. A season without rows
        // in season_scores is not listed.
        PgResult r = c.query("SELECT s.season, count(*), sum(s.score), "
                             "(SELECT count(*) FROM submissions b WHERE b.season = s.season) "
                             "FROM season_scores s GROUP BY s.season ORDER BY s.season",
                             {});
        std::vector<SeasonSummary> list;
        for (int row = 0; row < PQntuples(r.get()); ++row) {
            list.push_back({static_cast<int>(integerAt(r.get(), row, 0)),
                            integerAt(r.get(), row, 1), integerAt(r.get(), row, 2),
                            integerAt(r.get(), row, 3)});
        }
        return list;
    });
}
