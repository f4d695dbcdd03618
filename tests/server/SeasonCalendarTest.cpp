/*
 * Checks how a time in seconds becomes a season and period with their end times, and how to step
 * back from a period to the one before. One test runs a table of times on and beside the
 * boundaries through at(); the other feeds previous() with results of period() and at(), down to
 * the none value.
 */
#include "server/SeasonCalendar.h"

#include <gtest/gtest.h>

namespace {

struct CalendarCase
{
    int64_t at;
    int season, period;
    int64_t periodEnd, seasonEnd;
};

// Season 0 (the game's "Season 1") starts at 1000; seasons of 100 s in 3 periods of 33 s, the
// last taking 34 s; before it there is no season (-1).
TEST(SeasonCalendarTest, SeasonsAndPeriodsFollowTheClock)
{
    SeasonCalendar calendar(1000, 100, 3);
    // Each end is the first second outside: 1032 is still period 1, 1033 already period 2. The
    // last row, 5170, is 70 s into season 41, past 66, so period 3.
    const CalendarCase cases[] = {
        {999, -1, 0, 1000, 1000},  {1000, 0, 1, 1033, 1100}, {1032, 0, 1, 1033, 1100},
        {1033, 0, 2, 1066, 1100},  {1066, 0, 3, 1100, 1100}, {1099, 0, 3, 1100, 1100},
        {1100, 1, 1, 1133, 1200},  {1000 + 100 * 41 + 70, 41, 3, 1000 + 100 * 42, 1000 + 100 * 42},
    };
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(c.at);
        SeasonPeriod p = calendar.at(c.at);
        EXPECT_EQ(p.season, c.season);
        EXPECT_EQ(p.period, c.period);
        EXPECT_EQ(p.periodEnd, c.periodEnd);
        EXPECT_EQ(p.seasonEnd, c.seasonEnd);
    }
}

TEST(SeasonCalendarTest, PreviousPeriodCrossesSeasonsAndEndsAtNone)
{
    SeasonCalendar calendar(0, 400, 4);
    SeasonPeriod p = calendar.previous(calendar.period(3, 1));
    EXPECT_EQ(p.season, 2);
    EXPECT_EQ(p.period, 4);
    EXPECT_EQ(calendar.previous(calendar.period(3, 3)).period, 2);
    EXPECT_EQ(calendar.previous(calendar.period(1, 1)).season, 0);
    EXPECT_TRUE(calendar.previous(calendar.period(0, 1)).isNone());
    EXPECT_EQ(calendar.previous(calendar.period(0, 1)).season, -1);
    EXPECT_TRUE(calendar.previous(calendar.at(-5)).isNone());
    EXPECT_TRUE(calendar.period(1, 5).isNone());
    EXPECT_TRUE(calendar.period(-1, 1).isNone());
}

} // namespace
