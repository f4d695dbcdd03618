// Actions that happen at once: call, show, hide, remove, place.
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"

namespace {

// Runs a stored function. An empty function is accepted and makes the action do nothing.
class CallAction : public ActionInstant
{
  public:
    explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    // The clone gets a copy of the function, but anything it captured by reference or pointer is
    // still shared with the original.
    ActionPtr clone() const override { return std::make_shared<CallAction>(fn_); }
    void execute() override
    {
        if (fn_) {
            // Keep the function alive while it runs: it may stop this very action.
            auto fn = fn_;
            fn();
        }
    }

  private:
    std::function<void()> fn_;
};

// Serves both show and hide, which differ only in the stored flag.
class VisibilityAction : public ActionInstant
{
  public:
    explicit VisibilityAction(bool visible) : visible_(visible) {}
    ActionPtr clone() const override { return std::make_shared<VisibilityAction>(visible_); }
    void execute() override
    {
        if (target_) {
            target_->setVisible(visible_);
        }
    }

  private:
    bool visible_;
};

class RemoveSelfAction : public ActionInstant
{
  public:
    ActionPtr clone() const override { return std::make_shared<RemoveSelfAction>(); }
    void execute() override
    {
        if (target_) {
            // Keep this as the last use of target_, which may not outlive its removal from the
            // parent.
            target_->removeFromParent(true);
        }
    }
};

class PlaceAction : public ActionInstant
{
  public:
    explicit PlaceAction(Vec2 p) : position_(p) {}
    ActionPtr clone() const override { return std::make_shared<PlaceAction>(position_); }
    void execute() override
    {
        if (target_) {
            // Sets the position outright. A move-by or jump running on the same node sees the
            // change as an outside shift and carries on from the new place, while a move-to
            // overwrites it at its next update.
            target_->setPosition(position_);
        }
    }

  private:
    Vec2 position_;
};

} // namespace

ActionPtr Actions::call(std::function<void()> fn)
{
    return std::make_shared<CallAction>(std::move(fn));
}

ActionPtr Actions::show()
{
    return std::make_shared<VisibilityAction>(true);
}

ActionPtr Actions::hide()
{
    return std::make_shared<VisibilityAction>(false);
}

ActionPtr Actions::removeSelf()
{
    return std::make_shared<RemoveSelfAction>();
}

ActionPtr Actions::place(const Vec2& position)
{
    return std::make_shared<PlaceAction>(position);
}
