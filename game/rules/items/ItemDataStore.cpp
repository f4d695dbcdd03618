// Item tables and value rolls: the catalogue, weapon balance, drop tables, rarity and type
// rolls, main values and effect values.
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/RuleMath.h"

#include "engine/base/Random.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/state/GameContext.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// readCatalogue walks the sections in this order, so it fixes the catalogue order and the indices
// handed out. A row's slot type still comes from its own "type" key, not from the section it sits
// in.
constexpr std::array<std::string_view, 7> kSections = {"weapon", "armor",  "helm",     "boots",
                                                       "glove",  "shield", "accessory"};
// Indexed by slot type: armor (1) takes 0.7 of the scaled base stat, an accessory (6) only 0.1.
constexpr std::array<float, 7> kMainStatusBalance = {1.0f, 0.7f, 0.3f, 1.0f, 0.3f, 0.7f, 0.1f};
constexpr std::array<int, 4> kAccessoryMainEffects = {1, 4, 2, 3};

// The process-wide tables. The drop rate and tier factors start at their defaults and are
// overwritten by initData (a missing key then reads as 0).
struct ItemTables
{
    std::vector<ItemDataStore::ItemDataInfo> catalogue;
    std::vector<ItemDataStore::WeaponBalance> weaponBalance;
    int baseDropRate = 1000;
    std::array<float, 4> dropAdjust = {1.0f, 1.0f, 1.0f, 1.0f};
    // Thresholds on a draw of 1 to 10000, indexed by rarity number; judgeRarity picks between this
    // table and the "_G" one.
    std::array<int, 4> dropRarity = {0, 0, 0, 0};
    std::array<int, 4> dropRarityG = {0, 0, 0, 0};
    std::vector<int> judgeTypeTable;
    // Catalogue indices by rarity 0..3 and type 0..6, in catalogue order.
    std::array<std::vector<int>, 28> byRarityType;
};

// Guards the slot formula rarity * 7 + type: the largest accepted pair, 3 and 6, gives 27, the
// last of the 28 lists. Without the type check, rarity 0 with type 7 would land in the list of
// rarity 1, type 0.
bool isIndexedRarityAndType(int rarity, int type)
{
    return rarity >= 0 && rarity < 4 && type >= 0 && type < 7;
}

// Has to run after each refill of the catalogue, because the lists hold positions in it. Rows with
// a rarity or type outside the indexed range stay in the catalogue but enter no list;
// getItemIndicesOf finds those by scanning.
void indexCatalogue(ItemTables& t)
{
    for (std::vector<int>& list : t.byRarityType) {
        list.clear();
    }
    for (size_t i = 0; i < t.catalogue.size(); ++i) {
        const ItemDataStore::ItemDataInfo& info = t.catalogue[i];
        if (isIndexedRarityAndType(info.rarity, info.type)) {
            t.byRarityType[static_cast<size_t>(info.rarity * 7 + info.type)].push_back(
                static_cast<int>(i));
        }
    }
}

ItemTables& tables()
{
    // Built on the first call, so use from another file's static initialisation does not depend on
    // the initialisation order.
    static ItemTables instance;
    return instance;
}

ItemDataStore::ItemDataInfo readInfo(const DataModel& entry)
{
    ItemDataStore::ItemDataInfo info;
    info.id = entry.getString("id");
    info.name = entry.getString("name");
    info.image = entry.getString("image");
    info.rarity = entry.getInt("rarity");
    info.type = entry.getInt("type");
    info.category = entry.getInt("category");
    info.dtype = entry.getInt("dtype");
    info.sub1 = entry.getInt("sub1");
    info.sub2 = entry.getInt("sub2");
    info.ex1 = entry.getInt("ex1");
    info.ex2 = entry.getInt("ex2");
    info.ex3 = entry.getInt("ex3");
    return info;
}

void readCatalogue(const DataModel& master, std::vector<ItemDataStore::ItemDataInfo>& out)
{
    DataModelPtr itemData = master.getData("ItemData");
    if (!itemData) {
        return;
    }
    for (std::string_view section : kSections) {
        DataModelPtr entries = itemData->getData(section);
        if (!entries) {
            continue;
        }
        entries->forEach([&out](std::string_view, const DataValuePtr& value) {
            // Values that are not models are skipped and take up no index.
            if (value->isModel()) {
                out.push_back(readInfo(*value->modelValue()));
            }
        });
    }
}

void readWeaponBalance(const DataModel& master, std::vector<ItemDataStore::WeaponBalance>& out)
{
    DataModelPtr rows = master.getData("BalanceData.WeaponBalance");
    if (!rows) {
        return;
    }
    rows->forEach([&out](const std::string& key, const DataValuePtr& value) {
        ItemDataStore::WeaponBalance row;
        row.id = std::atoi(key.c_str());
        // A row whose value is not a model is still added, with all its factors at 0.
        if (value->isModel()) {
            const DataModel& data = *value->modelValue();
            row.atk_rate = static_cast<float>(data.getDouble("atk_rate"));
            row.sp_rate = static_cast<float>(data.getDouble("sp_rate"));
            row.avoid_rate = static_cast<float>(data.getDouble("avoid_rate"));
            row.armor_invalid = static_cast<float>(data.getDouble("armor_invalid"));
        }
        out.push_back(row);
    });
}

// For "DROP_ITEM_RATE" the path read is "BalanceData.GameBalance.DROP_ITEM_RATE.value"; a missing
// entry gives 0.
int readBalanceInt(const DataModel& master, std::string_view name)
{
    std::string path = "BalanceData.GameBalance.";
    path.append(name);
    path += ".value";
    return master.getInt(path, 0);
}

float readBalanceFloat(const DataModel& master, std::string_view name)
{
    std::string path = "BalanceData.GameBalance.";
    path.append(name);
    path += ".value";
    return static_cast<float>(master.getDouble(path, 0.0));
}

void readDropTables(const DataModel& master, ItemTables& t)
{
    constexpr std::array<std::string_view, 4> kRarityNames = {"COMMON", "RARE", "EPIC", "LEGEND"};
    // The position in kRarityNames is the rarity number, so the names must keep the order of the
    // kRarity constants. Rarity 1, for example, reads DROP_RARITY_RARE and DROP_RARITY_RARE_G.
    for (size_t r = 0; r < kRarityNames.size(); ++r) {
        std::string name = "DROP_RARITY_";
        name.append(kRarityNames[r]);
        t.dropRarity[r] = readBalanceInt(master, name);
        t.dropRarityG[r] = readBalanceInt(master, name + "_G");
    }
    t.baseDropRate = readBalanceInt(master, "DROP_ITEM_RATE");
    for (size_t tier = 0; tier < t.dropAdjust.size(); ++tier) {
        // Keys count tiers from 1 while the array counts from 0: DROP_ADJUST_T1 goes to entry 0,
        // which is why checkDrop looks up tier - 1.
        t.dropAdjust[tier] = readBalanceFloat(master, "DROP_ADJUST_T" + std::to_string(tier + 1));
    }
}

// The player's base stat at a level for a main effect id; 0 for any other id.
int getPlayerBaseStat(int effect, int level)
{
    switch (effect) {
    case 1:
        return CharacterDataStore::getStatsPlayerBaseAttack(level);
    case 2:
        return CharacterDataStore::getStatsPlayerBaseArmor(level);
    case 3:
        return CharacterDataStore::getStatsPlayerBaseSpeed(level);
    case 4:
        return CharacterDataStore::getStatsPlayerBaseHP(level);
    default:
        return 0;
    }
}

float getItemBalance(int level)
{
    return CharacterDataStore::getStatusBalanceItem(level);
}

} // namespace

void ItemDataStore::initData(const DataModelPtr& masterData)
{
    ItemTables& t = tables();
    t.catalogue.clear();
    // Stands in for a null master data, so the readers take their usual path and reset the drop
    // values to 0 instead of keeping earlier ones. It must live as long as the reference below.
    DataModelPtr empty = DataModel::create();
    const DataModel& master = masterData ? *masterData : *empty;
    readCatalogue(master, t.catalogue);
    indexCatalogue(t);
    readWeaponBalance(master, t.weaponBalance);
    readDropTables(master, t);
}

int ItemDataStore::getItemDataInfoCount()
{
    return static_cast<int>(tables().catalogue.size());
}

// The pointer leads into the catalogue vector itself, so it must not be kept across a call of
// initData, which refills that vector.
const ItemDataStore::ItemDataInfo* ItemDataStore::getItemDataInfo(int index)
{
    const auto& catalogue = tables().catalogue;
    if (index < 0 || index >= static_cast<int>(catalogue.size())) {
        return nullptr;
    }
    return &catalogue[static_cast<size_t>(index)];
}

std::vector<int> ItemDataStore::getItemIndicesOf(int rarity, int type)
{
    const ItemTables& t = tables();
    // Indexed pairs get a copy of the prepared list; other pairs, such as rarity 4, fall through
    // to a full scan. Both ways yield ascending catalogue indices.
    if (isIndexedRarityAndType(rarity, type)) {
        return t.byRarityType[static_cast<size_t>(rarity * 7 + type)];
    }
    std::vector<int> found;
    for (size_t i = 0; i < t.catalogue.size(); ++i) {
        if (t.catalogue[i].rarity == rarity && t.catalogue[i].type == type) {
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

const ItemDataStore::WeaponBalance* ItemDataStore::getWeaponBalance(int category)
{
    // The first row with the category wins. The result points into the vector and goes stale when
    // initData appends rows.
    for (const WeaponBalance& row : tables().weaponBalance) {
        if (row.id == category) {
            return &row;
        }
    }
    return nullptr;
}

int ItemDataStore::judgeRarity(int table)
{
    const ItemTables& t = tables();
    const std::array<int, 4>& thresholds = table == 1 ? t.dropRarityG : t.dropRarity;
    int b = Random::getInstance().nextInt(1, 10000);
    // One draw is tested against the thresholds from legend down, so they act cumulatively. With
    // legend 100 and epic 500, draws 1 to 100 give a legend and 101 to 500 an epic, a 4% chance
    // for epic. When no threshold reaches the draw, the result is common.
    for (int rarity = kRarityLegend; rarity >= kRarityCommon; --rarity) {
        if (thresholds[static_cast<size_t>(rarity)] >= b) {
            return rarity;
        }
    }
    return kRarityCommon;
}

int ItemDataStore::judgeType()
{
    // Built on the first roll and kept; a table of zeros (rolled before the balance values were
    // there) is built again, or every later roll would be a weapon for good.
    std::vector<int>& weights = tables().judgeTypeTable;
    // all_of is true for an empty vector, so this one test covers both the first roll and a table
    // of zeros.
    bool empty = std::all_of(weights.begin(), weights.end(), [](int w) { return w == 0; });
    if (empty) {
        GameContext& context = GameContext::getInstance();
        // The position in the table is the slot type: the weapon weight at 0, then the same weight
        // for types 1 to 6.
        weights.assign(1, static_cast<int>(context.getGameBalanceValue("TYPE_TABLE_WEAPON")));
        int other = static_cast<int>(context.getGameBalanceValue("TYPE_TABLE_OTHER"));
        weights.insert(weights.end(), 6, other);
    }
    return BaseUtility::randomSelect(weights, 10000);
}

std::vector<int> ItemDataStore::getEquipTypes()
{
    return {0, 1, 2, 3, 4, 5, 6};
}

int ItemDataStore::getMainEffect(int type)
{
    switch (type) {
    case kTypeWeapon:
        return 1;
    case kTypeArmor:
    case kTypeHelm:
        return 4;
    case kTypeBoots:
        return 3;
    case kTypeGlove:
    case kTypeShield:
        return 2;
    case kTypeAccessory:
        // Each call draws again, so two calls for the same accessory type can name different
        // effects. getMainValueMax goes through here too and therefore uses up a draw for an
        // accessory.
        return kAccessoryMainEffects[static_cast<size_t>(Random::getInstance().nextInt(0, 3))];
    default:
        return 0;
    }
}

float ItemDataStore::getMainStatusBalance(int type)
{
    if (type < 0 || type >= static_cast<int>(kMainStatusBalance.size())) {
        return 0.0f;
    }
    return kMainStatusBalance[static_cast<size_t>(type)];
}

int ItemDataStore::getMainValueMax(int type, int level)
{
    float share = getMainStatusBalance(type);
    int base = getPlayerBaseStat(getMainEffect(type), level);
    float balance = getItemBalance(level);
    float product = static_cast<float>(base) * balance * share;
    // Adding 0.5 before truncating rounds to the nearest integer.
    int value = RuleMath::truncate(static_cast<double>(product) + 0.5);
    // Keeps a small but real product from vanishing: base 4, balance 1.0 and share 0.1 give 0.4,
    // which rounds to 0 and is raised to 1. A zero base, share or balance stays 0.
    if (value == 0 && base > 0 && share > 0.0f && balance > 0.0f) {
        value = 1;
    }
    return value;
}

int ItemDataStore::getMainValueJudge(int type, int rarity, int level, int category)
{
    float ceiling = static_cast<float>(getMainValueMax(type, std::max(level, 10)));
    // Leaves before the grade draw when the type has no main value.
    if (ceiling == 0.0f) {
        return 0;
    }
    float half = ceiling * 0.5f;
    int g = Random::getInstance().nextInt(1, 5);
    // The rarity comes from the catalogue or a save a player can edit: widened so that a
    // huge one cannot overflow.
    float grade = static_cast<float>(static_cast<int64_t>(g) + 5 * static_cast<int64_t>(rarity));
    // The upper half of the ceiling is cut into 20 steps, and each rarity owns five of them. With
    // a ceiling of 100 a step is 2.5: a common (grades 1 to 5) rolls 52.5 to 62.5 before rounding,
    // a legend (16 to 20) 90 to 100. Only the top legend grade reaches the ceiling.
    float rolled = half + ((ceiling - half) / 20.0f) * grade;
    int value = RuleMath::truncate(static_cast<double>(rolled) + 0.5);
    return getMainValueCategoryAdjust(value, type, category);
}

int ItemDataStore::getMainValueCategoryAdjust(int value, int type, int category)
{
    // A negative category means no weapon factor, as does a category without a balance row.
    if (type != kTypeWeapon || category < 0) {
        return value;
    }
    const WeaponBalance* row = getWeaponBalance(category);
    if (!row) {
        return value;
    }
    // Cuts the fraction instead of rounding: 33 at a rate of 1.5 is 49.5 and becomes 49.
    return RuleMath::truncate(static_cast<float>(value) * row->atk_rate);
}

float ItemDataStore::getSubValueRandomChange(float max, float min, int rarity)
{
    constexpr std::array<std::string_view, 4> kStretch = {
        "ITEM_MOD_MAX_RATE_COMMON", "ITEM_MOD_MAX_RATE_RARE", "ITEM_MOD_MAX_RATE_EPIC",
        "ITEM_MOD_MAX_RATE_LEGEND"};
    // Tested before the stretch, so a fixed value is neither raised by rarity nor costs a draw.
    if (max == min) {
        return max;
    }
    // A rarity outside 0 to 3 keeps this factor and leaves max unstretched.
    float rate = 1.0f;
    if (rarity >= 0 && rarity < static_cast<int>(kStretch.size())) {
        rate =
            GameContext::getInstance().getGameBalanceValue(kStretch[static_cast<size_t>(rarity)]);
    }
    float high = max * rate;
    // Keeps the range ascending when the stretched maximum does not exceed min: max 2, min 3 and
    // rate 1 give a range from 3 to 4.
    if (high <= min) {
        high = min + 1.0f;
    }
    double r = Random::getInstance().nextReal();
    // Linear between the ends: min 5, max 10 and rate 1.2 make high 12, and a draw of 0.5 gives
    // 8.5.
    return static_cast<float>(min + r * (high - min));
}

int ItemDataStore::pickIndex(const std::vector<int>& indices)
{
    // The draw includes both ends, so the upper bound is the last index, not the size.
    int last = static_cast<int>(indices.size()) - 1;
    return indices[static_cast<size_t>(Random::getInstance().nextInt(0, last))];
}

bool ItemDataStore::checkDrop(float find, int tier)
{
    const ItemTables& t = tables();
    int b = Random::getInstance().nextInt(1, 10000);
    int rate = t.baseDropRate;
    // A tier outside 1 to 4 has no factor and uses the base rate as it is.
    if (tier >= 1 && tier <= 4) {
        rate = RuleMath::truncate(static_cast<float>(rate) *
                                  t.dropAdjust[static_cast<size_t>(tier - 1)]);
    }
    double widened = static_cast<double>(rate);
    // find raises the rate in proportion instead of adding points: base 1000, tier factor 1.5 and
    // find 50 give 1500, then 2250, a 22.5% chance. A threshold of 10000 or more is a certain
    // drop; at find -100 it is 0, below the smallest draw, so nothing drops.
    int threshold = RuleMath::truncate(widened + widened * (find / 100.0));
    return threshold >= b;
}
