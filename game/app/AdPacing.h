#pragma once
// How often the interstitial may show: at most once every kInterstitialInterval seconds, and
// only when one is loaded (the ad manager says so).
#include <cstdint>
#include <functional>

class AdPacing
{
  public:
    static constexpr int kInterstitialInterval = 180;

    // now: seconds since the epoch.
    explicit AdPacing(std::function<int64_t()> now) : now_(std::move(now)) {}

    bool isInterstitialAdPermit() const;
    // An interstitial was shown now: the next waits the interval.
    void onShowInterstitialAd();
    // Shows the loaded interstitial when the interval has passed.
    void showInterstitial();

  private:
    std::function<int64_t()> now_;
    int64_t lastInterstitialTime_ = 0;
};
