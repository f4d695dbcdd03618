/*
 * Builds the modal dialogs and carries them from opening to answer. Each create function calls
 * build() first, because the message and the buttons are placed by the sizes and the panel it sets
 * up. The caller then calls show(), which adds the dialog to a node and starts the opening and,
 * where one is set, the tap guard. Button presses and taps on an item dialog meet in answer(),
 * which lets one through, runs its callback and removes the dialog; answered_ and guarding_ decide
 * whether an answer counts.
 */
#include "game/ui/DialogLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/LegibleLabel.h"
#include "game/ui/UIParts.h"
#include "game/ui/UIUtil.h"
#include "game/ui/UiServices.h"

namespace {

constexpr float kWidthShare = 0.8f;
constexpr float kSmallHeightShare = 0.4f;
constexpr float kLargeHeightShare = 0.8f;
constexpr float kTextWidthShare = 0.9f;
constexpr float kSmallTextHeightShare = 0.7f;
constexpr float kLargeTextHeightShare = 0.8f;
constexpr float kOpenScale = 0.5f;
// Half the height of a dialog button, and the air between the message and the buttons.
constexpr float kButtonHalfHeight = 40.0f;
constexpr float kButtonGap = 8.0f;

// The range test keeps the array index legal: style 1 at a contents scale of 1.5 gives 28 x 1.5 =
// 42, while styles -1 and 3 both fall back to entry 0.
float messageSize(int style)
{
    int known = style >= 0 && style < 3 ? style : 0;
    return DialogLayer::kMessageSizes[known] * UiServices::geometry().getContentsScale();
}

} // namespace

DialogLayerPtr DialogLayer::createOkDialog(const std::string& text, std::function<void()> onOk)
{
    auto dialog = std::make_shared<DialogLayer>();
    dialog->message_ = text;
    dialog->build(Kind::Small);
    dialog->addMessage(messageSize(0));
    float scale = UiServices::geometry().getContentsScale();
    dialog->addButton("OK", 1, kOkName, dialog->dialogSize_.width / 2, kButtonLift * scale,
                      std::move(onOk));
    return dialog;
}

DialogLayerPtr DialogLayer::createOkDialogLarge(const std::string& text, std::function<void()> onOk)
{
    return createOkDialogLarge(text, 0, std::move(onOk));
}

DialogLayerPtr DialogLayer::createOkDialogLarge(const std::string& text, int style,
                                                std::function<void()> onOk)
{
    auto dialog = std::make_shared<DialogLayer>();
    dialog->message_ = text;
    dialog->build(Kind::Large);
    dialog->addMessage(messageSize(style));
    float scale = UiServices::geometry().getContentsScale();
    dialog->addButton("OK", 1, kOkName, dialog->dialogSize_.width / 2, kButtonLift * scale,
                      std::move(onOk));
    return dialog;
}

DialogLayerPtr DialogLayer::createYesNoDialog(const std::string& text, const std::string& yes,
                                              const std::string& no,
                                              std::function<void(int)> onAnswer)
{
    auto dialog = std::make_shared<DialogLayer>();
    dialog->message_ = text;
    dialog->build(Kind::Small);
    dialog->addMessage(messageSize(0));
    const Size& size = dialog->dialogSize_;
    // Half less a third leaves a sixth of the window height, so both buttons of a window 384 high
    // sit at 64.
    float y = size.height / 2 - size.height / 3;
    // Makes one callback per button with its value bound in; each holds its own copy of onAnswer,
    // and an empty one is skipped rather than called.
    auto reply = [onAnswer](int value) {
        return [onAnswer, value] {
            if (onAnswer) {
                onAnswer(value);
            }
        };
    };
    dialog->addButton(yes, 1, kYesName, size.width / 2 + kAnswerOffsetX, y, reply(1));
    dialog->addButton(no, 0, kNoName, size.width / 2 - kAnswerOffsetX, y, reply(0));
    return dialog;
}

DialogLayerPtr DialogLayer::createItemDialog(const DataModelPtr& item, std::function<void()> onClose)
{
    auto dialog = std::make_shared<DialogLayer>();
    dialog->build(Kind::Item);
    dialog->closeSound_ = false;
    dialog->tapGuardSeconds_ = kItemTapGuardSeconds;
    // A copy, because the OK button at the end takes onClose by move; tap and button then start
    // out with the same callback, and answer() lets just one of them run it.
    dialog->onTap_ = onClose;
    const Size& size = dialog->dialogSize_;
    // The panel fits inside the window's frame.
    if (NodePtr panel = UIUtil::createItemPanel(item, nullptr, size.width - 2 * kItemPanelInset)) {
        panel->setAnchorPoint(Vec2(0.5f, 0.5f));
        panel->setPosition(Vec2(size.width / 2, size.height / 2 + kItemPanelLift));
        dialog->panel_->addChild(panel, 1, kItemPanelName);
    }
    float scale = UiServices::geometry().getContentsScale();
    dialog->addButton("OK", 1, kOkName, size.width / 2, kButtonLift * scale, std::move(onClose));
    return dialog;
}

void DialogLayer::build(Kind kind)
{
    const UiServices::Geometry& geometry = UiServices::geometry();
    Rect visible = geometry.visibleRect();
    bool large = kind == Kind::Large;
    dialogSize_ = Size(visible.size.width * kWidthShare,
                       visible.size.height * (large ? kLargeHeightShare : kSmallHeightShare));
    messageArea_ = Size(dialogSize_.width * kTextWidthShare,
                        dialogSize_.height * (large ? kLargeTextHeightShare : kSmallTextHeightShare));
    // The message ends above the buttons along the bottom (it scrolls when it is taller).
    float buttonsTop = kButtonLift * geometry.getContentsScale() + kButtonHalfHeight + kButtonGap;
    // At a contents scale of 1 the buttons need 70 + 40 + 8 = 118. A small window 384 high would
    // allow 0.7 x 384 = 268.8, but 384 - 30 - 118 = 236 is less and wins; a large one 768 high
    // keeps its 614.4, as 620 is left. The lower limit of 1 keeps the area from reaching zero or
    // below in a very low window.
    messageArea_.height =
        std::max(1.0f, std::min(messageArea_.height, dialogSize_.height - kMessageTop - buttonsTop));
    tapAnywhere_ = kind == Kind::Item;

    // The item dialog dims more: its window stands over bright buttons (the gacha's chests),
    // which must read as out of reach while the prize is shown.
    addChild(LayerColor::create(Color4B(0, 0, 0, kind == Kind::Item ? kItemDimAlpha : kDimAlpha)));
    panel_ = Node::create();
    panel_->setContentSize(dialogSize_);
    panel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel_->setPosition(geometry.centerPoint());
    addChild(panel_, 1);
    // The window picture lets a little of the screen through; a second copy beneath it
    // keeps bright buttons behind the dialog from showing through the message.
    Vec2 middle(dialogSize_.width / 2, dialogSize_.height / 2);
    NodePtr backing = UIParts::createFrame(kWindowStyle, dialogSize_, false);
    backing->setPosition(middle);
    panel_->addChild(backing, 0);
    NodePtr window = UIParts::createFrame(kWindowStyle, dialogSize_, false);
    window->setPosition(middle);
    panel_->addChild(window, 0, kWindowName);
}

void DialogLayer::addMessage(float fontSize)
{
    LabelPtr label = LegibleLabel::create(message_, fontSize);
    if (!label || message_.empty()) {
        return;
    }
    // The wrap width has to be set before the height is read below, since it decides how many
    // lines the text takes.
    label->setWrapWidth(messageArea_.width);
    label->setLineBreak(Label::LineBreak::Words);
    label->setAlignment(Label::Alignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 1.0f));
    label->setName(kMessageName);
    float top = dialogSize_.height - kMessageTop;
    float left = (dialogSize_.width - messageArea_.width) / 2;
    float height = label->getContentSize().height;
    if (height <= messageArea_.height) {
        label->setPosition(Vec2(dialogSize_.width / 2, top));
        panel_->addChild(label, 1);
        return;
    }
    auto scroll = ScrollView::create(messageArea_);
    scroll->setDirection(ScrollView::Direction::Vertical);
    scroll->setPosition(Vec2(left, top - messageArea_.height));
    // Inside the container the label hangs by its top edge from y = height, so it fills the inner
    // size down to 0: a message 500 high in an area of 236 leaves 264 to scroll.
    label->setPosition(Vec2(messageArea_.width / 2, height));
    scroll->getContainer()->addChild(label);
    scroll->setInnerSize(Size(messageArea_.width, height));
    scroll->scrollToTop();
    panel_->addChild(scroll, 1, kScrollName);
    scroll_ = scroll.get();
}

void DialogLayer::addButton(const std::string& text, int style, const char* name, float x, float y,
                            std::function<void()> onPress)
{
    // The button lives in this dialog's own tree and stores the callback, so a shared pointer here
    // would form a cycle and keep the dialog alive. weak_from_this() also needs a shared_ptr to
    // hold the dialog already, so buttons cannot be added from a constructor.
    std::weak_ptr<Node> weak = weak_from_this();
    auto press = [weak, onPress = std::move(onPress)](MenuItem*) {
        if (auto self = std::dynamic_pointer_cast<DialogLayer>(weak.lock())) {
            self->answer(onPress);
        }
    };
    MenuItemSpritePtr button = UIUtil::createDialogButton(text, style, press);
    if (!button) {
        return;
    }
    button->setPosition(Vec2(x, y));
    button->setName(name);
    MenuPtr menu = std::dynamic_pointer_cast<Menu>(panel_->getChildByName("menu"));
    if (!menu) {
        menu = Menu::create();
        panel_->addChild(menu, 2, "menu");
    }
    menu->addChild(button);
}

void DialogLayer::answer(const std::function<void()>& action)
{
    if (answered_ || guarding_) {
        return;
    }
    // Set before the action runs, so that a press or tap arriving from inside the callback is
    // turned away and no second answer runs.
    answered_ = true;
    // Keep this dialog (and the button whose callback runs) alive while it leaves the scene.
    NodePtr self = getSharedPtr();
    if (action) {
        action();
    }
    removeFromParent();
}

void DialogLayer::onTap(const Vec2&)
{
    if (tapAnywhere_) {
        answer(onTap_);
    }
}

void DialogLayer::show(Node* parent)
{
    Node* host = parent;
    ScenePtr running = Director::getInstance().getRunningScene();
    if (!host) {
        host = running.get();
    }
    if (!host) {
        return;
    }
    host->addChild(getSharedPtr(), kZOrder);
    // Opacity and scale are set before the actions start, as fadeTo and scaleTo run from the
    // current value to their target.
    setOpacity(0);
    panel_->setScale(kOpenScale);
    runAction(Actions::fadeTo(kOpenSeconds, 255));
    panel_->runAction(Actions::scaleTo(kOpenSeconds, 1.0f));
    if (tapGuardSeconds_ > 0) {
        // The guard counts from show(), not from creation. Until the action below clears the flag,
        // answer() drops presses without marking the dialog answered, so a later press still
        // works.
        guarding_ = true;
        std::weak_ptr<Node> weak = weak_from_this();
        runAction(Actions::sequence(Actions::delay(tapGuardSeconds_), Actions::call([weak] {
            if (auto self = std::dynamic_pointer_cast<DialogLayer>(weak.lock())) {
                self->guarding_ = false;
            }
        })));
    }
}

void DialogLayer::removeFromParent()
{
    if (closeSound_) {
        UiServices::sounds().playSE2("close");
    }
    Node::removeFromParent();
}
