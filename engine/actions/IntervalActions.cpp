// Actions that interpolate over a duration: delay, move, jump, rotate, scale, tint, fade,
// blink, frame animation and the general tween.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace {

// Works in double and narrows at the end. Rounding in b - a means that t of 1 need not give
// exactly b, and t outside 0..1 extrapolates.
float lerp(float a, float b, double t)
{
    return static_cast<float>(a + (b - a) * t);
}

class DelayAction : public ActionInterval
{
  public:
    explicit DelayAction(double d) : ActionInterval(d) {}
    ActionPtr clone() const override { return std::make_shared<DelayAction>(duration_); }
    // Nothing to change on the node; the duration handed to the base is the whole effect.
    void update(double) override {}
};

// Moves relative to wherever the node is, so that other moves running at the same time add up.
class MoveByAction : public ActionInterval
{
  public:
    MoveByAction(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    ActionPtr clone() const override { return std::make_shared<MoveByAction>(duration_, delta_); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        // Both begin at the node's position, so the first update finds no outside shift.
        start_ = previous_ = target->getPosition();
    }
    void update(double t) override
    {
        Vec2 current = target_->getPosition();
        // Whatever moved the node since the last update is added to the start. With a start of 0
        // and a delta of 100, t 0.5 puts x at 50. If another action then moves it to 60, the start
        // becomes 10 and t 0.75 gives 85, not 75.
        start_ += current - previous_;
        Vec2 next(start_.x + static_cast<float>(delta_.x * t),
                  start_.y + static_cast<float>(delta_.y * t));
        target_->setPosition(next);
        // Must hold exactly what was set, or the next update would take the difference for an
        // outside move.
        previous_ = next;
    }

  protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves to a fixed point from wherever the node stands at the start. It writes absolute positions,
// so changes made by other actions during the run are overwritten, unlike in a move-by.
class MoveToAction : public ActionInterval
{
  public:
    MoveToAction(double d, Vec2 end) : ActionInterval(d), end_(end) {}
    ActionPtr clone() const override { return std::make_shared<MoveToAction>(duration_, end_); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        start_ = target->getPosition();
    }
    void update(double t) override
    {
        // The end is assigned rather than interpolated, so that the node lands on it without
        // rounding error.
        if (t >= 1.0) {
            target_->setPosition(end_);
            return;
        }
        target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
    }

  private:
    Vec2 end_;
    Vec2 start_;
};

// Adds a number of equal hops to a straight move by delta, with the same correction for outside
// moves as the move-by.
class JumpByAction : public ActionInterval
{
  public:
    // At least one jump is made; with a count of 0 the hop phase would stay at 0 and the height
    // would have no effect.
    JumpByAction(double d, Vec2 delta, float height, int jumps)
        : ActionInterval(d), delta_(delta), height_(height), jumps_(std::max(1, jumps))
    {
    }
    ActionPtr clone() const override
    {
        return std::make_shared<JumpByAction>(duration_, delta_, height_, jumps_);
    }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        start_ = previous_ = target->getPosition();
    }
    void update(double t) override
    {
        // Phase within the current hop, from 0 up to 1. With 2 jumps, t 0.25 gives 0.5, the top of
        // the first hop, and t 0.5 gives 0, the landing between them.
        double frac = std::fmod(t * jumps_, 1.0);
        if (t >= 1.0) {
            frac = 0;
        }
        // The parabola 4f(1 - f) is 0 at both ends of a hop and 1 in the middle, so height_ is the
        // peak above the straight line. A negative height turns the hop the other way.
        double y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
        double x = delta_.x * t;
        Vec2 current = target_->getPosition();
        start_ += current - previous_;
        Vec2 next(start_.x + static_cast<float>(x), start_.y + static_cast<float>(y));
        target_->setPosition(next);
        previous_ = next;
    }

  protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

// A jump-by whose delta is worked out at the start. If something else moves the node during the
// jump, that shift is kept, so the node then lands off end_ by the same amount.
class JumpToAction : public JumpByAction
{
  public:
    JumpToAction(double d, Vec2 end, float height, int jumps)
        : JumpByAction(d, Vec2(), height, jumps), end_(end)
    {
    }
    ActionPtr clone() const override
    {
        // Passes the end point, not delta_, which belongs to the position this copy last started
        // from.
        return std::make_shared<JumpToAction>(duration_, end_, height_, jumps_);
    }
    void startWithTarget(Node* target) override
    {
        // Worked out anew on each start, so an action that is run again from another place still
        // aims for end_.
        delta_ = end_ - target->getPosition();
        JumpByAction::startWithTarget(target);
    }

  private:
    Vec2 end_;
};

// Turns by an angle or to an angle. Both come down to a start and a delta fixed when the action
// starts, so update is the same for the two.
class RotateAction : public ActionInterval
{
  public:
    RotateAction(double d, float angle, bool relative)
        : ActionInterval(d), angle_(angle), relative_(relative)
    {
    }
    ActionPtr clone() const override
    {
        return std::make_shared<RotateAction>(duration_, angle_, relative_);
    }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        start_ = target->getRotation();
        if (relative_) {
            // The angle is used as given, so a relative 720 makes two full turns.
            delta_ = angle_;
            return;
        }
        // The shorter way round.
        float from = std::fmod(start_, 360.0f);
        // The start is stored reduced to within one turn, so a node at 730 degrees continues from
        // 10, which looks the same.
        start_ = from;
        delta_ = angle_ - from;
        // Going from 350 to 10 gives -340, which the checks below turn into +20. The node then
        // ends at 370, the same direction as 10 but not the same number. A difference of exactly
        // 180 keeps its sign.
        delta_ = std::fmod(delta_, 360.0f);
        if (delta_ > 180) {
            delta_ -= 360;
        }
        if (delta_ < -180) {
            delta_ += 360;
        }
    }
    void update(double t) override
    {
        target_->setRotation(static_cast<float>(start_ + delta_ * t));
    }

  private:
    float angle_;
    bool relative_;
    float start_ = 0;
    float delta_ = 0;
};

// Scales each axis on its own, either to a value or by a factor of the scale found at the start.
class ScaleAction : public ActionInterval
{
  public:
    ScaleAction(double d, float sx, float sy, bool relative)
        : ActionInterval(d), sx_(sx), sy_(sy), relative_(relative)
    {
    }
    ActionPtr clone() const override
    {
        return std::make_shared<ScaleAction>(duration_, sx_, sy_, relative_);
    }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
        // Factors are resolved once, here: a relative 2 on a node at 1.5 ends at 3. Starting the
        // action again multiplies again.
        endX_ = relative_ ? startX_ * sx_ : sx_;
        endY_ = relative_ ? startY_ * sy_ : sy_;
    }
    void update(double t) override
    {
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
    }

  private:
    float sx_, sy_;
    bool relative_;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Shifts the three colour channels to a colour or by signed amounts. The ends are kept as int,
// because a relative end may lie outside 0..255.
class TintAction : public ActionInterval
{
  public:
    TintAction(double d, int r, int g, int b, bool relative)
        : ActionInterval(d), r_(r), g_(g), b_(b), relative_(relative)
    {
    }
    ActionPtr clone() const override
    {
        return std::make_shared<TintAction>(duration_, r_, g_, b_, relative_);
    }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        start_ = target->getColor();
        if (relative_) {
            // Left unclamped, so the rate of change follows the amount asked for: 200 plus 100
            // aims at 300, reaches 255 at t 0.55 and stays there.
            end_[0] = start_.r + r_;
            end_[1] = start_.g + g_;
            end_[2] = start_.b + b_;
        } else {
            end_[0] = r_;
            end_[1] = g_;
            end_[2] = b_;
        }
    }
    void update(double t) override
    {
        auto channel = [t](int from, int to) {
            double v = from + (to - from) * t;
            // Clamped before the cast, since a value outside 0..255 would wrap round in uint8_t:
            // 300 would become 44.
            return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
        };
        target_->setColor(Color3B(channel(start_.r, end_[0]), channel(start_.g, end_[1]),
                                  channel(start_.b, end_[2])));
    }

  private:
    int r_, g_, b_;
    bool relative_;
    Color3B start_;
    int end_[3] = {255, 255, 255};
};

// Takes the opacity from its value at the start to to_. Fading in therefore continues from the
// current opacity and does not first drop to 0.
class FadeAction : public ActionInterval
{
  public:
    FadeAction(double d, uint8_t to) : ActionInterval(d), to_(to) {}
    ActionPtr clone() const override { return std::make_shared<FadeAction>(duration_, to_); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        from_ = target->getOpacity();
    }
    void update(double t) override
    {
        // Both ends are int, so the difference may be negative. From 255 to 0, t 0.5 gives 127.5,
        // which rounds to 128.
        double v = from_ + (static_cast<int>(to_) - from_) * t;
        target_->setOpacity(
            static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255)));
    }

  private:
    uint8_t to_;
    int from_ = 255;
};

class BlinkAction : public ActionInterval
{
  public:
    // At least one blink, because the count divides the progress in update.
    BlinkAction(double d, int times) : ActionInterval(d), times_(std::max(1, times)) {}
    ActionPtr clone() const override { return std::make_shared<BlinkAction>(duration_, times_); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        // Remembered so that both a finished and an interrupted blink can put back what the node
        // had, which may be hidden.
        wasVisible_ = target->isVisible();
    }
    void update(double t) override
    {
        if (t >= 1.0) {
            target_->setVisible(wasVisible_);
            return;
        }
        // Each blink is hidden for its first half and visible for its second. With 2 blinks a
        // slice is 0.5: hidden up to t 0.25, visible up to 0.5, then the same again.
        double slice = 1.0 / times_;
        double m = std::fmod(t, slice);
        target_->setVisible(m >= slice / 2);
    }
    void stop() override
    {
        // A blink cut short could leave the node hidden, so the saved visibility is restored. The
        // null check covers an action that has no target.
        if (target_ && !done_) {
            target_->setVisible(wasVisible_);
        }
        ActionInterval::stop();
    }

  private:
    int times_;
    bool wasVisible_ = true;
};

// Plays the frames of an animation on a sprite, spread evenly over its duration. The animation is
// held by value, so each clone has its own.
class AnimateAction : public ActionInterval
{
  public:
    explicit AnimateAction(const Animation& animation)
        : ActionInterval(animation.getDuration()), animation_(animation)
    {
    }
    ActionPtr clone() const override { return std::make_shared<AnimateAction>(animation_); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        // No frame has index -1, so a restarted action sets its first frame even if that was also
        // the last one shown.
        shown_ = -1;
        // Shows the first frame at once instead of leaving the old picture until the next update.
        update(0);
    }
    void update(double t) override
    {
        // On a node that is not a sprite the action changes nothing.
        auto* sprite = dynamic_cast<Sprite*>(target_);
        size_t count = animation_.frames.size();
        if (!sprite || count == 0) {
            return;
        }
        // Frame i shows during [i, i + 1) delays; the end shows the last frame.
        auto index = static_cast<long>(std::floor(t * static_cast<double>(count) + 1e-9));
        // With 4 frames, t 0.75 gives index 3, and t 1 gives 4, which is pulled back to 3. The
        // tiny amount added above keeps a product just under a whole number from showing the
        // previous frame.
        index = std::clamp(index, 0L, static_cast<long>(count) - 1);
        if (index != shown_) {
            sprite->setSpriteFrame(animation_.frames[static_cast<size_t>(index)]);
            shown_ = index;
        }
    }

  private:
    Animation animation_;
    long shown_ = -1;
};

// Hands the progress to a function on each update and leaves the node alone. The function gets t
// as it comes, eased if an ease wraps this action.
class TweenAction : public ActionInterval
{
  public:
    TweenAction(double d, std::function<void(double)> fn) : ActionInterval(d), fn_(std::move(fn)) {}
    ActionPtr clone() const override { return std::make_shared<TweenAction>(duration_, fn_); }
    void update(double t) override
    {
        if (fn_) {
            fn_(t);
        }
    }

  private:
    std::function<void(double)> fn_;
};

} // namespace

ActionIntervalPtr Actions::delay(double duration)
{
    return std::make_shared<DelayAction>(duration);
}

ActionIntervalPtr Actions::moveBy(double duration, const Vec2& delta)
{
    return std::make_shared<MoveByAction>(duration, delta);
}

ActionIntervalPtr Actions::moveTo(double duration, const Vec2& position)
{
    return std::make_shared<MoveToAction>(duration, position);
}

ActionIntervalPtr Actions::jumpBy(double duration, const Vec2& delta, float height, int jumps)
{
    return std::make_shared<JumpByAction>(duration, delta, height, jumps);
}

ActionIntervalPtr Actions::jumpTo(double duration, const Vec2& position, float height, int jumps)
{
    return std::make_shared<JumpToAction>(duration, position, height, jumps);
}

ActionIntervalPtr Actions::rotateBy(double duration, float degrees)
{
    return std::make_shared<RotateAction>(duration, degrees, true);
}

// Turns the shorter way, so at most 180 degrees whatever the angle given.
ActionIntervalPtr Actions::rotateTo(double duration, float degrees)
{
    return std::make_shared<RotateAction>(duration, degrees, false);
}

ActionIntervalPtr Actions::scaleBy(double duration, float factor)
{
    return std::make_shared<ScaleAction>(duration, factor, factor, true);
}

ActionIntervalPtr Actions::scaleBy(double duration, float factorX, float factorY)
{
    return std::make_shared<ScaleAction>(duration, factorX, factorY, true);
}

ActionIntervalPtr Actions::scaleTo(double duration, float scale)
{
    return std::make_shared<ScaleAction>(duration, scale, scale, false);
}

ActionIntervalPtr Actions::scaleTo(double duration, float scaleX, float scaleY)
{
    return std::make_shared<ScaleAction>(duration, scaleX, scaleY, false);
}

// The amounts are signed, so negative ones darken. They are added to the colour the node has when
// the action starts.
ActionIntervalPtr Actions::tintBy(double duration, int dr, int dg, int db)
{
    return std::make_shared<TintAction>(duration, dr, dg, db, true);
}

ActionIntervalPtr Actions::tintTo(double duration, const Color3B& color)
{
    return std::make_shared<TintAction>(duration, color.r, color.g, color.b, false);
}

ActionIntervalPtr Actions::fadeIn(double duration)
{
    return std::make_shared<FadeAction>(duration, 255);
}

ActionIntervalPtr Actions::fadeOut(double duration)
{
    return std::make_shared<FadeAction>(duration, 0);
}

ActionIntervalPtr Actions::fadeTo(double duration, uint8_t opacity)
{
    return std::make_shared<FadeAction>(duration, opacity);
}

ActionIntervalPtr Actions::blink(double duration, int times)
{
    return std::make_shared<BlinkAction>(duration, times);
}

ActionIntervalPtr Actions::animate(const Animation& animation)
{
    return std::make_shared<AnimateAction>(animation);
}

// The function may be empty; the action then just takes up its duration.
ActionIntervalPtr Actions::tween(double duration, std::function<void(double)> fn)
{
    return std::make_shared<TweenAction>(duration, std::move(fn));
}
