#pragma once
// What the ranking server keeps, behind one interface with two back ends side by side:
// SqliteStorage (one file, one process) and PgStorage (one PostgreSQL database shared by any
// number of server processes, which then keep no state of their own but caches).
//
// Contracts both back ends keep (the storage tests run the same cases against both):
// - Every method may be called from many threads at once.
// - A failure of the database throws StorageError; nothing is half written (each change is
//   one transaction).
// - addScore is idempotent on (uid, scoreId): a repeat changes nothing and reports
//   added = false with the user's current season score. An answered addScore is on disk:
//   it survives the server being killed.
// - The ranking of a period orders by the period's points, highest first, and puts the user
//   who reached an equal total earlier (the earlier last submission) first.
// - Only bound parameters reach SQL; no text of a request is ever spliced into a statement.
#include "server/UserKeys.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// ReadOnly (the admin commands): an existing database is opened without writing anything to
// it, a missing one is refused, and every change throws StorageError.
enum class StorageAccess
{
    ReadWrite,
    ReadOnly
};

class StorageError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

struct StoredUser
{
    std::string uid;
    std::string keyDigest; // the SHA-256 digest bytes as stored
    int64_t seasonScore = 0; // the user's points in the season findUser was asked about
};

struct ScoreSubmission
{
    std::string uid;
    int64_t scoreId = 0;
    int season = 0;
    int period = 0;
    int64_t points = 0;
    std::string partyJson; // compact JSON array of trimmed heroes
    int64_t submittedAt = 0;
};

struct ScoreOutcome
{
    bool added = false;
    int64_t seasonScore = 0;
};

struct RankingEntry
{
    std::string uid;
    int64_t score = 0;
    std::string partyJson;
};

struct SeasonSummary
{
    int season = 0;
    int64_t players = 0;
    int64_t points = 0;
    int64_t submissions = 0;
};

class Storage
{
  public:
    virtual ~Storage() = default;

    // The user whose key has this digest, with its points in `season` (one look-up, as
    // every call needs both); nullopt when there is none.
    virtual std::optional<StoredUser> findUser(const KeyDigest& digest, int season) = 0;
    // The same as findUser when the answer is in memory, without waiting for anything (called
    // on the I/O threads); nullopt when it is not (the caller then asks findUser).
    virtual std::optional<StoredUser> cachedUser(const KeyDigest&, int) { return std::nullopt; }
    // Adds a user; false (and nothing stored) when the uid is already taken.
    virtual bool createUser(const std::string& uid, const KeyDigest& digest,
                            int64_t createdAt) = 0;
    virtual ScoreOutcome addScore(const ScoreSubmission& submission) = 0;
    // The user's points in the season (0 when none).
    virtual int64_t seasonScore(const std::string& uid, int season) = 0;
    // The first `limit` entries of the period's ranking, in rank order.
    virtual std::vector<RankingEntry> topEntries(int season, int period, int limit) = 0;
    // The final document of a closed period, once one has been kept.
    virtual std::optional<std::string> finalRanking(int season, int period) = 0;
    // Keeps `document` as the closed period's final one unless another process kept one
    // first; answers the document that is kept.
    virtual std::string keepFinalRanking(int season, int period, const std::string& document,
                                         int64_t createdAt) = 0;
    // Every season that has scores, in order.
    virtual std::vector<SeasonSummary> seasons() = 0;
};
