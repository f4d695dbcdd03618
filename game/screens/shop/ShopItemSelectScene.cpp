#include "game/screens/shop/ShopItemSelectScene.h"

#include "engine/actions/Actions.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/equip/ItemListLayer.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr double kSlideSeconds = 0.1;

} // namespace

ScenePtr ShopItemSelectScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<ShopItemSelectScene> ShopItemSelectScene::create()
{
    auto screen = std::make_shared<ShopItemSelectScene>();
    screen->build();
    return screen;
}

void ShopItemSelectScene::build()
{
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();
    Size panel = UIUtil::getItemPanelSize();
    list_ = ItemListLayer::create(Size(content.size.width, content.size.height - panel.height));
    list_->setPosition(content.origin);
    list_->setCheckLevel(0);
    addChild(list_, 10, kListName);
    list_->setItemList(ShopDataStore::getSelectableSaleList());
    std::weak_ptr<Node> weak = getSharedPtr();
    list_->setOnTouch([weak](const DataModelPtr& item) {
        if (auto self = std::dynamic_pointer_cast<ShopItemSelectScene>(weak.lock())) {
            self->onItem(item);
        }
    });
}

void ShopItemSelectScene::onBack()
{
    ScreenServices::navigator().changeShopSellScene(true);
}

void ShopItemSelectScene::onItem(const DataModelPtr& item)
{
    if (!item) {
        return;
    }
    UiServices::sounds().playButtonSE();
    list_->setItemSelect(item);
    int uid = item->getInt("uid");
    if (uid != shownUid_) {
        shownUid_ = uid;
        showPanel(item);
    }
}

void ShopItemSelectScene::showPanel(const DataModelPtr& item)
{
    Rect content = getContentRect();
    if (NodePtr old = getChildByName(kPanelName)) {
        old->setName("");
        old->runAction(Actions::sequence(
            Actions::moveBy(kSlideSeconds, Vec2(content.size.width, 0)), Actions::removeSelf()));
    }
    NodePtr panel = UIUtil::createItemPanel(item, nullptr);
    Size size = UIUtil::getItemPanelSize();
    // Starts one panel width left of its place and slides in.
    panel->setPosition(Vec2(content.getMidX() - size.width, content.getMaxY() - size.height / 2));
    panel->runAction(Actions::moveBy(kSlideSeconds, Vec2(size.width, 0)));
    addChild(panel, 20, kPanelName);
}

void ShopItemSelectScene::onHeaderSecond()
{
    std::vector<DataModelPtr> items = list_ ? list_->getSelectItems() : std::vector<DataModelPtr>{};
    if (items.empty()) {
        return;
    }
    ScreenDialogs::askYesNo(ShopDataStore::createSellText(items), "BT_YES", "BT_CANCEL", [items] {
        ShopDataStore::sellItems(items);
        ScreenServices::navigator().changeShopSellScene(false);
        UiServices::sounds().playSE2("shop");
    });
}
