#pragma once
// A scene that shows the change from the running scene to a new one, then hands over to the
// new one. Build one with slideIn or fadeThroughColor and pass it to Director::replaceScene.
// While it runs, touches are ignored; the outgoing scene gets onExitTransitionDidStart at the
// start and onExit at the end, the incoming one onEnter at the start and
// onEnterTransitionDidFinish at the end.
#include <memory>

#include "engine/core/Scene.h"
#include "engine/math/Color3B.h"

class TransitionScene : public Scene
{
  public:
    enum class Kind
    {
        SlideFromLeft,
        SlideFromRight,
        FadeThroughColor
    };

    // The new scene slides in over the old one, from the left or from the right edge.
    static std::shared_ptr<TransitionScene> slideIn(double duration, const ScenePtr& scene,
                                                    bool fromLeft);
    // The old scene fades to the colour in the first half, the new one fades in from it in the
    // second half.
    static std::shared_ptr<TransitionScene> fadeThroughColor(double duration, const ScenePtr& scene,
                                                             const Color3B& color);

    TransitionScene(Kind kind, double duration, ScenePtr inScene, Color3B color);

    const ScenePtr& getInScene() const { return inScene_; }
    const ScenePtr& getOutScene() const { return outScene_; }
    bool isFinished() const { return finished_; }
    double getDuration() const { return duration_; }

    // Called by the director when the transition starts (out: the scene running until now).
    void start(const ScenePtr& outScene);
    // Called by the director when the new scene has taken over (or the transition is cut
    // short by another scene change).
    void finishOutgoing();

    void onExit() override;
    void visit(Renderer& renderer, const DrawState& parentState) override;

  private:
    void finish();

    Kind kind_;
    double duration_;
    ScenePtr inScene_;
    ScenePtr outScene_;
    Color3B color_;
    NodePtr colorLayer_;
    bool secondHalf_ = false;
    bool finished_ = false;
    bool outgoingDone_ = false;
};
using TransitionScenePtr = std::shared_ptr<TransitionScene>;
