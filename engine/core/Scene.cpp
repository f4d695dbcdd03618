/*
 * Sizes a scene to the director's design area and reports its finished entry to one callback.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

std::shared_ptr<Scene> Scene::create()
{
    return std::make_shared<Scene>();
}

Scene::Scene()
{
    setContentSize(Director::getInstance().getDesignSize());
}

void Scene::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (onEntryFinished_) {
        // A copy runs, so the callback may replace itself.
        auto fn = onEntryFinished_;
        fn();
    }
}
