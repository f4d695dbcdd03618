/*
 * Turns touches, wheel steps and direct requests into positions of one container node. Offsets are
 * clamped to the ends and then pass through applyOffset, which moves the container and notifies
 * the subclass hook before the user callback. A touch runs from began through moved to ended, and
 * the samples gathered on the way give the release speed that stepInertia uses up frame by frame.
 * A new touch stops both a glide and a running tween, so neither pulls against the finger.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"

namespace {

const char* const kInertiaKey = "scroll inertia";
constexpr int kAnimationTag = 0x5c011;
// Fraction of the speed kept after one second of gliding.
constexpr double kFrictionPerSecond = 0.03;
constexpr float kStopSpeed = 8;  // units per second
constexpr float kWheelStep = 60; // units per wheel step

} // namespace

std::shared_ptr<ScrollView> ScrollView::create(const Size& viewSize, const NodePtr& container)
{
    auto view = std::make_shared<ScrollView>(viewSize);
    if (container) {
        view->setContainer(container);
    }
    return view;
}

ScrollView::ScrollView(const Size& viewSize)
{
    Node::setContentSize(viewSize);
    setClippingEnabled(true);
    // An empty container is installed at once because setInnerSize and setContentOffset use
    // container_ without a null check. During construction the onScrolled call made from here
    // reaches the base version, not a subclass override.
    setContainer(Node::create());
    listener_ = std::make_shared<TouchListener>();
    listener_->intercept = true;
    listener_->onBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    listener_->onWheel = [this](const Vec2& location, float steps) {
        // Refused during a drag, so the container follows only the finger.
        if (!hitTest(location) || dragging_) {
            return false;
        }
        // Wheel up shows what is above: the container moves down.
        Vec2 delta = direction_ == Direction::Horizontal ? Vec2(steps * kWheelStep, 0)
                                                         : Vec2(0, -steps * kWheelStep);
        setContentOffset(getContentOffset() + delta);
        return true;
    };
    Director::getInstance().getTouchDispatcher().addListener(this, listener_);
}

void ScrollView::setContainer(const NodePtr& container)
{
    if (!container) {
        return;
    }
    if (container_) {
        removeChild(container_);
    }
    container_ = container;
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
    // The minimum y shows the upper end of the content, so a new container opens at its top.
    applyOffset(clamp(Vec2(0, getMinOffset().y)));
}

void ScrollView::setInnerSize(const Size& size)
{
    // Keep what is at the top of the window there: content is read from the top.
    float oldHeight = container_->getContentSize().height;
    Vec2 offset = getContentOffset();
    // The distance from the content's top edge stays the same. With a 300 high window at offset
    // -700, growing the content from 1000 to 1200 gives -900, so the top edge still meets the
    // window's top.
    offset.y += oldHeight - size.height;
    container_->setContentSize(size);
    applyOffset(clamp(offset));
}

Size ScrollView::getInnerSize() const
{
    return container_->getContentSize();
}

void ScrollView::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    if (container_) {
        // A new window size moves the ends. With content 1000 high at offset -700, a window
        // growing from 300 to 400 raises the minimum to -600, and the container follows.
        applyOffset(clamp(getContentOffset()));
    }
}

Vec2 ScrollView::getMinOffset() const
{
    const Size& view = getContentSize();
    Size inner = container_ ? container_->getContentSize() : Size();
    // Only x is capped at 0, so narrow content stays at the left. For y, content 200 high in a 300
    // high window gives 100 as both minimum and maximum, which pins it to the top.
    return Vec2(std::min(0.0f, view.width - inner.width), view.height - inner.height);
}

Vec2 ScrollView::getMaxOffset() const
{
    const Size& view = getContentSize();
    Size inner = container_ ? container_->getContentSize() : Size();
    // Shorter than the window: pinned to the top.
    return Vec2(0, std::max(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clamp(Vec2 offset) const
{
    Vec2 lo = getMinOffset();
    Vec2 hi = getMaxOffset();
    // std::clamp needs lo <= hi. This holds on both axes, because each minimum is at most the
    // matching maximum even when the content is smaller than the window.
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

Vec2 ScrollView::getContentOffset() const
{
    return container_ ? container_->getPosition() : Vec2();
}

void ScrollView::applyOffset(Vec2 offset)
{
    if (!container_) {
        return;
    }
    container_->setPosition(offset);
    onScrolled();
    if (onScroll_) {
        // The callback may replace onScroll_ while it runs; the copy keeps the running function
        // alive.
        auto fn = onScroll_;
        fn();
    }
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    // An earlier tween would go on writing its own positions over the new offset.
    container_->stopActionByTag(kAnimationTag);
    Vec2 target = clamp(offset);
    if (!animated) {
        applyOffset(target);
        return;
    }
    Vec2 start = getContentOffset();
    // The container is shared and can outlive this view while the tween runs on it, so each step
    // checks the weak pointer before touching this.
    std::weak_ptr<Node> weak = getSharedPtr();
    auto tween = Actions::tween(0.2, [this, weak, start, target](double t) {
        if (weak.expired()) {
            return;
        }
        // Starts fast and eases out: at t = 0.5 the container has already covered 0.75 of the way,
        // and at t = 1 it is exactly at the target.
        float k = static_cast<float>(1 - (1 - t) * (1 - t));
        applyOffset(start + (target - start) * k);
    });
    tween->setTag(kAnimationTag);
    container_->runAction(tween);
}

void ScrollView::scrollToTop(bool animated)
{
    // The top of the content is the minimum offset, since the container has to move down to show
    // it; the bottom is the maximum.
    setContentOffset(Vec2(getContentOffset().x, getMinOffset().y), animated);
}

void ScrollView::scrollToBottom(bool animated)
{
    setContentOffset(Vec2(getContentOffset().x, getMaxOffset().y), animated);
}

bool ScrollView::onTouchBegan(const Touch& touch)
{
    // One touch is followed at a time; a second finger is refused until the first ends or is
    // cancelled.
    if (tracking_ || !hitTest(touch.location)) {
        return false;
    }
    tracking_ = true;
    dragging_ = false;
    touchId_ = touch.id;
    unschedule(kInertiaKey);
    moving_ = false;
    container_->stopActionByTag(kAnimationTag);
    samples_.clear();
    samples_.push_back({Director::getInstance().getTotalTime(), touch.location});
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch)
{
    if (!tracking_ || touch.id != touchId_) {
        return;
    }
    Vec2 moved = touch.location - touch.startLocation;
    // Only movement along the scroll axis counts towards a drag: a move of (30, 4) in a vertical
    // view counts as 4 and stays below the threshold.
    float along = direction_ == Direction::Vertical     ? std::fabs(moved.y)
                  : direction_ == Direction::Horizontal ? std::fabs(moved.x)
                                                        : moved.length();
    if (!dragging_) {
        if (along < kDragThreshold) {
            return;
        }
        dragging_ = true;
        // From here the touch is a drag: buttons under it let go without firing.
        Director::getInstance().getTouchDispatcher().captureTouch(touch.id, listener_.get());
    }
    // Only the latest step is applied, so the container does not jump when the drag starts. With
    // steps of 4 units the drag begins at 12, and the container moves 4.
    Vec2 delta = touch.location - touch.previousLocation;
    if (direction_ == Direction::Vertical) {
        delta.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        delta.y = 0;
    }
    applyOffset(clamp(getContentOffset() + delta));
    double now = Director::getInstance().getTotalTime();
    samples_.push_back({now, touch.location});
    // Old samples go so that the release speed reflects the latest movement, not the whole drag.
    // Two always stay, as a speed needs a time span.
    while (samples_.size() > 2 && now - samples_.front().time > 0.1) {
        samples_.erase(samples_.begin());
    }
}

void ScrollView::onTouchEnded(const Touch& touch)
{
    if (!tracking_ || touch.id != touchId_) {
        return;
    }
    tracking_ = false;
    if (!dragging_) {
        onTap(touch);
        return;
    }
    dragging_ = false;
    velocity_ = Vec2();
    if (samples_.size() >= 2) {
        double span = samples_.back().time - samples_.front().time;
        // A span near zero would give an infinite or huge speed, so the velocity stays zero.
        // Otherwise 50 units in 0.1 s gives 500 units per second.
        if (span > 1e-6) {
            velocity_ =
                (samples_.back().location - samples_.front().location) / static_cast<float>(span);
        }
    }
    if (direction_ == Direction::Vertical) {
        velocity_.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        velocity_.y = 0;
    }
    if (velocity_.length() > kStopSpeed) {
        moving_ = true;
        schedule([this](float dt) { stepInertia(dt); }, kInertiaKey);
    }
}

void ScrollView::onTouchCancelled(const Touch&)
{
    tracking_ = false;
    dragging_ = false;
}

void ScrollView::stepInertia(float dt)
{
    Vec2 before = getContentOffset();
    Vec2 after = clamp(before + velocity_ * dt);
    applyOffset(after);
    // Raising to the power dt makes the slowdown independent of the frame rate: two steps of 0.5 s
    // keep the same 0.03 of the speed as one step of 1 s.
    velocity_ = velocity_ * static_cast<float>(std::pow(kFrictionPerSecond, dt));
    // Clamping left the container where it was, so it has met an end. With both directions free,
    // an end on one axis does not stop movement on the other.
    bool stuck = after == before;
    if (velocity_.length() < kStopSpeed || stuck) {
        moving_ = false;
        unschedule(kInertiaKey);
    }
}

void ScrollView::onExit()
{
    // If the view leaves the scene in mid-touch and no end event follows, a tracking_ left true
    // would make onTouchBegan refuse later touches.
    tracking_ = false;
    dragging_ = false;
    Node::onExit();
}
