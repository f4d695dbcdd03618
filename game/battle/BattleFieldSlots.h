#pragma once
// The 14 field slots of each side. A fighter takes the first free slot of its side when it
// enters the battle and from then on "has a view" for the rest of the battle, also after it
// fell and its slot was freed for a minion summoned later (the view stays, hidden).
//
// Slot order: the front column from its centre outwards (centre, above, below, ...), then the
// back column in the same order. Views place themselves by the slot number.
#include "game/data/DataModel.h"

#include <array>
#include <unordered_map>

class BattleFieldSlots
{
  public:
    static constexpr int kSlotsPerSide = 14;

    // The first free slot of the side, taken for the fighter; -1 when all 14 are taken.
    int take(const DataModelPtr& fighter, bool playerSide);
    // Frees the fighter's slot (the fighter keeps its view).
    void release(const DataModelPtr& fighter);
    bool hasView(const DataModelPtr& fighter) const;
    // The slot the fighter was given, or -1.
    int slotOf(const DataModelPtr& fighter) const;
    bool isTaken(bool playerSide, int slot) const;
    int freeCount(bool playerSide) const;
    void clear();

  private:
    struct Place
    {
        bool playerSide = true;
        int slot = -1;
        bool holding = false;
    };
    std::array<bool, 2 * kSlotsPerSide> taken_{};
    std::unordered_map<const DataModel*, Place> places_;
};
