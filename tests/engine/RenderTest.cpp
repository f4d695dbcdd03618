// Pictures drawn by the software renderer, checked pixel by pixel (the software renderer gives
// the same pixels everywhere).
#include <cstdlib>
#include <filesystem>

#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ProgressRadial.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

namespace {

// Renders small scenes offscreen and compares single pixels with values worked out by hand. SetUp
// makes a renderer of 640 x 1136, one pixel per design unit, and lends it to the Director; frame()
// steps the engine once, which draws the scene, and reads the picture back. The tests build their
// nodes first, call frame() and sample with at(), which turns the y-up design point into an image
// row counted from the top. Tests that change the shared screen layout set it back to the
// fixture's size when they finish.
class RenderTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // SABLECREST_TEST_RENDERER=gl runs the same checks on the GL renderer by hand; the
        // default is the software renderer, whose pixels are the same everywhere.
        const char* choice = std::getenv("SABLECREST_TEST_RENDERER");
        // An unset variable or any value other than "gl" selects the software renderer; the null
        // check must come first because getenv returns null when the variable is unset.
        RenderBackend backend =
            choice && std::string(choice) == "gl" ? RenderBackend::OpenGL : RenderBackend::Software;
        renderer = Renderer::createOffscreen(640, 1136, backend);
        ASSERT_NE(renderer, nullptr);
        renderer->setLayout(&Director::getInstance().getScreenLayout());
        // The Director gets a plain pointer while the fixture keeps ownership, so the pointer has
        // to be withdrawn before the renderer goes away.
        Director::getInstance().setRenderer(renderer.get());
    }
    void TearDown() override
    {
        // Detached before the base class tears down, and before the unique_ptr destroys the
        // renderer along with the fixture.
        Director::getInstance().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // Draws one frame and returns its pixels.
    Image frame()
    {
        step();
        return renderer->readPixels();
    }
    // The pixel at a point of the design area (y up).
    static Color4B at(const Image& image, int x, int y) { return image.getPixel(x, 1135 - y); }

    std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderTest, ColouredLayersFillAndBlend)
{
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    auto half = LayerColor::create(Color4B(0, 0, 255, 128), 100, 100);
    half->setPosition(200, 200);
    scene->addChild(half);
    Image image = frame();
    EXPECT_EQ(at(image, 10, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(image, 639, 1135), Color4B(255, 0, 0, 255));
    Color4B mixed = at(image, 250, 250);
    // 128 / 255 is about 0.502, so blue contributes 128 and the red beneath keeps 255 * 0.498 =
    // 127. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(at(image, 199, 250), Color4B(255, 0, 0, 255)) << "left of the blue square";
}

TEST_F(RenderTest, AliasedScalingKeepsHardPixelEdges)
{
    // A 4 x 4 checker of 2 x 2 quadrants (SDL's software renderer samples 2 x 2 textures
    // wrongly, so the smallest pictures are avoided here).
    Image checker(4, 4, Color4B(0, 0, 0, 255));
    checker.fillRect(0, 0, 2, 2, Color4B(255, 255, 255, 255));
    checker.fillRect(2, 2, 2, 2, Color4B(255, 255, 255, 255));
    auto sprite = Sprite::createWithTexture(Texture::createFromImage(checker));
    ASSERT_NE(sprite, nullptr);
    // Takes the nearest texel instead of blending neighbours; smoothing would leave grey columns
    // where white meets black.
    sprite->setAliased(true);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(100, 100);
    sprite->setScale(25); // each quadrant becomes a 50 x 50 block
    scene->addChild(sprite);
    Image image = frame();
    // Top-left texel (white) covers x 100..149, y 150..199 in design units.
    for (int x : {100, 120, 148}) {
        EXPECT_EQ(at(image, x, 190), Color4B(255, 255, 255, 255)) << x;
        // 51 further right is always in the black quadrant, up to its last column at 199.
        EXPECT_EQ(at(image, x + 51, 190), Color4B(0, 0, 0, 255)) << x + 51;
    }
    EXPECT_EQ(at(image, 149, 190), Color4B(255, 255, 255, 255));
    EXPECT_EQ(at(image, 150, 190), Color4B(0, 0, 0, 255)) << "no blended column at the edge";
}

TEST_F(RenderTest, SpritesTintFlipAndFade)
{
    Image two(4, 4, Color4B(0, 0, 0, 0)); // left half white, right half clear
    two.fillRect(0, 0, 2, 4, Color4B(255, 255, 255, 255));
    auto tex = Texture::createFromImage(two);
    // Set on the texture, so it holds for the three sprites that share it. Each is 4 * 10 = 40
    // units wide, with its halves meeting at 20.
    tex->setAliased(true);
    auto tinted = Sprite::createWithTexture(tex);
    tinted->setAnchorPoint(Vec2(0, 0));
    tinted->setScale(10);
    tinted->setPosition(0, 0);
    // The tint multiplies the texels, so white turns pure green and the clear half stays clear.
    tinted->setColor(Color3B(0, 255, 0));
    auto flipped = Sprite::createWithTexture(tex);
    flipped->setAnchorPoint(Vec2(0, 0));
    flipped->setScale(10);
    flipped->setPosition(0, 100);
    flipped->setFlippedX(true);
    auto faded = Sprite::createWithTexture(tex);
    faded->setAnchorPoint(Vec2(0, 0));
    faded->setScale(10);
    faded->setPosition(0, 200);
    faded->setOpacity(0);
    // An opaque backdrop added first gives the clear and faded parts a known colour to show.
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    scene->addChild(tinted);
    scene->addChild(flipped);
    scene->addChild(faded);
    Image image = frame();
    EXPECT_EQ(at(image, 5, 10), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(image, 25, 10), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(image, 5, 110), Color4B(0, 0, 0, 255)) << "flipped: the white texel is right";
    EXPECT_EQ(at(image, 25, 110), Color4B(255, 255, 255, 255));
    EXPECT_EQ(at(image, 5, 210), Color4B(0, 0, 0, 255));
}

TEST_F(RenderTest, ClippingHidesWhatLiesOutside)
{
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    auto clip = Node::create();
    clip->setContentSize(Size(100, 100));
    clip->setPosition(300, 300);
    clip->setClippingEnabled(true);
    // Reaches to 600 in both directions, so without clipping both outer samples would be yellow:
    // (450, 350) tests the right side and (350, 450) the top.
    clip->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 300, 300));
    scene->addChild(clip);
    Image image = frame();
    EXPECT_EQ(at(image, 350, 350), Color4B(255, 255, 0, 255));
    EXPECT_EQ(at(image, 450, 350), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(image, 350, 450), Color4B(0, 0, 0, 255));
}

TEST_F(RenderTest, GlobalZOrderDrawsOverLaterSiblings)
{
    auto top = LayerColor::create(Color4B(255, 0, 0, 255), 50, 50);
    // Both squares cover the same spot, and the green one would win by being added later. The
    // global order has to outrank the order among siblings.
    top->setGlobalZOrder(1);
    auto later = LayerColor::create(Color4B(0, 255, 0, 255), 50, 50);
    scene->addChild(top);
    scene->addChild(later);
    Image image = frame();
    EXPECT_EQ(at(image, 25, 25), Color4B(255, 0, 0, 255));
}

TEST_F(RenderTest, LabelsDrawTheirGlyphsFromEveryPage)
{
    std::string fnt = writeTestFont(testTempDir("render_font"));
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    auto label = Label::createWithBMFont(fnt, "AB");
    ASSERT_NE(label, nullptr);
    // Hard glyph edges let the samples below expect exact colours close to a glyph's border.
    label->getFont()->setAliased(true);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 100);
    label->setFontScale(4);
    label->setColor(Color3B(255, 0, 0));
    scene->addChild(label);
    Image image = frame();
    // 'A' covers x 0..8, y 0..10 of the 12-high line (yoffset 2 from the top): scaled by 4.
    EXPECT_EQ(at(image, 100 + 16, 100 + 20), Color4B(255, 0, 0, 255)) << "A, page 0";
    // 'B' starts at 10 - 2 (kerning) + 1 (xoffset) = 9, 6 wide.
    EXPECT_EQ(at(image, 100 + 4 * 12, 100 + 20), Color4B(255, 0, 0, 255)) << "B, page 1";
    // B ends at 9 + 6 = 15 font units, so unit 16 already shows the backdrop.
    EXPECT_EQ(at(image, 100 + 4 * 16, 100 + 20), Color4B(0, 0, 0, 255)) << "after B";
    // 44 / 4 = 11 lies above the glyph's top at 10 but still inside the 12-high line.
    EXPECT_EQ(at(image, 100 + 16, 100 + 44), Color4B(0, 0, 0, 255)) << "above the glyph box";
}

TEST_F(RenderTest, ScreenshotsRoundTripThroughPng)
{
    scene->addChild(LayerColor::create(Color4B(10, 200, 30, 255)));
    Image image = frame();
    // None of the folders below the temporary one exist yet, so saving has to create the whole
    // chain.
    std::string path = testTempDir("shots") + "/not/yet/made/frame.png";
    ASSERT_TRUE(image.savePng(path)) << "missing folders are made";
    Image back = Image::loadFile(path);
    ASSERT_EQ(back.getWidth(), 640);
    ASSERT_EQ(back.getHeight(), 1136);
    // PNG keeps colours without loss, so the pixel must match exactly.
    EXPECT_EQ(back.getPixel(320, 568), Color4B(10, 200, 30, 255));
    // A folder that cannot exist (its parent is a file) fails without a half-written picture.
    EXPECT_FALSE(image.savePng(path + "/x.png"));
}

TEST_F(RenderTest, FillAndCropShowsTheMiddleOfTheDesign)
{
    ScreenLayout& layout = Director::getInstance().getScreenLayout();
    // The larger ratio wins, so the screen is filled: 768 / 640 = 1.2 against 1024 / 1136 = 0.9.
    // What does not fit is cropped evenly, (1136 - 853.33) / 2 = 141.33 at the bottom and as much
    // at the top.
    layout.setPixelSize(768, 1024); // a 3:4 screen: scale 1.2, height 853.3 visible
    EXPECT_FLOAT_EQ(layout.getScale(), 1.2f);
    EXPECT_NEAR(layout.getVisibleSize().height, 853.33, 0.01);
    EXPECT_FLOAT_EQ(layout.getVisibleSize().width, 640);
    EXPECT_NEAR(layout.getVisibleOrigin().y, (1136 - 853.33) / 2, 0.01);
    // Pixel rows count from the top, so pixel (0, 0) is the upper edge of the visible part, 141.33
    // + 853.33 = 994.67 in design units.
    Vec2 topLeft = layout.pixelToDesign(Vec2(0, 0));
    EXPECT_NEAR(topLeft.y, layout.getVisibleOrigin().y + layout.getVisibleSize().height, 0.01);
    // The layout belongs to the Director, not to this test, so it goes back to the size the
    // fixture's renderer has.
    layout.setPixelSize(640, 1136);
}

// A desktop window of any shape shows the whole design area centred; nothing of a scene draws
// in the bands beside it, and touches map back onto the design area.
TEST_F(RenderTest, ShowAllCentresTheWholeDesignInAWideWindow)
{
    ScreenLayout& layout = Director::getInstance().getScreenLayout();
    // This policy takes the smaller ratio, so that both sides of the design fit into the window.
    layout.setPolicy(ScreenLayout::Policy::ShowAll);
    struct WindowCase
    {
        int width;
        int height;
        float scale;
    };
    // For 1280 x 720 the height decides, 720 / 1136 against 1280 / 640 = 2. For 320 x 1136 the
    // width decides with 0.5, and the last window matches the design exactly.
    const WindowCase cases[] = {{1280, 720, 720.0f / 1136}, {320, 1136, 0.5f}, {640, 1136, 1.0f}};
    for (const WindowCase& c : cases) {
        layout.setPixelSize(c.width, c.height);
        EXPECT_FLOAT_EQ(layout.getScale(), c.scale);
        EXPECT_EQ(layout.getVisibleSize(), Size(640, 1136));
        EXPECT_EQ(layout.getVisibleOrigin(), Vec2(0, 0));
        Rect play = layout.getVisiblePixelRect();
        EXPECT_NEAR(play.getMidX(), c.width / 2.0f, 0.01);
        EXPECT_NEAR(play.getMidY(), c.height / 2.0f, 0.01);
        Vec2 centre = layout.pixelToDesign(Vec2(c.width / 2.0f, c.height / 2.0f));
        EXPECT_NEAR(centre.x, 320, 0.01);
        EXPECT_NEAR(centre.y, 568, 0.01);
    }

    // The wide window needs a renderer of its own size, so the fixture's is unhooked but kept for
    // later.
    Director::getInstance().setRenderer(nullptr);
    auto wide = Renderer::createOffscreen(1280, 720, RenderBackend::Software);
    ASSERT_NE(wide, nullptr);
    wide->setLayout(&layout);
    Director::getInstance().setRenderer(wide.get());
    // Set again because the loop above left the layout at its last case, 640 x 1136.
    layout.setPixelSize(1280, 720);
    // A grey that appears nowhere in the scene tells the bands apart from anything drawn.
    Director::getInstance().setClearColor(Color4B(48, 48, 48, 255));
    // Red over a design-sized area and beyond it on both sides (a scene sliding in).
    auto red = LayerColor::create(Color4B(255, 0, 0, 255), 1920, 1136);
    red->setPosition(-640, 0);
    scene->addChild(red);
    step();
    Image image = wide->readPixels();
    EXPECT_EQ(image.getPixel(640, 360), Color4B(255, 0, 0, 255));
    EXPECT_EQ(image.getPixel(10, 360), Color4B(48, 48, 48, 255));
    EXPECT_EQ(image.getPixel(1270, 360), Color4B(48, 48, 48, 255));
    // The play area is 640 * 720 / 1136 = 405.6 pixels wide and starts at (1280 - 405.6) / 2 =
    // 437.2, so this samples column 439, just inside its left edge.
    EXPECT_EQ(image.getPixel(int(layout.getVisiblePixelRect().getMinX()) + 2, 360),
              Color4B(255, 0, 0, 255));

    // The local renderer is destroyed when the test returns, so the Director must point to the
    // fixture's again before that.
    Director::getInstance().setRenderer(renderer.get());
    Director::getInstance().setClearColor(Color4B(0, 0, 0, 255));
    layout.setPolicy(ScreenLayout::Policy::FillAndCrop);
    layout.setPixelSize(640, 1136);
}

} // namespace

namespace {

// A 12 x 12 frame picture: 3-pixel red border, green middle.
std::string writeFramePicture()
{
    Image frame(12, 12, Color4B(255, 0, 0, 255));
    // Starts at 3 and is 6 wide, which leaves 12 - 9 = 3 pixels of red on the far sides too.
    frame.fillRect(3, 3, 6, 6, Color4B(0, 255, 0, 255));
    std::string path = testTempDir("nine") + "/frame.png";
    frame.savePng(path);
    return path;
}

TEST_F(RenderTest, NineSliceCornersKeepTheirSize)
{
    // The 3 is the border width in the picture, the part that must not be stretched.
    auto window = NineSliceSprite::create(writeFramePicture(), 3);
    ASSERT_NE(window, nullptr);
    window->setAliased(true);
    window->setAnchorPoint(Vec2(0, 0));
    window->setPosition(100, 100);
    // Plain stretching would widen the left border to 3 * 200 / 12 = 50 units, and the sample at
    // (104, 104) would be red. With fixed corners the middle runs from x 103 to 297 and from y 103
    // to 217.
    window->setContentSize(Size(200, 120));
    scene->addChild(window);
    Image image = frame();
    // Border 3 units wide on every side, whatever the stretch.
    EXPECT_EQ(at(image, 101, 101), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(image, 102, 150), Color4B(255, 0, 0, 255)) << "left edge";
    EXPECT_EQ(at(image, 297, 218), Color4B(255, 0, 0, 255)) << "top-right corner";
    EXPECT_EQ(at(image, 104, 104), Color4B(0, 255, 0, 255)) << "middle starts 3 in";
    EXPECT_EQ(at(image, 295, 215), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(image, 200, 160), Color4B(0, 255, 0, 255));
    // There is no backdrop layer in this scene, so black is simply the cleared frame.
    EXPECT_EQ(at(image, 301, 160), Color4B(0, 0, 0, 255)) << "nothing beyond the size";
}

// One fill level with a point that must be covered and another that must not be.
struct RadialCase
{
    float percent;
    bool reverse;
    Vec2 filledPoint;
    Vec2 emptyPoint;
};

TEST_F(RenderTest, RadialProgressSweepsFromTwelveOClock)
{
    // 100 x 100 at (100, 100): centre (150, 150).
    const RadialCase cases[] = {
        {25, false, {180, 180}, {120, 180}}, // upper right quarter only
        {25, true, {120, 180}, {180, 180}},  // reversed: upper left
        {50, false, {180, 120}, {120, 120}}, // right half
        {75, false, {120, 120}, {120, 180}}, // all but the upper left
        {100, false, {120, 180}, {99, 99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + (c.reverse ? " reverse" : ""));
        // Drops the previous case's sweep, whose filled part could otherwise cover the point
        // expected to be empty.
        scene->removeAllChildren();
        auto progress = ProgressRadial::create(Size(100, 100));
        progress->setColor(Color3B(0, 0, 255));
        progress->setPercentage(c.percent);
        progress->setReverseDirection(c.reverse);
        // The position is the centre of the sweep, and the samples lie 30 units from it on both
        // axes, one per quarter. At 100 percent no quarter is left empty, so the empty point (99,
        // 99) lies just outside the square instead.
        progress->setPosition(150, 150);
        scene->addChild(progress);
        Image image = frame();
        EXPECT_EQ(at(image, static_cast<int>(c.filledPoint.x), static_cast<int>(c.filledPoint.y)),
                  Color4B(0, 0, 255, 255));
        EXPECT_EQ(at(image, static_cast<int>(c.emptyPoint.x), static_cast<int>(c.emptyPoint.y)),
                  Color4B(0, 0, 0, 255));
    }
}

} // namespace

namespace {

TEST_F(RenderTest, RenderTexturesCaptureANodeAndShowItAsASprite)
{
    auto badge = Node::create();
    auto red = LayerColor::create(Color4B(255, 0, 0, 255), 20, 10); // lower half, left
    badge->addChild(red);
    auto target = RenderTexture::create(40, 20);
    ASSERT_NE(target, nullptr);
    // The badge is never added to the scene; the texture draws it directly, before any frame is
    // made.
    ASSERT_TRUE(target->render(*badge));
    Image captured = target->readPixels();
    ASSERT_EQ(captured.getWidth(), 40);
    // Row 15 of 20 counted from the top is in the lower half, where the 10-high red layer sits.
    EXPECT_EQ(captured.getPixel(5, 15), Color4B(255, 0, 0, 255)) << "lower left (rows run down)";
    EXPECT_EQ(captured.getPixel(5, 5).a, 0) << "upper left stays clear";
    EXPECT_EQ(captured.getPixel(30, 15).a, 0);

    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    target->setAnchorPoint(Vec2(0, 0));
    target->setPosition(100, 100);
    // At twice the size the red part covers 40 x 20 units from (100, 100), so (110, 105) is red
    // and (110, 130) falls in the clear upper half and shows the backdrop.
    target->setScale(2);
    scene->addChild(target);
    Image image = frame();
    EXPECT_EQ(at(image, 110, 105), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(image, 110, 130), Color4B(0, 0, 0, 255));
    // A texture without area is refused with null rather than created empty.
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
}

} // namespace

namespace {

// One alignment with the left edge it must give the glyph.
struct AlignCase
{
    Label::Alignment alignment;
    int glyphLeft; // where 'A' (8 wide, advance 10) starts inside a 100-unit line
};

TEST_F(RenderTest, LabelsAlignEachLineInsideTheirWrapWidth)
{
    std::string fnt = writeTestFont(testTempDir("align_font"));
    const AlignCase cases[] = {
        {Label::Alignment::Left, 0}, {Label::Alignment::Center, 45}, {Label::Alignment::Right, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyphLeft);
        // Each case starts from an empty scene, so the label of the case before cannot colour the
        // samples.
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
        auto label = Label::createWithBMFont(fnt, "A", c.alignment, 100);
        label->getFont()->setAliased(true);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(200, 200);
        scene->addChild(label);
        Image image = frame();
        // The line is as wide as the advance, 10, so centring leaves (100 - 10) / 2 = 45 on the
        // left and right alignment leaves 90. One unit inside the edge must be white and two units
        // before it black.
        EXPECT_EQ(at(image, 200 + c.glyphLeft + 1, 205), Color4B(255, 255, 255, 255));
        EXPECT_EQ(at(image, 200 + c.glyphLeft - 2, 205), Color4B(0, 0, 0, 255));
    }
}

} // namespace
