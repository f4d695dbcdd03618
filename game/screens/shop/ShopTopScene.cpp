#include "game/screens/shop/ShopTopScene.h"

#include "game/rules/items/ShopDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kButtonWidth = 520.0f;
constexpr float kButtonHeight = 150.0f;

struct TopButton
{
    const char* title;
    const char* sub;
    int kind;
    int scheme;
};
constexpr TopButton kButtons[] = {
    {"SH_NGACHA", "SH_NGACHA_SUB", 1, 1},
    {"SH_LGACHA", "SH_LGACHA_SUB", 2, 11},
    {"SH_INV", "SH_INV_SUB", 4, 8},
    {"SH_SELL", "SH_SELL_SUB", 3, 9},
};

} // namespace

ScenePtr ShopTopScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<ShopTopScene> ShopTopScene::create()
{
    auto screen = std::make_shared<ShopTopScene>();
    screen->build();
    return screen;
}

void ShopTopScene::build()
{
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();
    std::vector<float> ys = stackCentres(4, kButtonHeight, content.getMinY(), content.getMaxY());
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "shop_menu");
    for (size_t i = 0; i < ys.size(); ++i) {
        int kind = kButtons[i].kind;
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            UiServices::texts().getLanguage(kButtons[i].title),
            UiServices::texts().getLanguage(kButtons[i].sub), kButtons[i].scheme,
            Size(kButtonWidth, kButtonHeight),
            tapTo(this, [kind](ShopTopScene& self) { self.onMenu(kind); }));
        button->setPosition(Vec2(content.getMidX(), ys[i]));
        button->setName(kShopButtonPrefix + std::to_string(kind));
        menu->addChild(button);
    }
}

void ShopTopScene::onBack()
{
    ScreenServices::navigator().changeTopScene(true);
}

void ShopTopScene::onMenu(int kind)
{
    switch (kind) {
    case 1:
        ScreenServices::navigator().changeShopGachaScene(0, false);
        break;
    case 2:
        ScreenServices::navigator().changeShopGachaScene(1, false);
        break;
    case 3:
        ScreenServices::navigator().changeShopSellScene(false);
        break;
    case 4:
        onInventoryExtend();
        break;
    default:
        break;
    }
}

void ShopTopScene::onInventoryExtend()
{
    if (!GameDataPool::getInstance().canInventoryExtend()) {
        ScreenDialogs::showNotice("DL_BOX_LIMIT");
        return;
    }
    std::weak_ptr<Node> weak = getSharedPtr();
    ScreenDialogs::askYesNo(ShopDataStore::getInventoryExtendText(), "BT_YES", "BT_CANCEL", [weak] {
        ShopDataStore::ExtendStatus status = ShopDataStore::buyInventoryExtend();
        if (status != ShopDataStore::ExtendStatus::Extended) {
            ScreenDialogs::showNotice(ShopDataStore::getExtendDialogKey(status));
            return;
        }
        if (auto self = std::dynamic_pointer_cast<ShopTopScene>(weak.lock())) {
            self->updateHeader();
        }
    });
}
