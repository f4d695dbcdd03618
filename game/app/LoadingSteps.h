#pragma once
// The boot work of the loading screen, one step per frame: settings and master data, the save
// (or a new game), ads, sounds, images, the ranking login, then the top screen. The screen
// owns one of these and calls update(dt) every frame; what it draws (the label) and where it
// goes next are handed in as callbacks, so the sequence runs without a window in tests.
//
// The save step retries: a missing or empty save is tried five times 1.2 s apart and then a
// new game starts; a save that does not decode is tried five times and then the
// "DL_DATA_ERROR" notice is shown, whose OK tries five more times. The broken file is never
// written meanwhile (the director saves nothing until a save was loaded or set up).
#include <functional>
#include <string>

class LoadingSteps
{
  public:
    static constexpr int kLastStep = 9;
    static constexpr int kMaxRetries = 4;
    static constexpr float kRetryDelay = 1.2f;
    static constexpr float kDialogRetryDelay = 0.1f;

    struct Callbacks
    {
        std::function<void(const std::string&)> setLabel;
        std::function<void()> preloadImage;
        // Logs in to the ranking server and calls done once, whatever the outcome.
        std::function<void(std::function<void()> done)> callLogin;
        std::function<void()> openTopScene;
    };

    explicit LoadingSteps(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

    void update(float dt);

    int getStep() const { return step_; }
    bool isRunning() const { return running_; }
    int getRetries() const { return retries_; }
    bool hasDataError() const { return dataError_; }
    float getDelay() const { return delay_; }
    bool isFinished() const { return step_ > kLastStep; }

  private:
    // Runs the current step; true when the sequence moves to the next one.
    bool execLoad();
    bool loadSave();
    void onDataErrorOk();

    Callbacks callbacks_;
    int step_ = 0;
    bool running_ = true;
    int retries_ = 0;
    bool dataError_ = false;
    float delay_ = 0.0f;
};
