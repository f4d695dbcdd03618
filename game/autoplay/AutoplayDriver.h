#pragma once
// Plays the game as a person would, through the engine's input only: it looks at the running
// scene (UiProbe), taps the positions of the buttons it wants, presses the back key, and waits
// for transitions and animations in the app's own (simulated, when headless) time.
//
// A run is a list of steps; a step is a list of actions run one after another, each called
// once a frame until it is done or fails. A step that does not finish within its time-out
// fails the run with a message naming the step. One line per step goes to stdout, and a
// screenshot of every screen passed to the screenshot folder (when one is given).
#include "game/autoplay/UiProbe.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AutoplayDriver
{
  public:
    enum class Status { Pending, Done, Failed };
    using Action = std::function<Status(AutoplayDriver&)>;
    // Chooses a button from what is on screen.
    using Matcher = std::function<bool(const UiTarget&)>;

    struct Step
    {
        std::string name;
        std::vector<Action> actions;
        float timeout = 180.0f; // seconds of game time
    };

    struct Options
    {
        std::string screenshotDir; // empty: no screenshots
        // Saves a screenshot to a path; the app's renderer by default.
        std::function<bool(const std::string& path)> saveScreenshot;
        // A step's time-out is in game time, but the ranking server answers in real time: on
        // a busy machine a run can pass minutes of game time while one call is on its way. A
        // step also gets at least this much real time before it fails.
        double minStepWallSeconds = 0.0;
    };

    explicit AutoplayDriver(Options options);

    void addStep(Step step) { steps_.push_back(std::move(step)); }
    size_t getStepCount() const { return steps_.size(); }
    // Called once a frame with the frame's time.
    void update(float dt);

    bool isFinished() const { return finished_; }
    bool hasFailed() const { return !failure_.empty(); }
    const std::string& getFailure() const { return failure_; }
    size_t getStepsDone() const { return current_; }

    // --- what actions use ------------------------------------------------------------------
    // What the running scene shows this frame: one walk of the tree, kept until the frame ends
    // or an action finishes (the next action looks again).
    const std::vector<UiTarget>& targets() const { return screen().targets; }
    // The top-most open dialog, or null.
    const NodePtr& dialog() const { return screen().dialog; }
    // Lists what could be tapped (printed when a step fails, to show where the run stood).
    void printButtons() const;
    std::optional<UiTarget> find(const Matcher& matcher) const;
    // The kind of the running scene ("" during a transition).
    std::string sceneKind() const;
    // True once no transition runs and the running scene has stayed the same for a moment.
    bool isSettled() const;
    // Starts a tap on a target; the finger lifts a few frames later. False while a tap runs.
    bool tap(const UiTarget& target);
    bool isTapping() const { return tapFrames_ > 0; }
    void pressBack();
    // Seconds the current action has been running.
    float actionTime() const { return actionTime_; }
    // Free-form note printed with the step's line.
    void note(const std::string& text) { notes_.push_back(text); }
    void fail(const std::string& why) { actionFailure_ = why; }
    const std::string& lastFailureDetail() const { return actionFailure_; }

    // --- ready-made actions ----------------------------------------------------------------
    static Matcher byText(const std::string& text);  // the button's text contains text
    static Matcher byName(const std::string& name);  // node name equals name
    static Matcher byKind(const std::string& kind);  // widget kind equals kind
    static Action waitForScene(const std::string& kind);
    // Whether the running screen (the scene or one of its direct children: menu screens are
    // layers in a plain scene) is a Screen; false during a transition.
    template <class Screen> bool shows() const
    {
        const Node* scene = runningScene();
        if (!scene) {
            return false;
        }
        if (dynamic_cast<const Screen*>(scene)) {
            return true;
        }
        for (const NodePtr& child : scene->getChildren()) {
            if (dynamic_cast<const Screen*>(child.get())) {
                return true;
            }
        }
        return false;
    }
    // Done once the running screen is a Screen and has settled.
    template <class Screen> static Action waitFor()
    {
        return [](AutoplayDriver& d) {
            if (d.isSettled() && d.shows<Screen>()) {
                return Status::Done;
            }
            d.fail("waiting for the screen " + UiProbe::kindOfClass(typeid(Screen)) +
                   ", showing " + d.sceneKind());
            return Status::Pending;
        };
    }
    static Action tapButton(Matcher matcher, const std::string& what);
    // Taps the button if it shows up within seconds; done either way.
    static Action tapIfShown(Matcher matcher, float seconds);
    static Action back();
    static Action wait(float seconds);
    static Action waitUntil(std::function<bool(AutoplayDriver&)> condition, const std::string& what);
    // Closes every dialog that is open by tapping its first button, until none shows for a
    // moment.
    static Action closeDialogs();

  private:
    const Node* runningScene() const;
    const UiProbe::Screen& screen() const;
    void forgetScreen() const { screen_.reset(); }
    void startStep();
    void finishStep();
    void takeScreenshotOfNewScene();
    void updateTap();

    Options options_;
    std::vector<Step> steps_;
    size_t current_ = 0;
    size_t action_ = 0;
    bool stepStarted_ = false;
    bool finished_ = false;
    std::string failure_;
    std::string actionFailure_;
    std::vector<std::string> notes_;
    float stepTime_ = 0.0f;
    std::chrono::steady_clock::time_point stepWallStart_;
    float actionTime_ = 0.0f;

    mutable std::optional<UiProbe::Screen> screen_;

    // Screen tracking.
    const void* lastScene_ = nullptr;
    float sceneStableTime_ = 0.0f;
    const void* lastShotScene_ = nullptr;
    const void* lastListedScene_ = nullptr;
    int shots_ = 0;

    // A tap in progress.
    int tapFrames_ = 0;
    Vec2 tapAt_;
    int touchId_ = 900;
};
