/*
 * Lays a radial sweep over a parent node and hands colour, percentage and direction straight on to
 * it, so the sweep holds the only copy of that state.
 */
#include "game/ui/CircleProgressView.h"

std::shared_ptr<CircleProgressView> CircleProgressView::create(const NodePtr& parent)
{
    if (!parent) {
        return nullptr;
    }
    // Read once: a parent resized later keeps a sweep of the old size.
    const Size size = parent->getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    auto view = std::make_shared<CircleProgressView>();
    view->setContentSize(size);
    view->progress_ = ProgressRadial::create(size);
    view->progress_->setColor(Color3B(0, 0, 0));
    view->progress_->setOpacity(kDefaultOpacity);
    view->progress_->setPosition(Vec2(size.width / 2, size.height / 2));
    view->addChild(view->progress_, 0, "prog");
    parent->addChild(view, 50);
    return view;
}

void CircleProgressView::setProgressColor(const Color3B& color)
{
    // progress_ is filled in by create alone; the methods here use it without a null check.
    progress_->setColor(color);
}

void CircleProgressView::setProgressPercentage(float percent)
{
    progress_->setPercentage(percent);
}

float CircleProgressView::getProgressPercentage() const
{
    return progress_->getPercentage();
}

void CircleProgressView::setReverseDirection(bool on)
{
    progress_->setReverseDirection(on);
}
