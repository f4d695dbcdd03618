/*
 * Builds a row of skill buttons and refreshes them from the skill records. init keeps the skill
 * and owner lists, makes one button for each pair and gives them all to a single menu, so one
 * index reaches both a skill and its button. updateView reads the records afresh on each call and
 * finds the overlay and badge by child name. A press takes another path: the lambda made in
 * createSkillButton calls whatever handler the layer holds at that moment.
 */
#include "game/battle/BattleSkillLayer.h"

#include "engine/render/LayerColor.h"
#include "engine/render/ProgressRadial.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/rules/characters/BuffData.h"
#include "game/rules/skills/SkillDataStore.h"
#include "game/state/GameDataPool.h"
#include "game/ui/BMFontFactory.h"

#include <cmath>
#include <string>

namespace {

constexpr int kTypeBarrier = 12;
constexpr int kTypeTransform = 18;

// A picture of the button, or a plain square of the size when the picture is missing.
NodePtr buttonImage(const DataModelPtr& skill, float size, bool dim)
{
    SpritePtr sprite = Sprite::create(SkillDataStore::getButtonFileName(skill));
    if (!sprite) {
        // An empty node of the full size stands in for the picture, so the button keeps its size
        // and place in the row. The dim flag has no effect on it.
        NodePtr plain = Node::create();
        plain->setContentSize(Size(size, size));
        return plain;
    }
    Size picture = sprite->getContentSize();
    // The check avoids a division by zero. Only the width sets the scale: a picture 220 wide and
    // 200 high shown at size 110 is scaled by 0.5 and becomes 110 by 100.
    if (picture.width > 0) {
        sprite->setScale(size / picture.width);
    }
    if (dim) {
        sprite->setColor(Color3B(110, 110, 110));
    }
    // Scaling does not change the sprite's own content size, so the holder carries the wanted size
    // and the sprite sits at its centre.
    NodePtr holder = Node::create();
    holder->setContentSize(Size(size, size));
    sprite->setPosition(Vec2(size / 2, size / 2));
    holder->addChild(sprite);
    return holder;
}

} // namespace

std::shared_ptr<BattleSkillLayer> BattleSkillLayer::create(const Size& size,
                                                           const std::vector<DataModelPtr>& skills,
                                                           const std::vector<DataModelPtr>& owners)
{
    auto layer = std::make_shared<BattleSkillLayer>();
    layer->init(size, skills, owners);
    return layer;
}

bool BattleSkillLayer::init(const Size& size, const std::vector<DataModelPtr>& skills,
                            const std::vector<DataModelPtr>& owners)
{
    setContentSize(size);
    skills_ = skills;
    owners_ = owners;
    std::vector<MenuItemPtr> items;
    // The width left by four buttons is split into five gaps: one before, one after and three
    // between. At width 640 the gap is (640 - 440) / 5 = 40.
    float gap = (size.width - 4 * kButtonSize) / 5;
    // Stops at the end of the shorter list. buttons_ is therefore never longer than skills_, which
    // lets updateView index skills_ without a check of its own.
    for (size_t i = 0; i < skills_.size() && i < owners_.size(); ++i) {
        auto button = createSkillButton(skills_[i], owners_[i], kButtonSize, static_cast<int>(i));
        // Gives the button's centre, moved 4 to the right. With a gap of 40 the first centre is at
        // 40 + 55 + 4 = 99 and the second at 110 + 80 + 55 + 4 = 249.
        float x = kButtonSize * i + gap * (i + 1) + kButtonSize / 2 + 4;
        button->setPosition(Vec2(x, size.height - kButtonSize / 2));
        buttons_.push_back(button);
        items.push_back(button);
    }
    addChild(Menu::create(items));
    return true;
}

std::shared_ptr<MenuItemSprite> BattleSkillLayer::createSkillButton(const DataModelPtr& skill,
                                                                    const DataModelPtr& owner,
                                                                    float size, int index)
{
    auto button = MenuItemSprite::create(
        buttonImage(skill, size, false), buttonImage(skill, size, true),
        buttonImage(skill, size, true), [this, owner, skill](MenuItem*) {
            // The handler is looked up at the press, so setHandler may be called after the buttons
            // exist. The lambda holds a plain pointer to the layer, which must outlive any press.
            if (handler_) {
                handler_(owner, skill);
            }
        });
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    auto progress = ProgressRadial::create(Size(size, size));
    progress->setReverseDirection(true);
    progress->setPercentage(0);
    progress->setColor(Color3B(0, 0, 0));
    progress->setOpacity(150);
    progress->setAnchorPoint(Vec2(0.5f, 0.5f));
    progress->setPosition(Vec2(size / 2, size / 2));
    // updateView finds this child by the name "cpv", so both places must change together. Order 1
    // puts it over the picture and under the badge.
    button->addChild(progress, 1, "cpv");

    // "99" is there to measure: the badge is sized once for two digits and keeps that size when
    // updateView changes the text. Without a label the button simply has no badge.
    LabelPtr label = BMFontFactory::createBMFont(26.0f, "99");
    if (label) {
        label->setColor(Color3B(50, 50, 255));
        Size text(label->getTextWidth(), 26.0f);
        auto badge = LayerColor::create(Color4B(0, 0, 0, 255), text.width + 10, text.height + 10);
        badge->setPosition(Vec2(size - text.width - 10, 0));
        label->setPosition(Vec2((text.width + 10) / 2, (text.height + 10) / 2));
        badge->addChild(label, 0, "buff_label");
        badge->setVisible(false);
        button->addChild(badge, 2, "buff_bg");
    }
    return button;
}

void BattleSkillLayer::updateView()
{
    DataModelPtr hero = GameDataPool::getInstance().getCurrentHero();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const DataModelPtr& skill = skills_[i];
        double full = skill->getDouble("bt_max_cooldown");
        // A maximum of zero or less counts as uncharged, which avoids the division and leaves the
        // button disabled.
        double ratio = full > 0 ? skill->getDouble("bt_prog_cooldown") / full : 0.0;
        buttons_[i]->setEnabled(ratio >= 1.0);
        int badge = 0;
        if (skill->getInt("type") == kTypeBarrier) {
            badge = BuffData::getShieldCount(hero);
        } else if (skill->getInt("type") == kTypeTransform) {
            float left = BuffData::getTransLimit(hero);
            // Time left is rounded down, but a last part of a second still shows as 1: 2.7 gives
            // 2, 0.4 gives 1 and 0 hides the badge.
            badge = left >= 1 ? static_cast<int>(std::floor(left)) : (left > 0 ? 1 : 0);
        }
        if (NodePtr bg = buttons_[i]->getChildByName("buff_bg")) {
            bg->setVisible(badge != 0);
            if (auto label = std::dynamic_pointer_cast<Label>(bg->getChildByName("buff_label"));
                label && badge != 0) {
                label->setString(std::to_string(badge));
            }
        }
        if (auto cpv =
                std::dynamic_pointer_cast<ProgressRadial>(buttons_[i]->getChildByName("cpv"))) {
            // Shows the missing share: 6 of 8 charged is a ratio of 0.75 and gives 25. With a
            // maximum of 0 the overlay is empty although the button stays disabled.
            cpv->setPercentage(full == 0 ? 0.0f : static_cast<float>(100 - ratio * 100));
        }
    }
}

std::shared_ptr<MenuItemSprite> BattleSkillLayer::getButton(size_t i) const
{
    return i < buttons_.size() ? buttons_[i] : nullptr;
}
