#include "game/ui/BMFontFactory.h"

namespace {

struct FontStyle
{
    const char* file;
    float baseSize;
    bool pixelArt;
};

constexpr FontStyle kStyles[BMFontFactory::kStyleCount] = {
    {"res/basesystem/bmfont/misaki_g3.fnt", 12.0f, true},
    {"res/basesystem/bmfont/pixelm10.fnt", 10.0f, true},
    {"res/basesystem/bmfont/notor.fnt", 26.0f, false},
};

const FontStyle& styleOf(int style)
{
    bool known = style >= 0 && style < BMFontFactory::kStyleCount;
    return kStyles[known ? style : BMFontFactory::kDefaultStyle];
}

} // namespace

LabelPtr BMFontFactory::createBMFont(int style, float size, const std::string& text)
{
    const FontStyle& font = styleOf(style);
    LabelPtr label = Label::createWithBMFont(font.file, text);
    if (!label) {
        return nullptr;
    }
    if (font.pixelArt) {
        label->getFont()->setAliased(true);
    }
    label->setFontScale(size / font.baseSize);
    return label;
}

LabelPtr BMFontFactory::createBMFont(float size, const std::string& text)
{
    return createBMFont(kDefaultStyle, size, text);
}

std::string BMFontFactory::getFontFile(int style)
{
    return styleOf(style).file;
}

float BMFontFactory::getBaseSize(int style)
{
    return styleOf(style).baseSize;
}

bool BMFontFactory::isPixelArt(int style)
{
    return styleOf(style).pixelArt;
}

float BMFontFactory::getFontScale(int style, float size)
{
    return size / styleOf(style).baseSize;
}
