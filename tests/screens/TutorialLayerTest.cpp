// The tutorial overlay: its timeline, the close button, what closing does, its text, and a
// picture over a screen.
#include "engine/render/LayerColor.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/ui/TutorialLayer.h"

#include "tests/screens/SharedScreenFixture.h"

namespace {

using TutorialLayerTest = ScreenTest;

TEST_F(TutorialLayerTest, WindowThenCloseButtonThenDone)
{
    int below = 0;
    // Covers the whole 640 x 1136 screen and counts the taps that get past the overlay.
    auto under = MenuItemSprite::create(LayerColor::create(Color4B(0, 0, 0, 255), 640, 1136),
                                        nullptr, [&below](MenuItem*) { ++below; });
    scene->addChild(Menu::create({under}));
    GameDirector& director = GameDirector::getInstance();
    int done = 0;
    TutorialLayerPtr tutorial = TutorialLayer::createWithTutorialID(0);
    tutorial->setCompletion([&done] { ++done; });
    tutorial->show(nullptr);
    NodePtr window = tutorial->getChildByName(TutorialLayer::kWindowName);
    ASSERT_NE(window, nullptr);

    struct Moment
    {
        // At 60 frames a second, so frame 24 is 0.4 s.
        int frame; // frames since show
        bool windowVisible;
        float windowScale;
        bool closeButton;
    };
    const Moment moments[] = {
        {24, false, 0.0f, false}, // 0.4 s: still waiting
        {48, true, 1.0f, false},  // 0.8 s: grown
        {96, true, 1.0f, false},  // 1.6 s: the button is not there yet
        {120, true, 1.0f, true},  // 2.0 s: it is, grown
    };
    int frame = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.frame);
        // Steps only the difference to the next moment. The tap at the end of each round costs one
        // frame, which is added to the counter: after 24 it stands at 25, and 23 more frames lead
        // to 48.
        step(m.frame - frame);
        frame = m.frame;
        EXPECT_EQ(window->isVisible(), m.windowVisible);
        EXPECT_FLOAT_EQ(window->getScale(), m.windowScale);
        // Searched for anew each time, because the button does not exist until late in the
        // timeline.
        NodePtr close = tutorial->findChildByName(TutorialLayer::kCloseName);
        EXPECT_EQ(close != nullptr, m.closeButton);
        if (close) {
            EXPECT_FLOAT_EQ(close->getScale(), 1.0f);
        }
        tap(Vec2(320, 100)); // swallowed
        ++frame;
    }
    // Four taps were made while the overlay was up and none of them came through.
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(director.isBackScene()) << "an overlay is not a dialog";
    // Running through the timeline is not enough; the tutorial counts as done only once it is
    // closed.
    EXPECT_FALSE(director.isTutorialDone(0));
    tapNamed(tutorial, TutorialLayer::kCloseName);
    // The completion runs once, and closing also takes the overlay out of its parent.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(director.isTutorialDone(0));
    EXPECT_EQ(tutorial->getParent(), nullptr);
    // The same spot as before, now with nothing above the button.
    tap(Vec2(320, 100));
    EXPECT_EQ(below, 1) << "touches reach the screen again";
}

TEST_F(TutorialLayerTest, OnlyTheFirstBattleHasAText)
{
    EXPECT_EQ(TutorialLayer::getText(0), GameDirector::getInstance().getLanguage("TIPS_BATTLE"));
    EXPECT_FALSE(TutorialLayer::getText(0).empty());
    // Ids without a text, among them a negative one, must give an empty string.
    for (int n : {1, 3, -1, 99}) {
        EXPECT_EQ(TutorialLayer::getText(n), "") << n;
    }
    // Without a text the window is empty and the overlay still closes.
    TutorialLayerPtr empty = TutorialLayer::createWithTutorialID(3);
    // No text node is made at all, rather than one with an empty string.
    EXPECT_EQ(empty->findChildByName(TutorialLayer::kTextName), nullptr);
    empty->show(nullptr);
    // Past frame 120, where the first test finds the close button fully grown.
    step(130);
    tapNamed(empty, TutorialLayer::kCloseName);
    EXPECT_TRUE(GameDirector::getInstance().isTutorialDone(3));
}

TEST_F(TutorialLayerTest, PictureOverTheTopScreen)
{
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        setJapanese(japanese);
        // The scene is built after the language is set, so its labels come out in that language.
        Director::getInstance().replaceScene(DungeonSelectScene::createScene());
        step(2);
        TutorialLayerPtr tutorial = TutorialLayer::createWithTutorialID(0);
        tutorial->show(nullptr);
        step(130);
        Image image = drawScene();
        std::string name = std::string("tutorial") + languageSuffix(japanese);
        ASSERT_TRUE(image.savePng(shotPath(name + ".png")));
        // Black text on the light window, a little above the middle of the screen.
        Rect box = tutorial->getChildByName(TutorialLayer::kWindowName)->getWorldBoundingBox();
        EXPECT_GT(box.getMidY(), GameDirector::getInstance().mainContentRect().getMidY());
        int dark = 0;
        // Leaves out 20 pixels on each side, so that the window's edge does not count as text.
        for (int y = int(box.getMinY()) + 20; y < int(box.getMaxY()) - 20; ++y) {
            for (int x = int(box.getMinX()) + 20; x < int(box.getMaxX()) - 20; ++x) {
                Color4B c = at(image, x, y);
                // Dark means all three channels are low, which a strong single colour does not
                // meet.
                dark += c.r < 60 && c.g < 60 && c.b < 60 ? 1 : 0;
            }
        }
        // The floor of 500 keeps a few stray dark pixels from passing as text.
        EXPECT_GT(dark, 500) << "the text";
    }
}

} // namespace
