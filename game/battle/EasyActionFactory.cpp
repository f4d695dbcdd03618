/*
 * Builds the battle's action sequences and its floating numbers. The shake and the fall are
 * returned unstarted for the caller to run on a view, while addDamageNumber attaches its label and
 * starts the sequence itself. An optional callback becomes the last step, so it runs only after
 * the moves and pauses before it.
 */
#include "game/battle/EasyActionFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/actions/Actions.h"
#include "game/battle/BattleTimings.h"
#include "game/ui/BMFontFactory.h"

namespace {

ActionPtr withCallback(std::vector<ActionPtr> steps, EasyActionFactory::Callback done)
{
    // An empty callback gets no step, since calling an empty std::function would throw.
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    return Actions::sequence(std::move(steps));
}

} // namespace

ActionPtr EasyActionFactory::createDamageQuake(int angleDegrees, Callback done)
{
    double radians = angleDegrees * std::numbers::pi / 180.0;
    Vec2 out(static_cast<float>(BattleTimings::kShakeDistance * std::cos(radians)),
             static_cast<float>(BattleTimings::kShakeDistance * std::sin(radians)));
    const double step = BattleTimings::kShakeMoveSeconds;
    // The moves are relative and must add up to zero, or the view would drift with every hit. At 0
    // degrees they are +40, -80 and +40 along x.
    return withCallback({Actions::moveBy(step, out),
                         Actions::moveBy(step, Vec2(-2 * out.x, -2 * out.y)),
                         Actions::moveBy(step, out)},
                        std::move(done));
}

ActionPtr EasyActionFactory::createEasyDeadAction(bool isEnemy, float distance, float height,
                                                  float duration, Callback done)
{
    // One sign turns both the rotation and the jump: for a distance of 50 an enemy turns by 90 and
    // moves +50, a player's fighter turns by -90 and moves -50.
    float side = isEnemy ? 1.0f : -1.0f;
    return withCallback(
        {Actions::spawn(Actions::rotateBy(duration, 90.0f * side),
                        Actions::jumpBy(duration, Vec2(distance * side, 0), height, 1)),
         Actions::delay(kDeathPause)},
        std::move(done));
}

float EasyActionFactory::getNumberSize(int kind)
{
    // Critical numbers are 1.5 times as large as the others (81 to 54) and jump 1.5 times as high
    // (225 to 150).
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

LabelPtr EasyActionFactory::createPixelLabel(float size, const std::string& text)
{
    return BMFontFactory::createBMFont(1, size, text);
}

LabelPtr EasyActionFactory::addDamageNumber(int value, Node* parent, int kind,
                                            const Vec2& position, float jumpX)
{
    if (!parent) {
        return nullptr;
    }
    LabelPtr label = createPixelLabel(getNumberSize(kind), std::to_string(value));
    if (!label) {
        return nullptr;
    }
    label->setColor(getNumberColor(kind));
    label->setPosition(position);
    parent->addChild(label, 10);
    // The jump has no vertical offset, so the number lands at its starting height, jumpX to the
    // side. Removal has to come last, after the fade; a caller that keeps the returned label still
    // holds it afterwards, but off the parent.
    label->runAction(Actions::sequence(
        Actions::jumpBy(kNumberJump, Vec2(jumpX, 0), getNumberJumpHeight(kind), 1),
        Actions::delay(kNumberHold), Actions::fadeOut(kNumberFade), Actions::removeSelf()));
    return label;
}
