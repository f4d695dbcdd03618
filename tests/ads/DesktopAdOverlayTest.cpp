#include "engine/core/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/ads/AdManager.h"
#include "platform/DesktopAdOverlay.h"
#include "platform/DesktopAdPlatform.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class DesktopAdOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.reset();
        engine.setDesignSize(Size(640, 1136));
        overlay = DesktopAdOverlay::create(platform, Rect(0, 0, 640, 100));
        ScenePtr scene = Scene::create();
        scene->addChild(overlay, DesktopAdOverlay::kZOrder);
        engine.runWithScene(scene);
        engine.stepFrame(1.0f / 60);
        AdManager::getInstance().reset();
        AdManager::getInstance().setPlatform(&platform);
    }
    void TearDown() override
    {
        // Both singletons are cleared before the fixture's platform and overlay are destroyed.
        AdManager::getInstance().reset();
        engine.reset();
    }
    void tap(const Vec2& at)
    {
        engine.getTouchDispatcher().touchBegan(1, at);
        engine.getTouchDispatcher().touchEnded(1, at);
    }
    void run(float seconds)
    {
        // The platform moves first, so the overlay and the frame show the state of the same step.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            platform.update(1.0f / 60);
            overlay->refresh();
            engine.stepFrame(1.0f / 60);
        }
    }

    Director& engine = Director::getInstance();
    DesktopAdPlatform platform;
    std::shared_ptr<DesktopAdOverlay> overlay;
};

TEST_F(DesktopAdOverlayTest, CloseButtonEndsTheInterstitial)
{
    platform.loadAdMobInterstitial("id");
    // The extra 0.1 s covers rounding in the 1/60 s steps.
    run(DesktopAdPlatform::kLoadSeconds + 0.1f);
    platform.playAdMobInterstitial();
    // Playing changed the platform outside run(), so the overlay must catch up before the tap can
    // find its button.
    overlay->refresh();
    ASSERT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::Interstitial);
    tap(Vec2(20, 1100)); // not on the button: swallowed, nothing happens
    EXPECT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::Interstitial);
    tap(Vec2(320, 383)); // the button under the label
    EXPECT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::None);
}

TEST_F(DesktopAdOverlayTest, SkipButtonEndsTheVideoUnpaid)
{
    int rewards = 0;
    AdManager::getInstance().setRewardCallback([&rewards] { ++rewards; });
    platform.loadAdMobRewardAd("id");
    run(DesktopAdPlatform::kLoadSeconds + 0.1f);
    platform.playAdMobRewardVideo();
    overlay->refresh();
    // The same spot that closes an interstitial skips a video, here before it has run at all.
    tap(Vec2(320, 383));
    EXPECT_EQ(platform.getLastVideoOutcome(), "skipped");
    EXPECT_EQ(rewards, 0);
}

TEST_F(DesktopAdOverlayTest, TheWheelReachesTheScreenBelowUnlessAnAdCoversIt)
{
    // A list under the overlay, as every game screen is.
    auto list = ScrollView::create(Size(640, 800));
    list->setPosition(Vec2(0, 200));
    list->setInnerSize(Size(640, 3000));
    engine.getRunningScene()->addChild(list, 1);
    engine.stepFrame(1.0f / 60);
    platform.showAdMobBanner("id");
    overlay->refresh();
    float top = list->getContentOffset().y;
    struct Case
    {
        const char* name;
        Vec2 at;
        bool interstitial;
        bool scrolls;
    };
    const Case cases[] = {
        {"over the list", Vec2(320, 600), false, true},
        {"over the banner", Vec2(320, 50), false, false},
        {"while an ad covers the screen", Vec2(320, 600), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.interstitial) {
            platform.loadAdMobInterstitial("id");
            run(DesktopAdPlatform::kLoadSeconds + 0.1f);
            platform.playAdMobInterstitial();
            overlay->refresh();
        }
        list->setContentOffset(Vec2(0, top));
        engine.getTouchDispatcher().mouseWheel(c.at, -2.0f);
        engine.stepFrame(1.0f / 60);
        EXPECT_EQ(list->getContentOffset().y > top, c.scrolls);
    }
}

// Every text the overlay draws, visible or not.
void collectTexts(const Node& node, std::vector<std::string>& out)
{
    if (const auto* label = dynamic_cast<const Label*>(&node); label && node.isVisibleInTree()) {
        out.push_back(label->getString());
    }
    for (const NodePtr& child : node.getChildren()) {
        collectTexts(*child, out);
    }
}

TEST_F(DesktopAdOverlayTest, HouseAdsShowTheGamesTipsInTurnAndNeverTheAdIds)
{
    DesktopAdOverlay::HouseAd house;
    house.tips = [] { return std::vector<std::string>{"Tip one", "Tip two"}; };
    std::string font = writeTestFont(testTempDir("house_font"));
    house.makeLabel = [font](float, const std::string& text) {
        return Label::createWithBMFont(font, text);
    };
    auto own = DesktopAdOverlay::create(platform, Rect(0, 0, 640, 100), house);
    engine.getRunningScene()->addChild(own, DesktopAdOverlay::kZOrder + 1);
    platform.createNendBannerBottom("a6eca-secret-key", "spot", false);
    platform.loadAdMobInterstitial("ca-app-secret-id");
    run(DesktopAdPlatform::kLoadSeconds + 0.1f);
    platform.playAdMobInterstitial();
    own->refresh();
    engine.stepFrame(1.0f / 60);
    ASSERT_EQ(platform.getOverlay(), DesktopAdPlatform::Overlay::Interstitial);
    std::vector<std::string> texts;
    collectTexts(*own, texts);
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("TEST"), std::string::npos) << text;
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Sablecrest"), 2) << "banner and page";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Tip one"), 2) << "banner and page";
    EXPECT_EQ(own->getTip(), "Tip one");
    // The next tip after its time, then the first again.
    own->advance(DesktopAdOverlay::kTipSeconds - 0.5f);
    EXPECT_EQ(own->getTip(), "Tip one");
    own->advance(0.6f);
    EXPECT_EQ(own->getTip(), "Tip two");
    own->nextTip();
    EXPECT_EQ(own->getTip(), "Tip one");
}

} // namespace
