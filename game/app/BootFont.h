#pragma once
// The bitmap-font labels the boot screens need before the UI toolkit is involved: the
// "pixelm10" pixel font (base size 10) scaled to the requested size, drawn with nearest
// filtering (BMFontFactory's default style). Null when the font file is missing; callers then
// go without the label.
#include "engine/text/Label.h"

#include <memory>
#include <string>

class BootFont
{
  public:
    static constexpr const char* kFontFile = "res/basesystem/bmfont/pixelm10.fnt";
    static constexpr float kBaseSize = 10.0f;

    static std::shared_ptr<Label> create(const std::string& text, float size);
};
