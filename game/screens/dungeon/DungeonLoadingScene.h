#pragma once
// The screen before the first floor of a run and after each boss floor: the party (supporters
// included) walking on the spot with their names, "Now Loading..." counting down from 5, and a
// skip button from 1.5 s on. When the count ends, or the skip button is tapped, it calls
// ScreenServices::Session::endBattleLoading, exactly once. From the second loading screen of a
// process on, the review prompt is offered over it.
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <memory>

class Label;
class Menu;

class DungeonLoadingScene : public Layer
{
  public:
    static constexpr float kSkipAfterSeconds = 1.5f;
    static constexpr float kCountStepSeconds = 0.9f;
    static constexpr int kCountFrom = 5;

    static ScenePtr createScene();
    bool init();
    void onEnterTransitionDidFinish() override;
    // Leaves for the battle (the skip button and the end of the count); only the first call acts.
    void finish();
    bool isFinished() const { return finished_; }

  private:
    void setCount(int n);

    std::shared_ptr<Label> label_;
    std::shared_ptr<Menu> skipMenu_;
    bool finished_ = false;
};
