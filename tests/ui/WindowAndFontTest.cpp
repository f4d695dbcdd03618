// Framed windows of the two window sets and the bitmap-font styles.
#include "game/ui/BMFontFactory.h"
#include "game/ui/TesselAssetsFactory.h"

#include "engine/render/Renderer.h"
#include "tests/ui/UiFixture.h"

namespace {

using WindowTest = UiTest;
using FontTest = UiTest;

TEST(WindowNames, IndexNamesSetAndNumber)
{
    struct Case
    {
        int index;
        const char* name;
    } cases[] = {{0, "tess-WindowBaseSet2a_01.png"},
                 {16, "tess-WindowBaseSet2a_17.png"},
                 {19, "tess-WindowBaseSet2a_20.png"},
                 {23, "tess-WindowBaseSet2b_04.png"},
                 {81, "tess-WindowBaseSet4a_02.png"},
                 {94, "tess-WindowBaseSet4a_15.png"},
                 {119, "tess-WindowBaseSet4b_20.png"},
                 {-1, ""},
                 {120, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(TesselAssetsFactory::getImageFileName(c.index), c.name) << c.index;
        std::string name = c.name;
        EXPECT_EQ(TesselAssetsFactory::getImagePath48(c.index),
                  name.empty() ? "" : "res/basesystem/assets/tessel/win48/" + name);
        EXPECT_EQ(TesselAssetsFactory::getImagePath120(c.index),
                  name.empty() ? "" : "res/basesystem/assets/tessel/win120/" + name);
    }
}

TEST_F(WindowTest, NoWindowOutsideTheSetsOrWithoutItsPicture)
{
    addPicture(TesselAssetsFactory::getImagePath48(0), 48, 48);
    EXPECT_NE(TesselAssetsFactory::createWindow48(0, 100, 50), nullptr);
    EXPECT_EQ(TesselAssetsFactory::createWindow48(-1, 100, 50), nullptr);
    EXPECT_EQ(TesselAssetsFactory::createWindow48(120, 100, 50), nullptr);
    EXPECT_EQ(TesselAssetsFactory::createWindow120(120, 100, 50), nullptr);
    EXPECT_EQ(TesselAssetsFactory::createWindow48(1, 100, 50), nullptr) << "picture missing";
}

// A picture of the set's size: red border of the set's width, blue inside.
Image framePicture(int size, int border)
{
    Image image(size, size, Color4B(255, 0, 0, 255));
    image.fillRect(border, border, size - 2 * border, size - 2 * border, Color4B(0, 0, 255, 255));
    return image;
}

TEST_F(WindowTest, WindowsNineSliceWithTheirSetsBorder)
{
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(64, 64, RenderBackend::Software);
    ASSERT_NE(renderer, nullptr);
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255);
    struct Case
    {
        bool large;
        int pictureSize;
        int border;
    } cases[] = {{false, 48, 9}, {true, 120, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictureSize);
        const int index = 16;
        std::string path = c.large ? TesselAssetsFactory::getImagePath120(index)
                                   : TesselAssetsFactory::getImagePath48(index);
        addPicture(path, framePicture(c.pictureSize, c.border));
        const float w = 200, h = 90;
        NineSliceSpritePtr window = c.large ? TesselAssetsFactory::createWindow120(index, w, h)
                                            : TesselAssetsFactory::createWindow48(index, w, h);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getContentSize(), Size(w, h));
        EXPECT_TRUE(window->getTexture()->isAliased());
        window->setAnchorPoint(Vec2(0, 0));
        TexturePtr target = Texture::createRenderTarget(int(w), int(h));
        ASSERT_TRUE(renderer->renderToTexture(*target, *window, Color4B(0, 0, 0, 0)));
        Image image = renderer->readTexturePixels(*target);
        ASSERT_EQ(image.getWidth(), int(w));
        const int b = c.border, mid = int(h) / 2;
        // The border keeps its width on every side however far the window stretches.
        EXPECT_EQ(image.getPixel(b - 1, mid), red) << "left edge";
        EXPECT_EQ(image.getPixel(b, mid), blue) << "middle starts at the border";
        EXPECT_EQ(image.getPixel(int(w) - b, mid), red) << "right edge";
        EXPECT_EQ(image.getPixel(int(w) - b - 1, mid), blue);
        EXPECT_EQ(image.getPixel(int(w) / 2, b - 1), red) << "top edge";
        EXPECT_EQ(image.getPixel(int(w) / 2, int(h) - b), red) << "bottom edge";
        EXPECT_EQ(image.getPixel(int(w) / 2, mid), blue);
    }
}

TEST(FontStyles, StyleTable)
{
    struct Case
    {
        int style;
        const char* file;
        float base;
        bool pixelArt;
    } cases[] = {{0, "res/basesystem/bmfont/misaki_g3.fnt", 12, true},
                 {1, "res/basesystem/bmfont/pixelm10.fnt", 10, true},
                 {2, "res/basesystem/bmfont/notor.fnt", 26, false},
                 {7, "res/basesystem/bmfont/pixelm10.fnt", 10, true},
                 {-1, "res/basesystem/bmfont/pixelm10.fnt", 10, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(BMFontFactory::getFontFile(c.style), c.file) << c.style;
        EXPECT_FLOAT_EQ(BMFontFactory::getBaseSize(c.style), c.base) << c.style;
        EXPECT_EQ(BMFontFactory::isPixelArt(c.style), c.pixelArt) << c.style;
    }
}

TEST_F(FontTest, LabelIsScaledToTheNearestWholeMultiple)
{
    // The fixture's font stands in for the default font only; the screen shows the design
    // area one to one, so 25 / 10 is drawn at three font pixels per pixel.
    LabelPtr label = BMFontFactory::createBMFont(25, "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getFontScale(), 3.0f);
    // Too small for two pixels: the smooth font would be used, and without it the pixel font
    // still shows the text.
    LabelPtr small = BMFontFactory::createBMFont(12, "AB");
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(small->getFontScale(), 1.0f);
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_TRUE(label->getFont()->getPage(0)->isAliased()) << "pixel-art font";
    EXPECT_EQ(BMFontFactory::createBMFont(2, 30, "AB"), nullptr) << "its font file is missing";
}

TEST(FontChoice, KanaAndKanjiCountAsJapaneseFullWidthDigitsAndStarsDoNot)
{
    EXPECT_TRUE(BMFontFactory::hasJapanese("動画でダイヤ"));
    EXPECT_TRUE(BMFontFactory::hasJapanese("Lv.3 ひと"));
    EXPECT_FALSE(BMFontFactory::hasJapanese("★★ ４"));
    EXPECT_FALSE(BMFontFactory::hasJapanese("Sale price 357 gold"));
    EXPECT_FALSE(BMFontFactory::hasJapanese(""));
}

TEST(FontChoice, PixelFontsAtWholeMultiplesElseTheSmoothFontNearItsSize)
{
    const std::string dir = "res/basesystem/bmfont/";
    struct Case
    {
        int style;
        float size;
        float screen; // screen pixels per design unit
        const char* file;
        float scale;
        bool japanese = false;
    } cases[] = {
        // One to one (headless pictures): pixelm10 at 20 is two pixels a pixel.
        {1, 20, 1, "pixelm10.fnt", 2},
        {1, 22, 1, "pixelm10.fnt", 2},
        {1, 26, 1, "pixelm10.fnt", 3},
        {0, 36, 1, "misaki_g3.fnt", 3},
        // Too small for two pixels: the smooth font with the same em, at least 13 pixels (the
        // 13-pixel size drawn one to one).
        {1, 13, 1, "notor13.fnt", 1},
        {1, 15, 1, "notor13.fnt", 1},
        // The default window (405 x 720: 0.634 pixels a unit).
        {1, 20, 0.634f, "notor13.fnt", 1 / 0.634f},
        {1, 30, 0.634f, "pixelm10.fnt", 2 / 0.634f},
        {1, 46, 0.634f, "pixelm10.fnt", 3 / 0.634f},
        {0, 34, 0.634f, "misaki_g3.fnt", 2 / 0.634f},
        // A phone (1080 x 1920: 1.69 pixels a unit).
        {1, 20, 1.69f, "pixelm10.fnt", 3 / 1.69f},
        // The smooth style: the generated size nearest to its em on the screen.
        {2, 22, 1, "notor.fnt", 22.0f / 26},
        {2, 19, 1, "notor18.fnt", 19.0f / 18},
        {2, 26, 1, "notor.fnt", 1},
        {2, 44, 1, "notor.fnt", 44.0f / 26},
        {2, 22, 0.634f, "notor14.fnt", 22 * 0.634f / 0.634f / 14},
        {2, 10, 0.634f, "notor13.fnt", 1 / 0.634f},
        {2, 24, 1, "notor24.fnt", 1},
        {2, 23, 1, "notor.fnt", 23.0f / 26},
        // Japanese: the smooth font where the pixel font would be at two or three times, at
        // the em the pixel font would have had, drawn pixel for pixel.
        {0, 34, 0.634f, "notor16.fnt", 1 / 0.634f, true},
        {1, 20, 1, "notor16.fnt", 1, true},
        {1, 30, 1, "notor24.fnt", 1, true},
        {1, 40, 1, "pixelm10.fnt", 4, true},
        {1, 20, 0.634f, "notor13.fnt", 1 / 0.634f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.size) + " " +
                     std::to_string(c.screen));
        BMFontFactory::FontChoice choice =
            BMFontFactory::chooseFont(c.style, c.size, c.screen, c.japanese);
        EXPECT_EQ(choice.file, dir + c.file);
        EXPECT_NEAR(choice.scale, c.scale, 1e-4);
        // Nearest filtering for pixel art, and for the smallest smooth size drawn pixel for
        // pixel.
        const std::string file = c.file;
        const bool pixelArt = file.rfind("notor", 0) != 0;
        EXPECT_EQ(choice.aliased, pixelArt || file == "notor13.fnt" || file == "notor16.fnt" ||
                                      file == "notor24.fnt");
        // Never under 9 screen pixels: pixel glyphs (7 or 8 high) at two or more, smooth ems
        // of 13 or more.
        const float fontEm = pixelArt                ? 8.0f
                             : file == "notor13.fnt" ? 13.0f
                             : file == "notor14.fnt" ? 14.0f
                             : file == "notor16.fnt" ? 16.0f
                             : file == "notor24.fnt" ? 24.0f
                             : file == "notor18.fnt" ? 18.0f
                                                     : 26.0f;
        EXPECT_GE(choice.scale * c.screen * fontEm, 13.0f - 1e-3f);
    }
}

} // namespace
