/*
 * The framed and the transparent kind prepare their looks and then both go through create(), which
 * assembles the button and hands over the callback. Each refuses a size not above 0 with null
 * before making any picture, so callers have to check the result.
 */
#include "game/ui/ScrollViewButton.h"

#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "game/ui/UIParts.h"

namespace {

constexpr const char* kTransparentPicture = "res/basesystem/ui/trans.png";

// The transparent picture stretched to the size, or a fully transparent rectangle.
NodePtr createTransparent(const Size& size)
{
    SpritePtr sprite = Sprite::create(kTransparentPicture);
    // An empty picture would make the divisions below fail, so it takes the same way out as a
    // missing one.
    if (sprite && sprite->getContentSize().width > 0 && sprite->getContentSize().height > 0) {
        // The scale is target size over picture size: a picture of 10 by 10 for an area of 200 by
        // 60 gets 20 and 6.
        sprite->setScale(size.width / sprite->getContentSize().width,
                         size.height / sprite->getContentSize().height);
        return sprite;
    }
    auto layer = LayerColor::create(Color4B(0, 0, 0, 0), size.width, size.height);
    return layer;
}

} // namespace

std::shared_ptr<ScrollViewButton>
ScrollViewButton::create(const NodePtr& normal, const NodePtr& selected, Callback callback)
{
    if (!normal) {
        return nullptr;
    }
    auto button = std::make_shared<ScrollViewButton>();
    button->setNormalImage(normal);
    button->setSelectedImage(selected);
    button->setCallback(std::move(callback));
    return button;
}

std::shared_ptr<ScrollViewButton> ScrollViewButton::createTesselButton(int index, const Size& size,
                                                                       Callback callback)
{
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    NodePtr normal = UIParts::createFrame(index, size, false);
    // The pressed look is a frame of its own, because tinting a shared node would grey the normal
    // look too.
    NodePtr selected = UIParts::createFrame(index, size, false);
    selected->setColor(UIParts::kPressedFrame);
    return create(normal, selected, std::move(callback));
}

std::shared_ptr<ScrollViewButton> ScrollViewButton::createTransparentButton(const Size& size,
                                                                            Callback callback)
{
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    return create(createTransparent(size), nullptr, std::move(callback));
}

void ScrollViewButton::addContent(const NodePtr& node, int zOrder)
{
    if (node) {
        addChild(node, zOrder);
    }
}
