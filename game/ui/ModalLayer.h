#pragma once
// A layer that blocks the screen below it while it is open: it swallows every touch that
// reaches it (its own buttons, drawn above it, still get theirs). The dialogs (DialogLayer) and
// the tutorial overlay derive from it; the back key is ignored only while a DialogLayer is open
// (SceneNavigator::isBackScene).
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
