#pragma once
// The boot screen: white, one black "Now Loading" label in the middle (named "lb"), and the
// boot steps run one per frame (LoadingSteps). When the steps are done it opens the top
// screen.
#include "engine/core/Scene.h"
#include "engine/render/LayerColor.h"
#include "game/app/LoadingSteps.h"

#include <memory>

class Label;

class LoadingScene : public LayerColor
{
  public:
    static constexpr float kLabelSize = 36.0f;

    // A scene holding a new loading layer.
    static ScenePtr createScene();
    static std::shared_ptr<LoadingScene> create();

    LoadingScene();
    void onEnter() override;
    void update(float dt) override;

    const LoadingSteps& getSteps() const { return steps_; }

  private:
    LoadingSteps steps_;
    std::shared_ptr<Label> label_;
};
