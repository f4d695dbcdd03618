// Bitmap fonts (BMFont text files with one page each) and the sound files.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "tests/assets/AssetTestUtil.h"
#include "tools/assets/BitmapFontBuilder.h"
#include "tools/assets/FixedSets.h"
#include "tools/assets/MasterDataScan.h"

namespace {
// The parts of a .fnt file that the tests check, with glyph boxes in page pixels, keyed by code
// point.
struct ParsedFont
{
    int lineHeight = 0, scaleW = 0, scaleH = 0, pages = 0;
    std::string pageFile;
    struct Char
    {
        int x, y, w, h;
    };
    std::map<char32_t, Char> chars;
};

// Reads a whole number from "key=value" pairs; a missing key gives -1. For "x" in "char id=65 x=12
// y=3" it finds " x=", skips 3 characters and reads 12 up to the next space. The leading space
// keeps a key from matching the end of a longer one.
int field(const std::string& line, const std::string& key)
{
    size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
}

// Sorts lines by their first word and ignores the kinds it does not know. The space in "char "
// matters, as it keeps a "chars count=" line from being read as a glyph. If an id is repeated, the
// last line wins.
ParsedFont parseFnt(const std::string& text)
{
    ParsedFont f;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) {
            f.lineHeight = field(line, "lineHeight");
            f.scaleW = field(line, "scaleW");
            f.scaleH = field(line, "scaleH");
            f.pages = field(line, "pages");
        } else if (line.rfind("page ", 0) == 0) {
            size_t q = line.find("file=\"");
            if (q != std::string::npos) {
                // 6 is the length of file=", so the name runs from there to the closing quote.
                f.pageFile = line.substr(q + 6, line.find('"', q + 6) - q - 6);
            }
        } else if (line.rfind("char ", 0) == 0) {
            f.chars[static_cast<char32_t>(field(line, "id"))] = {
                field(line, "x"), field(line, "y"), field(line, "width"), field(line, "height")};
        }
    }
    return f;
}

// The parameter is a font's base name and the line height its file must state.
class BitmapFonts : public ::testing::TestWithParam<std::pair<const char*, int>>
{
};

TEST_P(BitmapFonts, ParseAndHoldAsciiKanaKanjiAndTheGameSymbols)
{
    auto [name, lineHeight] = GetParam();
    ParsedFont f = parseFnt(slurp(resPath(std::string("basesystem/bmfont/") + name + ".fnt")));
    EXPECT_EQ(f.lineHeight, lineHeight);
    EXPECT_EQ(f.pages, 1);
    EXPECT_EQ(f.pageFile, std::string(name) + "_0.png");
    auto page = decodeImage(resPath("basesystem/bmfont/" + f.pageFile));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->width(), f.scaleW);
    EXPECT_EQ(page->height(), f.scaleH);
    // A box reaching past the page would make the font draw pixels that are not there, so the
    // first bad one ends the test.
    for (const auto& [id, c] : f.chars) {
        ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.w <= f.scaleW && c.y + c.h <= f.scaleH)
            << "glyph " << static_cast<unsigned>(id) << " lies outside the page";
    }
    std::string required = "ABCXYZabcxyz0123456789!?%+-/:()";
    required +=
        "あいうえおかきくけこんアイウエオカキクケコンー★　様勇者剣盾魔法回復一時停止中！？「」";
    // The text is UTF-8, where a kana or kanji takes several bytes, so it is decoded into code
    // points before the lookup.
    for (char32_t c : decodeUtf8(required)) {
        EXPECT_TRUE(f.chars.count(c)) << "missing U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_GT(f.chars.size(), 6500u) << "JIS X 0208 kanji";
    // Glyphs really are drawn: "漢" has ink on the page.
    const auto& kan = f.chars.at(U'漢');
    EXPECT_GT(opaquePixels(*page, kan.x, kan.y, kan.w, kan.h), 10);
}

INSTANTIATE_TEST_SUITE_P(AllThree, BitmapFonts,
                         ::testing::Values(std::make_pair("misaki_g3", 12),
                                           std::make_pair("pixelm10", 10),
                                           std::make_pair("notor", 34)));

TEST(BitmapFonts, PixelFontsHaveNoAntialiasing)
{
    for (const char* page : {"misaki_g3_0.png", "pixelm10_0.png"}) {
        auto img = decodeImage(resPath(std::string("basesystem/bmfont/") + page));
        ASSERT_TRUE(img.has_value());
        std::set<int> alphas;
        for (const Rgba& p : img->pixels()) {
            alphas.insert(p.a);
        }
        // The set must match exactly: a value in between would mean smoothed edges, and a missing
        // 255 a page without solid ink. "notor" is not held to this.
        EXPECT_EQ(alphas, (std::set<int>{0, 255})) << page;
    }
}

TEST(BitmapFonts, HoldEveryCharacterOfTheMasterData)
{
    MasterDataResources md = scanMasterData(masterJsonPath());
    // Without the master data there are no characters to compare, so the test is skipped instead
    // of passing on an empty list.
    if (!md.loaded) {
        GTEST_SKIP() << "no master data at " << masterJsonPath();
    }
    for (const char* name : {"misaki_g3", "pixelm10", "notor"}) {
        ParsedFont f = parseFnt(slurp(resPath(std::string("basesystem/bmfont/") + name + ".fnt")));
        for (char32_t c : md.characters) {
            // Code points below 0x20 are control characters such as the line feed, which need no
            // glyph.
            if (c >= 0x20) {
                EXPECT_TRUE(f.chars.count(c))
                    << name << " lacks U+" << std::hex << static_cast<unsigned>(c);
            }
        }
    }
}

TEST(Sounds, EveryNumberedAndPreloadedEffectDecodesAsAShortSound)
{
    for (const std::string& file : FixedSets::soundFiles()) {
        SCOPED_TRACE(file);
        double seconds = wavSeconds(resPath("se/" + file));
        // wavSeconds gives -1 for a file that does not decode, so the lower bound catches that as
        // well.
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 3.0);
    }
}

TEST(Sounds, EveryMusicTrackLoopsForAtLeastThirtySeconds)
{
    MasterDataResources md = scanMasterData(masterJsonPath());
    std::map<std::string, std::string> music = md.bgm;
    // Falls back to one known track, since an empty map would let the loop pass without checking
    // anything.
    if (music.empty()) {
        music["menu"] = "menu.wav";
    }
    for (const auto& [key, file] : music) {
        SCOPED_TRACE(key);
        EXPECT_GE(wavSeconds(resPath("bgm/" + file)), 30.0);
    }
}
} // namespace

namespace {
TEST(GlyphTemplates, ReadWellFormedGlyphsAndSkipBrokenOnes)
{
    // Five entries, of which three must survive in their order: '1', '★' and '4'. A broken entry
    // is dropped on its own and the reader goes on with the next character line.
    const std::string text = "# a comment with . and #\n"
                             "1\n.#\n##\n.#\n"     // fine: 2 x 3
                             "2\n###\n#\n###\n"    // rows of unequal width: skipped
                             "3\n"                 // no rows: skipped
                             "★\n#.#\n.#.\n"       // a multi-byte character is fine
                             "\r\n4\r\n#####\r\n"; // Windows line ends, a full-ink row
    auto glyphs = readGlyphTemplates(text);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].first, U'1');
    EXPECT_EQ(glyphs[0].second.width(), 2);
    EXPECT_EQ(glyphs[0].second.height(), 3);
    // The first row of '1' is ".#", so a dot becomes a clear pixel and a '#' a solid one.
    EXPECT_EQ(glyphs[0].second.get(0, 0).a, 0);
    EXPECT_EQ(glyphs[0].second.get(1, 0).a, 255);
    EXPECT_EQ(glyphs[1].first, U'★');
    EXPECT_EQ(glyphs[2].first, U'4');
    // Five and not six: the carriage return at the end of the row is not counted as a column.
    EXPECT_EQ(glyphs[2].second.width(), 5);
}
} // namespace
