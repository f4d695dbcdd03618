#include "game/app/BootFont.h"

#include "game/ui/BMFontFactory.h"

std::shared_ptr<Label> BootFont::create(const std::string& text, float size)
{
    // The default style of the UI toolkit is this font; one way to make it.
    return BMFontFactory::createBMFont(size, text);
}
