#pragma once
// A column of text lines, each in its own colour: one bitmap-font label per line, wrapped at
// the box width (at the last space where there is one), centred, stacked from the top down.
// The box's content size is the line width by the height of all lines (a width of 0 or less
// wraps nothing and makes the box as wide as its widest line); its anchor is the centre. A line's
// trailing line breaks add no empty space below it. Missing colours read as white. When the font
// cannot be read the box holds no lines (the caller's frame still shows).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/math/Color3B.h"
#include "engine/text/Label.h"
#include "game/ui/BMFontFactory.h"

class MultiLineLabelBox : public Node
{
  public:
    static std::shared_ptr<MultiLineLabelBox> create(const std::vector<std::string>& lines,
                                                     const std::vector<Color3B>& colors,
                                                     float fontSize, float lineWidth,
                                                     int fontStyle = BMFontFactory::kDefaultStyle);

    MultiLineLabelBox();

    // The labels in line order.
    const std::vector<LabelPtr>& getLineLabels() const { return labels_; }
    // Gives the box and every line the global drawing order.
    void setDrawOrder(float globalZOrder);

  private:
    std::vector<LabelPtr> labels_;
};
using MultiLineLabelBoxPtr = std::shared_ptr<MultiLineLabelBox>;
