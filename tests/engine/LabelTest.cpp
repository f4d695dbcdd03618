// Bitmap fonts and labels: parsing, measuring, wrapping.
#include "engine/text/Label.h"
#include "engine/text/BMFont.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TestFont.h"

namespace {

// Parses a small bitmap font and checks how labels measure and break text set in it. SetUp writes
// the font to a folder and loads it by path, so the tests start from known advances: A 10, B 8,
// space 5, kana and the stop 12, with -2 between A and B. Most tests hand that font to a label,
// set a scale or a wrap width and break mode, then read back line count and sizes. The expected
// widths are sums of those advances.
class LabelTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        fontFile = writeTestFont(testTempDir("labels"));
        font = BMFont::get(fontFile);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the font
        // without a null check.
        ASSERT_NE(font, nullptr);
    }
    std::string fontFile;
    BMFontPtr font;
};

TEST_F(LabelTest, ParsesGlyphsPagesAndKerning)
{
    EXPECT_EQ(font->getGlyphCount(), 5u);
    EXPECT_EQ(font->getPageCount(), 2u);
    EXPECT_EQ(font->getLineHeight(), 12);
    EXPECT_EQ(font->getSize(), 12);
    const BMFont::Glyph* a = font->getGlyph(U'あ');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->page, 1);
    EXPECT_EQ(font->getKerning('A', 'B'), -2);
    // A kerning pair is ordered: the font lists only A followed by B, so the reverse pair gives 0.
    EXPECT_EQ(font->getKerning('B', 'A'), 0);
    ASSERT_NE(font->getPage(1), nullptr) << "page files are found next to the .fnt";
    EXPECT_EQ(font->getPage(1)->getWidth(), 32);
}

TEST_F(LabelTest, BrokenFontTextNeverCrashes)
{
    EXPECT_EQ(BMFont::parse("", ""), nullptr);
    EXPECT_EQ(BMFont::parse("garbage\n\x01\x02 = = \"", ""), nullptr);
    // One usable char line is enough for a font: the bad width reads as 0, and neither the
    // undeclared page nor the incomplete kerning line rejects it.
    auto f = BMFont::parse("char id=65 width=abc xadvance=7 page=9\nkerning first=65", "");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getGlyph('A')->width, 0);
    EXPECT_EQ(f->getPage(9), nullptr);
    EXPECT_EQ(BMFont::get("/nonexistent/font.fnt"), nullptr);
}

// The width is the widest line after scaling: "A A" at scale 2 is (10 + 5 + 10) * 2 = 50, and
// "AB\nA" gives 16, not 26.
struct WidthCase
{
    const char* text;
    float scale;
    float width;
    size_t lines;
};

TEST_F(LabelTest, MeasuresWidthWithAdvancesKerningAndScale)
{
    const WidthCase cases[] = {
        {"A", 1, 10, 1},     {"AB", 1, 16, 1}, // 10 + 8 - 2
        {"BA", 1, 18, 1},    {"A A", 2, 50, 1},     {"あああ", 1, 36, 1},
        {"AB\nA", 1, 16, 2}, {"A?A", 1, 20, 1},     // unknown characters are skipped
        {"", 1, 0, 0},       {"\xff\xfe", 1, 0, 0}, // malformed UTF-8: replacement marks, not in
                                                    // the font
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = Label::createWithFont(font, c.text);
        label->setFontScale(c.scale);
        EXPECT_FLOAT_EQ(label->getTextWidth(), c.width);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width);
        EXPECT_EQ(label->getLineCount(), c.lines);
        EXPECT_FLOAT_EQ(label->getContentSize().height, 12 * c.scale * c.lines);
        EXPECT_FLOAT_EQ(Label::measureWidth(font, c.text, c.scale), c.width);
    }
}

struct WrapCase
{
    const char* text;
    float wrap;
    Label::LineBreak mode;
    size_t lines;
};

TEST_F(LabelTest, WrapsAnywhereOrAtSpaces)
{
    const WrapCase cases[] = {
        {"ああああ", 30, Label::LineBreak::Anywhere, 2}, // 24 fits, 36 does not
        {"ああああ", 23, Label::LineBreak::Anywhere, 4}, // one per line
        {"ああああ", 5, Label::LineBreak::Anywhere, 4},  // never an empty line
        {"AAA AAA", 40, Label::LineBreak::Words, 2},     // breaks at the space
        {"AAA AAA", 40, Label::LineBreak::Anywhere, 2},  // 35 + 10 crosses 40
        {"AAAAAAAA", 40, Label::LineBreak::Words, 2},    // no space: anywhere
        {"A\n\nA", 100, Label::LineBreak::Anywhere, 3},  // empty line kept
        // A stop never starts a line: the character before it goes along.
        {"あああ。", 36, Label::LineBreak::Anywhere, 2},
        {"あああ。", 36, Label::LineBreak::Words, 2},
        {"あ。", 12, Label::LineBreak::Anywhere, 2}, // too narrow for both: one per line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.wrap));
        auto label = Label::createWithFont(font, c.text);
        label->setLineBreak(c.mode);
        label->setWrapWidth(c.wrap);
        EXPECT_EQ(label->getLineCount(), c.lines);
        // A line takes at least one character even when the wrap width is smaller, so at wrap 5
        // the text is still 12 wide.
        EXPECT_LE(label->getTextWidth(), std::max(c.wrap, 12.0f));
        // With wrapping on, the content width is the wrap width, however short the lines are.
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.wrap);
    }
}

TEST_F(LabelTest, AStopGoesOnTheLineWithTheCharacterBeforeIt)
{
    auto label = Label::createWithFont(font, "あああ。");
    label->setWrapWidth(36); // three of four fit
    ASSERT_EQ(label->getLineCount(), 2u);
    EXPECT_FLOAT_EQ(label->getTextWidth(), 24) << "\"ああ\" then \"あ。\"";
}

TEST_F(LabelTest, WordBreakMovesTheWholeWord)
{
    auto label = Label::createWithFont(font, "AA AAA");
    label->setLineBreak(Label::LineBreak::Words);
    // Breaking anywhere would also give two lines, "AA A" (35) and "AA" (20), so only the width of
    // 30 shows that the word stayed whole.
    label->setWrapWidth(40);
    EXPECT_EQ(label->getLineCount(), 2u);
    EXPECT_FLOAT_EQ(label->getTextWidth(), 30) << "the second line holds AAA";
}

} // namespace
