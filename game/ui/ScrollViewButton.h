#pragma once
// Buttons for lists inside scroll views. They are menu items (put them into a Menu inside the
// scroll view's container): a tap fires them, a drag that starts on them scrolls the list and
// does not. The framed kind is a window of the 48-pixel set (pressed: tinted grey); the
// transparent kind is an invisible area ("res/basesystem/ui/trans.png" stretched to the size)
// laid over a cell that draws itself. Nodes added to the button with addContent sit on top of
// its frame, in the button's own coordinates.
#include <memory>

#include "engine/math/Size.h"
#include "engine/ui/MenuItemSprite.h"

class ScrollViewButton : public MenuItemSprite
{
  public:
    // Any images, as for MenuItemSprite; null without a normal image.
    static std::shared_ptr<ScrollViewButton> create(const NodePtr& normal, const NodePtr& selected,
                                                    Callback callback);
    // A window of style index (0 ... 119) of the size; a plain grey frame when the style or its
    // picture is missing, so a list row never vanishes.
    static std::shared_ptr<ScrollViewButton> createTesselButton(int index, const Size& size,
                                                                Callback callback = nullptr);
    // An invisible button of the size; null for a size that is not above 0.
    static std::shared_ptr<ScrollViewButton> createTransparentButton(const Size& size,
                                                                     Callback callback = nullptr);

    // Adds a node over the button's looks (labels, icons of a list row).
    void addContent(const NodePtr& node, int zOrder = 10);
};
using ScrollViewButtonPtr = std::shared_ptr<ScrollViewButton>;
