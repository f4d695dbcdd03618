// Runs shared out over child processes: every record comes back whole and in run order, and a
// job that dies is reported instead of leaving a silent hole in the tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/sim/SimJobs.h"

namespace {

// The record depends on the index alone, so the test process can build the expected one again and
// compare it with what a child sent. Index 4 gives a cleared run with 4 continues, 14 floors won,
// 1 lost and the text "out of continues"; index 3 gives an uncleared run with an empty text.
SimRunRecord recordOf(int index)
{
    SimRunRecord record;
    record.run.cleared = index % 2 == 0;
    record.run.continues = index;
    record.run.floorsWon = 10 + index;
    record.run.floorsLost = index / 3;
    record.run.simSeconds = 0.1 + 0.2 * index + 1.0 / 3.0; // no short decimal form
    record.run.stopped = index % 3 == 1 ? "out of continues" : "";
    for (int f = 0; f < 3; ++f) {
        SimFloor floor;
        floor.floor = f;
        floor.wins = index + f;
        floor.losses = f;
        // Too large for 32 bits, so a transfer that narrowed it would show; the negative gold
        // below does the same for the sign.
        floor.experience = 1000000000000LL + index * 7 + f;
        floor.gold = -index;
        floor.drops = {index, f, 1, 0};
        floor.levels = f * 2;
        record.floors.push_back(floor);
        record.floorFrames.push_back(600 * index + f);
    }
    return record;
}

void expectSame(const SimRunRecord& a, const SimRunRecord& b)
{
    EXPECT_EQ(a.run.cleared, b.run.cleared);
    EXPECT_EQ(a.run.continues, b.run.continues);
    EXPECT_EQ(a.run.floorsWon, b.run.floorsWon);
    EXPECT_EQ(a.run.floorsLost, b.run.floorsLost);
    EXPECT_EQ(a.run.simSeconds, b.run.simSeconds) << "to the last bit";
    EXPECT_EQ(a.run.stopped, b.run.stopped);
    // A fatal check leaves this function at once, so the loop below can index both lists by the
    // length of the first.
    ASSERT_EQ(a.floors.size(), b.floors.size());
    EXPECT_EQ(a.floorFrames, b.floorFrames);
    for (size_t f = 0; f < a.floors.size(); ++f) {
        EXPECT_EQ(a.floors[f].wins, b.floors[f].wins);
        EXPECT_EQ(a.floors[f].losses, b.floors[f].losses);
        EXPECT_EQ(a.floors[f].experience, b.floors[f].experience);
        EXPECT_EQ(a.floors[f].gold, b.floors[f].gold);
        EXPECT_EQ(a.floors[f].drops, b.floors[f].drops);
        EXPECT_EQ(a.floors[f].levels, b.floors[f].levels);
    }
}

TEST(SimJobsTest, RecordsComeBackWholeAndInRunOrder)
{
    // Changes only if the callback runs in this process, since a child would write to its own
    // copy. Eleven runs also give 4 jobs unequal shares.
    int reported = 0;
    SimJobs::Outcome outcome =
        SimJobs::play(11, 4, recordOf, [&reported](int done) { reported = done; });
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    ASSERT_EQ(outcome.records.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        expectSame(outcome.records[static_cast<size_t>(i)], recordOf(i));
    }
    EXPECT_EQ(reported, 11);
}

TEST(SimJobsTest, AJobThatDiesIsReported)
{
    SimJobs::Outcome outcome = SimJobs::play(
        6, 3,
        [](int index) {
            if (index == 4) {
                std::_Exit(3); // the job of runs 1 and 4 dies before run 4 is sent
            }
            return recordOf(index);
        },
        [](int) {});
    // The message counts runs from one, so index 4 is run 5. Index 5 belongs to another job but
    // lies after the gap, so just records 0 to 3 are kept.
    EXPECT_EQ(outcome.error, "run 5 did not come back from its job");
    ASSERT_EQ(outcome.records.size(), 4u) << "the runs before the missing one";
}

} // namespace
