#pragma once
// The screen after a lost floor of an ordinary dungeon: the current hero fallen at the centre
// and "Auto-continue in 5" (text LB_AUTO_CONTINUE, in the player's language) counting down.
// When the count ends the hero stands up and 0.1 s later the run restarts
// (ScreenServices::Session::endAutoContinue); the continue button restarts at once, the give-up
// button returns to the top screen. Only the first of these acts.
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <memory>

class CharacterChipView;
class Label;
class Menu;

class DungeonAutoContinueScene : public Layer
{
  public:
    static constexpr float kCountStepSeconds = 0.9f;
    static constexpr float kStandUpSeconds = 0.1f;
    static constexpr int kCountFrom = 5;
    static constexpr const char* kContinueName = "continue";
    static constexpr const char* kGiveUpName = "give_up";
    static constexpr const char* kCountName = "count";

    static ScenePtr createScene();
    bool init();
    // The continue button: restart now.
    void onContinue();
    // The give-up button: back to the top screen.
    void onGiveUp();
    bool isDone() const { return done_; }

  private:
    void setCount(int n);
    void standUp();

    std::shared_ptr<CharacterChipView> hero_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Menu> menu_;
    bool done_ = false;
};
