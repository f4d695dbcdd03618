#pragma once
// How long the screens around a run's battles keep the run waiting, in frames of 1/60 s, as the
// game steps them. The simulator plays battles without screens and waits these frames instead,
// so a run takes the simulated time it takes on the phone. A battle is on screen (its floor
// begins) the frame it is built, while the fade into it is still running; it moves from the
// frame after the fade.
#include <cstdint>

namespace SimScreenTimes {

// The loading screen (a run's start, the floor after a chapter boss): it counts down from the
// frame it is asked for, through its own fade in, 1.5 s and five steps of 0.9 s, then builds
// the battle.
constexpr int64_t kLoadingFrames = 360;
constexpr int64_t kBossLoadingFrames = kLoadingFrames;
// The auto-continue screen after a lost floor: five steps of 0.9 s and the 0.1 s stand-up,
// then the restart's battle is built.
constexpr int64_t kAutoContinueFrames = 276;
// From a battle's building to the frame it is on screen, and to its first frame (the 1 s fade
// and one frame).
constexpr int64_t kShowFrames = 0;
constexpr int64_t kFirstAdvanceFrames = 61;
// From the clear's hand-over to the top screen (the 1 s fade).
constexpr int64_t kLeaveFrames = 60;

} // namespace SimScreenTimes
