#pragma once
// A headless engine over the game's generated master data, with the battle's helpers: step
// the fixed frame, find the running battle, build fighters. Tests skip without generated data.
#include "engine/core/Director.h"
#include "game/battle/BattleScene.h"
#include "game/rules/characters/CharacterDataStore.h"
#include "game/rules/stages/StageDataStore.h"
#include "tests/app/ContentFixture.h"

#include <functional>
#include <memory>
#include <vector>

class BattleFixture : public ContentFixture
{
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override
    {
        ContentFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        engine.reset();
        engine.setDesignSize(Size(640, 1136));
        director.registerUpdate();
        director.initSetting();
        ASSERT_NE(director.getMasterData(), nullptr);
        StageDataStore::resetDungeonList();
        Random::getInstance().seed(7);
    }
    void TearDown() override
    {
        engine.reset();
        StageDataStore::resetDungeonList();
        ContentFixture::TearDown();
    }

    // One frame: the engine's (screens, battles on screen), then every battle of its own.
    void stepFrame()
    {
        engine.stepFrame(kFrame);
        for (const std::weak_ptr<BattleEngine>& battle : ownBattles_) {
            if (auto live = battle.lock()) {
                live->advance(kFrame);
            }
        }
    }
    void step(float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame) {
            stepFrame();
        }
    }
    // Moves a battle without a screen on with every frame of step() and stepUntil().
    void keepAdvancing(const std::shared_ptr<BattleEngine>& battle) { ownBattles_.push_back(battle); }
    // Steps until pred holds (true) or the limit in simulated seconds passes (false).
    bool stepUntil(const std::function<bool()>& pred, float limit)
    {
        for (float t = 0; t < limit; t += kFrame) {
            if (pred()) {
                return true;
            }
            stepFrame();
        }
        return pred();
    }
    std::shared_ptr<BattleScene> runningBattle() const
    {
        return BattleScene::fromScene(engine.getRunningScene());
    }
    // A new game's save with the first dungeon chosen.
    void newGameInFirstDungeon()
    {
        director.setLaunchData();
        pool.setString(StageDataStore::getDungeonAll().front()->getString("id"), "dg_id");
        pool.setInt(0, "dg_floor");
    }

    Director& engine = Director::getInstance();

  private:
    std::vector<std::weak_ptr<BattleEngine>> ownBattles_;
};
