/*
 * Runs callbacks frame by frame from a list sorted by priority. An entry is owned by entries_, or
 * by pending_ when it was scheduled during an update, while byOwner_ holds plain pointers to the
 * live ones for lookup by owner and key. Removal sets a flag and drops the byOwner_ pointer at
 * once; update() sweeps flagged entries out before and after its loop, so the list keeps its shape
 * while callbacks schedule and unschedule.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

void Scheduler::insertSorted(const EntryPtr& entry)
{
    // The search lands behind equal priorities: adding 0 to 0, 0, 5 inserts at index 2, which
    // keeps ties in scheduling order.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), entry->priority,
                               [](int p, const EntryPtr& e) { return p < e->priority; });
    entries_.insert(it, entry);
}

void Scheduler::schedule(Callback fn, const void* owner, const std::string& key, int priority,
                         float interval, unsigned repeat, float delay, Node* node)
{
    // The old entry goes first; marking after the push below would flag the new one too.
    markRemoved(owner, &key);
    auto entry = std::make_shared<Entry>();
    entry->fn = std::move(fn);
    entry->owner = owner;
    entry->key = key;
    entry->node = node;
    entry->priority = priority;
    entry->interval = std::max(0.0f, interval);
    entry->repeat = repeat;
    entry->delay = std::max(0.0f, delay);
    byOwner_[owner].push_back(entry.get());
    // Inserting now could shift entries under the index of the running loop, so that one is called
    // twice in a frame.
    if (updating_) {
        pending_.push_back(entry);
    } else {
        insertSorted(entry);
    }
}

void Scheduler::markRemoved(const void* owner, const std::string* key)
{
    auto found = byOwner_.find(owner);
    if (found == byOwner_.end()) {
        return;
    }
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end();) {
        if (!key || (*it)->key == *key) {
            (*it)->removed = true;
            anyRemoved_ = true;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (list.empty()) {
        byOwner_.erase(found);
    }
}

void Scheduler::unschedule(const void* owner, const std::string& key)
{
    markRemoved(owner, &key);
}

void Scheduler::unscheduleAll(const void* owner)
{
    markRemoved(owner, nullptr);
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const
{
    auto found = byOwner_.find(owner);
    if (found == byOwner_.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const Entry* e) { return e->key == key; });
}

// Runs one entry for this frame; false when the entry has had its last call.
bool Scheduler::runEntry(Entry& entry, double dt)
{
    auto call = [&](double passed) {
        ++entry.calls;
        // The first call is not a repeat: with repeat 2, calls reaches 3 on the last one, and
        // repeat 0 ends after a single call.
        bool last = entry.repeat != kRepeatForever && entry.calls > entry.repeat;
        Callback fn = entry.fn; // the callback may unschedule (and so release) itself
        fn(static_cast<float>(passed));
        return !last;
    };
    if (entry.interval <= 0 && entry.delay <= 0) {
        return call(dt);
    }
    entry.elapsed += dt;
    if (entry.delay > 0) {
        if (entry.elapsed + Action::kTimeEpsilon < entry.delay) {
            return true;
        }
        // Time beyond the delay counts towards the interval: with delay 1, interval 0.5 and
        // elapsed 1.1, 0.1 remains and the first call is due 0.4 seconds later.
        entry.elapsed -= entry.delay;
        entry.delay = 0;
        if (entry.interval <= 0) {
            return call(dt);
        }
    }
    // At most one call per frame: a long frame does not produce a burst of calls.
    if (entry.elapsed + Action::kTimeEpsilon < entry.interval) {
        return true;
    }
    double passed = entry.elapsed;
    // The overshoot carries over to keep the rhythm: at interval 0.5, elapsed 0.6 leaves 0.1.
    // After a long frame of 1.7 the remaining 1.2 still holds a full interval, so it is dropped.
    // The max covers a call made slightly early within the epsilon.
    entry.elapsed = std::max(0.0, entry.elapsed - entry.interval);
    if (entry.elapsed >= entry.interval) {
        entry.elapsed = 0;
    }
    return call(passed);
}

void Scheduler::sweep()
{
    if (!anyRemoved_) {
        return;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const EntryPtr& e) { return e->removed; }),
                   entries_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const EntryPtr& e) { return e->removed; }),
                   pending_.end());
    anyRemoved_ = false;
}

void Scheduler::update(float dt)
{
    sweep();
    updating_ = true;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        EntryPtr entry = entries_[i];
        if (entry->removed) {
            continue;
        }
        // A skipped entry gathers no elapsed time, so its timer resumes where it stood.
        if (entry->node && (!entry->node->isRunning() || entry->node->isPaused())) {
            continue;
        }
        bool more = runEntry(*entry, dt);
        // If the callback unscheduled or replaced its own key, the entry is already flagged and
        // out of byOwner_.
        if (!more && !entry->removed) {
            // Its last call: retire this entry (not one the callback put in its place).
            auto found = byOwner_.find(entry->owner);
            if (found != byOwner_.end()) {
                auto& list = found->second;
                list.erase(std::remove(list.begin(), list.end(), entry.get()), list.end());
                if (list.empty()) {
                    byOwner_.erase(found);
                }
            }
            entry->removed = true;
            anyRemoved_ = true;
        }
    }
    updating_ = false;
    sweep();
    std::vector<EntryPtr> pending;
    pending.swap(pending_);
    for (auto& e : pending) {
        if (!e->removed) {
            insertSorted(e);
        }
    }
}

void Scheduler::clear()
{
    for (auto& e : entries_) {
        e->removed = true;
    }
    for (auto& e : pending_) {
        e->removed = true;
    }
    byOwner_.clear();
    pending_.clear();
    anyRemoved_ = true;
    // During an update the loop still indexes entries_, so the flags stop the remaining calls and
    // the closing sweep empties the list.
    if (!updating_) {
        entries_.clear();
        anyRemoved_ = false;
    }
}

// Counting through byOwner_ includes pending entries and leaves out flagged ones awaiting the
// sweep.
size_t Scheduler::getEntryCount() const
{
    size_t n = 0;
    for (const auto& [owner, list] : byOwner_) {
        n += list.size();
    }
    return n;
}
