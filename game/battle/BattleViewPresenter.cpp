/*
 * Turns the battle's reports into nodes and actions under a root node held by raw pointer, so the
 * root must outlive the reports. build has to come first: it creates the field and the number
 * layer, and until then viewOf finds nobody. Later reports on a fighter's moves look up its view
 * through viewOf and start an effect there, while chests go on the field, numbers on their own
 * layer and the result on the root. Continuations are passed as null, because the battle keeps its
 * own time and waits for no view.
 */
#include "game/battle/BattleViewPresenter.h"

#include "game/battle/BattleSceneFurniture.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "game/battle/BattleActionHelper.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/EasyEffectFactory.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr int kZMap = -10;
constexpr int kZField = 0;
// Air between the highest fighter and the buttons above the field.
constexpr float kButtonClearance = 6.0f;
constexpr int kZNumbers = 5;
// Chests over the fighters, result texts over the field.
constexpr int kZResult = 50;
constexpr const char* kChestFile = "res/icon/icon025.png";

// The gold result text at 60 % of the visible height, scaled up and back.
void showResultText(Node& root, const std::string& text, float size, float grow, float growSeconds,
                    float shrink, float shrinkSeconds)
{
    LabelPtr label = BMFontFactory::createBMFont(1, size, text);
    if (!label) {
        return;
    }
    Rect visible = Director::getInstance().getVisibleRect();
    label->setColor(Color3B(255, 215, 0));
    label->setPosition(Vec2(visible.getMidX(), visible.origin.y + visible.size.height * 0.6f));
    root.addChild(label, kZResult, BattlePresenter::kResultBannerName);
    // Both factors multiply the current scale: VICTORY ends at 1.5 x 0.7 = 1.05 times its starting
    // size after 0.30 s, CLEAR at 2.5 x 0.4 = 1.0 after 0.70 s. Nothing here removes the label, so
    // it stays on the root afterwards.
    label->runAction(Actions::sequence(
        {Actions::scaleBy(growSeconds, grow), Actions::scaleBy(shrinkSeconds, shrink)}));
}

} // namespace

// Each call adds a fresh set of nodes to the root and points the members at the new ones. Without
// a root it does nothing, and later reports then find no field.
void BattleViewPresenter::build(const DataModelPtr& dungeon)
{
    if (!root_) {
        return;
    }
    UiServices::Geometry& geometry = UiServices::geometry();
    Rect visible = geometry.visibleRect();
    Rect banner = geometry.bannerContentRect();
    float bannerTop = banner.origin.y + banner.size.height;
    NodePtr root = root_->getSharedPtr();
    if (root) {
        UIUtil::addBannerBG(root);
    }

    // With no dungeon, an empty name or a picture that cannot be created, map_ is left as it was
    // and the field is still built.
    std::string bg = dungeon ? dungeon->getString("bg") : "";
    if (SpritePtr map = bg.empty() ? nullptr : Sprite::create("res/map/" + bg)) {
        map->setColor(Color3B(200, 200, 200));
        map->setScale(2.3f);
        map->setAnchorPoint(Vec2(0.5f, 0));
        map->setPosition(Vec2(banner.origin.x + banner.size.width / 2, bannerTop));
        root_->addChild(map, kZMap);
        map_ = map;
    }

    // The field ends under the pause and speed buttons, so they never cover a fighter.
    float cell = UiServices::geometry().getContentsScale() * BattleCharacterFieldLayer::kCellUnits;
    // Room is measured from the banner's top, where the field stands: with that edge at 100 and
    // the buttons' lower edge at 900, 900 - 6 - 100 leaves 794.
    float room = BattleSceneFurniture::getTopButtonsBottom() - kButtonClearance - bannerTop;
    Size fieldSize(visible.size.width,
                   BattleCharacterFieldLayer::getHeightBelow(
                       visible.size.height - banner.size.height, room, cell));
    field_ = BattleCharacterFieldLayer::create(fieldSize);
    field_->setPosition(Vec2(visible.origin.x, bannerTop));
    root_->addChild(field_, kZField);

    // Stays at the root's origin while the field is moved up onto the banner, which is why
    // onDamageNumber hands over the field's position as well.
    numberLayer_ = Node::create();
    numberLayer_->setName(kNumberLayerName);
    root_->addChild(numberLayer_, kZNumbers);
}

BattleCharacterLayer* BattleViewPresenter::viewOf(const DataModelPtr& fighter) const
{
    return field_ ? field_->findCharacterView(fighter) : nullptr;
}

void BattleViewPresenter::onFighterPlaced(const DataModelPtr& fighter, bool playerSide, int slot)
{
    if (field_) {
        field_->setCharacter(fighter, playerSide, slot);
    }
}

void BattleViewPresenter::onUpdateView()
{
    if (field_) {
        field_->updateView();
    }
}

// Returns true only once a chest is on the field and its sequence has started; on false nothing
// was added, so no drop info will appear.
bool BattleViewPresenter::onTreasure(const DataModelPtr& enemy, const DataModelPtr& item,
                                     Vec2 offset, float jumpSeconds, float jumpHeight)
{
    BattleCharacterLayer* view = viewOf(enemy);
    if (!field_ || !view) {
        return false;
    }
    SpritePtr chest = Sprite::create(kChestFile);
    if (!chest) {
        return false;
    }
    chest->setAliased(true);
    chest->setScale(2.5f);
    chest->setPosition(view->getPosition() + offset);
    // This order counts only among the field's children: the chest covers the fighters, but the
    // number layer, at 5 on the root against the field's 0, still draws above it.
    field_->addChild(chest, kZResult);
    // The chest's own action holds the reveal callback, so a strong pointer here would make the
    // chest keep itself alive.
    std::weak_ptr<Sprite> weakChest = chest;
    NodePtr field = field_;
    auto reveal = [weakChest, item, field] {
        if (auto shown = weakChest.lock()) {
            UIUtil::addDropInfo(item, field, shown->getPosition());
        }
    };
    // The jump has no sideways part and lands where it began, so the drop info appears at the
    // chest's starting point. The reveal must come before removeSelf, while the chest still exists
    // to give its position; the chest is gone 0.6 s after landing.
    chest->runAction(Actions::sequence(
        {Actions::jumpBy(jumpSeconds, Vec2(0, 0), jumpHeight, 1), Actions::call(reveal),
         Actions::fadeOut(0.6), Actions::removeSelf()}));
    return true;
}

void BattleViewPresenter::onResult(int kind)
{
    if (!root_) {
        return;
    }
    switch (kind) {
    case kResultVictory:
        showResultText(*root_, "VICTORY!!", 120.0f, 1.5f, 0.24f, 0.7f, 0.06f);
        return;
    case kResultClear:
        showResultText(*root_, "CLEAR!!", 150.0f, 2.5f, 0.56f, 0.4f, 0.14f);
        return;
    // Any kind other than victory or clear counts as a loss: no text, just a black layer at 150 of
    // 255 opacity over field and numbers.
    default:
        root_->addChild(LayerColor::create(Color4B(0, 0, 0, 150)), kZResult);
        return;
    }
}

void BattleViewPresenter::onSkillCaption(const DataModelPtr& actor, const std::string& name)
{
    BattleActionHelper::addSkillNameAction(viewOf(actor), name, nullptr);
}

void BattleViewPresenter::onStepForward(const DataModelPtr& actor)
{
    if (BattleCharacterLayer* view = viewOf(actor)) {
        // The side flag is inverted because the helper is given true for an enemy; the back step
        // and the weapon swing follow the same rule.
        BattleActionHelper::addStepAction(view, !view->isPlayer(), false, nullptr);
    }
}

void BattleViewPresenter::onStepBack(const DataModelPtr& actor)
{
    if (BattleCharacterLayer* view = viewOf(actor)) {
        BattleActionHelper::addBackStepAction(view, !view->isPlayer(), nullptr);
    }
}

void BattleViewPresenter::onWeaponSwing(const DataModelPtr& actor, const DataModelPtr& weapon)
{
    if (BattleCharacterLayer* view = viewOf(actor)) {
        BattleActionHelper::addWeaponAction(view, weapon, !view->isPlayer(), nullptr);
    }
}

void BattleViewPresenter::onEffect(const DataModelPtr& fighter, int effectId, Vec2 offset,
                                   float scale)
{
    EasyEffectFactory::addEffectById(effectId, viewOf(fighter), offset, scale);
}

void BattleViewPresenter::onShield(const DataModelPtr& defender, const std::string& image)
{
    if (BattleCharacterLayer* view = viewOf(defender)) {
        EasyEffectFactory::addShieldEffect(image, view, Vec2(), EasyEffectFactory::kWeaponScale,
                                           nullptr);
    }
}

void BattleViewPresenter::onDamageNumber(const DataModelPtr& fighter, int value, int kind,
                                         float jumpX)
{
    // The check is for field_->getPosition() below; the view itself may still be null when it is
    // passed on.
    if (field_) {
        BattleActionHelper::addDamageNumber(numberLayer_.get(), viewOf(fighter),
                                            field_->getPosition(), value, kind, jumpX);
    }
}

void BattleViewPresenter::onDamageShake(const DataModelPtr& fighter, int angleDegrees)
{
    if (BattleCharacterLayer* view = viewOf(fighter)) {
        // The angle arrives already drawn by the battle, as do the fall's values in onDeath;
        // drawing one here would shift the battle's random sequence.
        view->setDamageEffect(angleDegrees, nullptr);
    }
}

void BattleViewPresenter::onDeath(const DataModelPtr& fighter, float distance, float height,
                                  float duration)
{
    if (BattleCharacterLayer* view = viewOf(fighter)) {
        view->setDeadEffect(distance, height, duration, nullptr);
    }
}

void BattleViewPresenter::onHealBegin(const DataModelPtr& fighter)
{
    if (BattleCharacterLayer* view = viewOf(fighter)) {
        view->beginHealTint();
    }
}

void BattleViewPresenter::onHealEnd(const DataModelPtr& fighter)
{
    if (BattleCharacterLayer* view = viewOf(fighter)) {
        view->endHealTint();
    }
}

void BattleViewPresenter::onLevelUp(const DataModelPtr& hero)
{
    BattleActionHelper::addLevelUpEffect(viewOf(hero), nullptr);
}

void BattleViewPresenter::onWalkOut(const DataModelPtr& fighter, float seconds)
{
    if (BattleCharacterLayer* view = viewOf(fighter)) {
        float width = Director::getInstance().getVisibleSize().width;
        // Moves by the full visible width from wherever the fighter stands, so one at x = 100 on a
        // 640 wide view ends at 740, past the right edge.
        view->runAction(Actions::moveBy(seconds, Vec2(width, 0)));
    }
}
