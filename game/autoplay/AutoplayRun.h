#pragma once
// `sablecrest --autoplay`: after the app has started, a driver plays the game's acceptance
// run (AutoplayScript) through the engine's input, one line per step on stdout, a screenshot
// of every screen in the screenshot folder; the app then quits with status 0 when every step
// was done and 1 with the failing step named otherwise.
#include <string>

class AutoplayRun
{
  public:
    // Frames a run may take at most (three hours of game time at 60 frames a second).
    static constexpr long kMaxFrames = 3 * 60L * 60 * 60;

    // Starts the driver; call from the app's start handler, after the first scene runs.
    static void install(const std::string& screenshotDir);
    // After the app ended: the exit status of the run (1 with a message when the app ended
    // before the driver finished, e.g. at the frame limit); appStatus when it finished.
    static int finish(int appStatus);
};
