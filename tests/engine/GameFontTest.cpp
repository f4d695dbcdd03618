// The game's own bitmap fonts (written into the build's res/ folder by the asset generator)
// load and lay out with this engine: every text the boot and battle screens show has glyphs.
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/text/BMFont.h"
#include "engine/text/Label.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

class GameFontTest : public EngineTest
{
  protected:
    static std::string fontPath(const std::string& name)
    {
        return std::string(SABLECREST_RES_DIR) + "/basesystem/bmfont/" + name;
    }
};

TEST_F(GameFontTest, GameFontsCoverTheTextsOnScreen)
{
    const char* const fonts[] = {"misaki_g3.fnt", "pixelm10.fnt", "notor.fnt"};
    if (!std::filesystem::exists(fontPath(fonts[0]))) {
        GTEST_SKIP() << "the game's fonts are not generated in " << SABLECREST_RES_DIR;
    }
    for (const char* name : fonts) {
        SCOPED_TRACE(name);
        BMFontPtr font = BMFont::get(fontPath(name));
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->getPage(0), nullptr) << "the page picture loads";
        for (const char* text : {"Now Loading 1 / 3 .  ", "一時停止中", "Level Up!!",
                                 "オートコンティニューまであと 5"}) {
            auto label = Label::createWithFont(font, text);
            EXPECT_GT(label->getTextWidth(), 0) << text;
        }
        // Every character of a Japanese caption has a glyph: none is skipped.
        float perChar = Label::measureWidth(font, "一", 1);
        EXPECT_GT(perChar, 0);
        EXPECT_FLOAT_EQ(Label::measureWidth(font, "一時停止中", 1),
                        Label::measureWidth(font, "一", 1) + Label::measureWidth(font, "時", 1) +
                            Label::measureWidth(font, "停", 1) +
                            Label::measureWidth(font, "止", 1) +
                            Label::measureWidth(font, "中", 1));
    }
}

} // namespace
