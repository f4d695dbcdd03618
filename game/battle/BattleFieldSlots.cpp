/*
 * Tracks which slots are occupied and, separately, which slot each fighter was given. take writes
 * both records, while release clears only the occupation, so hasView and slotOf still answer for a
 * fallen fighter until clear.
 */
#include "game/battle/BattleFieldSlots.h"

namespace {

// Both sides share one array, players first: enemy slot 3 is entry 14 + 3 = 17.
int index(bool playerSide, int slot)
{
    return (playerSide ? 0 : BattleFieldSlots::kSlotsPerSide) + slot;
}

} // namespace

int BattleFieldSlots::take(const DataModelPtr& fighter, bool playerSide)
{
    if (!fighter) {
        return -1;
    }
    for (int slot = 0; slot < kSlotsPerSide; ++slot) {
        if (!taken_[index(playerSide, slot)]) {
            taken_[index(playerSide, slot)] = true;
            // The key is the record's address, so the map does not keep the fighter alive.
            places_[fighter.get()] = Place{playerSide, slot, true};
            return slot;
        }
    }
    return -1;
}

void BattleFieldSlots::release(const DataModelPtr& fighter)
{
    auto it = fighter ? places_.find(fighter.get()) : places_.end();
    // Without the holding test, a second release could free a slot that a summoned minion has
    // taken since.
    if (it == places_.end() || !it->second.holding) {
        return;
    }
    taken_[index(it->second.playerSide, it->second.slot)] = false;
    it->second.holding = false;
}

bool BattleFieldSlots::hasView(const DataModelPtr& fighter) const
{
    return fighter && places_.count(fighter.get()) != 0;
}

int BattleFieldSlots::slotOf(const DataModelPtr& fighter) const
{
    auto it = fighter ? places_.find(fighter.get()) : places_.end();
    return it == places_.end() ? -1 : it->second.slot;
}

bool BattleFieldSlots::isTaken(bool playerSide, int slot) const
{
    return slot >= 0 && slot < kSlotsPerSide && taken_[index(playerSide, slot)];
}

int BattleFieldSlots::freeCount(bool playerSide) const
{
    int free = 0;
    for (int slot = 0; slot < kSlotsPerSide; ++slot) {
        free += taken_[index(playerSide, slot)] ? 0 : 1;
    }
    return free;
}

void BattleFieldSlots::clear()
{
    taken_.fill(false);
    places_.clear();
}
