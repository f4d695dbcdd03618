#pragma once
// How the design area maps onto the screen with the fill-and-crop policy: the design area is
// scaled uniformly until it covers the whole screen, and what overflows in one direction is
// cut off equally on both sides. The visible rectangle is the part of the design area that is
// on screen: the full design size, or smaller in one dimension.
#include "engine/math/Rect.h"
#include "engine/math/Transform.h"

class ScreenLayout
{
  public:
    ScreenLayout();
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

    // Design units (y up) to pixels (y down, origin at the top-left corner) and back.
    const Transform& getDesignToPixel() const { return designToPixel_; }
    Vec2 pixelToDesign(const Vec2& pixel) const;

  private:
    void update();

    Size designSize_;
    int pixelWidth_;
    int pixelHeight_;
    float scale_ = 1;
    Vec2 visibleOrigin_;
    Size visibleSize_;
    Transform designToPixel_;
};
