/*
 * Plays the change between two scenes as a scene of its own. start() enters the transition and the
 * incoming scene, then runs one action sequence that slides the incoming scene or fades a colour
 * layer in and out. The sequence ends in finish(), which hands the incoming scene to the director,
 * while finishOutgoing() exits and releases the old one. Neither scene is added as a child, so
 * visit() draws them itself.
 */
#include "engine/core/TransitionScene.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"

TransitionScenePtr TransitionScene::slideIn(double duration, const ScenePtr& scene, bool fromLeft)
{
    return std::make_shared<TransitionScene>(fromLeft ? Kind::SlideFromLeft : Kind::SlideFromRight,
                                             duration, scene, Color3B::black());
}

TransitionScenePtr TransitionScene::fadeThroughColor(double duration, const ScenePtr& scene,
                                                     const Color3B& color)
{
    return std::make_shared<TransitionScene>(Kind::FadeThroughColor, duration, scene, color);
}

TransitionScene::TransitionScene(Kind kind, double duration, ScenePtr inScene, Color3B color)
    : kind_(kind), duration_(std::max(0.0, duration)), inScene_(std::move(inScene)), color_(color)
{
}

void TransitionScene::start(const ScenePtr& outScene)
{
    outScene_ = outScene;
    // The transition must be running itself, or the actions started below would not advance.
    onEnter();
    if (outScene_) {
        outScene_->onExitTransitionDidStart();
    }
    if (!inScene_) {
        inScene_ = Scene::create();
    }
    inScene_->onEnter();

    // Needs an owning shared pointer; shared_from_this() throws without one.
    auto self = std::static_pointer_cast<TransitionScene>(shared_from_this());
    // The actions are stored on this node, so a strong capture would form a cycle that keeps it
    // alive.
    std::weak_ptr<TransitionScene> weak = self;
    auto done = Actions::call([weak] {
        if (auto t = weak.lock()) {
            t->finish();
        }
    });
    if (kind_ == Kind::FadeThroughColor) {
        auto layer = LayerColor::create(Color4B(color_, 0));
        colorLayer_ = layer;
        addChild(layer);
        double half = duration_ / 2;
        auto fadeTo = [weak](uint8_t from, uint8_t to) {
            return [weak, from, to](double t) {
                if (auto s = weak.lock()) {
                    s->colorLayer_->setOpacity(static_cast<uint8_t>(from + (to - from) * t));
                }
            };
        };
        // The scenes swap at the midpoint, when the layer is fully opaque and hides the cut.
        runAction(Actions::sequence(Actions::tween(half, fadeTo(0, 255)), Actions::call([weak] {
                                        if (auto t = weak.lock()) {
                                            t->secondHalf_ = true;
                                        }
                                    }),
                                    Actions::tween(half, fadeTo(255, 0)), done));
        return;
    }
    float width = Director::getInstance().getVisibleSize().width;
    // One visible width off screen: at width 640 from the left, x starts at -640 and is -480 at t
    // = 0.25.
    float startX = kind_ == Kind::SlideFromLeft ? -width : width;
    inScene_->setPosition(startX, 0);
    ScenePtr in = inScene_;
    runAction(Actions::sequence(Actions::tween(duration_,
                                               [in, startX](double t) {
                                                   in->setPosition(
                                                       static_cast<float>(startX * (1 - t)), 0);
                                               }),
                                done));
}

void TransitionScene::finish()
{
    if (finished_) {
        return;
    }
    // Set before the director is called, so a repeated call returns early and visit() stops
    // drawing the outgoing scene.
    finished_ = true;
    inScene_->setPosition(0, 0);
    Director::getInstance().replaceScene(inScene_);
}

// Runs its work once. The outgoing scene exits only if still running, and its actions and
// schedules stop before this share of it is dropped.
void TransitionScene::finishOutgoing()
{
    if (outgoingDone_) {
        return;
    }
    outgoingDone_ = true;
    if (outScene_) {
        if (outScene_->isRunning()) {
            outScene_->onExit();
        }
        outScene_->cleanup();
    }
    outScene_.reset();
}

void TransitionScene::onExit()
{
    Node::onExit();
}

void TransitionScene::visit(Renderer& renderer, const DrawState& parentState)
{
    // Slides show both scenes throughout; a fade shows one at a time, chosen by secondHalf_.
    bool showOut = kind_ != Kind::FadeThroughColor || !secondHalf_;
    bool showIn = kind_ != Kind::FadeThroughColor || secondHalf_;
    if (showOut && outScene_ && !finished_) {
        outScene_->visit(renderer, parentState);
    }
    if (showIn && inScene_) {
        inScene_->visit(renderer, parentState);
    }
    // Drawn last to cover the scenes, and by hand because this override does not call
    // Node::visit().
    if (colorLayer_) {
        colorLayer_->visit(renderer, parentState);
    }
}
