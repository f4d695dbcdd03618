// Catalogue-free items for the developer tools: a slot type, a rarity and the current hero's
// level, named from the compiled-in name table.
#include "game/rules/items/ItemDataStore.h"

#include "engine/base/Random.h"
#include "game/data/BaseUtility.h"
#include "game/rules/items/ItemNameStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Indexed by rarity. A rarity past these four words gets no prefix in createWithBaseData.
constexpr std::array<const char*, 4> kRarityWords = {"銅の", "鉄の", "勇者の", "龍鱗の"};
// Indexed by slot type, so its order must follow the type numbers.
constexpr std::array<const char*, 7> kSlotWords = {"剣", "鎧", "兜", "靴", "小手", "盾", "リング"};
// Out of 10000, so one attempt succeeds a quarter of the time.
constexpr int kExtraChance = 2500;

// Value range (max, min) of an effect on a test item.
std::pair<float, float> getTestValueRange(int id)
{
    // Equal bounds, as for ids 8, 14, 15 and 17, leave no spread between minimum and maximum. Id
    // 0, used for "no sub effect", falls to the default range of zero.
    switch (id) {
    case 1:
    case 2:
        return {30.0f, 3.0f};
    case 3:
        return {5.0f, 0.5f};
    case 4:
        return {25.0f, 2.5f};
    case 5:
        return {25.0f, 5.0f};
    case 6:
        return {100.0f, 20.0f};
    case 7:
        return {6.0f, 1.0f};
    case 8:
    case 14:
    case 15:
    case 17:
        return {1.0f, 1.0f};
    case 10:
        return {5.0f, 1.0f};
    case 11:
        return {7.0f, 1.0f};
    case 12:
        return {20.0f, 5.0f};
    default:
        return {0.0f, 0.0f};
    }
}

double rollTestValue(int id, int rarity)
{
    // The pair is ordered max, min to match the parameters of getSubValueRandomChange.
    auto [max, min] = getTestValueRange(id);
    return ItemDataStore::getSubValueRandomChange(max, min, rarity);
}

std::vector<int> getTestSubCandidates(int type)
{
    std::vector<int> candidates;
    if (type == ItemDataStore::kTypeWeapon) {
        candidates = {6, 5};
    } else if (type == ItemDataStore::kTypeAccessory) {
        candidates = {1, 2, 4, 3};
    }
    // The 0 gives the item a chance of no sub effect, one in three for weapons with {6, 5, 0}. It
    // also keeps the list from being empty for other types, which the caller's index draw needs.
    candidates.push_back(0);
    return candidates;
}

// The slot type gives the base list and the category may add to it: a weapon of category 1 gets
// {8, 7, 17}. An unknown type starts empty and can still receive the category's ids.
std::vector<int> getTestExtraCandidates(int type, int category)
{
    std::vector<int> candidates;
    switch (type) {
    case ItemDataStore::kTypeWeapon:
        candidates = {8, 7};
        break;
    case ItemDataStore::kTypeArmor:
        candidates = {11};
        break;
    case ItemDataStore::kTypeGlove:
        candidates = {8, 7, 11, 12};
        break;
    case ItemDataStore::kTypeHelm:
    case ItemDataStore::kTypeBoots:
    case ItemDataStore::kTypeShield:
        candidates = {11, 12};
        break;
    case ItemDataStore::kTypeAccessory:
        candidates = {8, 7, 11, 12, 13};
        break;
    default:
        break;
    }
    if (category == 0 || category == 6) {
        candidates.insert(candidates.end(), {14, 15});
    } else if (category == 1 || category == 13) {
        candidates.push_back(17);
    } else if (category == 10) {
        candidates.push_back(16);
    }
    return candidates;
}

int getTestExtraLimit(int rarity)
{
    return rarity == ItemDataStore::kRarityEpic     ? 2
           : rarity == ItemDataStore::kRarityLegend ? 3
                                                    : 1;
}

void addTestExtras(const DataModelPtr& item, int type, int category, int rarity)
{
    std::vector<int> candidates = getTestExtraCandidates(type, category);
    Random& random = Random::getInstance();
    int written = 0;
    // Each further extra needs another successful roll, and the first failure ends the loop. One
    // extra or more therefore comes up in 25% of cases, two or more in 6.25% where the rarity
    // allows them.
    while (!candidates.empty() && written < getTestExtraLimit(rarity)) {
        if (!BaseUtility::randomChallenge(kExtraChance, 10000)) {
            return;
        }
        int index = random.nextInt(0, static_cast<int>(candidates.size()) - 1);
        int id = candidates[static_cast<size_t>(index)];
        // Removing the chosen id prevents the same extra from appearing twice on an item, and an
        // emptied list ends the loop.
        candidates.erase(candidates.begin() + index);
        // Raised before the key is built so that slots start at 1, as getSortScore expects.
        ++written;
        std::string slot = std::to_string(written);
        item->setInt(id, "extra" + slot + "Effect");
        item->setDouble(rollTestValue(id, rarity), "extra" + slot + "Value");
    }
}

} // namespace

// Gives each slot type two neighbouring categories, the odd one for mages: type 2 yields 4, or 5
// for a mage. No hero counts as not a mage, and a type outside the range yields 0.
int ItemDataStore::judgeCategory(int type, const DataModelPtr& hero)
{
    if (type < kTypeWeapon || type > kTypeAccessory) {
        return 0;
    }
    bool mage = hero && hero->getString("class") == "mage";
    return 2 * type + (mage ? 1 : 0);
}

// Names the item in place and returns the same pointer, null included. "type", "category" and
// "rarity" must be set beforehand.
DataModelPtr ItemDataStore::createWithBaseData(const DataModelPtr& item)
{
    if (!item) {
        return item;
    }
    int type = item->getInt("type");
    int rarity = item->getInt("rarity");
    if (DataModelPtr row =
            ItemNameStore::generateNameData(type, item->getInt("category"), rarity)) {
        item->setString(row->getString("name"), "name");
        return item;
    }
    std::string name;
    // The two parts are checked separately, so a bad index loses only its own word. Rarity 1 with
    // type 0 gives "鉄の剣"; if both are out of range the name is empty.
    if (rarity >= 0 && rarity < static_cast<int>(kRarityWords.size())) {
        name += kRarityWords[static_cast<size_t>(rarity)];
    }
    if (type >= 0 && type < static_cast<int>(kSlotWords.size())) {
        name += kSlotWords[static_cast<size_t>(type)];
    }
    item->setString(name, "name");
    return item;
}

DataModelPtr ItemDataStore::testCreate(int rarity)
{
    return testCreate(rarity, -1, GameContext::getInstance().getPool().getCurrentHero());
}

// Negative rarity or type means "roll it". The item is only returned, so putting it into the bag
// is left to the caller.
DataModelPtr ItemDataStore::testCreate(int rarity, int type, const DataModelPtr& hero)
{
    GameDataPool& pool = GameContext::getInstance().getPool();
    int level = hero ? hero->getInt("level") : 1;
    // Runs even if the caller fixes the rarity, whose value then replaces the result.
    int rolled = judgeRarity(0);
    if (rarity >= 0) {
        rolled = rarity;
    }
    if (type < 0) {
        type = judgeType();
    }
    int category = judgeCategory(type, hero);
    int mainEffect = getMainEffect(type);
    // Uses the hero's level as it is, without the shift and minimum of itemCreateWithInfo, and
    // passes -1 in place of the category.
    int mainValue = getMainValueJudge(type, rolled, level, -1);

    DataModelPtr item = DataModel::create();
    item->setInt(rolled, "rarity");
    item->setInt(type, "type");
    item->setInt(category, "category");
    item->setInt(mainEffect, "mainEffect");
    item->setInt(mainValue, "mainValue");
    item->setString(std::to_string(pool.getUniqueItemID()), "uid");
    // Placed after type, category and rarity are stored, because the name is derived from them.
    createWithBaseData(item);

    std::vector<int> subs = getTestSubCandidates(type);
    int sub = subs[static_cast<size_t>(
        Random::getInstance().nextInt(0, static_cast<int>(subs.size()) - 1))];
    // A drawn 0 is written as well, with a value rolled from the zero range, so both keys exist on
    // every test item.
    item->setInt(sub, "subEffect");
    item->setDouble(rollTestValue(sub, rolled), "subValue");

    addTestExtras(item, type, category, rolled);
    // Must follow addTestExtras, since filled extra slots raise the score.
    item->setInt(getSortScore(item), "score");
    return item;
}

DataModelPtr ItemDataStore::checkItemDropTest(const DataModelPtr& /*enemy*/, float find)
{
    // Checks the drop as for tier 0 and rolls rarity and type. Unlike checkItemDrop, it neither
    // stores nor sells the item.
    return checkDrop(find, 0) ? testCreate(-1) : nullptr;
}
