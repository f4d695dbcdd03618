/*
 * Pins down the text, time and random helpers, the record sort and the sleep switch, mostly
 * through tables of inputs and expected results. Random draws come from one shared generator, so
 * each test that depends on them seeds it first and then checks counts within a tolerance or
 * properties such as being a permutation. The sort tests build models with record() or by hand and
 * reduce lists to their ids to compare orders. The sleep handler is shared state too, and its test
 * takes it out again.
 */
#include "game/data/BaseUtility.h"
#include "game/data/DeviceUtility.h"
#include "game/data/SortUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

TEST(BaseUtilityText, Replace)
{
    struct Case
    {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    // Matches are taken from the left without overlap, so "aaa" with "aa" to "b" gives "ba". Text
    // just put in is not searched again, or "X" to "XX" would never end. An empty search text
    // leaves the input as it is.
    const Case cases[] = {
        {"aXbXc", "X", "XX", "aXXbXXc"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "z", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"", "a", "b", ""},
        {"%d/%d", "%d", "7", "7/7"},
        {"LvLv", "Lv", "", ""},
        {"勇者の剣", "の", "-", "勇者-剣"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseUtility::replace(c.text, c.from, c.to), c.result) << c.text;
    }
    EXPECT_EQ(BaseUtility::replaceNumber("Gold: %d", "%d", 1234567, true), "Gold: 1,234,567");
    EXPECT_EQ(BaseUtility::replaceNumber("Gold: %d", "%d", 1234567, false), "Gold: 1234567");
}

TEST(BaseUtilityText, CommaString)
{
    // The sign must not count as a digit: grouping "-123" by its length of four would give
    // "-,123". INT64_MIN has no positive counterpart in int64_t, so code that simply negates a
    // negative number fails on the last row.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-123, "-123"},
        {-1000, "-1,000"},
        {-1234, "-1,234"},
        {-999999, "-999,999"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(BaseUtility::getCommaString(number), text) << number;
    }
}

TEST(BaseUtilityText, FullWidthDigits)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, "０"}, {42, "４２"}, {1907, "１９０７"}, {-5, "－５"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(BaseUtility::getFullWidthString(number), text) << number;
    }
}

TEST(BaseUtilityText, Split)
{
    // Empty pieces at the front and in the middle are kept, but the one after a final separator is
    // dropped: ".." gives two pieces, not three, and "" gives none.
    const std::pair<const char*, Pieces> cases[] = {
        {"a..b", {"a", "", "b"}},
        {"a.", {"a"}},
        {".a", {"", "a"}},
        {"", {}},
        {".", {""}},
        {"abc", {"abc"}},
        {"a.b.c", {"a", "b", "c"}},
        {"..", {"", ""}},
    };
    for (const auto& [text, pieces] : cases) {
        EXPECT_EQ(BaseUtility::stringSplit(text, "."), pieces) << text;
    }
    EXPECT_EQ(BaseUtility::stringSplit("1, 2, 3", ", "), (Pieces{"1", "2", "3"}));
    // An empty separator cuts nowhere, and the whole text comes back as one piece.
    EXPECT_EQ(BaseUtility::stringSplit("abc", ""), (Pieces{"abc"}));
}

TEST(BaseUtilityTime, ConvertUnixTimeIsLocalTime)
{
    int64_t seconds = 1700000000;
    std::time_t time = seconds;
    std::tm local{};
    // The expected fields come from the C library in the machine's own time zone, so the test
    // passes wherever it runs. tm_year counts from 1900 and tm_mon from 0, hence the two
    // corrections below.
    ASSERT_NE(localtime_r(&time, &local), nullptr);
    EXPECT_EQ(BaseUtility::convertUnixTime(seconds),
              (std::vector<int>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec}));
    // The year of this time does not fit the int in tm, so the C library cannot convert it; the
    // result must still have its six fields, whatever they hold.
    EXPECT_EQ(BaseUtility::convertUnixTime(INT64_MAX).size(), 6u);
}

TEST(BaseUtilityRandom, ChallengeBounds)
{
    Random::getInstance().seed(1);
    int always = 0;
    int never = 0;
    int half = 0;
    for (int i = 0; i < 2000; ++i) {
        // A chance of 1 in 100 never succeeds and it takes 101 to succeed always, so the real odds
        // are one step below the number given. That is why an even chance of 10000 is written as
        // 5001. Were 1 a true one percent, about 20 of the 2000 tries would succeed.
        never += BaseUtility::randomChallenge(1, 100);
        always += BaseUtility::randomChallenge(101, 100);
        half += BaseUtility::randomChallenge(5001, 10000);
    }
    EXPECT_EQ(never, 0);
    EXPECT_EQ(always, 2000);
    EXPECT_NEAR(half, 1000, 150);
}

TEST(BaseUtilityRandom, SelectFavoursIndexZeroAtTheTopDraw)
{
    Random::getInstance().seed(7);
    // An empty list also answers 0, so a caller must check for emptiness before using the result
    // as an index.
    EXPECT_EQ(BaseUtility::randomSelect({}, 100), 0);
    EXPECT_EQ(BaseUtility::randomSelect({100}, 100), 0);
    // Two equal halves of the total: the draw is in [0, total] and its top value also gives
    // 0. With a total of 2 that makes index 0 twice as likely as index 1.
    int counts[2] = {0, 0};
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        ++counts[BaseUtility::randomSelect({1, 1}, 2)];
    }
    // Draws 0, 1 and 2 are equally likely and two of them give index 0, hence 20000 of 30000. The
    // tolerance of 600 is over seven standard deviations.
    EXPECT_NEAR(counts[0], draws * 2 / 3, 600);
    counts[0] = counts[1] = 0;
    for (int i = 0; i < draws; ++i) {
        ++counts[BaseUtility::randomSelect({5000, 5000}, 10000)];
    }
    // With a total of 10000 the extra draw is one in 10001, too little to show within the
    // tolerance.
    EXPECT_NEAR(counts[0], draws / 2, 600);
    // Weights that leave a gap above their sum pay the gap to index 0.
    int zero = 0;
    for (int i = 0; i < 1000; ++i) {
        zero += BaseUtility::randomSelect({0, 10}, 100) == 0;
    }
    // Only 10 of the 101 possible draws reach index 1, so about 900 of the 1000 rounds should give
    // 0.
    EXPECT_GT(zero, 800);
    // A zero weight is never chosen except through the fallback.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_NE(BaseUtility::randomSelect({50, 0, 50}, 99), 1);
    }
}

TEST(BaseUtilityRandom, ShuffleIsAReproduciblePermutation)
{
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    Random::getInstance().seed(3);
    std::vector<int> first = list;
    BaseUtility::shuffle(first);
    // The same seed must replay the same draws; without this line the second shuffle would go on
    // from where the first left the generator.
    Random::getInstance().seed(3);
    std::vector<int> second = list;
    BaseUtility::shuffle(second);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, list);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, list);

    std::vector<int> one{5};
    BaseUtility::shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    std::vector<int> none;
    BaseUtility::shuffle(none);
    EXPECT_TRUE(none.empty());
}

// A negative rarity leaves the key out altogether, which is how the tests get a record that lacks
// a sort key.
DataModelPtr record(int id, int rarity, int level)
{
    DataModelPtr model = DataModel::create();
    model->setInt(id, "id");
    if (rarity >= 0) {
        model->setInt(rarity, "rarity");
    }
    model->setDouble(level, "level");
    return model;
}

std::vector<int> ids(const std::vector<DataModelPtr>& list)
{
    std::vector<int> out;
    for (const DataModelPtr& model : list) {
        // A null entry becomes -1, so it still counts when two lists are compared.
        out.push_back(model ? model->getInt("id") : -1);
    }
    return out;
}

TEST(SortUtilitySort, KeysDirectionsAndMissingKeys)
{
    std::vector<DataModelPtr> list = {record(1, 0, 5), record(2, 3, 9), record(3, 3, 2),
                                      record(4, 1, 1), record(5, 0, 1)};
    SortOrderPtr order = SortOrder::create();
    order->addSortOrder("rarity", SortOrder::kDescending);
    order->addSortOrder("level", SortOrder::kAscending);
    // Rarity 3 comes first, with level 2 before 9 (ids 3, 2), then rarity 1 (id 4), then rarity 0
    // with level 1 before 5 (ids 5, 1).
    EXPECT_EQ(ids(SortUtility::sort(list, order)), (std::vector<int>{3, 2, 4, 5, 1}));

    // Without "rarity" a record compares on "level" alone.
    std::vector<DataModelPtr> pair = {record(1, 2, 5), record(2, -1, 3)};
    EXPECT_EQ(ids(SortUtility::sort(pair, order)), (std::vector<int>{2, 1}));

    SortOrderPtr ignored = SortOrder::create();
    // 2 is neither direction, and such a key must leave the order alone.
    ignored->addSortOrder("level", 2);
    EXPECT_EQ(ids(SortUtility::sort(list, ignored)), ids(list));
    EXPECT_EQ(ids(SortUtility::sort(list, nullptr)), ids(list));
    EXPECT_TRUE(SortUtility::sort(std::vector<DataModelPtr>{}, order).empty());
}

TEST(SortUtilitySort, NestedPathsArraysAndInconsistentTests)
{
    DataArray array;
    for (int i = 0; i < 5; ++i) {
        DataModelPtr model = DataModel::create();
        DataModelPtr stats = DataModel::create();
        // The value falls from 10 to 6 as the id rises, so ascending order must bring the last
        // record, id 4, to the front.
        stats->setInt(10 - i, "atk");
        model->setData(stats, "stats");
        model->setInt(i, "id");
        array.push_back(DataValue::createModel(model));
    }
    array.push_back(DataValue::createInt(99)); // not a record: holds no keys
    SortOrderPtr order = SortOrder::create();
    order->addSortOrder("stats.atk", SortOrder::kAscending);
    DataArray sorted = SortUtility::sort(array, order);
    ASSERT_EQ(sorted.size(), array.size());
    EXPECT_EQ(sorted[0]->modelValue()->getInt("id"), 4);

    // Records lacking different keys make the test non-transitive; the sort must still end
    // with a permutation of its input.
    Random::getInstance().seed(11);
    std::vector<DataModelPtr> mixed;
    for (int i = 0; i < 300; ++i) {
        DataModelPtr model = DataModel::create();
        model->setInt(i, "id");
        // Missing keys can form a circle: {a:2,b:9} goes before {b:5} on "b", {b:5} before
        // {a:1,b:1} on "b", and that one before the first on "a". std::sort has undefined
        // behaviour with such a test.
        if (Random::getInstance().nextInt(0, 1)) {
            model->setInt(Random::getInstance().nextInt(0, 5), "a");
        }
        if (Random::getInstance().nextInt(0, 1)) {
            model->setInt(Random::getInstance().nextInt(0, 5), "b");
        }
        mixed.push_back(model);
    }
    mixed.push_back(nullptr);
    SortOrderPtr two = SortOrder::create();
    two->addSortOrder("a", SortOrder::kAscending);
    two->addSortOrder("b", SortOrder::kDescending);
    std::vector<int> result = ids(SortUtility::sort(mixed, two));
    std::vector<int> expected = ids(mixed);
    std::sort(result.begin(), result.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(result, expected);
}

TEST(DeviceUtilityTest, CallsTheInstalledHandlerOnly)
{
    DeviceUtility::setSleepDisable(true); // no handler: nothing happens
    std::vector<bool> calls;
    DeviceUtility::setSleepHandler([&](bool on) { calls.push_back(on); });
    DeviceUtility::setSleepDisable(true);
    DeviceUtility::setSleepDisable(false);
    // The handler refers to the local list of calls, so it must be removed before the test
    // returns.
    DeviceUtility::setSleepHandler(nullptr);
    DeviceUtility::setSleepDisable(true);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

} // namespace
