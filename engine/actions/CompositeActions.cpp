// Sequence, spawn and repeats. Time left over when one part ends in the middle of a frame flows
// into the next part in the same frame, so chains keep exact time.
#include <algorithm>

#include "engine/actions/Actions.h"

namespace {

// Gives 0 for an action without a known duration. An endless repeat also reports 0, so it adds
// nothing to the duration of a sequence or spawn around it.
double durationOf(const ActionPtr& action)
{
    auto* finite = dynamic_cast<FiniteTimeAction*>(action.get());
    return finite ? finite->getDuration() : 0;
}

// Copies every part, so that a clone shares no running state with its original. Entries must not
// be null; the builders below remove nulls first.
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& actions)
{
    std::vector<ActionPtr> copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) {
        copies.push_back(a->clone());
    }
    return copies;
}

class SequenceAction : public FiniteTimeAction
{
  public:
    explicit SequenceAction(std::vector<ActionPtr> actions) : actions_(std::move(actions))
    {
        for (const auto& a : actions_) {
            duration_ += durationOf(a);
        }
    }
    ActionPtr clone() const override
    {
        return std::make_shared<SequenceAction>(cloneAll(actions_));
    }
    void startWithTarget(Node* target) override
    {
        Action::startWithTarget(target);
        index_ = 0;
        if (!actions_.empty()) {
            actions_[0]->startWithTarget(target);
        }
    }
    double step(double dt) override
    {
        if (done_) {
            return dt;
        }
        // With delays of 0.5 s and 1 s, a first step of 0.6 s finishes the first delay, which
        // returns 0.1 s, and the second starts and receives that 0.1 s in the same frame.
        double left = dt;
        while (index_ < actions_.size()) {
            left = actions_[index_]->step(left);
            // A call inside the step may stop this very sequence. Without this test the loop would
            // still start the next part.
            if (done_) {
                return 0; // stopped by something the step did
            }
            if (!actions_[index_]->isDone()) {
                return 0;
            }
            ++index_;
            // A part is started only when its turn comes, so an action relative to the node's
            // state starts from what the earlier parts left behind.
            if (index_ < actions_.size()) {
                actions_[index_]->startWithTarget(target_);
            }
        }
        done_ = true;
        return left;
    }
    void stop() override
    {
        // Only the current part can be running: earlier ones are done and later ones have not been
        // started in this run.
        if (index_ < actions_.size()) {
            actions_[index_]->stop();
        }
        Action::stop();
    }

  private:
    std::vector<ActionPtr> actions_;
    size_t index_ = 0;
};

class SpawnAction : public FiniteTimeAction
{
  public:
    explicit SpawnAction(std::vector<ActionPtr> actions) : actions_(std::move(actions))
    {
        for (const auto& a : actions_) {
            duration_ = std::max(duration_, durationOf(a));
        }
    }
    ActionPtr clone() const override { return std::make_shared<SpawnAction>(cloneAll(actions_)); }
    void startWithTarget(Node* target) override
    {
        Action::startWithTarget(target);
        elapsed_ = 0;
        for (const auto& a : actions_) {
            a->startWithTarget(target);
        }
    }
    double step(double dt) override
    {
        if (done_) {
            return dt;
        }
        // Each unfinished part gets the whole dt, and the time it returns is dropped. The time
        // left over is worked out from the longest duration instead: parts of 0.2 s and 0.5 s with
        // 0.53 s elapsed leave 0.03 s. An empty spawn finishes in its first step and passes all of
        // dt on.
        elapsed_ += dt;
        bool allDone = true;
        for (size_t i = 0; i < actions_.size(); ++i) {
            if (!actions_[i]->isDone()) {
                actions_[i]->step(dt);
                // A part may have stopped the whole spawn, and the remaining parts must then not
                // be stepped.
                if (done_) {
                    return 0;
                }
            }
            allDone = allDone && actions_[i]->isDone();
        }
        if (!allDone) {
            return 0;
        }
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    void stop() override
    {
        for (const auto& a : actions_) {
            a->stop();
        }
        Action::stop();
    }

  private:
    std::vector<ActionPtr> actions_;
    double elapsed_ = 0;
};

class RepeatAction : public FiniteTimeAction
{
  public:
    // times == 0 with forever == true repeats without end.
    RepeatAction(ActionPtr inner, unsigned times, bool forever)
        : inner_(std::move(inner)), times_(times), forever_(forever)
    {
        // An endless repeat has no total, so it reports 0.
        duration_ = forever ? 0 : durationOf(inner_) * times;
    }
    ActionPtr clone() const override
    {
        return std::make_shared<RepeatAction>(inner_->clone(), times_, forever_);
    }
    void startWithTarget(Node* target) override
    {
        Action::startWithTarget(target);
        count_ = 0;
        if (!forever_ && times_ == 0) {
            return;
        }
        inner_->startWithTarget(target);
    }
    double step(double dt) override
    {
        if (done_) {
            return dt;
        }
        if (!forever_ && times_ == 0) {
            done_ = true;
            return dt;
        }
        // Time left from one round flows into the next: an inner action of 0.2 s given 0.5 s
        // completes two rounds and enters the third with 0.1 s.
        double left = dt;
        // An inner action without duration would loop for ever inside one frame: it runs
        // once per frame instead.
        bool instant = durationOf(inner_) <= kTimeEpsilon;
        while (true) {
            left = inner_->step(left);
            if (done_) {
                return 0;
            }
            if (!inner_->isDone()) {
                return 0;
            }
            ++count_;
            if (!forever_ && count_ >= times_) {
                done_ = true;
                return left;
            }
            inner_->startWithTarget(target_);
            // A limited repeat of an instant goes on while time is left, so three rounds of a call
            // given 0.016 s all run in that frame. An endless one, or one with no time left, waits
            // for the next step; without this return the endless one would never leave the loop.
            if (instant && (forever_ || left <= 0)) {
                return 0;
            }
        }
    }
    void stop() override
    {
        inner_->stop();
        Action::stop();
    }

  private:
    ActionPtr inner_;
    unsigned times_;
    bool forever_;
    unsigned count_ = 0;
};

// remove keeps the order of the remaining actions, on which a sequence depends.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions)
{
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return actions;
}

} // namespace

ActionPtr Actions::sequence(std::vector<ActionPtr> actions)
{
    return std::make_shared<SequenceAction>(withoutNulls(std::move(actions)));
}

ActionPtr Actions::spawn(std::vector<ActionPtr> actions)
{
    return std::make_shared<SpawnAction>(withoutNulls(std::move(actions)));
}

ActionPtr Actions::repeat(const ActionPtr& action, unsigned times)
{
    // A null action becomes an empty sequence, which finishes in its first step and passes its
    // time on, so callers still get an action they can run.
    if (!action) {
        return sequence(std::vector<ActionPtr>{});
    }
    return std::make_shared<RepeatAction>(action, times, false);
}

ActionPtr Actions::repeatForever(const ActionPtr& action)
{
    if (!action) {
        return sequence(std::vector<ActionPtr>{});
    }
    return std::make_shared<RepeatAction>(action, 0, true);
}
