/*
 * Collects the effects of the equipped items into a fixed array in one walk, then answers sums
 * from that array without going back to the slots.
 */
#include "game/rules/characters/EquippedEffects.h"

EquippedEffects EquippedEffects::read(const DataModelPtr& c)
{
    return read(CharacterStatWalk::read(c, {}));
}

EquippedEffects EquippedEffects::read(const CharacterStatWalk::Parts& parts)
{
    EquippedEffects equipped;
    CharacterStatWalk::forEachItem(parts, [&equipped](const DataModelPtr& item) {
        // Items are packed from index 0 without gaps, so count_ is both the next free place and
        // the number of valid entries.
        equipped.items_[equipped.count_++].readFrom(item.get());
    });
    return equipped;
}

float EquippedEffects::effectValue(int id) const
{
    float total = 0.0f;
    forEach([&](const ItemEffects& item) { total += item.effectValue(id); });
    return total;
}

std::pair<float, float> EquippedEffects::effectValuePair(int first, int second) const
{
    std::pair<float, float> sums{0.0f, 0.0f};
    forEach([&](const ItemEffects& item) {
        std::pair<float, float> part = item.effectValuePair(first, second);
        sums.first += part.first;
        sums.second += part.second;
    });
    return sums;
}
