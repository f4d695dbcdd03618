/*
 * Lets the player choose an item of one equipment type for the current hero. build fills the list,
 * touching an item slides in its panel, and the panel's button leads to onEquip, which checks the
 * level, equips the item and goes back to the hero's details. The hero is fixed in hero_ when the
 * screen is built, whereas the item travels from the panel by uid and is looked up again at the
 * tap. shownUid_ and panel_ belong together and describe the panel now in view.
 */
#include "game/screens/equip/ItemEquipSelectScene.h"

#include "engine/actions/Actions.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

ScenePtr ItemEquipSelectScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<ItemEquipSelectScene> ItemEquipSelectScene::create()
{
    auto screen = std::make_shared<ItemEquipSelectScene>();
    screen->build();
    return screen;
}

std::vector<DataModelPtr> ItemEquipSelectScene::getEquipCandidates(const DataModelPtr& hero,
                                                                   int type)
{
    if (!hero) {
        return {};
    }
    std::vector<DataModelPtr> items = ItemDataStore::getEmptyEquipItem(
        type, CharacterDataStore::getEquipCategory(hero->getString("class")), false);
    // The item now worn heads the list; when nothing of this type is worn, the list holds only the
    // free items.
    if (DataModelPtr worn = CharacterDataStore::getEquipItemAtType(hero, type)) {
        items.insert(items.begin(), worn);
    }
    return items;
}

void ItemEquipSelectScene::build()
{
    hero_ = GameDataPool::getInstance().getCurrentHero();
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();
    Size panel = UIUtil::getItemPanelSize();
    panelArea_ = Rect(content.getMinX(), content.getMinY(), content.size.width, panel.height);
    // The panel's strip at the bottom is kept free from the start: a content 800 high with a panel
    // of 200 leaves the list 600, beginning 200 up.
    list_ = ItemListLayer::create(Size(content.size.width, content.size.height - panel.height));
    list_->setPosition(Vec2(content.getMinX(), content.getMinY() + panel.height));
    list_->setCheckLevel(hero_ ? hero_->getInt("level") : 0);
    // The screen holds the list and the list holds this handler, so a strong pointer would keep
    // the screen alive for good.
    std::weak_ptr<Node> weak = getSharedPtr();
    list_->setOnTouch([weak](const DataModelPtr& item) {
        if (auto self = std::dynamic_pointer_cast<ItemEquipSelectScene>(weak.lock())) {
            self->showItemDetail(item);
        }
    });
    list_->setItemList(
        getEquipCandidates(hero_, GameDataPool::getInstance().getInt("current_equip_type")));
    addChild(list_, 5, kListName);
}

void ItemEquipSelectScene::showItemDetail(const DataModelPtr& item)
{
    // Touching the item already on show changes nothing, so its panel does not slide in again.
    if (!item || item->getInt("uid", -1) == shownUid_) {
        return;
    }
    float width = panelArea_.size.width;
    // The old panel removes itself after sliding out to the left, while the new one is already
    // coming in from the right.
    if (panel_) {
        panel_->runAction(Actions::sequence(Actions::moveBy(kSlideSeconds, Vec2(-width, 0)),
                                            Actions::removeSelf()));
        panel_ = nullptr;
    }
    shownUid_ = item->getInt("uid", -1);
    std::weak_ptr<Node> weak = getSharedPtr();
    // Copied so that the button keeps to its own item, even if it is tapped on a panel sliding out
    // after shownUid_ has changed.
    int uid = shownUid_;
    panel_ = UIUtil::createItemPanel(item, [weak, uid](MenuItem*) {
        auto self = std::dynamic_pointer_cast<ItemEquipSelectScene>(weak.lock());
        if (!self) {
            return;
        }
        playButtonSound();
        // The worn item is not in the bag: it is looked up on the hero as well.
        DataModelPtr chosen = GameDataPool::getInstance().getItem(uid);
        if (!chosen && self->hero_) {
            for (const DataModelPtr& worn : CharacterDataStore::getEquipItemList(self->hero_)) {
                // The fallback -2 differs from the -1 above, so an item without a uid never
                // matches a panel whose item had none.
                if (worn->getInt("uid", -2) == uid) {
                    chosen = worn;
                }
            }
        }
        self->onEquip(chosen);
    });
    Vec2 centre(panelArea_.getMidX(), panelArea_.getMidY());
    panel_->setPosition(centre + Vec2(width, 0));
    panel_->runAction(Actions::moveTo(kSlideSeconds, centre));
    addChild(panel_, 6, kPanelName);
}

void ItemEquipSelectScene::onEquip(const DataModelPtr& item)
{
    // A uid found neither in the bag nor on the hero arrives as null and ends here.
    if (!item || !hero_) {
        return;
    }
    // Reaching the required level is enough: a hero of level 10 may wear an item for 10, while one
    // of level 9 gets the notice and stays on this screen.
    if (hero_->getInt("level") < ItemDataStore::getRequiredLevel(item)) {
        ScreenDialogs::showNotice("DL_REQ_LV");
        return;
    }
    UiServices::sounds().playSE2("equip");
    CharacterDataStore::equipItem(hero_, item);
    ScreenServices::navigator().changeHeroDetailScene(false);
}

void ItemEquipSelectScene::onBack()
{
    ScreenServices::navigator().changeHeroDetailScene(true);
}
