// Drops of a defeated enemy: 100,000 calls of checkItemDrop with a catalogue of 336 entries
// (12 per slot type and rarity) and 89 effect definitions, once with every chance succeeding
// (each call builds an item) and once at the game's usual chance. The Time column is the
// figure: microseconds per drop chance. The effect pool and a single
// definition lookup are timed on their own, as they are read from the master data every time.
#include "engine/base/Random.h"
#include "game/data/DataModel.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The position in this list is the slot type written into each row, so the order matters.
constexpr const char* kSections[] = {"weapon", "armor",  "helm",     "boots",
                                     "glove",  "shield", "accessory"};

// Wraps the number in an entry of its own: EX_SLOT_RATE becomes a model whose "value" is 6000.
void setBalance(const DataModelPtr& balance, const std::string& name, double value)
{
    DataModelPtr entry = DataModel::create();
    entry->setDouble(value, "value");
    balance->setData(entry, name);
}

DataModelPtr makeEffects()
{
    DataModelPtr effects = DataModel::create();
    for (int id = 1; id <= 89; ++id) {
        DataModelPtr effect = DataModel::create();
        effect->setInt(id, "id");
        // The maximum runs from 5 to 21 and the minimum from 1 to 5, so the range is never
        // inverted. At id 34 both are 5.
        effect->setDouble(5.0 + id % 17, "max_value");
        effect->setDouble(1.0 + id % 5, "min_value");
        // Ids 1 to 6 get slot type 1. Of the rest, the 27 multiples of three get 0 and the other
        // 56 get 2.
        effect->setInt(id <= 6 ? 1 : (id % 3 == 0 ? 0 : 2), "slot_type");
        effect->setInt(1 + id % 4, "tier");
        effects->setData(effect, std::to_string(id));
    }
    return effects;
}

// Builds seven sets under the keys "-4" to "-10". The codes -4 to -9 in makeCatalogueSection
// appear among these keys.
DataModelPtr makeEffectSets()
{
    DataModelPtr sets = DataModel::create();
    for (int n = 4; n <= 10; ++n) {
        DataModelPtr set = DataModel::create();
        for (int k = 1; k <= 20; ++k) {
            // The first 14 fields hold ids from 7 to 86, all defined by makeEffects and outside
            // its slot type 1 group; the last six are 0. For n = 4, k = 1 the id is 7 + 33 = 40.
            // Within a set the ids do not repeat, as multiples of 5 recur modulo 80 only after 16
            // steps.
            set->setInt(k <= 14 ? 7 + (n * 7 + k * 5) % 80 : 0, "ef" + std::to_string(k));
        }
        sets->setData(set, std::to_string(-n));
    }
    return sets;
}

// Makes 48 rows for one slot type, 12 for each of four rarities.
DataModelPtr makeCatalogueSection(int type)
{
    const int subCodes[][2] = {{-2, 0}, {-2, -2}, {-5, -4}, {1, -2}};
    const int extraCodes[][3] = {{-4, 0, 0}, {-5, -6, 0}, {-2, -7, 0}, {12, -8, -9}};
    DataModelPtr section = DataModel::create();
    for (int rarity = 0; rarity < 4; ++rarity) {
        for (int k = 0; k < 12; ++k) {
            DataModelPtr row = DataModel::create();
            // Rarity 2 with k = 5 gives "weapon205" in the first section. Ids stay unique as long
            // as k is below 100.
            std::string id = std::string(kSections[type]) + std::to_string(rarity * 100 + k);
            row->setString(id, "id");
            row->setString("Item " + id, "name");
            row->setString(id + ".png", "image");
            row->setInt(type, "type");
            // Each type gets two category numbers of its own, such as 6 and 7 for type 3.
            row->setInt(2 * type + k % 2, "category");
            row->setInt(rarity, "rarity");
            row->setInt(k % 3, "dtype");
            // Adding the rarity shifts which pair comes first, yet each pair still occurs three
            // times per rarity. The extra codes depend on rarity alone: one is non-zero at rarity
            // 0, three at rarity 3.
            row->setInt(subCodes[(k + rarity) % 4][0], "sub1");
            row->setInt(subCodes[(k + rarity) % 4][1], "sub2");
            row->setInt(extraCodes[rarity][0], "ex1");
            row->setInt(extraCodes[rarity][1], "ex2");
            row->setInt(extraCodes[rarity][2], "ex3");
            section->setData(row, id);
        }
    }
    return section;
}

// Nests the data as the keys show: the sections, effects and sets under ItemData, the balance
// entries under BalanceData and then GameBalance.
DataModelPtr makeMasterData()
{
    DataModelPtr master = DataModel::create();
    DataModelPtr items = DataModel::create();
    for (int type = 0; type < 7; ++type) {
        items->setData(makeCatalogueSection(type), kSections[type]);
    }
    items->setData(makeEffects(), "ItemEffect");
    items->setData(makeEffectSets(), "EffectSet");
    master->setData(items, "ItemData");

    DataModelPtr balance = DataModel::create();
    setBalance(balance, "DROP_ITEM_RATE", 1000);
    const char* tiers[] = {"DROP_ADJUST_T1", "DROP_ADJUST_T2", "DROP_ADJUST_T3", "DROP_ADJUST_T4"};
    for (int t = 0; t < 4; ++t) {
        // The four tiers get 1.0, 1.5, 2.0 and 2.5.
        setBalance(balance, tiers[t], 1.0 + 0.5 * t);
    }
    const char* rarities[] = {"COMMON", "RARE", "EPIC", "LEGEND"};
    const int thresholds[] = {10000, 3000, 1500, 1000};
    for (int r = 0; r < 4; ++r) {
        setBalance(balance, std::string("DROP_RARITY_") + rarities[r], thresholds[r]);
        // The _G entry gets the same threshold as the plain one.
        setBalance(balance, std::string("DROP_RARITY_") + rarities[r] + "_G", thresholds[r]);
        setBalance(balance, std::string("ITEM_MOD_MAX_RATE_") + rarities[r], 1.0 + 0.1 * r);
    }
    setBalance(balance, "TYPE_TABLE_WEAPON", 2800);
    setBalance(balance, "TYPE_TABLE_OTHER", 1200);
    setBalance(balance, "EX_SLOT_RATE", 6000);
    DataModelPtr balanceData = DataModel::create();
    balanceData->setData(balance, "GameBalance");
    master->setData(balanceData, "BalanceData");
    return master;
}

// Runs before each timing loop, so building the data is not measured. The library may call a
// benchmark several times, and each call then starts from an empty pool and the same random
// sequence.
void setUp()
{
    DataModelPtr master = makeMasterData();
    GameContext::getInstance().setMasterData(master);
    ItemDataStore::initData(master);
    GameDataPool::getInstance().copyData(DataModel());
    Random::getInstance().seed(1);
}

// The enemy and dungeon are built once and reused for each call, so only find differs between the
// two drop benchmarks.
void runDrops(benchmark::State& state, float find)
{
    setUp();
    DataModelPtr enemy = DataModel::create();
    enemy->setInt(3, "tier");
    DataModelPtr dungeon = DataModel::create();
    dungeon->setInt(35, "lv_min");
    dungeon->setInt(45, "lv_max");
    GameDataPool& pool = GameDataPool::getInstance();
    int64_t made = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        DataModelPtr item = ItemDataStore::checkItemDrop(enemy, dungeon, find);
        made += item ? 1 : 0;
        // This counts calls, not items made. The removal falls inside the timed loop, so its cost
        // is spread over 1000 calls.
        if (++calls % 1000 == 0) {
            pool.remove(GameDataPool::currentItemListName()); // keep the bag at a normal size
        }
        // Keeps the compiler from treating the result as unused.
        benchmark::DoNotOptimize(item);
    }
    // A plain total for the run, not a rate. It shows how many of the timed calls built an item.
    state.counters["items_made"] = static_cast<double>(made);
}

void BM_CheckItemDropEveryChanceDrops(benchmark::State& state)
{
    runDrops(state, 100000.0f);
}

void BM_CheckItemDropUsualChance(benchmark::State& state)
{
    runDrops(state, 20.0f);
}

void BM_EffectPool(benchmark::State& state)
{
    setUp();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ItemDataStore::getItemEffectList(0, ItemDataStore::kSlotKindExtra));
    }
}

void BM_EffectLookup(benchmark::State& state)
{
    setUp();
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ItemDataStore::getItemEffect(id));
        // Steps through 1 to 89 and back to 1, since 89 % 89 + 1 is 1. The 89 must match
        // makeEffects, so that each lookup asks for a defined id.
        id = id % 89 + 1;
    }
}

} // namespace

// The fixed count makes items_made a number out of 100,000 and keeps the number of calls equal
// between runs. The two benchmarks without it let the library choose how often to loop.
BENCHMARK(BM_CheckItemDropEveryChanceDrops)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckItemDropUsualChance)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectPool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectLookup)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
