// The per-frame scheduler: priorities, entries added or removed while it runs, timed calls.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

class SchedulerTest : public EngineTest
{
};

TEST_F(SchedulerTest, LowerPrioritiesRunFirstTiesInOrderScheduled)
{
    Scheduler& s = Director::getInstance().getScheduler();
    std::string order;
    // Only the addresses matter: they act as four distinct owners, which lets all entries share
    // the key "k".
    int owners[4];
    // Priorities are given as 5, -3, 5, 0 on purpose. Sorted they run as -3, 0, 5, 5, and the tie
    // keeps b before c, hence "a0bc".
    s.schedule([&](float) { order += "b"; }, &owners[0], "k", 5);
    s.schedule([&](float) { order += "a"; }, &owners[1], "k", -3);
    s.schedule([&](float) { order += "c"; }, &owners[2], "k", 5);
    s.schedule([&](float) { order += "0"; }, &owners[3], "k", 0);
    step();
    EXPECT_EQ(order, "a0bc");
    // The callbacks refer to local variables, so their entries have to go before this function
    // returns.
    for (auto& o : owners) {
        s.unscheduleAll(&o);
    }
}

TEST_F(SchedulerTest, ChangesDuringAnUpdateTakeEffectSafely)
{
    Scheduler& s = Director::getInstance().getScheduler();
    int a = 0, b = 0, late = 0;
    int ownerA, ownerB, ownerLate;
    s.schedule(
        [&](float) {
            // Only the first run changes the schedule; otherwise a new entry would be requested
            // every frame.
            if (++a == 1) {
                s.unschedule(&ownerB, "b");                             // later this frame
                s.schedule([&](float) { ++late; }, &ownerLate, "late"); // from the next frame
            }
        },
        &ownerA, "a");
    // Same default priority as the first entry but scheduled after it, so its turn has not come
    // when it is removed and b stays 0.
    s.schedule([&](float) { ++b; }, &ownerB, "b");
    step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(late, 0);
    step();
    EXPECT_EQ(late, 1);
    s.unscheduleAll(&ownerA);
    s.unscheduleAll(&ownerLate);
}

TEST_F(SchedulerTest, TimedCallsKeepTheirRhythm)
{
    auto node = Node::create();
    scene->addChild(node);
    std::vector<int> frames;
    int frame = 0;
    // At 60 frames a second 0.25 s is 15 frames. The last argument counts repeats after the first
    // call, so nothing may follow frame 45, although the loop runs to 120.
    node->schedule([&](float) { frames.push_back(frame); }, "every quarter", 0.25f, 2);
    int onceAt = -1;
    node->scheduleOnce([&](float) { onceAt = frame; }, 0.5f, "once");
    for (frame = 1; frame <= 120; ++frame) {
        step();
    }
    EXPECT_EQ(frames, (std::vector<int>{15, 30, 45})) << "first call plus two repeats";
    EXPECT_EQ(onceAt, 30);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, DestroyedNodesLeaveNoEntries)
{
    Scheduler& s = Director::getInstance().getScheduler();
    // Entries that exist before the test are allowed for by comparing against this count.
    size_t before = s.getEntryCount();
    {
        auto node = Node::create();
        scene->addChild(node);
        node->scheduleUpdate();
        node->schedule([](float) {}, "x");
        EXPECT_EQ(s.getEntryCount(), before + 2);
        // Drops the parent's reference; the end of the block drops the local one, which destroys
        // the node without any explicit unscheduling.
        node->removeFromParent();
    }
    step();
    EXPECT_EQ(s.getEntryCount(), before);
}

} // namespace
