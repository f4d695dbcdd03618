/*
 * Draws a fixed set of characters into a grid of equal cells and writes the page as a PNG beside a
 * text description of each cell. A character's index in the list gives its cell, so picture and
 * description agree as long as both use the same loop. Where FreeType cannot supply a glyph, a box
 * takes its place and the font stays usable.
 */
#include "tools/engine_demo/DemoFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/Image.h"

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
constexpr int kCell = 8;
constexpr int kColumns = 32;

std::vector<uint32_t> characters()
{
    std::vector<uint32_t> chars;
    for (uint32_t c = 32; c < 127; ++c) {
        chars.push_back(c);
    }
    for (uint32_t c = 0x3041; c <= 0x3093; ++c) { // hiragana
        chars.push_back(c);
    }
    for (uint32_t c = 0x30A1; c <= 0x30F6; ++c) { // katakana
        chars.push_back(c);
    }
    chars.push_back(0x30FC); // the long vowel mark
    return chars;
}

} // namespace

std::string DemoFont::write(const std::string& dir)
{
    std::filesystem::create_directories(dir);
    std::vector<uint32_t> chars = characters();
    // Rounds up so that a part-filled last row gets its space: 265 characters give (265 + 31) / 32
    // = 9 rows, a page of 256 x 72 pixels.
    int rows = static_cast<int>((chars.size() + kColumns - 1) / kColumns);
    Image page(kColumns * kCell, rows * kCell, Color4B(0, 0, 0, 0));
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Each step needs the one before it, and the chain stops at the first failure.
    bool haveFont = FT_Init_FreeType(&library) == 0 &&
                    FT_New_Face(library, kFontFile, 0, &face) == 0 &&
                    FT_Set_Pixel_Sizes(face, 0, kCell) == 0;
    std::ofstream fnt(dir + "/demo.fnt");
    fnt << "info face=\"demo\" size=" << kCell << "\ncommon lineHeight=" << kCell + 1
        << " base=7 scaleW=" << page.getWidth() << " scaleH=" << page.getHeight()
        << " pages=1\npage id=0 file=\"demo_0.png\"\n";
    for (size_t i = 0; i < chars.size(); ++i) {
        int x0 = static_cast<int>(i % kColumns) * kCell;
        int y0 = static_cast<int>(i / kColumns) * kCell;
        int advance = chars[i] < 128 ? 4 : kCell;
        if (haveFont &&
            FT_Load_Char(face, chars[i],
                         FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot g = face->glyph;
            // FreeType gives the advance in 64ths of a pixel, so 512 becomes 8.
            advance = static_cast<int>(g->advance.x >> 6);
            for (unsigned y = 0; y < g->bitmap.rows; ++y) {
                for (unsigned x = 0; x < g->bitmap.width; ++x) {
                    const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
                    // The bitmap holds one bit per pixel with the leftmost in the highest bit: x =
                    // 10 is byte 1, mask 0x20.
                    if (row[x / 8] & (0x80 >> (x % 8))) {
                        int px = x0 + g->bitmap_left + static_cast<int>(x);
                        // The 7 is the baseline row within the cell and must match base=7 in the
                        // header above.
                        int py = y0 + 7 - g->bitmap_top + static_cast<int>(y);
                        // Clips to the cell, so an overhanging glyph does not mark its neighbour.
                        if (px >= x0 && px < x0 + kCell && py >= y0 && py < y0 + kCell) {
                            page.setPixel(px, py, Color4B(255, 255, 255, 255));
                        }
                    }
                }
            }
        } else if (chars[i] != ' ') {
            page.fillRect(x0 + 1, y0 + 1, advance - 2, kCell - 2, Color4B(255, 255, 255, 255));
        }
        fnt << "char id=" << chars[i] << " x=" << x0 << " y=" << y0 << " width=" << kCell
            << " height=" << kCell << " xoffset=0 yoffset=0 xadvance=" << advance << " page=0\n";
    }
    // The face goes first, because closing the library also destroys the faces it still holds.
    if (face) {
        FT_Done_Face(face);
    }
    if (library) {
        FT_Done_FreeType(library);
    }
    page.savePng(dir + "/demo_0.png");
    return dir + "/demo.fnt";
}
