#pragma once
// How the design area maps onto the screen, by one of two policies:
// - fill and crop (phones): the design area is scaled uniformly until it covers the whole
//   screen, and what overflows in one direction is cut off equally on both sides. The visible
//   rectangle is the part of the design area that is on screen: the full design size, or
//   smaller in one dimension.
// - show all (desktop windows of any shape): the design area is scaled uniformly until it
//   just fits, centred; the visible rectangle is the whole design area and the bands beside
//   it (a landscape window) or above and below it stay outside the play area. Screens keep
//   their layout however the window is resized.
#include "engine/math/Rect.h"
#include "engine/math/Transform.h"

class ScreenLayout
{
  public:
    enum class Policy
    {
        FillAndCrop,
        ShowAll
    };

    ScreenLayout();
    void setPolicy(Policy policy);
    Policy getPolicy() const { return policy_; }
    // Recomputes the mapping; sizes below one pixel or unit count as one.
    void setDesignSize(const Size& designSize);
    void setPixelSize(int width, int height);

    const Size& getDesignSize() const { return designSize_; }
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }
    // Screen pixels per design unit.
    float getScale() const { return scale_; }
    const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
    const Size& getVisibleSize() const { return visibleSize_; }
    Rect getVisibleRect() const { return Rect(visibleOrigin_, visibleSize_); }
    // Where the visible rectangle lies on the screen, in pixels (y down): the whole screen
    // when filling, the centred play area when showing all.
    Rect getVisiblePixelRect() const;

    // Design units (y up) to pixels (y down, origin at the top-left corner) and back.
    const Transform& getDesignToPixel() const { return designToPixel_; }
    Vec2 pixelToDesign(const Vec2& pixel) const;

  private:
    void update();

    Policy policy_ = Policy::FillAndCrop;
    Size designSize_;
    int pixelWidth_;
    int pixelHeight_;
    float scale_ = 1;
    Vec2 visibleOrigin_;
    Size visibleSize_;
    Transform designToPixel_;
};
