#pragma once
// A platform double for tests: it records every call as a line of text ("showAdMobBanner a1"),
// answers the readiness queries with what the test set, and lets the test play out the ad
// events (a nend ad loading or being dismissed, a maio or AdMob video finishing or skipped).
// Analytics events land in its sink.
#include "platform/AdPlatform.h"
#include "platform/AnalyticsSink.h"

#include <memory>
#include <string>
#include <vector>

class TestAdPlatform : public AdPlatform
{
  public:
    class FullBoard : public NendFullBoardAd
    {
      public:
        FullBoard(TestAdPlatform& owner) : owner_(owner) {}
        void load() override { owner_.calls.push_back("nendFullBoard.load"); }
        void show() override { owner_.calls.push_back("nendFullBoard.show"); }

      private:
        TestAdPlatform& owner_;
    };

    void showAdMobBanner(const std::string& id) override { log("showAdMobBanner", id); }
    void loadAdMobInterstitial(const std::string& id) override { log("loadAdMobInterstitial", id); }
    int isAdMobInterstitialReady() override { return adMobInterstitialReady ? 1 : 0; }
    void playAdMobInterstitial() override { log("playAdMobInterstitial", ""); }
    void loadAdMobRewardAd(const std::string& id) override { log("loadAdMobRewardAd", id); }
    int isAdMobRewardReady() override { return adMobRewardReady ? 1 : 0; }
    void playAdMobRewardVideo() override { log("playAdMobRewardVideo", ""); }
    void initGA(const std::string& trackingId) override
    {
        log("initGA", trackingId);
        analytics.setTrackingId(trackingId);
    }
    void sendGA(const std::string& category, const std::string& action, const std::string& label,
                int value) override
    {
        analytics.record({category, action, label, value});
    }

    void createNendBannerBottom(const std::string& apiKey, const std::string& spotId,
                                bool adjust) override
    {
        log("createNendBannerBottom", apiKey + " " + spotId + (adjust ? " adjust" : ""));
    }
    std::shared_ptr<NendFullBoardAd> createNendFullBoard(const std::string& spotId,
                                                         const std::string& apiKey) override
    {
        log("createNendFullBoard", spotId + " " + apiKey);
        lastFullBoard = std::make_shared<FullBoard>(*this);
        return lastFullBoard;
    }

    void maioSetAdTestMode(bool on) override { log("maioSetAdTestMode", on ? "1" : "0"); }
    void maioStart(const std::string& mediaId, MaioListener* listener) override
    {
        log("maioStart", mediaId);
        maioListener = listener;
    }
    bool maioCanShow() override { return maioReady; }
    void maioShow() override { log("maioShow", ""); }

    // Plays a maio video to its end (or skips it) and closes it.
    void finishMaioVideo(bool skipped)
    {
        if (maioListener) {
            maioListener->onFinishedAd(30, skipped, 30, "zone");
            maioListener->onClosedAd("zone");
        }
    }
    void finishAdMobVideo(int completed) { endAdmobReward(completed); }

    bool adMobInterstitialReady = false;
    bool adMobRewardReady = false;
    bool maioReady = false;
    MaioListener* maioListener = nullptr;
    std::shared_ptr<FullBoard> lastFullBoard;
    std::vector<std::string> calls;
    AnalyticsSink analytics;

  private:
    void log(const std::string& name, const std::string& argument)
    {
        calls.push_back(argument.empty() ? name : name + " " + argument);
    }
};
