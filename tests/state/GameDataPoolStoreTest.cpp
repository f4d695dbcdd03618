/*
 * Checks the rest of the save document: items, inventory size, currencies, dungeon progress,
 * reward and auto-sell flags, and the current map and dungeon. Most values are plain fields that
 * read as defaults when absent or of the wrong kind. Some answers need more than the document: the
 * map also depends on the login and master data in GameContext, and clear state and dungeon
 * records come from the installed RuleHooks. The list of auto-sold items lives outside the
 * document.
 */
#include "tests/state/StateFixture.h"

namespace {

using StoreTest = StateFixture;

DataModelPtr makeItem(int uid)
{
    DataModelPtr item = DataModel::create();
    item->setInt(uid, "uid");
    return item;
}

TEST_F(StoreTest, ItemsAreStoredByIdAndDeletedQuietly)
{
    EXPECT_EQ(pool.getItemAll()->count(), 0);
    EXPECT_FALSE(pool.has("item_data")); // the empty answer is not stored
    pool.addItem(makeItem(3));
    pool.addItem(makeItem(8));
    // A null item is ignored, so the count below stays at 2.
    pool.addItem(nullptr);
    EXPECT_EQ(pool.getItemCount(), 2);
    EXPECT_EQ(pool.getOwnedCount(), 2);
    ASSERT_NE(pool.getItem(8), nullptr);
    EXPECT_EQ(pool.getItem(8)->getInt("uid"), 8);
    EXPECT_EQ(pool.getItem(4), nullptr);
    pool.deleteItem(3);
    pool.deleteItem(42);
    EXPECT_EQ(pool.getItemCount(), 1);
    EXPECT_EQ(GameDataPool::currentItemListName(), "item_data");
}

TEST_F(StoreTest, InventoryExtendsUntilOneHundredFiftyBought)
{
    // The limit is a base of 150 plus the bought places in "inventory_count".
    EXPECT_EQ(pool.getItemLimit(), 150);
    pool.setInt(145, "inventory_count");
    EXPECT_TRUE(pool.canInventoryExtend());
    // Only the count before the purchase is compared with 150. At 145 the full 10 are added,
    // giving 155; the next call is refused, and the limit ends at 150 + 155 = 305.
    pool.addInventory(10);
    EXPECT_EQ(pool.getInventoryCount(), 155);
    pool.addInventory(10);
    EXPECT_EQ(pool.getInventoryCount(), 155);
    EXPECT_EQ(pool.getItemLimit(), 305);
    EXPECT_FALSE(pool.canInventoryExtend());
}

TEST_F(StoreTest, DropsStopWhenTheInventoryIsFull)
{
    pool.setInt(-148, "inventory_count"); // a limit of 2 keeps the fixture small
    pool.addItem(makeItem(1));
    // The limit is 150 - 148 = 2. Drops go on with one item and stop as soon as the count reaches
    // the limit.
    EXPECT_FALSE(pool.isDropStop());
    pool.addItem(makeItem(2));
    EXPECT_TRUE(pool.isDropStop());
}

TEST_F(StoreTest, CurrenciesAddWithoutFloor)
{
    pool.addGold(100);
    // Nothing checks the balance here: 100 - 150 is stored as -50.
    pool.addGold(-150);
    pool.addDia(3);
    EXPECT_EQ(pool.getGold(), -50);
    EXPECT_EQ(pool.getDia(), 3);
}

TEST_F(StoreTest, ProgressKeepsTheHighestFloorPerLevel)
{
    pool.setDungeonProgress("d1", 5);
    // A lower floor does not overwrite the 5 already reached.
    pool.setDungeonProgress("d1", 3);
    EXPECT_EQ(pool.getProgressFloor("d1"), 5);
    EXPECT_EQ(pool.getProgressFloor("d2"), 0);
    EXPECT_TRUE(pool.has("dg_progress_0"));

    // The difficulty selects the document, "dg_progress_2" instead of "dg_progress_0", so each
    // level has its own progress.
    pool.setLevel(2);
    EXPECT_EQ(pool.getProgressFloor("d1"), 0);
    pool.setDungeonProgress("d1", 1);
    EXPECT_EQ(pool.getInt("dg_progress_2.d1"), 1);
    EXPECT_EQ(pool.getInt("dg_progress_0.d1"), 5);
}

TEST_F(StoreTest, RewardFlagsAreOneOff)
{
    EXPECT_FALSE(pool.isRewardFlag("n1"));
    // Merely asking for a flag creates the "reward" document.
    EXPECT_TRUE(pool.has("reward"));
    pool.setRewardFlag("n1");
    EXPECT_TRUE(pool.isRewardFlag("n1"));
    EXPECT_FALSE(pool.isRewardFlag("n2"));
    // Only the value 1 counts as a set flag, so 2 reads as not set.
    pool.getData("reward")->setInt(2, "n3");
    EXPECT_FALSE(pool.isRewardFlag("n3"));
}

TEST_F(StoreTest, AutoSellFlagsAndTheTransientList)
{
    EXPECT_FALSE(pool.isAutoSellEnable());
    EXPECT_EQ(pool.getAutoSellRarity(), (std::vector<int>{0, 0, 0}));
    pool.setAutoSellEnable(true);
    pool.setAutoSellRarity(true, false, true);
    EXPECT_TRUE(pool.isAutoSellEnable());
    EXPECT_EQ(pool.getAutoSellRarity(), (std::vector<int>{1, 0, 1}));

    pool.addAutoSellItem(makeItem(1));
    pool.addAutoSellItem(makeItem(2));
    ASSERT_EQ(pool.getAutoSellItems().size(), 2u);
    EXPECT_EQ(pool.getAutoSellItems()[1]->getInt("uid"), 2);
    // The four fields are the enable flag and the three rarity flags.
    EXPECT_EQ(pool.count(), 4); // the list is not part of the document
    pool.clearAutoSellItem();
    EXPECT_TRUE(pool.getAutoSellItems().empty());
}

class MapTest : public StateFixture
{
  protected:
    void SetUp() override
    {
        // The base setup must run first, since this one adds its maps to the state that it
        // prepares.
        StateFixture::SetUp();
        DataModelPtr maps = DataModel::create();
        for (int id : {1, 7, 99, 100, 101}) {
            DataModelPtr map = DataModel::create();
            // Each map carries its own id, so a test can tell which one was returned. Map 104 is
            // left out because a ranking map is looked up by season, not by the chosen id.
            map->setInt(id, "id");
            maps->setData(map, std::to_string(id));
        }
        DataModelPtr stage = DataModel::create();
        stage->setData(maps, "Map");
        DataModelPtr master = DataModel::create();
        master->setData(stage, "Stage");
        GameContext::getInstance().setMasterData(master);
    }
};

// The sentinels INT32_MIN and 0 belong to this table, not to the pool: they stand for a removed
// field and for a null answer.
struct MapCase
{
    const char* name;
    int currentMap; // INT32_MIN: absent
    bool loggedIn;
    int season;
    int expected; // 0: no map
};

TEST_F(MapTest, CurrentMapFollowsLoginAndSeason)
{
    const MapCase cases[] = {
        {"absent gives map 1", INT32_MIN, false, 0, 1},
        {"zero gives map 1", 0, false, 0, 1},
        {"normal map", 7, false, 0, 7},
        {"unknown normal map", 8, false, 0, 0},
        {"ranking map needs login", 104, false, 5, 1},
        {"ranking map of the season", 104, true, 5, 101},
        {"season 4 wraps to 100", 100, true, 4, 100},
        {"negative season keeps its sign", 100, true, -1, 99},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the choice of the previous case, otherwise the absent case would depend on the
        // order of the table.
        pool.remove("current_map");
        if (c.currentMap != INT32_MIN) {
            pool.setCurrentMap(c.currentMap);
        }
        DataModelPtr ranking = DataModel::create();
        ranking->setInt(c.season, "season");
        pool.setData(ranking, "ranking_data");
        GameContext::getInstance().setLoggedIn(c.loggedIn);
        DataModelPtr map = pool.getCurrentMap();
        if (c.expected == 0) {
            // An unknown ordinary map gives null and does not fall back to map 1, as an absent or
            // zero id does.
            EXPECT_EQ(map, nullptr);
        } else {
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->getInt("id"), c.expected);
        }
    }
}

TEST_F(StoreTest, RadarUnlocksWithLoginAndTheSecondDungeonCleared)
{
    std::vector<bool> cleared = {true, true};
    GameDataPool::RuleHooks hooks;
    // Captures the list by reference, so the assignments below change the answer without
    // installing the hooks again.
    hooks.getClearState = [&cleared](int) { return cleared; };
    pool.setRuleHooks(hooks);

    EXPECT_FALSE(pool.isRadarUnlock());
    GameContext::getInstance().setLoggedIn(true);
    EXPECT_TRUE(pool.isRadarUnlock());
    cleared = {true, false};
    EXPECT_FALSE(pool.isRadarUnlock());
    // A list with no second entry counts as not cleared and must not be read past its end.
    cleared = {true};
    EXPECT_FALSE(pool.isRadarUnlock());
}

TEST_F(StoreTest, CurrentDungeonComesFromTheDungeonList)
{
    EXPECT_EQ(pool.getCurrentDungeon(), nullptr); // no rules installed
    GameDataPool::RuleHooks hooks;
    DataModelPtr dungeon = DataModel::create();
    hooks.getDungeonInfo = [dungeon](const std::string& id) {
        return id == "3" ? dungeon : nullptr;
    };
    pool.setRuleHooks(hooks);
    // The hook is installed, but no "dg_id" is stored yet, so it finds nothing.
    EXPECT_EQ(pool.getCurrentDungeon(), nullptr);
    pool.setString("3", "dg_id");
    EXPECT_EQ(pool.getCurrentDungeon(), dungeon);
}

TEST_F(StoreTest, WrongKindsReadAsDefaults)
{
    // Each field gets a value of the wrong kind, as a damaged save might hold, and reading it must
    // behave as if the field were absent.
    pool.setString("not a model", "heros");
    pool.setString("x", "item_data");
    pool.setString("abc", "gold");
    pool.setInt(5, "reward");
    EXPECT_EQ(pool.getCurrentHero(), nullptr);
    EXPECT_TRUE(pool.getAllHero().empty());
    EXPECT_EQ(pool.getItemCount(), 0);
    EXPECT_EQ(pool.getGold(), 0);
    EXPECT_FALSE(pool.isRewardFlag("n1"));
    // Adding a hero replaces the text under "heros" with a proper document, so the save becomes
    // usable again.
    pool.addHero(makeHero(1));
    EXPECT_NE(pool.getData("heros.1"), nullptr);
}

} // namespace
