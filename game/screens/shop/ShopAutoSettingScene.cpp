#include "game/screens/shop/ShopAutoSettingScene.h"

#include "game/rules/items/ShopDataStore.h"
#include "game/screens/common/ScreenServices.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kButtonWidth = 520.0f;
constexpr float kButtonHeight = 150.0f;
constexpr int kSwitchScheme = 14;
// Runs parallel to kRarityTitle: both are indexed by button number less one and must keep the same
// order as the stored rarity flags.
constexpr int kRarityScheme[] = {11, 8, 9};
constexpr const char* kRarityTitle[] = {"SH_AUTO_COMMON", "SH_AUTO_RARE", "SH_AUTO_EPIC"};

} // namespace

ScenePtr ShopAutoSettingScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<ShopAutoSettingScene> ShopAutoSettingScene::create()
{
    auto screen = std::make_shared<ShopAutoSettingScene>();
    screen->rebuild();
    return screen;
}

void ShopAutoSettingScene::rebuild()
{
    removeAllChildren();
    initMenuScreen(kHeaderType, 0);
    GameDataPool& pool = GameDataPool::getInstance();
    bool on = pool.isAutoSellEnable();
    std::vector<int> flags = pool.getAutoSellRarity();
    Rect content = getContentRect();
    int count = on ? 4 : 1;
    std::vector<float> ys =
        stackCentres(count, kButtonHeight, content.getMinY(), content.getMaxY());
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "auto_menu");
    for (int i = 0; i < count; ++i) {
        std::string title;
        std::string sub;
        int scheme = kSwitchScheme;
        if (i == 0) {
            title = UiServices::texts().getLanguage("SH_SELL_4");
            sub = UiServices::texts().getLanguage(on ? "SH_AUTO_ON" : "SH_AUTO_OFF");
        } else {
            bool flag = static_cast<size_t>(i - 1) < flags.size() && flags[i - 1] == 1;
            title = UiServices::texts().getLanguage(kRarityTitle[i - 1]);
            sub = UiServices::texts().getLanguage(flag ? "SH_AUTO_SELL_ON" : "SH_AUTO_SELL_OFF");
            scheme = kRarityScheme[i - 1];
        }
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            title, sub, scheme, Size(kButtonWidth, kButtonHeight),
            tapTo(this, [i](ShopAutoSettingScene& self) { self.onSwitch(i); }));
        button->setPosition(Vec2(content.getMidX(), ys[static_cast<size_t>(i)]));
        button->setName("auto_" + std::to_string(i));
        menu->addChild(button);
    }
}

void ShopAutoSettingScene::onBack()
{
    ScreenServices::navigator().changeShopSellScene(true);
}

void ShopAutoSettingScene::onBackKey()
{
    ScreenServices::navigator().changeShopTopScene(true);
}

void ShopAutoSettingScene::onSwitch(int which)
{
    GameDataPool& pool = GameDataPool::getInstance();
    if (which == 0) {
        // The state is read from the pool at the time of the tap. A rarity index is ignored while
        // auto-sell is off.
        ShopDataStore::setAutoSellEnable(!pool.isAutoSellEnable());
    } else if (pool.isAutoSellEnable()) {
        ShopDataStore::switchAutoSellRarity(which - 1);
    }
    // Rebuilt in the next frame: the tapped button's menu is still handling the touch.
    scheduleOnce([this](float) { rebuild(); }, 0.0f, "rebuild");
}
