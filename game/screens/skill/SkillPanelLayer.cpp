/*
 * Builds one skill's panel from measured text. The description is laid out first because its
 * height decides the panel's height, and the frame, title, text and two buttons are then placed
 * down from the top edge. The buttons hold no copy of onPlace_ or onLevelUp_ but look them up at
 * the press, so the setters can be used after create() and may replace a callback later. place_ is
 * kept so that setButtonEnable can reach the button once the panel is built.
 */
#include "game/screens/skill/SkillPanelLayer.h"

#include "game/rules/skills/SkillDataStore.h"
#include "game/rules/skills/SkillDataStoreV2.h"
#include "game/ui/MultiLineLabelBox.h"
#include "game/ui/UIParts.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kButtonWidth = 190.0f;
constexpr float kPlaceHeight = 100.0f;
constexpr float kLevelUpHeight = 80.0f;
constexpr float kPadding = 14.0f;

} // namespace

bool SkillPanelLayer::isLearned(const DataModelPtr& hero, const DataModelPtr& skill)
{
    // A record at level 1 may be learned or not, so the hero's stored custom level decides. For
    // another level the test ends early and the hero is not consulted. A null skill counts as not
    // learned.
    return skill && (skill->getInt("level") != 1 ||
                     SkillDataStore::getCustomLevel(hero, skill->getString("id")) != 0);
}

std::shared_ptr<SkillPanelLayer> SkillPanelLayer::create(const DataModelPtr& hero,
                                                         const DataModelPtr& skill)
{
    auto panel = std::make_shared<SkillPanelLayer>();
    // build() takes a shared pointer to the panel, so it has to run on an object that is already
    // owned and not in a constructor.
    panel->build(hero, skill);
    return panel;
}

void SkillPanelLayer::build(const DataModelPtr& hero, const DataModelPtr& skill)
{
    float width = UiServices::geometry().mainContentRect().size.width;
    // Leaves the right side to the buttons. At a width of 640 the lines get 409.5, so the text
    // ends at x 423.5 and the buttons start at 436.
    float lineWidth = (width - 10) * 0.65f;

    std::vector<std::string> lines;
    std::vector<SkillDataStoreV2::TextColor> colors;
    SkillDataStoreV2::getSkillTextV2(hero, skill, lines, colors);
    std::vector<Color3B> lineColors;
    for (const auto& c : colors) {
        lineColors.emplace_back(c.r, c.g, c.b);
    }
    auto text = MultiLineLabelBox::create(lines, lineColors, kTextFont, lineWidth);
    // Reserves 50 above the text for the title and 40 below it. Text 150 high gives 240, which is
    // raised to 280; text 300 high gives 390.
    float height = std::max(kMinHeight, text->getContentSize().height + 50 + 40);
    setContentSize(Size(width, height));
    setAnchorPoint(Vec2(0, 0));

    NodePtr frame = UIParts::createFrame(kWindowStyle, Size(width, height), false);
    frame->setPosition(Vec2(width / 2, height / 2));
    addChild(frame);

    char level[32];
    std::snprintf(level, sizeof level, " Lv.%d", skill ? skill->getInt("level") : 0);
    std::string name =
        skill ? UiServices::texts().getLanguage(skill->getString("name")) : std::string();
    NodePtr title = UIParts::createLabel(name + level, kTitleFont);
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(Vec2(kPadding, height - kPadding));
    addChild(title, 1, "title");
    text->setPosition(
        Vec2(kPadding + lineWidth / 2, height - 50 - text->getContentSize().height / 2));
    addChild(text, 1, "text");

    // The menu below is a child of the panel, so a strong pointer in its callbacks would form a
    // cycle and keep the panel alive.
    std::weak_ptr<Node> weak = getSharedPtr();
    // Takes a pointer to the member instead of its value, because the callbacks are still empty
    // while build() runs.
    auto call = [weak](std::function<void()> SkillPanelLayer::*member) {
        return [weak, member](MenuItem*) {
            auto self = std::dynamic_pointer_cast<SkillPanelLayer>(weak.lock());
            // With no callback set, a press does nothing and plays no sound.
            if (self && (*self).*member) {
                UiServices::sounds().playButtonSE();
                ((*self).*member)();
            }
        };
    };
    float buttonX = width - kPadding - kButtonWidth / 2;
    place_ = UIUtil::createSkillPanelButton(skill, Size(kButtonWidth, kPlaceHeight),
                                            call(&SkillPanelLayer::onPlace_));
    place_->setPosition(Vec2(buttonX, height - kPadding - kPlaceHeight / 2));
    place_->setName(kPlaceName);

    bool learned = isLearned(hero, skill);
    bool atMax = skill && skill->getInt("level") == skill->getInt("max_level");
    // At the maximum level there is no next level to price, so -1 is passed instead of a cost.
    int cost = atMax ? -1 : SkillDataStore::getNeedPoint(skill);
    MenuItemSpritePtr levelUp = UIUtil::createSkillUpButton(
        UiServices::texts().getLanguage(learned ? "BT_LEVELUP" : "BT_UNLOCK"), cost,
        Size(kButtonWidth, kLevelUpHeight), call(&SkillPanelLayer::onLevelUp_));
    // Keeps a gap of 8 under the place button. In a panel 280 high that one spans y 166 to 266 and
    // this one 78 to 158.
    levelUp->setPosition(Vec2(buttonX, height - kPadding - kPlaceHeight - 8 - kLevelUpHeight / 2));
    levelUp->setName(kLevelUpName);
    MenuPtr menu = Menu::create({place_, levelUp});
    // At the origin, the item positions worked out in panel coordinates hold unchanged.
    menu->setPosition(Vec2(0, 0));
    addChild(menu, 2, "menu");
}

void SkillPanelLayer::setButtonEnable(bool enabled)
{
    if (place_) {
        place_->setEnabled(enabled);
    }
}
