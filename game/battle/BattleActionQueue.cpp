/*
 * Keeps the acting order of the fighters; a new one joins behind the head or at the end.
 */
#include "game/battle/BattleActionQueue.h"

#include <algorithm>

int BattleActionQueue::getCount(const DataModelPtr& fighter) const
{
    return static_cast<int>(std::count(fighters_.begin(), fighters_.end(), fighter));
}

void BattleActionQueue::insertNext(const DataModelPtr& fighter)
{
    if (fighters_.empty()) {
        fighters_.push_back(fighter);
    } else {
        // With A, B queued, X gives A, X, B; with A alone, A, X.
        fighters_.insert(fighters_.begin() + 1, fighter);
    }
}

void BattleActionQueue::popHead()
{
    if (!fighters_.empty()) {
        fighters_.erase(fighters_.begin());
    }
}
