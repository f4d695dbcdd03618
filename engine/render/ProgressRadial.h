#pragma once
// A radial progress: the part of a picture (or of a plain rectangle of the node's colour) swept
// clockwise from twelve o'clock by percentage / 100 of a full turn; with the reverse direction
// the sweep goes counter-clockwise. 0 shows nothing, 100 everything. The anchor is the centre.
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

class ProgressRadial : public Node
{
  public:
    // Sweeps over the frame's picture; null when the frame has no texture.
    static std::shared_ptr<ProgressRadial> create(const SpriteFrame& frame);
    // Sweeps over a plain rectangle of the given size in the node's colour.
    static std::shared_ptr<ProgressRadial> create(const Size& size);

    ProgressRadial();
    // Clamped to 0 … 100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    SpriteFrame frame_;
    float percentage_ = 0;
    bool reverse_ = false;
};
using ProgressRadialPtr = std::shared_ptr<ProgressRadial>;
