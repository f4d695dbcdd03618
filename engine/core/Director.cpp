#include "engine/core/Director.h"

#include "engine/core/TransitionScene.h"
#include "engine/render/Renderer.h"

Director& Director::getInstance()
{
    // Never destroyed: nodes released at process exit still unregister from it safely.
    static Director* instance = new Director();
    return *instance;
}

Director::Director()
{
    scheduler_.schedule([this](float dt) { actionManager_.update(dt); }, &actionManager_, "actions",
                        Scheduler::kSystemPriority);
}

void Director::runWithScene(const ScenePtr& scene)
{
    replaceScene(scene);
}

void Director::replaceScene(const ScenePtr& scene)
{
    if (!scene) {
        return;
    }
    pending_ = scene;
    if (!inFrame_ && !root_) {
        applyPendingScene();
    }
}

ScenePtr Director::getRunningScene() const
{
    if (auto* transition = dynamic_cast<TransitionScene*>(root_.get())) {
        return transition->getInScene();
    }
    return root_;
}

bool Director::isInTransition() const
{
    return dynamic_cast<TransitionScene*>(root_.get()) != nullptr;
}

void Director::applyPendingScene()
{
    if (!pending_) {
        return;
    }
    ScenePtr next = std::move(pending_);
    pending_.reset();
    if (next == root_) {
        return;
    }
    ScenePtr old = root_;
    root_ = next;
    if (auto oldTransition = std::dynamic_pointer_cast<TransitionScene>(old)) {
        oldTransition->finishOutgoing();
        ScenePtr in = oldTransition->getInScene();
        if (oldTransition->isRunning()) {
            oldTransition->onExit();
        }
        oldTransition->cleanup();
        if (in == next) {
            // The normal end of a transition: the new scene is already running.
            next->onEnterTransitionDidFinish();
            return;
        }
        // Cut short by another change: the scene that was coming in leaves as well.
        if (in && in->isRunning()) {
            in->onExitTransitionDidStart();
            in->onExit();
            in->cleanup();
        }
        old = nullptr;
    }
    if (auto nextTransition = std::dynamic_pointer_cast<TransitionScene>(next)) {
        // The old scene keeps running (and drawing) until the transition has finished.
        nextTransition->start(old);
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::stepFrame(float dt)
{
    if (loopStopped_) {
        return;
    }
    inFrame_ = true;
    scheduler_.update(dt * timeScale_);
    applyPendingScene();
    inFrame_ = false;
    ++frames_;
    totalTime_ += dt;
    if (drawEnabled_ && renderer_) {
        drawFrame();
    }
}

void Director::drawFrame()
{
    if (!renderer_) {
        return;
    }
    renderer_->beginFrame(clearColor_);
    // Showing all of the design area leaves bands beside it in the clear colour: what lies
    // outside the design area (a scene sliding in, a wide picture) must not draw there.
    bool bands = layout_.getPolicy() == ScreenLayout::Policy::ShowAll;
    if (bands) {
        renderer_->pushClip(layout_.getVisibleRect());
    }
    if (root_) {
        DrawState root;
        root_->visit(*renderer_, root);
    }
    if (bands) {
        renderer_->popClip();
    }
    renderer_->endFrame();
}

void Director::reset()
{
    timeScale_ = 1.0f;
    pending_.reset();
    ScenePtr old = root_;
    root_.reset();
    if (old) {
        if (auto t = std::dynamic_pointer_cast<TransitionScene>(old)) {
            t->finishOutgoing();
            if (auto in = t->getInScene(); in && in->isRunning()) {
                in->onExit();
                in->cleanup();
            }
        }
        if (old->isRunning()) {
            old->onExit();
        }
        old->cleanup();
    }
    old.reset();
    touchDispatcher_.reset();
    keyDispatcher_.reset();
    loopStopped_ = false;
    drawEnabled_ = true;
    frames_ = 0;
    totalTime_ = 0;
}
