#pragma once
// The scene changes the screens ask for: the menu screens (back: slides in from the left with
// the back sound; otherwise from the right), the top screen and the ranking screen. The app
// implements it (GameNavigator) and installs it through ScreenServices; a screen never builds
// another screen's scene itself, so the screens need no layer above them.
#include "engine/core/Scene.h"

class SceneNavigator
{
  public:
    virtual ~SceneNavigator() = default;

    // Back: the back sound and a slide from the left; otherwise a 1 s fade through black.
    // Then the menu music.
    virtual void changeTopScene(bool back) = 0;
    virtual void changeFloorSelectScene(bool back) = 0;
    virtual void changeShopTopScene(bool back) = 0;
    // kind 0: the gold gacha, 1: the dia gacha.
    virtual void changeShopGachaScene(int kind, bool back) = 0;
    virtual void changeShopSellScene(bool back) = 0;
    virtual void changeShopSellSelectScene(bool back) = 0;
    virtual void changeShopAutoSettingScene(bool back) = 0;
    // The hero list (mode 0) or the class choice (mode 2).
    virtual void changeHeroScene(bool back, int mode) = 0;
    virtual void changeHeroCreateScene(bool back) = 0;
    virtual void changeHeroDetailScene(bool back) = 0;
    virtual void changeEquipSelectScene(bool back) = 0;
    virtual void changeSkillCustomV2Scene(bool back) = 0;
    virtual void changeSettingScene(bool back) = 0;
    // Back slides in from the left without fetching; otherwise "season_type" is stored and the
    // screen slides in from the right, after a successful fetch when fetch is set.
    virtual void changeRankingScene(bool back, int seasonType, bool fetch) = 0;
    // Shows scene (decorated like every scene), through the transition shown when one is given.
    virtual void replaceScene(const ScenePtr& scene, const ScenePtr& shown) = 0;
    // False while a dialog is a direct child of the running scene.
    virtual bool isBackScene() const = 0;
};
