/*
 * Builds a message panel with buttons out of plain colour layers and reports a single answer. The
 * create functions store the message and the callback first and then call build(), which reads the
 * message and records each button with its answer number. A touch that ends on the layer goes
 * through onTap() to press(), which is also open to callers, so both ways share the same guard
 * against a second answer.
 */
#include "game/app/SimpleDialogLayer.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "game/app/BootFont.h"

namespace {

constexpr float kPanelWidth = 520.0f;
constexpr float kPanelHeight = 300.0f;
constexpr float kButtonWidth = 200.0f;
constexpr float kButtonHeight = 70.0f;
constexpr float kTextSize = 30.0f;

} // namespace

std::shared_ptr<SimpleDialogLayer> SimpleDialogLayer::createOk(const std::string& message,
                                                               std::function<void()> onOk)
{
    auto dialog = std::make_shared<SimpleDialogLayer>();
    dialog->message_ = message;
    // Wrapped to fit the shared callback type; the answer number is of no use with a single
    // button.
    dialog->onAnswer_ = [onOk = std::move(onOk)](int) {
        if (onOk) {
            onOk();
        }
    };
    dialog->build({{"OK", 1}});
    return dialog;
}

std::shared_ptr<SimpleDialogLayer> SimpleDialogLayer::createYesNo(const std::string& message,
                                                                  const std::string& yes,
                                                                  const std::string& no,
                                                                  std::function<void(int)> onAnswer)
{
    auto dialog = std::make_shared<SimpleDialogLayer>();
    dialog->message_ = message;
    dialog->onAnswer_ = std::move(onAnswer);
    // The order here is the order on screen, left to right, so no stands left of yes. It also sets
    // the names: btn_0 is no and btn_1 is yes, while in the OK dialog btn_0 is the button that
    // answers 1.
    dialog->build({{no, 0}, {yes, 1}});
    return dialog;
}

void SimpleDialogLayer::build(const std::vector<std::pair<std::string, int>>& buttons)
{
    Director& director = Director::getInstance();
    Rect visible = director.getVisibleRect();
    Vec2 centre(visible.origin.x + visible.size.width * 0.5f,
                visible.origin.y + visible.size.height * 0.5f);
    addChild(LayerColor::create(Color4B(0, 0, 0, 140)));

    auto panel = LayerColor::create(Color4B(255, 255, 255, 255), kPanelWidth, kPanelHeight);
    // The position is the panel's lower left corner, so half the size is taken off the centre.
    panel->setPosition(centre.x - kPanelWidth * 0.5f, centre.y - kPanelHeight * 0.5f);
    addChild(panel);
    if (auto label = BootFont::create(message_, kTextSize)) {
        // Leaves a margin of 20 on each side of the text.
        label->setWrapWidth(kPanelWidth - 40.0f);
        label->setLineBreak(Label::LineBreak::Words); // still breaks anywhere in Japanese
        label->setAlignment(Label::Alignment::Center);
        label->setColor(Color3B(0, 0, 0));
        label->setPosition(kPanelWidth * 0.5f, kPanelHeight * 0.65f);
        panel->addChild(label);
    }

    // The free width is shared evenly before, between and after the buttons. Two buttons give (520
    // - 400) / 3 = 40, so they start at 40 and 280; one gives (520 - 200) / 2 = 160.
    float gap = (kPanelWidth - kButtonWidth * buttons.size()) / (buttons.size() + 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto button = LayerColor::create(Color4B(60, 60, 60, 255), kButtonWidth, kButtonHeight);
        button->setPosition(gap + i * (kButtonWidth + gap), 30.0f);
        // Named as a drawn button, so the autoplay's probe finds and taps it like a player.
        button->setName("btn_" + std::to_string(i));
        panel->addChild(button);
        if (auto label = BootFont::create(buttons[i].first, kTextSize)) {
            label->setColor(Color3B(255, 255, 255));
            label->setPosition(kButtonWidth * 0.5f, kButtonHeight * 0.5f);
            button->addChild(label);
        }
        // Recorded even when the label could not be created, so a button without text still
        // answers.
        buttons_.push_back({button, buttons[i].second});
    }
}

void SimpleDialogLayer::onTap(const Vec2& location)
{
    // A touch that hits no button leaves the dialog open.
    for (const Button& button : buttons_) {
        if (button.node->hitTest(location)) {
            press(button.answer);
            return;
        }
    }
}

void SimpleDialogLayer::press(int answer)
{
    if (answered_) {
        return;
    }
    // Set before anything else happens, so a press made from within the answer is ignored too.
    answered_ = true;
    // Keep this dialog alive while it leaves the scene and its answer runs.
    std::shared_ptr<Node> self = getSharedPtr();
    // The dialog leaves the scene before the answer runs, so the answer can open another dialog or
    // change the scene without this one in the way.
    removeFromParent();
    if (onAnswer_) {
        auto answerFn = std::move(onAnswer_);
        answerFn(answer);
    }
}
