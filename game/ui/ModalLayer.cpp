/*
 * Holds a swallowing touch listener from construction to destruction; its callback for ended
 * touches keeps a bare this, so the destructor must remove it.
 */
#include "game/ui/ModalLayer.h"

#include "engine/core/Director.h"

ModalLayer::ModalLayer() : listener_(std::make_shared<TouchListener>())
{
    listener_->swallow = true;
    listener_->onBegan = [](const Touch&) { return true; };
    listener_->onEnded = [this](const Touch& touch) { onTap(touch.location); };
    Director::getInstance().getTouchDispatcher().addListener(this, listener_);
}

ModalLayer::~ModalLayer()
{
    Director::getInstance().getTouchDispatcher().removeListeners(this);
}
