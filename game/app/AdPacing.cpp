/*
 * Spaces interstitials by the injected clock and the time of the last one.
 */
#include "game/app/AdPacing.h"

#include "game/ads/AdManager.h"

bool AdPacing::isInterstitialAdPermit() const
{
    // The start value 0 permits the first at once; after one at 1000, 1179 is refused and 1180
    // permitted.
    return now_() - lastInterstitialTime_ >= kInterstitialInterval;
}

void AdPacing::onShowInterstitialAd()
{
    lastInterstitialTime_ = now_();
}

void AdPacing::showInterstitial()
{
    AdManager& ads = AdManager::getInstance();
    if (ads.isInterstitialAdReady() && isInterstitialAdPermit()) {
        ads.playInterstitialAd();
        onShowInterstitialAd();
    }
}
