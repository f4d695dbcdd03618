#include "game/battle/BattleViewPresenter.h"

#include "game/battle/BattleSceneFurniture.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "game/app/GameDirector.h"
#include "game/battle/BattleActionHelper.h"
#include "game/battle/EasyEffectFactory.h"
#include "game/ui/UIUtil.h"

namespace {

constexpr int kZMap = -10;
constexpr int kZField = 0;
// Air between the highest fighter and the buttons above the field.
constexpr float kButtonClearance = 6.0f;
constexpr int kZNumbers = 5;

} // namespace

void BattleViewPresenter::build(const DataModelPtr& dungeon)
{
    if (!root_) {
        return;
    }
    GameDirector& director = GameDirector::getInstance();
    Rect visible = director.visibleRect();
    Rect banner = director.bannerContentRect();
    float bannerTop = banner.origin.y + banner.size.height;
    NodePtr root = root_->getSharedPtr();
    if (root) {
        UIUtil::addBannerBG(root);
    }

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
    float cell = GameDirector::getInstance().getContentsScale() * BattleCharacterFieldLayer::kCellUnits;
    float room = BattleSceneFurniture::getTopButtonsBottom() - kButtonClearance - bannerTop;
    Size fieldSize(visible.size.width,
                   BattleCharacterFieldLayer::getHeightBelow(
                       visible.size.height - banner.size.height, room, cell));
    field_ = BattleCharacterFieldLayer::create(fieldSize);
    field_->setPosition(Vec2(visible.origin.x, bannerTop));
    root_->addChild(field_, kZField);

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

bool BattleViewPresenter::getFighterPosition(const DataModelPtr& fighter, Vec2& position)
{
    BattleCharacterLayer* view = viewOf(fighter);
    if (!view) {
        return false;
    }
    position = view->getPosition();
    return true;
}

void BattleViewPresenter::onSkillCaption(const DataModelPtr& actor, const std::string& name)
{
    BattleActionHelper::addSkillNameAction(viewOf(actor), name, nullptr);
}

void BattleViewPresenter::onStepForward(const DataModelPtr& actor)
{
    if (BattleCharacterLayer* view = viewOf(actor)) {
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
    if (field_) {
        BattleActionHelper::addDamageNumber(numberLayer_.get(), viewOf(fighter),
                                            field_->getPosition(), value, kind, jumpX);
    }
}

void BattleViewPresenter::onDamageShake(const DataModelPtr& fighter, int angleDegrees)
{
    if (BattleCharacterLayer* view = viewOf(fighter)) {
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

void BattleViewPresenter::onWalkOut(const DataModelPtr& fighter, float distance, float seconds)
{
    if (BattleCharacterLayer* view = viewOf(fighter)) {
        view->runAction(Actions::moveBy(seconds, Vec2(distance, 0)));
    }
}
