#include "engine/base/Random.h"
#include "game/ads/AdManager.h"
#include "platform/DesktopAdPlatform.h"

#include <gtest/gtest.h>

namespace {

class DesktopAdPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ads.reset();
        ads.setPlatform(&platform);
        ads.setRewardCallback([this] { ++rewards; });
        Random::getInstance().seed(5);
    }
    void TearDown() override { ads.reset(); }

    // No real time passes: run(1.0f) is about sixty updates of 1/60 s.
    void run(float seconds)
    {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            platform.update(1.0f / 60);
        }
    }

    AdManager& ads = AdManager::getInstance();
    DesktopAdPlatform platform;
    int rewards = 0;
};

// Both networks must behave alike: a watched video pays once, a skipped one pays nothing.
TEST_F(DesktopAdPlatformTest, RewardedVideoFinishesOrIsSkipped)
{
    struct Case
    {
        int network;
        bool skip;
        const char* outcome;
        int rewards;
    };
    const Case cases[] = {
        {AdManager::kRewardAdMob, false, "finished", 1},
        {AdManager::kRewardAdMob, true, "skipped", 0},
        {AdManager::kRewardMaio, false, "finished", 1},
        {AdManager::kRewardMaio, true, "skipped", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.network) + (c.skip ? " skipped" : " watched"));
        rewards = 0;
        // Loads at least once, so a case starts with a fresh load even when the case before it
        // used the same network.
        do {
            ads.loadRewardVideoAny();
        } while (ads.getRewardNetwork() != c.network);
        EXPECT_FALSE(ads.isRewardVideoReady());
        run(DesktopAdPlatform::kLoadSeconds + 0.1f);
        ASSERT_TRUE(ads.isRewardVideoReady());
        ads.playRewardVideo();
        ASSERT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::RewardVideo);
        EXPECT_NE(platform.getOverlayLabel().find("TEST VIDEO"), std::string::npos);
        EXPECT_EQ(platform.getVideoSecondsLeft(), 5);
        if (c.skip) {
            // One second into a five-second video, so the skip comes well before the natural end.
            run(1.0f);
            platform.pressSkip();
        } else {
            run(DesktopAdPlatform::kVideoSeconds + 0.1f);
        }
        EXPECT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::None);
        EXPECT_EQ(platform.getLastVideoOutcome(), c.outcome);
        EXPECT_EQ(rewards, c.rewards);
    }
}

TEST_F(DesktopAdPlatformTest, InterstitialOverlayClosesAndReloads)
{
    do {
        ads.loadInterstitialAd();
    } while (ads.getInterstitialNetwork() != AdManager::kInterNend);
    EXPECT_FALSE(ads.isInterstitialAdReady());
    run(DesktopAdPlatform::kLoadSeconds + 0.1f);
    ASSERT_TRUE(ads.isInterstitialAdReady());
    ads.playInterstitialAd();
    EXPECT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::Interstitial);
    // Closing a nend ad makes the manager draw again, so the old ad's readiness must not carry
    // over.
    platform.pressClose();
    EXPECT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::None);
    EXPECT_FALSE(ads.isInterstitialAdReady()); // a new choice was made and is loading

    do {
        ads.loadInterstitialAd();
    } while (ads.getInterstitialNetwork() != AdManager::kInterAdMob);
    run(DesktopAdPlatform::kLoadSeconds + 0.1f);
    ASSERT_TRUE(ads.isInterstitialAdReady());
    ads.playInterstitialAd();
    // Playing uses up the loaded ad, so readiness falls while the overlay is still open.
    EXPECT_FALSE(ads.isInterstitialAdReady());
    platform.pressClose();
    // The test asks for no load here; waiting out the load time after the close is enough.
    run(DesktopAdPlatform::kLoadSeconds + 0.1f);
    EXPECT_TRUE(ads.isInterstitialAdReady()); // reloaded by the platform side
}

TEST_F(DesktopAdPlatformTest, BannerIsLabelledAndTheLabelsGoToTheLog)
{
    std::vector<std::string> logged;
    platform.setLog([&logged](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(platform.hasBanner());
    ads.showAnyBanner();
    EXPECT_TRUE(platform.hasBanner());
    EXPECT_EQ(platform.getBannerLabel().rfind("TEST BANNER", 0), 0u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], platform.getBannerLabel());
}

} // namespace
