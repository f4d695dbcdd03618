/*
 * Shows a value as the horizontal scale of one rectangle laid over two fixed ones. Both setGauge
 * forms end in the percent form, which records the target and then moves the fill at once or
 * through a tagged action. During a move, target_ is already the destination while the fill's
 * scale is the present reading.
 */
#include "game/ui/GaugeView.h"

#include <algorithm>

#include "engine/actions/Actions.h"

std::shared_ptr<GaugeView> GaugeView::createFillGauge(float width, float height, float border)
{
    // A negative border counts as 0. A gauge of 100 x 20 with border 2 has an inside of 96 x 16.
    border = std::max(border, 0.0f);
    const float innerWidth = width - 2 * border;
    const float innerHeight = height - 2 * border;
    if (innerWidth <= 0 || innerHeight <= 0) {
        return nullptr;
    }
    auto gauge = std::make_shared<GaugeView>();
    gauge->setContentSize(Size(width, height));
    gauge->frame_ = LayerColor::create(Color4B(0, 0, 0, 255), width, height);
    gauge->background_ = LayerColor::create(Color4B(255, 0, 0, 255), innerWidth, innerHeight);
    gauge->background_->setPosition(Vec2(border, border));
    gauge->fill_ = LayerColor::create(Color4B(0, 0, 255, 255), innerWidth, innerHeight);
    gauge->fill_->setAnchorPoint(Vec2(0, 0));
    gauge->fill_->setPosition(Vec2(border, border));
    gauge->fill_->setScaleX(0);
    gauge->addChild(gauge->frame_);
    gauge->addChild(gauge->background_);
    gauge->addChild(gauge->fill_);
    return gauge;
}

void GaugeView::setFillColor(const Color3B& frame, const Color3B& background, const Color3B& fill)
{
    frame_->setColor(frame);
    background_->setColor(background);
    fill_->setColor(fill);
}

void GaugeView::setGauge(float percent, bool animate)
{
    // NaN fails both comparisons and is refused as well.
    if (!(percent >= 0 && percent <= 100)) {
        return;
    }
    target_ = percent / 100;
    // Needed without animation too: a move still running would overwrite the scale set below.
    fill_->stopActionByTag(kMoveTag);
    if (!animate) {
        fill_->setScaleX(target_);
        return;
    }
    // Starts from what is on screen, so a move interrupted at 0.3 goes on from there.
    const float from = fill_->getScaleX();
    const float to = target_;
    // The fill runs this action itself, so a shared pointer in it would be a cycle.
    LayerColor* fill = fill_.get();
    ActionPtr move = Actions::tween(kMoveSeconds, [fill, from, to](double t) {
        fill->setScaleX(from + (to - from) * static_cast<float>(t));
    });
    move->setTag(kMoveTag);
    fill_->runAction(move);
}

void GaugeView::setGauge(float max, float value, bool animate)
{
    float percent = max > 0 ? std::clamp(value / max * 100, 0.0f, 100.0f) : 0.0f;
    // NaN, the one value unequal to itself, passes through the clamp and becomes 0 here, so this
    // form empties the gauge where the percent form would ignore the call.
    setGauge(percent != percent ? 0.0f : percent, animate);
}

float GaugeView::getFillScale() const
{
    return fill_->getScaleX();
}
