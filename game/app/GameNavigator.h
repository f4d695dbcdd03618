#pragma once
// The game's scene changes: every scene goes on screen through replaceScene, which hands it to
// the decorator first (the app adds the banner strip and the ad overlays there). The menu
// screens slide in (from the left going back, with the back sound), the top screen and the
// run's screens fade. This is the SceneNavigator the screens are given; the director owns one
// and forwards its own scene members to it.
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "game/screens/common/SceneNavigator.h"

#include <functional>

class GameSound;

class GameNavigator final : public SceneNavigator
{
  public:
    explicit GameNavigator(GameSound& sound) : sound_(sound) {}

    TransitionScenePtr createTransitionMenu(const ScenePtr& scene, bool back) const;
    TransitionScenePtr createTransitionDungeon(const ScenePtr& scene, bool white) const;
    ScenePtr getLaunchScene() const;
    ScenePtr getTopScene() const;
    // Tests put their own top screen; empty: the dungeon screen.
    void setTopSceneFactory(std::function<ScenePtr()> factory)
    {
        topSceneFactory_ = std::move(factory);
    }
    void setSceneDecorator(std::function<void(const ScenePtr&)> decorator)
    {
        sceneDecorator_ = std::move(decorator);
    }
    // Where the ranking screen is opened (the ranking flow fetches first); empty: nothing.
    void setRankingOpener(std::function<void(bool back, int seasonType, bool fetch)> opener)
    {
        rankingOpener_ = std::move(opener);
    }
    // The first scene of the process.
    void runLaunchScene();
    // Replaces the running scene with the menu transition (the back sound first when back).
    void changeMenuScene(const ScenePtr& scene, bool back);

    void changeTopScene(bool back) override;
    void changeFloorSelectScene(bool back) override;
    void changeShopTopScene(bool back) override;
    void changeShopGachaScene(int kind, bool back) override;
    void changeShopSellScene(bool back) override;
    void changeShopSellSelectScene(bool back) override;
    void changeShopAutoSettingScene(bool back) override;
    void changeHeroScene(bool back, int mode) override;
    void changeHeroCreateScene(bool back) override;
    void changeHeroDetailScene(bool back) override;
    void changeEquipSelectScene(bool back) override;
    void changeSkillCustomV2Scene(bool back) override;
    void changeSettingScene(bool back) override;
    void changeRankingScene(bool back, int seasonType, bool fetch) override;
    void replaceScene(const ScenePtr& scene, const ScenePtr& shown) override;
    bool isBackScene() const override;

  private:
    GameSound& sound_;
    std::function<ScenePtr()> topSceneFactory_;
    std::function<void(const ScenePtr&)> sceneDecorator_;
    std::function<void(bool, int, bool)> rankingOpener_;
};
