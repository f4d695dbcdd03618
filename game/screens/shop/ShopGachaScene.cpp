#include "game/screens/shop/ShopGachaScene.h"

#include "game/data/BaseUtility.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/shop/ShopDialogs.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kButtonWidth = 560.0f;
constexpr float kButtonHeight = 150.0f;
constexpr float kPriceSize = 24.0f;
constexpr float kPriceLift = 30.0f;
// Both tables are read at k - 1 for draws 1 to kDraws, so neither may be shorter than kDraws.
constexpr int kGoldSchemes[] = {1, 2, 3, 4, 5};
constexpr int kDiaSchemes[] = {11, 8, 9, 3, 14};

// The price and the caption of a draw, centred as one group on the button's lower line.
void addPriceLine(const NodePtr& button, int kind, int k, const std::string& key)
{
    NodePtr price =
        UIUtil::createCoinLabel(kPriceSize, ShopDataStore::getShopCost(key), kind == 1 ? 1 : 0);
    LabelPtr caption = BMFontFactory::createBMFont(
        kPriceSize, "  " + UiServices::texts().getLanguage("SH_N" + std::to_string(k) + "_T"));
    float priceWidth = price->getContentSize().width;
    float captionWidth = caption ? caption->getTextWidth() * caption->getScaleX() : 0;
    float left = (button->getContentSize().width - priceWidth - captionWidth) / 2;
    price->setPosition(Vec2(left + priceWidth / 2, kPriceLift));
    price->setName("price");
    button->addChild(price, 2);
    if (caption) {
        caption->setAnchorPoint(Vec2(0, 0.5f));
        caption->setPosition(Vec2(left + priceWidth, kPriceLift));
        button->addChild(caption, 2);
    }
}

} // namespace

ScenePtr ShopGachaScene::createScene(int kind)
{
    return wrapInScene(create(kind));
}

std::shared_ptr<ShopGachaScene> ShopGachaScene::create(int kind)
{
    auto screen = std::make_shared<ShopGachaScene>();
    // Anything but 1 becomes 0. This must be set before build, which derives the keys and colours
    // from it.
    screen->kind_ = kind == 1 ? 1 : 0;
    screen->build();
    return screen;
}

std::string ShopGachaScene::getEntryKey(int kind, int k)
{
    // Kind 1 and draw 3 give "sgacha_3". The draw number isn't checked here, unlike in getScheme.
    return std::string(kind == 1 ? "sgacha_" : "ngacha_") + std::to_string(k);
}

int ShopGachaScene::getScheme(int kind, int k)
{
    // Guards the table lookup below; a draw out of range gets the first gold scheme whatever the
    // kind.
    if (k < 1 || k > kDraws) {
        return kGoldSchemes[0];
    }
    return kind == 1 ? kDiaSchemes[k - 1] : kGoldSchemes[k - 1];
}

void ShopGachaScene::build()
{
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();
    std::vector<float> ys =
        stackCentres(kDraws, kButtonHeight, content.getMinY(), content.getMaxY());
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "gacha_menu");
    for (int k = 1; k <= kDraws; ++k) {
        std::string key = getEntryKey(kind_, k);
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            UiServices::texts().getLanguage("SH_N" + std::to_string(k)), " ", getScheme(kind_, k),
            Size(kButtonWidth, kButtonHeight),
            tapTo(this, [key](ShopGachaScene& self) { self.onGacha(key); }));
        button->setPosition(Vec2(content.getMidX(), ys[static_cast<size_t>(k - 1)]));
        button->setName(kChestButtonPrefix + std::to_string(k));
        addPriceLine(button, kind_, k, key);
        menu->addChild(button);
    }
}

void ShopGachaScene::onBack()
{
    ScreenServices::navigator().changeShopTopScene(true);
}

void ShopGachaScene::onGacha(const std::string& key)
{
    if (drawOnScreen_) {
        return;
    }
    ShopDataStore::GachaResult result = ShopDataStore::buyGacha(key);
    switch (result.status) {
    case ShopDataStore::GachaStatus::NoEntry:
        return;
    case ShopDataStore::GachaStatus::BagFull:
    case ShopDataStore::GachaStatus::CannotPay:
        ScreenDialogs::showNotice(result.dialogKey);
        return;
    case ShopDataStore::GachaStatus::NoItem:
        // The price was given back; the player learns that nothing came out.
        ScreenDialogs::showNotice("DL_GACHA_EMPTY");
        return;
    case ShopDataStore::GachaStatus::Drawn:
        break;
    }
    updateHeader();
    drawOnScreen_ = true;
    std::weak_ptr<Node> weak = weak_from_this();
    ShopDialogs::showItem(
        result.item, result.autoSold ? ShopDataStore::getAutoSellDoneText(result.sellPrice) : "",
        [weak] {
            if (auto self = std::dynamic_pointer_cast<ShopGachaScene>(weak.lock())) {
                self->drawOnScreen_ = false;
            }
        });
    UiServices::sounds().playSE2(result.sound);
}
