/*
 * Runs a countdown that restarts a lost run unless the player decides sooner. init builds the
 * nodes and queues the whole countdown as one action sequence on the layer, while the two buttons
 * can cut it short. The flag done_ is shared by the three outcomes: whichever sets it first wins,
 * and later taps return at once.
 */
#include "game/screens/dungeon/DungeonAutoContinueScene.h"

#include "engine/actions/Actions.h"
#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "game/data/BaseUtility.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/dungeon/DungeonScreenParts.h"
#include "game/state/GameDataPool.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/CharacterChipView.h"
#include "game/ui/CharacterChipViewFactory.h"
#include "game/ui/UIParts.h"
#include "game/ui/UiServices.h"

#include <string>

namespace {

// "Auto-continue in 3", in the player's language.
std::string countText(int n)
{
    return BaseUtility::replace(UiServices::texts().getLanguage("LB_AUTO_CONTINUE"),
                                "$COUNT$", std::to_string(n));
}

} // namespace

ScenePtr DungeonAutoContinueScene::createScene()
{
    ScenePtr scene = Scene::create();
    auto layer = std::make_shared<DungeonAutoContinueScene>();
    scene->addChild(layer);
    layer->init();
    return scene;
}

bool DungeonAutoContinueScene::init()
{
    addChild(LayerColor::create(UIParts::kMenuBackground));
    Vec2 centre = UiServices::geometry().centerPoint();
    // The hero and the label may both be missing; the countdown and the buttons work without them.
    if (DataModelPtr hero = GameDataPool::getInstance().getCurrentHero()) {
        hero_ = CharacterChipViewFactory::createCharacterChipView(hero->getString("image_info"));
        if (hero_) {
            hero_->setScale(3.0f);
            hero_->setPosition(centre);
            hero_->setMotion(CharacterChipView::kMotionFallen);
            addChild(hero_);
        }
    }
    label_ = BMFontFactory::createBMFont(30.0f, countText(kCountFrom));
    if (label_) {
        label_->setName(kCountName);
        label_->setPosition(centre + Vec2(0, -70));
        addChild(label_);
    }
    auto go = DungeonScreenParts::createTypedButton(4, "CONTINUE", [this] { onContinue(); });
    go->setName(kContinueName);
    go->setPosition(centre + Vec2(160, -250));
    auto quit = DungeonScreenParts::createTypedButton(5, "GIVE UP", [this] { onGiveUp(); });
    quit->setName(kGiveUpName);
    quit->setPosition(centre + Vec2(-160, -250));
    menu_ = Menu::create({go, quit});
    addChild(menu_);

    std::vector<ActionPtr> steps;
    // The label already shows 5, so the loop queues 4 to 1. With steps of 0.9 s they appear at
    // 0.9, 1.8, 2.7 and 3.6 s; the hero stands up at 4.5 s and the restart follows at 4.6 s.
    for (int n = kCountFrom - 1; n >= 1; --n) {
        steps.push_back(Actions::delay(kCountStepSeconds));
        steps.push_back(Actions::call([this, n] { setCount(n); }));
    }
    steps.push_back(Actions::delay(kCountStepSeconds));
    steps.push_back(Actions::call([this] {
        if (done_) {
            return;
        }
        // Set before the short wait for the restart, so a tap during that wait cannot start a
        // second outcome.
        done_ = true;
        standUp();
    }));
    steps.push_back(Actions::delay(kStandUpSeconds));
    steps.push_back(Actions::call([] { ScreenServices::session().endAutoContinue(); }));
    runAction(Actions::sequence(std::move(steps)));
    return true;
}

void DungeonAutoContinueScene::setCount(int n)
{
    if (label_) {
        label_->setString(countText(n));
    }
}

void DungeonAutoContinueScene::standUp()
{
    if (label_) {
        label_->setString("");
    }
    // Hides both buttons, as the choice has been made by now.
    menu_->setVisible(false);
    if (hero_) {
        hero_->setMotion(CharacterChipView::kMotionRight);
    }
}

void DungeonAutoContinueScene::onContinue()
{
    if (done_) {
        return;
    }
    done_ = true;
    // Cancels the queued steps; otherwise the last one would call endAutoContinue a second time.
    stopAllActions();
    standUp();
    ScreenServices::session().endAutoContinue();
}

void DungeonAutoContinueScene::onGiveUp()
{
    if (done_) {
        return;
    }
    done_ = true;
    // The last queued step does not look at done_, so without this stop it could still restart the
    // run the player gave up.
    stopAllActions();
    // False asks for the fade to the top screen instead of the back slide.
    ScreenServices::navigator().changeTopScene(false);
}
