#pragma once
// A radial progress laid over a node (a skill button's cooldown): a plain sweep of the node's
// size, clockwise from twelve o'clock, drawn in a see-through dark colour by default. The
// view is added to the parent, covering it, and holds the sweep as its child named "prog".
#include <memory>

#include "engine/core/Node.h"
#include "engine/math/Color3B.h"
#include "engine/render/ProgressRadial.h"

class CircleProgressView : public Node
{
  public:
    static constexpr uint8_t kDefaultOpacity = 160;

    // Null without a parent or when the parent has no size.
    static std::shared_ptr<CircleProgressView> create(const NodePtr& parent);

    void setProgressColor(const Color3B& color);
    // 0 ... 100 (clamped): how much of the turn is covered.
    void setProgressPercentage(float percent);
    float getProgressPercentage() const;
    // Counter-clockwise when on.
    void setReverseDirection(bool on);
    const ProgressRadialPtr& getProgress() const { return progress_; }

  private:
    ProgressRadialPtr progress_;
};
using CircleProgressViewPtr = std::shared_ptr<CircleProgressView>;
