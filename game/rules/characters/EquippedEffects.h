#pragma once
// The effect fields of a character's equipped items, each item read once, in slot order.
// A stat that asks the items several questions (speed, then the flat and attribute bonus of a
// haste passive) walks the slots and the item records a single time; every sum is added in
// the same order and precision as CharacterDataStore::getItemEffectValue.
//
// Holds pointers into the records: use it only within one rule call, while nothing changes
// the character or its items. Nothing is kept between calls.
#include "game/data/DataModel.h"
#include "game/rules/characters/CharacterStatWalk.h"
#include "game/rules/items/ItemEffects.h"

#include <cstddef>
#include <utility>

class EquippedEffects
{
  public:
    // The equipped items of c (none for a null character).
    static EquippedEffects read(const DataModelPtr& c);
    // The equipped items of a record already walked.
    static EquippedEffects read(const CharacterStatWalk::Parts& parts);

    // Σ over the items of ItemEffects::effectValue, as CharacterDataStore::getItemEffectValue.
    float effectValue(int id) const;
    // Both sums at once, as CharacterDataStore::getItemEffectValuePair.
    std::pair<float, float> effectValuePair(int first, int second) const;

    // f(effects) for each equipped item in slot order.
    template <typename F> void forEach(F&& f) const
    {
        for (size_t i = 0; i < count_; ++i) {
            f(items_[i]);
        }
    }

  private:
    // Only the first count_ are read; the others are never looked at.
    ItemEffects items_[7];
    size_t count_ = 0;
};
