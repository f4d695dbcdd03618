#include "game/ui/LegibleLabel.h"

#include <algorithm>
#include <cmath>

#include "game/ui/BMFontFactory.h"

float LegibleLabel::snapSize(int style, float size)
{
    if (!BMFontFactory::isPixelArt(style)) {
        return size;
    }
    float base = BMFontFactory::getBaseSize(style);
    float multiple = std::max(static_cast<float>(kMinMultiple), std::round(size / base));
    return multiple * base;
}

LabelPtr LegibleLabel::create(const std::string& text, float size, const Color3B& color,
                              int style)
{
    LabelPtr label = BMFontFactory::createBMFont(style, snapSize(style, size), text);
    if (label) {
        label->setColor(color);
    }
    return label;
}
