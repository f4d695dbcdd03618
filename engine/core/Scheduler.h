#pragma once
// The per-frame scheduler. Every frame the director calls update(dt) once; entries run in order
// of priority (lower first), entries of the same priority in the order they were scheduled.
// Entries added while the scheduler is running start on the next frame; entries removed while
// it is running are not called again, not even later in the same frame.
//
// An entry belongs to an owner (any address; a Node for node schedules). Entries of a node run
// only while the node is running and not paused. Entries without a node always run.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Node;

class Scheduler
{
  public:
    using Callback = std::function<void(float)>;
    static constexpr int kSystemPriority = INT_MIN;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // A per-frame (interval 0) or timed entry. The key identifies it within its owner;
    // scheduling an existing key of the same owner replaces it. repeat counts the calls after
    // the first one; the first call comes after delay + interval seconds.
    void schedule(Callback fn, const void* owner, const std::string& key, int priority = 0,
                  float interval = 0, unsigned repeat = kRepeatForever, float delay = 0,
                  Node* node = nullptr);
    void unschedule(const void* owner, const std::string& key);
    void unscheduleAll(const void* owner);
    bool isScheduled(const void* owner, const std::string& key) const;

    void update(float dt);
    bool isUpdating() const { return updating_; }
    // Drops every entry (tests and shutdown).
    void clear();
    size_t getEntryCount() const;

  private:
    struct Entry
    {
        Callback fn;
        const void* owner = nullptr;
        std::string key;
        Node* node = nullptr;
        int priority = 0;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = kRepeatForever;
        unsigned calls = 0;
        bool removed = false;
    };
    using EntryPtr = std::shared_ptr<Entry>;
    void insertSorted(const EntryPtr& entry);
    bool runEntry(Entry& entry, double dt);
    void markRemoved(const void* owner, const std::string* key);
    void sweep();

    // In order of priority (ties: order of scheduling); removed entries wait for the sweep.
    std::vector<EntryPtr> entries_;
    // Scheduled during an update: they join at its end.
    std::vector<EntryPtr> pending_;
    // The live entries of each owner, so that removing them costs only their number.
    std::unordered_map<const void*, std::vector<Entry*>> byOwner_;
    bool updating_ = false;
    bool anyRemoved_ = false;
};
