/*
 * Builds a banner strip and a full-screen page once, then shows, hides and rewrites them to match
 * the state of the ad platform. create() constructs the node and runs build(); after that
 * refresh() reads the platform's state, advance() turns the tips over, and a touch released on the
 * page's button goes back to the platform as a skip or a close. The ad state itself stays in the
 * platform, which is held by reference and must outlive the overlay. Labels may be null
 * throughout, while the layers are used without a check.
 */
#include "platform/DesktopAdOverlay.h"

#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "platform/DesktopAdPlatform.h"

#include <algorithm>

namespace {

// The label maker when the game gives none (tests of the stand-in alone).
constexpr const char* kFont = "res/basesystem/bmfont/pixelm10.fnt";
// Divides a wanted text size to give the font scale: a size of 28 becomes a scale of 2.8.
constexpr float kFontBase = 10.0f;

// The game's colours: the navy of its panels, the gold of its titles.
const Color4B kNavy(20, 30, 60, 255);
const Color4B kPageNavy(14, 20, 44, 240);
const Color3B kGold(255, 214, 110);
const Color3B kTipColour(235, 235, 245);
const Color4B kButtonColour(150, 40, 40, 255);
const Color4B kEdge(200, 160, 70, 255);

constexpr float kBannerTitleSize = 28.0f;
constexpr float kBannerTipSize = 20.0f;
constexpr float kPageTitleSize = 44.0f;
constexpr float kPageTipSize = 26.0f;
constexpr float kMargin = 16.0f;

// Accepts a null label, and leaves an unchanged text alone because refresh() passes the same
// strings frame after frame.
void setText(const std::shared_ptr<Label>& label, const std::string& text)
{
    if (label && label->getString() != text) {
        label->setString(text);
    }
}

// Scales a label down (never up) until it fits the box.
void fitInto(const std::shared_ptr<Label>& label, const Size& box)
{
    if (!label) {
        return;
    }
    label->setScale(1.0f);
    Size size = label->getContentSize();
    // k starts at 1 and can only fall, so the tighter side decides: a 400 x 30 label in a 200 x 20
    // box gets 0.5 from its width, and the 0.67 from its height changes nothing. Starting afresh
    // also lets a short tip return to full size after a long one was shrunk.
    float k = 1.0f;
    if (size.width > box.width && size.width > 0) {
        k = std::min(k, box.width / size.width);
    }
    if (size.height > box.height && size.height > 0) {
        k = std::min(k, box.height / size.height);
    }
    label->setScale(k);
}

} // namespace

std::shared_ptr<DesktopAdOverlay> DesktopAdOverlay::create(DesktopAdPlatform& platform,
                                                           const Rect& banner, HouseAd house)
{
    auto overlay = std::make_shared<DesktopAdOverlay>(platform, banner, std::move(house));
    overlay->build();
    return overlay;
}

std::shared_ptr<DesktopAdOverlay> DesktopAdOverlay::create(DesktopAdPlatform& platform,
                                                           const Rect& banner)
{
    return create(platform, banner, HouseAd());
}

DesktopAdOverlay::DesktopAdOverlay(DesktopAdPlatform& platform, const Rect& banner, HouseAd house)
    : platform_(platform), bannerRect_(banner), house_(std::move(house)),
      listener_(std::make_shared<TouchListener>())
{
    listener_->swallow = true;
    // Claims a touch only while a page is open; without an ad the touch is left to the game.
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
    // The listener's callbacks hold a bare this pointer, so they must leave the dispatcher before
    // the object is gone.
    Director::getInstance().getTouchDispatcher().removeListeners(this);
}

// Tries the game's label maker first and falls back to the bitmap font when there is none or it
// returns null. The result can still be null, so callers check it.
std::shared_ptr<Label> DesktopAdOverlay::makeLabel(float size, const std::string& text) const
{
    if (house_.makeLabel) {
        if (std::shared_ptr<Label> label = house_.makeLabel(size, text)) {
            return label;
        }
    }
    std::shared_ptr<Label> label = Label::createWithBMFont(kFont, text);
    if (label) {
        label->setFontScale(size / kFontBase);
    }
    return label;
}

// The game's picture scaled to cover the box, centred on it (the box's node clips it).
NodePtr DesktopAdOverlay::makePicture(const Size& box) const
{
    SpritePtr picture = house_.picture.empty() ? nullptr : Sprite::create(house_.picture);
    if (!picture) {
        return nullptr;
    }
    Size size = picture->getContentSize();
    // An empty picture would cause a division by zero in the scale below; the ad is drawn without
    // it instead.
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    // The larger ratio covers the box and the surplus is clipped. A 320 x 200 picture in a 640 x
    // 100 box takes max(2, 0.5) = 2 and becomes 640 x 400, so 300 units of its height are cut off.
    picture->setScale(std::max(box.width / size.width, box.height / size.height));
    picture->setPosition(Vec2(box.width / 2, box.height / 2));
    return picture;
}

// The order matters: showTip() needs the tip labels and the tip width, and refresh() dereferences
// banner_ and cover_, so both parts are built first.
void DesktopAdOverlay::build()
{
    setContentSize(Director::getInstance().getDesignSize());
    buildBanner();
    buildPage();
    showTip();
    refresh();
}

void DesktopAdOverlay::buildBanner()
{
    const Size strip = bannerRect_.size;
    banner_ = LayerColor::create(kNavy, strip.width, strip.height);
    banner_->setPosition(bannerRect_.origin);
    banner_->setClippingEnabled(true);
    addChild(banner_);
    if (NodePtr picture = makePicture(strip)) {
        // A dark tint keeps the title and the tip legible over the picture.
        picture->setColor(Color3B(90, 90, 110));
        banner_->addChild(picture, 0);
    }
    auto edge = LayerColor::create(kEdge, strip.width, 2.0f);
    edge->setPosition(Vec2(0, strip.height - 2.0f));
    banner_->addChild(edge, 1);
    float tipLeft = kMargin;
    if (std::shared_ptr<Label> title = makeLabel(kBannerTitleSize, house_.title)) {
        title->setColor(kGold);
        // The title gets at most 30% of the strip's width, which leaves the rest to the tip.
        fitInto(title, Size(strip.width * 0.3f, strip.height - 2 * kMargin));
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setPosition(Vec2(kMargin, strip.height / 2));
        banner_->addChild(title, 2, "house_title");
        tipLeft = kMargin * 2 + title->getBoundingBox().size.width;
    }
    // The tip takes what the title leaves. In a strip 640 wide with a title of 192, tipLeft is 32
    // + 192 = 224 and the tip is 640 - 224 - 16 = 400 wide, centred at 424. The floor of 1 keeps
    // the width positive in a very narrow strip.
    bannerTipWidth_ = std::max(strip.width - tipLeft - kMargin, 1.0f);
    bannerTip_ = makeLabel(kBannerTipSize, "");
    if (bannerTip_) {
        bannerTip_->setColor(kTipColour);
        bannerTip_->setWrapWidth(bannerTipWidth_);
        bannerTip_->setLineBreak(Label::LineBreak::Words);
        bannerTip_->setAlignment(Label::Alignment::Center);
        bannerTip_->setPosition(Vec2(tipLeft + bannerTipWidth_ / 2, strip.height / 2));
        banner_->addChild(bannerTip_, 2, "house_tip");
    }
}

// Lays the page out around the centre of the visible area, with y growing upwards: picture, tip,
// count-down and button from top to bottom. Everything hangs under cover_, so refresh() hides or
// shows the page with one call.
void DesktopAdOverlay::buildPage()
{
    Rect visible = Director::getInstance().getVisibleRect();
    cover_ = LayerColor::create(kPageNavy);
    addChild(cover_, 1, "house_page");
    Vec2 centre(visible.getMidX(), visible.getMidY());
    // The picture in a framed window in the upper half.
    Size art(visible.size.width - 4 * kMargin, visible.size.height * 0.3f);
    // The frame is 6 units larger than the picture and the window sits 3 units inside it, which
    // leaves an even border of 3 on all sides.
    auto frame = LayerColor::create(kEdge, art.width + 6, art.height + 6);
    frame->setPosition(Vec2(centre.x - art.width / 2 - 3, centre.y + 150.0f - 3));
    cover_->addChild(frame);
    auto window = LayerColor::create(kNavy, art.width, art.height);
    window->setPosition(Vec2(3, 3));
    window->setClippingEnabled(true);
    frame->addChild(window);
    if (NodePtr picture = makePicture(art)) {
        window->addChild(picture);
    }
    if (std::shared_ptr<Label> title = makeLabel(kPageTitleSize, house_.title)) {
        title->setColor(kGold);
        title->setPosition(Vec2(art.width / 2, art.height / 2));
        window->addChild(title, 1, "house_title");
    }
    pageTip_ = makeLabel(kPageTipSize, "");
    if (pageTip_) {
        pageTip_->setColor(kTipColour);
        pageTip_->setWrapWidth(art.width - 2 * kMargin);
        pageTip_->setLineBreak(Label::LineBreak::Words);
        pageTip_->setAlignment(Label::Alignment::Center);
        pageTip_->setPosition(Vec2(centre.x, centre.y + 60.0f));
        cover_->addChild(pageTip_, 1, "house_page_tip");
    }
    countdownLabel_ = makeLabel(60.0f, "");
    if (countdownLabel_) {
        countdownLabel_->setColor(kGold);
        countdownLabel_->setPosition(Vec2(centre.x, centre.y - 70.0f));
        cover_->addChild(countdownLabel_);
    }
    button_ = LayerColor::create(kButtonColour, 200.0f, 70.0f);
    // Half the button's width of 200 is taken off to centre it; the label below sits at half of
    // 200 x 70.
    button_->setPosition(centre.x - 100.0f, centre.y - 220.0f);
    // Named as a drawn button, so that a player robot (the autoplay run) can find it.
    button_->setName("btn_ad");
    cover_->addChild(button_);
    buttonLabel_ = makeLabel(30.0f, "");
    if (buttonLabel_) {
        buttonLabel_->setPosition(100.0f, 35.0f);
        button_->addChild(buttonLabel_);
    }
}

void DesktopAdOverlay::advance(float dt)
{
    tipShown_ += dt;
    if (tipShown_ >= kTipSeconds) {
        nextTip();
    }
}

void DesktopAdOverlay::nextTip()
{
    // The time restarts at zero, so a long frame moves on by one tip and not by several.
    tipShown_ = 0;
    if (!tips_.empty()) {
        // Wraps to the first tip after the last: with three tips, index 2 becomes 3 % 3 = 0.
        tipIndex_ = (tipIndex_ + 1) % tips_.size();
    }
    showTip();
}

void DesktopAdOverlay::showTip()
{
    // Read again each time: the tips follow a change of language.
    tips_ = house_.tips ? house_.tips() : std::vector<std::string>{};
    // The fresh list may be shorter than the one the index was counted on, so the index is wrapped
    // again: index 2 in a list of two shows tip 0.
    tip_ = tips_.empty() ? std::string() : tips_[tipIndex_ % tips_.size()];
    setText(bannerTip_, tip_);
    // Fitted after each change of text, since tips differ in length; the 12 units taken off the
    // height leave 6 above and below.
    fitInto(bannerTip_, Size(bannerTipWidth_, bannerRect_.size.height - 12.0f));
    setText(pageTip_, tip_);
}

void DesktopAdOverlay::refresh()
{
    banner_->setVisible(platform_.hasBanner());
    DesktopAdPlatform::Overlay overlay = platform_.getOverlay();
    cover_->setVisible(overlay != DesktopAdPlatform::Overlay::None);
    bool video = overlay == DesktopAdPlatform::Overlay::RewardVideo;
    // An interstitial has no count-down, so the label is blanked.
    setText(countdownLabel_, video ? std::to_string(platform_.getVideoSecondsLeft()) : "");
    setText(buttonLabel_, video ? "SKIP" : "CLOSE");
}

void DesktopAdOverlay::onTouchEnded(const Vec2& location)
{
    // The release point alone decides; a touch that ends off the button does nothing.
    if (!button_->hitTest(location)) {
        return;
    }
    // The state is read at the release. If the video ran out while the finger was down,
    // pressClose() finds no interstitial and returns.
    if (platform_.getOverlay() == DesktopAdPlatform::Overlay::RewardVideo) {
        platform_.pressSkip();
    } else {
        platform_.pressClose();
    }
    // Hides the page at once, without waiting for the next frame's refresh.
    refresh();
}
