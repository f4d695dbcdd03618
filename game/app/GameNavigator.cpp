/*
 * Creates the game's screens and puts them on display. Most change methods only build their scene
 * and pass it to changeMenuScene, which adds the back sound and the slide and goes on to
 * replaceScene, where the decorator runs before the engine's Director takes over. The top screen
 * chooses between slide and fade itself and also restarts the menu music. Two paths leave this
 * route: the launch scene, which has nothing to replace, and the ranking, which is handed to a
 * callback.
 */
#include "game/app/GameNavigator.h"

#include "engine/core/Director.h"
#include "game/app/GameSound.h"
#include "game/app/LoadingScene.h"
#include "game/screens/dungeon/DungeonFloorSelectScene.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/equip/ItemEquipSelectScene.h"
#include "game/screens/hero/HeroCreateScene.h"
#include "game/screens/hero/HeroDetailScene.h"
#include "game/screens/hero/HeroSelectScene.h"
#include "game/screens/setting/SettingScene.h"
#include "game/screens/shop/ShopAutoSettingScene.h"
#include "game/screens/shop/ShopGachaScene.h"
#include "game/screens/shop/ShopItemSelectScene.h"
#include "game/screens/shop/ShopSellScene.h"
#include "game/screens/shop/ShopTopScene.h"
#include "game/screens/skill/SkillCustomV2Scene.h"
#include "game/ui/DialogLayer.h"

namespace {

constexpr double kMenuTransitionSeconds = 0.2;
constexpr double kDungeonTransitionSeconds = 1.0;

} // namespace

TransitionScenePtr GameNavigator::createTransitionMenu(const ScenePtr& scene, bool back) const
{
    return TransitionScene::slideIn(kMenuTransitionSeconds, scene, back);
}

TransitionScenePtr GameNavigator::createTransitionDungeon(const ScenePtr& scene, bool white) const
{
    Color3B color = white ? Color3B(255, 255, 255) : Color3B(0, 0, 0);
    return TransitionScene::fadeThroughColor(kDungeonTransitionSeconds, scene, color);
}

ScenePtr GameNavigator::getLaunchScene() const
{
    return LoadingScene::createScene();
}

ScenePtr GameNavigator::getTopScene() const
{
    return topSceneFactory_ ? topSceneFactory_() : DungeonSelectScene::createScene();
}

// Uses runWithScene because no scene is running yet. It therefore calls the decorator itself, as
// replaceScene would have done.
void GameNavigator::runLaunchScene()
{
    ScenePtr scene = getLaunchScene();
    if (sceneDecorator_) {
        sceneDecorator_(scene);
    }
    Director::getInstance().runWithScene(scene);
}

// Takes the real scene and, separately, what to show first, usually a transition wrapping it. The
// decorator gets the real scene, so what it adds stays after the transition ends. A null shown
// switches without a transition, and a null scene leaves the running one in place.
void GameNavigator::replaceScene(const ScenePtr& scene, const ScenePtr& shown)
{
    if (!scene) {
        return;
    }
    if (sceneDecorator_) {
        sceneDecorator_(scene);
    }
    Director::getInstance().replaceScene(shown ? shown : scene);
}

// Going back slides like a menu; arriving from a run or from loading fades through black. The same
// scene object must go into both the transition and replaceScene, or the decorated scene would not
// be the one displayed.
void GameNavigator::changeTopScene(bool back)
{
    ScenePtr top = getTopScene();
    if (back) {
        sound_.playBackSE();
        replaceScene(top, createTransitionMenu(top, true));
    } else {
        replaceScene(top, createTransitionDungeon(top, false));
    }
    // Requested on both paths: after a dungeon it replaces the battle track, and between menus the
    // same key lets the track play on.
    sound_.playMenuBGM();
}

void GameNavigator::changeMenuScene(const ScenePtr& scene, bool back)
{
    if (back) {
        sound_.playBackSE();
    }
    replaceScene(scene, createTransitionMenu(scene, back));
}

void GameNavigator::changeFloorSelectScene(bool back)
{
    changeMenuScene(DungeonFloorSelectScene::createScene(), back);
}

void GameNavigator::changeShopTopScene(bool back)
{
    changeMenuScene(ShopTopScene::createScene(), back);
}

void GameNavigator::changeShopGachaScene(int kind, bool back)
{
    changeMenuScene(ShopGachaScene::createScene(kind), back);
}

void GameNavigator::changeShopSellScene(bool back)
{
    changeMenuScene(ShopSellScene::createScene(), back);
}

void GameNavigator::changeShopSellSelectScene(bool back)
{
    changeMenuScene(ShopItemSelectScene::createScene(), back);
}

void GameNavigator::changeShopAutoSettingScene(bool back)
{
    changeMenuScene(ShopAutoSettingScene::createScene(), back);
}

void GameNavigator::changeHeroScene(bool back, int mode)
{
    changeMenuScene(HeroSelectScene::createScene(mode), back);
}

void GameNavigator::changeHeroCreateScene(bool back)
{
    changeMenuScene(HeroCreateScene::createScene(), back);
}

void GameNavigator::changeHeroDetailScene(bool back)
{
    changeMenuScene(HeroDetailScene::createScene(), back);
}

void GameNavigator::changeEquipSelectScene(bool back)
{
    changeMenuScene(ItemEquipSelectScene::createScene(), back);
}

void GameNavigator::changeSkillCustomV2Scene(bool back)
{
    changeMenuScene(SkillCustomV2Scene::createScene(), back);
}

void GameNavigator::changeSettingScene(bool back)
{
    changeMenuScene(SettingScene::createScene(), back);
}

void GameNavigator::changeRankingScene(bool back, int seasonType, bool fetch)
{
    if (rankingOpener_) {
        rankingOpener_(back, seasonType, fetch);
    }
}

// Answers whether a back action may leave the screen: not while a dialog is open. Only direct
// children of the running scene are checked, so a dialog nested deeper does not count. With no
// running scene the answer is true.
bool GameNavigator::isBackScene() const
{
    ScenePtr running = Director::getInstance().getRunningScene();
    if (!running) {
        return true;
    }
    for (const NodePtr& child : running->getChildren()) {
        if (dynamic_cast<DialogLayer*>(child.get())) {
            return false;
        }
    }
    return true;
}
