// The interim top screen drawn with the generated pictures and the game's own master data.
#include "game/app/PlaceholderTopScene.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/ui/CharacterChipView.h"
#include "game/ui/MultiLineLabelBox.h"
#include "tests/app/ContentFixture.h"

#include <set>

namespace {

// Renders the top screen off screen and judges it by its pixels. A picture is taken, one thing is
// changed, and a second picture must differ around that spot.
class PlaceholderTopSceneTest : public ContentFixture
{
  protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be checked here before
        // anything relies on the content.
        if (IsSkipped()) {
            return;
        }
        boot();

        engine.reset();
        // Design size and pixel size are equal, so one design unit is one pixel; changedPixels
        // depends on this.
        engine.setDesignSize(Size(640, 1136));
        engine.getScreenLayout().setPixelSize(640, 1136);
        // The software backend draws without a graphics device.
        renderer = Renderer::createOffscreen(640, 1136, RenderBackend::Software);
        ASSERT_NE(renderer, nullptr);
        renderer->setLayout(&engine.getScreenLayout());
        engine.setRenderer(renderer.get());
        scene = PlaceholderTopScene::createScene();
        engine.runWithScene(scene);
    }
    void TearDown() override
    {
        // The engine holds a plain pointer to the renderer, so it is cleared before the fixture
        // destroys the object.
        engine.setRenderer(nullptr);
        engine.reset();
        ContentFixture::TearDown();
    }

    Image frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine.stepFrame(1.0f / 60);
        }
        return renderer->readPixels();
    }
    // Pixels that differ between two pictures inside a design-unit box centred at a point.
    static int changedPixels(const Image& a, const Image& b, Vec2 centre, float half)
    {
        int changed = 0;
        // The box must lie inside the picture, as nothing is clipped here. Design y grows upwards
        // and image rows grow downwards, so y = 0 is read from row 1135.
        for (int y = int(centre.y - half); y < int(centre.y + half); ++y) {
            for (int x = int(centre.x - half); x < int(centre.x + half); ++x) {
                changed += a.getPixel(x, 1135 - y) == b.getPixel(x, 1135 - y) ? 0 : 1;
            }
        }
        return changed;
    }

    Director& engine = Director::getInstance();
    std::unique_ptr<Renderer> renderer;
    ScenePtr scene;
};

TEST_F(PlaceholderTopSceneTest, CorridorShowsBesideTheWindows)
{
    Image image = frame();
    std::set<uint32_t> colours;
    for (int y = 0; y < 1136; ++y) {
        // Column 8 lies at the left edge, outside the windows, where only the background shows.
        Color4B c = image.getPixel(8, y);
        colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    }
    // A flat grey (the picture missing) gives one colour; the corridor many.
    EXPECT_GT(colours.size(), 20u);
}

TEST_F(PlaceholderTopSceneTest, FirstHeroIsDrawnAndWalks)
{
    NodePtr walker = scene->findChildByName("hero_0");
    ASSERT_NE(walker, nullptr);
    // A position is relative to the parent, so the parent converts it to the world point used for
    // the pixel box.
    Vec2 centre = walker->getParent()->convertToWorldSpace(walker->getPosition());
    const float half = 48.0f;

    Image standing = frame();
    // One frame more than a walking step lasts, so the chip must have changed its picture.
    Image stepped = frame(int(CharacterChipView::kStepSeconds * 60) + 1);
    // The box holds 96 x 96 = 9216 pixels. A step alters a few, so 50 suffice, while hiding the
    // whole hero must alter over 1000.
    EXPECT_GT(changedPixels(standing, stepped, centre, half), 50);

    walker->setVisible(false);
    Image without = frame();
    EXPECT_GT(changedPixels(stepped, without, centre, half), 1000);
}

TEST_F(PlaceholderTopSceneTest, FirstHerosSkillHelpIsDrawnAboveTheRest)
{
    NodePtr help = scene->getChildByName(PlaceholderTopScene::kSkillHelpName);
    ASSERT_NE(help, nullptr);
    EXPECT_FLOAT_EQ(help->getGlobalZOrder(), 1.0f);
    MultiLineLabelBox* box = nullptr;
    for (const NodePtr& child : help->getChildren()) {
        // Keeps the first child that is a text box and ignores later ones.
        box = box ? box : dynamic_cast<MultiLineLabelBox*>(child.get());
    }
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->getLineLabels().size(), 2u) << "at least the target and the effect";
    // Its text lies inside the visible area, below the party window.
    Rect drawn = help->getWorldBoundingBox();
    Rect visible = GameDirector::getInstance().mainContentRect();
    EXPECT_GE(drawn.getMinY(), visible.getMinY());
    EXPECT_LE(drawn.getMaxX(), visible.getMaxX());

    // Comparing with and without the help proves it is really drawn and not hidden behind a
    // window.
    Image with = frame();
    help->setVisible(false);
    Image without = frame();
    Vec2 centre = help->getParent()->convertToWorldSpace(help->getPosition());
    EXPECT_GT(changedPixels(with, without, centre, 60.0f), 1000);
}

} // namespace
