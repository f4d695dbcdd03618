#include "game/app/LoadingSteps.h"

#include "game/ads/AdManager.h"
#include "game/app/DialogPresenter.h"
#include "game/app/GameDirector.h"

void LoadingSteps::update(float dt)
{
    if (!running_) {
        return;
    }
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
        running_ = false;
        if (callbacks_.callLogin) {
            callbacks_.callLogin([this] {
                ++step_;
                running_ = true;
            });
        } else {
            ++step_;
            running_ = true;
        }
        return false;
    case 9:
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

bool LoadingSteps::loadSave()
{
    GameDirector& director = GameDirector::getInstance();
    int code = director.loadData();
    if (code == GameDirector::kLoadOk) {
        return true;
    }
    if (code != GameDirector::kLoadNoFile) {
        dataError_ = true;
    }
    if (retries_ < kMaxRetries) {
        ++retries_;
        delay_ = kRetryDelay;
        return false;
    }
    if (!dataError_) {
        director.setLaunchData();
        return true;
    }
    running_ = false;
    DialogPresenter* dialogs = director.getDialogPresenter();
    if (dialogs) {
        dialogs->showOkDialog(nullptr, director.getLanguage("DL_DATA_ERROR"),
                              [this] { onDataErrorOk(); });
    }
    return false;
}

void LoadingSteps::onDataErrorOk()
{
    retries_ = 0;
    delay_ = kDialogRetryDelay;
    dataError_ = false;
    running_ = true;
}
