#include "game/ads/AdMaioListener.h"

#include "game/ads/AdManager.h"

void AdMaioListener::onFinishedAd(int, bool skipped, int, const std::string&)
{
    videoCompleted_ = !skipped;
}

void AdMaioListener::onClosedAd(const std::string&)
{
    if (videoCompleted_) {
        // One watched video pays once, even if the plugin reports the close twice.
        videoCompleted_ = false;
        AdManager::getInstance().rewardComplete();
    }
}
