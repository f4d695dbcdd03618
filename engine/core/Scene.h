#pragma once
// The root of what is on screen: the director runs one scene at a time. A scene covers the
// design area (its content size is the design resolution, its anchor the lower-left corner).
//
// setOnEntryFinished registers a function called each time the scene's entry transition has
// finished (at once after a plain replace), after onEnterTransitionDidFinish of its nodes.
#include <functional>
#include <memory>

#include "engine/core/Node.h"

class Scene : public Node
{
  public:
    static std::shared_ptr<Scene> create();
    Scene();

    void setOnEntryFinished(std::function<void()> fn) { onEntryFinished_ = std::move(fn); }
    void onEnterTransitionDidFinish() override;

  private:
    std::function<void()> onEntryFinished_;
};
using ScenePtr = std::shared_ptr<Scene>;
