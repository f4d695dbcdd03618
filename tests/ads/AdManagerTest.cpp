/*
 * Drives the AdManager and GAManager singletons against a TestAdPlatform that records each call as
 * a line of text, so the tests can compare the exact calls that reach the platform. The fixture
 * resets the manager, then gives it the platform, a table of ad units and a callback that counts
 * rewards. A typical test loads until the random draw gives the network it wants, plays the
 * platform's part by setting ready flags or firing listeners, and checks readiness, recorded calls
 * and the reward count. Both managers outlive a test, so each test starts and ends with a reset.
 */
#include "game/ads/AdManager.h"
#include "engine/base/Random.h"
#include "game/ads/AdMaioListener.h"
#include "game/ads/GAManager.h"
#include "platform/TestAdPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds an ad unit whose four values can all be told apart: unit("P-x", "T-x") holds the ids P-x
// and T-x and the spots P-x-spot and T-x-spot, so a wrong result shows which field was read.
DataModelPtr unit(const std::string& product, const std::string& test)
{
    DataModelPtr model = DataModel::create();
    // The value comes first and the key second, as in setData in the fixture.
    model->setString(product, "product_id_android");
    model->setString(test, "test_id_android");
    model->setString(product + "-spot", "product_spotid_android");
    model->setString(test + "-spot", "test_spotid_android");
    return model;
}

class AdManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Clears what an earlier test left in the singleton before this test's platform and config
        // go in.
        ads.reset();
        ads.setPlatform(&platform);
        DataModelPtr config = DataModel::create();
        for (const char* name : {"admob_banner", "admob_inter", "admob_reward", "nend_banner",
                                 "nend_fullboard", "maio_reward"}) {
            config->setData(unit(std::string("P-") + name, std::string("T-") + name), name);
        }
        ads.initAdManager(config);
        ads.setRewardCallback([this] { ++rewards; });
        // A fixed seed repeats the same draws on each run, so the capped loops below do not pass
        // or fail by luck.
        Random::getInstance().seed(7);
    }
    // Runs while the platform and the counter still exist; the manager holds a pointer to one and
    // a callback that captures the fixture.
    void TearDown() override { ads.reset(); }

    // Matches a whole line anywhere in the record, so neither the order nor the number of calls is
    // checked.
    bool called(const std::string& line) const
    {
        return std::find(platform.calls.begin(), platform.calls.end(), line) !=
               platform.calls.end();
    }

    // Draws loads until the network the test wants comes up (the choice is random).
    void loadInterstitialOn(int network)
    {
        // The network is checked before each draw, so nothing is loaded when the wanted one is
        // already up. The cap turns a network that never comes into a failure instead of an
        // endless loop.
        for (int i = 0; i < 100 && ads.getInterstitialNetwork() != network; ++i) {
            ads.loadInterstitialAd();
        }
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(ads.getInterstitialNetwork(), network);
    }
    void loadRewardOn(int network)
    {
        for (int i = 0; i < 100 && ads.getRewardNetwork() != network; ++i) {
            ads.loadRewardVideoAny();
        }
        ASSERT_EQ(ads.getRewardNetwork(), network);
    }

    AdManager& ads = AdManager::getInstance();
    TestAdPlatform platform;
    int rewards = 0;
};

// The mode is switched on a manager that is already configured, so the id has to be chosen at
// look-up: admob_banner gives T-admob_banner, then P-admob_banner once release is set. Unknown and
// empty names give empty strings.
TEST_F(AdManagerTest, IdsFollowTheReleaseMode)
{
    struct Case
    {
        bool release;
        const char* unitName;
        const char* id;
        const char* spot;
    };
    const Case cases[] = {
        {false, "admob_banner", "T-admob_banner", "T-admob_banner-spot"},
        {true, "admob_banner", "P-admob_banner", "P-admob_banner-spot"},
        {false, "nend_fullboard", "T-nend_fullboard", "T-nend_fullboard-spot"},
        {true, "missing_unit", "", ""},
        {true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitName);
        ads.setIsRelease(c.release);
        EXPECT_EQ(ads.getAdID(c.unitName), c.id);
        EXPECT_EQ(ads.getAdSpotID(c.unitName), c.spot);
    }
}

// Twenty draws from the fixed seed are enough for both networks to turn up at least once.
TEST_F(AdManagerTest, BannerPicksOneNetwork)
{
    for (int i = 0; i < 20; ++i) {
        ads.showAnyBanner();
    }
    EXPECT_TRUE(called("showAdMobBanner T-admob_banner"));
    EXPECT_TRUE(called("createNendBannerBottom T-nend_banner T-nend_banner-spot adjust"));
}

// No callback is involved here: flipping the platform's flag alone changes the answer, without
// another load.
TEST_F(AdManagerTest, AdMobInterstitialReadinessComesFromThePlatform)
{
    loadInterstitialOn(AdManager::kInterAdMob);
    EXPECT_TRUE(called("loadAdMobInterstitial T-admob_inter"));
    EXPECT_FALSE(ads.isInterstitialAdReady());
    platform.adMobInterstitialReady = true;
    EXPECT_TRUE(ads.isInterstitialAdReady());
    ads.playInterstitialAd();
    EXPECT_TRUE(called("playAdMobInterstitial"));
}

TEST_F(AdManagerTest, NendFullBoardLifeAndReloadAfterDismissal)
{
    loadInterstitialOn(AdManager::kInterNend);
    ASSERT_NE(platform.lastFullBoard, nullptr);
    // The spot comes before the id here, the reverse of the nend banner call.
    EXPECT_TRUE(called("createNendFullBoard T-nend_fullboard-spot T-nend_fullboard"));
    EXPECT_TRUE(called("nendFullBoard.load"));
    EXPECT_FALSE(ads.isInterstitialAdReady());
    ads.playInterstitialAd(); // not loaded yet: nothing is shown
    EXPECT_FALSE(called("nendFullBoard.show"));

    // For nend, readiness comes from the board's own callback, which the test fires by hand.
    platform.lastFullBoard->onLoadSuccess();
    EXPECT_TRUE(ads.isInterstitialAdReady());
    ads.playInterstitialAd();
    EXPECT_TRUE(called("nendFullBoard.show"));

    // Dismissal draws a new network, which may be none.
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        // Returns at once when the last dismissal drew nend again; otherwise it draws until a nend
        // board is back.
        loadInterstitialOn(AdManager::kInterNend);
        platform.lastFullBoard->onLoadSuccess();
        platform.lastFullBoard->onDismiss();
        seen.push_back(ads.getInterstitialNetwork());
        // A nend redraw is left out of the check. With AdMob the platform's flag is still false,
        // and with no network there is nothing to be ready.
        if (ads.getInterstitialNetwork() != AdManager::kInterNend) {
            EXPECT_FALSE(ads.isInterstitialAdReady());
        }
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), AdManager::kInterNone), seen.end());
}

// A failed load and a draw of no network both have to read as not ready.
TEST_F(AdManagerTest, FailedNendLoadIsNeverReady)
{
    loadInterstitialOn(AdManager::kInterNend);
    platform.lastFullBoard->onLoadFailure();
    EXPECT_FALSE(ads.isInterstitialAdReady());
    loadInterstitialOn(AdManager::kInterNone);
    EXPECT_FALSE(ads.isInterstitialAdReady());
}

TEST_F(AdManagerTest, MaioPaysOnlyWhenWatchedToTheEnd)
{
    loadRewardOn(AdManager::kRewardMaio);
    EXPECT_TRUE(called("maioSetAdTestMode 1"));
    EXPECT_TRUE(called("maioStart T-maio_reward"));
    EXPECT_FALSE(ads.isRewardVideoReady());
    platform.maioReady = true;
    EXPECT_TRUE(ads.isRewardVideoReady());
    ads.playRewardVideo();
    EXPECT_TRUE(called("maioShow"));

    // True ends the video before its end and pays nothing; false ends it as watched and pays once.
    platform.finishMaioVideo(true);
    EXPECT_EQ(rewards, 0);
    platform.finishMaioVideo(false);
    EXPECT_EQ(rewards, 1);
    platform.maioListener->onClosedAd("zone"); // a second close of the same video
    EXPECT_EQ(rewards, 1);
}

// The mode is set before the draw because loading is what starts maio, with the id of the mode
// then in force.
TEST_F(AdManagerTest, MaioInReleaseModeSkipsTestMode)
{
    ads.setIsRelease(true);
    loadRewardOn(AdManager::kRewardMaio);
    EXPECT_FALSE(called("maioSetAdTestMode 1"));
    EXPECT_TRUE(called("maioStart P-maio_reward"));
}

TEST_F(AdManagerTest, AdMobRewardPaysOnlyForOne)
{
    loadRewardOn(AdManager::kRewardAdMob);
    EXPECT_TRUE(called("loadAdMobRewardAd T-admob_reward"));
    platform.adMobRewardReady = true;
    EXPECT_TRUE(ads.isRewardVideoReady());
    ads.playRewardVideo();
    EXPECT_TRUE(called("playAdMobRewardVideo"));
    // These values lie on both sides of 1, so a test for "not zero" or "positive" in the manager
    // would pay wrongly and fail here.
    for (int value : {0, 2, -1}) {
        platform.finishAdMobVideo(value);
    }
    EXPECT_EQ(rewards, 0);
    platform.finishAdMobVideo(1);
    EXPECT_EQ(rewards, 1);
}

// With a null platform each load, show and play call must return without effect, while the reward
// callback set by the fixture stays in place.
TEST_F(AdManagerTest, WithoutPlatformNothingIsReady)
{
    ads.setPlatform(nullptr);
    ads.loadInterstitialAd();
    ads.loadRewardVideoAny();
    ads.showAnyBanner();
    ads.playInterstitialAd();
    ads.playRewardVideo();
    EXPECT_FALSE(ads.isInterstitialAdReady());
    EXPECT_FALSE(ads.isRewardVideoReady());
    ads.rewardComplete(); // the callback still pays when a platform reported a reward
    EXPECT_EQ(rewards, 1);
}

// Uses no fixture, so it resets the singleton itself. The early event is dropped and not queued:
// once the id is set and a second event is sent, the sink holds one event, not two.
TEST(GAManagerTest, EventsBeforeTheTrackingIdAreDropped)
{
    TestAdPlatform platform;
    GAManager& analytics = GAManager::getInstance();
    analytics.reset();
    analytics.setPlatform(&platform);
    analytics.send("Dg_1", "In", "", 3);
    EXPECT_TRUE(platform.analytics.events().empty());
    analytics.setTrackingId("UA-1");
    EXPECT_EQ(platform.analytics.getTrackingId(), "UA-1");
    analytics.send("Dg_1", "In", "paladin", 3);
    ASSERT_EQ(platform.analytics.events().size(), 1u);
    EXPECT_EQ(platform.analytics.events()[0], (AnalyticsSink::Event{"Dg_1", "In", "paladin", 3}));
    // Done while the local platform still exists, since the singleton outlives it.
    analytics.reset();
}

} // namespace
