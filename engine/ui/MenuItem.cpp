#include "engine/ui/MenuItem.h"

MenuItem::MenuItem()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate()
{
    if (enabled_ && callback_) {
        // The callback may remove this item (a scene change): keep both alive while it runs.
        NodePtr keep = getSharedPtr();
        Callback callback = callback_;
        callback(this);
    }
}
