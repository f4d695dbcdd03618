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
    scale_ = std::max(sx, sy);
    visibleSize_ =
        Size(static_cast<float>(pixelWidth_) / scale_, static_cast<float>(pixelHeight_) / scale_);
    visibleOrigin_ = Vec2((designSize_.width - visibleSize_.width) / 2,
                          (designSize_.height - visibleSize_.height) / 2);
    // px = (x - ox) * s;  py = H - (y - oy) * s
    designToPixel_ = Transform{scale_,
                               0,
                               0,
                               -scale_,
                               -visibleOrigin_.x * scale_,
                               static_cast<float>(pixelHeight_) + visibleOrigin_.y * scale_};
}

Vec2 ScreenLayout::pixelToDesign(const Vec2& pixel) const
{
    return designToPixel_.inverse().apply(pixel);
}
