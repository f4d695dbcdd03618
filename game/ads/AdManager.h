#pragma once
// The one door to the ad networks: a banner, interstitials and rewarded videos, each network
// chosen at random per load (AdMob through the platform side, nend and maio through their
// plugins). Ad ids come from the master data's "Resources.ad" tree: the member
// "product_id_android" in release mode and "test_id_android" otherwise (spot ids likewise).
//
// Without a platform (setPlatform(nullptr), the state at start) every call does nothing and
// every "ready" query answers false. A unit missing from the configuration gives an empty id;
// the call is still made with it.
#include "game/ads/AdMaioListener.h"
#include "game/data/DataModel.h"

#include <functional>
#include <memory>
#include <string>

class AdPlatform;
class NendFullBoardAd;

class AdManager
{
  public:
    static constexpr int kInterNend = 0;
    static constexpr int kInterAdMob = 1;
    static constexpr int kInterNone = 2;
    static constexpr int kRewardAdMob = 0;
    static constexpr int kRewardMaio = 1;

    static AdManager& getInstance();

    // The platform the calls go to; also routes its AdMob end-of-video report here.
    void setPlatform(AdPlatform* platform);
    AdPlatform* getPlatform() const { return platform_; }

    void initAdManager(const DataModelPtr& config) { config_ = config; }
    void setIsRelease(bool on) { release_ = on; }
    bool isRelease() const { return release_; }
    std::string getAdID(const std::string& unit) const;
    std::string getAdSpotID(const std::string& unit) const;

    void showAnyBanner();
    void loadInterstitialAd();
    bool isInterstitialAdReady() const;
    void playInterstitialAd();
    int getInterstitialNetwork() const { return interNetwork_; }

    void loadRewardVideoAny();
    bool isRewardVideoReady() const;
    void playRewardVideo();
    int getRewardNetwork() const { return rewardNetwork_; }
    void setRewardCallback(std::function<void()> callback)
    {
        rewardCallback_ = std::move(callback);
    }
    void rewardComplete();
    // The platform's report of the end of an AdMob rewarded video: 1 pays, others do nothing.
    void endAdmobReward(int completed);

    // Back to the state at start (tests).
    void reset();

  private:
    AdManager() = default;
    std::string readUnit(const std::string& unit, const std::string& productMember,
                         const std::string& testMember) const;
    void createFullBoard();

    DataModelPtr config_;
    int interNetwork_ = -1;
    std::shared_ptr<NendFullBoardAd> fullBoard_;
    bool fullBoardReady_ = false;
    bool fullBoardFailed_ = false;
    int rewardNetwork_ = -1;
    std::function<void()> rewardCallback_;
    bool release_ = false;
    AdPlatform* platform_ = nullptr;
    AdMaioListener maioListener_;
};
