/*
 * Lets the player choose where a run of the stored dungeon begins, then hands the choice to the
 * session. build looks up the dungeon by dg_id and shows either a few start points (the entrance
 * and floors after bosses) or, for a rift dungeon, a scrolling list of levels. Taps arrive at
 * onStartPoint or onRiftLevel, and both end in startRun, which refuses an empty party. Labels and
 * taps apply the same progress rule, so a button titled as locked also does nothing.
 */
#include "game/screens/dungeon/DungeonFloorSelectScene.h"

#include "engine/ui/ScrollView.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/state/GameDataPool.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/DialogPresenter.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>

namespace {

constexpr float kButtonWidth = 440.0f;
constexpr float kButtonHeight = 130.0f;
constexpr float kRiftButtonHeight = 110.0f;
constexpr float kGap = 20.0f;
constexpr int kRiftScheme = 89;
constexpr float kTitleHeight = 70.0f;

} // namespace

ScenePtr DungeonFloorSelectScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<DungeonFloorSelectScene> DungeonFloorSelectScene::create()
{
    auto screen = std::make_shared<DungeonFloorSelectScene>();
    // Runs after make_shared because the frame and the button callbacks call getSharedPtr, which
    // needs the screen to have an owner.
    screen->build();
    return screen;
}

std::vector<int> DungeonFloorSelectScene::getStartPoints(const DataModelPtr& dungeon)
{
    // The entrance comes first, so the list is never empty, and it counts towards kStartPoints.
    // Bosses beyond that limit are left out.
    std::vector<int> points{0};
    std::vector<int> bosses = StageDataStore::getBossFloor(dungeon);
    for (size_t i = 0; i < bosses.size() && points.size() < kStartPoints; ++i) {
        points.push_back(bosses[i]);
    }
    return points;
}

std::string DungeonFloorSelectScene::getStartLabel(int index, int bossFloor, int progress)
{
    if (index == 0) {
        return UiServices::texts().getLanguage("BT_ENTRANCE");
    }
    // A boss floor equal to the progress is open: with boss floor 9, progress 8 is locked and
    // progress 9 is not.
    if (bossFloor > progress) {
        return DungeonSelectScene::kLockedTitle;
    }
    // Floors count from 0 and the run starts on the one after the boss. Boss floor 9 starts floor
    // 10, which players read as 11F.
    return std::to_string(bossFloor + 2) + "F";
}

void DungeonFloorSelectScene::build()
{
    GameDataPool& pool = GameDataPool::getInstance();
    dungeon_ = StageDataStore::getDungeonInfo(pool.getString("dg_id"));
    bool rift = dungeon_ && dungeon_->getInt("rift") != 0;
    // Comes before any use of getContentRect, which needs the header type set here.
    initMenuScreen(kHeaderType, rift ? 1 : 0);
    // A save naming no known dungeon shows only the header, whose back button leads home.
    if (!dungeon_) {
        return;
    }
    // The dungeon's name above the choices, so the player sees where the run goes.
    Rect content = getContentRect();
    if (LabelPtr title = BMFontFactory::createBMFont(
            36.0f, UiServices::texts().getLanguage(dungeon_->getString("name")))) {
        title->setPosition(Vec2(content.getMidX(), content.getMaxY() - kTitleHeight / 2));
        addChild(title, 10, "dungeon_name");
    }
    if (rift) {
        addRiftList();
    } else {
        addStartButtons();
    }
}

void DungeonFloorSelectScene::addStartButtons()
{
    Rect content = getContentRect();
    std::vector<int> points = getStartPoints(dungeon_);
    int progress = GameDataPool::getInstance().getProgressFloor(dungeon_->getString("id"));
    int scheme = DungeonSelectScene::getMapScheme(dungeon_->getInt("map"));
    // Three points give 3 * 130 + 2 * 20 = 430. The stack is centred 35 below the content's
    // middle, half the title's height, so its button centres lie at +115, -35 and -185 from that
    // middle. The subtraction cannot wrap, as there is at least one point.
    float total = points.size() * kButtonHeight + (points.size() - 1) * kGap;
    float top = content.getMidY() - kTitleHeight / 2 + total / 2;
    MenuPtr menu = Menu::create();
    addChild(menu, 10, "start_menu");
    for (size_t i = 0; i < points.size(); ++i) {
        int index = static_cast<int>(i);
        // The callback carries the index, not the floor, so onStartPoint looks the point up and
        // checks it again.
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            getStartLabel(index, points[i], progress), "", scheme,
            Size(kButtonWidth, kButtonHeight),
            tapTo(this, [index](DungeonFloorSelectScene& self) { self.onStartPoint(index); }));
        button->setPosition(
            Vec2(content.getMidX(), top - kButtonHeight / 2 - i * (kButtonHeight + kGap)));
        button->setName(kStartButtonPrefix + std::to_string(i));
        menu->addChild(button);
    }
}

void DungeonFloorSelectScene::addRiftList()
{
    Rect content = getContentRect();
    // Leaves the title's band free above the list and one gap below it.
    Size viewSize(content.size.width, content.size.height - kTitleHeight - kGap);
    float step = kRiftButtonHeight + kGap;
    // Each level takes 110 + 20 = 130, and the extra gap gives the list a margin at both ends.
    float innerHeight = kRiftLevels * step + kGap;
    auto list = ScrollView::create(viewSize);
    list->setPosition(Vec2(content.getMinX(), content.getMinY() + kGap));
    // Never lower than the window, so a short list still starts at the top.
    list->setInnerSize(Size(viewSize.width, std::max(innerHeight, viewSize.height)));
    float innerTop = std::max(innerHeight, viewSize.height);
    MenuPtr menu = Menu::create();
    list->getContainer()->addChild(menu);
    for (int level = 1; level <= kRiftLevels; ++level) {
        MenuItemSpritePtr button = UIUtil::createSubTextButton(
            "Lv" + std::to_string(level), "", kRiftScheme, Size(kButtonWidth, kRiftButtonHeight),
            tapTo(this, [level](DungeonFloorSelectScene& self) { self.onRiftLevel(level); }));
        // Positions count up from the bottom of the inner area, so level 1 is centred 75 below its
        // top and each further level 130 lower.
        button->setPosition(
            Vec2(viewSize.width / 2, innerTop - kGap - kRiftButtonHeight / 2 - (level - 1) * step));
        button->setName("rift_" + std::to_string(level));
        menu->addChild(button);
    }
    addChild(list, 10, "rift_list");
    // The level played last is brought into view: its button at the middle of the window,
    // clamped to the list's ends.
    int last = GameDataPool::getInstance().getInt("rift_level_old", 0);
    if (last > 0) {
        // A stored level above the list's end counts as the last one; 0 means none is stored and
        // leaves the list unscrolled.
        int level = std::min(last, kRiftLevels);
        float buttonY = innerTop - kGap - kRiftButtonHeight / 2 - (level - 1) * step;
        // With a window 600 high and a button at 1000 the offset is 300 - 1000 = -700, which moves
        // the content down until the button sits at 300.
        list->setContentOffset(Vec2(0, viewSize.height / 2 - buttonY));
    }
}

void DungeonFloorSelectScene::onBack()
{
    // True asks for the back variant of the change, with its sound and slide from the left.
    ScreenServices::navigator().changeTopScene(true);
}

void DungeonFloorSelectScene::onStartPoint(int index)
{
    if (!dungeon_) {
        return;
    }
    GameDataPool& pool = GameDataPool::getInstance();
    // The value comes before the key in setInt. This runs ahead of the checks below, so a refused
    // tap also leaves rift_level at 0.
    pool.setInt(0, "rift_level");
    std::vector<int> points = getStartPoints(dungeon_);
    if (index < 0 || index >= static_cast<int>(points.size())) {
        return;
    }
    int boss = points[index];
    // The same comparison as in getStartLabel; change both together, or titles and taps will
    // disagree. The entrance is exempt.
    if (index > 0 && boss > pool.getProgressFloor(dungeon_->getString("id"))) {
        return;
    }
    // The entrance is floor 0; a boss point starts one floor past its boss, at rift level 0.
    startRun(index == 0 ? 0 : boss + 1, 0);
}

void DungeonFloorSelectScene::onRiftLevel(int level)
{
    if (!dungeon_) {
        return;
    }
    // A rift run starts at the entrance; only its level varies.
    startRun(0, level);
}

bool DungeonFloorSelectScene::startRun(int floor, int rift)
{
    GameDataPool& pool = GameDataPool::getInstance();
    // Callers have already checked dungeon_, which is read below without a test. They ignore the
    // result, so the dialog is the player's only sign of an empty party.
    if (pool.getMyParty().empty()) {
        // Nothing can start without a hero; say so instead of ignoring the tap.
        if (DialogPresenter* dialogs = ScreenServices::session().dialogs()) {
            dialogs->showOkDialog(nullptr, UiServices::texts().getLanguage("DL_PARTY_EMPTY"),
                                  nullptr);
        }
        return false;
    }
    return ScreenServices::session().startRun(dungeon_->getString("id"), floor, rift);
}
