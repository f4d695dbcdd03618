/*
 * Builds the bar in one pass: updateView clears the children, works out the bar's rectangle from
 * the visible area and lets the type choose which parts go in. The parts read the game data at
 * that moment and are not bound to it, so a changed amount appears after the next updateView.
 * Labels and icons become direct children above the band, while buttons share one menu that is
 * made on first need. Button presses go through callbacks looked up at press time, so a screen may
 * set them after create.
 */
#include "game/ui/HeaderLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/AppSettings.h"
#include "game/data/BaseUtility.h"
#include "game/state/GameContext.h"
#include "game/state/GameDataPool.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/LegibleLabel.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr const char* kMenuName = "menu";
// Time for one direction of the reward button's pulse; growing and shrinking together take 1.2 s.
constexpr double kPulseSeconds = 0.6;
constexpr float kPulseScale = 1.1f;
constexpr float kIconGap = 6.0f;

// The ranking state the season line shows, as the ranking client's answers left it in the
// save document: the season, the player's points, the season's end ("season_end_date", which
// has no getter of its own).
struct SeasonState
{
    // Counted from 0; addSeasonInfo adds 1 for display.
    int season;
    int score;
    // Unix time. The pool holds it as a double, and the default of 0 makes getSeasonEndText return
    // an empty string.
    int64_t endTime;
};

SeasonState readSeasonState()
{
    const GameDataPool& pool = GameDataPool::getInstance();
    return {pool.getCurrentSeason(), pool.getRankingScore(),
            static_cast<int64_t>(pool.getDouble("season_end_date", 0))};
}

std::string text(const std::string& key)
{
    return UiServices::texts().getLanguage(key);
}

// Adds the label at z-order 1, above the band. The result is null when no label could be made, so
// callers that measure the text must check it first.
LabelPtr addLabel(Node& parent, const std::string& value, float size, Vec2 position, Vec2 anchor,
                  const Color3B& color, const char* name)
{
    LabelPtr label = LegibleLabel::create(value, size, color);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
        label->setName(name);
        parent.addChild(label, 1);
    }
    return label;
}

// Icons are drawn at a whole-number scale (pixel art stays crisp) no taller than a line pair
// allows; a 16-pixel icon gets twice its size, a 24- or 32-pixel one its own.
void fitIcon(Sprite& icon)
{
    float height = icon.getContentSize().height;
    // Rounding down keeps the scale whole: 32 / 16 gives 2, 32 / 24 gives 1. A height of 0 skips
    // the division.
    float scale = height > 0 ? std::floor(HeaderLayer::kIconHeight / height) : 1.0f;
    // An icon taller than 32 would round down to scale 0 and vanish; the lower limit of 1 shows it
    // at its own size instead.
    icon.setScale(std::max(1.0f, scale));
}

// Calls a callback member of the header, if the header still exists and the callback is set.
MenuItem::Callback callMember(const std::shared_ptr<Node>& header,
                              std::function<void()> HeaderLayer::*member)
{
    // The header owns the menu, the menu its items and the items this callback, so a shared
    // pointer here would form a cycle that keeps the header alive.
    std::weak_ptr<Node> weak = header;
    return [weak, member](MenuItem*) {
        // The locked pointer keeps the header alive during the call, even if the callback takes it
        // off its screen. The member is read here and not when the button is built, because create
        // builds the buttons before the screen can set a callback.
        auto self = std::dynamic_pointer_cast<HeaderLayer>(weak.lock());
        if (self && self.get()->*member) {
            (self.get()->*member)();
        }
    };
}

} // namespace

// Where the bar lies in world design units.
struct HeaderLayer::Bar
{
    float left;
    float right;
    float bottom;
    float height;
    float centreY() const { return bottom + height / 2; }
};

HeaderLayerPtr HeaderLayer::create(int type)
{
    auto header = std::make_shared<HeaderLayer>(type);
    // This cannot move into the constructor: the text buttons call getSharedPtr, which needs the
    // shared pointer made on the line before.
    header->updateView();
    return header;
}

HeaderLayer::HeaderLayer(int type) : type_(type)
{
    // updateCurrentHeader finds the header by this name.
    setName(kName);
}

void HeaderLayer::updateView()
{
    // Also drops the old menu, so addToMenu starts a new one and no button is left twice.
    removeAllChildren();
    Rect visible = UiServices::geometry().visibleRect();
    float height = static_cast<float>(getHeaderHeight());
    // The bar hangs from the top of the visible area: with a top of 960, type 1 (height 50) gets a
    // bottom of 910 and type 8 (height 88) one of 872.
    Bar bar{visible.getMinX(), visible.getMaxX(), visible.getMaxY() - height, height};
    addBand(bar);
    // Type 9 uses the left end for the reward button. A type from 2 up that has no case below,
    // such as 5, still gets the back button.
    bool back = type_ >= 2 && type_ != 9;
    if (back) {
        addTextButton(bar, text("BT_BACK"), true, kBackName, &HeaderLayer::onBack_);
    }
    switch (type_) {
    case 1:
        addBattleInfo(bar);
        break;
    case 6:
        addHeroInfo(bar);
        break;
    case 8:
        addCurrencies(bar);
        break;
    case 9:
        addCurrencies(bar);
        addRewardButton(bar);
        break;
    case 11:
        addSeasonInfo(bar);
        break;
    case 12:
        addTextButton(bar, text("BT_SALE"), false, kSecondName, &HeaderLayer::onSecond_);
        break;
    case 13:
        addSocialButton(bar);
        break;
    default:
        break;
    }
}

void HeaderLayer::updateCurrentHeader()
{
    ScenePtr running = Director::getInstance().getRunningScene();
    if (!running) {
        return;
    }
    // Tries the scene's direct children first and searches deeper when none has the name.
    NodePtr found = running->getChildByName(kName);
    if (!found) {
        found = running->findChildByName(kName);
    }
    // A node of another class that bears the name is left alone.
    if (auto header = std::dynamic_pointer_cast<HeaderLayer>(found)) {
        header->updateView();
    }
}

std::string HeaderLayer::getSeasonEndText(int64_t endTime, bool japanese)
{
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (endTime <= 0) {
        return "";
    }
    std::vector<int> t = BaseUtility::convertUnixTime(endTime);
    // The month is used as an index below, so a value outside 1 ... 12 must stop here; fewer than
    // five fields would make the reads of t run past its end.
    if (t.size() < 5 || t[1] < 1 || t[1] > 12) {
        return "";
    }
    // Room for the worst case: five 32-bit numbers of up to 11 characters and four separators make
    // 59, plus the terminator.
    char buffer[64];
    if (japanese) {
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d", t[0], t[1], t[2], t[3],
                      t[4]);
        return std::string(buffer) + "まで";
    }
    // Months count from 1 and the table from 0, so month 1 picks "Jan".
    std::snprintf(buffer, sizeof buffer, "%02d %s %04d at %02d:%02d", t[2], kMonths[t[1] - 1],
                  t[0], t[3], t[4]);
    return "Until " + std::string(buffer);
}

void HeaderLayer::addBand(const Bar& bar)
{
    float width = bar.right - bar.left;
    auto band = LayerColor::create(Color4B(255, 255, 255, 255), width, bar.height);
    band->setPosition(Vec2(bar.left, bar.bottom));
    addChild(band, 0, "band");
    // The line lies inside the band's lowest unit, so it adds nothing to the header's height.
    auto line = LayerColor::create(Color4B(kLineColor.r, kLineColor.g, kLineColor.b, 255), width,
                                   1.0f);
    line->setPosition(Vec2(bar.left, bar.bottom));
    addChild(line, 0, "line");
}

// Puts the item into the menu found by name, creating it for the first button after a rebuild.
// Type 12's two buttons therefore share one menu. Its z-order of 2 puts it above labels and icons.
void HeaderLayer::addToMenu(const std::shared_ptr<Node>& item)
{
    auto menu = std::dynamic_pointer_cast<Menu>(getChildByName(kMenuName));
    if (!menu) {
        menu = Menu::create();
        addChild(menu, 2, kMenuName);
    }
    menu->addChild(item);
}

namespace {

// One look of a text button: the caption at the button's outer end, vertically centred, in a
// box of the bar's height (an empty box when the font is missing, so the button still works).
NodePtr createButtonFace(const std::string& value, const Color3B& color, float height, bool left)
{
    LabelPtr label = LegibleLabel::create(value, HeaderLayer::kBackFont, color);
    // A caption 60 wide gets a box of 100, one 140 wide a box of 140; a missing label counts as 0
    // and also gives 100.
    float width = std::max(HeaderLayer::kMinButtonWidth,
                           label ? label->getContentSize().width : 0.0f);
    NodePtr face = Node::create();
    face->setContentSize(Size(width, height));
    if (label) {
        // With the caption at the outer end, any extra width extends towards the middle of the bar
        // and the text keeps to the edge margin.
        label->setAnchorPoint(Vec2(left ? 0.0f : 1.0f, 0.5f));
        label->setPosition(Vec2(left ? 0.0f : width, height / 2));
        face->addChild(label, 0, HeaderLayer::kButtonTextName);
    }
    return face;
}

} // namespace

void HeaderLayer::addTextButton(const Bar& bar, const std::string& value, bool left,
                                const char* name, std::function<void()> HeaderLayer::*callback)
{
    // Both faces use the same caption, font size and height, so only the colour changes on a
    // press.
    NodePtr normal = createButtonFace(value, Color3B::black(), bar.height, left);
    NodePtr pressed = createButtonFace(value, kPressedText, bar.height, left);
    auto item = MenuItemSprite::create(normal, pressed, callMember(getSharedPtr(), callback));
    if (!item) {
        return;
    }
    // The anchor is on the same side as the edge it is placed against, so a longer caption grows
    // inwards. With a right edge of 640, a right-hand button ends at 630 whatever its width.
    item->setAnchorPoint(Vec2(left ? 0.0f : 1.0f, 0.5f));
    item->setPosition(
        Vec2(left ? bar.left + kEdgeMargin : bar.right - kEdgeMargin, bar.centreY()));
    item->setName(name);
    addToMenu(item);
}

// Lays out from right to left: the text ends at the given x, and the icon goes before it by the
// measured text width. For right 630 and a text 80 wide, the icon ends at 630 - 80 - 6 = 544.
void HeaderLayer::addAmount(const std::string& icon, const std::string& value, float right,
                            float y, const char* name, const Color3B& color)
{
    LabelPtr label = addLabel(*this, value, kInfoFont, Vec2(right, y), Vec2(1.0f, 0.5f), color,
                              name);
    // Without a label the width counts as 0 and the icon moves up to the right end.
    float textWidth = label ? label->getContentSize().width : 0.0f;
    if (SpritePtr sprite = UIUtil::createIcon(icon)) {
        fitIcon(*sprite);
        sprite->setAnchorPoint(Vec2(1.0f, 0.5f));
        sprite->setPosition(Vec2(right - textWidth - kIconGap, y));
        addChild(sprite, 1, std::string(name) + "_icon");
    }
}

void HeaderLayer::addCurrencies(const Bar& bar)
{
    const GameDataPool& pool = GameDataPool::getInstance();
    float right = bar.right - kEdgeMargin;
    float y = bar.centreY();
    addAmount("coin", BaseUtility::getCommaString(pool.getGold()), right, y + kLineOffset,
              kGoldName, Color3B::black());
    addAmount("dia", BaseUtility::getCommaString(pool.getDia()), right, y - kLineOffset, kDiaName,
              Color3B::black());
    std::string count = BaseUtility::getCommaString(pool.getOwnedCount()) + "/" +
                        BaseUtility::getCommaString(pool.getItemLimit());
    // The count stands on the centre line, 190 further left to leave room for the two amounts. Its
    // colour follows the pool's isDropStop, not a comparison of the two numbers shown.
    addAmount("box", count, right - kItemCountShift, y, kItemCountName,
              pool.isDropStop() ? kLimitColor : Color3B::black());
}

void HeaderLayer::addBattleInfo(const Bar& bar)
{
    const GameDataPool& pool = GameDataPool::getInstance();
    DataModelPtr dungeon = pool.getCurrentDungeon();
    // The dungeon's name is a text key and is looked up. Without a current dungeon the title is
    // just the floor.
    std::string name = dungeon ? text(dungeon->getString("name")) : "";
    char floor[32];
    // Floors are stored from 0, so a stored 0 shows as " 1F"; the leading space separates it from
    // the name.
    std::snprintf(floor, sizeof floor, " %dF", pool.getInt("dg_floor", 0) + 1);
    addLabel(*this, name + floor, kInfoFont, Vec2(bar.left + kEdgeMargin, bar.centreY()),
             Vec2(0.0f, 0.5f), Color3B::black(), kTitleName);

    float right = bar.right - kEdgeMargin;
    LabelPtr gold = addLabel(*this, BaseUtility::getCommaString(pool.getGold()), kInfoFont,
                             Vec2(right, bar.centreY()), Vec2(1.0f, 0.5f), Color3B::black(),
                             kGoldName);
    float textWidth = gold ? gold->getContentSize().width : 0.0f;
    // This icon is loaded by its path instead of through UIUtil::createIcon as in addAmount, so it
    // is set to aliased here before it is scaled.
    if (SpritePtr icon = Sprite::create(kBattleGoldIcon)) {
        icon->setAliased(true);
        fitIcon(*icon);
        icon->setAnchorPoint(Vec2(1.0f, 0.5f));
        icon->setPosition(Vec2(right - textWidth - kIconGap, bar.centreY()));
        addChild(icon, 1, "gold_icon");
    }
}

void HeaderLayer::addHeroInfo(const Bar& bar)
{
    DataModelPtr hero = GameDataPool::getInstance().getCurrentHero();
    // Without a current hero the bar keeps just its band and back button.
    if (!hero) {
        return;
    }
    char points[32];
    std::snprintf(points, sizeof points, " SP %d", hero->getInt("skill_point", 0));
    // Unlike the dungeon's name, the hero's name is shown as stored, without a text lookup.
    addLabel(*this, hero->getString("name") + points, kInfoFont,
             Vec2(bar.right - kEdgeMargin, bar.centreY()), Vec2(1.0f, 0.5f), Color3B::black(),
             kTitleName);
}

void HeaderLayer::addSeasonInfo(const Bar& bar)
{
    SeasonState state = readSeasonState();
    char season[64];
    // A stored season of 2 shows as 3. The temporary strings behind both c_str calls live until
    // the end of this statement, long enough for the copy; text beyond 63 bytes is cut off.
    std::snprintf(season, sizeof season, "%s%d %sP", text("LB_SEASON").c_str(), state.season + 1,
                  BaseUtility::getCommaString(state.score).c_str());
    float right = bar.right - kEdgeMargin;
    addLabel(*this, season, kInfoFont, Vec2(right, bar.centreY() + kLineOffset),
             Vec2(1.0f, 0.5f), Color3B::black(), kSeasonName);
    bool japanese = UiServices::texts().getCurrentLanguage() ==
                    GameContext::kLanguageJapanese;
    addLabel(*this, getSeasonEndText(state.endTime, japanese), kInfoFont,
             Vec2(right, bar.centreY() - kLineOffset), Vec2(1.0f, 0.5f), Color3B::black(),
             kSeasonEndName);
}

void HeaderLayer::addRewardButton(const Bar& bar)
{
    // Checked when the bar is built, so a video that becomes ready later brings the button in at
    // the next updateView.
    if (!UiServices::rewardVideo().isRewardVideoReady()) {
        return;
    }
    float size = kRewardFont * UiServices::geometry().getContentsScale();
    LabelPtr normal = LegibleLabel::create(text("BT_REWARD"), size, kRewardColor);
    LabelPtr pressed = LegibleLabel::create(text("BT_REWARD"), size, kRewardPressed);
    // Captures nothing, so the dialog does not depend on this header, which may be rebuilt or gone
    // by the time the player answers.
    auto item = MenuItemSprite::create(normal, pressed, [](MenuItem*) {
        DialogLayer::createYesNoDialog(text("DL_REWARD"), text("BT_YES"), text("BT_CANCEL"),
                                       [](int answer) {
                                           // Answer 1 is the yes button; any other answer leaves
                                           // the video unplayed.
                                           if (answer == 1) {
                                               UiServices::rewardVideo().playRewardVideo();
                                           }
                                       })
            ->show(nullptr);
    });
    if (!item) {
        return;
    }
    // Centred, so the pulse grows evenly around the text.
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor is the centre, so half the width is added to keep the left margin. For a bar
    // starting at 0 and an item 120 wide the centre is at 70: the left edge rests at 10 and
    // reaches 4 at the pulse's peak scale of 1.1.
    item->setPosition(
        Vec2(bar.left + kEdgeMargin + item->getContentSize().width / 2, bar.centreY()));
    item->setName(kRewardName);
    // Both targets are absolute scales, so each round ends at exactly 1 and the size does not
    // drift.
    item->runAction(Actions::repeatForever(
        Actions::sequence(Actions::easeInOut(Actions::scaleTo(kPulseSeconds, kPulseScale), 2.0),
                          Actions::easeInOut(Actions::scaleTo(kPulseSeconds, 1.0f), 2.0))));
    addToMenu(item);
}

void HeaderLayer::addSocialButton(const Bar& bar)
{
    // Each look needs a sprite of its own, since the pressed one is tinted grey.
    SpritePtr normal = Sprite::create(kSocialPicture);
    SpritePtr pressed = Sprite::create(kSocialPicture);
    if (!normal || !pressed) {
        return;
    }
    normal->setAliased(true);
    pressed->setAliased(true);
    pressed->setColor(kPressedText);
    auto item = MenuItemSprite::create(normal, pressed, [](MenuItem*) {
        DialogLayer::createYesNoDialog(text("DL_OPEN_TWITTER"), text("BT_YES"), text("BT_CANCEL"),
                                       [](int answer) {
                                           // The address is read from the settings when the player
                                           // answers; when it is empty, yes does nothing.
                                           std::string url =
                                               AppSettings::getInstance().get("social_url");
                                           if (answer == 1 && !url.empty()) {
                                               Device::openUrl(url);
                                           }
                                       })
            ->show(nullptr);
    });
    item->setScale(kSocialScale);
    // Anchored at its right edge, the button keeps the margin at its reduced scale.
    item->setAnchorPoint(Vec2(1.0f, 0.5f));
    item->setPosition(Vec2(bar.right - kEdgeMargin, bar.centreY()));
    item->setName(kSocialName);
    addToMenu(item);
}
