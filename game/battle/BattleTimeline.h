#pragma once
// The battle's own clock: chains of (wait, continuation) steps, advanced by advance(dt) in
// battle seconds. A continuation is due when the waits before it in its chain have passed;
// time left over in the frame a wait ends flows into the next wait of the chain, so a chain
// keeps exact time whatever the frame length.
//
// The stepping matches the way the battle's steps were timed when they were scene-graph
// sequences, to the last bit, because a battle's outcome depends on the frame in which each
// step lands: a step whose wait is zero runs in the next advance (never at once); a chain
// added while the timeline advances (by a continuation) is first advanced in the next call;
// a wait ends when the time passed comes within 1e-7 s of it. Chains advance in the order
// they were added. Single-threaded.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class BattleTimeline
{
  public:
    using Step = std::pair<float, std::function<void()>>;

    // Adds a chain: each step waits its seconds (none when <= 0), then runs its continuation
    // (if any). An empty chain, or one of waits only, adds nothing that runs.
    void add(std::vector<Step> steps);
    void advance(double dt);
    // Chains not yet finished.
    size_t getPendingCount() const { return chains_.size(); }
    void clear() { chains_.clear(); }

  private:
    struct Item
    {
        double wait = 0; // > 0 for a wait, 0 for a continuation
        std::function<void()> fn;
    };
    struct Chain
    {
        std::vector<Item> items;
        size_t index = 0;
        double elapsed = 0;
    };

    // Advances one chain; true when it has finished.
    bool advanceChain(size_t chain, double dt);

    std::vector<Chain> chains_;
};
