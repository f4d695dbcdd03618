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
};
