#include "game/app/BootFont.h"

std::shared_ptr<Label> BootFont::create(const std::string& text, float size)
{
    std::shared_ptr<Label> label = Label::createWithBMFont(kFontFile, text);
    if (label) {
        label->setFontScale(size / kBaseSize);
    }
    return label;
}
