#pragma once
// Labels a player can read at a glance, for the shared interface pieces (dialogs, header,
// tutorial, settings). A pixel-art font is drawn only at whole multiples of its pixel grid: the
// asked size is rounded to the nearest multiple of the font's base size, and never below two
// (an 8-pixel glyph is then 16 design units high, 10 physical pixels in the default 405 x 720
// window), so no font pixel is smeared or dropped. The default style is 0 (misaki_g3), whose
// digits are as tall as its letters, so "Lv 1", "150%" or "12/100" read evenly. The smooth font
// (style 2) is drawn at the size asked. Null when the font file is missing.
#include <string>

#include "engine/math/Color3B.h"
#include "engine/text/Label.h"

class LegibleLabel
{
  public:
    static constexpr int kStyle = 0;
    static constexpr int kMinMultiple = 2;

    // The size actually drawn for an asked size in a style.
    static float snapSize(int style, float size);
    static LabelPtr create(const std::string& text, float size,
                           const Color3B& color = Color3B::white(), int style = kStyle);
};
