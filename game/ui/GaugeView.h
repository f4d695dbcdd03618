#pragma once
// A bar gauge: three rectangles, the frame (the full size), the background (inset by the
// border on every side) and the fill (inset the same, anchored at its left edge and scaled
// horizontally by the value). The node's anchor is its lower-left corner.
//
// setGauge ignores a percent outside 0 ... 100 (the gauge keeps what it shows): a caller that
// computes a wrong value leaves the last good reading instead of a bar that spills out.
#include <memory>

#include "engine/core/Node.h"
#include "engine/math/Color3B.h"
#include "engine/render/LayerColor.h"

class GaugeView : public Node
{
  public:
    static constexpr double kMoveSeconds = 0.5;

    // Frame black, background red, fill blue, empty. Null for a size that is not above 0 or a
    // border that leaves no inside.
    static std::shared_ptr<GaugeView> createFillGauge(float width, float height, float border);

    void setFillColor(const Color3B& frame, const Color3B& background, const Color3B& fill);
    // Percent 0 ... 100; with animate the fill moves there over 0.5 s (replacing a running
    // move), otherwise at once.
    void setGauge(float percent, bool animate = false);
    // value / max x 100 clamped to 0 ... 100 (0 when max <= 0), then as above.
    void setGauge(float max, float value, bool animate);

    // The fill's horizontal scale (0 empty ... 1 full); where a running move is now.
    float getFillScale() const;
    // Where the gauge is going (the last accepted percent / 100).
    float getTarget() const { return target_; }
    const LayerColorPtr& getFrame() const { return frame_; }
    const LayerColorPtr& getBackground() const { return background_; }
    const LayerColorPtr& getFill() const { return fill_; }

  private:
    static constexpr int kMoveTag = 0x6a09;

    LayerColorPtr frame_;
    LayerColorPtr background_;
    LayerColorPtr fill_;
    float target_ = 0;
};
using GaugeViewPtr = std::shared_ptr<GaugeView>;
