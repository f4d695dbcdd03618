/*
 * Gets a label from the bitmap-font factory and tints it; a null from there goes back to the
 * caller.
 */
#include "game/ui/LegibleLabel.h"

#include "game/ui/BMFontFactory.h"

LabelPtr LegibleLabel::create(const std::string& text, float size, const Color3B& color,
                              int style)
{
    LabelPtr label = BMFontFactory::createBMFont(style, size, text);
    if (label) {
        label->setColor(color);
    }
    return label;
}
