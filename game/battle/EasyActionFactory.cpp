#include "game/battle/EasyActionFactory.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "game/battle/BattleAnimationTimes.h"
#include "game/ui/BMFontFactory.h"

namespace {

using Times = BattleAnimationTimes;

// A uniform real in [low, high).
double uniform(double low, double high)
{
    return low + (high - low) * Random::getInstance().nextReal();
}

ActionPtr withCallback(std::vector<ActionPtr> steps, EasyActionFactory::Callback done)
{
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    return Actions::sequence(std::move(steps));
}

} // namespace

ActionPtr EasyActionFactory::createDamageQuake(Callback done)
{
    int degrees = Random::getInstance().nextInt(0, 359);
    double radians = degrees * std::numbers::pi / 180.0;
    Vec2 out(static_cast<float>(Times::kShakeDistance * std::cos(radians)),
             static_cast<float>(Times::kShakeDistance * std::sin(radians)));
    return withCallback({Actions::moveBy(Times::kShakeStep, out),
                         Actions::moveBy(Times::kShakeStep, Vec2(-2 * out.x, -2 * out.y)),
                         Actions::moveBy(Times::kShakeStep, out)},
                        std::move(done));
}

ActionPtr EasyActionFactory::createEasyDeadAction(bool isEnemy, Callback done)
{
    double duration = uniform(Times::kDeathFallMin, Times::kDeathFallMax);
    float distance = static_cast<float>(uniform(50.0, 200.0));
    float height = static_cast<float>(uniform(100.0, 150.0));
    float side = isEnemy ? 1.0f : -1.0f;
    return withCallback(
        {Actions::spawn(Actions::rotateBy(duration, 90.0f * side),
                        Actions::jumpBy(duration, Vec2(distance * side, 0), height, 1)),
         Actions::delay(Times::kDeathPause)},
        std::move(done));
}

float EasyActionFactory::getNumberSize(int kind)
{
    return kind == kNumberCritical ? 81.0f : 54.0f;
}

float EasyActionFactory::getNumberJumpHeight(int kind)
{
    return kind == kNumberCritical ? 225.0f : 150.0f;
}

Color3B EasyActionFactory::getNumberColor(int kind)
{
    switch (kind) {
    case kNumberHeal:
        return Color3B(0, 255, 0);
    case kNumberCritical:
        return Color3B(255, 230, 0);
    case kNumberResisted:
        return Color3B(132, 99, 75);
    default:
        return Color3B(255, 0, 0);
    }
}

LabelPtr EasyActionFactory::addDamageNumber(int value, Node* parent, int kind,
                                            const Vec2& position)
{
    // Drawn first, so the generator moves on the same whether or not the font is there.
    float drift = static_cast<float>(uniform(-30.0, 30.0));
    if (!parent) {
        return nullptr;
    }
    LabelPtr label = BMFontFactory::createBMFont(1, getNumberSize(kind), std::to_string(value));
    if (!label) {
        return nullptr;
    }
    label->setColor(getNumberColor(kind));
    label->setPosition(position);
    parent->addChild(label, 10);
    label->runAction(Actions::sequence(
        Actions::jumpBy(Times::kNumberJump, Vec2(drift, 0), getNumberJumpHeight(kind), 1),
        Actions::delay(Times::kNumberHold), Actions::fadeOut(Times::kNumberFade),
        Actions::removeSelf()));
    return label;
}
