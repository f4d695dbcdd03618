#include "platform/DesktopAdOverlay.h"

#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "platform/DesktopAdPlatform.h"

namespace {

constexpr const char* kFont = "res/basesystem/bmfont/pixelm10.fnt";
constexpr float kFontBase = 10.0f;

std::shared_ptr<Label> makeLabel(float size, const Color3B& color)
{
    std::shared_ptr<Label> label = Label::createWithBMFont(kFont, "");
    if (label) {
        label->setFontScale(size / kFontBase);
        label->setColor(color);
    }
    return label;
}

void setText(const std::shared_ptr<Label>& label, const std::string& text)
{
    if (label && label->getString() != text) {
        label->setString(text);
    }
}

} // namespace

std::shared_ptr<DesktopAdOverlay> DesktopAdOverlay::create(DesktopAdPlatform& platform,
                                                           const Rect& banner)
{
    auto overlay = std::make_shared<DesktopAdOverlay>(platform, banner);
    overlay->build();
    return overlay;
}

DesktopAdOverlay::DesktopAdOverlay(DesktopAdPlatform& platform, const Rect& banner)
    : platform_(platform), bannerRect_(banner), listener_(std::make_shared<TouchListener>())
{
    listener_->swallow = true;
    listener_->onBegan = [this](const Touch&) {
        return platform_.getOverlay() != DesktopAdPlatform::Overlay::None;
    };
    listener_->onEnded = [this](const Touch& touch) { onTouchEnded(touch.location); };
    // The overlay spans the screen but hides it only while an ad covers it; otherwise just the
    // banner's strip keeps the wheel and the hover from the screen below.
    listener_->covers = [this](const Vec2& location) {
        return platform_.getOverlay() != DesktopAdPlatform::Overlay::None ||
               (banner_ && banner_->isVisible() && banner_->hitTest(location));
    };
    Director::getInstance().getTouchDispatcher().addListener(this, listener_);
}

DesktopAdOverlay::~DesktopAdOverlay()
{
    Director::getInstance().getTouchDispatcher().removeListeners(this);
}

void DesktopAdOverlay::build()
{
    setContentSize(Director::getInstance().getDesignSize());
    banner_ = LayerColor::create(Color4B(250, 220, 90, 255), bannerRect_.size.width,
                                 bannerRect_.size.height);
    banner_->setPosition(bannerRect_.origin);
    addChild(banner_);
    bannerLabel_ = makeLabel(20.0f, Color3B(40, 40, 40));
    if (bannerLabel_) {
        bannerLabel_->setPosition(bannerRect_.size.width * 0.5f, bannerRect_.size.height * 0.5f);
        banner_->addChild(bannerLabel_);
    }

    Rect visible = Director::getInstance().getVisibleRect();
    cover_ = LayerColor::create(Color4B(20, 30, 60, 235));
    addChild(cover_, 1);
    Vec2 centre(visible.origin.x + visible.size.width * 0.5f,
                visible.origin.y + visible.size.height * 0.5f);
    coverLabel_ = makeLabel(30.0f, Color3B(255, 255, 255));
    countdownLabel_ = makeLabel(60.0f, Color3B(255, 255, 120));
    if (coverLabel_) {
        coverLabel_->setPosition(centre.x, centre.y + 120.0f);
        cover_->addChild(coverLabel_);
    }
    if (countdownLabel_) {
        countdownLabel_->setPosition(centre);
        cover_->addChild(countdownLabel_);
    }
    button_ = LayerColor::create(Color4B(200, 60, 60, 255), 200.0f, 70.0f);
    button_->setPosition(centre.x - 100.0f, centre.y - 220.0f);
    // Named as a drawn button, so that a player robot (the autoplay run) can find it.
    button_->setName("btn_ad");
    cover_->addChild(button_);
    buttonLabel_ = makeLabel(30.0f, Color3B(255, 255, 255));
    if (buttonLabel_) {
        buttonLabel_->setPosition(100.0f, 35.0f);
        button_->addChild(buttonLabel_);
    }
    refresh();
}

void DesktopAdOverlay::refresh()
{
    banner_->setVisible(platform_.hasBanner());
    setText(bannerLabel_, platform_.getBannerLabel());

    DesktopAdPlatform::Overlay overlay = platform_.getOverlay();
    cover_->setVisible(overlay != DesktopAdPlatform::Overlay::None);
    setText(coverLabel_, platform_.getOverlayLabel());
    bool video = overlay == DesktopAdPlatform::Overlay::RewardVideo;
    setText(countdownLabel_, video ? std::to_string(platform_.getVideoSecondsLeft()) : "");
    setText(buttonLabel_, video ? "SKIP" : "CLOSE");
}

void DesktopAdOverlay::onTouchEnded(const Vec2& location)
{
    if (!button_->hitTest(location)) {
        return;
    }
    if (platform_.getOverlay() == DesktopAdPlatform::Overlay::RewardVideo) {
        platform_.pressSkip();
    } else {
        platform_.pressClose();
    }
    refresh();
}
