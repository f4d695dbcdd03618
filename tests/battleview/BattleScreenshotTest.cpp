// A battle of the shipped content mid-fight, drawn with its views: fighters with gauges and HP,
// hit effects, damage numbers and the skill bar. Written to build/screenshots/battle/.
#include <filesystem>

#include "engine/render/Renderer.h"
#include "game/battle/BattleViewPresenter.h"
#include "game/ui/GaugeView.h"
#include "game/ui/NodeUtility.h"
#include "game/ui/TutorialLayer.h"
#include "tests/battle/BattleFixture.h"

namespace {

class BattleScreenshotTest : public BattleFixture
{
  protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        // The screen the picture is taken of, from the start: labels choose their font by it.
        engine.getScreenLayout().setPixelSize(640, 1136);
        BattlePresenter::setFactory(
            [](BattleScene& scene) { return std::make_unique<BattleViewPresenter>(&scene); });
    }
    void TearDown() override
    {
        BattlePresenter::setFactory(nullptr);
        engine.setRenderer(nullptr);
        BattleFixture::TearDown();
    }
    static std::string screenshotPath(const std::string& name)
    {
        std::filesystem::path dir =
            std::filesystem::path(SABLECREST_RES_DIR).parent_path() / "screenshots" / "battle";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
    static Color4B at(const Image& image, float x, float y)
    {
        return image.getPixel(static_cast<int>(x), 1135 - static_cast<int>(y));
    }
    // Whether some pixel of the rectangle (design units) has that colour.
    static bool anyPixel(const Image& image, const Rect& r, const Color3B& colour)
    {
        for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y) {
            for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x) {
                if (x < 0 || y < 0 || x >= 640 || y >= 1136) {
                    continue;
                }
                Color4B p = at(image, static_cast<float>(x), static_cast<float>(y));
                if (p.r == colour.r && p.g == colour.g && p.b == colour.b) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(BattleScreenshotTest, MidFightWithEffectsNumbersAndSkillBar)
{
    if (IsSkipped()) {
        return;
    }
    director.setLaunchData();
    director.tutorialDone(0); // the picture is of a fight, not of the first battle's tutorial
    ASSERT_TRUE(director.getRun().start(StageDataStore::getDungeonAll().front()->getString("id"), 0, 0));
    // Into the first battle, then until a hit's number and effect are on screen.
    BattleViewPresenter* views = nullptr;
    ASSERT_TRUE(stepUntil(
        [&] {
            auto battle = runningBattle();
            views = battle ? dynamic_cast<BattleViewPresenter*>(battle->getPresenter()) : nullptr;
            return views && !engine.isInTransition() && battle->getBattleTime() > 2.0 &&
                   views->getNumberLayer()->getChildrenCount() > 0;
        },
        120));
    // A few frames on, so the number has risen from the fighter.
    step(0.12f);
    auto battle = runningBattle();
    ASSERT_NE(battle, nullptr);

    auto renderer = Renderer::createOffscreen(640, 1136, RenderBackend::Software);
    ASSERT_NE(renderer, nullptr);
    renderer->setLayout(&engine.getScreenLayout());
    engine.getScreenLayout().setPixelSize(640, 1136);
    engine.setRenderer(renderer.get());
    // Two frames: the software renderer leaves some label glyphs out of the very first frame
    // it draws after being attached, which a player never sees.
    engine.stepFrame(kFrame);
    engine.stepFrame(kFrame);
    Image image = renderer->readPixels();
    engine.setRenderer(nullptr);
    ASSERT_TRUE(image.savePng(screenshotPath("battle_midfight.png")));

    // Every fighter on the field stands in its slot with a white-framed gauge under it.
    BattleCharacterFieldLayer* field = views->getField();
    ASSERT_NE(field, nullptr);
    Vec2 origin = field->getPosition();
    int framed = 0;
    for (const BattleCharacterLayerPtr& view : field->getViews()) {
        if (!view->isVisible() || !view->getGauge()) {
            continue;
        }
        Vec2 gauge = view->getGauge()->convertToWorldSpace(Vec2(1, 4));
        framed += at(image, gauge.x, gauge.y) == Color4B(255, 255, 255, 255);
    }
    EXPECT_GE(framed, 2) << "gauges of both sides";

    // The damage number: its colour inside its box.
    ASSERT_GT(views->getNumberLayer()->getChildrenCount(), 0u);
    auto number = std::dynamic_pointer_cast<Label>(views->getNumberLayer()->getChildren()[0]);
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(anyPixel(image, number->getWorldBoundingBox(), number->getColor()))
        << "number " << number->getString();

    // The skill bar: a darkened strip right above the banner, with the first hero's button.
    Rect banner = director.bannerContentRect();
    Color4B strip = at(image, 5, banner.getMaxY() + 3);
    Color4B above = at(image, 5, banner.getMaxY() + 140);
    EXPECT_LT(strip.r + strip.g + strip.b, above.r + above.g + above.b) << "the bar darkens";
    EXPECT_GT(field->getViews().size(), 1u);
    EXPECT_NE(at(image, 320, origin.y + 900), Color4B(0, 0, 0, 255)) << "the map is drawn";
}

} // namespace

namespace {

// The first battle of a new game waits behind its tutorial until the player closes it.
TEST_F(BattleScreenshotTest, FirstBattleWaitsForItsTutorial)
{
    if (IsSkipped()) {
        return;
    }
    director.setLaunchData();
    ASSERT_FALSE(director.isTutorialDone(0));
    ASSERT_TRUE(director.getRun().start(StageDataStore::getDungeonAll().front()->getString("id"), 0, 0));
    std::shared_ptr<TutorialLayer> tutorial;
    ASSERT_TRUE(stepUntil(
        [&] {
            auto battle = runningBattle();
            NodePtr found = battle ? battle->getChildByName("tutorial") : nullptr;
            tutorial = std::dynamic_pointer_cast<TutorialLayer>(found);
            return tutorial && !engine.isInTransition();
        },
        60));
    auto battle = runningBattle();
    EXPECT_EQ(battle->getBattleState(), BattleScene::kStateTutorial);
    double before = battle->getBattleTime();
    stepUntil([&] { return tutorial->getChildByName(TutorialLayer::kCloseName) != nullptr; }, 5);
    EXPECT_EQ(battle->getBattleTime(), before) << "nothing moves while the tutorial shows";

    NodePtr close = NodeUtility::getChildByName(tutorial, TutorialLayer::kCloseName);
    ASSERT_NE(close, nullptr);
    step(0.5f); // the close button has grown in
    Rect box = close->getWorldBoundingBox();
    Vec2 centre(box.getMidX(), box.getMidY());
    engine.getTouchDispatcher().touchBegan(3, centre);
    engine.getTouchDispatcher().touchEnded(3, centre);
    step(0.2f);
    EXPECT_TRUE(director.isTutorialDone(0));
    EXPECT_EQ(battle->getBattleState(), BattleScene::kStateRunning);
    EXPECT_TRUE(stepUntil([&] { return battle->getBattleTime() > before; }, 5));
}

} // namespace
