#pragma once
// The boot work of the loading screen, one step per frame: settings and master data, the save
// (or a new game), ads, sounds, images, the start of the ranking login, then the top screen. The screen
// owns one of these and calls update(dt) every frame; what it draws (the label) and where it
// goes next are handed in as callbacks, so the sequence runs without a window in tests.
//
// The save step: with no save file at all the previous good save ("data.prev") is adopted if
// it loads (the player is told, "DL_SAVE_RESTORED"), else a new game starts at once and is
// written. A save file that exists but cannot be read (empty, unreadable, undecodable) is
// tried five times 1.2 s apart; then "data.prev" is adopted if it loads; otherwise an empty
// file starts a new game and a damaged one shows "DL_DATA_ERROR" with two choices:
// retry (five more attempts) or a new game, which first moves the broken files aside (kept,
// named with the time). The broken files are never written meanwhile (the director saves
// nothing until a save was loaded or set up).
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
        // Starts the ranking login. The boot does not wait for it: the login goes on behind
        // the top screen (a slow or absent server never holds the game).
        std::function<void()> startLogin;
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
    void startNewGame();
    // Shows an OK notice and moves to the next step once it is closed; true (go on at once)
    // when there is nobody to show it to.
    bool showNoticeThenGoOn(const char* key);
    void showDataError();
    void onDataErrorRetry();
    void onDataErrorNewGame();

    Callbacks callbacks_;
    int step_ = 0;
    bool running_ = true;
    int retries_ = 0;
    bool dataError_ = false;
    float delay_ = 0.0f;
};
