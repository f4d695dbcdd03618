#pragma once
// Rasterises a font installed on the system into a BMFont text file plus one page PNG.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/assets/AssetOutput.h"
#include "tools/assets/Image.h"

struct FontSpec
{
    std::string name;     // "misaki_g3" -> misaki_g3.fnt and misaki_g3_0.png
    std::string fontFile; // primary face
    int faceIndex = 0;
    std::string fallbackFile; // used for characters the primary face lacks ("" for none)
    int fallbackIndex = 0;
    int pixelSize = 12;         // the size handed to FreeType
    int lineHeight = 12;        // the font's base size as the labels scale it
    int topPadding = 0;         // empty rows above the ascender inside a line
    bool smooth = false;        // antialiased (true) or one-bit pixels (false)
    std::string glyphTemplates; // optional text file of pixel glyphs that replace the face's
};

// Glyphs written as text: a line holding the character, then rows of '#' and '.'; lines that
// start with "# " are comments. Malformed entries (no rows, rows of unequal width) are skipped.
// The characters '#' and '.' cannot be given: their lines read as rows.
std::vector<std::pair<char32_t, Image>> readGlyphTemplates(const std::string& text);

// Every code point of the face's character map (for the pixel face this is JIS X 0208 plus ASCII).
std::set<char32_t> fontCharacters(const std::string& fontFile, int faceIndex);

class BitmapFontBuilder
{
  public:
    // Builds "basesystem/bmfont/<name>.fnt" and "<name>_0.png". Characters neither face has are
    // left out (the label shows nothing for them). Returns false when the font cannot be opened or
    // a file cannot be written. On success sample() can render text with the result.
    bool build(const FontSpec& spec, const std::set<char32_t>& chars, AssetOutput& out);

    // Renders text (UTF-8) with the glyphs built last, white on transparent.
    Image sample(const std::string& utf8, Rgba color) const;
    // Code points that ended up in the font.
    const std::set<char32_t>& included() const { return included_; }

  private:
    struct Glyph
    {
        char32_t id = 0;
        Image bitmap;
        int xoffset = 0, yoffset = 0, xadvance = 0;
        int x = 0, y = 0;
    };
    std::vector<Glyph> glyphs_;
    std::set<char32_t> included_;
    int lineHeight_ = 0;
};

// Decodes UTF-8 into code points; malformed bytes are skipped.
std::vector<char32_t> decodeUtf8(const std::string& s);
