/*
 * Derives scale, visible rectangle and design-to-pixel transform from the design size, pixel size
 * and policy. Each setter stores its input and reruns update(), so the results match the inputs at
 * all times. Sizes are clamped to at least 1, which keeps the divisions there defined.
 */
#include "engine/core/ScreenLayout.h"

#include <algorithm>

ScreenLayout::ScreenLayout() : designSize_(640, 1136), pixelWidth_(640), pixelHeight_(1136)
{
    update();
}

void ScreenLayout::setDesignSize(const Size& designSize)
{
    designSize_ = Size(std::max(1.0f, designSize.width), std::max(1.0f, designSize.height));
    update();
}

void ScreenLayout::setPolicy(Policy policy)
{
    policy_ = policy;
    update();
}

void ScreenLayout::setPixelSize(int width, int height)
{
    pixelWidth_ = std::max(1, width);
    pixelHeight_ = std::max(1, height);
    update();
}

void ScreenLayout::update()
{
    float sx = static_cast<float>(pixelWidth_) / designSize_.width;
    float sy = static_cast<float>(pixelHeight_) / designSize_.height;
    if (policy_ == Policy::ShowAll) {
        // The smaller ratio fits both dimensions: 640x1136 on 1136x1136 pixels gives scale 1 and
        // side bands of 248 pixels.
        scale_ = std::min(sx, sy);
        visibleSize_ = designSize_;
        visibleOrigin_ = Vec2(0, 0);
    } else {
        // The larger ratio covers both: 640x1136 on 1280x2000 pixels gives scale 2, visible size
        // 640x1000 and origin (0, 68).
        scale_ = std::max(sx, sy);
        visibleSize_ = Size(static_cast<float>(pixelWidth_) / scale_,
                            static_cast<float>(pixelHeight_) / scale_);
        visibleOrigin_ = Vec2((designSize_.width - visibleSize_.width) / 2,
                              (designSize_.height - visibleSize_.height) / 2);
    }
    // The visible rectangle sits centred on the screen (it fills it when cropping):
    // px = (x - ox) * s + bx;  py = H - by - (y - oy) * s
    float bandX = (static_cast<float>(pixelWidth_) - visibleSize_.width * scale_) / 2;
    float bandY = (static_cast<float>(pixelHeight_) - visibleSize_.height * scale_) / 2;
    // The negative y scale turns y-up into y-down, so the visible bottom edge lands at pixel
    // height minus bandY.
    designToPixel_ = Transform{scale_,
                               0,
                               0,
                               -scale_,
                               bandX - visibleOrigin_.x * scale_,
                               static_cast<float>(pixelHeight_) - bandY +
                                   visibleOrigin_.y * scale_};
}

Rect ScreenLayout::getVisiblePixelRect() const
{
    return designToPixel_.applyToRect(getVisibleRect());
}

Vec2 ScreenLayout::pixelToDesign(const Vec2& pixel) const
{
    return designToPixel_.inverse().apply(pixel);
}
