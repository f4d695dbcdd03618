#pragma once
// A bitmap font in the BMFont text format (.fnt): glyph rectangles on one or more page
// pictures, with offsets, advances and kerning pairs. Page files are named relative to the
// .fnt file. Unknown lines and keys are ignored; a malformed number reads as 0.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

class BMFont
{
  public:
    struct Glyph
    {
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
        int page = 0;
    };

    // The font of a .fnt file found through the search path, shared by every label that uses
    // it; null when the file is missing or holds no glyphs.
    static std::shared_ptr<BMFont> get(const std::string& fntFile);
    // Forgets the fonts read so far (labels keep theirs); the next get reads the file again.
    // Tests that switch resource folders between fonts of one name call it.
    static void clearCache();
    // Parses .fnt text; page pictures are looked up in directory (which ends with "/" or is
    // empty). Null when the text defines no glyphs. Pages load when first drawn.
    static std::shared_ptr<BMFont> parse(const std::string& text, const std::string& directory);

    const Glyph* getGlyph(uint32_t codepoint) const;
    int getKerning(uint32_t first, uint32_t second) const;
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    // The size the font was rasterised at ("info size"), 0 when not given.
    int getSize() const { return size_; }
    size_t getGlyphCount() const { return glyphs_.size(); }
    size_t getPageCount() const { return pageFiles_.size(); }
    const std::string& getPageFile(size_t page) const;
    // The page picture (loaded on first use); null when missing.
    Texture* getPage(size_t page);
    // Nearest-pixel filtering of the pages (pixel-art fonts).
    void setAliased(bool aliased);

  private:
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
    std::vector<std::string> pageFiles_;
    std::vector<TexturePtr> pages_;
    std::vector<bool> pageTried_;
    int lineHeight_ = 0;
    int base_ = 0;
    int size_ = 0;
    bool aliased_ = false;
};
using BMFontPtr = std::shared_ptr<BMFont>;
