/*
 * A press starts a timer; if it runs out before the release, the pop-up appears and a flag makes
 * activate() swallow that press. Hovering is kept apart in hovered_, fed by a listener registered
 * for the object's lifetime, so a release returns the pop-up to what the pointer calls for.
 */
#include "game/ui/MenuItemSpriteHelp.h"

#include "engine/core/Director.h"

namespace {

constexpr const char* kHoldKey = "help_hold";

} // namespace

std::shared_ptr<MenuItemSpriteHelp>
MenuItemSpriteHelp::create(const NodePtr& normal, const NodePtr& selected, const NodePtr& disabled,
                           const NodePtr& popup, Callback callback)
{
    if (!normal) {
        return nullptr;
    }
    auto item = std::make_shared<MenuItemSpriteHelp>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    item->addPopupImage(popup);
    return item;
}

MenuItemSpriteHelp::MenuItemSpriteHelp() : hoverListener_(std::make_shared<TouchListener>())
{
    // Hover only: the listener never takes a touch and hides nothing below it.
    hoverListener_->swallow = false;
    hoverListener_->onHover = [this](const Vec2& location, bool covered) {
        onHover(location, covered);
    };
    Director::getInstance().getTouchDispatcher().addListener(this, hoverListener_);
}

MenuItemSpriteHelp::~MenuItemSpriteHelp()
{
    // The listener's callback holds a bare this, so it has to leave the dispatcher before the
    // object is gone.
    Director::getInstance().getTouchDispatcher().removeListeners(this);
}

void MenuItemSpriteHelp::addPopupImage(const NodePtr& popup)
{
    if (popup_) {
        removeChild(popup_);
    }
    popup_ = popup;
    if (!popup_) {
        return;
    }
    const Size& size = getContentSize();
    // Adds the part of the pop-up below its anchor, so its lower edge sits at the gap: over a
    // button 60 high, a pop-up 100 high with anchor y 0.5 and scale 1 goes to 60 + 8 + 50 = 118.
    // The button's size is read only here.
    popup_->setPosition(
        Vec2(size.width / 2, size.height + kPopupGap +
                                 popup_->getContentSize().height * popup_->getAnchorPoint().y *
                                     popup_->getScaleY()));
    popup_->setVisible(false);
    addChild(popup_, 100, "popup");
}

void MenuItemSpriteHelp::selected()
{
    MenuItemSprite::selected();
    helpShownThisPress_ = false;
    if (!popup_) {
        return;
    }
    scheduleOnce(
        [this](float) {
            helpShownThisPress_ = true;
            showPopup(true);
        },
        kHoldSeconds, kHoldKey);
}

// Leaves helpShownThisPress_ set, so an activate() that comes after the release still sees it; the
// next selected() clears it.
void MenuItemSpriteHelp::unselected()
{
    MenuItemSprite::unselected();
    unschedule(kHoldKey);
    showPopup(hovered_);
}

void MenuItemSpriteHelp::activate()
{
    unschedule(kHoldKey);
    if (helpShownThisPress_) {
        helpShownThisPress_ = false;
        showPopup(hovered_);
        return;
    }
    MenuItemSprite::activate();
}

void MenuItemSpriteHelp::showPopup(bool shown)
{
    if (popup_) {
        popup_->setVisible(shown);
    }
}

void MenuItemSpriteHelp::onHover(const Vec2& location, bool covered)
{
    // The pop-up itself is a child: only the button's own rectangle counts.
    const Rect box = getWorldBoundingBox();
    hovered_ = !covered && isVisibleInTree() && box.containsPoint(location);
    // During a press the hold timer decides about the pop-up; hovered_ is still updated for the
    // release.
    if (!isSelected()) {
        showPopup(hovered_);
    }
}
