/*
 * Plays the visible steps of a battle turn on a fighter's view: moving in and out, weapon effects,
 * captions, damage numbers and the level-up text. Methods that take time accept a done callback
 * that fires at the end of their action sequence, mostly through runThenCall, so a caller can
 * chain the next step from it. A null view makes a method return at once without calling done, so
 * a chain does not go on from there.
 */
#include "game/battle/BattleActionHelper.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "game/battle/BattleTimings.h"
#include "game/battle/EasyActionFactory.h"
#include "game/ui/BattleEffectTable.h"
#include "game/ui/EasyEffectFactory.h"
#include "game/ui/UIUtil.h"

namespace {

// Sign of the x direction towards the other side: enemies go left (-1), the others right (+1).
// Multiplying a distance by it mirrors one movement for both sides.
float towardsFoe(bool isEnemy)
{
    return isEnemy ? -1.0f : 1.0f;
}

} // namespace

void BattleActionHelper::runThenCall(Node* node, ActionPtr action, Callback done)
{
    // An empty callback is left out of the sequence rather than wrapped in a call action, so
    // callers may pass none.
    std::vector<ActionPtr> steps = {std::move(action)};
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    node->runAction(Actions::sequence(std::move(steps)));
}

void BattleActionHelper::addStepAction(Node* view, bool isEnemy, bool flash, Callback done)
{
    if (!view) {
        return;
    }
    Vec2 step(BattleTimings::kStepDistance * towardsFoe(isEnemy), 0);
    std::vector<ActionPtr> steps = {Actions::moveBy(BattleTimings::kStepSeconds, step)};
    if (flash) {
        // Started from inside the sequence so that the flash appears once the move has ended, not
        // when it begins. The captured raw pointer is the same node that runs the sequence.
        steps.push_back(Actions::call([view] {
            EasyEffectFactory::addEffectById(BattleEffectTable::kSuperSkillFlash, view, Vec2(),
                                             1.0f);
        }));
        // Holds done back while the flash shows; without a flash, done follows directly after the
        // move.
        steps.push_back(Actions::delay(BattleTimings::kFlashWaitSeconds));
    }
    runThenCall(view, Actions::sequence(std::move(steps)), std::move(done));
}

void BattleActionHelper::addBackStepAction(Node* view, bool isEnemy, Callback done)
{
    if (!view) {
        return;
    }
    // The exact opposite of the move in addStepAction. Both are relative, so the view returns to
    // its starting place only when each step is paired with one back step using the same isEnemy.
    Vec2 step(-BattleTimings::kStepDistance * towardsFoe(isEnemy), 0);
    runThenCall(view, Actions::moveBy(BattleTimings::kStepSeconds, step), std::move(done));
}

std::string BattleActionHelper::getWeaponImage(const DataModelPtr& weapon)
{
    // A null weapon and a weapon without an image both give an empty result, which
    // addWeaponActionDetail takes as nothing to draw.
    std::string image = weapon ? weapon->getString("image") : "";
    return image.empty() ? "" : "res/icon/" + image;
}

void BattleActionHelper::addWeaponAction(Node* view, const DataModelPtr& weapon, bool isEnemy,
                                         Callback done)
{
    int category = weapon ? weapon->getInt("category") : 0;
    // Categories outside the range from kCategoryRod to kCategoryBow count as swords, matching the
    // default case in addWeaponActionDetail. Only swords are shifted, 20 units towards the foe and
    // 10 up: an enemy's offset is (-20, 10).
    bool sword = category < kCategoryRod || category > kCategoryBow;
    Vec2 offset = sword ? Vec2(20 * towardsFoe(isEnemy), 10) : Vec2();
    addWeaponActionDetail(view, weapon, isEnemy, offset, EasyEffectFactory::kWeaponScale,
                          std::move(done));
}

void BattleActionHelper::addWeaponActionDetail(Node* view, const DataModelPtr& weapon,
                                               bool isEnemy, const Vec2& offset, float scale,
                                               Callback done)
{
    if (!view) {
        return;
    }
    std::string image = getWeaponImage(weapon);
    // A non-empty image also proves that weapon is not null, which the switch relies on.
    if (!image.empty()) {
        switch (weapon->getInt("category")) {
        case kCategoryRod:
            EasyEffectFactory::addRodEffect(image, isEnemy, view, offset, scale, nullptr);
            break;
        case kCategoryDagger:
            EasyEffectFactory::addDaggerEffect(image, isEnemy, view, offset, scale, nullptr);
            break;
        case kCategoryTwoHand:
            EasyEffectFactory::addTwoHandEffect(image, isEnemy, view, offset, scale, nullptr);
            break;
        case kCategoryAxe:
            EasyEffectFactory::addAxeEffect(image, isEnemy, view, offset, scale, nullptr);
            break;
        case kCategorySpear:
            EasyEffectFactory::addSpearEffect(image, isEnemy, view, offset, scale);
            break;
        case kCategoryBow:
            EasyEffectFactory::addBowEffect(image, isEnemy, view, offset, scale, nullptr);
            break;
        default:
            EasyEffectFactory::addSwordEffect(image, isEnemy, view, offset, scale);
            break;
        }
    }
    // The effects above get no callback; this fixed delay alone decides when done fires. It runs
    // even if no weapon was drawn, so the turn keeps the same pace.
    runThenCall(view, Actions::delay(BattleTimings::kWeaponWaitSeconds), std::move(done));
}

void BattleActionHelper::addSkillNameAction(Node* view, const std::string& text, Callback done)
{
    if (!view) {
        return;
    }
    NodePtr window = UIUtil::createSkillWindow(text + "！");
    Node* shown = window.get();
    if (window) {
        const Size& size = view->getContentSize();
        window->setPosition(Vec2(size.width / 2, size.height / 2 + 100));
        view->addChild(window, 8);
    }
    // The delay runs on the view, not on the window, so done still fires when no window was
    // created. The caption is removed before done, so it is gone when the next step starts.
    runThenCall(view, Actions::delay(BattleTimings::kSkillCaptionSeconds),
                [shown, done = std::move(done)] {
                    if (shown) {
                        shown->removeFromParent();
                    }
                    if (done) {
                        done();
                    }
                });
}

void BattleActionHelper::addDamageNumber(Node* numberLayer, const Node* view,
                                         const Vec2& fieldOrigin, int value, int kind,
                                         float jumpX)
{
    if (!numberLayer || !view) {
        return;
    }
    // Adding fieldOrigin shifts the view's position into the coordinates used for the number
    // layer: a view at (100, 50) with an origin of (0, 200) puts the number at (100, 250).
    EasyActionFactory::addDamageNumber(value, numberLayer, kind, view->getPosition() + fieldOrigin,
                                       jumpX);
}

void BattleActionHelper::addLevelUpEffect(Node* view, Callback done)
{
    if (!view) {
        return;
    }
    EasyEffectFactory::addEffectById(BattleEffectTable::kLevelUp, view, Vec2(), 1.0f);
    LabelPtr text = EasyActionFactory::createPixelLabel(28, "Level Up!!");
    if (!text) {
        // Without a label the view waits the same 2 seconds that the text would have taken to
        // rise, so done keeps its timing.
        runThenCall(view, Actions::delay(2.0), std::move(done));
        return;
    }
    text->setColor(Color3B(255, 255, 90));
    const Size& size = view->getContentSize();
    text->setPosition(Vec2(size.width / 2, size.height / 2));
    view->addChild(text, 9);
    std::vector<ActionPtr> steps = {Actions::moveBy(2.0, Vec2(0, 100))};
    if (done) {
        steps.push_back(Actions::call(std::move(done)));
    }
    // Comes last because it removes the very node that runs this sequence; done is therefore
    // called while the label is still attached.
    steps.push_back(Actions::removeSelf());
    text->runAction(Actions::sequence(std::move(steps)));
}
