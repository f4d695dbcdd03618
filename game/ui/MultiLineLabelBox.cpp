/*
 * Builds the column in two passes: the first creates and measures the labels, the second places
 * them, because the top line's position depends on the height of all lines. The box keeps its
 * labels in line order, which also lets setDrawOrder() reach them later.
 */
#include "game/ui/MultiLineLabelBox.h"

#include <algorithm>

namespace {

std::string withoutTrailingBreaks(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

MultiLineLabelBox::MultiLineLabelBox()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

std::shared_ptr<MultiLineLabelBox> MultiLineLabelBox::create(const std::vector<std::string>& lines,
                                                             const std::vector<Color3B>& colors,
                                                             float fontSize, float lineWidth,
                                                             int fontStyle)
{
    auto box = std::make_shared<MultiLineLabelBox>();
    const float wrap = std::max(lineWidth, 0.0f);
    float width = wrap;
    float height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Created empty so that wrapping and alignment are set before the text arrives and the
        // size is measured below.
        LabelPtr label = BMFontFactory::createBMFont(fontStyle, fontSize, "");
        if (!label) {
            break;
        }
        label->setLineBreak(Label::LineBreak::Words);
        label->setAlignment(Label::Alignment::Center);
        label->setWrapWidth(wrap);
        label->setString(withoutTrailingBreaks(lines[i]));
        label->setColor(i < colors.size() ? colors[i] : Color3B::white());
        label->setAnchorPoint(Vec2(0.5f, 1.0f));
        // A line can be wider than the wrap width, for one when wrapping is off; the box then
        // grows to hold it.
        width = std::max(width, label->getContentSize().width);
        height += label->getContentSize().height;
        box->labels_.push_back(label);
    }
    box->setContentSize(Size(width, height));
    float top = height;
    for (const LabelPtr& label : box->labels_) {
        label->setPosition(Vec2(width / 2, top));
        top -= label->getContentSize().height;
        box->addChild(label);
    }
    return box;
}

void MultiLineLabelBox::setDrawOrder(float globalZOrder)
{
    setGlobalZOrder(globalZOrder);
    for (const LabelPtr& label : labels_) {
        label->setGlobalZOrder(globalZOrder);
    }
}
