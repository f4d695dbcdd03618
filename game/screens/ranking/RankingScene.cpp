/*
 * Turns the ranking entries held in GameDataPool into table rows, under a window with the rewards
 * and the screen's buttons. build() picks the season's entries and setRankingData() reshapes them
 * into display_, from which the table then asks for its cells through numberOfCells(),
 * cellSizeForIndex() and cellAtIndex(). display_ is filled before addList() creates the table, and
 * it also decides whether the no-data text appears. The season buttons don't swap the data in
 * place but ask the navigator for the ranking screen again with another season type.
 */
#include "game/screens/ranking/RankingScene.h"

#include "engine/actions/Actions.h"
#include "game/battle/BattleActionHelper.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/screens/common/ScreenServices.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/CharacterChipView.h"
#include "game/ui/CharacterChipViewFactory.h"
#include "game/ui/DialogPresenter.h"
#include "game/ui/EasyEffectFactory.h"
#include "game/ui/MultiLineLabelBox.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRewardWindowStyle = 80;
constexpr int kRowStyle = 1;
constexpr int kOwnRowStyle = 7;
constexpr float kRewardFont = 24.0f;
constexpr float kButtonWidth = 186.0f;
constexpr float kButtonHeight = 60.0f;
constexpr float kButtonFont = 24.0f;
// The styles, texts and names here and the callbacks in addButtons() are parallel: index i
// describes one button in all four, so a reordering must touch each of them.
constexpr int kButtonStyles[] = {52, 52, 54};
constexpr const char* kButtonTexts[] = {"BT_RD_1", "BT_RD_2", "BT_RD_3"};
constexpr const char* kButtonNames[] = {"rd_prev", "rd_current", "rd_help"};
constexpr float kButtonRise = 40.0f;
constexpr float kCaptionInset = 12.0f;
constexpr float kCaptionRise = 100.0f;
constexpr float kNoDataFont = 40.0f;
constexpr float kNoDataRise = 500.0f;
constexpr float kRankFont = 38.0f;
constexpr float kScoreFont = 30.0f;
// The party in two columns of two on the left of a row, walking on the spot with a swing of
// their weapon now and then.
constexpr float kChipScale = 2.5f;
constexpr float kMemberSize = 80.0f;
// Offsets are from the cell's lower left corner, so 145 is the upper line of a 200 unit row and 55
// the lower one.
constexpr float kColumnX[] = {70.0f, 180.0f};
constexpr float kRowY[] = {145.0f, 55.0f};
// The start delays of four members are 0, 0.4, 0.8 and 1.2 seconds, which spreads them evenly over
// one interval of 1.6. A change to one value, or to kPartyShown, calls for a look at the other.
constexpr double kSwingInterval = 1.6;
constexpr double kSwingStagger = 0.4;
const Color3B kReceived = Color3B::yellow();

std::string text(const char* key)
{
    return UiServices::texts().getLanguage(key);
}

// Returns null when the factory gives no label. The callers here ignore the result, so a missing
// font costs the text but not the screen. Labels go in at order 2, over a row's frames at 0 and
// its party at 1.
LabelPtr addLabel(const NodePtr& parent, float size, const std::string& value, const Color3B& color,
                  const Vec2& at, const Vec2& anchor, const char* name)
{
    LabelPtr label = BMFontFactory::createBMFont(size, value);
    if (!label) {
        return nullptr;
    }
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 2, name);
    return label;
}

} // namespace

ScenePtr RankingScene::createScene()
{
    return wrapInScene(create());
}

std::shared_ptr<RankingScene> RankingScene::create()
{
    auto screen = std::make_shared<RankingScene>();
    // build() hands getSharedPtr() to addLabel(), so the screen must already be owned by a shared
    // pointer when it runs.
    screen->build();
    return screen;
}

// Walking backwards turns ranks 1, 2, 3 into 3, 2, 1, which the bottom-up table shows with rank 1
// on top. Null entries are dropped, so a display index can't be converted back into an index of
// entries by arithmetic alone.
void RankingScene::setRankingData(const std::vector<DataModelPtr>& entries)
{
    display_.clear();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const DataModelPtr& entry = *it;
        if (!entry) {
            continue;
        }
        // A new model is built for the row because the party changes shape, from an array into
        // numbered keys; the source entry keeps its own layout.
        DataModelPtr shown = DataModel::create();
        shown->setInt(entry->getInt("rank"), "rank");
        shown->setDouble(entry->getDouble("score"), "score");
        shown->setString(entry->getString("uid"), "uid");
        int member = 0;
        for (const DataValuePtr& hero : entry->getArray("party")) {
            // The number advances only for a member that is kept, so a party of model, null, model
            // is stored under "0" and "1" without a gap, and fillCell() finds them on the first
            // places.
            if (hero && hero->isModel()) {
                shown->setData(hero->modelValue(), std::to_string(member++));
            }
        }
        display_.push_back(shown);
    }
    // During build() there is no table yet and addList() does the first load. A later call has to
    // reload here, or the table would keep cells made from the old list.
    if (table_) {
        table_->reloadData();
    }
}

std::vector<DataModelPtr> RankingScene::createDummy()
{
    struct Look
    {
        const char* heroClass;
        const char* image;
        const char* weapon;
        int category;
    };
    static const Look kLooks[] = {{"paladin", "hero", "Swo-002.png", 0},
                                  {"warrior", "war_m", "Axe-002.png", 4},
                                  {"mage", "mage", "Rod-002.png", 1},
                                  {"paladin", "pal_f", "Spr-002.png", 5}};
    std::vector<DataModelPtr> entries;
    for (int i = 0; i < 10; ++i) {
        DataModelPtr entry = DataModel::create();
        entry->setString("dummy_" + std::to_string(i), "uid");
        entry->setInt(i + 1, "rank");
        // Scores fall in equal steps from 1234567 for rank 1 to 356788 for rank 10, so the entries
        // are already in ranking order.
        entry->setDouble(1234567.0 - i * 97531.0, "score");
        DataArray party;
        // Party sizes cycle through 1, 2, 3, 4, which tries out every fill of the party area. The
        // look is shifted by the entry's index, so neighbouring rows start with different members.
        for (int m = 0; m <= i % kPartyShown; ++m) {
            const Look& look = kLooks[(i + m) % 4];
            DataModelPtr hero = DataModel::create();
            hero->setString(look.heroClass, "class");
            hero->setString(look.image, "image_info");
            DataModelPtr weapon = DataModel::create();
            weapon->setString(look.weapon, "image");
            weapon->setString(std::to_string(look.category), "category");
            // The weapon goes under "slot_0" of the hero, while addPartyMember() asks for the item
            // of type 0.
            hero->setData(weapon, "slot_0");
            party.push_back(DataValue::createModel(hero));
        }
        entry->setArray(party, "party");
        entries.push_back(entry);
    }
    return entries;
}

RankingScene::RewardLines RankingScene::getRewardLines()
{
    GameDataPool& pool = GameDataPool::getInstance();
    int season = pool.getCurrentSeason();
    // The order must follow the reward numbers of the loop below: received[0] belongs to reward 1,
    // received[2] to reward 3.
    const bool received[] = {pool.isRankClearReward(season), pool.isRankGetReward(season),
                             pool.isRankInReward(season)};
    RewardLines out;
    for (int i = 1; i <= 3; ++i) {
        std::string title = UiServices::texts().getLanguage("LB_RD_" + std::to_string(i));
        // Only the second title has its point target filled in; the number comes from the balance
        // values, so the text itself needs no edit when the target changes.
        if (i == 2) {
            int norm = static_cast<int>(
                GameContext::getInstance().getGameBalanceValue("RANKING_NORM_POINT"));
            title = BaseUtility::replace(title, "$POINT$", BaseUtility::getCommaString(norm));
        }
        int dia = static_cast<int>(
            GameContext::getInstance().getGameBalanceValue("RANKING_REWAED_" + std::to_string(i)));
        std::string amount =
            BaseUtility::replace(text("LB_GET_DIA1"), "$DIA$", BaseUtility::getCommaString(dia));
        if (received[i - 1]) {
            amount += "\u3000" + text("LB_GET_DIA2");
        }
        Color3B color = received[i - 1] ? kReceived : Color3B::white();
        out.lines.push_back(title);
        out.lines.push_back(amount);
        // A reward takes two lines, so its colour is pushed twice to keep both vectors the same
        // length and aligned: reward 2 owns indices 2 and 3 in each.
        out.colors.push_back(color);
        out.colors.push_back(color);
    }
    return out;
}

std::string RankingScene::getCaption(int seasonType)
{
    if (seasonType != 0) {
        return text("BT_RD_1");
    }
    int created = GameDataPool::getInstance().getCurrentSeasonCreateDate();
    // A creation date of zero or less counts as no ranking time, and the caption stays empty
    // instead of showing a time computed from it.
    if (created <= 0) {
        return "";
    }
    // Elements 3 and 4 are printed as hour and minute, the minute padded to two digits: 9 and 5
    // give 9:05. snprintf cuts an overlong translated text at the buffer's end instead of writing
    // past it.
    std::vector<int> local = BaseUtility::convertUnixTime(created);
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s %d:%02d", text("LB_LASTUPDATE").c_str(), local[3],
                  local[4]);
    return caption;
}

void RankingScene::build()
{
    initMenuScreen(kHeaderType, 0);
    GameDataPool& pool = GameDataPool::getInstance();
    // Any value but 0 selects the previous season, and the same flag picks the caption below, so
    // list and caption can't disagree.
    bool previous = pool.getInt("season_type") != 0;
    setRankingData(previous ? pool.getPrevSeasonRanking() : pool.getCurrentSeasonRanking());

    Rect content = getContentRect();
    float windowHeight = kRewardWindowHeight * UiServices::geometry().getContentsScale();
    // The window takes the top of the content area and the list gets the rest: with content 900
    // high and a scale of 1, the window has the upper 250 units and the list the lower 650.
    Rect window(content.getMinX(), content.getMaxY() - windowHeight, content.size.width,
                windowHeight);
    addRewardWindow(window);
    addButtons(window);
    // The caption is anchored at its right edge, so longer text grows to the left. Its centre is
    // 100 units above the window's bottom, clear of the buttons, whose upper edge is at 40 + 60 /
    // 2 = 70.
    addLabel(getSharedPtr(), kRewardFont, getCaption(previous ? 1 : 0), Color3B::white(),
             Vec2(window.getMaxX() - kCaptionInset, window.getMinY() + kCaptionRise),
             Vec2(1.0f, 0.5f), "caption");
    addList(Rect(content.getMinX(), content.getMinY(), content.size.width,
                 content.size.height - windowHeight));
    // This tests the display list rather than the stored entries, so a ranking made up of nulls
    // shows the text as well.
    if (display_.empty()) {
        Rect main = UiServices::geometry().mainContentRect();
        addLabel(getSharedPtr(), kNoDataFont, text("LB_NODATA"), Color3B::white(),
                 Vec2(main.getMidX(), main.getMinY() + kNoDataRise), Vec2(0.5f, 0.5f), "nodata");
    }
}

void RankingScene::addRewardWindow(const Rect& window)
{
    NodePtr frame = TesselAssetsFactory::createWindow48(kRewardWindowStyle, window.size.width,
                                                        window.size.height);
    if (!frame) {
        frame = Node::create();
        frame->setContentSize(window.size);
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    frame->setPosition(Vec2(window.getMidX(), window.getMidY()));
    addChild(frame, 1, "reward_window");

    RewardLines rewards = getRewardLines();
    auto box = MultiLineLabelBox::create(rewards.lines, rewards.colors, kRewardFont,
                                         window.size.width - 20.0f);
    float top = window.size.height - 6.0f;
    box->setPosition(Vec2(window.size.width / 2, top - box->getContentSize().height / 2));
    frame->addChild(box, 1, "rewards");
}

void RankingScene::addButtons(const Rect& window)
{
    MenuPtr menu = Menu::create();
    addChild(menu, 3, "ranking_menu");
    MenuItem::Callback taps[] = {
        tapTo(this, [](RankingScene& self) { self.onShowPrevious(); }),
        tapTo(this, [](RankingScene& self) { self.onShowCurrent(); }),
        tapTo(this, [](RankingScene& self) { self.onExplain(); }),
    };
    for (int i = 0; i < 3; ++i) {
        MenuItemSpritePtr button =
            UIUtil::createWindowButton48(text(kButtonTexts[i]), Size(kButtonWidth, kButtonHeight),
                                         kButtonFont, kButtonStyles[i], taps[i]);
        if (!button) {
            continue;
        }
        // Evenly across the width: the centres of three equal columns.
        float x = window.getMinX() + window.size.width * (i + 0.5f) / 3.0f;
        // A window 600 wide puts the centres at 100, 300 and 500, measured from its left edge. A
        // button that could not be created leaves its column empty, and the others don't move.
        button->setPosition(Vec2(x, window.getMinY() + kButtonRise));
        button->setName(kButtonNames[i]);
        menu->addChild(button);
    }
}

void RankingScene::addList(const Rect& list)
{
    // The screen itself is the data source, so display_ must be in its final state whenever the
    // table reloads.
    table_ = TableView::create(this, list.size);
    table_->setFillOrder(TableView::FillOrder::BottomUp);
    table_->setPosition(list.origin);
    addChild(table_, 1, "ranking_list");
    table_->reloadData();
}

// Rows are the same size whatever the index, and cellAtIndex() uses this size too, so the layout
// and the drawn cell agree.
Size RankingScene::cellSizeForIndex(TableView* table, size_t idx)
{
    return Size(getContentRect().size.width, kCellHeight);
}

TableViewCellPtr RankingScene::cellAtIndex(TableView* table, size_t idx)
{
    TableViewCellPtr cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
    }
    // A dequeued cell may still hold the row it showed before. Without this clearing, the old
    // frames, labels and party would stay under the new ones, and getChildByName() could find the
    // former row's frame.
    cell->removeAllChildren();
    cell->stopAllActions();
    cell->setContentSize(cellSizeForIndex(table, idx));
    // An index past the list gives an empty cell of the normal size instead of a read beyond
    // display_.
    if (idx < display_.size()) {
        fillCell(cell, display_[idx]);
    }
    return cell;
}

void RankingScene::fillCell(const TableViewCellPtr& cell, const DataModelPtr& entry) const
{
    const Size size = cell->getContentSize();
    const Vec2 middle(size.width / 2, size.height / 2);
    cell->setName(kRowNamePrefix + entry->getString("uid"));
    // Both frames are created for each row, and visibility alone decides whether the highlight
    // shows. It is added second at the same order, so it covers the plain frame.
    for (auto [style, name] :
         {std::pair{kRowStyle, "bg"}, std::pair{kOwnRowStyle, kOwnRowFrameName}}) {
        if (NodePtr frame = TesselAssetsFactory::createWindow48(style, size.width, size.height)) {
            frame->setPosition(middle);
            cell->addChild(frame, 0, name);
        }
    }
    std::string userId = GameDataPool::getInstance().getString("userid");
    if (NodePtr own = cell->getChildByName(kOwnRowFrameName)) {
        // The test for an empty id matters: without it, a player who has no "userid" yet would
        // match an entry whose "uid" is empty.
        own->setVisible(!userId.empty() && entry->getString("uid") == userId);
    }

    char rank[32];
    std::snprintf(rank, sizeof rank, "Rank  %d", entry->getInt("rank"));
    addLabel(cell, kRankFont, rank, Color3B::black(), Vec2(size.width * 0.95f, size.height / 2),
             Vec2(1.0f, 0.5f), "rank");
    // The score is kept as a double and loses its fraction in the cast: 1234.9 is shown as 1234.
    std::string score =
        "Score " + BaseUtility::getCommaString(static_cast<int64_t>(entry->getDouble("score")));
    addLabel(cell, kScoreFont, score, Color3B::black(), Vec2(size.width * 0.95f, size.height / 5),
             Vec2(1.0f, 0.5f), "score");

    // setRankingData() may have stored more members than this; those from "4" on are not drawn, as
    // addPartyMember() has places for indices 0 to 3 only.
    for (int i = 0; i < kPartyShown; ++i) {
        if (DataModelPtr hero = entry->getData(std::to_string(i))) {
            addPartyMember(cell, hero, i);
        }
    }
}

void RankingScene::addPartyMember(const NodePtr& cell, const DataModelPtr& hero, int index) const
{
    CharacterChipViewPtr chip =
        CharacterChipViewFactory::createCharacterChipView(hero->getString("image_info"));
    // Without a chip the member is left out, and its place stays free because positions come from
    // the index and not from a running count.
    if (!chip) {
        return;
    }
    // The member is a plain node of a fixed size: the weapon swings about its centre, over
    // the chip, at the battle's weapon scale.
    NodePtr member = Node::create();
    member->setContentSize(Size(kMemberSize, kMemberSize));
    member->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The index fills a column downwards before moving right: 0 is at (70, 145), 1 at (70, 55), 2
    // at (180, 145) and 3 at (180, 55). An index of 4 would read past kColumnX.
    member->setPosition(Vec2(kColumnX[index / 2], kRowY[index % 2]));
    member->setName("member" + std::to_string(index));
    chip->setScale(kChipScale);
    chip->setPosition(Vec2(kMemberSize / 2, kMemberSize / 2));
    chip->setMotion(CharacterChipView::kMotionRight, true);
    member->addChild(chip, 0, "chip");
    cell->addChild(member, 1);

    DataModelPtr weapon = CharacterDataStore::getEquipItemAtType(hero, 0);
    // A member whose weapon has no image still walks but gets no swing action.
    if (BattleActionHelper::getWeaponImage(weapon).empty()) {
        return;
    }
    // The action runs on the member itself, so it captures a plain pointer; a shared one would let
    // the member's own action hold on to it.
    Node* target = member.get();
    auto swing = Actions::call([target, weapon] {
        BattleActionHelper::addWeaponActionDetail(target, weapon, false, Vec2(20.0f, 10.0f),
                                                  EasyEffectFactory::kWeaponScale * 0.6f, nullptr);
    });
    member->runAction(Actions::sequence(
        Actions::delay(kSwingStagger * index),
        Actions::repeatForever(Actions::sequence(swing, Actions::delay(kSwingInterval)))));
}

void RankingScene::onBack()
{
    ScreenServices::navigator().changeTopScene(true);
}

void RankingScene::onShowPrevious()
{
    // The second argument is the season type, 1 here and 0 in onShowCurrent(), the same values
    // build() tells apart.
    ScreenServices::navigator().changeRankingScene(false, 1, false);
}

void RankingScene::onShowCurrent()
{
    ScreenServices::navigator().changeRankingScene(false, 0, false);
}

void RankingScene::onExplain()
{
    // The session may have no dialog presenter, in which case the tap does nothing.
    if (DialogPresenter* dialogs = ScreenServices::session().dialogs()) {
        dialogs->showOkDialog(nullptr, UiServices::texts().getLanguage("DL_RD"), nullptr);
    }
}
