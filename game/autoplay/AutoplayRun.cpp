#include "game/autoplay/AutoplayRun.h"

#include "engine/app/App.h"
#include "engine/core/Director.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/autoplay/AutoplayScript.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<AutoplayDriver> driver;
const char kScheduleKey[] = "autoplay";
// Wall time of the whole run and of the driver's own looking and deciding, so that a run says
// what the autoplay costs beside the game's own work.
Clock::time_point runStart;
Clock::duration driverTime{};

void printCost()
{
    double total = std::chrono::duration<double>(Clock::now() - runStart).count();
    double probing = std::chrono::duration<double>(driverTime).count();
    double game = total - probing;
    std::printf("autoplay: %.2f s in all, %.2f s of it the autoplay's probing; the run takes "
                "%.2f x the game's own work\n",
                total, probing, game > 0 ? total / game : 0.0);
    std::fflush(stdout);
}

} // namespace

void AutoplayRun::install(const std::string& screenshotDir)
{
    AutoplayDriver::Options options;
    options.screenshotDir = screenshotDir;
    options.minStepWallSeconds = 60.0;
    if (!screenshotDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(screenshotDir, error);
    }
    options.saveScreenshot = [](const std::string& path) {
        return App::getInstance().saveScreenshot(path);
    };
    driver = std::make_unique<AutoplayDriver>(options);
    runStart = Clock::now();
    driverTime = {};
    AutoplayScript::addSteps(*driver);
    std::printf("autoplay: %zu steps to play%s%s\n", driver->getStepCount(),
                screenshotDir.empty() ? "" : "; screenshots go to ", screenshotDir.c_str());
    std::fflush(stdout);
    // The driver runs after everything else of the frame (a high priority number runs last),
    // so it sees the screen as the frame left it.
    Director::getInstance().getScheduler().schedule(
        [](float dt) {
            if (!driver || driver->isFinished()) {
                return;
            }
            Clock::time_point start = Clock::now();
            driver->update(dt);
            driverTime += Clock::now() - start;
            if (driver->isFinished()) {
                printCost();
                App::getInstance().setExitCode(driver->hasFailed() ? 1 : 0);
                App::getInstance().requestQuit();
            }
        },
        &driver, kScheduleKey, 1000);
}

int AutoplayRun::finish(int appStatus)
{
    if (!driver) {
        return appStatus;
    }
    if (!driver->isFinished()) {
        std::printf("autoplay: FAILED the game ended after %zu of %zu steps\n",
                    driver->getStepsDone(), driver->getStepCount());
        driver->printButtons();
        std::fflush(stdout);
        return 1;
    }
    // A failed run overrides the app's status; otherwise that status passes through, even when
    // non-zero.
    return driver->hasFailed() ? 1 : appStatus;
}
