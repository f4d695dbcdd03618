// The director's scene changes and the boot entry points that need the engine.
#include "engine/core/Director.h"
#include "game/app/GameDirector.h"
#include "game/app/LoadingScene.h"
#include "game/screens/dungeon/DungeonFloorSelectScene.h"
#include "game/screens/dungeon/DungeonSelectScene.h"
#include "game/screens/shop/ShopAutoSettingScene.h"
#include "game/screens/shop/ShopGachaScene.h"
#include "game/screens/shop/ShopItemSelectScene.h"
#include "game/screens/shop/ShopSellScene.h"
#include "game/screens/shop/ShopTopScene.h"
#include "game/screens/setting/SettingScene.h"
#include "game/ui/DialogLayer.h"

namespace {

constexpr double kMenuTransitionSeconds = 0.2;
constexpr double kDungeonTransitionSeconds = 1.0;

} // namespace

TransitionScenePtr GameDirector::createTransitionMenu(const ScenePtr& scene, bool back) const
{
    return TransitionScene::slideIn(kMenuTransitionSeconds, scene, back);
}

// Fades through white or black; the battle, continue and top scene changes use black.
TransitionScenePtr GameDirector::createTransitionDungeon(const ScenePtr& scene, bool white) const
{
    Color3B color = white ? Color3B(255, 255, 255) : Color3B(0, 0, 0);
    return TransitionScene::fadeThroughColor(kDungeonTransitionSeconds, scene, color);
}

ScenePtr GameDirector::getLaunchScene() const
{
    return LoadingScene::createScene();
}

// A connected factory decides what the top scene is; without one it is the dungeon selection.
ScenePtr GameDirector::getTopScene() const
{
    return topSceneFactory_ ? topSceneFactory_() : DungeonSelectScene::createScene();
}

// Starts the first scene with runWithScene, as there is none to replace yet. The decorator is
// applied here as well because this path does not go through replaceScene.
void GameDirector::runLaunchScene()
{
    ScenePtr scene = getLaunchScene();
    if (sceneDecorator_) {
        sceneDecorator_(scene);
    }
    Director::getInstance().runWithScene(scene);
}

// Takes the real scene and what is put on screen for it, usually a transition wrapping that scene.
// The decorator gets the real scene, so its additions are still there when the transition has
// ended. A null scene changes nothing, and a null shown swaps without a transition.
void GameDirector::replaceScene(const ScenePtr& scene, const ScenePtr& shown)
{
    if (!scene) {
        return;
    }
    if (sceneDecorator_) {
        sceneDecorator_(scene);
    }
    Director::getInstance().replaceScene(shown ? shown : scene);
}

// Going back slides like a menu and plays the back sound; arriving from a dungeon fades through
// black. Both ways end with the menu music, which replaces any battle track.
void GameDirector::changeTopScene(bool back)
{
    ScenePtr top = getTopScene();
    if (back) {
        playBackSE();
        replaceScene(top, createTransitionMenu(top, true));
    } else {
        replaceScene(top, createTransitionDungeon(top, false));
    }
    playMenuBGM();
}

// Shared by the menu screens. It leaves the music alone, so the current track runs on from one
// menu to the next.
void GameDirector::changeMenuScene(const ScenePtr& scene, bool back)
{
    if (back) {
        playBackSE();
    }
    replaceScene(scene, createTransitionMenu(scene, back));
}

void GameDirector::changeFloorSelectScene(bool back)
{
    changeMenuScene(DungeonFloorSelectScene::createScene(), back);
}

void GameDirector::changeShopTopScene(bool back)
{
    changeMenuScene(ShopTopScene::createScene(), back);
}

// The kind is passed on to the scene and has no effect on the transition.
void GameDirector::changeShopGachaScene(int kind, bool back)
{
    changeMenuScene(ShopGachaScene::createScene(kind), back);
}

void GameDirector::changeShopSellScene(bool back)
{
    changeMenuScene(ShopSellScene::createScene(), back);
}

void GameDirector::changeShopSellSelectScene(bool back)
{
    changeMenuScene(ShopItemSelectScene::createScene(), back);
}

void GameDirector::changeShopAutoSettingScene(bool back)
{
    changeMenuScene(ShopAutoSettingScene::createScene(), back);
}

void GameDirector::changeSettingScene(bool back)
{
    changeMenuScene(SettingScene::createScene(), back);
}

// False while a dialog is open on the running scene. Only direct children are checked, so a
// DialogLayer placed deeper in the tree would not be noticed. With no running scene the answer is
// true.
bool GameDirector::isBackScene() const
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

// Does nothing until a preloader has been connected.
void GameDirector::preloadImage()
{
    if (imagePreloader_) {
        imagePreloader_();
    }
}
