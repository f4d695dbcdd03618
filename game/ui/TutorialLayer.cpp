/*
 * Builds a dimmed overlay with a hidden window, then plays it in on a timeline that ends by adding
 * the close button. createWithTutorialID has to come before show, which animates the window made
 * by build. The timeline and button callbacks hold the layer weakly, so they do nothing once it is
 * gone. The button leads to close, which reports the tutorial done and takes the layer off its
 * parent.
 */
#include "game/ui/TutorialLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/Menu.h"
#include "game/ui/LegibleLabel.h"
#include "game/ui/UIParts.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kTextMargin = 40.0f;

} // namespace

TutorialLayerPtr TutorialLayer::createWithTutorialID(int n)
{
    auto layer = std::make_shared<TutorialLayer>(n);
    layer->build();
    return layer;
}

TutorialLayer::TutorialLayer(int n) : tutorialId_(n) {}

std::string TutorialLayer::getText(int n)
{
    return n == 0 ? UiServices::texts().getLanguage("TIPS_BATTLE") : "";
}

void TutorialLayer::build()
{
    const UiServices::Geometry& geometry = UiServices::geometry();
    Rect content = geometry.mainContentRect();
    Size size(content.size.width * kWidthShare, kWindowHeight);
    // The window is anchored at its centre, so its height of 250 leaves the lower edge 125 above
    // the middle of the area, or 25 on a tablet.
    float y = content.getMidY() + size.height;
    if (geometry.isTabletResolution()) {
        y -= kTabletDrop;
    }
    // The screen behind is dimmed like a dialog's: it takes no touches while this is shown.
    addChild(LayerColor::create(Color4B(0, 0, 0, kDimAlpha)), -1, "dim");
    window_ = UIParts::createFrame(kWindowStyle, size, false);
    window_->setPosition(Vec2(content.getMidX(), y));
    // Stays hidden through the first delay, until the show action in the timeline.
    window_->setVisible(false);
    addChild(window_, 0, kWindowName);
    // The window picture lets a little of the screen through; a second copy over it keeps the
    // buttons behind from showing through the text.
    NodePtr backing = UIParts::createFrame(kWindowStyle, size, false);
    backing->setPosition(Vec2(size.width / 2, size.height / 2));
    backing->setName("backing");
    window_->addChild(backing, 0);

    std::string message = getText(tutorialId_);
    LabelPtr label =
        message.empty() ? nullptr : LegibleLabel::create(message, kTextSize, Color3B::black());
    if (label) {
        // The margin covers both sides together: 20 units left and 20 right of the centred text.
        label->setWrapWidth(size.width - kTextMargin);
        label->setLineBreak(Label::LineBreak::Words);
        label->setAlignment(Label::Alignment::Center);
        label->setPosition(Vec2(size.width / 2, size.height / 2));
        window_->addChild(label, 1, kTextName);
    }
}

void TutorialLayer::show(Node* parent)
{
    // With neither a parent nor a running scene nothing is started, and the completion is not
    // called.
    Node* host = parent ? parent : Director::getInstance().getRunningScene().get();
    if (!host) {
        return;
    }
    host->addChild(getSharedPtr(), kZOrder);
    // Scaling to 0 first lets scaleTo grow the window from nothing. The steps add up to 0.5 + 0.2
    // + 1.0 = 1.7 s before the close button is made.
    window_->setScale(0.0f);
    std::weak_ptr<Node> weak = weak_from_this();
    window_->runAction(Actions::sequence(
        Actions::delay(kWindowDelay), Actions::show(), Actions::scaleTo(kGrowSeconds, 1.0f),
        Actions::delay(kButtonDelay), Actions::call([weak] {
            if (auto self = std::dynamic_pointer_cast<TutorialLayer>(weak.lock())) {
                self->showCloseButton();
            }
        })));
}

void TutorialLayer::showCloseButton()
{
    std::weak_ptr<Node> weak = weak_from_this();
    MenuItemSpritePtr button =
        UIUtil::createWindowButtonWithType(kCloseButtonType, [weak](MenuItem*) {
            if (auto self = std::dynamic_pointer_cast<TutorialLayer>(weak.lock())) {
                self->close();
            }
        });
    if (!button) {
        return;
    }
    Rect content = UiServices::geometry().mainContentRect();
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(Vec2(content.getMidX(), content.getMidY() - content.size.height / 4));
    button->setName(kCloseName);
    button->setScale(0.0f);
    button->runAction(Actions::scaleTo(kGrowSeconds, 1.0f));
    addChild(Menu::create({button}), 1, "menu");
}

void TutorialLayer::close()
{
    // The button can be tapped again before it is gone; this keeps the report and the completion
    // to one run.
    if (closed_) {
        return;
    }
    closed_ = true;
    // The parent may own the last reference, so this one keeps the layer alive until close
    // returns, even if the completion removes it.
    NodePtr self = getSharedPtr();
    UiServices::tutorials().tutorialDone(tutorialId_);
    if (completion_) {
        // Moved to a local so that the running callback is not destroyed if it calls setCompletion
        // on this layer.
        auto done = std::move(completion_);
        done();
    }
    removeFromParent();
}
