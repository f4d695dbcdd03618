// A picture of every dungeon and shop screen in both languages, written under
// build/screenshots/screens/ for a person to look at, with a few pixel checks each.
#include "game/screens/dungeon/DungeonFloorSelectScene.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/equip/ItemListLayer.h"
#include "game/screens/shop/ShopAutoSettingScene.h"
#include "game/screens/shop/ShopGachaScene.h"
#include "game/screens/shop/ShopItemSelectScene.h"
#include "game/screens/shop/ShopSellScene.h"
#include "game/screens/shop/ShopTopScene.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/ui/DialogLayer.h"
#include "tests/screens/ScreenFixture.h"

#include <functional>
#include <set>

namespace {

// Opens the dungeon and shop screens in two languages, saves a picture of each and checks pixels
// in it. Most checks work on 640 x 1136 pictures, where one pixel is one design unit; node boxes
// count y upwards and picture rows downwards, so the helpers flip y before they read. The pool is
// filled first, then the language is set, and each scene is created after that. Two further tests
// look at a draw's result dialog and at the layout scaled into a landscape window.
class ScreenShotTest : public ScreenFixture
{
  protected:
    // Distinct colours inside a design-unit box (y up) of a 640 x 1136 picture.
    static size_t colours(const Image& image, const Rect& box)
    {
        // Each colour is packed into 24 bits without its alpha. Every second pixel both ways is
        // enough here: a box of 640 x 500 still gives 320 x 250 samples.
        std::set<uint32_t> seen;
        for (int y = int(box.getMinY()); y < int(box.getMaxY()); y += 2) {
            for (int x = int(box.getMinX()); x < int(box.getMaxX()); x += 2) {
                // The picture's row 0 is its top, so y = 300 is read from row 835.
                Color4B c = image.getPixel(x, 1135 - y);
                seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        }
        return seen.size();
    }
    // Some pixels of the named node's box differ from the same box with the node hidden:
    // the node is really drawn there.
    void expectDrawn(const std::string& name)
    {
        NodePtr node = find(name);
        ASSERT_NE(node, nullptr) << name;
        // The order matters: one picture with the node, one without, then the node is shown again
        // so that later checks see the whole screen. Each screenshot also steps a frame, so
        // movement behind the node counts as a change too.
        Image with = screenshot();
        node->setVisible(false);
        Image without = screenshot();
        node->setVisible(true);
        Rect box = node->getWorldBoundingBox();
        int changed = 0;
        // Two pixels at each edge are left out, and more than 200 of the rest must differ, so a
        // few stray pixels do not pass for a drawn node.
        for (int y = int(box.getMinY()) + 2; y < int(box.getMaxY()) - 2; ++y) {
            for (int x = int(box.getMinX()) + 2; x < int(box.getMaxX()) - 2; ++x) {
                changed += with.getPixel(x, 1135 - y) == without.getPixel(x, 1135 - y) ? 0 : 1;
            }
        }
        EXPECT_GT(changed, 200) << name << " is not drawn";
    }
    void fillBag()
    {
        for (int i = 0; i < 12; ++i) {
            // The remainders vary the items: the second argument runs through 0 to 3 and the third
            // through 0 to 6. A null result is skipped, so the bag may hold fewer than twelve.
            DataModelPtr item = ItemDataStore::itemCreate(10 + i, i % 4, i % 7, 0, 0);
            if (item) {
                // Items 0, 3, 6 and 9 are marked new, so the lists show both kinds.
                if (i % 3 == 0) {
                    item->setInt(1, "is_new");
                }
                pool.addItem(item);
            }
        }
    }
};

struct ShotCase
{
    const char* name;
    // A function and not a finished scene: the table is built once, before the language loop,
    // while the scene and its pool settings must be made anew for each language.
    std::function<ScenePtr()> open;
    std::vector<const char*> drawn; // named nodes that must show
};

TEST_F(ScreenShotTest, EveryScreenInBothLanguages)
{
    pool.addGold(123456);
    pool.addDia(789);
    fillBag();
    pool.setDungeonProgress("5", 9);
    // The rift case looks for the node "rift_7", so the two numbers must stay the same.
    pool.setInt(7, "rift_level_old");
    const ShotCase cases[] = {
        {"dungeon_select", [] { return DungeonSelectScene::createScene(); },
         {"dungeon_0", "dungeon_4", "menu_shop", "party_0", "party_3"}},
        {"floor_select", [this] {
             pool.setString("5", "dg_id");
             return DungeonFloorSelectScene::createScene();
         },
         {"start_0", "start_2", "start_3", "header_back"}},
        {"floor_select_rift", [this] {
             pool.setString("11", "dg_id");
             return DungeonFloorSelectScene::createScene();
         },
         {"rift_7"}},
        {"shop_top", [] { return ShopTopScene::createScene(); }, {"shop_1", "shop_3"}},
        {"shop_gacha_gold", [] { return ShopGachaScene::createScene(0); }, {"gacha_1", "gacha_5"}},
        {"shop_gacha_dia", [] { return ShopGachaScene::createScene(1); }, {"gacha_1", "gacha_5"}},
        {"shop_sell", [] { return ShopSellScene::createScene(); }, {"sell_1", "sell_4"}},
        {"shop_item_select", [] { return ShopItemSelectScene::createScene(); },
         {"table_view", "header_second"}},
        {"shop_auto_off", [this] {
             pool.setAutoSellEnable(false);
             return ShopAutoSettingScene::createScene();
         },
         {"auto_0"}},
        {"shop_auto_on", [this] {
             pool.setAutoSellEnable(true);
             pool.setAutoSellRarity(true, false, true);
             return ShopAutoSettingScene::createScene();
         },
         {"auto_0", "auto_3"}},
    };
    for (int language : {0, 9}) {
        pool.setInt(language, "language");
        std::string suffix = language == 9 ? "_jp" : "_en";
        for (const ShotCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + suffix);
            show(c.open());
            // This screen is pictured with two items picked, which is why the filled bag must give
            // its list at least two.
            if (std::string(c.name) == "shop_item_select") {
                auto list = screen<ShopItemSelectScene>()->getItemList();
                ASSERT_GE(list->getItemList().size(), 2u);
                screen<ShopItemSelectScene>()->onItem(list->getItemList()[0]);
                screen<ShopItemSelectScene>()->onItem(list->getItemList()[1]);
            }
            step(0.3f);
            Image image = screenshot();
            // Saved before the nodes are checked, because expectDrawn() hides them one by one.
            saveShot(image, c.name + suffix);
            // The header's white band at the top, a picture (not one flat colour) below it.
            EXPECT_EQ(image.getPixel(320, 4), Color4B(255, 255, 255, 255));
            EXPECT_GT(colours(image, Rect(0, 300, 640, 500)), 8u);
            for (const char* name : c.drawn) {
                expectDrawn(name);
            }
        }
    }
}

TEST_F(ScreenShotTest, AGachaDrawShowsTheItemAndWhatItFetched)
{
    // The test needs a real dialog layer in the scene to search and draw, so the screen's own
    // presenter takes the place of the recording one.
    director.setDialogPresenter(&sceneDialogs);
    pool.addGold(1'000'000);
    pool.setAutoSellEnable(true);
    pool.setAutoSellRarity(true, true, true);
    for (int language : {0, 9}) {
        pool.setInt(language, "language");
        show(ShopGachaScene::createScene(0));
        int gold = pool.getGold();
        ASSERT_TRUE(tap("gacha_1"));
        step(0.3f);
        std::shared_ptr<DialogLayer> dialog;
        for (const NodePtr& child : running()->getChildren()) {
            dialog = dialog ? dialog : std::dynamic_pointer_cast<DialogLayer>(child);
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->findChildByName(DialogLayer::kItemPanelName), nullptr);
        // The draw's cost alone explains the gold left if the item was kept. With 1000000 gold and
        // a cost of 500, 999500 means kept and another amount means it was sold, and the note must
        // appear in just that case.
        bool sold = gold - ShopDataStore::getShopCost("ngacha_1") != pool.getGold();
        EXPECT_EQ(dialog->findChildByName("note") != nullptr, sold);
        Image image = screenshot();
        saveShot(image, std::string("shop_gacha_result") + (language == 9 ? "_jp" : "_en"));
        // The screen behind is dimmed: the header's white is grey now.
        Color4B header = image.getPixel(320, 4);
        EXPECT_LT(header.r, 255);
    }
}

TEST_F(ScreenShotTest, ALandscapeWindowShowsTheWholeTopScreenCentred)
{
    engine.getScreenLayout().setPolicy(ScreenLayout::Policy::ShowAll);
    engine.setClearColor(GameDirector::baseBGColor4B());
    show(DungeonSelectScene::createScene());
    Image portrait = screenshot();
    // Resized to a landscape window the same layout shows, scaled, between grey bands.
    Image wide = screenshot(1280, 720);
    saveShot(wide, "dungeon_select_landscape");
    // Set before the first assertion that can end the test early, since the layout belongs to the
    // shared engine. The wide picture is already taken.
    engine.getScreenLayout().setPolicy(ScreenLayout::Policy::FillAndCrop);
    ASSERT_EQ(wide.getWidth(), 1280);
    Color4B grey = GameDirector::baseBGColor4B();
    EXPECT_EQ(wide.getPixel(20, 360), grey);
    EXPECT_EQ(wide.getPixel(1260, 360), grey);
    // The height decides the scale: 720 / 1136 is about 0.634, so the play area is about 406
    // pixels wide and starts at column 437. Columns 20 and 1260 lie well inside the bands.
    float scale = 720.0f / 1136;
    int left = int((1280 - 640 * scale) / 2);
    // The header's white band and the banner strip's colour at both ends of the play area.
    EXPECT_EQ(wide.getPixel(left + 200, 3), Color4B(255, 255, 255, 255));
    // Row 1130 of the portrait picture scales to about row 716, so both pixels come from the strip
    // at the bottom.
    EXPECT_EQ(wide.getPixel(left + 200, 716), portrait.getPixel(200, 1130));
    // The first dungeon button where it was, scaled.
    NodePtr button = find("dungeon_0");
    ASSERT_NE(button, nullptr);
    Rect box = button->getWorldBoundingBox();
    int px = left + int(box.getMidX() * scale);
    // Flips y and goes four units below the button's top edge before scaling: a top at 900 gives
    // (236 + 4) * 0.634, row 152.
    int py = int((1136 - box.getMaxY() + 4) * scale);
    EXPECT_NE(wide.getPixel(px, py), grey);
}

} // namespace
