#pragma once
// Bitmap-font labels by font style:
//   0 "res/basesystem/bmfont/misaki_g3.fnt", made at 12 pixels, pixel art;
//   1 "res/basesystem/bmfont/pixelm10.fnt", made at 10 pixels, pixel art (the default);
//   2 "res/basesystem/bmfont/notor.fnt", made at 26 pixels, smooth.
// A label of size s is the font scaled by about s / the font's base size. Another style number
// reads as the default style. Null when no font file can be read (callers go without the text).
//
// Legibility on the actual screen (the screen's pixels per design unit, the screen scale):
// - A pixel-art font is drawn at a whole multiple (2 or more) of its pixels on the screen, with
//   nearest filtering: the multiple nearest to the asked size, when that is within a quarter
//   of it. So glyphs are never smeared by a fractional stretch and never under 9 pixels high.
// - Otherwise (small text on a small screen) the label is drawn in the smooth font, whose em
//   is what the pixel font's would have been, at least kMinScreenEm screen pixels, from the
//   generated size nearest to that ("notor13", "notor14", "notor18" or "notor" at 26 pixels;
//   the 13-pixel size, that of the smallest text, is drawn pixel for pixel with nearest
//   filtering so its small strokes stay sharp).
// A label is one font at one size: digits and letters never come from different fonts.
#include <string>

#include "engine/text/Label.h"

class BMFontFactory
{
  public:
    static constexpr int kDefaultStyle = 1;
    static constexpr int kStyleCount = 3;
    // The smallest em of any label in screen pixels (capital letters about 9.5 pixels).
    static constexpr float kMinScreenEm = 13.0f;
    // The pixel fonts' glyphs are 8 font pixels high (their em).
    static constexpr float kPixelEm = 8.0f;
    // The smallest whole multiple at which a pixel font draws Japanese text.
    static constexpr float kJapanesePixelMultiple = 4.0f;

    // The font file, label scale and filtering chosen for a style and size on a screen of that
    // scale (screen pixels per design unit).
    struct FontChoice
    {
        std::string file;
        float scale = 1;
        bool aliased = false;
    };
    // japanese: the text has kana or kanji, which a pixel font draws only from four times its
    // pixels; at twice or three times they come from the smooth font at the same em (16 or 24
    // pixels, drawn pixel for pixel), whose voiced marks and dense kanji keep every stroke (the
    // pixel font's voiced mark is one dot, and its 8-pixel kanji merge their strokes).
    static FontChoice chooseFont(int style, float size, float screenScale, bool japanese = false);
    // The same for the engine's current screen.
    static FontChoice chooseFont(int style, float size, bool japanese = false);
    // Whether the UTF-8 text has kana or kanji.
    static bool hasJapanese(const std::string& text);

    static LabelPtr createBMFont(int style, float size, const std::string& text);
    // Style 1.
    static LabelPtr createBMFont(float size, const std::string& text);
    // Makes a label of a pixel font draw its text at factor (< 1) of its size, in the font
    // chosen for that smaller size (a smaller whole multiple, or the smooth font) instead of
    // squeezing the pixel font below its own pixels. False (nothing changed) for a label in
    // the smooth font, which may simply be scaled.
    static bool resize(Label& label, float factor);

    static std::string getFontFile(int style);
    static float getBaseSize(int style);
    static bool isPixelArt(int style);
    // The nominal label scale of a size in a style (size / base size), before the choice above.
    static float getFontScale(int style, float size);
};
