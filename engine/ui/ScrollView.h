#pragma once
// A clipped window onto a larger container that the player drags. The scroll view's content
// size is the window; the container holds the scrolled nodes and has the inner size. The
// content offset is the container's position: 0 shows the container's lower-left corner at the
// window's lower-left corner. A container shorter than the window sits at the window's top.
//
// A drag starts once a touch has moved 10 units; from then on the touch belongs to the scroll
// view, so buttons inside it (menus) are cancelled and do not fire. Released during a drag, the
// container keeps moving and slows down (inertia) until it stops or meets an end.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/TouchListener.h"

class ScrollView : public Node
{
  public:
    enum class Direction
    {
        Vertical,
        Horizontal,
        Both
    };
    static constexpr float kDragThreshold = 10;

    static std::shared_ptr<ScrollView> create(const Size& viewSize,
                                              const NodePtr& container = nullptr);
    explicit ScrollView(const Size& viewSize);

    void setContainer(const NodePtr& container);
    const NodePtr& getContainer() const { return container_; }
    // Keeps the part at the top of the window in place (a new scroll view opens at its top).
    void setInnerSize(const Size& size);
    Size getInnerSize() const;
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setTouchEnabled(bool enabled) { listener_->enabled = enabled; }

    // Moves the container (clamped to the ends); animated: over 0.2 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 getMinOffset() const;
    Vec2 getMaxOffset() const;
    void scrollToTop(bool animated = false);
    void scrollToBottom(bool animated = false);
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return moving_; }
    // Called after every change of the offset.
    void setOnScroll(std::function<void()> fn) { onScroll_ = std::move(fn); }

    void setContentSize(const Size& size) override;
    void onExit() override;

  protected:
    virtual void onScrolled() {}
    // A touch that went down and up without becoming a drag.
    virtual void onTap(const Touch& touch) {}

  private:
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled(const Touch& touch);
    void stepInertia(float dt);
    Vec2 clamp(Vec2 offset) const;
    void applyOffset(Vec2 offset);

    NodePtr container_;
    TouchListenerPtr listener_;
    Direction direction_ = Direction::Vertical;
    bool tracking_ = false;
    bool dragging_ = false;
    bool moving_ = false;
    int touchId_ = -1;
    Vec2 velocity_;
    struct Sample
    {
        double time;
        Vec2 location;
    };
    std::vector<Sample> samples_;
    std::function<void()> onScroll_;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;
