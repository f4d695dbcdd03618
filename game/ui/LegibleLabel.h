#pragma once
// The labels of the shared interface pieces (dialogs, header, tutorial, settings): style 0
// (misaki_g3) by default, whose digits are as tall as its letters, so "Lv 1", "150%" or
// "12/100" read evenly. BMFontFactory picks the crisp multiple or the smooth font for the
// screen. Null when the font file is missing.
#include <string>

#include "engine/math/Color3B.h"
#include "engine/text/Label.h"

class LegibleLabel
{
  public:
    static constexpr int kStyle = 0;

    static LabelPtr create(const std::string& text, float size,
                           const Color3B& color = Color3B::white(), int style = kStyle);
};
