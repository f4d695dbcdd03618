// Shop prices, payments, gacha draws, selling, inventory extension and the auto-sell switches.
#include "ItemFixture.h"

#include "game/rules/items/ShopDataStore.h"

#include <set>

namespace {

using Shop = ItemFixture;
using Status = ShopDataStore::GachaStatus;

// Runs the shop rules against the shared GameDataPool, which holds gold, dia, the bag and the
// auto-sell flags, and checks both the returned result and what changed in the pool. Tests that
// expect draws first add catalogue entries and call load(), then set the funds, since a draw rolls
// from that catalogue and pays from the pool. The sale tests fill the bag through this helper
// instead, which stores the uid as text and uses the score as the price a sale pays. Random is
// shared too, so a test that predicts a draw has to seed it first.
DataModelPtr bagItem(int uid, int rarity, int score, int type = 0)
{
    DataModelPtr item = DataModel::create();
    item->setString(std::to_string(uid), "uid");
    item->setInt(rarity, "rarity");
    item->setInt(score, "score");
    item->setInt(type, "type");
    GameDataPool::getInstance().addItem(item);
    return item;
}

} // namespace

TEST_F(Shop, PaymentTakesThePriceInTheEntrysCurrency)
{
    struct Case
    {
        const char* key;
        int gold, dia;
        bool paid;
        int goldAfter, diaAfter;
    };
    // Each entry is tried with the exact price and with one unit less: 500 gold, or 30 dia. The
    // 999 dia beside 499 gold shows that the other currency never fills the gap, and a refused
    // purchase leaves both balances as they were.
    const Case cases[] = {
        {"ngacha_1", 500, 0, true, 0, 0},      {"ngacha_1", 499, 999, false, 499, 999},
        {"sgacha_1", 1000, 30, true, 1000, 0}, {"sgacha_1", 1000, 29, false, 1000, 29},
        {"free_gacha", 0, 0, true, 0, 0},      {"no_such_entry", 1000, 1000, false, 1000, 1000},
    };
    GameDataPool& pool = GameDataPool::getInstance();
    for (const Case& c : cases) {
        pool.setInt(c.gold, "gold");
        pool.setInt(c.dia, "dia");
        EXPECT_EQ(ShopDataStore::buyItem(c.key), c.paid) << c.key;
        EXPECT_EQ(pool.getGold(), c.goldAfter) << c.key;
        EXPECT_EQ(pool.getDia(), c.diaAfter) << c.key;
    }
    EXPECT_EQ(ShopDataStore::getShopCost("add_box"), 50);
    // An unknown entry costs 0, yet buyItem refuses it above, so a cost of 0 alone does not mean
    // that an entry can be had for nothing. A null getShopInfo tells the two apart.
    EXPECT_EQ(ShopDataStore::getShopCost("no_such_entry"), 0);
    EXPECT_TRUE(ShopDataStore::getShopInfo("ngacha_1"));
    EXPECT_EQ(ShopDataStore::getShopInfo("no_such_entry"), nullptr);
}

TEST_F(Shop, GoldDrawsUseTheWholeLevelRangeAndDiaDrawsTheUpperHalf)
{
    addEveryType(0);
    load();
    EXPECT_EQ(ShopDataStore::getGachaLevelRange(ShopDataStore::getShopInfo("ngacha_1")),
              (std::pair<int, int>{10, 20}));
    // The dia entry starts at the middle of the gold entry's range: (10 + 20) / 2 = 15.
    EXPECT_EQ(ShopDataStore::getGachaLevelRange(ShopDataStore::getShopInfo("sgacha_1")),
              (std::pair<int, int>{15, 20}));
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setInt(100000, "gold");
    pool.setInt(100000, "dia");
    // Counts successful draws only, index 0 for gold and 1 for dia, so the balance checks at the
    // end also prove that a draw without an item cost nothing.
    int drawn[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const char* key = k == 0 ? "ngacha_1" : "sgacha_1";
        for (int i = 0; i < 40; ++i) {
            ShopDataStore::GachaResult result = ShopDataStore::buyGacha(key);
            if (result.status == Status::NoItem) {
                continue; // a rarity without entries in this catalogue: paid back
            }
            ++drawn[k];
            ASSERT_EQ(result.status, Status::Drawn);
            ASSERT_EQ(result.item->getInt("require_level"), 10);
            ASSERT_EQ(result.item->getInt("is_new"), 1);
            ASSERT_TRUE(pool.getItem(result.item->getInt("uid")));
            ASSERT_EQ(result.sound, "box1");
        }
    }
    EXPECT_GT(drawn[0], 0);
    EXPECT_GT(drawn[1], 0);
    EXPECT_EQ(pool.getGold(), 100000 - 500 * drawn[0]);
    EXPECT_EQ(pool.getDia(), 100000 - 30 * drawn[1]);
    // Both kinds of draw land in the same bag, one item for each success.
    EXPECT_EQ(pool.getItemCount(), drawn[0] + drawn[1]);
}

TEST_F(Shop, DrawsRollTheItemAtALevelOfTheEntrysRange)
{
    // With entries for all four rarities no roll comes up empty, which the Drawn assertion below
    // relies on.
    for (int rarity = 0; rarity < 4; ++rarity) {
        addEveryType(rarity);
    }
    load();
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setInt(1000000, "gold");
    pool.setInt(1000000, "dia");
    // The 300 draws of this test stay in the bag, so it needs room for them or later draws would
    // be refused.
    pool.setInt(10000, "inventory_count");
    struct Case
    {
        const char* key;
        // The level bounds are inclusive. The table is the last argument of itemCreate, 0 for the
        // gold entry and 1 for the dia entry.
        int from, to, table;
    };
    const Case cases[] = {{"ngacha_1", 10, 20, 0}, {"sgacha_1", 15, 20, 1}};
    for (const Case& c : cases) {
        std::set<int> levels;
        for (uint64_t seed = 1; seed <= 150; ++seed) {
            // Replay: the level is the first draw, then the gacha route rolls the item.
            Random::getInstance().seed(seed);
            // The item does not reveal its level, as require_level is 10 throughout, so the level
            // is predicted from the seed. This ties the test to the order of random draws: one
            // more draw in buyGacha before the level would shift every value after it.
            int level = Random::getInstance().nextInt(c.from, c.to);
            DataModelPtr expected = ItemDataStore::itemCreate(level, -1, -1, 0, c.table);
            // Building the expected item used up random numbers, so the generator goes back to the
            // same start before the real draw.
            Random::getInstance().seed(seed);
            ShopDataStore::GachaResult result = ShopDataStore::buyGacha(c.key);
            ASSERT_EQ(result.status, Status::Drawn);
            ASSERT_EQ(result.item->getInt("mainValue"), expected->getInt("mainValue")) << seed;
            ASSERT_EQ(result.item->getString("name"), expected->getString("name")) << seed;
            ASSERT_EQ(result.item->getInt("require_level"), 10);
            levels.insert(level);
        }
        // The 150 seeds must reach both ends of the range, otherwise the comparisons above would
        // not have covered the lowest and highest level.
        EXPECT_EQ(*levels.begin(), c.from) << c.key;
        EXPECT_EQ(*levels.rbegin(), c.to) << c.key;
    }
}

TEST_F(Shop, DiaDrawsUseThePremiumRarityTable)
{
    // The loop below reads the item without looking at the status, so every rarity needs entries
    // for a roll to find.
    for (int rarity = 0; rarity < 4; ++rarity) {
        addEveryType(rarity);
    }
    load();
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setInt(1000000, "dia");
    pool.setInt(100000000, "gold");
    // Two draws a round for 2000 rounds put 4000 items in the bag, and the funds above cover
    // 1,000,000 gold and 60,000 dia.
    pool.setInt(10000, "inventory_count");
    int legends[2] = {0, 0};
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        legends[0] += ShopDataStore::buyGacha("ngacha_1").item->getInt("rarity") == 3 ? 1 : 0;
        ShopDataStore::GachaResult dia = ShopDataStore::buyGacha("sgacha_1");
        legends[1] += dia.item->getInt("rarity") == 3 ? 1 : 0;
        if (dia.item->getInt("rarity") == 3) {
            ASSERT_EQ(dia.sound, "box2");
        }
    }
    // Rarity 3 should come up in 10% of gold draws and 20% of dia draws. Over 2000 draws the
    // standard deviation is below 0.01, so a margin of 0.03 rarely fails by chance and still keeps
    // the two rates apart.
    EXPECT_NEAR(legends[0] / double(draws), 0.10, 0.03);
    EXPECT_NEAR(legends[1] / double(draws), 0.20, 0.03);
}

TEST_F(Shop, AutoSoldDrawsArePaidOutAndNeverEnterTheBag)
{
    addEveryType(0);
    addEveryType(1);
    load();
    GameDataPool& pool = GameDataPool::getInstance();
    pool.setAutoSellEnable(true);
    // The three flags stand for rarities 0, 1 and 2, so here only rarity 0 is sold and rarity 1 is
    // kept.
    pool.setAutoSellRarity(true, false, false);
    pool.setInt(1000000, "gold");
    int expectedGold = 1000000;
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
        ShopDataStore::GachaResult result = ShopDataStore::buyGacha("ngacha_1");
        if (result.status == Status::NoItem) {
            // The payment was returned, so this has to come before the price is taken off the
            // expected gold.
            continue;
        }
        expectedGold -= 500;
        const DataModelPtr& item = result.item;
        if (item->getInt("rarity") == 0) {
            ASSERT_TRUE(result.autoSold);
            ASSERT_EQ(item->getInt("is_auto_sell"), 1);
            ASSERT_FALSE(item->has("is_new"));
            ASSERT_FALSE(pool.getItem(item->getInt("uid")));
            ASSERT_EQ(result.sellPrice, item->getInt("score"));
            // An auto-sold draw still costs the full 500 and then pays the item's score: a score
            // of 20 changes the gold by -480.
            expectedGold += result.sellPrice;
        } else {
            ASSERT_FALSE(result.autoSold);
            ASSERT_EQ(item->getInt("is_new"), 1);
            ASSERT_TRUE(pool.getItem(item->getInt("uid")));
            ++kept;
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_EQ(pool.getGold(), expectedGold);
    EXPECT_EQ(pool.getItemCount(), kept);
    // Gacha sales are not listed with the battle's auto-sold drops.
    EXPECT_TRUE(pool.getAutoSellItems().empty());
    EXPECT_EQ(ShopDataStore::getAutoSellDoneText(57), " Sold  +57G ");
}

TEST_F(Shop, RefusalsTakeNothing)
{
    addEveryType(0);
    load();
    GameDataPool& pool = GameDataPool::getInstance();
    // Fills the bag exactly to its base size, while the 5000 gold set below would pay for ten
    // draws, so only the full bag can cause the refusal.
    for (int uid = 1; uid <= GameDataPool::kBaseInventory; ++uid) {
        bagItem(uid, 0, 1);
    }
    pool.setInt(5000, "gold");
    ShopDataStore::GachaResult full = ShopDataStore::buyGacha("ngacha_1");
    EXPECT_EQ(full.status, Status::BagFull);
    EXPECT_EQ(full.dialogKey, "DL_ITEMMAX");
    EXPECT_EQ(pool.getGold(), 5000);
    EXPECT_EQ(pool.getItemCount(), GameDataPool::kBaseInventory);

    // Frees one place and leaves the gold one short of the price, so that payment is now the only
    // thing in the way.
    pool.deleteItem(1);
    pool.setInt(499, "gold");
    ShopDataStore::GachaResult poor = ShopDataStore::buyGacha("ngacha_1");
    EXPECT_EQ(poor.status, Status::CannotPay);
    EXPECT_EQ(poor.dialogKey, "DL_COST");
    EXPECT_EQ(pool.getGold(), 499);
    EXPECT_EQ(poor.item, nullptr);

    EXPECT_EQ(ShopDataStore::buyGacha("no_such_entry").status, Status::NoEntry);
}

TEST_F(Shop, ADrawThatMakesNoItemGivesThePaymentBack)
{
    // Only legend boots exist: nearly every roll finds nothing.
    addEntry("boots", "legend_boots", 3, 3);
    load();
    GameDataPool& pool = GameDataPool::getInstance();
    for (const char* key : {"ngacha_1", "sgacha_1"}) {
        // The funds cover exactly one draw. If a payment were not given back, the balance checks
        // would fail at once and the next draw could not be paid.
        pool.setInt(500, "gold");
        pool.setInt(30, "dia");
        int empty = 0;
        for (int i = 0; i < 30; ++i) {
            ShopDataStore::GachaResult result = ShopDataStore::buyGacha(key);
            if (result.status == Status::Drawn) {
                // Now and then the roll does hit the one entry. The funds are then restored and
                // the bag emptied, so the next round starts as before and the final item count can
                // be 0.
                pool.setInt(500, "gold");
                pool.setInt(30, "dia");
                pool.getItemAll()->clear();
                continue;
            }
            ASSERT_EQ(result.status, Status::NoItem) << key;
            ASSERT_EQ(result.item, nullptr);
            ASSERT_TRUE(result.sound.empty());
            ASSERT_EQ(pool.getGold(), 500) << key;
            ASSERT_EQ(pool.getDia(), 30) << key;
            ++empty;
        }
        EXPECT_GT(empty, 20) << key;
        EXPECT_EQ(pool.getItemCount(), 0);
    }
}

TEST_F(Shop, SellTextCountsByRarityAndShowsTheTotalWithCommas)
{
    // Rarity 0 appears twice and rarity 2 once, which gives the counts 2, 0, 1, 0, and 600 + 400 +
    // 234 = 1234 is long enough to need a comma. The four rarity rows are also there for an empty
    // list.
    std::vector<DataModelPtr> items = {bagItem(1, 0, 600), bagItem(2, 2, 400), bagItem(3, 0, 234)};
    EXPECT_EQ(ShopDataStore::getTotalSellPrice(items), 1234);
    EXPECT_EQ(ShopDataStore::createSellText(items), "★ ２\n★★ ０\n★★★ １\n★★★★ ０\n\nSale price 1,234G");
    EXPECT_EQ(ShopDataStore::createSellText({}), "★ ０\n★★ ０\n★★★ ０\n★★★★ ０\n\nSale price 0G");
}

TEST_F(Shop, BulkSaleLeavesLegendsFavouritesAndWornItems)
{
    GameDataPool& pool = GameDataPool::getInstance();
    bagItem(1, 3, 90);
    ItemDataStore::checkFavorite(bagItem(2, 1, 50));
    DataModelPtr worn = bagItem(3, 0, 40);
    DataModelPtr hero = DataModel::create();
    hero->setInt(1, "uid");
    // An item counts as worn when a hero in the pool holds it in a slot. The item itself also
    // remains in the bag.
    hero->setData(worn, "slot_0");
    pool.addHero(hero);
    EXPECT_TRUE(ShopDataStore::getBulkSaleList().empty());
    // Selling by hand is wider than the bulk sale: it offers the legend, but still leaves out the
    // favourite and the worn item.
    EXPECT_EQ(ShopDataStore::getSelectableSaleList().size(), 1u); // the legend

    bagItem(4, 0, 10);
    bagItem(5, 2, 30);
    std::vector<DataModelPtr> sale = ShopDataStore::getBulkSaleList();
    ASSERT_EQ(sale.size(), 2u);
    // The list does not follow the order of adding: item 5, with the higher rarity and score,
    // comes before item 4.
    EXPECT_EQ(sale[0]->getString("uid"), "5");
    pool.setInt(100, "gold");
    EXPECT_EQ(ShopDataStore::sellItems(sale), 40);
    EXPECT_EQ(pool.getGold(), 140);
    EXPECT_EQ(pool.getItemCount(), 3);
    EXPECT_FALSE(pool.getItem(4));
    EXPECT_TRUE(pool.getItem(1) && pool.getItem(2) && pool.getItem(3));
}

// An edited save: the item under "1" says it is item 2, the one under "3" has no uid, and one
// item is not in the bag at all. Each bag item leaves once and is paid once; the others stay.
TEST_F(Shop, SaleRemovesExactlyTheItemsHandedInWhateverTheirUidSays)
{
    GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr liar = bagItem(1, 0, 10);
    // The bag filed this item under 1 when it was added, so its key and its uid field now
    // disagree.
    liar->setString("2", "uid");
    DataModelPtr other = bagItem(2, 0, 20);
    DataModelPtr nameless = bagItem(3, 0, 30);
    nameless->remove("uid");
    DataModelPtr stranger = DataModel::create();
    stranger->setInt(2, "uid");
    stranger->setInt(500, "score");
    pool.setInt(0, "gold");

    // Pays 10 + 30 = 40. The second mention of the first item adds nothing, and neither does the
    // 500 of the item outside the bag, although its uid matches one inside.
    EXPECT_EQ(ShopDataStore::sellItems({liar, nameless, stranger, liar}), 40);
    EXPECT_EQ(pool.getGold(), 40);
    EXPECT_FALSE(pool.getItem(1));
    EXPECT_FALSE(pool.getItem(3));
    // A sale that removed items by their uid field would have taken this one in place of the item
    // under 1.
    EXPECT_EQ(pool.getItem(2), other) << "the item the wrong uid names stays";
    EXPECT_EQ(ShopDataStore::sellItems({liar}), 0) << "sold once, paid once";
    EXPECT_EQ(pool.getGold(), 40);
}

TEST_F(Shop, InventoryExtensionUpToTheLimit)
{
    GameDataPool& pool = GameDataPool::getInstance();
    EXPECT_EQ(ShopDataStore::getInventoryExtendText(), "Add 10 slots for 50 dia? (50 dia)");
    // One extension adds 10 places, so 145 can still grow to 155, where the next attempt meets the
    // limit.
    pool.setInt(145, "inventory_count");
    pool.setInt(49, "dia");
    ShopDataStore::ExtendStatus poor = ShopDataStore::buyInventoryExtend();
    EXPECT_EQ(poor, ShopDataStore::ExtendStatus::CannotPay);
    EXPECT_EQ(ShopDataStore::getExtendDialogKey(poor), "DL_COST2");
    EXPECT_EQ(pool.getInventoryCount(), 145);
    EXPECT_EQ(pool.getDia(), 49);

    pool.setInt(120, "dia");
    ShopDataStore::ExtendStatus done = ShopDataStore::buyInventoryExtend();
    EXPECT_EQ(done, ShopDataStore::ExtendStatus::Extended);
    EXPECT_EQ(ShopDataStore::getExtendDialogKey(done), "");
    EXPECT_EQ(pool.getInventoryCount(), 155);
    EXPECT_EQ(pool.getDia(), 70);

    // The 70 dia left would pay for another 50, so this refusal comes from the limit and not from
    // the price.
    ShopDataStore::ExtendStatus limit = ShopDataStore::buyInventoryExtend();
    EXPECT_EQ(limit, ShopDataStore::ExtendStatus::Limit);
    EXPECT_EQ(ShopDataStore::getExtendDialogKey(limit), "DL_BOX_LIMIT");
    EXPECT_EQ(pool.getInventoryCount(), 155);
    EXPECT_EQ(pool.getDia(), 70);
}

TEST_F(Shop, AutoSellSwitchesFlipOneFlagAtATime)
{
    GameDataPool& pool = GameDataPool::getInstance();
    ShopDataStore::setAutoSellEnable(true);
    EXPECT_TRUE(pool.isAutoSellEnable());
    // The argument is an index from 0, so 1 flips the middle flag.
    ShopDataStore::switchAutoSellRarity(1);
    EXPECT_EQ(pool.getAutoSellRarity(), (std::vector<int>{0, 1, 0}));
    ShopDataStore::switchAutoSellRarity(2);
    ShopDataStore::switchAutoSellRarity(1);
    // The calls before this one turn 2 on and 1 off again. The indexes 3 and -1 lie outside the
    // three flags and change nothing, which leaves only the last flag set.
    ShopDataStore::switchAutoSellRarity(3);
    ShopDataStore::switchAutoSellRarity(-1);
    EXPECT_EQ(pool.getAutoSellRarity(), (std::vector<int>{0, 0, 1}));
    ShopDataStore::setAutoSellEnable(false);
    EXPECT_FALSE(pool.isAutoSellEnable());
    // Turning auto-sell off keeps the chosen rarities, so they are still there when it is turned
    // on again.
    EXPECT_EQ(pool.getAutoSellRarity(), (std::vector<int>{0, 0, 1}));
}
