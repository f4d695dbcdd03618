// Item creation: effect pools and sets, sub and extra effects, the three creation routes and
// the drop of a defeated enemy.
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/RuleMath.h"

#include "engine/base/Random.h"
#include "game/data/BaseUtility.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// Slot codes of the catalogue.
constexpr int kCodeEmpty = 0;
// Either empty code skips its slot and moves on to the next code, so it never ends the filling of
// an item.
constexpr int kCodeEmptyToo = -3;
// Draws from every definition whose slot_type fits the kind, instead of from a named set.
constexpr int kCodePool = -2;
// This code and those below it are used, sign included, as the key of an effect set: -4 looks up
// "-4". A positive code matches none of these constants and is taken as an effect id directly.
constexpr int kCodeFirstSet = -4;

DataModelPtr getEffectTable()
{
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    return master ? master->getData("ItemData.ItemEffect") : nullptr;
}

DataModelPtr findEffect(const DataModelPtr& effects, int id)
{
    // Definitions are keyed by the decimal text of their id. Callers treat a null result as "skip
    // this slot".
    return effects ? effects->getData(std::to_string(id)) : nullptr;
}

constexpr int kEffectSetSize = 20;

// The number k of an effect set key "ef<k>" (1 .. 20, written without leading zeros), or 0.
int getEffectSetSlot(std::string_view key)
{
    // Accepts one or two characters after "ef". Refusing a leading '0' rules out both "ef0" and
    // "ef05", so no two spellings can name the same slot.
    if (key.size() < 3 || key.size() > 4 || key[0] != 'e' || key[1] != 'f' || key[2] == '0') {
        return 0;
    }
    int slot = 0;
    for (char digit : key.substr(2)) {
        if (digit < '0' || digit > '9') {
            return 0;
        }
        slot = slot * 10 + (digit - '0');
    }
    // Two digits can reach 99, so "ef21" is cut off here. The caller uses slot - 1 as an array
    // index and depends on this bound.
    return slot <= kEffectSetSize ? slot : 0;
}

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The effect pool of one slot kind, built on its first draw: a pool only matters to the
// slots that draw from it, while whether it is empty at all decides whether a kind is filled.
class EffectPool
{
  public:
    // Binds to the caller's pointer variable rather than copying it, so that variable must outlive
    // the pool. Both callers declare it just before the pool.
    EffectPool(const DataModelPtr& effects, int kind) : effects_(effects), kind_(kind) {}

    // True when some definition is usable in the kind (the pool is not built for this).
    bool hasAny() const
    {
        bool found = false;
        if (effects_) {
            effects_->forEach([this, &found](std::string_view, const DataValuePtr& value) {
                // Once one match is found the test is short-circuited, but forEach still walks the
                // remaining entries.
                found = found || matches(*value);
            });
        }
        return found;
    }

    // Reports what is left after earlier draws, whereas hasAny looks at the whole table and does
    // not change as effects are drawn.
    bool empty()
    {
        build();
        return pool_.empty();
    }

    // Draws one definition uniformly and removes it; its "id" (0 ends the filling).
    int draw()
    {
        build();
        // An empty pool would ask for the range 0 to -1 and have no element to read, so callers
        // must check empty() before each draw.
        int index = Random::getInstance().nextInt(0, static_cast<int>(pool_.size()) - 1);
        int id = pool_[static_cast<size_t>(index)]->getInt("id");
        if (id != 0) {
            // Erasing the entry stops one item from drawing it twice. An entry with id 0 stays in
            // the pool, which does not matter because both callers stop filling when they get 0.
            pool_.erase(pool_.begin() + index);
        }
        return id;
    }

  private:
    bool matches(const DataValue& value) const
    {
        if (!value.isModel()) {
            return false;
        }
        // A slot_type of 0 is a wildcard that fits both sub and extra slots. getItemEffectList
        // repeats this rule, so a change here has to be made there too.
        int slotType = value.modelValue()->getInt("slot_type");
        return slotType == kind_ || slotType == 0;
    }

    void build()
    {
        if (built_) {
            return;
        }
        // Set before the null check, so that a missing table also counts as built and simply
        // leaves the pool empty.
        built_ = true;
        if (!effects_) {
            return;
        }
        pool_.reserve(static_cast<size_t>(effects_->count()));
        effects_->forEach([this](std::string_view, const DataValuePtr& value) {
            if (matches(*value)) {
                // Stores bare pointers into the table. They stay valid only as long as the table
                // keeps its definitions, so the table must not be altered between build and the
                // last draw.
                pool_.push_back(value->modelValue().get());
            }
        });
    }

    const DataModelPtr& effects_; // keeps the definitions alive while the pool is used
    int kind_;
    bool built_ = false;
    std::vector<const DataModel*> pool_;
};

int drawFromList(const std::vector<int>& list)
{
    // The list must not be empty. An id listed twice has twice the chance: in {7, 7, 9} two of the
    // three positions give 7.
    return list[static_cast<size_t>(
        Random::getInstance().nextInt(0, static_cast<int>(list.size()) - 1))];
}

// The rolled value of an effect definition for an item of a rarity.
double rollEffectValue(const DataModel& definition, int rarity)
{
    float max = static_cast<float>(definition.getDouble("max_value"));
    float min = static_cast<float>(definition.getDouble("min_value"));
    // The maximum goes first in this call, the reverse of the usual min, max order.
    return ItemDataStore::getSubValueRandomChange(max, min, rarity);
}

bool passesDropGate(int dtype, int level, int tier)
{
    // Limits special catalogue entries to stronger drops. With dtype 2, level 45 and tier 2 is
    // refused while level 45 and tier 3 passes; a dtype other than 1 or 2 has no condition.
    switch (dtype) {
    case 1:
        return level >= 30;
    case 2:
        return level >= 30 && tier >= 3;
    default:
        return true;
    }
}

} // namespace

std::vector<DataModelPtr> ItemDataStore::getItemEffectList(int index, int kind)
{
    std::vector<DataModelPtr> pool;
    DataModelPtr effects = getEffectTable();
    if (!effects) {
        return pool;
    }
    pool.reserve(static_cast<size_t>(effects->count()));
    effects->forEach([&pool, kind](std::string_view, const DataValuePtr& value) {
        if (!value->isModel()) {
            return;
        }
        int slotType = value->modelValue()->getInt("slot_type");
        if (slotType == kind || slotType == 0) {
            pool.push_back(value->modelValue());
        }
    });
    return pool;
}

// Returns the positive ids of set n that are not excluded. Repeated ids are kept, which weights
// the later draw, and a missing set gives an empty list that callers treat as nothing to place.
std::vector<int> ItemDataStore::getItemEffectSet(int n, const std::vector<int>& excluded)
{
    std::vector<int> list;
    const DataModelPtr& master = GameContext::getInstance().getMasterData();
    DataModelPtr sets = master ? master->getData("ItemData.EffectSet") : nullptr;
    DataModelPtr set = sets ? sets->getData(std::to_string(n)) : nullptr;
    if (!set) {
        return list;
    }
    // One walk over the set's entries instead of twenty key lookups; the ids are then taken in
    // the order "ef1" .. "ef20", whatever order the set lists them in.
    std::array<int, kEffectSetSize> ids{};
    // Keys that are not valid slots are ignored, and slots the set does not mention stay 0. With
    // ef3 = 12, ef1 = 5 and ef2 = 0 the result is {5, 12}, or {12} when 5 is excluded.
    set->forEach([&ids](const std::string& key, const DataValuePtr& value) {
        int slot = getEffectSetSlot(key);
        if (slot > 0) {
            ids[static_cast<size_t>(slot - 1)] = value->toInt(0);
        }
    });
    for (int id : ids) {
        if (id > 0 && !contains(excluded, id)) {
            list.push_back(id);
        }
    }
    return list;
}

std::vector<int> ItemDataStore::getItemEffectSet(int n, int excluded)
{
    // Zero or a negative number means "exclude nothing", since ids that low never enter the list
    // anyway.
    return excluded > 0 ? getItemEffectSet(n, std::vector<int>{excluded})
                        : getItemEffectSet(n, std::vector<int>{});
}

// Returns catalogue indices in ascending order. Only -1 is a wildcard for rarity and type, and any
// other negative number is compared literally; an empty category list accepts every category.
std::vector<int> ItemDataStore::searchItemInfo(int rarity, int type,
                                               const std::vector<int>& categories)
{
    std::vector<int> found;
    for (int i = 0; i < getItemDataInfoCount(); ++i) {
        const ItemDataInfo* info = getItemDataInfo(i);
        if ((rarity == -1 || info->rarity == rarity) && (type == -1 || info->type == type) &&
            (categories.empty() || contains(categories, info->category))) {
            found.push_back(i);
        }
    }
    return found;
}

// Fills up to two sub effects from the catalogue codes. The item must already carry "mainEffect"
// and "rarity", because both are read from it here rather than from the catalogue.
void ItemDataStore::addSubEffectV2(const DataModelPtr& item, int index)
{
    const ItemDataInfo* info = getItemDataInfo(index);
    if (!item || !info) {
        return;
    }
    DataModelPtr effects = getEffectTable();
    EffectPool pool(effects, kSlotKindSub);
    // This gate covers all codes, so without one usable definition even a fixed id or a set code
    // places nothing.
    if (!pool.hasAny()) {
        return;
    }
    // Starting with the main effect keeps a set draw from repeating it. Each placed sub effect is
    // added below, so the second set draw avoids the first as well.
    std::vector<int> taken = {item->getInt("mainEffect")};
    int rarity = item->getInt("rarity");
    int placed = 0;
    for (int code : {info->sub1, info->sub2}) {
        int id = code;
        if (code == kCodeEmpty || code == kCodeEmptyToo) {
            continue;
        }
        if (code == kCodePool) {
            // An exhausted pool skips only this slot, while a drawn id of 0 leaves the method and
            // gives up the remaining slot too.
            if (pool.empty()) {
                continue;
            }
            id = pool.draw();
            if (id == 0) {
                return;
            }
        } else if (code <= kCodeFirstSet) {
            std::vector<int> list = getItemEffectSet(code, taken);
            if (list.empty()) {
                continue;
            }
            id = drawFromList(list);
        }
        DataModelPtr definition = findEffect(effects, id);
        if (!definition) {
            continue;
        }
        // Writes the id stored in the definition, not the key it was looked up by.
        int written = definition->getInt("id");
        double value = rollEffectValue(*definition, rarity);
        // Keys follow the number of effects placed, not the position of the code. With sub1 = 0
        // and sub2 = -2, the drawn effect goes into "subEffect" and "subEffect2" is not written.
        const char* effectKey = placed == 0 ? "subEffect" : "subEffect2";
        const char* valueKey = placed == 0 ? "subValue" : "subValue2";
        item->setInt(written, effectKey);
        item->setDouble(value, valueKey);
        taken.push_back(written);
        ++placed;
    }
}

// Works like addSubEffectV2 for up to three extra slots, but adds a chance roll for set codes. It
// needs "rarity" on the item beforehand.
void ItemDataStore::addExtraEffectV2(const DataModelPtr& item, int index)
{
    const ItemDataInfo* info = getItemDataInfo(index);
    if (!item || !info) {
        return;
    }
    DataModelPtr effects = getEffectTable();
    EffectPool pool(effects, kSlotKindExtra);
    if (!pool.hasAny()) {
        return;
    }
    // Measured against 10000, so a balance value of 2500 would stand for one in four.
    int chance = static_cast<int>(GameContext::getInstance().getGameBalanceValue("EX_SLOT_RATE"));
    int rarity = item->getInt("rarity");
    // Holds only the extras placed so far and starts empty, so set draws avoid earlier extras but
    // are not checked against the main or sub effects.
    std::vector<int> placed;
    for (int code : {info->ex1, info->ex2, info->ex3}) {
        int id = code;
        if (code == kCodeEmpty || code == kCodeEmptyToo) {
            continue;
        }
        if (code == kCodePool) {
            if (pool.empty()) {
                continue;
            }
            id = pool.draw();
            if (id == 0) {
                return;
            }
        } else if (code <= kCodeFirstSet) {
            std::vector<int> list = getItemEffectSet(code, placed);
            // Rolled for set codes only; pool codes and fixed ids skip it. A failure ends the
            // filling altogether, so ex3 is not tried after ex2 fails. The roll comes before the
            // empty check, which means an empty set can also end the filling.
            if (!BaseUtility::randomChallenge(chance, 10000)) {
                return;
            }
            if (list.empty()) {
                continue;
            }
            id = drawFromList(list);
        }
        DataModelPtr definition = findEffect(effects, id);
        if (!definition) {
            continue;
        }
        double value = rollEffectValue(*definition, rarity);
        // Numbering counts placed extras, so the keys have no gaps: if ex1 is empty and ex2
        // succeeds, the result is "extra1Effect".
        std::string slot = std::to_string(placed.size() + 1);
        item->setInt(id, "extra" + slot + "Effect");
        item->setDouble(value, "extra" + slot + "Value");
        placed.push_back(id);
    }
}

// Common last step of the creation routes: turns one catalogue row into a finished item. Returns
// null when the index has no row.
DataModelPtr ItemDataStore::itemCreateWithInfo(int index, int level)
{
    const ItemDataInfo* info = getItemDataInfo(index);
    if (!info) {
        return nullptr;
    }
    // Shifts the level by -3 to +3 and then lifts it to at least 10. Level 50 becomes 47 to 53,
    // while level 11 with a shift of -3 gives 8 and ends at 10.
    int rolledLevel = RuleMath::add(level, Random::getInstance().nextInt(0, 6) - 3);
    if (rolledLevel <= 9) {
        rolledLevel = 10;
    }
    int mainEffect = getMainEffect(info->type);
    int mainValue = getMainValueJudge(info->type, info->rarity, rolledLevel, info->category);

    DataModelPtr item = DataModel::create();
    item->setString(info->name, "name");
    item->setString(info->image, "image");
    item->setInt(info->rarity, "rarity");
    item->setInt(info->type, "type");
    item->setInt(info->category, "category");
    // Stores the level as passed in; the rolled level only shapes the main value. checkItemDrop
    // later replaces this entry with its own requirement.
    item->setInt(level, "require_level");
    item->setInt(mainEffect, "mainEffect");
    item->setInt(mainValue, "mainValue");
    item->setString(std::to_string(GameContext::getInstance().getPool().getUniqueItemID()), "uid");
    // Sub and extra effects come after the fields above because they read rarity, and for sub
    // effects the main effect, from the item. The score comes last since it counts the extras.
    addSubEffectV2(item, index);
    addExtraEffectV2(item, index);
    item->setInt(getSortScore(item), "score");
    return item;
}

DataModelPtr ItemDataStore::itemCreate(int level, int rarity, int type, int /*unused*/, int table)
{
    // Both judgements run even when the caller fixes rarity or type, so any random draws they make
    // happen either way. A negative argument selects the judged value.
    int rolledRarity = judgeRarity(table);
    int rolledType = judgeType();
    std::vector<int> found = ItemDataStore::getItemIndicesOf(rarity < 0 ? rolledRarity : rarity,
                                                             type < 0 ? rolledType : type);
    if (found.empty()) {
        return nullptr;
    }
    return itemCreateWithInfo(pickIndex(found), level);
}

// Rarity and type are settled before the gate is applied. If the gate removes every candidate, the
// result is null; there is no second roll.
DataModelPtr ItemDataStore::itemCreateWithDrop(int level, int table, int tier)
{
    int rarity = judgeRarity(table);
    int type = judgeType();
    std::vector<int> found;
    for (int i : ItemDataStore::getItemIndicesOf(rarity, type)) {
        if (passesDropGate(getItemDataInfo(i)->dtype, level, tier)) {
            found.push_back(i);
        }
    }
    if (found.empty()) {
        return nullptr;
    }
    return itemCreateWithInfo(pickIndex(found), level);
}

DataModelPtr ItemDataStore::itemCreateDetail(int level, int rarity, int type,
                                             const std::vector<int>& categories)
{
    // Nothing is judged here: -1 for rarity or type goes through as a wildcard, so the pick covers
    // all matching rows.
    std::vector<int> found = searchItemInfo(rarity, type, categories);
    if (found.empty()) {
        return nullptr;
    }
    return itemCreateWithInfo(pickIndex(found), level);
}

// Runs the drop check, rolls a level, creates the item and then either sells it at once or puts it
// in the bag. Null means no drop or no fitting catalogue row, and in both cases the pool is left
// unchanged.
DataModelPtr ItemDataStore::checkItemDrop(const DataModelPtr& enemy, const DataModelPtr& dungeon,
                                          float find)
{
    int tier = enemy ? enemy->getInt("tier") : 0;
    if (!checkDrop(find, tier)) {
        return nullptr;
    }
    GameDataPool& pool = GameContext::getInstance().getPool();
    int low = dungeon ? dungeon->getInt("lv_min") : 0;
    int high = dungeon ? dungeon->getInt("lv_max") : 0;
    int rift = pool.getInt("rift_level");
    if (rift > 0) {
        float add = GameContext::getInstance().getGameBalanceValue("RIFT_DROP_LEVEL_ADD");
        // Only the upper bound grows with the rift level, and the fraction is cut off. With high
        // 50, an add of 1.5 and rift 3 the sum is 54.5, which becomes 54.
        high = static_cast<int>(static_cast<float>(high) + add * static_cast<float>(rift));
    }
    Random& random = Random::getInstance();
    int level = random.nextInt(low, high);
    // Takes off roughly a quarter to a half of the dungeon's lower level, whatever level was
    // rolled. For low = 40 it subtracts 10 to 21, leaving 19 to 30; for low = 0 the clamp lifts
    // the result to 1.
    int required = low - random.nextInt(low / 4, low / 2 + 1);
    required = std::clamp(required, 1, 99);

    DataModelPtr item = itemCreateWithDrop(level, 0, tier);
    if (!item) {
        return nullptr;
    }
    item->setInt(1, "is_new");
    // Has to follow creation, which wrote the drop level under the same key.
    item->setInt(required, "require_level");
    // A sold item never enters the bag: its price is added as gold and it goes to the auto-sell
    // list. It is still returned, and "is_auto_sell" lets the caller tell the two outcomes apart.
    if (isAutoSell(item)) {
        item->setInt(1, "is_auto_sell");
        pool.addGold(getSellPrice(item));
        pool.addAutoSellItem(item);
    } else {
        pool.addItem(item);
    }
    return item;
}

// Main value with its fraction cut off, plus 2 for each filled extra slot: 57 with two extras
// scores 61. Sub effects do not count. The stored result orders the lists of getEmptyEquipItem.
int ItemDataStore::getSortScore(const DataModelPtr& item)
{
    if (!item) {
        return 0;
    }
    int score = static_cast<int>(item->getDouble("mainValue"));
    for (int slot = 1; slot <= 3; ++slot) {
        if (getExtraEffect(*item, slot) != 0) {
            score += 2;
        }
    }
    return score;
}
