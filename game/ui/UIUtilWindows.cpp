// Text windows, tips, the progress overlay, gauge colours and backgrounds.
#include "game/ui/UIUtil.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/GaugeView.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/TesselAssetsFactory.h"
#include "game/ui/UIParts.h"
#include "game/ui/UiServices.h"

namespace {

// Added on each side of the text, so a text 200 wide and 40 high gets a window of 236 by 76.
constexpr float kWindowMargin = 18;
constexpr int kSkillWindowStyle = 94;
constexpr float kSkillWindowFont = 30;
constexpr int kTipWindowStyle = 16;
constexpr float kTipFont = 20;
// showProgress and removeProgress find the overlay in the scene by this name alone, so both must
// use the same one.
constexpr const char* kProgressName = "prog";

// A tip over the whole screen: the window shows the text; a tap anywhere closes it.
class TipLayer : public ModalLayer
{
  protected:
    void onTap(const Vec2&) override
    {
        // The parent may hold the last reference to this layer, so removing it could destroy the
        // object while its own method is running. The local pointer keeps it alive until the
        // method returns.
        NodePtr keep = getSharedPtr();
        removeFromParent();
    }
};

// A window of the text wrapped at most maxWidth wide (the frame is sized to the text).
NodePtr createWrappedWindow(const std::string& text, int style, float fontSize, float maxWidth)
{
    LabelPtr label = BMFontFactory::createBMFont(fontSize, text);
    if (!label) {
        return nullptr;
    }
    // maxWidth limits the whole window, so both margins come off first: 544 leaves 508 for the
    // text. A shorter text is not wrapped and keeps its natural width, which lets the frame fit it
    // closely.
    if (label->getContentSize().width > maxWidth - 2 * kWindowMargin) {
        label->setLineBreak(Label::LineBreak::Words);
        label->setWrapWidth(maxWidth - 2 * kWindowMargin);
    }
    // Read only after the wrapping, which changes both the width and the height of the label.
    const Size textSize = label->getContentSize();
    Size size(textSize.width + 2 * kWindowMargin, textSize.height + 2 * kWindowMargin);
    NodePtr window = Node::create();
    window->setContentSize(size);
    window->setAnchorPoint(Vec2(0.5f, 0.5f));
    NodePtr frame = UIParts::createFrame(style, size, false);
    frame->setPosition(Vec2(size.width / 2, size.height / 2));
    window->addChild(frame);
    label->setPosition(Vec2(size.width / 2, size.height / 2));
    window->addChild(label, 1, "text");
    return window;
}

// Runs when a tip button is tapped and puts the tip on the scene running at that moment; without a
// scene it does nothing.
void openTip(const std::string& text)
{
    ScenePtr scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    const Rect visible = UiServices::geometry().visibleRect();
    auto layer = std::make_shared<TipLayer>();
    layer->setContentSize(visible.size);
    layer->setPosition(visible.origin);
    NodePtr window =
        createWrappedWindow(text, kTipWindowStyle, kTipFont, visible.size.width * 0.85f);
    if (window) {
        // Relative to the layer, which already sits at the visible origin, so that origin is not
        // added again.
        window->setPosition(Vec2(visible.size.width / 2, visible.size.height / 2));
        layer->addChild(window, 0, "tip");
    }
    // Below the 2000 of the progress overlay, which therefore covers an open tip.
    scene->addChild(layer, 1000, "tips");
}

// Shared by addTips and addSmallTips. Returns the menu already attached to the parent, or null if
// there is no parent or the icon button could not be made.
MenuPtr addTipButton(const NodePtr& parent, const std::string& text, const Vec2& position,
                     float scale)
{
    if (!parent) {
        return nullptr;
    }
    // The text is captured by copy because the tap comes long after this call, when the caller's
    // string may be gone.
    MenuItemSpritePtr button = UIUtil::createIconButton("hatena", [text](MenuItem*) {
        UiServices::sounds().playButtonSE();
        openTip(text);
    });
    if (!button) {
        return nullptr;
    }
    button->setScale(scale);
    button->setPosition(position);
    MenuPtr menu = UIUtil::createMenu(button);
    parent->addChild(menu, 10, "tips_menu");
    return menu;
}

} // namespace

// Sizes the window from the label and sets no width limit here, unlike createWrappedWindow, so
// long texts need their line breaks from the caller. The window is returned unattached, with its
// anchor in the middle; the caller positions it and adds it to a parent.
NodePtr UIUtil::createTextWindow(const std::string& text, int style, float size,
                                 const Color3B& color)
{
    NodePtr label = UIParts::createLabel(text, size, color);
    label->setName("text");
    const Size textSize = label->getContentSize();
    Size windowSize(textSize.width + 2 * kWindowMargin, textSize.height + 2 * kWindowMargin);
    NodePtr window = Node::create();
    window->setContentSize(windowSize);
    window->setAnchorPoint(Vec2(0.5f, 0.5f));
    NodePtr frame = TesselAssetsFactory::createWindow48(style, windowSize.width, windowSize.height);
    // Without a frame picture the window still has its full size and shows the text alone.
    if (frame) {
        frame->setPosition(Vec2(windowSize.width / 2, windowSize.height / 2));
        window->addChild(frame, 0, "frame");
        // The window picture lets a little of the screen through; a second copy keeps what
        // is behind the pop-up (a "?" button, a chest's caption) from showing through the text.
        NodePtr backing =
            TesselAssetsFactory::createWindow48(style, windowSize.width, windowSize.height);
        backing->setPosition(frame->getPosition());
        window->addChild(backing, 0, "backing");
    }
    label->setPosition(Vec2(windowSize.width / 2, windowSize.height / 2));
    // Order 1 keeps the text in front of both pictures, which share order 0.
    window->addChild(label, 1);
    return window;
}

NodePtr UIUtil::createSkillWindow(const std::string& text)
{
    return createTextWindow(text, kSkillWindowStyle, kSkillWindowFont, Color3B::white());
}

MenuPtr UIUtil::addTips(const NodePtr& parent, const std::string& text, const Vec2& position,
                        float scale)
{
    return addTipButton(parent, text, position, scale);
}

// Takes the same path as addTips; only the scale the caller passes can make the button smaller.
MenuPtr UIUtil::addSmallTips(const NodePtr& parent, const std::string& text, const Vec2& position,
                             float scale)
{
    return addTipButton(parent, text, position, scale);
}

// The overlay belongs to the scene running now. removeProgress searches the scene running when it
// is called, so remove the overlay before changing scenes. Returns null when no scene is running.
NodePtr UIUtil::showProgress(const std::string& text)
{
    ScenePtr scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return nullptr;
    }
    // One overlay at a time: a second request replaces the text.
    scene->removeChildByName(kProgressName);
    const Rect visible = UiServices::geometry().visibleRect();
    auto layer = std::make_shared<ModalLayer>();
    layer->setContentSize(visible.size);
    layer->setPosition(visible.origin);
    // An alpha of 50 out of 255 darkens the screen by about a fifth, leaving it visible behind the
    // text.
    layer->addChild(
        LayerColor::create(Color4B(0, 0, 0, 50), visible.size.width, visible.size.height));
    NodePtr label = UIParts::createLabel(text, 44);
    label->setName("text");
    label->setPosition(Vec2(visible.size.width / 2, visible.size.height / 2));
    layer->addChild(label, 1);
    scene->addChild(layer, 2000, kProgressName);
    return layer;
}

void UIUtil::removeProgress()
{
    ScenePtr scene = Director::getInstance().getRunningScene();
    if (scene) {
        scene->removeChildByName(kProgressName);
    }
}

// Styles 0, 1 and 3 pass white and then one colour twice; style 4 passes black and two different
// colours. Any other number, 2 included, leaves the gauge's colours as they were.
void UIUtil::setActiveTimeGauge(GaugeView* gauge, int style)
{
    if (!gauge) {
        return;
    }
    const Color3B white = Color3B::white();
    switch (style) {
    case 0:
        gauge->setFillColor(white, Color3B(0, 0, 200), Color3B(0, 0, 200));
        break;
    case 1:
        gauge->setFillColor(white, Color3B(200, 0, 0), Color3B(200, 0, 0));
        break;
    case 3:
        gauge->setFillColor(white, Color3B(0, 255, 255), Color3B(0, 255, 255));
        break;
    case 4:
        gauge->setFillColor(Color3B::black(), white, Color3B(255, 255, 90));
        break;
    default:
        break;
    }
}

// Kind 0 selects the first picture and every other value the second.
NodePtr UIUtil::addMenuBG(const NodePtr& parent, int kind)
{
    if (!parent) {
        return nullptr;
    }
    SpritePtr picture = Sprite::create(kind == 0 ? "res/map/04room.jpg" : "res/map/08konkuri.jpg");
    if (!picture) {
        return nullptr;
    }
    const Rect area = UiServices::geometry().mainContentRect();
    const Size& size = picture->getContentSize();
    // The larger ratio makes the picture cover the area without distortion, overflowing in one
    // direction if the proportions differ. For an area of 640 by 800 and a picture of 320 by 200
    // the ratios are 2 and 4; scale 4 gives 1280 by 800. The size test avoids dividing by zero.
    if (size.width > 0 && size.height > 0) {
        picture->setScale(std::max(area.size.width / size.width, area.size.height / size.height));
    }
    picture->setAliased(true);
    // Dimmed, so the texts and buttons in front of it read clearly.
    picture->setColor(Color3B(150, 150, 150));
    picture->setPosition(Vec2(area.getMidX(), area.getMidY()));
    parent->addChild(picture, -100, "menu_bg");
    return picture;
}

// The opaque strip has order -90, in front of the -100 of addMenuBG, so under the same parent it
// hides any part of that picture reaching into the banner area.
NodePtr UIUtil::addBannerBG(const NodePtr& parent)
{
    if (!parent) {
        return nullptr;
    }
    const Rect banner = UiServices::geometry().bannerContentRect();
    auto strip = LayerColor::create(Color4B(0, 0, 0, 255), banner.size.width, banner.size.height);
    strip->setPosition(banner.origin);
    parent->addChild(strip, -90, "banner_bg");
    return strip;
}
