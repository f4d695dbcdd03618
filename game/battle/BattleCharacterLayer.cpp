/*
 * Builds a fighter's cell from its record and then keeps the picture in step by polling:
 * updateView compares the record with what was last shown and touches only the nodes whose value
 * changed. The hit shake, the fall and the heal tint run as actions on the character picture, so
 * the gauge, HP and buff icons stay in place; the timed waits of the heal and entry displays run
 * on the cell itself. After a successful init the record, the picture and the overlay exist, and
 * the update methods use them without checking.
 */
#include "game/battle/BattleCharacterLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/LayerColor.h"
#include "game/battle/BattleTimings.h"
#include "game/battle/EasyActionFactory.h"
#include "game/rules/characters/CharUtil.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/ui/BattleEffectTable.h"
#include "game/ui/CharacterChipViewFactory.h"
#include "game/ui/EasyEffectFactory.h"
#include "game/ui/GaugeView.h"
#include "game/ui/UIUtil.h"

namespace {

constexpr int kTagEliteBack = 35036;
constexpr int kTagEliteFront = 35035;
constexpr int kTagHealTint = 0x4ea1;
constexpr float kBuffIconScale = 1.2f;

} // namespace

std::shared_ptr<BattleCharacterLayer> BattleCharacterLayer::create(float cellSize,
                                                                   const DataModelPtr& record,
                                                                   bool isPlayer)
{
    auto view = std::make_shared<BattleCharacterLayer>();
    return view->init(cellSize, record, isPlayer) ? view : nullptr;
}

// Fails before any child is added when there is no record or no picture. The depths set the
// drawing order: backing -2, character 0, gauge 2, HP 3, buff overlay 4. updateView has to come
// last because it fills the labels, gauge and overlay made here.
bool BattleCharacterLayer::init(float cellSize, const DataModelPtr& record, bool isPlayer)
{
    if (!record) {
        return false;
    }
    chipView_ = CharacterChipViewFactory::createCharacterChipView(record->getString("image_info"));
    if (!chipView_) {
        return false;
    }
    record_ = record;
    isPlayer_ = isPlayer;
    cellSize_ = cellSize;
    const float w = cellSize;
    setContentSize(Size(w, w));
    setAnchorPoint(Vec2(0.5f, 0.5f));

    addChild(LayerColor::create(Color4B(200, 200, 200, 128), w, w), -2);
    if (CharUtil::isElite(record)) {
        EasyEffectFactory::addRepeatEffectById(BattleEffectTable::kEliteBack, this, Vec2(),
                                               kTagEliteBack, -1, 0, 0);
    }
    const Size& frame = chipView_->getContentSize();
    // Fits the longer side to 80% of the cell and keeps the proportions: a 60 x 80 frame in a cell
    // of 120 is scaled by 96 / 80 = 1.2 to 72 x 96. A frame without size keeps its scale, which
    // avoids a division by zero.
    float larger = std::max(frame.width, frame.height);
    if (larger > 0) {
        chipView_->setScale(0.8f * w / larger);
    }
    chipView_->setPosition(Vec2(w / 2, w / 2));
    addChild(chipView_, 0);
    if (CharUtil::isElite(record)) {
        EasyEffectFactory::addRepeatEffectById(BattleEffectTable::kEliteFront, this, Vec2(),
                                               kTagEliteFront, 1, 0, 0);
    }

    // Nine tenths of the cell wide and starting at one twentieth, so it is centred: 108 wide from
    // x = 6 in a cell of 120.
    gauge_ = GaugeView::createFillGauge(0.9f * w, 8, 2);
    if (gauge_) {
        gauge_->setPosition(Vec2(0.05f * w, 8 - 4));
        addChild(gauge_, 2);
    }
    buildHpLabel(w);
    overlay_ = Node::create();
    overlay_->setContentSize(Size(w, w));
    addChild(overlay_, 4);
    dead_ = CharUtil::isDead(record);
    setWait();
    updateView();
    return true;
}

void BattleCharacterLayer::buildHpLabel(float w)
{
    hpShadow_ = EasyActionFactory::createPixelLabel(32, "");
    hpLabel_ = EasyActionFactory::createPixelLabel(32, "");
    for (const LabelPtr& label : {hpShadow_, hpLabel_}) {
        if (!label) {
            continue;
        }
        // Anchored at the right edge, so a longer number grows to the left and stays at the cell's
        // right side.
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setSkewX(15);
        addChild(label, 3);
    }
    if (hpShadow_) {
        hpShadow_->setColor(Color3B(120, 120, 120));
        hpShadow_->setPosition(Vec2(w, 26));
    }
    if (hpLabel_) {
        hpLabel_->setPosition(Vec2(w - 3, 29));
    }
}

void BattleCharacterLayer::setWait()
{
    // Heroes face right, towards the enemies on the right; enemies face left.
    chipView_->setMotion(isPlayer_ ? CharacterChipView::kMotionRight : CharacterChipView::kMotionLeft,
                         true);
}

void BattleCharacterLayer::updateView()
{
    updateHp();
    updateGauge();
    updateDeadState();
    updateBuffIcons();
}

void BattleCharacterLayer::updateHp()
{
    // The labels start empty and shownHp_ at -1, so the first call writes an HP of 0 or more;
    // later calls set the text only when the number has changed.
    int hp = record_->getInt("hp");
    if (hp == shownHp_) {
        return;
    }
    shownHp_ = hp;
    std::string text = std::to_string(hp);
    for (const LabelPtr& label : {hpShadow_, hpLabel_}) {
        if (label) {
            label->setString(text);
        }
    }
}

void BattleCharacterLayer::updateGauge()
{
    if (!gauge_) {
        return;
    }
    // The freeze is tested first, so a frozen fighter with a skill readied shows style 3, not 1.
    int style = CharUtil::isDebuffEnable(record_) ? 3 : record_->getData("use_skill") ? 1 : 0;
    if (style != gaugeStyle_) {
        gaugeStyle_ = style;
        UIUtil::setActiveTimeGauge(gauge_.get(), style);
    }
    // Clamped before the comparison: a value rising from 100 to 130 still counts as 100 and causes
    // no redraw. The start value -1 lies outside the range, so the first call always sets the
    // gauge.
    float active = std::clamp(static_cast<float>(record_->getDouble("bt_active")), 0.0f, 100.0f);
    if (active != shownGauge_) {
        shownGauge_ = active;
        gauge_->setGauge(active, false);
    }
}

// Acts only when a hero's state flips, so the fallen motion starts once and is not restarted every
// frame. Other fighters are left to setDeadEffect, which hides them. On revival, stopping the
// picture's actions comes first: a fall still running would go on moving the picture and hide the
// view again at its end. The stopped fall's continuation is then not called either.
void BattleCharacterLayer::updateDeadState()
{
    if (record_->getInt("is_hero") != 1) {
        return;
    }
    bool dead = CharUtil::isDead(record_);
    if (dead == dead_) {
        return;
    }
    dead_ = dead;
    if (dead) {
        chipView_->setMotion(kFallenMotion, false);
    } else {
        // Revived after a won floor: stand up, upright and in the cell again.
        chipView_->stopAllActions();
        chipView_->setRotation(0);
        chipView_->setPosition(Vec2(cellSize_ / 2, cellSize_ / 2));
        setVisible(true);
        setWait();
    }
}

// Compares the held buffs with the shown ones by record object and order, and reuses the icon of
// each buff that stays. If A, B becomes B, C, the icon of A is removed, B keeps its node, C gets a
// new one, and the row is laid out again as B, C. The darkening below is refreshed on every call,
// changed or not.
void BattleCharacterLayer::updateBuffIcons()
{
    std::vector<DataModelPtr> buffs = CharUtil::getLimitTimeBuff(record_);
    bool same = buffs.size() == buffIcons_.size();
    for (size_t i = 0; same && i < buffs.size(); ++i) {
        same = buffs[i] == buffIcons_[i].buff;
    }
    if (!same) {
        std::vector<BuffIcon> kept;
        for (BuffIcon& icon : buffIcons_) {
            if (std::find(buffs.begin(), buffs.end(), icon.buff) != buffs.end()) {
                kept.push_back(std::move(icon));
            } else if (icon.node) {
                icon.node->removeFromParent();
            }
        }
        for (const DataModelPtr& buff : buffs) {
            auto found = std::find_if(kept.begin(), kept.end(),
                                      [&](const BuffIcon& icon) { return icon.buff == buff; });
            if (found == kept.end()) {
                kept.push_back(createBuffIcon(buff));
            }
        }
        // In the order the fighter holds its buffs.
        std::vector<BuffIcon> ordered;
        for (const DataModelPtr& buff : buffs) {
            for (BuffIcon& icon : kept) {
                if (icon.buff == buff) {
                    ordered.push_back(std::move(icon));
                    break;
                }
            }
        }
        buffIcons_ = std::move(ordered);
        layoutBuffIcons();
    }
    for (BuffIcon& icon : buffIcons_) {
        double max = icon.buff->getDouble("limit_max");
        double left = icon.buff->getDouble("limit_time");
        if (icon.progress && max > 0) {
            // The share of time gone: with 3 left of 12 the icon is 75% dark. A maximum of 0 is
            // skipped, since it would divide by zero.
            icon.progress->setPercentage(static_cast<float>(100.0 - left / max * 100.0));
        }
    }
}

BattleCharacterLayer::BuffIcon BattleCharacterLayer::createBuffIcon(const DataModelPtr& buff)
{
    BuffIcon icon;
    icon.buff = buff;
    SpritePtr picture = UIUtil::createIcon(buff->getString("icon"));
    if (!picture) {
        // An entry without a node still stands for its buff. Dropping it would make the counts
        // differ in updateBuffIcons and rebuild the row on every call; layout and progress skip it
        // instead.
        return icon;
    }
    Size size = picture->getContentSize() * kBuffIconScale;
    icon.node = Node::create();
    // The node carries the scaled size, so layoutBuffIcons can add up widths directly: a 20 x 20
    // picture takes 24 x 24.
    icon.node->setContentSize(size);
    picture->setScale(kBuffIconScale);
    picture->setPosition(Vec2(size.width / 2, size.height / 2));
    icon.node->addChild(picture);
    // The time gone darkens the icon clockwise.
    icon.progress = ProgressRadial::create(size);
    icon.progress->setColor(Color3B(0, 0, 0));
    icon.progress->setOpacity(150);
    icon.progress->setPosition(Vec2(size.width / 2, size.height / 2));
    icon.node->addChild(icon.progress);
    overlay_->addChild(icon.node);
    return icon;
}

// Places the icons side by side from the left edge, each raised by its own height. A buff without
// a picture leaves no gap.
void BattleCharacterLayer::layoutBuffIcons()
{
    float x = 0;
    for (BuffIcon& icon : buffIcons_) {
        if (!icon.node) {
            continue;
        }
        const Size& size = icon.node->getContentSize();
        icon.node->setPosition(Vec2(x, size.height));
        x += size.width;
    }
}

void BattleCharacterLayer::setDamageEffect(int angleDegrees, Callback done)
{
    chipView_->runAction(EasyActionFactory::createDamageQuake(angleDegrees, std::move(done)));
}

void BattleCharacterLayer::setDeadEffect(float distance, float height, float duration,
                                         Callback done)
{
    // A plain pointer, because a shared one held by the action would keep the view alive for as
    // long as the action exists. The view is hidden before done runs, so the continuation already
    // finds it gone from sight.
    Node* self = this;
    chipView_->runAction(EasyActionFactory::createEasyDeadAction(
        !isPlayer_, distance, height, duration, [self, done = std::move(done)] {
            self->setVisible(false);
            if (done) {
                done();
            }
        }));
}

// Both halves use one tag and stop the tint in progress first, so two tints never pull at the
// colour together. A heal that begins while the last one is fading back starts from the colour
// reached so far.
void BattleCharacterLayer::beginHealTint()
{
    chipView_->stopActionByTag(kTagHealTint);
    ActionPtr tint = Actions::tintTo(BattleTimings::kHealTintSeconds, Color3B(0, 255, 0));
    tint->setTag(kTagHealTint);
    chipView_->runAction(tint);
}

void BattleCharacterLayer::endHealTint()
{
    chipView_->stopActionByTag(kTagHealTint);
    ActionPtr tint = Actions::tintTo(BattleTimings::kHealBackSeconds, Color3B(255, 255, 255));
    tint->setTag(kTagHealTint);
    chipView_->runAction(tint);
}

void BattleCharacterLayer::setHealEffect(int value, Callback done)
{
    BattleCharacterLayer* self = this;
    beginHealTint();
    // The waits run on the cell while the tints run on the picture; they match only because both
    // use the same BattleTimings values. The number thus appears as the green is reached, and done
    // runs as the white returns.
    runAction(Actions::sequence(
        Actions::delay(BattleTimings::kHealTintSeconds), Actions::call([self, value] {
            // The number stands over the view's corner; it must not draw a random drift.
            EasyActionFactory::addDamageNumber(value, self, EasyActionFactory::kNumberHeal,
                                               Vec2(), 0);
            self->endHealTint();
        }),
        Actions::delay(BattleTimings::kHealBackSeconds), Actions::call([done] {
            if (done) {
                done();
            }
        })));
}

void BattleCharacterLayer::playFieldInEffect(int effectId, Callback done)
{
    EasyEffectFactory::addEffectById(effectId, this, Vec2(), 1.0f);
    // The wait is a fixed delay that does not depend on the effect's length, so done may run while
    // the effect is still playing.
    runAction(Actions::sequence(Actions::delay(BattleTimings::kFieldInSeconds),
                                Actions::call([done] {
                                    if (done) {
                                        done();
                                    }
                                })));
}
