// The shop screens, tapped as a player would, over the shop rules.
#include "engine/ui/TableView.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/equip/ItemListLayer.h"
#include "game/screens/shop/ShopAutoSettingScene.h"
#include "game/screens/shop/ShopGachaScene.h"
#include "game/screens/shop/ShopItemSelectScene.h"
#include "game/screens/shop/ShopSellScene.h"
#include "game/screens/shop/ShopTopScene.h"
#include "game/ui/DialogLayer.h"
#include "tests/screens/ScreenFixture.h"

#include <algorithm>
#include <functional>

namespace {

// Plays the shop screens through taps, wheel turns and the back key, then checks what reached the
// pool, the recorded dialogs and the running scene. A test usually prepares pool first, opens a
// scene with show(), taps a button by name and answers the recorded question. Gold, dia and the
// bag are then compared with values read before the tap. Scene changes need settle() before the
// new screen can be looked up, and panel or button changes need a short step(). Two tests replace
// the recorder with sceneDialogs because they depend on a dialog that really sits on the scene.
class ShopScreensTest : public ScreenFixture
{
  protected:
    // The items of the bag that no hero wears, by uid.
    std::vector<int> bagUids() const
    {
        // One number is pushed for each entry that holds a model, even when the item has lost its
        // fields. Sorting makes two snapshots comparable whatever order forEach visits the bag in.
        std::vector<int> uids;
        pool.getItemAll()->forEach([&](const std::string&, const DataValuePtr& value) {
            if (DataModelPtr item = value->modelValue()) {
                uids.push_back(item->getInt("uid"));
            }
        });
        std::sort(uids.begin(), uids.end());
        return uids;
    }
    static int uidOf(const DataModelPtr& item) { return item->getInt("uid"); }
    // Taps the grid slot of the item: its row and column from the list's order.
    void tapItem(const std::shared_ptr<ItemListLayer>& list, const DataModelPtr& item)
    {
        const auto& items = list->getItemList();
        // An item that is not listed gives index == items.size(), which the next assertion
        // catches. A failed ASSERT leaves only this helper, so the calling test carries on after
        // it.
        size_t index = static_cast<size_t>(std::find(items.begin(), items.end(), item) - items.begin());
        ASSERT_LT(index, items.size());
        size_t rows = list->getRowCount();
        // Table rows count in the opposite direction to the list: the first items sit in the
        // highest row index. With three rows, list row 0 is cell 2 and list row 2 is cell 0.
        size_t row = rows - index / ItemListLayer::kColumns - 1;
        TableViewCellPtr cell = list->getTableView()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        // Slot names hold the column only, so they repeat from row to row. The lookup must
        // therefore start at the cell and not at the scene.
        NodePtr slot = cell->getChildByName("item" + std::to_string(index % ItemListLayer::kColumns));
        tapAt(centreOf(slot));
    }
};

TEST_F(ShopScreensTest, ChosenSaleListsLegendsButNeitherFavouritesNorWornItems)
{
    // Taken before any addItem(), so it holds only what the boot put in the bag. Taken later it
    // would include the items sold below, and the last loop would fail.
    std::vector<int> worn = bagUids(); // the starting equipment of the first hero
    // Items are added with rising scores, so the expected order is the reverse of the insertion
    // order. The favourite's 50 would put it between epic and common if it were listed.
    DataModelPtr common = addItem(0, 10);
    DataModelPtr epic = addItem(2, 300);
    DataModelPtr legend = addItem(3, 900);
    DataModelPtr favourite = addItem(1, 50, true);
    show(ShopItemSelectScene::createScene());
    auto list = screen<ShopItemSelectScene>()->getItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(find(ShopItemSelectScene::kListName), list);
    const auto& listed = list->getItemList();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], legend) << "best score first";
    EXPECT_EQ(listed[1], epic);
    EXPECT_EQ(listed[2], common);

    // Two taps mark two items; the panel follows the last one tapped.
    tapItem(list, legend);
    tapItem(list, common);
    // Gives the panel change about twelve frames to finish. Counted too early, the outgoing panel
    // could still be a child of the screen.
    step(0.2f);
    EXPECT_TRUE(list->isSelected(legend));
    EXPECT_TRUE(list->isSelected(common));
    EXPECT_EQ(screen<ShopItemSelectScene>()->getShownUid(), uidOf(common));
    int panels = 0;
    // Children are counted one by one because a lookup by name returns a single node and could not
    // reveal a second panel.
    for (const NodePtr& child : screen<ShopItemSelectScene>()->getChildren()) {
        panels += child->getName() == ShopItemSelectScene::kPanelName ? 1 : 0;
    }
    EXPECT_EQ(panels, 1) << "the previous panel slid away";
    // Tapping the item whose panel shows only unmarks it.
    tapItem(list, common);
    EXPECT_FALSE(list->isSelected(common));
    // Marks the common item again so that the sale covers both. Left unmarked, the gold would grow
    // by 900 and not by 910.
    tapItem(list, common);

    int gold = pool.getGold();
    ASSERT_TRUE(tap("header_second"));
    ASSERT_EQ(dialogs.yesNoMessages.size(), 1u);
    // One line per rarity, from rarity 0 at one star to rarity 3 at four. The marked pair gives 1,
    // 0, 0, 1; the epic is listed but unmarked, so its line stays at zero.
    EXPECT_NE(dialogs.yesNoMessages[0].find("★ １\n★★ ０\n★★★ ０\n★★★★ １"), std::string::npos)
        << dialogs.yesNoMessages[0];
    dialogs.answer(1);
    settle();
    // The sale pays the scores of the marked items: 900 + 10.
    EXPECT_EQ(pool.getGold(), gold + 910);
    EXPECT_EQ(pool.getItem(uidOf(legend)), nullptr);
    EXPECT_EQ(pool.getItem(uidOf(common)), nullptr);
    EXPECT_NE(pool.getItem(uidOf(epic)), nullptr);
    EXPECT_NE(pool.getItem(uidOf(favourite)), nullptr);
    for (int uid : worn) {
        EXPECT_NE(pool.getItem(uid), nullptr);
    }
    EXPECT_NE(screen<ShopSellScene>(), nullptr) << "the sell menu opens again";
}

TEST_F(ShopScreensTest, TheMouseWheelScrollsTheItemGrid)
{
    // Enough rows to make the grid taller than its view; otherwise the offset would have nowhere
    // to go.
    for (int i = 0; i < 40; ++i) {
        addItem(i % 4, i);
    }
    show(ShopItemSelectScene::createScene());
    auto table = screen<ShopItemSelectScene>()->getItemList()->getTableView();
    Vec2 top = table->getContentOffset();
    engine.getTouchDispatcher().mouseWheel(centreOf(table), -2.0f);
    engine.stepFrame(kFrame);
    EXPECT_GT(table->getContentOffset().y, top.y) << "wheel down shows the rows below";
    // Turns back further than the first turn went, 5 against 2, so returning to exactly the
    // starting offset also shows that scrolling stops at the first row.
    engine.getTouchDispatcher().mouseWheel(centreOf(table), 5.0f);
    engine.stepFrame(kFrame);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top.y) << "and back up to the first row";
}

TEST_F(ShopScreensTest, ChosenSaleWithNothingMarkedAsksNothing)
{
    // The bag holds something to sell, so the missing question comes from nothing being marked and
    // not from an empty list.
    addItem(0, 10);
    show(ShopItemSelectScene::createScene());
    ASSERT_TRUE(tap("header_second"));
    EXPECT_TRUE(dialogs.yesNoMessages.empty());
}

TEST_F(ShopScreensTest, BulkSaleKeepsLegendsFavouritesAndWornItems)
{
    std::vector<int> worn = bagUids();
    DataModelPtr common = addItem(0, 10);
    DataModelPtr rare = addItem(1, 20);
    DataModelPtr legend = addItem(3, 900);
    DataModelPtr favourite = addItem(0, 50, true);
    show(ShopSellScene::createScene());
    int gold = pool.getGold();
    ASSERT_TRUE(tap("sell_2"));
    ASSERT_EQ(dialogs.yesNoMessages.size(), 1u);
    // The favourite also has rarity 0; were it included, the first line would read two and the
    // sale would bring 80 instead of 10 + 20.
    EXPECT_NE(dialogs.yesNoMessages[0].find("★ １\n★★ １\n★★★ ０\n★★★★ ０"), std::string::npos);
    dialogs.answer(1);
    EXPECT_EQ(pool.getGold(), gold + 30);
    EXPECT_EQ(pool.getItem(uidOf(common)), nullptr);
    EXPECT_EQ(pool.getItem(uidOf(rare)), nullptr);
    EXPECT_NE(pool.getItem(uidOf(legend)), nullptr);
    EXPECT_NE(pool.getItem(uidOf(favourite)), nullptr);
    for (int uid : worn) {
        EXPECT_NE(pool.getItem(uid), nullptr);
    }

    // With only those left, the bulk sale asks nothing.
    ASSERT_TRUE(tap("sell_2"));
    // The recorder keeps earlier messages, so a count still at one means the second tap added no
    // question.
    EXPECT_EQ(dialogs.yesNoMessages.size(), 1u);
}

TEST_F(ShopScreensTest, AutoSellShowsOneButtonWhileOffAndFourWhileOn)
{
    show(ShopAutoSettingScene::createScene());
    auto buttons = [&] {
        int n = 0;
        // Looks past the four expected names, so a surplus auto_4 or auto_5 would be counted too.
        for (int i = 0; i < 6; ++i) {
            n += find("auto_" + std::to_string(i)) ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(buttons(), 1);
    ASSERT_TRUE(tap("auto_0"));
    step(0.1f);
    EXPECT_TRUE(pool.isAutoSellEnable());
    EXPECT_EQ(buttons(), 4);

    struct FlipCase
    {
        const char* button;
        std::vector<int> flags;
    };
    // The rows build on each other: each lists all the flags after its tap, starting from none
    // set. Button auto_N flips flag N - 1, so the second auto_1 turns {1, 0, 1} into {0, 0, 1}.
    // Reordering the rows changes the expected values.
    const FlipCase flips[] = {
        {"auto_1", {1, 0, 0}}, {"auto_3", {1, 0, 1}}, {"auto_1", {0, 0, 1}}, {"auto_2", {0, 1, 1}}};
    for (const FlipCase& f : flips) {
        SCOPED_TRACE(f.button);
        ASSERT_TRUE(tap(f.button));
        step(0.1f);
        EXPECT_EQ(pool.getAutoSellRarity(), f.flags);
        // Looked up again after the tap, so the label read is the one on screen now.
        NodePtr sub = find(f.button)->findChildByName("sub");
        auto label = std::dynamic_pointer_cast<Label>(sub);
        ASSERT_NE(label, nullptr);
    }
    EXPECT_EQ(std::dynamic_pointer_cast<Label>(find("auto_2")->findChildByName("sub"))->getString(),
              director.getLanguage("SH_AUTO_SELL_ON"));
    ASSERT_TRUE(tap("auto_0"));
    step(0.1f);
    EXPECT_FALSE(pool.isAutoSellEnable());
    EXPECT_EQ(buttons(), 1);
    EXPECT_EQ(pool.getAutoSellRarity(), (std::vector<int>{0, 1, 1})) << "the flags are kept";
}

TEST_F(ShopScreensTest, GachaRefusesAFullBagBeforeTakingGold)
{
    pool.addGold(1'000'000);
    // Starts from a count of zero and adds items until the pool itself reports the bag full, so
    // the test needs no fixed capacity. The gold added above rules out the price as the reason for
    // the refusal.
    pool.setInt(0, "inventory_count");
    while (!pool.isDropStop()) {
        addItem(0, 1);
    }
    show(ShopGachaScene::createScene(0));
    int gold = pool.getGold();
    int count = pool.getItemCount();
    ASSERT_TRUE(tap("gacha_1"));
    ASSERT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(dialogs.okMessages[0], director.getLanguage("DL_ITEMMAX"));
    EXPECT_EQ(pool.getGold(), gold);
    EXPECT_EQ(pool.getItemCount(), count);
}

TEST_F(ShopScreensTest, GachaDrawsAnItemIntoTheBagAndShowsIt)
{
    struct DrawCase
    {
        int kind;
        int gold;
        int dia;
        bool drawn;
    };
    // Kind 0 is paid in gold and kind 1 in dia. The last row offers plenty of gold but no dia,
    // which shows that one currency does not stand in for the other.
    const DrawCase cases[] = {{0, 1'000'000, 0, true}, {0, 0, 0, false}, {1, 0, 100'000, true},
                              {1, 1'000'000, 0, false}};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " gold " + std::to_string(c.gold));
        // Sets exact balances instead of adding to them, because the checks below compare against
        // c.gold and c.dia directly.
        pool.setInt(c.gold, "gold");
        pool.setInt(c.dia, "dia");
        dialogs.okMessages.clear();
        // A new screen for each case: the dialog of the previous case was never closed, and a
        // screen refuses to draw while its prize is shown.
        show(ShopGachaScene::createScene(c.kind));
        int count = pool.getItemCount();
        ASSERT_TRUE(tap("gacha_1"));
        // Success and refusal both raise exactly one OK dialog, so the bag count is what tells
        // them apart.
        ASSERT_EQ(dialogs.okMessages.size(), 1u);
        EXPECT_EQ(pool.getItemCount(), count + (c.drawn ? 1 : 0));
        if (!c.drawn) {
            EXPECT_EQ(dialogs.okMessages[0], director.getLanguage("DL_COST"));
            EXPECT_EQ(pool.getGold(), c.gold);
            EXPECT_EQ(pool.getDia(), c.dia);
        } else {
            // Adds the drop in both balances, so one formula serves both kinds; the currency not
            // used contributes zero.
            int spent = (c.gold - pool.getGold()) + (c.dia - pool.getDia());
            EXPECT_EQ(spent, ShopDataStore::getShopCost(ShopGachaScene::getEntryKey(c.kind, 1)));
        }
    }
}

TEST_F(ShopScreensTest, ADoubleTapOnAChestDrawsOnceAndTheDrawStaysOnScreen)
{
    pool.addGold(1'000'000);
    int price = ShopDataStore::getShopCost(ShopGachaScene::getEntryKey(0, 1));

    // Recorded dialogs take no touches: the screen itself refuses a second draw while the
    // first is shown, and draws again once it is closed.
    show(ShopGachaScene::createScene(0));
    int gold = pool.getGold();
    int count = pool.getItemCount();
    ASSERT_TRUE(tap("gacha_1"));
    ASSERT_TRUE(tap("gacha_1"));
    EXPECT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(pool.getGold(), gold - price);
    EXPECT_EQ(pool.getItemCount(), count + 1);
    // Closing the recorded dialog is what lets the same screen draw again; the total then comes to
    // two prices.
    dialogs.pressOk();
    ASSERT_TRUE(tap("gacha_1"));
    EXPECT_EQ(pool.getGold(), gold - 2 * price) << "the next draw after the close";

    // The game's own item dialog: the second tap of a double tap does not close it.
    director.setDialogPresenter(&sceneDialogs);
    show(ShopGachaScene::createScene(0));
    gold = pool.getGold();
    ASSERT_TRUE(tap("gacha_1"));
    // tapAt() runs a single frame, so this tap lands about 1/60 s after the first, well inside the
    // half second in which the dialog ignores taps.
    ASSERT_TRUE(tap("gacha_1"));
    auto dialog = screen<DialogLayer>();
    ASSERT_NE(dialog, nullptr) << "the prize is still on screen";
    EXPECT_EQ(pool.getGold(), gold - price);
    step(0.3f);
    tapAt(Vec2(30, 30));
    EXPECT_NE(screen<DialogLayer>(), nullptr) << "within the first half second";
    // The two steps and the frames run by the taps add up to roughly 0.65 s since the dialog
    // opened; after the first step it was about 0.33 s.
    step(0.3f);
    tapAt(Vec2(30, 30));
    EXPECT_EQ(screen<DialogLayer>(), nullptr) << "a tap after half a second closes it";
    EXPECT_EQ(pool.getGold(), gold - price);
    director.setDialogPresenter(&dialogs);
}

TEST_F(ShopScreensTest, InventoryExtensionAsksThenAddsTenSlotsUntilTheLimit)
{
    pool.addDia(100'000);
    // One extension below the limit: the first purchase reaches 150 and the second tap is turned
    // down.
    pool.setInt(140, "inventory_count");
    show(ShopTopScene::createScene());
    ASSERT_TRUE(tap("shop_4"));
    ASSERT_EQ(dialogs.yesNoMessages.size(), 1u);
    dialogs.answer(1);
    EXPECT_EQ(pool.getInventoryCount(), 150);
    ASSERT_TRUE(tap("shop_4"));
    // A count of one also shows that the successful purchase raised no OK dialog of its own.
    ASSERT_EQ(dialogs.okMessages.size(), 1u);
    EXPECT_EQ(dialogs.okMessages[0], director.getLanguage("DL_BOX_LIMIT"));
}

// Where the header's back button and the device back key lead from each shop screen.
TEST_F(ShopScreensTest, BackButtonsAndTheBackKeyGoWhereEachScreenSays)
{
    // open is a function so that each route starts from a freshly built scene. The two targets are
    // predicates, evaluated only after the scene change has settled.
    struct BackCase
    {
        const char* name;
        std::function<ScenePtr()> open;
        std::function<bool()> backButtonTarget;
        std::function<bool()> backKeyTarget;
    };
    // The argument is a null pointer that is never dereferenced; only its type matters, naming the
    // screen that the returned check looks for.
    auto on = [this](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [this] { return screen<T>() != nullptr; };
    };
    // The two routes agree except on the auto-sell screen, where the header button returns to the
    // sell menu while the back key goes to the shop top.
    const BackCase cases[] = {
        {"shop top", [] { return ShopTopScene::createScene(); }, on((DungeonSelectScene*)nullptr),
         on((DungeonSelectScene*)nullptr)},
        {"gold gacha", [] { return ShopGachaScene::createScene(0); }, on((ShopTopScene*)nullptr),
         on((ShopTopScene*)nullptr)},
        {"dia gacha", [] { return ShopGachaScene::createScene(1); }, on((ShopTopScene*)nullptr),
         on((ShopTopScene*)nullptr)},
        {"sell menu", [] { return ShopSellScene::createScene(); }, on((ShopTopScene*)nullptr),
         on((ShopTopScene*)nullptr)},
        {"item selection", [] { return ShopItemSelectScene::createScene(); },
         on((ShopSellScene*)nullptr), on((ShopSellScene*)nullptr)},
        {"auto-sell", [] { return ShopAutoSettingScene::createScene(); },
         on((ShopSellScene*)nullptr), on((ShopTopScene*)nullptr)},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.open());
        ASSERT_TRUE(tap("header_back"));
        settle();
        EXPECT_TRUE(c.backButtonTarget());
        show(c.open());
        // Drops the sounds of the header tap, so the back sound found below must come from the key
        // press.
        sound.effects.clear();
        pressBack();
        settle();
        EXPECT_TRUE(c.backKeyTarget());
        EXPECT_NE(std::find(sound.effects.begin(), sound.effects.end(), "res/se/se_back.wav"),
                  sound.effects.end());
    }
}

TEST_F(ShopScreensTest, AnOpenDialogHoldsTheBackKey)
{
    director.setDialogPresenter(&sceneDialogs);
    pool.addItem(DataModel::create()); // an item that lost every field
    // Gives the bulk sale something to ask about, so that a dialog is open when the back key
    // arrives.
    addItem(0, 10);
    show(ShopSellScene::createScene());
    ASSERT_TRUE(tap("sell_2"));
    pressBack();
    settle();
    // settle() leaves time for a whole transition. Had the key reached the screen, the shop top
    // would be running by now.
    EXPECT_NE(screen<ShopSellScene>(), nullptr);
}

TEST_F(ShopScreensTest, DamagedItemsNeitherCrashTheGridNorGetLost)
{
    // An item without fields, one with fields of the wrong kind and a bag beyond its size.
    pool.addItem(DataModel::create());
    DataModelPtr odd = addItem(0, 5);
    odd->setString("many", "rarity");
    odd->setString("x", "score");
    odd->remove("name");
    // A negative count makes the bag overfull from the start, which the draw at the end relies on.
    pool.setInt(-40, "inventory_count");
    for (int i = 0; i < 130; ++i) {
        addItem(i % 4, i);
    }
    std::vector<int> before = bagUids();
    show(ShopItemSelectScene::createScene());
    auto list = screen<ShopItemSelectScene>()->getItemList();
    ASSERT_NE(list, nullptr);
    // The 130 regular items plus the one with wrong field kinds. The lower bound leaves open
    // whether the item without fields is listed.
    EXPECT_GE(list->getItemList().size(), 131u);
    tapItem(list, list->getItemList().front());
    step(0.2f);
    // Scrolled to the end the damaged ones show and take taps too.
    list->getTableView()->scrollToBottom();
    step(0.1f);
    tapItem(list, list->getItemList().back());
    step(0.2f);
    // Marking items must not alter the bag; the snapshot includes an entry for the damaged ones
    // too.
    EXPECT_EQ(bagUids(), before);
    show(ShopGachaScene::createScene(0));
    ASSERT_TRUE(tap("gacha_1"));
    EXPECT_EQ(bagUids(), before) << "a full bag draws nothing";
}

} // namespace
