// Eases: they reshape the progress curve of the interval they wrap.
#include <cmath>

#include "engine/actions/Actions.h"

namespace {

enum class EaseKind
{
    In,
    Out,
    InOut,
    BackOut
};

// Maps linear progress t in 0..1 to eased progress. Every curve starts at 0 and ends at 1, so only
// the pace between changes. With rate 2 and t 0.25, In gives 0.0625 and Out, its inverse, gives
// 0.5.
double ease(EaseKind kind, double t, double rate)
{
    switch (kind) {
    case EaseKind::In:
        return std::pow(t, rate);
    case EaseKind::Out:
        return std::pow(t, 1.0 / rate);
    case EaseKind::InOut:
        // Doubling t splits the curve at the middle, and the second half mirrors the first. With
        // rate 2, t 0.25 gives 0.125 and t 0.75 gives 0.875.
        t *= 2;
        if (t < 1) {
            return 0.5 * std::pow(t, rate);
        }
        return 1.0 - 0.5 * std::pow(2 - t, rate);
    case EaseKind::BackOut: {
        const double overshoot = 1.70158;
        // Shifted to run from -1 to 0, the cubic passes 1 before settling on it: t 0.5 already
        // gives about 1.088.
        t -= 1;
        return t * t * ((overshoot + 1) * t + overshoot) + 1;
    }
    }
    return t;
}

class EaseAction : public ActionInterval
{
  public:
    EaseAction(ActionIntervalPtr inner, EaseKind kind, double rate)
        : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)), kind_(kind),
          rate_(rate > 0 ? rate : 1.0)
    {
    }
    ActionPtr clone() const override
    {
        // The inner action holds state from its own run, so a clone needs its own copy.
        auto inner = inner_ ? std::static_pointer_cast<ActionInterval>(inner_->clone()) : nullptr;
        return std::make_shared<EaseAction>(inner, kind_, rate_);
    }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        if (inner_) {
            inner_->startWithTarget(target);
        }
    }
    void update(double t) override
    {
        if (inner_) {
            inner_->update(t >= 1.0 ? 1.0 : ease(kind_, t, rate_));
        }
    }
    void stop() override
    {
        if (inner_) {
            inner_->stop();
        }
        ActionInterval::stop();
    }

  private:
    ActionIntervalPtr inner_;
    EaseKind kind_;
    double rate_;
};

} // namespace

ActionIntervalPtr Actions::easeIn(const ActionIntervalPtr& inner, double rate)
{
    return std::make_shared<EaseAction>(inner, EaseKind::In, rate);
}

ActionIntervalPtr Actions::easeOut(const ActionIntervalPtr& inner, double rate)
{
    return std::make_shared<EaseAction>(inner, EaseKind::Out, rate);
}

ActionIntervalPtr Actions::easeInOut(const ActionIntervalPtr& inner, double rate)
{
    return std::make_shared<EaseAction>(inner, EaseKind::InOut, rate);
}

ActionIntervalPtr Actions::easeBackOut(const ActionIntervalPtr& inner)
{
    return std::make_shared<EaseAction>(inner, EaseKind::BackOut, 1.0);
}
