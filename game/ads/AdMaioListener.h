#pragma once
// Receives the maio plugin's events: a video watched to the end (not skipped) pays its reward
// when it is closed; every other event is ignored.
#include "platform/AdPlatform.h"

class AdMaioListener : public MaioListener
{
  public:
    void onFinishedAd(int playTime, bool skipped, int duration, const std::string& zoneId) override;
    void onClosedAd(const std::string& zoneId) override;

    // Whether the last maio video was watched to the end; false at start.
    static bool isVideoCompleted() { return videoCompleted_; }
    static void resetVideoCompleted() { videoCompleted_ = false; }

  private:
    static inline bool videoCompleted_ = false;
};
