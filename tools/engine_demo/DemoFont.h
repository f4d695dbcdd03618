#pragma once
// The demo's bitmap font: rasterised at start with FreeType from the misaki gothic font (8 px,
// ASCII and kana) into a BMFont page, or, when that font is not installed, solid boxes.
#include <string>

class DemoFont
{
  public:
    // Writes demo.fnt and its page into dir; returns the .fnt path.
    static std::string write(const std::string& dir);
};
