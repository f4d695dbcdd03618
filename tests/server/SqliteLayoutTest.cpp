// A database written by an earlier server is carried over to the current layout when opened,
// without losing a user, a score or the order of ties: the first layout's tables with row
// ids, and both earlier layouts' seasons counted from 1 (now from 0, as on the wire).
#include "RenumberedSeasons.h"
#include "ServerTestBed.h"

#include "server/storage/SqliteStorage.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

const char* const kFirstLayout = R"sql(
CREATE TABLE users(uid TEXT PRIMARY KEY, key_digest BLOB NOT NULL UNIQUE,
    created_at INTEGER NOT NULL);
CREATE TABLE submissions(id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL,
    score_id INTEGER NOT NULL, season INTEGER NOT NULL, period INTEGER NOT NULL,
    points INTEGER NOT NULL, submitted_at INTEGER NOT NULL, UNIQUE(uid, score_id));
CREATE TABLE period_scores(season INTEGER NOT NULL, period INTEGER NOT NULL,
    uid TEXT NOT NULL, score INTEGER NOT NULL, party TEXT NOT NULL,
    last_seq INTEGER NOT NULL, PRIMARY KEY(season, period, uid));
CREATE INDEX period_scores_rank ON period_scores(season, period, score DESC, last_seq);
CREATE TABLE season_scores(season INTEGER NOT NULL, uid TEXT NOT NULL,
    score INTEGER NOT NULL, PRIMARY KEY(season, uid));
CREATE TABLE final_rankings(season INTEGER NOT NULL, period INTEGER NOT NULL,
    created_at INTEGER NOT NULL, document TEXT NOT NULL, PRIMARY KEY(season, period));
INSERT INTO users VALUES('aaaaaaaaaaaaaaaa', x'01', 1);
INSERT INTO submissions(uid, score_id, season, period, points, submitted_at)
    VALUES('aaaaaaaaaaaaaaaa', 1, 3, 2, 40, 5), ('aaaaaaaaaaaaaaaa', 2, 3, 2, 60, 6);
INSERT INTO period_scores VALUES(3, 2, 'aaaaaaaaaaaaaaaa', 100, '[]', 2);
INSERT INTO season_scores VALUES(3, 'aaaaaaaaaaaaaaaa', 100);
)sql";

TEST(SqliteLayoutTest, FirstLayoutIsCarriedOverWithEveryRow)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string path = bed.dir() + "/old.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kFirstLayout, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    KeyDigest digest = UserKeys::digest("new user's key");
    {
        SqliteStorage storage(path, "normal");
        // Season 3 counted from 1 is season 2 counted from 0.
        EXPECT_EQ(storage.seasonScore("aaaaaaaaaaaaaaaa", 2), 100);
        EXPECT_EQ(storage.seasonScore("aaaaaaaaaaaaaaaa", 3), 0);
        // The old submissions are still there: repeating one adds nothing.
        ScoreSubmission repeat{"aaaaaaaaaaaaaaaa", 2, 2, 2, 60, "[]", 7};
        EXPECT_FALSE(storage.addScore(repeat).added);
        // A new user reaching the same total later ranks after the old one.
        ASSERT_TRUE(storage.createUser("bbbbbbbbbbbbbbbb", digest, 8));
        ScoreSubmission later{"bbbbbbbbbbbbbbbb", 1, 2, 2, 100, "[]", 9};
        EXPECT_EQ(storage.addScore(later).seasonScore, 100);
        std::vector<RankingEntry> top = storage.topEntries(2, 2, 10);
        ASSERT_EQ(top.size(), 2u);
        EXPECT_EQ(top[0].uid, "aaaaaaaaaaaaaaaa");
        EXPECT_EQ(top[1].uid, "bbbbbbbbbbbbbbbb");
    }
    // Opened again, the current layout is left as it is.
    SqliteStorage again(path, "normal");
    auto user = again.findUser(digest, 2);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, "bbbbbbbbbbbbbbbb");
    EXPECT_EQ(user->seasonScore, 100);
    ASSERT_EQ(again.seasons().size(), 1u);
    EXPECT_EQ(again.seasons()[0].season, 2);
}

// Layout 2: the current tables with seasons counted from 1, two seasons of one user whose
// keys would meet if they were moved one row at a time in the wrong order.
const char* const kSecondLayout = R"sql(
CREATE TABLE users(uid TEXT PRIMARY KEY, key_digest BLOB NOT NULL UNIQUE,
    created_at INTEGER NOT NULL);
CREATE TABLE submissions(uid TEXT NOT NULL, score_id INTEGER NOT NULL, seq INTEGER NOT NULL,
    season INTEGER NOT NULL, period INTEGER NOT NULL, points INTEGER NOT NULL,
    submitted_at INTEGER NOT NULL, PRIMARY KEY(uid, score_id)) WITHOUT ROWID;
CREATE TABLE period_scores(season INTEGER NOT NULL, period INTEGER NOT NULL, uid TEXT NOT NULL,
    score INTEGER NOT NULL, party TEXT NOT NULL, last_seq INTEGER NOT NULL,
    PRIMARY KEY(season, period, uid)) WITHOUT ROWID;
CREATE INDEX period_scores_rank ON period_scores(season, period, score DESC, last_seq);
CREATE TABLE season_scores(season INTEGER NOT NULL, uid TEXT NOT NULL, score INTEGER NOT NULL,
    PRIMARY KEY(season, uid)) WITHOUT ROWID;
CREATE TABLE final_rankings(season INTEGER NOT NULL, period INTEGER NOT NULL,
    created_at INTEGER NOT NULL, document TEXT NOT NULL, PRIMARY KEY(season, period));
INSERT INTO users VALUES('aaaaaaaaaaaaaaaa', x'01', 1);
INSERT INTO submissions VALUES('aaaaaaaaaaaaaaaa', 1, 1, 1, 4, 30, 5),
    ('aaaaaaaaaaaaaaaa', 2, 2, 2, 4, 70, 6);
INSERT INTO period_scores VALUES(1, 4, 'aaaaaaaaaaaaaaaa', 30, '[]', 1),
    (2, 4, 'aaaaaaaaaaaaaaaa', 70, '[]', 2);
INSERT INTO season_scores VALUES(1, 'aaaaaaaaaaaaaaaa', 30), (2, 'aaaaaaaaaaaaaaaa', 70);
INSERT INTO final_rankings VALUES(1, 4, 9, '{"first":1}'), (2, 4, 9, '{"second":1}');
PRAGMA user_version = 2;
)sql";

TEST(SqliteLayoutTest, SeasonsCountedFromOneAreRenumberedFromZero)
{
    ServerTestBed bed(Backend::Sqlite);
    std::string path = bed.dir() + "/second.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kSecondLayout, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    for (int open = 0; open < 2; ++open) { // the second opening changes nothing more
        SqliteStorage storage(path, "normal");
        expectSeasonsCountedFromZero(storage);
    }
}

} // namespace
