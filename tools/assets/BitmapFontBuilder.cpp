/*
 * Renders characters through FreeType, packs them into one page image and writes that page with a
 * BMFont text description. build() tries the primary face and then the fallback for each
 * character, lets hand-drawn templates replace some results, and only then packs, because packing
 * needs the final bitmap sizes. The finished glyphs stay in the builder, so sample() draws with
 * whatever the last build() left there. decodeUtf8() serves both the template reader and sample(),
 * so both skip malformed bytes in the same way.
 */
#include "tools/assets/BitmapFontBuilder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
// Owns one face handle. Copying is deleted because two owners would both release it. Declare it
// after its FreeTypeLibrary: locals are destroyed in reverse order, and the face has to be
// released while the library still exists.
class FreeTypeFace
{
  public:
    FreeTypeFace(FT_Library lib, const std::string& file, int index)
    {
        // An empty name leaves the handle null without trying to open anything, which is how an
        // optional fallback face is expressed.
        if (!file.empty() && FT_New_Face(lib, file.c_str(), index, &face_) != 0) {
            face_ = nullptr;
        }
    }
    ~FreeTypeFace()
    {
        if (face_) {
            FT_Done_Face(face_);
        }
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    FT_Face get() const { return face_; }

  private:
    FT_Face face_ = nullptr;
};

class FreeTypeLibrary
{
  public:
    FreeTypeLibrary()
    {
        if (FT_Init_FreeType(&lib_) != 0) {
            lib_ = nullptr;
        }
    }
    ~FreeTypeLibrary()
    {
        if (lib_) {
            FT_Done_FreeType(lib_);
        }
    }
    FT_Library get() const { return lib_; }

  private:
    FT_Library lib_ = nullptr;
};

// Copies the rendered glyph bitmap (gray or mono) into a white image with alpha coverage.
Image glyphImage(const FT_Bitmap& bm)
{
    Image img(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    for (unsigned y = 0; y < bm.rows; ++y) {
        // The pitch is a signed byte step that may include padding, so rows cannot be found from
        // the width. Without the cast, unsigned y would turn a negative pitch into a huge offset.
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        for (unsigned x = 0; x < bm.width; ++x) {
            int a = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One-bit rows hold eight pixels per byte with the leftmost in the high bit: x =
                // 10 reads byte 1 shifted right by 5.
                a = ((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
            } else {
                a = row[x];
            }
            if (a) {
                img.set(static_cast<int>(x), static_cast<int>(y), {255, 255, 255, uint8_t(a)});
            }
        }
    }
    return img;
}
} // namespace

std::vector<char32_t> decodeUtf8(const std::string& s)
{
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0xE3 >> 4 is 14, so three bytes. A stray
        // continuation byte matches no pattern and yields 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. E3 81 82 starts as 3, becomes 0xC1 and ends as
            // 0x3042.
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (ok) {
            out.push_back(cp);
            i += len;
        } else {
            // Advancing by one byte rather than by len lets a valid character that begins inside a
            // broken sequence still be decoded.
            ++i;
        }
    }
    return out;
}

std::vector<std::pair<char32_t, Image>> readGlyphTemplates(const std::string& text)
{
    std::vector<std::pair<char32_t, Image>> glyphs;
    std::vector<std::string> lines;
    std::string line;
    // The added newline flushes a last line that has none of its own.
    for (char c : text + "\n") {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            bool comment = line.size() >= 2 && line[0] == '#' && line[1] == ' ';
            if (!comment) {
                lines.push_back(line);
            }
            line.clear();
        } else {
            line += c;
        }
    }
    auto isRow = [](const std::string& l) {
        return !l.empty() && l.find_first_not_of("#.") == std::string::npos;
    };
    for (size_t i = 0; i < lines.size();) {
        std::vector<char32_t> head = decodeUtf8(lines[i]);
        // A header decodes to exactly one code point and is not a row. Blank lines, longer text
        // and rows without a header are passed over here.
        if (head.size() != 1 || isRow(lines[i])) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < lines.size() && isRow(lines[j])) {
            ++j;
        }
        // At least one row is required, so lines[i + 1] is read below only when it exists.
        bool even = j > i + 1;
        for (size_t k = i + 1; k < j; ++k) {
            even = even && lines[k].size() == lines[i + 1].size();
        }
        if (even) {
            Image img(static_cast<int>(lines[i + 1].size()), static_cast<int>(j - i - 1));
            for (size_t k = i + 1; k < j; ++k) {
                for (size_t x = 0; x < lines[k].size(); ++x) {
                    if (lines[k][x] == '#') {
                        img.set(static_cast<int>(x), static_cast<int>(k - i - 1),
                                {255, 255, 255, 255});
                    }
                }
            }
            glyphs.emplace_back(head[0], img);
        }
        // j is at least i + 1, so the loop advances even after a rejected entry, and it resumes on
        // the line that ended the rows.
        i = j;
    }
    return glyphs;
}

std::set<char32_t> fontCharacters(const std::string& fontFile, int faceIndex)
{
    std::set<char32_t> chars;
    FreeTypeLibrary lib;
    if (!lib.get()) {
        return chars;
    }
    FreeTypeFace face(lib.get(), fontFile, faceIndex);
    if (!face.get()) {
        return chars;
    }
    FT_UInt index = 0;
    FT_ULong code = FT_Get_First_Char(face.get(), &index);
    // FreeType reports the end of the map through a zero glyph index; the returned code is not the
    // test. A library or face that fails to open gives an empty set instead.
    while (index != 0) {
        chars.insert(static_cast<char32_t>(code));
        code = FT_Get_Next_Char(face.get(), code, &index);
    }
    return chars;
}

bool BitmapFontBuilder::build(const FontSpec& spec, const std::set<char32_t>& chars,
                              AssetOutput& out)
{
    // Cleared before anything can fail, so a build that cannot open its font leaves no glyphs of
    // the previous one behind.
    glyphs_.clear();
    included_.clear();
    lineHeight_ = spec.lineHeight;
    FreeTypeLibrary lib;
    if (!lib.get()) {
        return false;
    }
    FreeTypeFace primary(lib.get(), spec.fontFile, spec.faceIndex);
    FreeTypeFace fallback(lib.get(), spec.fallbackFile, spec.fallbackIndex);
    if (!primary.get()) {
        std::fprintf(stderr, "sablecrest-assets: cannot open font %s\n", spec.fontFile.c_str());
        return false;
    }
    // The load flags choose between gray and one-bit rendering; glyphImage() then goes by the
    // pixel mode of the bitmap it receives.
    FT_Int32 flags = FT_LOAD_RENDER | (spec.smooth ? FT_LOAD_TARGET_NORMAL
                                                   : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    for (FT_Face f : {primary.get(), fallback.get()}) {
        if (f) {
            FT_Set_Pixel_Sizes(f, 0, spec.pixelSize);
        }
    }
    // FreeType metrics are in 1/64 pixel, so 704 >> 6 gives 11 pixels.
    int ascender = static_cast<int>(primary.get()->size->metrics.ascender >> 6);
    for (char32_t cp : chars) {
        FT_Face face = primary.get();
        // Index 0 means the face lacks the character. Without this test its missing-glyph box
        // would be rendered and the fallback never tried.
        if (FT_Get_Char_Index(face, cp) == 0) {
            face = fallback.get();
            if (!face || FT_Get_Char_Index(face, cp) == 0) {
                continue;
            }
        }
        if (FT_Load_Char(face, cp, flags) != 0) {
            continue;
        }
        Glyph g;
        g.id = cp;
        g.bitmap = glyphImage(face->glyph->bitmap);
        g.xoffset = face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while yoffset counts down from the line top:
        // padding 1, ascender 10 and bitmap_top 8 give 3.
        g.yoffset = spec.topPadding + ascender - face->glyph->bitmap_top;
        g.xadvance = static_cast<int>(face->glyph->advance.x >> 6);
        glyphs_.push_back(std::move(g));
        included_.insert(cp);
    }

    // Hand-drawn glyphs replace the face's, sitting on the same baseline.
    if (!spec.glyphTemplates.empty()) {
        std::ifstream in(spec.glyphTemplates, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int baseline = spec.topPadding + ascender;
        // Only glyphs already loaded from a face are replaced; a template for another character
        // adds nothing. With baseline 11 and 8 rows, yoffset is 4 and the bottom row lands on row
        // 11. A template file that cannot be opened reads as empty text.
        for (auto& [cp, img] : readGlyphTemplates(text)) {
            for (Glyph& g : glyphs_) {
                if (g.id == cp) {
                    g.yoffset = baseline - img.height() + 1;
                    g.xoffset = 0;
                    g.xadvance = img.width() + 1;
                    g.bitmap = img;
                }
            }
        }
    }

    // Shelf packing in code point order; every glyph gets one pixel of spacing.
    int pageWidth = spec.pixelSize >= 20 ? 4096 : 1024;
    int x = 0, y = 0, shelf = 0;
    for (Glyph& g : glyphs_) {
        // The spacing column must fit too: on a 1024 page a 12-pixel glyph still fits at x = 1011
        // but starts a new shelf at 1012.
        if (x + g.bitmap.width() + 1 > pageWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.bitmap.width() + 1;
        shelf = std::max(shelf, g.bitmap.height());
    }
    // The height doubles from 64 until the last shelf and its spacing row fit: y = 60 with a shelf
    // of 12 needs 73 and gets 128.
    int pageHeight = 64;
    while (pageHeight < y + shelf + 1) {
        pageHeight *= 2;
    }
    Image page(pageWidth, pageHeight);
    for (const Glyph& g : glyphs_) {
        page.blit(g.bitmap, g.x, g.y);
    }

    std::string fnt;
    char line[512];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=%d aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n",
                  spec.name.c_str(), spec.lineHeight, spec.smooth ? 1 : 0);
    fnt += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 "
                  "redChnl=4 greenChnl=4 blueChnl=4\n",
                  spec.lineHeight, spec.topPadding + ascender, pageWidth, pageHeight);
    fnt += line;
    fnt += "page id=0 file=\"" + spec.name + "_0.png\"\n";
    fnt += "chars count=" + std::to_string(glyphs_.size()) + "\n";
    for (const Glyph& g : glyphs_) {
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                      "page=0 chnl=15\n",
                      static_cast<unsigned>(g.id), g.x, g.y, g.bitmap.width(), g.bitmap.height(),
                      g.xoffset, g.yoffset, g.xadvance);
        fnt += line;
    }
    bool ok = out.png("basesystem/bmfont/" + spec.name + "_0.png", page, "");
    // The call stands before "&& ok" so that the text file is attempted even when the page could
    // not be written.
    ok = out.text("basesystem/bmfont/" + spec.name + ".fnt", fnt) && ok;
    return ok;
}

Image BitmapFontBuilder::sample(const std::string& utf8, Rgba color) const
{
    std::map<char32_t, const Glyph*> byId;
    for (const Glyph& g : glyphs_) {
        byId[g.id] = &g;
    }
    std::vector<char32_t> text = decodeUtf8(utf8);
    int width = 0;
    for (char32_t cp : text) {
        auto it = byId.find(cp);
        width += it != byId.end() ? it->second->xadvance : 0;
    }
    // At least one pixel each way, so empty text or text without known glyphs still gives an
    // image. Unknown characters take no width in either loop.
    Image img(std::max(1, width), std::max(1, lineHeight_));
    int x = 0;
    for (char32_t cp : text) {
        auto it = byId.find(cp);
        if (it == byId.end()) {
            continue;
        }
        const Glyph& g = *it->second;
        for (int yy = 0; yy < g.bitmap.height(); ++yy) {
            for (int xx = 0; xx < g.bitmap.width(); ++xx) {
                Rgba p = g.bitmap.get(xx, yy);
                if (p.a) {
                    // Only the glyph's coverage is used and the colour comes from the caller. The
                    // two alphas multiply: 128 and 128 give 64.
                    img.blend(x + g.xoffset + xx, g.yoffset + yy,
                              withAlpha(color, p.a * color.a / 255));
                }
            }
        }
        x += g.xadvance;
    }
    return img;
}
