/*
 * Times the two basic kinds of action: an interval turns accumulated frame time into progress, and
 * an instant uses no time.
 */
#include "engine/actions/Action.h"

#include <algorithm>

void Action::startWithTarget(Node* target)
{
    target_ = target;
    done_ = false;
}

void Action::stop()
{
    done_ = true;
}

ActionInterval::ActionInterval(double duration)
{
    duration_ = std::max(0.0, duration);
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::step(double dt)
{
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0);
        done_ = true;
        // 0.52 s elapsed of 0.5 s leaves 0.02 s; finishing early by the epsilon leaves 0.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
    return 0;
}

double ActionInstant::step(double dt)
{
    if (done_) {
        return dt;
    }
    // Set first, so that a restart from within execute is not overwritten.
    done_ = true;
    execute();
    return dt;
}
