#include "game/battle/BattleTimeline.h"

#include <algorithm>

namespace {

// A wait ends when the time passed is this close to it (the engine's tolerance, so a wait of
// six frames of 1/60 s ends in the sixth frame despite rounding).
constexpr double kTimeEpsilon = 1e-7;

} // namespace

void BattleTimeline::add(std::vector<Step> steps)
{
    Chain chain;
    bool runs = false;
    for (auto& [wait, fn] : steps) {
        if (wait > 0.0f) {
            chain.items.push_back(Item{static_cast<double>(wait), nullptr});
        }
        if (fn) {
            chain.items.push_back(Item{0.0, std::move(fn)});
            runs = true;
        }
    }
    if (runs) {
        chains_.push_back(std::move(chain));
    }
}

void BattleTimeline::advance(double dt)
{
    // Chains added by a continuation below wait for the next advance.
    size_t count = chains_.size();
    bool any = false;
    for (size_t i = 0; i < count && i < chains_.size(); ++i) {
        any = advanceChain(i, dt) || any;
    }
    if (!any) {
        return;
    }
    // Only chains that were advanced can have finished: a chain always holds a continuation
    // it has not run yet until its last step.
    chains_.erase(std::remove_if(chains_.begin(), chains_.end(),
                                 [](const Chain& c) { return c.index >= c.items.size(); }),
                  chains_.end());
}

bool BattleTimeline::advanceChain(size_t chain, double dt)
{
    double left = dt;
    while (true) {
        Chain& c = chains_[chain];
        if (c.index >= c.items.size()) {
            return true;
        }
        Item& item = c.items[c.index];
        if (item.wait > 0) {
            c.elapsed += left;
            if (c.elapsed + kTimeEpsilon < item.wait) {
                return false;
            }
            left = std::max(0.0, c.elapsed - item.wait);
            c.elapsed = 0;
            ++c.index;
            continue;
        }
        // The continuation may add chains (and so move this one): take it out first.
        std::function<void()> fn = std::move(item.fn);
        ++c.index;
        fn();
    }
}
