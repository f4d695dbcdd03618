/*
 * Shows a grid of records, either the player's heroes or the selectable classes, and turns a tap
 * into the move to the next screen. mode_ is settled in create() before build() runs, and it then
 * decides the record source, the add button and where onBack() and onSelect() lead. The next
 * screen gets its input through GameDataPool, so onSelect() writes there before it calls the
 * navigator.
 */
#include "game/screens/hero/HeroSelectScene.h"

#include "game/rules/characters/CharacterDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/hero/HeroScrollView.h"
#include "game/state/GameDataPool.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kAddButtonHeight = 90.0f;
constexpr float kMargin = 12.0f;

} // namespace

ScenePtr HeroSelectScene::createScene(int mode)
{
    return wrapInScene(create(mode));
}

std::shared_ptr<HeroSelectScene> HeroSelectScene::create(int mode)
{
    auto screen = std::make_shared<HeroSelectScene>();
    // Modes other than kModeClass fall back to the list, so a passed 1 is stored as 0.
    screen->mode_ = mode == kModeClass ? kModeClass : kModeList;
    // build() uses getSharedPtr() for the party tip, so it runs here, once a shared pointer owns
    // the screen, and not in a constructor.
    screen->build();
    return screen;
}

void HeroSelectScene::build()
{
    initMenuScreen(kHeaderType, 0);
    Rect content = getContentRect();
    bool classMode = mode_ == kModeClass;
    float listBottom = content.getMinY();
    if (!classMode) {
        // The add button stands below the grid, within reach of a thumb.
        MenuItemSpritePtr add = UIUtil::createWindowButton(
            UiServices::texts().getLanguage("BT_ADD_HERO"),
            Size(content.size.width - 2 * kMargin, kAddButtonHeight), 36.0f, 23, [this](MenuItem*) {
                playButtonSound();
                onAdd();
            });
        add->setPosition(
            Vec2(content.getMidX(), content.getMinY() + kMargin + kAddButtonHeight / 2));
        add->setName(kAddName);
        addChild(UIUtil::createMenu(add), 10);
        // The grid starts above the button and its two margins: 90 + 2 * 12 = 114 units up.
        listBottom += kAddButtonHeight + 2 * kMargin;
    }
    std::vector<DataModelPtr> list =
        classMode ? CharacterDataStore::getClassList() : GameDataPool::getInstance().getAllHero();
    // One more margin stays free at the top: content 1000 high leaves 874 for the hero list and
    // 988 for the class choice.
    Size size(content.size.width, content.getMaxY() - listBottom - kMargin);
    auto view = HeroScrollView::create(list, size, classMode, [this](const DataModelPtr& record) {
        playButtonSound();
        onSelect(record);
    });
    view->setPosition(Vec2(content.getMinX(), listBottom));
    addChild(view, 5, kListName);
    if (!classMode && ScreenServices::session().isTutorialPartyIn()) {
        UIUtil::addTips(getSharedPtr(), UiServices::texts().getLanguage("TIPS_PARTY"),
                        Vec2(content.getMaxX() - 50, listBottom + 50));
    }
}

void HeroSelectScene::onBack()
{
    if (mode_ == kModeClass) {
        ScreenServices::navigator().changeHeroScene(true, kModeList);
    } else {
        ScreenServices::navigator().changeTopScene(true);
    }
}

void HeroSelectScene::onAdd()
{
    // The limit is tested before the class choice opens: eight heroes let the player go on, nine
    // bring the notice.
    if (static_cast<int>(GameDataPool::getInstance().getAllHero().size()) >= kMaxHeroes) {
        ScreenDialogs::showNotice("DL_CHARA_LIMIT");
        return;
    }
    ScreenServices::navigator().changeHeroScene(false, kModeClass);
}

void HeroSelectScene::onSelect(const DataModelPtr& record)
{
    GameDataPool& pool = GameDataPool::getInstance();
    if (mode_ == kModeClass) {
        pool.setInt(0, "create_mode");
        pool.setString(record->getString("class"), "create_hero");
        ScreenServices::navigator().changeHeroCreateScene(false);
        return;
    }
    pool.setCurrentHero(record->getInt("uid"));
    ScreenServices::navigator().changeHeroDetailScene(false);
}
