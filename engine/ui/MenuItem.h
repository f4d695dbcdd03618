#pragma once
// A button inside a Menu. The menu selects it while a touch is on it and activates it (calls
// the callback) when the touch is released on it. A disabled item ignores touches.
#include <functional>
#include <memory>

#include "engine/core/Node.h"

class MenuItem : public Node
{
  public:
    using Callback = std::function<void(MenuItem*)>;

    MenuItem();
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the callback (when enabled).
    virtual void activate();

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};
using MenuItemPtr = std::shared_ptr<MenuItem>;
