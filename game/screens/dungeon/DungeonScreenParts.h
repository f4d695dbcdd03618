#pragma once
// Small pieces the dungeon screens share until the widget toolkit's window buttons arrive.
#include "engine/ui/MenuItemSprite.h"

#include <functional>
#include <memory>
#include <string>

class DungeonScreenParts
{
  public:
    // A framed button with a centred caption (a plain caption when the frame is missing).
    static std::shared_ptr<MenuItemSprite> createButton(const std::string& caption,
                                                        std::function<void()> onPress);
    // The toolkit's fixed button of that type (4 continue, 5 give up) with the button sound;
    // the captioned button when the toolkit has none.
    static std::shared_ptr<MenuItemSprite> createTypedButton(int type, const std::string& caption,
                                                             std::function<void()> onPress);
};
