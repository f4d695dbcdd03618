#pragma once
// A layer that blocks the screen below it while it is open: every dialog derives from it, and
// the back key is ignored while a direct child of the running scene is one
// (GameDirector::isBackScene). It swallows every touch that reaches it.
#include "engine/core/Layer.h"
#include "engine/input/TouchListener.h"

class ModalLayer : public Layer
{
  public:
    ModalLayer();
    ~ModalLayer() override;

  protected:
    // A touch that ended on this layer, in world design units.
    virtual void onTap(const Vec2& location) {}

  private:
    TouchListenerPtr listener_;
};
