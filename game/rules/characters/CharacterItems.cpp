/*
 * Passes questions about items on to ItemDataStore and turns the numeric answers into the int,
 * float or double the character rules work with. Nothing is stored between calls, so a changed
 * record shows in the next answer as far as the item rules report it. The weapon speed is the
 * exception to plain forwarding: it first reads the category from the record and asks with that
 * number. The list and creation calls hand their arguments and results through unchanged.
 */
#include "game/rules/characters/CharacterItems.h"

#include "game/rules/RecordFields.h"
#include "game/rules/items/ItemDataStore.h"

// The cast cuts toward zero, so an answer of 12.9 would count as 12. The cut is made per item,
// before a caller can add items up: two such items give 24, not 25.
int CharacterItems::getAttack(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getAttack(item));
}

int CharacterItems::getArmor(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getArmor(item));
}

int CharacterItems::getHP(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getHP(item));
}

int CharacterItems::getSpeed(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getSpeed(item));
}

// Rates and factors keep their fraction and are narrowed to float, unlike the whole-number stats
// above.
float CharacterItems::getCriticalRate(const DataModelPtr& item)
{
    return static_cast<float>(ItemDataStore::getCriticalRate(item));
}

float CharacterItems::getCriticalDamage(const DataModelPtr& item)
{
    return static_cast<float>(ItemDataStore::getCriticalDamage(item));
}

float CharacterItems::getDrainRate(const DataModelPtr& item)
{
    return static_cast<float>(ItemDataStore::getDrainRate(item));
}

float CharacterItems::getDropFind(const DataModelPtr& item)
{
    return static_cast<float>(ItemDataStore::getDropFind(item));
}

float CharacterItems::getExpFind(const DataModelPtr& item)
{
    return static_cast<float>(ItemDataStore::getExpFind(item));
}

int CharacterItems::getFirstAttackBonus(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getFirstAttackBonus(item));
}

float CharacterItems::getItemEffectValue(const DataModelPtr& item, int n)
{
    return static_cast<float>(ItemDataStore::getItemEffectValue(item, n));
}

// Asks for two effects in one call instead of two getItemEffectValue calls. The item rule's pair
// is returned without a cast.
std::pair<float, float> CharacterItems::getItemEffectValuePair(const DataModelPtr& item, int first,
                                                               int second)
{
    return ItemDataStore::getItemEffectValuePair(item, first, second);
}

bool CharacterItems::isItemEffectEnable(const DataModelPtr& item, int n)
{
    return ItemDataStore::isItemEffectEnable(item, n);
}

int CharacterItems::getSubEffectType(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getSubEffectType(item));
}

float CharacterItems::getSubEffectValue(const DataModelPtr& item)
{
    return static_cast<float>(ItemDataStore::getSubEffectValue(item));
}

// Stays double because a float holds whole numbers exactly only up to 16777216. Beyond that, two
// different main values could become equal and a ranking would move on to its tie-breakers.
double CharacterItems::getMainEffectValue(const DataModelPtr& item)
{
    return static_cast<double>(ItemDataStore::getMainEffectValue(item));
}

int CharacterItems::getExtraCount(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getExtraCount(item));
}

int CharacterItems::getRequiredLevel(const DataModelPtr& item)
{
    return static_cast<int>(ItemDataStore::getRequiredLevel(item));
}

// The factor belongs to the category and not to the single item, so two weapons of the same
// category get the same speed, whatever their level or rarity.
float CharacterItems::getWeaponSpeed(const DataModelPtr& weapon)
{
    // The category read in one walk of the item: every speed asks for it, every frame.
    int category = RecordFields<1>(weapon.get(), {"category"}).getInt(0);
    return static_cast<float>(ItemDataStore::getWeaponSpeed(category));
}

std::vector<DataModelPtr> CharacterItems::getChaseAttack(const DataModelPtr& item)
{
    return ItemDataStore::getChaseAttack(item);
}

std::vector<DataModelPtr> CharacterItems::getExtraSamonMinion(const DataModelPtr& item)
{
    return ItemDataStore::getExtraSamonMinion(item);
}

DataModelPtr CharacterItems::createEmptySlotItem(int type)
{
    return ItemDataStore::createEmptySlotItem(type);
}

// The type chooses the slot and the categories narrow the choice to what a class can wear. The
// flag says whether favourites are left out; the strongest-equipment command passes false for it.
std::vector<DataModelPtr>
CharacterItems::getEmptyEquipItem(int type, const std::vector<int>& categories, bool skipFavourites)
{
    return ItemDataStore::getEmptyEquipItem(type, categories, skipFavourites);
}

std::vector<int> CharacterItems::getEquipTypes()
{
    return ItemDataStore::getEquipTypes();
}

// Works from plain numbers instead of an existing record, so the caller decides level, rarity and
// slot type before there is an item.
DataModelPtr CharacterItems::itemCreateDetail(int level, int rarity, int type,
                                              const std::vector<int>& categories)
{
    return ItemDataStore::itemCreateDetail(level, rarity, type, categories);
}
