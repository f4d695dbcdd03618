/*
 * Follows one touch at a time across a group of items and activates the item it is released on.
 * onTouchBegan() claims the touch and sets tracking_, onTouchMoved() shifts the selection, and the
 * end or a cancel clears both. The selection is a weak pointer, so an item removed during the
 * touch is simply no longer found.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"

std::shared_ptr<Menu> Menu::create()
{
    return std::make_shared<Menu>();
}

std::shared_ptr<Menu> Menu::create(const std::vector<MenuItemPtr>& items)
{
    auto menu = std::make_shared<Menu>();
    for (const auto& item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

Menu::Menu()
{
    listener_ = std::make_shared<TouchListener>();
    listener_->onBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    Director::getInstance().getTouchDispatcher().addListener(this, listener_);
}

MenuItem* Menu::getItemAt(const Vec2& worldPoint)
{
    const auto& children = getSortedChildren();
    // Backwards through the sorted children, so the top-most comes first. Disabled items are
    // passed over and do not block an enabled one beneath them.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isEnabled() && item->hitTest(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch)
{
    // A second touch is refused while one is being followed.
    if (!enabled_ || tracking_ || !isVisibleInTree()) {
        return false;
    }
    MenuItem* item = getItemAt(touch.location);
    if (!item) {
        return false;
    }
    tracking_ = true;
    selected_ = item->getSharedPtr();
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch)
{
    MenuItem* item = getItemAt(touch.location);
    auto current = std::dynamic_pointer_cast<MenuItem>(selected_.lock());
    // Also true when both are null. Off the items tracking_ stays set, so sliding back onto one
    // selects it again.
    if (item == current.get()) {
        return;
    }
    if (current) {
        current->unselected();
    }
    selected_.reset();
    if (item) {
        selected_ = item->getSharedPtr();
        item->selected();
    }
}

void Menu::onTouchEnded(const Touch& touch)
{
    // State is cleared before activate(), because the callback may change or remove the menu; keep
    // and item hold both alive until it returns.
    tracking_ = false;
    auto item = std::dynamic_pointer_cast<MenuItem>(selected_.lock());
    selected_.reset();
    if (!item) {
        return;
    }
    item->unselected();
    // Tested again, as the item may have moved or been disabled since the last move.
    if (item->hitTest(touch.location) && item->isEnabled()) {
        NodePtr keep = getSharedPtr();
        item->activate();
    }
}

void Menu::onTouchCancelled(const Touch&)
{
    tracking_ = false;
    if (auto item = std::dynamic_pointer_cast<MenuItem>(selected_.lock())) {
        item->unselected();
    }
    selected_.reset();
}

void Menu::onExit()
{
    // Leaving during a touch must reset tracking_, or the menu would refuse touches when it is
    // shown again.
    onTouchCancelled(Touch());
    Node::onExit();
}
