/*
 * Shows one of up to three child nodes according to the button's state. The setters swap a child,
 * align it through place() and call updateImages(), which the state changes call too; it is the
 * one spot that decides visibility. All images stay attached as children, and the hidden ones are
 * merely invisible.
 */
#include "engine/ui/MenuItemSprite.h"

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(const NodePtr& normal,
                                                       const NodePtr& selected,
                                                       const NodePtr& disabled, Callback callback)
{
    if (!normal) {
        return nullptr;
    }
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::place(const NodePtr& image)
{
    if (!image) {
        return;
    }
    // The image fills the item: its lower-left corner on the item's.
    Vec2 anchor = image->getAnchorPointInPoints();
    // An image of 100 by 40 with a centred anchor and scale 2 goes to (100, 40), which puts its
    // lower-left corner at (0, 0). Scaling the image later does not move it.
    image->setPosition(anchor.x * image->getScaleX(), anchor.y * image->getScaleY());
    addChild(image);
}

void MenuItemSprite::setNormalImage(const NodePtr& image)
{
    if (normal_) {
        removeChild(normal_);
    }
    normal_ = image;
    place(image);
    // The scaled size of the normal image becomes the item's size; a null image leaves the former
    // size.
    if (image) {
        const Size& s = image->getContentSize();
        setContentSize(Size(s.width * image->getScaleX(), s.height * image->getScaleY()));
    }
    updateImages();
}

void MenuItemSprite::setSelectedImage(const NodePtr& image)
{
    if (selected_) {
        removeChild(selected_);
    }
    selected_ = image;
    place(image);
    updateImages();
}

void MenuItemSprite::setDisabledImage(const NodePtr& image)
{
    if (disabled_) {
        removeChild(disabled_);
    }
    disabled_ = image;
    place(image);
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    // The base class has to store the state first, because updateImages() reads it back. The same
    // goes for selected() and unselected().
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::updateImages()
{
    NodePtr shown = normal_;
    // Disabled wins over pressed. An item disabled while pressed, with no disabled image, falls
    // back to the normal one. Here selected_ is the pressed image; the pressed state itself comes
    // from isSelected().
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selected_) {
        shown = selected_;
    }
    for (const NodePtr& image : {normal_, selected_, disabled_}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}
