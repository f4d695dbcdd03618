/*
 * Draws the home screen from the bottom up: the party, map and menu rows each take the y they
 * start at and return their top edge, and the dungeon buttons fill the space that remains. rebuild
 * clears the screen and draws it again from GameDataPool and StageDataStore, which is also how a
 * change of map becomes visible. The taps on dungeons and party slots leave their choice in the
 * pool first and then ask the navigator for the next screen, so the pool is what carries the
 * choice across.
 */
#include "game/screens/dungeon/DungeonSelectScene.h"

#include "engine/render/Sprite.h"
#include "game/data/BaseUtility.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/screens/common/ScreenDialogs.h"
#include "game/screens/common/ScreenServices.h"
#include "game/state/GameDataPool.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>

namespace {

constexpr int kPartySlots = GameDataPool::kPartySize;
constexpr float kMargin = 16.0f;
constexpr float kGap = 12.0f;
constexpr float kMaxDungeonHeight = 150.0f;
constexpr float kMenuRowHeight = 96.0f;
constexpr float kMapRowHeight = 72.0f;
constexpr float kPartyRowHeight = 150.0f;
constexpr int kMenuScheme = 23;
constexpr const char* kUnlockNoticeKey = "dg_unlock_notif";

std::string text(const std::string& key)
{
    return UiServices::texts().getLanguage(key);
}

// The window style of a frame picture of the 120-pixel set, or the colour scheme when the
// picture is not one of the set.
int frameStyle(const std::string& frameFile, int scheme)
{
    int style = TesselAssetsFactory::findImage(frameFile);
    return style >= 0 ? style : scheme;
}

// A "?" tip over the buttons of the rows (which lie at z 10).
void addTip(const NodePtr& screen, const std::string& tip, const Vec2& position)
{
    if (MenuPtr tips = UIUtil::addSmallTips(screen, tip, position)) {
        tips->setLocalZOrder(30);
    }
}

} // namespace

ScenePtr DungeonSelectScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<DungeonSelectScene> DungeonSelectScene::create()
{
    auto screen = std::make_shared<DungeonSelectScene>();
    // Building asks for getSharedPtr, so it runs on the finished shared object and not in a
    // constructor.
    screen->rebuild();
    return screen;
}

int DungeonSelectScene::getMapScheme(int mapId)
{
    return mapId == 1 ? 94 : mapId == 2 ? 83 : 89;
}

// A level other than 1 and 2 gets the frame of level 0.
std::string DungeonSelectScene::getDungeonFrame(int level)
{
    return level == 1 ? kFrameLevel1 : level == 2 ? kFrameLevel2 : kFrameLevel0;
}

void DungeonSelectScene::rebuild()
{
    // The calls below add everything anew; without this a change of map would lay a second set of
    // buttons over the first.
    removeAllChildren();
    addBackground();
    initMenuScreen(kHeaderType, kNoMenuBG);
    Rect content = getContentRect();
    // Each row stands on the one before, so the order is fixed. With the content starting at y 0
    // the party runs from 16 to 166, the maps from 178 to 250 and the menu from 262 to 358, and
    // the dungeons get the space from 370 up.
    float partyTop = addPartyRow(content.getMinY() + kMargin);
    float mapTop = addMapRow(partyTop + kGap);
    float menuTop = addMenuRow(mapTop + kGap);
    addDungeonButtons(content.getMaxY() - kMargin, menuTop + kGap);
}

void DungeonSelectScene::onEnterTransitionDidFinish()
{
    MenuScreen::onEnterTransitionDidFinish();
    GameDataPool& pool = GameDataPool::getInstance();
    if (!pool.has(kUnlockNoticeKey)) {
        return;
    }
    // Read before the key is removed below. Index 0 is a real dungeon, so the fallback for no
    // dungeon is -1.
    std::string notice = getUnlockNotice(pool.getInt(kUnlockNoticeKey, -1));
    // Taken before it is shown and kept so: the announcement is made once, even when the game
    // ends with the dialog open.
    pool.remove(kUnlockNoticeKey);
    ScreenServices::session().saveData();
    // An index that fits no dungeon gives an empty text: the key is used up all the same, but no
    // dialog opens.
    if (!notice.empty()) {
        ScreenDialogs::showText(notice);
    }
}

std::string DungeonSelectScene::getUnlockNotice(int index)
{
    std::vector<DataModelPtr> dungeons = StageDataStore::getDungeonAll();
    // The index was stored earlier, so it is checked against the list as it is now. It counts over
    // the dungeons of all maps, unlike the positions in currentDungeons.
    if (index < 0 || index >= static_cast<int>(dungeons.size()) || !dungeons[index]) {
        return "";
    }
    // The name in the data is itself a text key, so it is looked up as well before it takes the
    // place of $DG$.
    return BaseUtility::replace(text("DL_DG_UNLOCK"), "$DG$",
                                text(dungeons[index]->getString("name")));
}

void DungeonSelectScene::addBackground()
{
    // initMenuScreen lays the grey first; the corridor goes over it (z 1), the rest above.
    SpritePtr picture = Sprite::create(kBackgroundFile);
    // A picture without height is treated like a missing one, as the scale below divides by the
    // height.
    if (!picture || picture->getContentSize().height <= 0) {
        return;
    }
    Rect content = UiServices::geometry().mainContentRect();
    picture->setAliased(true);
    // Fitted by height alone, which keeps the proportions: a picture 400 high in a content of 800
    // is doubled both ways, whatever width that gives.
    picture->setScale(content.size.height / picture->getContentSize().height);
    picture->setColor(Color3B(200, 200, 200));
    picture->setPosition(Vec2(content.getMidX(), content.getMidY()));
    addChild(picture, 1);
}

std::vector<DungeonSelectScene::DungeonEntry> DungeonSelectScene::currentDungeons() const
{
    DataModelPtr map = GameDataPool::getInstance().getCurrentMap();
    // Without a current map the screen shows map 1. addDungeonButtons falls back to the same id
    // for the colours, so the two must change together.
    int mapId = map ? map->getInt("id") : 1;
    std::vector<DataModelPtr> all = StageDataStore::getDungeonAll();
    std::vector<bool> unlock = StageDataStore::getUnlockState();
    std::vector<DungeonEntry> entries;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->getInt("map") == mapId) {
            // The flags follow the full list, so they are read with i and not with the position in
            // entries. A dungeon past the end of the flags counts as locked.
            entries.push_back({all[i], i < unlock.size() && unlock[i]});
        }
    }
    return entries;
}

// Fills the space between bottom and top in two columns, row by row from the top. Returns the
// lower edge of the grid, which lies above bottom when the height limit leaves room, or bottom
// itself for a map without dungeons.
float DungeonSelectScene::addDungeonButtons(float top, float bottom)
{
    std::vector<DungeonEntry> entries = currentDungeons();
    // Also keeps rows from being 0 below, where the height is divided by it.
    if (entries.empty()) {
        return bottom;
    }
    DataModelPtr map = GameDataPool::getInstance().getCurrentMap();
    int scheme = getMapScheme(map ? map->getInt("id") : 1);
    std::string frame = getDungeonFrame(GameDataPool::getInstance().getLevel());
    Rect content = getContentRect();
    // Rounded up, so an odd dungeon gets a row of its own: five make (5 + 1) / 2 = 3 rows.
    int rows = static_cast<int>((entries.size() + 1) / 2);
    // Three rows in a space of 400 get (400 - 24) / 3, about 125 each. In a space of 600 they
    // would get 192 and are held at 150.
    float height = std::min(kMaxDungeonHeight, (top - bottom - kGap * (rows - 1)) / rows);
    float width = (content.size.width - 2 * kMargin - kGap) / 2;
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "dungeon_menu");
    for (size_t i = 0; i < entries.size(); ++i) {
        const DungeonEntry& entry = entries[i];
        int row = static_cast<int>(i / 2);
        // True for the last button of an odd count, which is centred: of five, i = 4 is even and
        // last. Of four, i = 3 is last but odd and stays in the right column.
        bool alone = i % 2 == 0 && i + 1 == entries.size();
        float x = alone ? content.getMidX()
                        : content.getMinX() + kMargin + width / 2 + (i % 2) * (width + kGap);
        float y = top - height / 2 - row * (height + kGap);
        std::string title = entry.unlocked
                                ? UiServices::texts().getLanguage(entry.dungeon->getString("name"))
                                : kLockedTitle;
        // The subtitle appears for a locked dungeon too; only the title is hidden. An empty key is
        // not looked up.
        std::string subKey = entry.dungeon->getString("sub_name");
        std::string sub = subKey.empty() ? "" : UiServices::texts().getLanguage(subKey);
        // Copied for the tap handler, because entry refers into a local list that is gone by the
        // time of a tap.
        DataModelPtr dungeon = entry.dungeon;
        bool unlocked = entry.unlocked;
        MenuItemSpritePtr button =
            UIUtil::createSubTextButton(title, sub, frameStyle(frame, scheme), Size(width, height),
                                        tapTo(this, [dungeon, unlocked](DungeonSelectScene& self) {
                                            self.onDungeon(dungeon, unlocked);
                                        }));
        button->setPosition(Vec2(x, y));
        button->setName(kDungeonButtonPrefix + std::to_string(i));
        menu->addChild(button);
        if (i == 0 && ScreenServices::session().isTutorialDungeonIn()) {
            addTip(getSharedPtr(), text("TIPS_DUNGEON"),
                   Vec2(x + width / 2 - 24.0f, y + height / 2 - 20.0f));
        }
    }
    return top - rows * height - (rows - 1) * kGap;
}

float DungeonSelectScene::addMenuRow(float bottom)
{
    Rect content = getContentRect();
    // Each string does three jobs: it is the text key of the caption, the name of the button and
    // the value onMenu compares with.
    const char* keys[] = {kShopButtonName, kRankingButtonName, kSettingButtonName};
    float width = (content.size.width - 2 * kMargin - 2 * kGap) / 3;
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "menu_row");
    for (int i = 0; i < 3; ++i) {
        std::string key = keys[i];
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            text(key), "", frameStyle(kMenuFrame, kMenuScheme), Size(width, kMenuRowHeight),
            tapTo(this, [key](DungeonSelectScene& self) { self.onMenu(key); }));
        button->setPosition(Vec2(content.getMinX() + kMargin + width / 2 + i * (width + kGap),
                                 bottom + kMenuRowHeight / 2));
        button->setName(key);
        if (key == kRankingButtonName && !GameDataPool::getInstance().isRadarUnlock()) {
            button->setEnabled(false);
        }
        menu->addChild(button);
    }
    return bottom + kMenuRowHeight;
}

float DungeonSelectScene::addMapRow(float bottom)
{
    std::vector<DataModelPtr> normal = StageDataStore::getNormalMapList();
    std::vector<int> unlock = StageDataStore::getMapUnlockState();
    std::vector<DataModelPtr> radar = StageDataStore::getRadarMapList();
    int open = static_cast<int>(std::count(unlock.begin(), unlock.end(), 1));
    bool rankingLocked = !GameDataPool::getInstance().isRadarUnlock();
    // With a single map open and the ranking locked there is nothing to switch to, so the row is
    // left out. The second test also keeps the width below from being divided by a count of 0.
    if ((open == 1 && rankingLocked) || normal.size() + radar.size() == 0) {
        // Takes back the gap rebuild added, so the menu row moves into the free place: with the
        // party's top at 166, bottom is 178, this returns 166 and the menu starts at 178.
        return bottom - kGap;
    }
    std::vector<DataModelPtr> maps = normal;
    // The normal maps must come first: the loop uses i as an index into unlock for them.
    maps.insert(maps.end(), radar.begin(), radar.end());
    Rect content = getContentRect();
    float count = static_cast<float>(maps.size());
    float width = (content.size.width - 2 * kMargin - (count - 1) * kGap) / count;
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "map_row");
    for (size_t i = 0; i < maps.size(); ++i) {
        int id = maps[i]->getInt("id");
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            text(maps[i]->getString("name")), "", getMapScheme(id), Size(width, kMapRowHeight),
            tapTo(this, [id](DungeonSelectScene& self) { self.onMap(id); }));
        button->setPosition(Vec2(content.getMinX() + kMargin + width / 2 + i * (width + kGap),
                                 bottom + kMapRowHeight / 2));
        button->setName(kMapButtonPrefix + std::to_string(id));
        // Radar maps have no flag here and stay enabled. A normal map past the end of the flags is
        // treated as locked.
        if (i < normal.size() && (i >= unlock.size() || unlock[i] == 0)) {
            button->setEnabled(false);
        }
        menu->addChild(button);
    }
    return bottom + kMapRowHeight;
}

float DungeonSelectScene::addPartyRow(float bottom)
{
    GameDataPool& pool = GameDataPool::getInstance();
    Rect content = getContentRect();
    // With four slots, a content 640 wide leaves 640 - 32 - 36 = 572, which is 143 for each.
    float width = (content.size.width - 2 * kMargin - (kPartySlots - 1) * kGap) / kPartySlots;
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "party_row");
    bool partyTip = ScreenServices::session().isTutorialPartyIn();
    for (int slot = 0; slot < kPartySlots; ++slot) {
        // An empty slot has no hero but still gets its button, since tapping it is how onParty
        // leads to the hero list.
        DataModelPtr hero = pool.getPartyHero(slot);
        MenuItemSpritePtr button = UIUtil::createHeroMenuButton(
            hero, Size(width, kPartyRowHeight),
            tapTo(this, [slot](DungeonSelectScene& self) { self.onParty(slot); }));
        Vec2 centre(content.getMinX() + kMargin + width / 2 + slot * (width + kGap),
                    bottom + kPartyRowHeight / 2);
        button->setPosition(centre);
        button->setName(kPartyButtonPrefix + std::to_string(slot));
        menu->addChild(button);
        if (!hero && partyTip) {
            addTip(getSharedPtr(), text("TIPS_PARTY"),
                   centre + Vec2(0, kPartyRowHeight / 2 - 10.0f));
        }
    }
    return bottom + kPartyRowHeight;
}

void DungeonSelectScene::onDungeon(const DataModelPtr& dungeon, bool unlocked)
{
    // The button of a locked dungeon is not disabled, so a tap on it does arrive and ends here.
    if (!unlocked || !dungeon) {
        return;
    }
    GameDataPool& pool = GameDataPool::getInstance();
    // Both values have to be in the pool before the screen changes, as the floor screen works on
    // the dungeon in dg_id.
    pool.setInt(0, "dg_floor");
    pool.setString(dungeon->getString("id"), "dg_id");
    ScreenServices::navigator().changeFloorSelectScene(false);
}

void DungeonSelectScene::onMenu(const std::string& which)
{
    if (which == kShopButtonName) {
        ScreenServices::navigator().changeShopTopScene(false);
    } else if (which == kRankingButtonName) {
        // The same condition disables the button in addMenuRow; it is asked again here because
        // onMenu is public and can be called without a tap.
        if (GameDataPool::getInstance().isRadarUnlock()) {
            ScreenServices::navigator().changeRankingScene(false, 0, true);
        }
    } else if (which == kSettingButtonName) {
        ScreenServices::navigator().changeSettingScene(false);
    }
}

void DungeonSelectScene::onMap(int mapId)
{
    GameDataPool::getInstance().setCurrentMap(mapId);
    // Rebuilt in the next frame: the tapped button's menu is still handling the touch.
    scheduleOnce([this](float) { rebuild(); }, 0.0f, "rebuild");
}

void DungeonSelectScene::onParty(int slot)
{
    GameDataPool& pool = GameDataPool::getInstance();
    // Stored for a filled and an empty slot alike, since neither screen change below passes the
    // slot on.
    pool.setInt(slot, "current_party_index");
    DataModelPtr hero = pool.getPartyHero(slot);
    // Both branches write detail_back, 0 for a filled slot and 1 for an empty one; otherwise the
    // value of an earlier tap would remain in the pool.
    if (hero) {
        pool.setInt(0, "detail_back");
        pool.setCurrentHero(hero->getInt("uid"));
        ScreenServices::navigator().changeHeroDetailScene(false);
    } else {
        pool.setInt(1, "detail_back");
        ScreenServices::navigator().changeHeroScene(false, 0);
    }
}
