#pragma once
// The base of every timed action. An action is started on one node (startWithTarget), then
// stepped once per frame with the frame's time until it reports done. Timing is exact to the
// frame: an action of duration d finishes in the first frame whose accumulated time reaches d,
// and the time left over in that frame flows on into whatever follows it in a sequence or
// repeat, so a chain of steps never drifts.
//
// Actions are shared objects (ActionPtr). One action object runs on one node at a time; use
// clone() to run the same kind of action on several nodes.
#include <memory>

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action
{
  public:
    // Slack for comparing accumulated frame times with durations (1/60 s added 30 times
    // should reach 0.5 s, not fall short by a rounding error).
    static constexpr double kTimeEpsilon = 1e-7;

    virtual ~Action() = default;
    virtual ActionPtr clone() const = 0;

    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the part of dt that was not needed because the action
    // finished within this step (0 when it is still running).
    virtual double step(double dt) = 0;
    // Marks the action (and everything inside it) as finished without completing it.
    virtual void stop();
    bool isDone() const { return done_; }
    Node* getTarget() const { return target_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;
};

// An action with a known duration (seconds).
class FiniteTimeAction : public Action
{
  public:
    double getDuration() const { return duration_; }

  protected:
    double duration_ = 0;
};

// An action that interpolates over its duration: update(t) receives the progress 0 … 1.
// The last step always calls update(1), so the end state is exact.
class ActionInterval : public FiniteTimeAction
{
  public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    virtual void update(double t) = 0;
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(double duration);
    double elapsed_ = 0;
};
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

// An action that happens at once: its step runs execute() and passes all its time on.
class ActionInstant : public FiniteTimeAction
{
  public:
    double step(double dt) override;
    virtual void execute() = 0;
};
