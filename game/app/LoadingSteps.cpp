/*
 * Runs the boot as a state machine: an update performs at most one step, and step_ picks it.
 * Loading the save is the one step that can hold the sequence, either through a delay between
 * attempts or by clearing running_ while a dialog is open. The dialog answers arrive outside
 * update, so they set running_ again and, where the boot goes on, advance step_ themselves.
 */
#include "game/app/LoadingSteps.h"

#include "game/ads/AdManager.h"
#include "game/app/GameDirector.h"
#include "game/ui/DialogPresenter.h"

#include <filesystem>

void LoadingSteps::update(float dt)
{
    if (!running_) {
        return;
    }
    // The frame that uses up the delay still returns, so the step runs on the one after. With 1.2
    // s and frames of 0.5 s, three frames count down and the fourth tries again.
    if (delay_ > 0.0f) {
        delay_ -= dt;
        return;
    }
    if (execLoad()) {
        ++step_;
    }
}

bool LoadingSteps::execLoad()
{
    GameDirector& director = GameDirector::getInstance();
    auto label = [this](const char* text) {
        if (callbacks_.setLabel) {
            callbacks_.setLabel(text);
        }
    };
    switch (step_) {
    // The label has a step of its own, so a frame can pass with the new text before the work
    // behind it blocks.
    case 0:
        label("Now Loading 1 / 3 .  ");
        return true;
    case 1:
        director.initSetting();
        return true;
    case 2:
        return loadSave();
    case 3: {
        director.initAd();
        AdManager& ads = AdManager::getInstance();
        ads.loadRewardVideoAny();
        ads.showAnyBanner();
        ads.loadInterstitialAd();
        return true;
    }
    case 4:
        label("Now Loading 2 / 3 .. ");
        return true;
    case 5:
        director.preloadSound();
        return true;
    case 6:
        label("Now Loading 3 / 3 ...");
        return true;
    case 7:
        if (callbacks_.preloadImage) {
            callbacks_.preloadImage();
        }
        return true;
    case 8:
        if (callbacks_.startLogin) {
            callbacks_.startLogin();
        }
        return true;
    case 9:
        // Cleared before the callback, so later updates do nothing; the true below still takes
        // step_ to 10, which is what isFinished tests for.
        running_ = false;
        if (callbacks_.openTopScene) {
            callbacks_.openTopScene();
        }
        return true;
    default:
        running_ = false;
        return false;
    }
}

// Returns true only when the boot may go on at once. retries_ counts the waits: four failed
// attempts take it from 0 to 4, and a fifth failure falls through to the previous save.
bool LoadingSteps::loadSave()
{
    GameDirector& director = GameDirector::getInstance();
    int code = director.loadData();
    if (code == GameDirector::kLoadOk) {
        return true;
    }
    std::error_code error;
    // If the file system query itself fails, the file counts as present, so it is tried again
    // before anything replaces it.
    bool missing = code == GameDirector::kLoadNoFile &&
                   !std::filesystem::exists(director.saveFilePath(), error) && !error;
    // Only a file that is there and cannot be read is worth waiting for; no file is no save.
    if (!missing) {
        if (code != GameDirector::kLoadNoFile) {
            // Stays set through the later attempts, so a file that was damaged once and then reads
            // as empty still leads to the dialog, not to a silent new game.
            dataError_ = true;
        }
        if (retries_ < kMaxRetries) {
            ++retries_;
            delay_ = kRetryDelay;
            return false;
        }
    }
    if (director.loadPreviousData() == GameDirector::kLoadOk) {
        dataError_ = false;
        return showNoticeThenGoOn("DL_SAVE_RESTORED");
    }
    if (!dataError_) {
        startNewGame();
        return true;
    }
    showDataError();
    return false;
}

void LoadingSteps::startNewGame()
{
    GameDirector& director = GameDirector::getInstance();
    // Must come before the save: the director writes nothing until a state was loaded or set up.
    director.setLaunchData();
    // Written at once, so a first game killed before it ever went to the background is kept.
    director.saveData();
}

bool LoadingSteps::showNoticeThenGoOn(const char* key)
{
    GameDirector& director = GameDirector::getInstance();
    DialogPresenter* dialogs = director.getDialogPresenter();
    if (!dialogs) {
        return true;
    }
    // The top screen would replace the loading screen and its dialog: wait for the OK.
    running_ = false;
    dialogs->showOkDialog(nullptr, director.getLanguage(key), [this] {
        // The false returned below kept update from counting this step, so the OK counts it.
        ++step_;
        running_ = true;
    });
    return false;
}

void LoadingSteps::showDataError()
{
    running_ = false;
    GameDirector& director = GameDirector::getInstance();
    DialogPresenter* dialogs = director.getDialogPresenter();
    if (!dialogs) {
        return;
    }
    dialogs->showYesNoDialog(nullptr, director.getLanguage("DL_DATA_ERROR"),
                             director.getLanguage("BT_RETRY"), director.getLanguage("BT_NEW_GAME"),
                             [this](int answer) {
                                 if (answer == 1) {
                                     onDataErrorRetry();
                                 } else {
                                     onDataErrorNewGame();
                                 }
                             });
}

void LoadingSteps::onDataErrorRetry()
{
    // step_ still points at the save step, so after the short delay the load starts over with a
    // full set of attempts.
    retries_ = 0;
    delay_ = kDialogRetryDelay;
    dataError_ = false;
    running_ = true;
}

void LoadingSteps::onDataErrorNewGame()
{
    GameDirector& director = GameDirector::getInstance();
    director.moveSavesAside();
    std::error_code error;
    if (std::filesystem::exists(director.saveFilePath(), error) ||
        std::filesystem::exists(director.previousSaveFilePath(), error)) {
        // A file that cannot be moved would be overwritten by the new game: ask again.
        showDataError();
        return;
    }
    dataError_ = false;
    startNewGame();
    // This runs from the dialog's answer, not from update, so nothing else would move the sequence
    // past the save step.
    ++step_;
    running_ = true;
}
