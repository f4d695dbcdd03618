// Values from a damaged or edited save, or from careless content, stay in range: no cast or sum
// of the item and shop rules wraps around, and nothing makes the gold negative.
#include "game/rules/items/ShopDataStore.h"
#include "tests/items/ItemFixture.h"

#include <climits>
#include <cmath>

namespace {

using AbsurdValues = ItemFixture;

TEST_F(AbsurdValues, DropChanceSaturatesForHugeFind)
{
    struct Case
    {
        const char* name;
        float find;
        bool drops;
    };
    // NaN needs its own row because every ordered comparison with it is false, so a clamp written
    // for large values can let it through.
    const Case cases[] = {
        {"1e12 percent", 1e12f, true},
        {"infinity", INFINITY, true},
        {"minus 1e12 percent", -1e12f, false},
        {"minus infinity", -INFINITY, false},
        {"not a number", NAN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int tier : {0, 1, 4}) {
            // The answer must be the same on all fifty tries, so an outcome that still depended on
            // a random roll would be likely to show.
            for (int i = 0; i < 50; ++i) {
                ASSERT_EQ(ItemDataStore::checkDrop(c.find, tier), c.drops);
            }
        }
    }
}

TEST_F(AbsurdValues, MainValuesStayInRangeForHugeRarityAndLevel)
{
    addEntry("weapon", "sword", 0, INT_MAX);
    load();
    for (int rarity : {INT_MAX, INT_MIN, 1'000'000}) {
        for (int level : {10, 1'000'000, INT_MAX}) {
            int value = ItemDataStore::getMainValueJudge(0, rarity, level, 0);
            // For INT_MIN the call is still made, but no sign is promised for its result.
            if (rarity > 0) {
                EXPECT_GE(value, 0) << rarity << " " << level;
            }
        }
    }
    // An item made at the top of the level range keeps its level instead of wrapping to the
    // bottom (which would make it level 10).
    for (int i = 0; i < 30; ++i) {
        DataModelPtr item = ItemDataStore::itemCreateWithInfo(0, INT_MAX);
        ASSERT_TRUE(item);
        EXPECT_GE(item->getInt("mainValue"), 0);
        EXPECT_EQ(item->getInt("require_level"), INT_MAX);
    }
}

// Puts the record into the player's pool and also returns it, so the sale works on items the
// player owns. The uid is stored as text, the score as a number.
DataModelPtr bagItem(int uid, int score)
{
    DataModelPtr item = DataModel::create();
    item->setString(std::to_string(uid), "uid");
    item->setInt(score, "score");
    GameDataPool::getInstance().addItem(item);
    return item;
}

TEST_F(AbsurdValues, SalesPastTheIntegerRangePayTheMostGoldThereIs)
{
    struct Case
    {
        const char* name;
        int gold;
        std::vector<int> scores;
        int total;
        int goldAfter;
    };
    // The total and the purse are capped separately. The rich player is paid the full 100, yet
    // INT_MAX - 10 + 100 stops at INT_MAX. A negative score counts as 0 and takes nothing from the
    // others: 0 + 30 is paid, and 50 becomes 80.
    const Case cases[] = {
        {"two maximal scores", 0, {INT_MAX, INT_MAX}, INT_MAX, INT_MAX},
        {"sum just past the range", 5, {INT_MAX - 1, 2}, INT_MAX, INT_MAX},
        {"rich player", INT_MAX - 10, {100}, 100, INT_MAX},
        {"a negative score sells for nothing", 50, {-1000, 30}, 30, 80},
        {"the most negative score", 50, {INT_MIN}, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in the pool. It also removes the master data from the
        // context, so that has to be set again before anything is sold.
        reset();
        GameContext::getInstance().setMasterData(master_);
        GameDataPool& pool = GameDataPool::getInstance();
        pool.setInt(c.gold, "gold");
        std::vector<DataModelPtr> items;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            items.push_back(bagItem(static_cast<int>(i) + 1, c.scores[i]));
        }
        // The quoted price is read before the sale, and the sale must then pay exactly that
        // amount.
        EXPECT_EQ(ShopDataStore::getTotalSellPrice(items), c.total);
        EXPECT_EQ(ShopDataStore::sellItems(items), c.total);
        EXPECT_EQ(pool.getGold(), c.goldAfter);
        EXPECT_GE(pool.getGold(), 0);
    }
}

} // namespace
