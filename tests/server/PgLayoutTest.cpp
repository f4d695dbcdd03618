// A PostgreSQL database written before seasons were counted from 0 (no schema_layout table)
// is renumbered when a server first opens it, and left alone after that.
#include "RenumberedSeasons.h"
#include "ServerTestBed.h"

#include "server/storage/PgStorage.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

namespace {

// Seasons 1 and 2 hold different points (30 and 70) and different documents, so a shift that is
// skipped or made twice shows up as a wrong value under season 0 or 1. The last_seq values 1 and 2
// match the ids that BIGSERIAL gives the two submissions in a new table.
const char* const kFirstLayout = R"sql(
CREATE TABLE users(uid TEXT PRIMARY KEY, key_digest BYTEA NOT NULL UNIQUE,
    created_at BIGINT NOT NULL);
CREATE TABLE submissions(id BIGSERIAL PRIMARY KEY, uid TEXT NOT NULL, score_id BIGINT NOT NULL,
    season INTEGER NOT NULL, period INTEGER NOT NULL, points BIGINT NOT NULL,
    submitted_at BIGINT NOT NULL, UNIQUE(uid, score_id));
CREATE TABLE period_scores(season INTEGER NOT NULL, period INTEGER NOT NULL, uid TEXT NOT NULL,
    score BIGINT NOT NULL, party TEXT NOT NULL, last_seq BIGINT NOT NULL,
    PRIMARY KEY(season, period, uid));
CREATE TABLE season_scores(season INTEGER NOT NULL, uid TEXT NOT NULL, score BIGINT NOT NULL,
    PRIMARY KEY(season, uid));
CREATE TABLE final_rankings(season INTEGER NOT NULL, period INTEGER NOT NULL,
    created_at BIGINT NOT NULL, document TEXT NOT NULL, PRIMARY KEY(season, period));
INSERT INTO users VALUES('aaaaaaaaaaaaaaaa', '\x01', 1);
INSERT INTO submissions(uid, score_id, season, period, points, submitted_at)
    VALUES('aaaaaaaaaaaaaaaa', 1, 1, 4, 30, 5), ('aaaaaaaaaaaaaaaa', 2, 2, 4, 70, 6);
INSERT INTO period_scores VALUES(1, 4, 'aaaaaaaaaaaaaaaa', 30, '[]', 1),
    (2, 4, 'aaaaaaaaaaaaaaaa', 70, '[]', 2);
INSERT INTO season_scores VALUES(1, 'aaaaaaaaaaaaaaaa', 30), (2, 'aaaaaaaaaaaaaaaa', 70);
INSERT INTO final_rankings VALUES(1, 4, 9, '{"first":1}'), (2, 4, 9, '{"second":1}');
)sql";

TEST(PgLayoutTest, SeasonsCountedFromOneAreRenumberedFromZero)
{
    ServerTestBed bed(Backend::Postgres);
    if (!bed.unavailable().empty()) {
        GTEST_SKIP() << bed.unavailable();
    }
    std::string conninfo = bed.storageArgs()[1];
    PGconn* conn = PQconnectdb(conninfo.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    // PQexec runs the whole script as one transaction and returns the result of its last command,
    // or the error that stopped it, so one status check covers all the statements.
    PGresult* made = PQexec(conn, kFirstLayout);
    EXPECT_EQ(PQresultStatus(made), PGRES_COMMAND_OK) << PQerrorMessage(conn);
    PQclear(made);
    PQfinish(conn);
    for (int open = 0; open < 2; ++open) { // the second opening changes nothing more
        // Each pass destroys its storage before the next begins, so the second opens a database
        // already counted from 0; another shift would put the 70 points under season 0, where 30
        // are expected.
        PgStorage storage(conninfo, 2);
        expectSeasonsCountedFromZero(storage);
    }
}

} // namespace
