// Rolling items: tables, rarity and type rolls, effect values, sub and extra effects, the
// creation routes and enemy drops.
#include "ItemFixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using Generation = ItemFixture;

// Sorts the ids so that a comparison does not depend on the order of the pool. Duplicates are
// kept, so an effect listed twice in a pool would make a comparison fail.
std::vector<int> effectIds(const std::vector<DataModelPtr>& pool)
{
    std::vector<int> ids;
    for (const DataModelPtr& definition : pool) {
        ids.push_back(definition->getInt("id"));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Reads the three extra slots in slot order. A slot that was not filled reads as 0, so {12, 0, 0}
// means one extra in the first slot and no more.
std::vector<int> extraEffects(const DataModelPtr& item)
{
    return {item->getInt("extra1Effect"), item->getInt("extra2Effect"),
            item->getInt("extra3Effect")};
}

// Seeds whose first draw of low..high (1..10000 unless told) lands on one of the given values
// (found by replaying the generator), so that a test can hit both sides of a threshold.
std::vector<std::pair<uint64_t, int>> seedsDrawing(std::set<int> wanted, int perValue = 2,
                                                   int low = 1, int high = 10000)
{
    std::vector<std::pair<uint64_t, int>> found;
    // Counts the seeds found for each value. A value leaves wanted once it has perValue seeds,
    // which also lets the loop end early; wanted is a by-value copy, so the caller's set is
    // untouched.
    std::map<int, int> seen;
    Random& random = Random::getInstance();
    // The bound keeps the search finite when a value is rarely or never drawn. The result can then
    // be shorter than asked for, so callers assert its size before indexing it. The shared
    // generator is left wherever the search stopped, so callers must seed it again before the call
    // under test.
    for (uint64_t seed = 1; seed < 400000 && !wanted.empty(); ++seed) {
        random.seed(seed);
        int b = random.nextInt(low, high);
        if (wanted.count(b) != 0) {
            found.emplace_back(seed, b);
            if (++seen[b] == perValue) {
                wanted.erase(b);
            }
        }
    }
    return found;
}

} // namespace

// Entries are added out of order on purpose: the ring comes first, yet both weapon rows must
// precede it in the catalogue. The misfiled helm stays in the weapon section's place, at index 1,
// but reports type 2 from its own entry.
TEST_F(Generation, CatalogueKeepsSectionOrderAndTakesTheTypeFromTheEntry)
{
    addEntry("accessory", "ring", 6, 0);
    // After the section and id come type, rarity, category, the drop gate (dtype) and five effect
    // codes: two for the sub slots, then three for the extras.
    addEntry("weapon", "sword", 0, 1, 0, 1, {-2, 0, 12, 0, 0});
    addEntry("weapon", "misfiled_helm", 2, 0);
    load();
    ASSERT_EQ(ItemDataStore::getItemDataInfoCount(), 3);
    const ItemDataStore::ItemDataInfo* sword = ItemDataStore::getItemDataInfo(0);
    EXPECT_EQ(sword->id, "sword");
    EXPECT_EQ(sword->rarity, 1);
    EXPECT_EQ(sword->dtype, 1);
    EXPECT_EQ(sword->sub1, -2);
    EXPECT_EQ(sword->ex1, 12);
    EXPECT_EQ(ItemDataStore::getItemDataInfo(1)->type, 2);
    EXPECT_EQ(ItemDataStore::getItemDataInfo(2)->id, "ring");
    EXPECT_EQ(ItemDataStore::getItemDataInfo(3), nullptr);
    EXPECT_EQ(ItemDataStore::getItemDataInfo(-1), nullptr);

    // Loading again replaces the catalogue instead of adding to it.
    load();
    EXPECT_EQ(ItemDataStore::getItemDataInfoCount(), 3);
    // A null source empties the catalogue instead of keeping the old rows, so index 0 is out of
    // range afterwards and creation returns null.
    ItemDataStore::initData(nullptr);
    EXPECT_EQ(ItemDataStore::getItemDataInfoCount(), 0);
    EXPECT_EQ(ItemDataStore::itemCreateWithInfo(0, 10), nullptr);
}

TEST_F(Generation, RarityRollFollowsTheCumulativeThresholds)
{
    std::map<int, int> normal;
    std::map<int, int> premium;
    // With 40000 draws the standard deviation of a 70 % share is about 0.0023, so the tolerance of
    // 0.01 is more than four deviations wide and a chance failure is very unlikely.
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        ++normal[ItemDataStore::judgeRarity(0)];
        ++premium[ItemDataStore::judgeRarity(1)];
    }
    // Legend 10 %, epic 5 %, rare 15 %, common 70 %; the "_G" table 20, 30, 30, 20 %.
    const double expected[4] = {0.70, 0.15, 0.05, 0.10};
    const double expectedG[4] = {0.20, 0.30, 0.30, 0.20};
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(normal[r] / double(draws), expected[r], 0.01) << "rarity " << r;
        EXPECT_NEAR(premium[r] / double(draws), expectedG[r], 0.01) << "rarity " << r;
    }
}

TEST_F(Generation, RarityAndTypeRollsOnBothSidesOfEachThreshold)
{
    // Thresholds 1000 legend, 1500 epic, 3000 rare (the "_G" table 2000, 5000, 8000): a roll
    // equal to a threshold still gets that rarity.
    struct RarityCase
    {
        int table, roll, rarity;
    };
    const RarityCase rarityCases[] = {
        {0, 1, 3},    {0, 1000, 3}, {0, 1001, 2}, {0, 1500, 2},  {0, 1501, 1},
        {0, 3000, 1}, {0, 3001, 0}, {1, 2000, 3}, {1, 2001, 2},  {1, 5001, 1},
        {1, 8000, 1}, {1, 8001, 0}, {2, 1000, 3}, {2, 10000, 0},
    };
    // Each case finds a seed whose first draw is the wanted roll, then seeds again so that
    // judgeRarity makes that same draw. This works only while the rarity roll is the first draw of
    // the call and uses the range 1..10000. Example: 1001 is above 1000 but not above 1500, so it
    // gives rarity 2.
    for (const RarityCase& c : rarityCases) {
        auto seeds = seedsDrawing({c.roll}, 1);
        ASSERT_EQ(seeds.size(), 1u);
        Random::getInstance().seed(seeds[0].first);
        EXPECT_EQ(ItemDataStore::judgeRarity(c.table), c.rarity)
            << "table " << c.table << " roll " << c.roll;
    }
    // Weights 4000 for weapons and 1000 for each other slot, drawn from 0..10000: the draw of
    // 10000, at the end of the weights, gives a weapon.
    const std::pair<int, int> typeCases[] = {{0, 0},    {3999, 0}, {4000, 1}, {4999, 1},
                                             {5000, 2}, {9999, 6}, {10000, 0}};
    // The type roll compares the other way: a draw must be below the running sum. 3999 is still a
    // weapon, while 4000 already belongs to type 1, whose share ends at 4999. The seeds must be
    // searched with the range 0..10000, since another range would turn the same seed into another
    // value.
    for (auto [roll, type] : typeCases) {
        auto seeds = seedsDrawing({roll}, 1, 0, 10000);
        ASSERT_EQ(seeds.size(), 1u);
        Random::getInstance().seed(seeds[0].first);
        EXPECT_EQ(ItemDataStore::judgeType(), type) << "roll " << roll;
    }
}

// With the thresholds gone they act as 0, and a roll starts at 1, so no roll can reach legend,
// epic or rare.
TEST_F(Generation, MissingRarityThresholdsMakeEveryRollCommon)
{
    master_->getData("BalanceData")->remove("GameBalance");
    load();
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(ItemDataStore::judgeRarity(0), 0);
        ASSERT_EQ(ItemDataStore::judgeRarity(1), 0);
    }
    // A missing drop rate reads as 0: nothing drops even with a large drop find.
    EXPECT_FALSE(ItemDataStore::checkDrop(500.0f, 0));
}

TEST_F(Generation, TypeRollWeighsWeaponsAgainstTheOtherSlots)
{
    std::map<int, int> counts;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        ++counts[ItemDataStore::judgeType()];
    }
    // The weapon weight covers 0..3999 and the end value 10000 also gives a weapon, so the exact
    // share is 4001 of 10001, well within the tolerance around 0.40.
    EXPECT_NEAR(counts[0] / double(draws), 0.40, 0.01);
    for (int type = 1; type < 7; ++type) {
        EXPECT_NEAR(counts[type] / double(draws), 0.10, 0.01) << "type " << type;
    }
    EXPECT_EQ(ItemDataStore::getEquipTypes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(Generation, TypeWeightsAreKeptOnceReadButNotWhenNoneWereThere)
{
    // Rolled once with the weights present (by the fixture's earlier tests or here): kept even
    // when the balance values change later.
    ItemDataStore::judgeType();
    setBalance("TYPE_TABLE_WEAPON", 0);
    setBalance("TYPE_TABLE_OTHER", 10000);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(ItemDataStore::judgeType());
    }
    // Seeing all seven types proves that the old weights are in use. With the new ones, a weapon
    // weight of 0 and 10000 for type 1, draws of 0..9999 would all give type 1 and no weapon could
    // appear.
    EXPECT_EQ(seen.size(), 7u);
}

// Slots that share a main effect split it between them: types 1 and 2 take 0.7 and 0.3 of effect
// 4, and types 4 and 5 take 0.3 and 0.7 of effect 2. Types outside 0..6 give effect 0 and share 0
// instead of failing.
TEST_F(Generation, MainEffectAndShareBySlotType)
{
    struct Case
    {
        int type;
        int effect;
        float share;
    };
    const Case cases[] = {{0, 1, 1.0f}, {1, 4, 0.7f}, {2, 4, 0.3f}, {3, 3, 1.0f},
                          {4, 2, 0.3f}, {5, 2, 0.7f}, {7, 0, 0.0f}, {-1, 0, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemDataStore::getMainEffect(c.type), c.effect) << c.type;
        EXPECT_FLOAT_EQ(ItemDataStore::getMainStatusBalance(c.type), c.share) << c.type;
    }
    // Type 6 has no fixed main effect: getMainEffect draws one of four at each call. Two calls for
    // the same accessory can therefore disagree, and each call advances the generator.
    std::set<int> accessory;
    for (int i = 0; i < 200; ++i) {
        accessory.insert(ItemDataStore::getMainEffect(6));
    }
    EXPECT_EQ(accessory, (std::set<int>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(ItemDataStore::getMainStatusBalance(6), 0.1f);
}

// The factor of 0.8 applies to type 0 with category 1 and the result is truncated: 101 x 0.8 =
// 80.8 becomes 80. An armor with category 1 keeps its value, as does a weapon whose category is -1
// or 9.
TEST_F(Generation, WeaponCategoryFactorAppliesToWeaponsWithABalanceRow)
{
    struct Case
    {
        int value, type, category, expected;
    };
    const Case cases[] = {
        {100, 0, 1, 80},  {101, 0, 1, 80},   {100, 0, 0, 100},
        {100, 1, 1, 100}, {100, 0, -1, 100}, {100, 0, 9, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemDataStore::getMainValueCategoryAdjust(c.value, c.type, c.category),
                  c.expected)
            << c.value << " " << c.type << " " << c.category;
    }
}

TEST_F(Generation, MainValueCeilingByTypeAndLevel)
{
    // Growth 3 attack, 1.5 armor, 12 HP per level; speed is half the level. The item share of
    // the base stat rises from 0.3 by 0.01 a level and stops at 0.7.
    struct Case
    {
        int type, level, ceiling;
    };
    // The share is 0.3 + 0.01 x (level - 1), so level 40 gives 0.69 and the stop at 0.7 is reached
    // at level 41. The product is rounded to the nearest integer. A result that rounds to 0 is
    // raised to 1 when there is a base stat, but a base of 0, as for speed at level 1, stays 0.
    const Case cases[] = {
        {0, 40, 83},  // 120 x 0.69 x 1.0 = 82.8
        {1, 40, 232}, // 480 x 0.69 x 0.7 = 231.84
        {2, 10, 14},  // 120 x 0.39 x 0.3 = 14.04
        {3, 10, 2},   // 5 x 0.39 = 1.95
        {3, 1, 0},    // no base speed at level 1
        {4, 2, 1},    // 3 x 0.31 x 0.3 = 0.279 rounds to 0, raised to 1
        {0, 99, 208}, // 297 x 0.7 = 207.9
        {7, 40, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemDataStore::getMainValueMax(c.type, c.level), c.ceiling)
            << "type " << c.type << " level " << c.level;
    }
}

TEST_F(Generation, MainValueRollSpansItsRarityBand)
{
    addEntry("weapon", "sword", 0, 0, 0);
    load();
    struct Case
    {
        int rarity, level, category;
        std::set<int> values;
    };
    // For the legend row, 83 x 0.9 = 74.7 rounds to 75 and the top of the band is 83 itself. The
    // rod row takes those five values times 0.8: 77 x 0.8 = 61.6 becomes 61. At level 10 the
    // ceiling is 30 x 0.39 = 11.7, rounded to 12, and the band is so narrow that just three
    // integers remain.
    const Case cases[] = {
        {0, 40, 0, {44, 46, 48, 50, 52}}, // 52.5 % .. 75 % of 83
        {3, 40, 0, {75, 77, 79, 81, 83}}, // 90 % .. 100 %
        {3, 40, 1, {60, 61, 63, 64, 66}}, // the rod factor 0.8, truncated
        {0, 1, -1, {6, 7, 8}},            // valued as level 10: ceiling 12
        {0, 10, -1, {6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            seen.insert(ItemDataStore::getMainValueJudge(0, c.rarity, c.level, c.category));
        }
        // Comparing whole sets checks both directions: no value outside the list may turn up, and
        // each listed value must be reachable within the 300 rolls.
        EXPECT_EQ(seen, c.values) << "rarity " << c.rarity << " level " << c.level;
    }
    // A level-40 item is rolled at 37 .. 43.
    std::set<int> spread;
    for (int i = 0; i < 500; ++i) {
        spread.insert(ItemDataStore::itemCreateWithInfo(0, 40)->getInt("mainValue"));
    }
    // The bounds come from the ends of the level spread. Level 37 has ceiling 73 and 73 x 0.525 =
    // 38.3 gives 38; level 43 has ceiling 90 and 90 x 0.75 + 1 = 68.5 gives 68. The checks against
    // 52 and 44 then show that the values really leave the band of level 40.
    int low = ItemDataStore::getMainValueMax(0, 37) * 0.525;
    int high = ItemDataStore::getMainValueMax(0, 43) * 0.75 + 1;
    EXPECT_GE(*spread.begin(), low);
    EXPECT_LE(*spread.rbegin(), high);
    EXPECT_GT(*spread.rbegin(), 52); // above the band of level 40 alone
    EXPECT_LT(*spread.begin(), 44);
}

TEST_F(Generation, MainValueAtLowLevelsIsValuedAsLevelTen)
{
    addEntry("weapon", "sword", 0, 0, 0);
    load();
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        Random& random = Random::getInstance();
        // The expected value is built by replaying the draws of the creation: the spread first,
        // then whatever getMainValueJudge draws. The generator is seeded again before the real
        // call so that both start from the same state. An added or reordered draw in the creation
        // breaks the match.
        random.seed(seed);
        random.nextInt(0, 6); // the level spread, swallowed by the floor of 10
        int expected = ItemDataStore::getMainValueJudge(0, 0, 10, 0);
        random.seed(seed);
        ASSERT_EQ(ItemDataStore::itemCreateWithInfo(0, 1)->getInt("mainValue"), expected);
        random.seed(seed);
        int spread = random.nextInt(0, 6);
        // A spread draw of 0..6 becomes -3..+3 around the requested level. It affects the main
        // value alone: the required level below is still exactly 40.
        expected = ItemDataStore::getMainValueJudge(0, 0, 40 + spread - 3, 0);
        random.seed(seed);
        DataModelPtr item = ItemDataStore::itemCreateWithInfo(0, 40);
        ASSERT_EQ(item->getInt("mainValue"), expected);
        EXPECT_EQ(item->getInt("require_level"), 40);
    }
    // The floor also holds when the roll is called directly: with equal seeds, level 1 and level
    // 10 make the same draws against the same ceiling.
    Random::getInstance().seed(7);
    int atOne = ItemDataStore::getMainValueJudge(0, 3, 1, 0);
    Random::getInstance().seed(7);
    EXPECT_EQ(atOne, ItemDataStore::getMainValueJudge(0, 3, 10, 0));
}

TEST_F(Generation, EffectValueStretchesTheMaximumByRarity)
{
    struct Case
    {
        float max, min;
        int rarity;
        float low, high;
    };
    // The last two: a maximum stretched to exactly the minimum (2 x 1.5), and one below it,
    // both give a range of one above the minimum.
    const Case cases[] = {
        {20, 5, 0, 5, 20}, {20, 5, 3, 5, 30}, {20, 5, 1, 5, 22},
        {20, 5, 9, 5, 20}, {2, 3, 3, 3, 4},   {2, 3, 0, 3, 4},
    };
    for (const Case& c : cases) {
        float seenMax = c.low;
        for (int i = 0; i < 2000; ++i) {
            float v = ItemDataStore::getSubValueRandomChange(c.max, c.min, c.rarity);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            seenMax = std::max(seenMax, v);
        }
        // The bounds above would also hold for a range that is too narrow, so one value must come
        // within 5 % of the top. For 5..30 that means above 28.75.
        EXPECT_GT(seenMax, c.high - (c.high - c.low) * 0.05f) << "rarity " << c.rarity;
    }
    // Equal bounds: exactly that value, whatever the stretch, and no draw is made.
    Random::getInstance().seed(3);
    // Remembers the first raw output for this seed. Getting the same output after the four calls
    // shows that none of them advanced the generator. The equality test must also come before the
    // stretch, otherwise rarity 3 would widen 5..5 to 5..7.5.
    uint32_t next = Random::getInstance().next32();
    Random::getInstance().seed(3);
    for (int rarity = 0; rarity < 4; ++rarity) {
        EXPECT_FLOAT_EQ(ItemDataStore::getSubValueRandomChange(5.0f, 5.0f, rarity), 5.0f);
    }
    EXPECT_EQ(Random::getInstance().next32(), next);
}

// A missing factor acts as 0, so the maximum of 20 falls to 0, below the minimum of 5, and the
// fallback range 5..6 applies. This differs from an unknown rarity, which leaves the maximum as it
// is.
TEST_F(Generation, MissingStretchFactorGivesARangeOfOneAboveTheMinimum)
{
    master_->getData("BalanceData.GameBalance")->remove("ITEM_MOD_MAX_RATE_COMMON");
    for (int i = 0; i < 500; ++i) {
        float v = ItemDataStore::getSubValueRandomChange(20.0f, 5.0f, 0);
        ASSERT_GE(v, 5.0f);
        ASSERT_LE(v, 6.0f);
    }
}

TEST_F(Generation, EffectPoolsAndSets)
{
    // The second argument selects the pool: 1 for sub effects, 2 for extra effects. Effects 20 and
    // 99 belong to both.
    EXPECT_EQ(effectIds(ItemDataStore::getItemEffectList(0, 1)),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 20, 99}));
    EXPECT_EQ(effectIds(ItemDataStore::getItemEffectList(0, 2)),
              (std::vector<int>{7, 11, 12, 20, 43, 49, 51, 70, 71, 99}));

    // The exclusion can be a list or a single id, where 0 excludes nothing. Set -5 holds 1, 5, 6,
    // 5, 2: its order and its repeated 5 are kept, and excluding 5 removes both copies. An empty
    // or absent set gives an empty list, not an error.
    EXPECT_EQ(ItemDataStore::getItemEffectSet(-5, std::vector<int>{1}),
              (std::vector<int>{5, 6, 5, 2}));
    EXPECT_EQ(ItemDataStore::getItemEffectSet(-5, std::vector<int>{5, 2}),
              (std::vector<int>{1, 6}));
    EXPECT_EQ(ItemDataStore::getItemEffectSet(-5, 0), (std::vector<int>{1, 5, 6, 5, 2}));
    EXPECT_EQ(ItemDataStore::getItemEffectSet(-5, 6), (std::vector<int>{1, 5, 5, 2}));
    EXPECT_TRUE(ItemDataStore::getItemEffectSet(-6, 0).empty());
    EXPECT_TRUE(ItemDataStore::getItemEffectSet(-40, 0).empty());
    // Taken in the order ef1 .. ef20 whatever order the set lists them in; other keys count for
    // nothing.
    master_->getData("ItemData.EffectSet")
        ->setData(makeItem(R"({"ef3": 12, "ef1": 7, "ef20": 11, "ef21": 5, "ef01": 6,
                               "ef0": 2, "note": 3, "ef2": 0})"),
                  "-7");
    EXPECT_EQ(ItemDataStore::getItemEffectSet(-7, 0), (std::vector<int>{7, 12, 11}));

    // Definitions are read from the master data each time: a change shows at once.
    master_->getData("ItemData.ItemEffect")->remove("99");
    EXPECT_EQ(effectIds(ItemDataStore::getItemEffectList(0, 1)),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 20}));
}

TEST_F(Generation, SubCodesFromThePoolNeverRepeatAnEffect)
{
    // Code -2 draws from the pool. Both sub slots use it, so the second draw must leave out what
    // the first one took; with eight effects in the pool, 300 items would soon show a repeat.
    addEntry("weapon", "pool", 0, 2, 0, 0, {-2, -2, 0, 0, 0});
    load();
    for (int i = 0; i < 300; ++i) {
        DataModelPtr item = ItemDataStore::itemCreateWithInfo(0, 20);
        ASSERT_TRUE(item->has("subEffect"));
        ASSERT_TRUE(item->has("subEffect2"));
        ASSERT_NE(item->getInt("subEffect"), item->getInt("subEffect2"));
    }
}

TEST_F(Generation, SubCodesFromASetAvoidTheMainEffectAndEachOther)
{
    // The weapon's main effect is 1, so set -5 is reduced to 5, 6, 5, 2 before the first pick. If
    // that pick is 5, both copies go and the second slot chooses between 6 and 2. The set
    // collected below therefore holds 2, 5 and 6 and no 1.
    addEntry("weapon", "set", 0, 1, 0, 0, {-5, -5, 0, 0, 0});
    load();
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        DataModelPtr item = ItemDataStore::itemCreateWithInfo(0, 20);
        int first = item->getInt("subEffect");
        int second = item->getInt("subEffect2");
        ASSERT_NE(first, 1);
        ASSERT_NE(second, 1);
        ASSERT_NE(first, second);
        seen.insert(first);
        seen.insert(second);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 5, 6}));
}

TEST_F(Generation, SubCodesSkipUnknownEffectsAndPlaceFixedOnes)
{
    // Effect 55 has no definition, so the first code places nothing and 99 moves up into the first
    // sub slot. In the second row nothing is placed at all, and the keys are then absent instead
    // of being stored as 0, which is why has() is checked.
    addEntry("armor", "fixed", 1, 3, 2, 0, {55, 99, 0, 0, 0});
    addEntry("armor", "empty", 1, 3, 2, 0, {-3, 0, 0, 0, 0});
    load();
    DataModelPtr item = ItemDataStore::itemCreateWithInfo(0, 20);
    EXPECT_EQ(item->getInt("subEffect"), 99);
    EXPECT_DOUBLE_EQ(item->getDouble("subValue"), 5.0);
    EXPECT_FALSE(item->has("subEffect2"));
    DataModelPtr plain = ItemDataStore::itemCreateWithInfo(1, 20);
    EXPECT_FALSE(plain->has("subEffect"));
    EXPECT_FALSE(plain->has("extra1Effect"));
}

TEST_F(Generation, AFailedExtraChanceStopsEveryLaterExtra)
{
    // The first extra code, -4, names a set and must pass the chance. When it fails, the fixed 12
    // behind it is dropped too, although a fixed code needs no chance of its own. Without extras
    // the score is just the main value.
    addEntry("weapon", "extras", 0, 0, 0, 0, {0, 0, -4, 12, -4});
    load();
    setBalance("EX_SLOT_RATE", 0);
    for (int i = 0; i < 50; ++i) {
        DataModelPtr item = ItemDataStore::itemCreateWithInfo(0, 20);
        ASSERT_EQ(extraEffects(item), (std::vector<int>{0, 0, 0}));
        ASSERT_EQ(item->getInt("score"), item->getInt("mainValue"));
    }
}

TEST_F(Generation, ExtrasFillFromTheFirstSlotWithoutRepeatsFromSets)
{
    addEntry("weapon", "extras", 0, 0, 0, 0, {0, 0, -4, 12, -4});
    addEntry("weapon", "gap", 0, 0, 0, 0, {0, 0, 0, 55, 7});
    load();
    // The chance succeeds when a roll of 1..10000 is strictly below the rate. It takes 10001 to
    // pass every time, because at 10000 a roll of 10000 would still fail.
    setBalance("EX_SLOT_RATE", 10001);
    for (int i = 0; i < 100; ++i) {
        std::vector<int> extras = extraEffects(ItemDataStore::itemCreateWithInfo(0, 20));
        ASSERT_NE(extras[0], 0);
        ASSERT_EQ(extras[1], 12);
        // The third pick comes from the same set as the first, after two slots are filled, so it
        // must avoid both of them. With 7, 11 and 12 in the set, at least one choice is left.
        ASSERT_NE(extras[2], extras[0]);
        ASSERT_NE(extras[2], 12);
    }
    // An unknown fixed effect leaves no gap: the next effect takes the first slot.
    DataModelPtr item = ItemDataStore::itemCreateWithInfo(1, 20);
    EXPECT_EQ(extraEffects(item), (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(item->getInt("score"), item->getInt("mainValue") + 2);
}

// Each row swaps in its own effect definitions, effect codes and chance, then creates 20 items.
// The codes are the two sub codes followed by the three extra codes, so {5, -2, 12, -2, 0} asks
// for a fixed sub 5, a pool sub, a fixed extra 12 and a pool extra.
TEST_F(Generation, SlotCodesAtTheEdges)
{
    // Effects in no pool (slot type 3) can still be placed by a fixed code.
    const char* kZeroInPools = R"({
        "0": {"id": 0, "max_value": 1, "min_value": 1, "slot_type": 0},
        "5": {"id": 5, "max_value": 5, "min_value": 5, "slot_type": 3},
        "12": {"id": 12, "max_value": 2, "min_value": 2, "slot_type": 3}})";
    const char* kExtraPoolOnly = R"({
        "5": {"id": 5, "max_value": 5, "min_value": 5, "slot_type": 2},
        "7": {"id": 7, "max_value": 2, "min_value": 2, "slot_type": 2}})";
    const char* kKeyDiffersFromId = R"({
        "55": {"id": 56, "max_value": 1, "min_value": 1, "slot_type": 0}})";
    constexpr int kAny = -1; // some effect, whichever was drawn
    struct Case
    {
        const char* effects; // null: the fixture's effects
        std::vector<int> codes;
        int exSlotRate;
        std::vector<int> subs;   // subEffect, subEffect2 (0: absent)
        std::vector<int> extras; // extra1Effect .. extra3Effect (0: absent)
        const char* why;
    };
    // In the first two rows effect 0 is the sole pool member. Drawing it ends that kind of slot,
    // so a 5 or 12 after the draw is lost while one before it stays. Subs and extras stop
    // separately. In the third row an empty sub pool suppresses even the fixed sub 5, while the
    // extras still work. In the fourth a sub stores the id inside the definition, 56, and an extra
    // stores the code, 55.
    const Case cases[] = {
        {kZeroInPools, {-2, 5, -2, 12, 0}, 10001, {0, 0}, {0, 0, 0}, "pool id 0 ends the kind"},
        {kZeroInPools, {5, -2, 12, -2, 0}, 10001, {5, 0}, {12, 0, 0}, "earlier effects stay"},
        {kExtraPoolOnly, {5, 0, 7, 0, 0}, 10001, {0, 0}, {7, 0, 0}, "empty sub pool: no subs"},
        {kKeyDiffersFromId, {55, 0, 55, 0, 0}, 10001, {56, 0}, {55, 0, 0}, "ids written"},
        {nullptr, {0, 0, -6, 12, 0}, 0, {0, 0}, {0, 0, 0}, "empty set still rolls the chance"},
        {nullptr, {0, 0, -6, 12, 0}, 10001, {0, 0}, {12, 0, 0}, "empty set leaves no gap"},
        {nullptr, {0, 0, -40, 12, 0}, 10001, {0, 0}, {12, 0, 0}, "absent set"},
        {nullptr, {0, 0, 12, -4, 7}, 0, {0, 0}, {12, 0, 0}, "failed chance keeps earlier"},
        {nullptr, {0, 0, -2, 12, -2}, 0, {0, 0}, {kAny, 12, kAny}, "pool draws roll no chance"},
        {nullptr, {-40, 99, 0, 0, 0}, 0, {99, 0}, {0, 0, 0}, "absent set in a sub slot"},
        {nullptr, {-6, -3, 0, 0, 0}, 0, {0, 0}, {0, 0, 0}, "empty set in a sub slot"},
    };
    DataModelPtr itemData = master_->getData("ItemData");
    // Keeps the fixture's own definitions, because the rows replace the whole ItemEffect node and
    // those with null effects need the original back.
    DataModelPtr fixtureEffects = itemData->getData("ItemEffect");
    int n = 0;
    for (const Case& c : cases) {
        itemData->setData(c.effects ? makeItem(c.effects) : fixtureEffects, "ItemEffect");
        setBalance("EX_SLOT_RATE", c.exSlotRate);
        addEntry("weapon", "case" + std::to_string(n++), 0, 0, 0, 0, c.codes);
        load();
        for (int i = 0; i < 20; ++i) {
            // Rows from earlier cases stay in the catalogue, so the newest one is addressed as the
            // last index. This relies on all cases being in the weapon section and on new entries
            // being appended there.
            DataModelPtr item =
                ItemDataStore::itemCreateWithInfo(ItemDataStore::getItemDataInfoCount() - 1, 20);
            const char* subKeys[] = {"subEffect", "subEffect2"};
            for (int k = 0; k < 2; ++k) {
                // has() is checked along with the value, because getInt returns 0 both for an
                // absent key and for a stored 0.
                EXPECT_EQ(item->has(subKeys[k]), c.subs[k] != 0) << c.why << ": " << subKeys[k];
                EXPECT_EQ(item->getInt(subKeys[k]), c.subs[k]) << c.why;
            }
            std::vector<int> extras = extraEffects(item);
            for (int k = 0; k < 3; ++k) {
                if (c.extras[k] == kAny) {
                    EXPECT_NE(extras[k], 0) << c.why << ": extra " << k + 1;
                } else {
                    EXPECT_EQ(extras[k], c.extras[k]) << c.why << ": extra " << k + 1;
                }
            }
        }
    }
}

// Pins the sequence of random draws during creation, not just the distribution. Moving a draw
// would keep the odds the same but change the item made from a given seed, and this test would
// then fail.
TEST_F(Generation, DrawsComeInTheirOrder)
{
    // An accessory: the stored main effect and the stat that sizes its value are two draws.
    addEntry("accessory", "ring", 6, 2, 12);
    // A weapon whose extra comes from a set: the chance is rolled before the pick.
    addEntry("weapon", "blade", 0, 0, 0, 0, {0, 0, -4, 0, 0});
    load(); // the blade is row 0, the ring row 1
    // Maps the draw 0..3 to an effect in the order the generator code uses, which is not
    // ascending: a draw of 1 gives effect 4. The set below is likewise in its ef order, so both
    // arrays must match the lists exactly.
    const int accessoryEffects[] = {1, 4, 2, 3};
    const int set4[] = {7, 11, 12};
    Random& random = Random::getInstance();
    int placed = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        random.seed(seed);
        int level = 30 + random.nextInt(0, 6) - 3;
        int mainEffect = accessoryEffects[random.nextInt(0, 3)];
        // For type 6 this call draws a main effect of its own to choose the stat. The stat that
        // sizes the value can therefore differ from the effect stored on the ring.
        int mainValue = ItemDataStore::getMainValueJudge(6, 2, level, 12);
        random.seed(seed);
        DataModelPtr ring = ItemDataStore::itemCreateWithInfo(1, 30);
        ASSERT_EQ(ring->getInt("mainEffect"), mainEffect) << seed;
        ASSERT_EQ(ring->getInt("mainValue"), mainValue) << seed;

        random.seed(seed);
        level = 30 + random.nextInt(0, 6) - 3;
        mainValue = ItemDataStore::getMainValueJudge(0, 0, level, 0);
        int extra = 0;
        double value = 0.0;
        // The order is spread, main value, chance, pick, effect value. The pick and the value are
        // drawn only after the chance succeeds, so a failed chance leaves extra at 0 and consumes
        // nothing more. The comparison is strict: 4999 passes and 5000 fails.
        if (random.nextInt(1, 10000) < 5000) {
            extra = set4[random.nextInt(0, 2)];
            DataModelPtr definition = ItemDataStore::getItemEffect(extra);
            value = ItemDataStore::getSubValueRandomChange(
                static_cast<float>(definition->getDouble("max_value")),
                static_cast<float>(definition->getDouble("min_value")), 0);
            ++placed;
        }
        random.seed(seed);
        DataModelPtr blade = ItemDataStore::itemCreateWithInfo(0, 30);
        ASSERT_EQ(blade->getInt("mainValue"), mainValue) << seed;
        ASSERT_EQ(blade->getInt("extra1Effect"), extra) << seed;
        ASSERT_DOUBLE_EQ(blade->getDouble("extra1Value"), value) << seed;
    }
    // About half of the 60 seeds should place an extra. The wide limits make sure that both the
    // passing and the failing path were really compared.
    EXPECT_GT(placed, 10);
    EXPECT_LT(placed, 50);
}

// The ids of the extras do not matter, just how many slots are filled: 57 + 2 x 2 = 61. A null
// item scores 0.
TEST_F(Generation, ScoreIsTheMainValuePlusTwoPerExtra)
{
    DataModelPtr item = makeItem(R"({"mainValue": 57, "extra1Effect": 12, "extra2Effect": 7})");
    EXPECT_EQ(ItemDataStore::getSortScore(item), 61);
    EXPECT_EQ(ItemDataStore::getSortScore(nullptr), 0);
}

TEST_F(Generation, CreatedItemCarriesTheCatalogueEntryAndANewUid)
{
    addEntry("helm", "cap", 2, 1, 5, 0, {1, 0, 0, 0, 0});
    load();
    DataModelPtr first = ItemDataStore::itemCreateWithInfo(0, 33);
    DataModelPtr second = ItemDataStore::itemCreateWithInfo(0, 33);
    EXPECT_EQ(first->getString("name"), "name_cap");
    EXPECT_EQ(first->getString("image"), "cap.png");
    EXPECT_EQ(first->getInt("rarity"), 1);
    EXPECT_EQ(first->getInt("type"), 2);
    EXPECT_EQ(first->getInt("category"), 5);
    EXPECT_EQ(first->getInt("mainEffect"), 4);
    EXPECT_EQ(first->getInt("require_level"), 33);
    EXPECT_EQ(first->getInt("subEffect"), 1);
    // The uid is a running number stored as a string, starting at 1 for a fresh fixture. The
    // required level is the requested 33, without the spread that the main value gets.
    EXPECT_EQ(first->getString("uid"), "1");
    EXPECT_EQ(second->getString("uid"), "2");
    EXPECT_EQ(first->getInt("score"), ItemDataStore::getSortScore(first));
    EXPECT_EQ(ItemDataStore::itemCreateWithInfo(1, 33), nullptr);
    EXPECT_EQ(ItemDataStore::itemCreateWithInfo(-1, 33), nullptr);
}

// Both entries carry drop gate 2, yet this route creates them at level 1. A rarity or type of -1
// asks for a roll, and a combination without a matching entry gives null instead of a substitute.
TEST_F(Generation, GachaRouteHonoursAGivenRarityAndTypeAndIgnoresDropGates)
{
    addEntry("weapon", "sword", 0, 0, 0, 2);
    addEntry("boots", "legend_boots", 3, 3, 6, 2);
    load();
    for (int i = 0; i < 20; ++i) {
        DataModelPtr item = ItemDataStore::itemCreate(1, 3, 3, 0, 0);
        ASSERT_TRUE(item);
        ASSERT_EQ(item->getString("name"), "name_legend_boots");
    }
    EXPECT_EQ(ItemDataStore::itemCreate(1, 2, 3, 0, 0), nullptr);
    // Rolled rarity and type find the sword only for a common weapon (70 % x 40 %) and the
    // boots only for legend boots (10 % x 10 %).
    std::map<std::string, int> made;
    for (int i = 0; i < 1000; ++i) {
        if (DataModelPtr item = ItemDataStore::itemCreate(5, -1, -1, 0, 0)) {
            ++made[item->getString("name")];
        }
    }
    // Indexing a map inserts a missing key, so both names are present by the time the size is
    // compared. The size of 2 thus shows that no third name came out.
    EXPECT_NEAR(made["name_sword"] / 1000.0, 0.28, 0.05);
    EXPECT_NEAR(made["name_legend_boots"] / 1000.0, 0.01, 0.01);
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(Generation, DropGatesNeedLevelThirtyAndForTypeTwoATierThreeEnemy)
{
    // Fills each pair of type and rarity with one entry per gate, so whatever is rolled has
    // candidates and a null result can come only from the gates.
    for (int rarity = 0; rarity < 4; ++rarity) {
        const char* sections[] = {"weapon", "armor",  "helm",     "boots",
                                  "glove",  "shield", "accessory"};
        for (int type = 0; type < 7; ++type) {
            addEntry(sections[type], "g1_" + std::to_string(type) + std::to_string(rarity), type,
                     rarity, 0, 1);
            addEntry(sections[type], "g2_" + std::to_string(type) + std::to_string(rarity), type,
                     rarity, 0, 2);
        }
    }
    load();
    struct Case
    {
        int level, tier;
        std::set<std::string> gates; // which gated entries may come out
    };
    const Case cases[] = {
        {29, 5, {}}, {30, 2, {"g1"}}, {30, 3, {"g1", "g2"}}, {80, 0, {"g1"}}, {1, 9, {}},
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) {
            if (DataModelPtr item = ItemDataStore::itemCreateWithDrop(c.level, 0, c.tier)) {
                // Names have the form name_g1_00, so skipping the five characters of the prefix
                // and taking two leaves the gate, g1 or g2.
                seen.insert(item->getString("name").substr(5, 2));
            }
        }
        EXPECT_EQ(seen, c.gates) << "level " << c.level << " tier " << c.tier;
    }
}

TEST_F(Generation, StartingEquipmentRouteFiltersByCategory)
{
    addEntry("weapon", "sword", 0, 0, 0);
    addEntry("weapon", "rod", 0, 0, 1);
    addEntry("weapon", "rare_rod", 0, 1, 1);
    load();
    // The arguments are rarity, type and allowed categories; -1 and an empty list mean no filter.
    // The result holds catalogue indices: with {1, 3} the rod at index 1 is found, and category 3
    // simply matches nothing.
    EXPECT_EQ(ItemDataStore::searchItemInfo(-1, -1, {}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ItemDataStore::searchItemInfo(0, 0, {1, 3}), (std::vector<int>{1}));
    EXPECT_EQ(ItemDataStore::searchItemInfo(-1, 0, {1}), (std::vector<int>{1, 2}));
    EXPECT_TRUE(ItemDataStore::searchItemInfo(0, 1, {}).empty());
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(ItemDataStore::itemCreateDetail(5, 0, 0, {1})->getString("name"), "name_rod");
    }
    EXPECT_EQ(ItemDataStore::itemCreateDetail(5, 2, -1, {}), nullptr);
}

TEST_F(Generation, DropChanceThresholdByTierAndFind)
{
    struct Case
    {
        int tier;
        float find;
        int threshold;
    };
    // Rate 1000; factors 1.2, 1.5, 2.0, 3.0 for tiers 1..4; none outside.
    const Case cases[] = {
        {2, 20.0f, 1800}, {0, 0.0f, 1000}, {7, 0.0f, 1000},  {-1, 0.0f, 1000},
        {1, 0.0f, 1200},  {3, 0.0f, 2000}, {4, 50.0f, 4500}, {0, 12.5f, 1125},
    };
    for (const Case& c : cases) {
        // Three rolls around the threshold with two seeds each make the six seeds asserted below.
        // The threshold itself still drops: 1799 and 1800 succeed, 1801 fails.
        auto seeds = seedsDrawing({c.threshold - 1, c.threshold, c.threshold + 1});
        ASSERT_EQ(seeds.size(), 6u);
        for (auto [seed, b] : seeds) {
            Random::getInstance().seed(seed);
            EXPECT_EQ(ItemDataStore::checkDrop(c.find, c.tier), b <= c.threshold)
                << "tier " << c.tier << " find " << c.find << " roll " << b;
        }
    }
}

TEST_F(Generation, EnemyDropRequiredLevelByDungeonMinimum)
{
    for (int rarity = 0; rarity < 4; ++rarity) {
        addEveryType(rarity);
    }
    load();
    struct Case
    {
        int lvMin, lvMax, low, high;
    };
    const Case cases[] = {{1, 5, 1, 1}, {120, 130, 59, 90}, {140, 150, 69, 99}, {30, 40, 14, 23}};
    DataModelPtr enemy = makeItem(R"({"tier": 1})");
    for (const Case& c : cases) {
        DataModelPtr dungeon = DataModel::create();
        dungeon->setInt(c.lvMin, "lv_min");
        dungeon->setInt(c.lvMax, "lv_max");
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            // The huge find forces the drop: 1000 x 1.2 x 1001 is far above the highest roll of
            // 10000. Since each type and rarity has an entry, no roll can come back empty either.
            DataModelPtr item = ItemDataStore::checkItemDrop(enemy, dungeon, 100000.0f);
            ASSERT_TRUE(item);
            seen.insert(item->getInt("require_level"));
            ASSERT_EQ(item->getInt("is_new"), 1);
        }
        EXPECT_EQ(*seen.begin(), c.low) << c.lvMin;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.lvMin;
    }
    // Four dungeons with 400 drops each give 1600 items, so checkItemDrop itself puts the item
    // into the inventory. Gold stays at 0 because nothing is sold automatically here.
    EXPECT_EQ(GameDataPool::getInstance().getItemCount(), 1600);
    EXPECT_EQ(GameDataPool::getInstance().getGold(), 0);
}

TEST_F(Generation, EnemyDropsAreSoldAutomaticallyExceptLegends)
{
    addEveryType(0);
    addEveryType(3);
    load();
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setAutoSellEnable(true);
    pool.setAutoSellRarity(true, true, true);
    DataModelPtr dungeon = makeItem(R"({"lv_min": 20, "lv_max": 25})");
    int expectedGold = 0;
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
        // A null enemy is accepted and gets no tier factor. An auto-sold item is still returned to
        // the caller, marked with is_auto_sell, although the inventory never holds it; its score
        // is paid as gold.
        DataModelPtr item = ItemDataStore::checkItemDrop(nullptr, dungeon, 100000.0f);
        if (!item) {
            continue; // rare and epic rolls find no entry
        }
        if (item->getInt("rarity") == 3) {
            ASSERT_FALSE(item->has("is_auto_sell"));
            ASSERT_TRUE(pool.getItem(item->getInt("uid")));
            ++kept;
        } else {
            ASSERT_EQ(item->getInt("is_auto_sell"), 1);
            ASSERT_FALSE(pool.getItem(item->getInt("uid")));
            expectedGold += item->getInt("score");
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_EQ(pool.getItemCount(), kept);
    EXPECT_EQ(pool.getGold(), expectedGold);
    // Every item made got a uid; those not kept were handed to the auto-sold list.
    int made = pool.getInt("item_unique");
    EXPECT_EQ(static_cast<int>(pool.getAutoSellItems().size()), made - kept);
}

TEST_F(Generation, NoDropWhenTheChanceFailsOrNothingMatches)
{
    DataModelPtr dungeon = makeItem(R"({"lv_min": 20, "lv_max": 25})");
    // Empty catalogue: the chance succeeds but no item is made.
    EXPECT_EQ(ItemDataStore::checkItemDrop(nullptr, dungeon, 100000.0f), nullptr);
    addEveryType(0);
    load();
    // Now the catalogue can supply common items, but a rate of 0 keeps the threshold at 0 whatever
    // the find, so the chance itself fails.
    setBalance("DROP_ITEM_RATE", 0);
    load();
    EXPECT_EQ(ItemDataStore::checkItemDrop(nullptr, dungeon, 100000.0f), nullptr);
    EXPECT_EQ(GameDataPool::getInstance().getItemCount(), 0);
}

TEST_F(Generation, RiftLevelsRaiseTheHighestDropLevel)
{
    for (int rarity = 0; rarity < 4; ++rarity) {
        addEveryType(rarity);
    }
    load();
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setInt(10, "rift_level"); // 20 + 2 x 10: item levels 20 .. 40
    DataModelPtr dungeon = makeItem(R"({"lv_min": 20, "lv_max": 20})");
    std::set<int> levels;
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        // Replay the draws of one drop: the chance, the item level, the required level.
        Random& random = Random::getInstance();
        random.seed(seed);
        random.nextInt(1, 10000);
        int level = random.nextInt(20, 40);
        // This draw is the required level for a dungeon minimum of 20. Its value is not used, but
        // it must be consumed, or the item creation that follows would start from a different
        // generator state.
        random.nextInt(5, 11);
        DataModelPtr expected = ItemDataStore::itemCreateWithDrop(level, 0, 0);
        random.seed(seed);
        DataModelPtr item = ItemDataStore::checkItemDrop(nullptr, dungeon, 100000.0f);
        ASSERT_TRUE(item && expected);
        // Name and main value are enough to show that the replayed level was used. The required
        // level cannot be compared, since the drop takes it from its own draw and not from the
        // item level.
        ASSERT_EQ(item->getInt("mainValue"), expected->getInt("mainValue")) << seed;
        ASSERT_EQ(item->getString("name"), expected->getString("name")) << seed;
        levels.insert(level);
    }
    EXPECT_EQ(*levels.begin(), 20);
    EXPECT_EQ(*levels.rbegin(), 40);
}
