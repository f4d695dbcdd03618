#pragma once
// What either back end must show after carrying over the database that the layout tests
// write with seasons counted from 1: user aaaaaaaaaaaaaaaa with 30 points in period 4 of
// season 1 and 70 in period 4 of season 2 (score_ids 1 and 2), and a final document of each.
#include "server/storage/Storage.h"

#include <gtest/gtest.h>

inline void expectSeasonsCountedFromZero(Storage& storage)
{
    EXPECT_EQ(storage.seasonScore("aaaaaaaaaaaaaaaa", 0), 30);
    EXPECT_EQ(storage.seasonScore("aaaaaaaaaaaaaaaa", 1), 70);
    EXPECT_EQ(storage.finalRanking(0, 4), std::optional<std::string>("{\"first\":1}"));
    EXPECT_EQ(storage.finalRanking(1, 4), std::optional<std::string>("{\"second\":1}"));
    ASSERT_EQ(storage.topEntries(1, 4, 10).size(), 1u);
    EXPECT_EQ(storage.topEntries(1, 4, 10)[0].score, 70);
    EXPECT_FALSE(storage.addScore({"aaaaaaaaaaaaaaaa", 2, 1, 4, 70, "[]", 7}).added);
}
