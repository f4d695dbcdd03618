/*
 * Offers static functions that take an item record, or the numbers describing one, and return
 * plain values or records, so callers need no object and no set-up call. The return types are part
 * of the contract: int answers have lost their fraction, rates are float, and the main effect
 * value stays double.
 */
#pragma once
// The questions the character rules ask of one item record, answered by the item rules. This
// is the one place where the character rules meet ItemDataStore.
#include "game/data/DataModel.h"

#include <utility>
#include <vector>

class CharacterItems
{
  public:
    static int getAttack(const DataModelPtr& item);
    static int getArmor(const DataModelPtr& item);
    static int getHP(const DataModelPtr& item);
    static int getSpeed(const DataModelPtr& item);
    static float getCriticalRate(const DataModelPtr& item);
    static float getCriticalDamage(const DataModelPtr& item);
    static float getDrainRate(const DataModelPtr& item);
    static float getDropFind(const DataModelPtr& item);
    static float getExpFind(const DataModelPtr& item);
    static int getFirstAttackBonus(const DataModelPtr& item);
    static float getItemEffectValue(const DataModelPtr& item, int n);
    // Here first and second are effect numbers, as n is in getItemEffectValue; they are not
    // positions in the pair.
    static std::pair<float, float> getItemEffectValuePair(const DataModelPtr& item, int first,
                                                          int second);
    static bool isItemEffectEnable(const DataModelPtr& item, int n);
    static int getSubEffectType(const DataModelPtr& item);
    static float getSubEffectValue(const DataModelPtr& item);
    // Keep this as double: rankings compare main values for exact equality before they look at
    // extras and sub effects.
    static double getMainEffectValue(const DataModelPtr& item);
    static int getExtraCount(const DataModelPtr& item);
    static int getRequiredLevel(const DataModelPtr& item);
    // Speed factor of the weapon's category (1.0 without items or without a factor).
    static float getWeaponSpeed(const DataModelPtr& weapon);
    static std::vector<DataModelPtr> getChaseAttack(const DataModelPtr& item);
    static std::vector<DataModelPtr> getExtraSamonMinion(const DataModelPtr& item);
    static DataModelPtr createEmptySlotItem(int type);
    // The type is a slot type and the categories are a class's equipment categories; swapping in
    // category numbers for the type would still compile.
    static std::vector<DataModelPtr> getEmptyEquipItem(int type, const std::vector<int>& categories,
                                                       bool skipFavourites);
    static std::vector<int> getEquipTypes();
    // Level, rarity and type are all int, so the compiler does not notice two of them exchanged.
    static DataModelPtr itemCreateDetail(int level, int rarity, int type,
                                         const std::vector<int>& categories);
};
