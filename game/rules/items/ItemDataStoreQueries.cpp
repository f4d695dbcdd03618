// What one item contributes to stats and special rules.
#include "game/rules/items/ItemDataStore.h"

#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemEffects.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameContext.h"

#include <algorithm>

#include <array>
#include <string>
#include <string_view>

namespace {

// Effect ids bound to rules.
constexpr int kAttack = ItemEffects::kAttack;
constexpr int kArmor = ItemEffects::kArmor;
constexpr int kSpeed = ItemEffects::kSpeed;
constexpr int kHP = ItemEffects::kHP;
// Ids 5 and 6 are looked for in the sub effect, while the getters for ids 7 to 43 below look in
// the three extra slots.
constexpr int kCriticalRate = 5;
constexpr int kCriticalDamage = 6;
constexpr int kDrain = 7;
constexpr int kNormalAttacks = 8;
constexpr int kDropFind = 11;
constexpr int kExpFind = 12;
constexpr int kSkillUpType9 = 14;
constexpr int kSkillUpType7 = 15;
constexpr int kGolemLevel = 17;
constexpr int kFirstAttack = 18;
constexpr int kRequiredLevelDown = 43;
constexpr int kFirstSkillBoost = 65;
constexpr int kLastSkillBoost = 89;

// Ready-made keys spare building a string for each look-up. Slot n is at index n - 1, and both
// tables must keep the same order.
constexpr std::array<std::string_view, 3> kExtraEffectKeys = {"extra1Effect", "extra2Effect",
                                                              "extra3Effect"};
constexpr std::array<std::string_view, 3> kExtraValueKeys = {"extra1Value", "extra2Value",
                                                             "extra3Value"};

// The chase attack skill an extra effect grants, or empty.
std::string_view getChaseSkillName(int effect)
{
    switch (effect) {
    case 9:
        return "add_spread";
    case 30:
        return "add_fire";
    case 31:
        return "add_water";
    case 32:
        return "add_wind";
    case 33:
        return "add_earth";
    case 34:
        return "add_holy";
    case 35:
        return "add_dark";
    default:
        return {};
    }
}

bool isSummonEffect(int effect)
{
    return effect >= 49 && effect <= 51;
}

} // namespace

int ItemDataStore::getExtraEffect(const DataModel& item, int slot)
{
    // Slots count from 1 and must lie within 1 to 3, since the number indexes the key table
    // directly: slot 1 reads "extra1Effect".
    return item.getInt(kExtraEffectKeys[static_cast<size_t>(slot - 1)]);
}

double ItemDataStore::getExtraValue(const DataModel& item, int slot)
{
    return item.getDouble(kExtraValueKeys[static_cast<size_t>(slot - 1)]);
}

float ItemDataStore::getExtraSum(const DataModelPtr& item, int id)
{
    float sum = 0.0f;
    if (!item) {
        return sum;
    }
    // The same effect may sit in several slots, so all three are visited: id 11 with 2.5 in slot 1
    // and 4 in slot 3 gives 6.5.
    for (int slot = 1; slot <= 3; ++slot) {
        if (getExtraEffect(*item, slot) == id) {
            sum += static_cast<float>(getExtraValue(*item, slot));
        }
    }
    return sum;
}

int ItemDataStore::getStatValue(const DataModelPtr& item, int id)
{
    // Counts the main and the sub effect but not the extras. A main value of 40.9 and a sub value
    // of 2.5 for the same id give 42: the main value is cut to 40 first, then 42.5 is cut again.
    return ItemEffects::statValueOf(item.get(), id);
}

int ItemDataStore::getMainEffectType(const DataModelPtr& item)
{
    // A null item answers 0, the id that getValueString shows as an empty text.
    return item ? item->getInt("mainEffect") : 0;
}

float ItemDataStore::getMainEffectValue(const DataModelPtr& item)
{
    return item ? static_cast<float>(item->getDouble("mainValue")) : 0.0f;
}

int ItemDataStore::getSubEffectType(const DataModelPtr& item)
{
    return item ? item->getInt("subEffect") : 0;
}

float ItemDataStore::getSubEffectValue(const DataModelPtr& item)
{
    return item ? static_cast<float>(item->getDouble("subValue")) : 0.0f;
}

int ItemDataStore::getAttack(const DataModelPtr& item)
{
    return getStatValue(item, kAttack);
}

int ItemDataStore::getArmor(const DataModelPtr& item)
{
    return getStatValue(item, kArmor);
}

int ItemDataStore::getHP(const DataModelPtr& item)
{
    return getStatValue(item, kHP);
}

int ItemDataStore::getSpeed(const DataModelPtr& item)
{
    return getStatValue(item, kSpeed);
}

float ItemDataStore::getCriticalRate(const DataModelPtr& item)
{
    // Only the sub effect is asked; a main or extra effect with this id adds nothing here.
    return getSubEffectType(item) == kCriticalRate ? getSubEffectValue(item) : 0.0f;
}

float ItemDataStore::getCriticalDamage(const DataModelPtr& item)
{
    return getSubEffectType(item) == kCriticalDamage ? getSubEffectValue(item) : 0.0f;
}

float ItemDataStore::getDrainRate(const DataModelPtr& item)
{
    // Sums the extra slots alone. A sub effect with this id is left out, whereas
    // getItemEffectValue would add it.
    return getExtraSum(item, kDrain);
}

float ItemDataStore::getDropFind(const DataModelPtr& item)
{
    return getExtraSum(item, kDropFind);
}

float ItemDataStore::getExpFind(const DataModelPtr& item)
{
    return getExtraSum(item, kExpFind);
}

int ItemDataStore::getNormalAttackCount(const DataModelPtr& item)
{
    int count = 0;
    if (!item) {
        return count;
    }
    for (int slot = 1; slot <= 3; ++slot) {
        if (getExtraEffect(*item, slot) == kNormalAttacks) {
            // Added as whole numbers slot by slot, so fractions from two slots cannot combine into
            // one more attack.
            count += item->getInt(kExtraValueKeys[static_cast<size_t>(slot - 1)]);
        }
    }
    return count;
}

int ItemDataStore::getGolemLevelPlus(const DataModelPtr& item)
{
    int sum = 0;
    if (!item) {
        return sum;
    }
    for (int slot = 1; slot <= 3; ++slot) {
        if (getExtraEffect(*item, slot) == kGolemLevel) {
            // The sum is cut to a whole number after each slot, not once at the end: 1.5 and 1.5
            // give 1, then 2.5 cut to 2, not 3.
            sum = static_cast<int>(static_cast<float>(sum) +
                                   static_cast<float>(getExtraValue(*item, slot)));
        }
    }
    return sum;
}

int ItemDataStore::getFirstAttackBonus(const DataModelPtr& item)
{
    // Only the presence of the effect matters: its stored value is ignored, and two slots holding
    // it still give 100.
    return isItemEffectEnable(item, kFirstAttack) ? 100 : 0;
}

float ItemDataStore::getSkillUpValue(const DataModelPtr& item, const DataModelPtr& skill)
{
    // A null skill gets type 0 and so falls through to 0; only types 9 and 7 have a matching
    // effect.
    int type = skill ? skill->getInt("type") : 0;
    if (type == 9) {
        return getExtraSum(item, kSkillUpType9);
    }
    if (type == 7) {
        return getExtraSum(item, kSkillUpType7);
    }
    return 0.0f;
}

float ItemDataStore::getItemEffectValue(const DataModelPtr& item, int id)
{
    // Adds the sub value to the extras when the ids match, but leaves the main effect out. The
    // temporary holds pointers into the record, which is fine because it is gone before the item
    // can change.
    return item ? ItemEffects::read(item.get()).effectValue(id) : 0.0f;
}

std::pair<float, float> ItemDataStore::getItemEffectValuePair(const DataModelPtr& item, int first,
                                                              int second)
{
    // Answers both ids from one walk of the record, where two calls of getItemEffectValue would
    // need two.
    return item ? ItemEffects::read(item.get()).effectValuePair(first, second)
                : std::pair<float, float>{0.0f, 0.0f};
}

bool ItemDataStore::isItemEffectEnable(const DataModelPtr& item, int id)
{
    if (!item) {
        return false;
    }
    // Looks for the id alone, so an extra effect whose value is 0 still counts as enabled.
    for (int slot = 1; slot <= 3; ++slot) {
        if (getExtraEffect(*item, slot) == id) {
            return true;
        }
    }
    return false;
}

bool ItemDataStore::isSkillBoost(int id)
{
    // Both ends belong to the range: 65 and 89 are boosts, 64 and 90 are not.
    return id >= kFirstSkillBoost && id <= kLastSkillBoost;
}

DataModelPtr ItemDataStore::getItemEffect(int id)
{
    // Definitions are keyed by the id as decimal text. Missing master data, a missing table or an
    // unknown id each give null, so callers must test the result.
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr effects = master ? master->getData("ItemData.ItemEffect") : nullptr;
    return effects ? effects->getData(std::to_string(id)) : nullptr;
}

float ItemDataStore::getWeaponSpeed(int category)
{
    const WeaponBalance* row = getWeaponBalance(category);
    // A category without a balance row gets the factor 1.
    return row ? row->sp_rate : 1.0f;
}

int ItemDataStore::getRequiredLevel(const DataModelPtr& item)
{
    if (!item) {
        return 1;
    }
    int level = item->getInt("require_level");
    for (int slot = 1; slot <= 3; ++slot) {
        if (getExtraEffect(*item, slot) == kRequiredLevelDown) {
            // Cut to a whole number after each slot: level 10 with two reductions of 2.5 goes to 7
            // and then 4, not 5.
            level = static_cast<int>(static_cast<float>(level) -
                                     static_cast<float>(getExtraValue(*item, slot)));
        }
    }
    // Reductions can go past zero, as level 3 less 5 does, so the result is held at 1 or more.
    return level < 1 ? 1 : level;
}

int ItemDataStore::getExtraCount(const DataModelPtr& item)
{
    int count = 0;
    // Counts the filled slots up to the first gap: effects 7, 0, 12 give 1. The test count < 3
    // must come before the read, as it keeps the slot number within 3.
    while (item && count < 3 && getExtraEffect(*item, count + 1) > 0) {
        ++count;
    }
    return count;
}

int ItemDataStore::getSellPrice(const DataModelPtr& item)
{
    // A score below zero (only an edited save has one) must not make a sale cost gold.
    return item ? std::max(0, item->getInt("score")) : 0;
}

std::vector<int> ItemDataStore::getExtraTierList(const DataModelPtr& item)
{
    std::vector<int> tiers;
    if (!item) {
        return tiers;
    }
    for (int slot = 1; slot <= 3; ++slot) {
        int effect = getExtraEffect(*item, slot);
        DataModelPtr definition = effect >= 1 ? getItemEffect(effect) : nullptr;
        if (!definition) {
            // Stopping at the first empty or undefined slot keeps entry i of the list tied to slot
            // i + 1.
            break;
        }
        tiers.push_back(definition->getInt("tier"));
    }
    return tiers;
}

std::vector<DataModelPtr> ItemDataStore::getExtraSamonMinion(const DataModelPtr& item)
{
    std::vector<DataModelPtr> minions;
    if (!item) {
        return minions;
    }
    for (int slot = 1; slot <= 3; ++slot) {
        int effect = getExtraEffect(*item, slot);
        // Other effects leave the definition null and are skipped, so a summon in a later slot is
        // still found.
        DataModelPtr definition = isSummonEffect(effect) ? getItemEffect(effect) : nullptr;
        if (!definition) {
            continue;
        }
        // The extra value serves as the minion's level, without its fraction: 3.9 gives level 3.
        int level = static_cast<int>(getExtraValue(*item, slot));
        DataModelPtr minion =
            CharacterDataStore::createMinion(definition->getString("effect_param"), level);
        // Minions that could not be created are left out, so the list can be shorter than the
        // number of summon slots.
        if (minion) {
            minions.push_back(minion);
        }
    }
    return minions;
}

std::vector<DataModelPtr> ItemDataStore::getChaseAttack(const DataModelPtr& item)
{
    std::vector<DataModelPtr> skills;
    if (!item) {
        return skills;
    }
    for (int slot = 1; slot <= 3; ++slot) {
        std::string_view name = getChaseSkillName(getExtraEffect(*item, slot));
        if (name.empty()) {
            continue;
        }
        DataModelPtr skill = SkillDataStoreV2::getSkill("basic", std::string(name));
        if (!skill) {
            continue;
        }
        // The value is changed below, so the work is done on a clone and the skill held by the
        // store keeps its own.
        DataModelPtr copy = skill->clone();
        double value = getExtraValue(*item, slot);
        // A zero or missing extra value leaves the value the skill came with.
        if (value > 0.0) {
            copy->setDouble(value, "value");
        }
        // A count of 3 adds the same pointer three times, not three copies, so a change to one
        // entry shows in the others from this slot. A count of 0 adds nothing.
        for (int k = 0; k < copy->getInt("count"); ++k) {
            skills.push_back(copy);
        }
    }
    return skills;
}
