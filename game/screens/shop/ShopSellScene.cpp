#include "game/screens/shop/ShopSellScene.h"

#include "game/rules/items/ShopDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kButtonWidth = 520.0f;
constexpr float kButtonHeight = 150.0f;

struct SellButton
{
    const char* title;
    const char* sub;
    int kind;
    int scheme;
};
constexpr SellButton kButtons[] = {
    {"SH_SELL_1", "", 1, 9},
    {"SH_SELL_2", "SH_SELL_2_s", 2, 3},
    {"SH_SELL_4", "SH_SELL_4_s", 4, 14},
};

} // namespace

ScenePtr ShopSellScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<ShopSellScene> ShopSellScene::create()
{
    auto screen = std::make_shared<ShopSellScene>();
    screen->build();
    return screen;
}

void ShopSellScene::build()
{
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();
    std::vector<float> ys = stackCentres(3, kButtonHeight, content.getMinY(), content.getMaxY());
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "sell_menu");
    for (size_t i = 0; i < ys.size(); ++i) {
        int kind = kButtons[i].kind;
        std::string sub = *kButtons[i].sub ? UiServices::texts().getLanguage(kButtons[i].sub) : "";
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            UiServices::texts().getLanguage(kButtons[i].title), sub, kButtons[i].scheme,
            Size(kButtonWidth, kButtonHeight),
            tapTo(this, [kind](ShopSellScene& self) { self.onMenu(kind); }));
        button->setPosition(Vec2(content.getMidX(), ys[i]));
        button->setName(kSellButtonPrefix + std::to_string(kind));
        menu->addChild(button);
    }
}

void ShopSellScene::onBack()
{
    ScreenServices::navigator().changeShopTopScene(true);
}

void ShopSellScene::onMenu(int kind)
{
    if (kind == 1) {
        ScreenServices::navigator().changeShopSellSelectScene(false);
    } else if (kind == 2) {
        onBulkSale();
    } else if (kind == 4) {
        ScreenServices::navigator().changeShopAutoSettingScene(false);
    }
}

void ShopSellScene::onBulkSale()
{
    std::vector<DataModelPtr> items = ShopDataStore::getBulkSaleList();
    if (items.empty()) {
        return;
    }
    std::weak_ptr<Node> weak = getSharedPtr();
    ScreenDialogs::askYesNo(
        ShopDataStore::createSellText(items), "BT_SALE2", "BT_CANCEL", [weak, items] {
            ShopDataStore::sellItems(items);
            if (auto self = std::dynamic_pointer_cast<ShopSellScene>(weak.lock())) {
                self->updateHeader();
            }
            UiServices::sounds().playSE2("shop");
        });
}
