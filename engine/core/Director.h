#pragma once
// The one director: it owns the running scene, the scheduler, the action manager, the input
// dispatchers and the screen layout, and advances everything one frame at a time. The app
// loop (App) feeds it input and calls stepFrame; tests call stepFrame themselves with a fixed
// dt and need no window (drawing happens only when a renderer is attached).
//
// One frame: the scheduler runs (actions first, then updates by priority, then the HTTP
// completions and other system work), then a pending scene change is applied, then the scene
// is drawn if a renderer is attached.
#include <cstdint>
#include <memory>

#include "engine/core/ActionManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScreenLayout.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/math/Color4B.h"

class Renderer;

class Director
{
  public:
    static Director& getInstance();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }
    KeyDispatcher& getKeyDispatcher() { return keyDispatcher_; }

    // --- screen ------------------------------------------------------------------------------
    ScreenLayout& getScreenLayout() { return layout_; }
    void setDesignSize(const Size& size) { layout_.setDesignSize(size); }
    const Size& getDesignSize() const { return layout_.getDesignSize(); }
    Size getVisibleSize() const { return layout_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return layout_.getVisibleOrigin(); }
    Rect getVisibleRect() const { return layout_.getVisibleRect(); }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    // --- scenes ------------------------------------------------------------------------------
    // The first scene (same as replaceScene when one is already running).
    void runWithScene(const ScenePtr& scene);
    // Makes the scene replace the running one at the end of the current frame (at once when
    // no frame is in progress and nothing runs yet). Pass a TransitionScene to animate it.
    void replaceScene(const ScenePtr& scene);
    // The scene the game is on: during a transition, the incoming scene.
    ScenePtr getRunningScene() const;
    // The root that is drawn (the transition itself while one runs).
    const ScenePtr& getRootScene() const { return root_; }
    bool isInTransition() const;

    // --- frames ------------------------------------------------------------------------------
    // Advances one frame by dt seconds (logic, scene change, and drawing when a renderer is
    // attached). Does nothing while the loop is stopped (app in the background).
    void stepFrame(float dt);
    // Draws the current scene with the attached renderer (no logic).
    void drawFrame();
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Whether stepFrame draws (the headless loop draws only frames it needs).
    void setDrawEnabled(bool on) { drawEnabled_ = on; }
    void stopLoop() { loopStopped_ = true; }
    void startLoop() { loopStopped_ = false; }
    bool isLoopStopped() const { return loopStopped_; }
    uint64_t getFrameCount() const { return frames_; }
    // Game time per real second: every frame's dt is multiplied by it before the scheduler
    // and the actions see it (the battle's speed button). 1 by default and after reset; a
    // value of 0 or below counts as 1.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 1.0f; }
    float getTimeScale() const { return timeScale_; }
    double getTotalTime() const { return totalTime_; }

    // Ends the running scene and drops every schedule and action (tests; shutdown).
    void reset();

  private:
    Director();
    void applyPendingScene();

    ScreenLayout layout_;
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    KeyDispatcher keyDispatcher_;
    ScenePtr root_;
    ScenePtr pending_;
    Renderer* renderer_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
    double animationInterval_ = 1.0 / 60.0;
    bool drawEnabled_ = true;
    bool loopStopped_ = false;
    bool inFrame_ = false;
    uint64_t frames_ = 0;
    float timeScale_ = 1.0f;
    double totalTime_ = 0;
};
