#pragma once
// A button with a help pop-up: a finger held on it for kHoldSeconds shows the pop-up image
// above it until the finger lifts, and a press that showed the help does not fire the button
// (the player asked what it does, not to use it). On the desktop the pop-up also shows while
// the mouse pointer rests on the button, and goes when it leaves or a dialog covers it.
//
// The pop-up is a child of the button (named "popup"), hidden until needed; its anchor point
// chooses where it stands: its anchor is put kPopupGap above the button's top centre.
#include <memory>

#include "engine/input/TouchListener.h"
#include "engine/ui/MenuItemSprite.h"

class MenuItemSpriteHelp : public MenuItemSprite
{
  public:
    static constexpr float kHoldSeconds = 0.4f;
    static constexpr float kPopupGap = 8.0f;

    // Null when the normal image is null. Without a pop-up it is a plain button.
    static std::shared_ptr<MenuItemSpriteHelp> create(const NodePtr& normal,
                                                      const NodePtr& selected,
                                                      const NodePtr& disabled, const NodePtr& popup,
                                                      Callback callback);

    MenuItemSpriteHelp();
    ~MenuItemSpriteHelp() override;

    // Replaces the pop-up image (null removes it).
    void addPopupImage(const NodePtr& popup);
    const NodePtr& getPopupImage() const { return popup_; }
    bool isPopupShown() const { return popup_ && popup_->isVisible(); }

    void selected() override;
    void unselected() override;
    void activate() override;

  private:
    void showPopup(bool shown);
    void onHover(const Vec2& location, bool covered);

    NodePtr popup_;
    TouchListenerPtr hoverListener_;
    bool helpShownThisPress_ = false;
    bool hovered_ = false;
};
using MenuItemSpriteHelpPtr = std::shared_ptr<MenuItemSpriteHelp>;
