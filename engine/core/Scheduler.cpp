#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

void Scheduler::insertSorted(Entry&& entry)
{
    auto it = std::upper_bound(entries_.begin(), entries_.end(), entry.priority,
                               [](int p, const Entry& e) { return p < e.priority; });
    entries_.insert(it, std::move(entry));
}

void Scheduler::schedule(Callback fn, const void* owner, const std::string& key, int priority,
                         float interval, unsigned repeat, float delay, Node* node)
{
    markRemoved(owner, &key);
    Entry entry;
    entry.fn = std::move(fn);
    entry.owner = owner;
    entry.key = key;
    entry.node = node;
    entry.priority = priority;
    entry.interval = std::max(0.0f, interval);
    entry.repeat = repeat;
    entry.delay = std::max(0.0f, delay);
    if (updating_) {
        pending_.push_back(std::move(entry));
    } else {
        insertSorted(std::move(entry));
    }
}

void Scheduler::markRemoved(const void* owner, const std::string* key)
{
    auto mark = [&](std::vector<Entry>& list, bool erase) {
        for (auto it = list.begin(); it != list.end();) {
            if (!it->removed && it->owner == owner && (!key || it->key == *key)) {
                if (erase) {
                    it = list.erase(it);
                    continue;
                }
                it->removed = true;
                anyRemoved_ = true;
            }
            ++it;
        }
    };
    mark(entries_, !updating_);
    mark(pending_, true);
}

void Scheduler::unschedule(const void* owner, const std::string& key)
{
    markRemoved(owner, &key);
}

void Scheduler::unscheduleAll(const void* owner)
{
    if (entries_.empty() && pending_.empty()) {
        return;
    }
    markRemoved(owner, nullptr);
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const
{
    auto match = [&](const Entry& e) { return !e.removed && e.owner == owner && e.key == key; };
    return std::any_of(entries_.begin(), entries_.end(), match) ||
           std::any_of(pending_.begin(), pending_.end(), match);
}

// Runs one entry for this frame; false when the entry has had its last call.
bool Scheduler::runEntry(Entry& entry, double dt)
{
    if (entry.interval <= 0 && entry.delay <= 0) {
        ++entry.calls;
        bool last = entry.repeat != kRepeatForever && entry.calls > entry.repeat;
        Callback fn = entry.fn;
        fn(static_cast<float>(dt));
        return !last;
    }
    entry.elapsed += dt;
    if (entry.delay > 0) {
        if (entry.elapsed + Action::kTimeEpsilon < entry.delay) {
            return true;
        }
        entry.elapsed -= entry.delay;
        entry.delay = 0;
        if (entry.interval <= 0) {
            ++entry.calls;
            bool last = entry.repeat != kRepeatForever && entry.calls > entry.repeat;
            Callback fn = entry.fn;
            fn(static_cast<float>(dt));
            return !last;
        }
    }
    // At most one call per frame: a long frame does not produce a burst of calls.
    if (entry.elapsed + Action::kTimeEpsilon < entry.interval) {
        return true;
    }
    double passed = entry.elapsed;
    entry.elapsed = std::max(0.0, entry.elapsed - entry.interval);
    if (entry.elapsed >= entry.interval) {
        entry.elapsed = 0;
    }
    ++entry.calls;
    bool last = entry.repeat != kRepeatForever && entry.calls > entry.repeat;
    Callback fn = entry.fn;
    fn(static_cast<float>(passed));
    return !last;
}

void Scheduler::update(float dt)
{
    updating_ = true;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.removed) {
            continue;
        }
        if (entry.node && (!entry.node->isRunning() || entry.node->isPaused())) {
            continue;
        }
        const void* owner = entry.owner;
        std::string key = entry.key;
        bool more = runEntry(entries_[i], dt);
        // The callback may have unscheduled or replaced itself; only retire it when it is
        // still the same entry.
        if (!more && !entries_[i].removed && entries_[i].owner == owner &&
            entries_[i].key == key) {
            entries_[i].removed = true;
            anyRemoved_ = true;
        }
    }
    updating_ = false;
    if (anyRemoved_) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.removed; }),
                       entries_.end());
        anyRemoved_ = false;
    }
    std::vector<Entry> pending;
    pending.swap(pending_);
    for (auto& e : pending) {
        insertSorted(std::move(e));
    }
}

void Scheduler::clear()
{
    if (updating_) {
        for (auto& e : entries_) {
            e.removed = true;
        }
        anyRemoved_ = true;
        pending_.clear();
        return;
    }
    entries_.clear();
    pending_.clear();
}

size_t Scheduler::getEntryCount() const
{
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.removed; })) +
           pending_.size();
}
