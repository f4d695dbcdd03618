#pragma once
// A group of menu items sharing one touch listener. A touch that starts on an enabled, visible
// item selects it (and is swallowed); moving off deselects it, moving onto another item
// selects that one; releasing on the selected item activates it. A touch that starts on no item
// is left to the nodes below. The menu sits at the lower-left corner of its parent's space with
// no size of its own: place the items inside it.
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/MenuItem.h"

class Menu : public Node
{
  public:
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(const std::vector<MenuItemPtr>& items);

    Menu();
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item under a world point (top-most first), or null.
    MenuItem* getItemAt(const Vec2& worldPoint);

    void onExit() override;

  private:
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled(const Touch& touch);

    TouchListenerPtr listener_;
    std::weak_ptr<Node> selected_;
    bool enabled_ = true;
    bool tracking_ = false;
};
using MenuPtr = std::shared_ptr<Menu>;
