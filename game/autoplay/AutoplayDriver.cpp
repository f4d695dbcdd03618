/*
 * Runs a queue of steps against the live game, one update per frame, by feeding touches and the
 * back key to the engine's dispatchers. Each update first notes which scene is showing and for how
 * long, then moves a running tap along, and only then lets the current step's actions act. Actions
 * are closures that poll: they look at the screen through the driver, act or leave a reason, and
 * are called again next frame while pending. They share one cached look at the screen and one
 * finger, so an action runs only while no tap is down.
 */
#include "game/autoplay/AutoplayDriver.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// A screen counts as settled once it stayed the same this long: slides and opening
// animations are over and its buttons are where they will stay.
constexpr float kSettleSeconds = 0.6f;
// A finger rests this many frames on the glass before it lifts.
constexpr int kTapFrames = 3;


} // namespace

AutoplayDriver::AutoplayDriver(Options options) : options_(std::move(options)) {}

void AutoplayDriver::update(float dt)
{
    // The look kept from the last frame may describe widgets that have since moved or gone.
    forgetScreen();
    if (finished_) {
        return;
    }
    // A transition counts as no scene, so the scene after it is seen as new and its settling time
    // starts from zero. The address is only compared, never followed.
    const void* scene = Director::getInstance().isInTransition()
                            ? nullptr
                            : Director::getInstance().getRunningScene().get();
    if (scene != lastScene_) {
        if (std::getenv("SABLECREST_AUTOPLAY_DEBUG")) {
            std::fprintf(stderr, "autoplay: screen %s after %.2f s\n", sceneKind().c_str(),
                         sceneStableTime_);
        }
        lastScene_ = scene;
        sceneStableTime_ = 0.0f;
    } else {
        sceneStableTime_ += dt;
    }
    // The picture comes before the actions, so it shows the settled screen before this frame's
    // action can change it. The tap moves on before them too, so an action waiting for the finger
    // to lift can run in the same frame.
    takeScreenshotOfNewScene();
    updateTap();
    if (current_ >= steps_.size()) {
        finished_ = true;
        std::printf("autoplay: all %zu steps done\n", steps_.size());
        std::fflush(stdout);
        return;
    }
    if (!stepStarted_) {
        startStep();
    }
    stepTime_ += dt;
    actionTime_ += dt;
    Step& step = steps_[current_];
    // Quick actions can finish several to a frame. One that starts a tap ends the loop, and the
    // next action waits until the finger is up.
    while (action_ < step.actions.size() && !isTapping()) {
        // The previous action may have changed the screen, so each one looks afresh.
        forgetScreen();
        Status status = step.actions[action_](*this);
        if (status == Status::Pending) {
            break;
        }
        if (status == Status::Failed) {
            failure_ = "step \"" + step.name + "\" failed" +
                       (actionFailure_.empty() ? std::string() : ": " + actionFailure_);
            break;
        }
        ++action_;
        actionTime_ = 0.0f;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - stepWallStart_).count();
    // Both clocks must run out. With a time-out of 180 s and a minimum of 60 real seconds, a run
    // at ten times real speed passes 180 s of game time after 18 real seconds but fails only after
    // 60. A failure already reported by an action is kept.
    if (failure_.empty() && stepTime_ > step.timeout && wall >= options_.minStepWallSeconds) {
        failure_ = "step \"" + step.name + "\" did not finish within " +
                   std::to_string(static_cast<int>(step.timeout)) + " s" +
                   (actionFailure_.empty() ? std::string() : " (" + actionFailure_ + ")");
    }
    if (!failure_.empty()) {
        finished_ = true;
        std::printf("autoplay: FAILED %s\n", failure_.c_str());
        printButtons();
        if (!options_.screenshotDir.empty() && options_.saveScreenshot) {
            std::string path =
                (std::filesystem::path(options_.screenshotDir) / "failed.png").string();
            options_.saveScreenshot(path);
            std::printf("autoplay: the screen at the failure: %s\n", path.c_str());
        }
        std::fflush(stdout);
        return;
    }
    // A step ending in a tap stays open until the finger lifts, so the next step never starts with
    // it down.
    if (action_ >= step.actions.size() && !isTapping()) {
        finishStep();
    }
}

void AutoplayDriver::printButtons() const
{
    const NodePtr& dialog = this->dialog();
    std::string line = "autoplay: buttons on " + sceneKind() +
                       (dialog ? " (under " + UiProbe::kindOf(*dialog) + ")" : std::string()) + ":";
    for (const UiTarget& target : targets()) {
        char at[48];
        std::snprintf(at, sizeof at, " at %.0f,%.0f", target.centre.x, target.centre.y);
        line += " [" + target.kind + " \"" + target.name + "\" \"" + target.text + "\"" + at + "]";
    }
    std::printf("%s\n", line.c_str());
}

// Clears the failure detail and notes as well as the clocks, so that the step's messages carry
// nothing from the step before.
void AutoplayDriver::startStep()
{
    stepStarted_ = true;
    action_ = 0;
    stepTime_ = 0.0f;
    stepWallStart_ = std::chrono::steady_clock::now();
    actionTime_ = 0.0f;
    actionFailure_.clear();
    notes_.clear();
}

void AutoplayDriver::finishStep()
{
    std::string line = "autoplay: step " + std::to_string(current_ + 1) + "/" +
                       std::to_string(steps_.size()) + " done: " + steps_[current_].name;
    for (const std::string& text : notes_) {
        line += " (" + text + ")";
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    ++current_;
    stepStarted_ = false;
}

void AutoplayDriver::takeScreenshotOfNewScene()
{
    if (isSettled() && lastScene_ != lastListedScene_ && std::getenv("SABLECREST_AUTOPLAY_DEBUG")) {
        lastListedScene_ = lastScene_;
        printButtons();
    }
    if (options_.screenshotDir.empty() || !options_.saveScreenshot || !isSettled() ||
        lastScene_ == lastShotScene_) {
        return;
    }
    // Noted before saving, so a failed write is not tried again every frame.
    lastShotScene_ = lastScene_;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d-", ++shots_);
    std::string path = (std::filesystem::path(options_.screenshotDir) /
                        (prefix + sceneKind() + ".png"))
                           .string();
    if (!options_.saveScreenshot(path)) {
        std::fprintf(stderr, "autoplay: could not write the screenshot %s\n", path.c_str());
    }
}

// The countdown starts at 3 when the finger goes down and drops once per update, so the lift comes
// on the third update after. Each tap gets a fresh touch id.
void AutoplayDriver::updateTap()
{
    if (tapFrames_ <= 0) {
        return;
    }
    if (--tapFrames_ == 0) {
        Director::getInstance().getTouchDispatcher().touchEnded(touchId_, tapAt_);
        ++touchId_;
    }
}

// Walks the scene only on the first request after forgetScreen. References from targets() and
// dialog() point into this cache and end with it, for instance after pressBack.
const UiProbe::Screen& AutoplayDriver::screen() const
{
    if (!screen_) {
        screen_ = UiProbe::look(Director::getInstance().getRunningScene());
    }
    return *screen_;
}

// Returns the first match as a copy, which stays valid when the cached look is dropped.
std::optional<UiTarget> AutoplayDriver::find(const Matcher& matcher) const
{
    for (const UiTarget& target : targets()) {
        if (matcher(target)) {
            return target;
        }
    }
    return std::nullopt;
}

const Node* AutoplayDriver::runningScene() const
{
    Director& director = Director::getInstance();
    return director.isInTransition() ? nullptr : director.getRunningScene().get();
}

std::string AutoplayDriver::sceneKind() const
{
    Director& director = Director::getInstance();
    ScenePtr scene = director.getRunningScene();
    if (director.isInTransition() || !scene) {
        return {};
    }
    return UiProbe::screenKindOf(*scene);
}

// Relies on the scene noted at the start of update, so a change made by an action shows here from
// the next frame on.
bool AutoplayDriver::isSettled() const
{
    return lastScene_ != nullptr && sceneStableTime_ >= kSettleSeconds;
}

bool AutoplayDriver::tap(const UiTarget& target)
{
    if (isTapping()) {
        return false;
    }
    // Copied because the target may lie in the cached screen, while the lift needs the same
    // position frames later.
    tapAt_ = target.centre;
    tapFrames_ = kTapFrames;
    Director::getInstance().getTouchDispatcher().touchBegan(touchId_, tapAt_);
    return true;
}

void AutoplayDriver::pressBack()
{
    Director::getInstance().getKeyDispatcher().keyPressed(KeyCode::Back);
    forgetScreen(); // the key may change the screen at once
}

AutoplayDriver::Matcher AutoplayDriver::byText(const std::string& text)
{
    // An empty text matches every target.
    return [text](const UiTarget& t) { return t.text.find(text) != std::string::npos; };
}

AutoplayDriver::Matcher AutoplayDriver::byName(const std::string& name)
{
    return [name](const UiTarget& t) { return t.name == name; };
}

AutoplayDriver::Matcher AutoplayDriver::byKind(const std::string& kind)
{
    return [kind](const UiTarget& t) { return t.kind == kind; };
}

AutoplayDriver::Action AutoplayDriver::waitForScene(const std::string& kind)
{
    return [kind](AutoplayDriver& d) {
        if (d.isSettled() && d.sceneKind() == kind) {
            return Status::Done;
        }
        // Only records the reason for the time-out message; the step goes on waiting.
        d.fail("waiting for the screen " + kind + ", showing " + d.sceneKind());
        return Status::Pending;
    };
}

AutoplayDriver::Action AutoplayDriver::tapButton(Matcher matcher, const std::string& what)
{
    return [matcher, what](AutoplayDriver& d) {
        if (!d.isSettled()) {
            return Status::Pending;
        }
        std::optional<UiTarget> target = d.find(matcher);
        if (!target) {
            d.fail("no button " + what + " on " + d.sceneKind());
            return Status::Pending;
        }
        d.tap(*target);
        return Status::Done;
    };
}

// Looks before checking the time, so a settled screen is searched at least once even with 0
// seconds. Settling uses up the same time: on a screen that has just appeared, 0.5 s runs out
// before the 0.6 s needed to settle.
AutoplayDriver::Action AutoplayDriver::tapIfShown(Matcher matcher, float seconds)
{
    return [matcher, seconds](AutoplayDriver& d) {
        if (d.isSettled()) {
            if (std::optional<UiTarget> target = d.find(matcher)) {
                d.tap(*target);
                return Status::Done;
            }
        }
        return d.actionTime() >= seconds ? Status::Done : Status::Pending;
    };
}

AutoplayDriver::Action AutoplayDriver::back()
{
    return [](AutoplayDriver& d) {
        if (!d.isSettled()) {
            return Status::Pending;
        }
        d.pressBack();
        return Status::Done;
    };
}

// An action that follows another in the same frame starts at zero. With frames of 0.25 s,
// wait(0.5) then ends two frames later.
AutoplayDriver::Action AutoplayDriver::wait(float seconds)
{
    return [seconds](AutoplayDriver& d) {
        return d.actionTime() >= seconds ? Status::Done : Status::Pending;
    };
}

AutoplayDriver::Action AutoplayDriver::waitUntil(std::function<bool(AutoplayDriver&)> condition,
                                                 const std::string& what)
{
    return [condition, what](AutoplayDriver& d) {
        if (condition(d)) {
            return Status::Done;
        }
        d.fail("waiting for " + what);
        return Status::Pending;
    };
}

// Tapping never finishes this action, since another dialog may still be open; it ends only on a
// look that finds none. The 0.6 s minimum, counted from the action's start, gives a dialog that is
// about to open time to appear.
AutoplayDriver::Action AutoplayDriver::closeDialogs()
{
    return [](AutoplayDriver& d) {
        if (!d.dialog()) {
            return d.actionTime() >= kSettleSeconds ? Status::Done : Status::Pending;
        }
        const std::vector<UiTarget>& buttons = d.targets();
        if (d.actionTime() >= 0.3f && !buttons.empty()) {
            d.tap(buttons.front());
        }
        return Status::Pending;
    };
}
