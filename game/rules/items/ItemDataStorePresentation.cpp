// Item texts and icons, the favourite mark, auto-sell and the lists of free bag items.
#include "game/rules/items/ItemDataStore.h"

#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Indexed by item type, so the order must follow the type numbers. getIconFilePath checks its
// bounds against the size of this array.
constexpr std::array<const char*, 7> kEmptySlotIcons = {
    "res/icon/Swo-001.png", "res/icon/Bdy-001.png", "res/icon/Hed-001.png", "res/icon/Leg-001.png",
    "res/icon/Hnd-001.png", "res/icon/Shi-001.png", "res/icon/Ace-001.png"};

std::string formatNumber(const char* format, float value)
{
    // Output longer than 63 characters would be cut off by snprintf. The format must consume
    // exactly one double, which is why the float is converted.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    return buffer;
}

// Covers every hero in the pool, not just the current one, so an item worn by any of them counts
// as taken. The set is rebuilt on each call and reflects the equipment at that moment.
std::set<std::string> collectWornUids()
{
    std::set<std::string> uids;
    for (const DataModelPtr& hero : GameContext::getInstance().getPool().getAllHero()) {
        for (const DataModelPtr& item : CharacterDataStore::getEquipItemList(hero)) {
            uids.insert(item->getString("uid"));
        }
    }
    return uids;
}

bool listAllows(const std::vector<int>& list, int value)
{
    // An empty list means no restriction, not "nothing allowed".
    return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
}

// The slot number is part of the key, so slot 2 reads "extra2Value" and "extra2Effect". An effect
// id of 0 ends as an empty text in getValueString.
std::string getExtraEffectString(const DataModelPtr& item, int slot)
{
    if (!item) {
        return {};
    }
    std::string n = std::to_string(slot);
    return ItemDataStore::getValueString(static_cast<float>(item->getDouble("extra" + n + "Value")),
                                         item->getInt("extra" + n + "Effect"));
}

} // namespace

// Later assignments win: an item's own image beats the slot icon, which beats the default path.
// Null items get the default.
std::string ItemDataStore::getIconFilePath(const DataModelPtr& item)
{
    std::string path = "res/icon/Swo-001.png";
    if (!item) {
        return path;
    }
    int type = item->getInt("type");
    // The slot icon is for placeholders only, and the range check keeps an unexpected type from
    // indexing past the array.
    if (item->getInt("is_empty") == 1 && type >= 0 &&
        type < static_cast<int>(kEmptySlotIcons.size())) {
        path = kEmptySlotIcons[static_cast<size_t>(type)];
    }
    std::string image = item->getString("image");
    if (!image.empty()) {
        path = "res/icon/" + image;
    }
    return path;
}

std::string ItemDataStore::getCategoryName(const DataModelPtr& item)
{
    // A null item is looked up as category 0, so the caller gets that category's name and not an
    // empty text.
    int category = item ? item->getInt("category") : 0;
    return GameContext::getInstance().getLanguage("ITC_" + std::to_string(category));
}

// Builds the display text from a language template. A value of 7.36 fills "$VALUE.0$" with 7 and
// "$VALUE.1$" with 7.4; a template may use either marker. Id 0 means no effect and gives an empty
// string.
std::string ItemDataStore::getValueString(float value, int id)
{
    if (id == 0) {
        return {};
    }
    GameContext& context = GameContext::getInstance();
    std::string text = context.getLanguage("IE_" + std::to_string(id));
    text = BaseUtility::replace(text, "$VALUE.0$", formatNumber("%.0f", value));
    text = BaseUtility::replace(text, "$VALUE.1$", formatNumber("%.1f", value));
    if (!isSkillBoost(id)) {
        return text;
    }
    DataModelPtr definition = getItemEffect(id);
    int wording = definition ? definition->getInt("effect_param2") : 0;
    // A missing definition also yields 0 and leaves here, so the use of definition below depends
    // on this check.
    if (wording <= 0) {
        return text;
    }
    // If the skill is not found, "$SK$" is left as it is, while "$EF$" is still replaced below.
    if (DataModelPtr skill = SkillDataStoreV2::getSkill(definition->getString("effect_param"))) {
        text = BaseUtility::replace(text, "$SK$", context.getLanguage(skill->getString("name")));
    }
    return BaseUtility::replace(text, "$EF$",
                                context.getLanguage("IESK_" + std::to_string(wording)));
}

std::string ItemDataStore::getMainEffectString(const DataModelPtr& item)
{
    return item ? getValueString(getMainEffectValue(item), getMainEffectType(item)) : std::string();
}

std::string ItemDataStore::getSubEffectString(const DataModelPtr& item)
{
    return item ? getValueString(getSubEffectValue(item), getSubEffectType(item)) : std::string();
}

std::string ItemDataStore::getExtra1EffectString(const DataModelPtr& item)
{
    return getExtraEffectString(item, 1);
}

std::string ItemDataStore::getExtra2EffectString(const DataModelPtr& item)
{
    return getExtraEffectString(item, 2);
}

std::string ItemDataStore::getExtra3EffectString(const DataModelPtr& item)
{
    return getExtraEffectString(item, 3);
}

// Toggles the mark. Clearing removes the key instead of writing 0, so an item that is not a
// favourite carries no entry for it.
void ItemDataStore::checkFavorite(const DataModelPtr& item)
{
    if (!item) {
        return;
    }
    if (item->getInt("is_favorite") == 1) {
        item->remove("is_favorite");
    } else {
        item->setInt(1, "is_favorite");
    }
}

bool ItemDataStore::isFavorite(const DataModelPtr& item)
{
    return item && item->getInt("is_favorite") == 1;
}

// True only when the feature is on and the player's flag for this rarity is 1. Changes nothing
// itself; checkItemDrop does the selling.
bool ItemDataStore::isAutoSell(const DataModelPtr& item)
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    if (!item || !pool.isAutoSellEnable()) {
        return false;
    }
    int rarity = item->getInt("rarity");
    std::vector<int> flags = pool.getAutoSellRarity();
    // Legend rarity and above is refused whatever the flags say. The size check covers a flag list
    // shorter than the rarity range.
    if (rarity < 0 || rarity >= kRarityLegend || rarity >= static_cast<int>(flags.size())) {
        return false;
    }
    return flags[static_cast<size_t>(rarity)] == 1;
}

// Counts by type alone: worn items and favourites found in the pool's item list are included.
int ItemDataStore::getOwnedCount(int type)
{
    int count = 0;
    GameContext::getInstance().getPool().getItemAll()->forEach(
        [&count, type](const std::string&, const DataValuePtr& value) {
            if (value->isModel() && value->modelValue()->getInt("type") == type) {
                ++count;
            }
        });
    return count;
}

DataModelPtr ItemDataStore::createEmptySlotItem(int type)
{
    DataModelPtr item = DataModel::create();
    item->setInt(type, "type");
    item->setString("装備可能", "name");
    item->setInt(1, "is_empty");
    item->setInt(getOwnedCount(type), "owned_count");
    return item;
}

// Lists items that no hero wears and that pass the filters, best score first. The returned
// pointers refer to the bag's own items, so changing one changes the bag.
std::vector<DataModelPtr> ItemDataStore::getEmptyEquipItem(int type,
                                                           const std::vector<int>& categories,
                                                           bool excludeFavorite,
                                                           const std::vector<int>& rarities)
{
    // Collected once before the walk, which leaves a single set lookup per item instead of a pass
    // over all heroes.
    std::set<std::string> worn = collectWornUids();
    std::vector<DataModelPtr> free;
    GameContext::getInstance().getPool().getItemAll()->forEach(
        [&](const std::string&, const DataValuePtr& value) {
            if (!value->isModel()) {
                return;
            }
            const DataModelPtr& item = value->modelValue();
            // One failed condition is enough to drop the item. Worn items are matched by "uid", so
            // the test relies on uids being unique.
            if (worn.count(item->getString("uid")) != 0 || (excludeFavorite && isFavorite(item)) ||
                !listAllows(categories, item->getInt("category")) ||
                !listAllows(rarities, item->getInt("rarity")) ||
                (type != kAnyType && item->getInt("type") != type)) {
                return;
            }
            free.push_back(item);
        });
    // Stable, so items with equal scores keep the order of the walk: scores 40, 55, 55 come out
    // with the two 55s in their earlier order. The comparison must stay strict, as
    // std::stable_sort requires.
    std::stable_sort(free.begin(), free.end(), [](const DataModelPtr& a, const DataModelPtr& b) {
        return a->getDouble("score") > b->getDouble("score");
    });
    return free;
}

std::vector<DataModelPtr>
ItemDataStore::getEmptyEquipItem(int type, const std::vector<int>& categories, bool excludeFavorite)
{
    // The empty fourth argument allows every rarity.
    return getEmptyEquipItem(type, categories, excludeFavorite, {});
}

std::vector<DataModelPtr> ItemDataStore::getEmptyEquipItem(int type, bool excludeFavorite)
{
    // Empty lists lift both the category and the rarity limit, leaving type, worn state and the
    // favourite option.
    return getEmptyEquipItem(type, {}, excludeFavorite, {});
}
