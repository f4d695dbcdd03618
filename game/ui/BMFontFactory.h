#pragma once
// Bitmap-font labels by font style:
//   0 "res/basesystem/bmfont/misaki_g3.fnt", made at 12 pixels, pixel art;
//   1 "res/basesystem/bmfont/pixelm10.fnt", made at 10 pixels, pixel art (the default);
//   2 "res/basesystem/bmfont/notor.fnt", made at 26 pixels, smooth.
// A label of size s is the font scaled by s / the font's base size; the pages of the pixel-art
// fonts are drawn with nearest filtering. Another style number reads as the default style.
// Null when the font file cannot be read (callers go without the text).
#include <string>

#include "engine/text/Label.h"

class BMFontFactory
{
  public:
    static constexpr int kDefaultStyle = 1;
    static constexpr int kStyleCount = 3;

    static LabelPtr createBMFont(int style, float size, const std::string& text);
    // Style 1.
    static LabelPtr createBMFont(float size, const std::string& text);

    static std::string getFontFile(int style);
    static float getBaseSize(int style);
    static bool isPixelArt(int style);
    // The label scale of a size in a style (size / base size).
    static float getFontScale(int style, float size);
};
