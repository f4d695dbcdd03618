#pragma once
// Draws what the desktop ad stand-in shows: the labelled test banner in the banner strip, and
// over everything the test interstitial (with a close button) or the rewarded test video
// (count-down and a skip button). While an overlay is open it takes every touch.
#include "engine/core/Node.h"
#include "engine/input/TouchListener.h"
#include "engine/math/Rect.h"

#include <memory>

class DesktopAdPlatform;
class Label;
class LayerColor;

class DesktopAdOverlay : public Node
{
  public:
    static constexpr int kZOrder = 100000;

    // banner: where the banner strip is, in design units.
    static std::shared_ptr<DesktopAdOverlay> create(DesktopAdPlatform& platform,
                                                    const Rect& banner);
    DesktopAdOverlay(DesktopAdPlatform& platform, const Rect& banner);
    ~DesktopAdOverlay() override;

    // Brings the drawing up to date with the stand-in's state (called every frame).
    void refresh();

  private:
    void build();
    void onTouchEnded(const Vec2& location);

    DesktopAdPlatform& platform_;
    Rect bannerRect_;
    std::shared_ptr<LayerColor> banner_;
    std::shared_ptr<Label> bannerLabel_;
    std::shared_ptr<LayerColor> cover_;
    std::shared_ptr<Label> coverLabel_;
    std::shared_ptr<Label> countdownLabel_;
    std::shared_ptr<LayerColor> button_;
    std::shared_ptr<Label> buttonLabel_;
    TouchListenerPtr listener_;
};
