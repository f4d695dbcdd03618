#pragma once
// The battle's one queue: fighters waiting to act. Element 0 is the fighter acting or about
// to act; a fighter stands in it at most once (the callers check getCount before adding).
#include "game/data/DataModel.h"

#include <cstddef>
#include <vector>

class BattleActionQueue
{
  public:
    bool empty() const { return fighters_.empty(); }
    size_t size() const { return fighters_.size(); }
    const DataModelPtr& at(size_t i) const { return fighters_[i]; }
    // The head, or null when the queue is empty.
    DataModelPtr head() const { return fighters_.empty() ? nullptr : fighters_.front(); }
    // How many times the fighter (the same record object) stands in the queue.
    int getCount(const DataModelPtr& fighter) const;
    void append(const DataModelPtr& fighter) { fighters_.push_back(fighter); }
    // Right behind the head (at 0 when the queue is empty), never in front of an actor.
    void insertNext(const DataModelPtr& fighter);
    void popHead();
    void clear() { fighters_.clear(); }
    const std::vector<DataModelPtr>& list() const { return fighters_; }

  private:
    std::vector<DataModelPtr> fighters_;
};
