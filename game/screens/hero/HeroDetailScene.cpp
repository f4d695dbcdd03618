/*
 * Lays out the current hero from top to bottom and turns taps and swipes into changes of the hero,
 * the party or the screen. build takes the hero from the data pool and the add methods place their
 * blocks. Handlers that open another screen first store what it needs in the pool, such as the
 * slot type or the mode, and then navigate. New equipment and a skill reset are shown by replacing
 * the whole scene through reload. Dialog answers and swipes arrive later, so their callbacks hold
 * the screen weakly and do nothing once it is gone.
 */
#include "game/screens/hero/HeroDetailScene.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/items/ShopDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UIParts.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMargin = 10.0f;
constexpr float kInfoHeight = 250.0f;
constexpr float kSlotSize = 110.0f;
constexpr float kRowStep = 130.0f;
// Equals the slot size, so on tablets the two equipment rows touch, while the normal step of 130
// leaves a gap of 20.
constexpr float kTabletRowStep = 110.0f;
constexpr float kSkillSize = 110.0f;
constexpr float kCaptionFont = 26.0f;

// A tap handler that plays the button sound and calls the screen while it still exists.
template <typename F> MenuItem::Callback onTap(HeroDetailScene* screen, F fn)
{
    return MenuScreen::tapTo(screen, fn);
}

NodePtr addCaption(const NodePtr& parent, const std::string& key, const Vec2& at)
{
    NodePtr label = UIParts::createLabel(UiServices::texts().getLanguage(key), kCaptionFont);
    // Anchored at the left middle, so the given point is where the text starts, whatever its
    // length in the current language.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 5);
    return label;
}

} // namespace

ScenePtr HeroDetailScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<HeroDetailScene> HeroDetailScene::create()
{
    auto screen = std::make_shared<HeroDetailScene>();
    screen->build();
    return screen;
}

void HeroDetailScene::reload()
{
    // The blocks are built from the hero's data once and don't follow it, so the scene is built
    // again from the pool's current hero.
    ScreenServices::navigator().replaceScene(createScene(), nullptr);
}

void HeroDetailScene::build()
{
    hero_ = GameDataPool::getInstance().getCurrentHero();
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();
    // Handlers such as onParty use hero_ without a check. Returning before the buttons and the
    // swipe are added keeps them out of reach when there is no hero.
    if (!hero_) {
        // The current hero is gone (deleted, or a damaged save): nothing to show but the way back.
        addCaption(getSharedPtr(), "HERO_EMPTY", Vec2(content.getMinX() + 20, content.getMidY()));
        return;
    }
    float top = content.getMaxY();
    NodePtr info = UIUtil::createHeroInfoPanel(
        hero_, Size(content.size.width - 2 * kMargin, kInfoHeight),
        onTap(this, [](HeroDetailScene& self) { self.showDetailText(); }));
    info->setPosition(Vec2(content.getMidX(), top - kMargin - kInfoHeight / 2));
    addChild(info, 5, "info");
    // Moves past the panel and its margins above and below: 250 + 20 = 270.
    top -= kInfoHeight + 2 * kMargin;
    addEquipment(content, top);
    float rowStep = UiServices::geometry().isTabletResolution() ? kTabletRowStep : kRowStep;
    // Must match the layout in addEquipment: 40 for the caption line plus two rows, 300 in all
    // with the normal step. A third row of slots would run into the skills.
    top -= 40 + 2 * rowStep;
    addSkills(content, top);
    // Placed from the bottom edge, independent of the running top.
    addActions(content, content.getMinY() + 45);
    addSwipe();
}

void HeroDetailScene::addEquipment(const Rect& content, float top)
{
    addCaption(getSharedPtr(), "LB_EQUIP", Vec2(content.getMinX() + 20, top - 15));
    MenuItemSpritePtr strong = UIUtil::createWindowButton48(
        UiServices::texts().getLanguage("BT_STRONG"), Size(200, 50), 24.0f, 16,
        onTap(this, [](HeroDetailScene& self) { self.onStrongest(); }));
    strong->setPosition(Vec2(content.getMaxX() - 110, top - 15));
    strong->setName(kStrongName);
    addChild(UIUtil::createMenu(strong), 5);

    float rowStep = UiServices::geometry().isTabletResolution() ? kTabletRowStep : kRowStep;
    std::vector<DataModelPtr> slots = CharacterDataStore::getEquipSlotData(hero_);
    MenuPtr menu = Menu::create();
    menu->setPosition(Vec2(0, 0));
    float columnWidth = content.size.width / kSlotsPerRow;
    for (size_t i = 0; i < slots.size(); ++i) {
        DataModelPtr slot = slots[i];
        // The handler keeps its own copy of the slot pointer, because the list of slots ends with
        // this method.
        MenuItemSpritePtr button = UIUtil::createItemMenuButton(
            slot, kSlotSize,
            onTap(this, [slot](HeroDetailScene& self) { self.onEquipSlot(slot); }));
        int row = static_cast<int>(i) / kSlotsPerRow;
        int column = static_cast<int>(i) % kSlotsPerRow;
        // The half column centres the button in its column. Row 0 is centred at top - 95, and with
        // the normal step row 1 follows at top - 225.
        button->setPosition(Vec2(content.getMinX() + columnWidth * (column + 0.5f),
                                 top - 40 - rowStep * row - kSlotSize / 2));
        button->setName("equip_" + std::to_string(i));
        menu->addChild(button);
    }
    addChild(menu, 5, "equipment");
}

void HeroDetailScene::addSkills(const Rect& content, float top)
{
    addCaption(getSharedPtr(), "LB_SKILL", Vec2(content.getMinX() + 20, top - 15));
    MenuItemSpritePtr reset = UIUtil::createWindowButton48(
        UiServices::texts().getLanguage("BT_RESET"), Size(200, 50), 24.0f, 16,
        onTap(this, [](HeroDetailScene& self) { self.onReset(); }));
    reset->setPosition(Vec2(content.getMaxX() - 110, top - 15));
    reset->setName(kResetName);
    addChild(UIUtil::createMenu(reset), 5);

    MenuPtr menu = Menu::create();
    menu->setPosition(Vec2(0, 0));
    std::vector<std::string> keys = SkillDataStoreV2::getSkillSlotKey();
    // One column per skill slot key, so the row adapts to the number of keys.
    float columnWidth = content.size.width / static_cast<float>(keys.size());
    std::string cls = hero_->getString("class");
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string key = keys[i];
        std::string id = hero_->getString(key);
        // An empty slot, or an id for which no skill is found, gets a plain button with the slot
        // type's name. Both kinds of button share the same tap handler.
        DataModelPtr skill = id.empty() ? nullptr : SkillDataStoreV2::getSkill(cls, id);
        auto tap = onTap(this, [key](HeroDetailScene& self) { self.onSlotSelect(key); });
        MenuItemSpritePtr button =
            skill ? UIUtil::createSkillMenuButton(skill, kSkillSize, tap)
                  : UIUtil::createWindowButton48(SkillDataStoreV2::getSkillTypeName(key),
                                                 Size(kSkillSize, kSkillSize), 20.0f, 16, tap);
        button->setPosition(
            Vec2(content.getMinX() + columnWidth * (i + 0.5f), top - 40 - kSkillSize / 2 - 10));
        button->setName(kSkillButtonPrefix + std::to_string(i));
        menu->addChild(button);
    }
    addChild(menu, 5, "skills");
}

void HeroDetailScene::addActions(const Rect& content, float y)
{
    // A negative index means the hero isn't in the party. This decides the label of the first
    // button and whether deleting is offered.
    bool inParty = GameDataPool::getInstance().getPartyIndex(hero_) >= 0;
    // A third of the width even when there are just two buttons, so they keep their places whether
    // or not the delete button is there. At a content width of 630 a button is 205 wide and the
    // next starts 210 further on.
    float width = content.size.width / 3 - 5;
    struct Action
    {
        const char* key;
        const char* name;
        void (HeroDetailScene::*fn)();
    };
    std::vector<Action> actions = {
        {inParty ? "BT_PARTY_OUT" : "BT_PARTY_IN", kPartyName, &HeroDetailScene::onParty},
        {"BT_EDIT", kEditName, &HeroDetailScene::onEdit},
    };
    // A hero in the party can't be deleted from here, and onDelete checks this again when the
    // question is answered.
    if (!inParty) {
        actions.push_back({"BT_DELETE", kDeleteName, &HeroDetailScene::onDelete});
    }
    MenuPtr menu = Menu::create();
    menu->setPosition(Vec2(0, 0));
    for (size_t i = 0; i < actions.size(); ++i) {
        // Copied out of the local list, which no longer exists when the button is tapped.
        auto fn = actions[i].fn;
        MenuItemSpritePtr button = UIUtil::createWindowButton48(
            UiServices::texts().getLanguage(actions[i].key), Size(width, 70), 26.0f,
            i == 2 ? 3 : 16, onTap(this, [fn](HeroDetailScene& self) { (self.*fn)(); }));
        button->setPosition(Vec2(content.getMinX() + (width + 5) * i + width / 2 + 2.5f, y));
        button->setName(actions[i].name);
        menu->addChild(button);
    }
    addChild(menu, 5, "actions");
}

void HeroDetailScene::addSwipe()
{
    // A node over everything that watches every touch without taking it from the buttons.
    NodePtr watcher = Node::create();
    addChild(watcher, 1000, "swipe");
    auto listener = std::make_shared<TouchListener>();
    listener->swallow = false;
    // A listener has to accept the touch at its start to be told about its end.
    listener->onBegan = [](const Touch&) { return true; };
    // The dispatcher holds the listener, so a strong pointer in it could keep the screen alive
    // after it has been replaced.
    std::weak_ptr<Node> weak = getSharedPtr();
    listener->onEnded = [weak](const Touch& touch) {
        auto self = std::dynamic_pointer_cast<HeroDetailScene>(weak.lock());
        if (!self) {
            return;
        }
        double seconds = Director::getInstance().getTotalTime() - touch.startTime;
        // A step of 0 means the touch was no swipe, and nothing happens.
        if (int step = swipeStep(touch.startLocation, touch.location, seconds)) {
            self->onHeroChange(step);
        }
    };
    Director::getInstance().getTouchDispatcher().addListener(watcher.get(), listener);
}

int HeroDetailScene::swipeStep(const Vec2& start, const Vec2& end, double seconds)
{
    float dx = end.x - start.x;
    float dy = end.y - start.y;
    // The touch must be quick, long enough sideways and nearly level. A distance of exactly
    // kSwipeMinX is still too short and a drift of exactly kSwipeMaxY already too much, while
    // exactly kSwipeSeconds is still in time.
    if (seconds > kSwipeSeconds || std::fabs(dx) <= kSwipeMinX || std::fabs(dy) >= kSwipeMaxY) {
        return 0;
    }
    // Moving the finger left brings the next hero, moving it right the previous one: from x 500 to
    // 300 dx is -200, which gives 1 if that is beyond the minimum.
    return dx < 0 ? 1 : -1;
}

void HeroDetailScene::showDetailText()
{
    std::string text;
    for (const std::string& line : CharacterDataStore::getHeroDetailText(hero_)) {
        // The break goes in front of a line once there is text, so the result doesn't end with an
        // empty line.
        text += (text.empty() ? "" : "\n") + line;
    }
    ScreenDialogs::showText(text);
}

void HeroDetailScene::onBack()
{
    // Any value other than 1 leads to the top screen. onHeroChange sets 0, so after a swipe back
    // no longer returns to the hero list.
    if (GameDataPool::getInstance().getInt("detail_back") == 1) {
        ScreenServices::navigator().changeHeroScene(true, HeroSelectScene::kModeList);
    } else {
        ScreenServices::navigator().changeTopScene(true);
    }
}

void HeroDetailScene::onEquipSlot(const DataModelPtr& slotItem)
{
    // The pool's setters take the value first and the key second. A null slot item is stored as
    // type 0.
    GameDataPool::getInstance().setInt(slotItem ? slotItem->getInt("type") : 0,
                                       "current_equip_type");
    ScreenServices::navigator().changeEquipSelectScene(false);
}

void HeroDetailScene::onStrongest()
{
    // Changes the equipment of hero_ first, since the reload then draws the slots from the new
    // state.
    CharacterDataStore::setSaikyoEquipment(hero_);
    UiServices::sounds().playSE2("equip");
    reload();
}

void HeroDetailScene::onSlotSelect(const std::string& slot)
{
    // Stored before the change of screen, so the chosen slot is in the pool when the skill screen
    // opens.
    GameDataPool::getInstance().setString(slot, "select_skill_slot");
    ScreenServices::navigator().changeSkillCustomV2Scene(false);
}

void HeroDetailScene::onReset()
{
    // Used for the text of the question. Without a shop entry the message shows the currency word
    // with no number.
    DataModelPtr entry = ShopDataStore::getShopInfo("add_reset");
    std::string cost =
        (entry ? entry->getString("cost") : std::string()) + UiServices::texts().getLanguage("DIA");
    std::string message =
        BaseUtility::replace(UiServices::texts().getLanguage("DL_SKILL_RESET"), "$COST$", cost);
    std::weak_ptr<Node> weak = getSharedPtr();
    ScreenDialogs::askYesNo(message, "BT_YES", "BT_CANCEL", [weak] {
        auto self = std::dynamic_pointer_cast<HeroDetailScene>(weak.lock());
        if (!self) {
            return;
        }
        // A hero that never learned a skill has nothing to reset: it is not charged.
        if (!self->hero_->getData("custom")) {
            return;
        }
        // Payment comes before the reset, so a failed purchase leaves the skills untouched.
        if (!ShopDataStore::buyItem("add_reset")) {
            ScreenDialogs::showNotice("DL_COST2");
            return;
        }
        SkillDataStoreV2::resetCustomV2(self->hero_);
        UiServices::sounds().playSE2("shop");
        reload();
    });
}

void HeroDetailScene::onParty()
{
    GameDataPool& pool = GameDataPool::getInstance();
    // The same call serves both labels of the button, joining and leaving; there is no separate
    // branch here. The clamp keeps the party place within 0 to 3.
    pool.setPartyHero(hero_->getString("uid"),
                      std::clamp(pool.getInt("current_party_index"), 0, 3));
    ScreenServices::navigator().changeTopScene(false);
}

void HeroDetailScene::onEdit()
{
    // HeroCreateScene reads this while it is being built, so it must be set before navigating.
    // With 1 it loads the current hero instead of starting a new one.
    GameDataPool::getInstance().setInt(1, "create_mode");
    ScreenServices::navigator().changeHeroCreateScene(false);
}

void HeroDetailScene::onDelete()
{
    std::weak_ptr<Node> weak = getSharedPtr();
    ScreenDialogs::askYesNo(
        UiServices::texts().getLanguage("DL_CHARA_DELETE"), "BT_YES", "BT_CANCEL", [weak] {
            auto self = std::dynamic_pointer_cast<HeroDetailScene>(weak.lock());
            // Looked up again at the time of the answer, since the party may have changed after
            // the button was built.
            if (!self || GameDataPool::getInstance().getPartyIndex(self->hero_) >= 0) {
                return;
            }
            GameDataPool::getInstance().deleteHero(self->hero_);
            // The locked pointer keeps the screen alive through this call, and onBack doesn't need
            // the deleted hero.
            self->onBack();
        });
}

void HeroDetailScene::onHeroChange(int step)
{
    GameDataPool& pool = GameDataPool::getInstance();
    std::vector<DataModelPtr> heroes = pool.getAllHero();
    // Matches by uid rather than by pointer, so it doesn't matter whether the pool hands out the
    // same object as hero_.
    auto found = std::find_if(heroes.begin(), heroes.end(), [this](const DataModelPtr& h) {
        return h && hero_ && h->getInt("uid") == hero_->getInt("uid");
    });
    if (found == heroes.end()) {
        return;
    }
    // Signed, so that stepping back from the first hero gives -1 instead of wrapping. The ends
    // aren't joined: with three heroes, a step of 1 from index 2 gives 3 and the swipe is ignored.
    long next = (found - heroes.begin()) + step;
    if (next < 0 || next >= static_cast<long>(heroes.size())) {
        return;
    }
    pool.setInt(0, "detail_back");
    // Must come before the change of screen, because the new detail screen takes its hero from the
    // pool in build.
    pool.setCurrentHero(heroes[static_cast<size_t>(next)]->getInt("uid"));
    // Going to the previous hero passes true, the value the back handlers also use; going to the
    // next passes false.
    ScreenServices::navigator().changeHeroDetailScene(step < 0);
}
