#pragma once
// The modal dialog of every screen: a full-screen layer that dims what is behind it (black,
// alpha 100), swallows every touch while it is shown, and holds a framed window (48-pixel set,
// style 94) at the centre of the visible area with a white message and its buttons.
//
// Kinds: 0 (OK or yes/no) is 0.8 x 0.4 of the visible size, 1 (the large OK dialog) 0.8 x 0.8.
// The message wraps to 0.9 x the window width (at spaces where there are any, anywhere in
// Japanese) with its top 30 units below the window's top; a message taller than the message
// area (0.9 x the width by 0.7 or 0.8 x the height) is put into a vertical scroll view of that
// area, so the buttons stay where they are whatever the length. An empty message leaves the
// window without text; the buttons still work.
//
// The item dialog ignores taps (its OK button too) for its first half second, so the second
// tap of a double tap on whatever opened it cannot close it unseen.
//
// Every answer runs once: the first press calls the callback and then removes the dialog;
// later presses (or taps during the close) do nothing. Removing plays the "close" effect
// unless the close sound is off (the item dialog has none).
//
// The back key is ignored while a DialogLayer is a direct child of the running scene
// (SceneNavigator::isBackScene).
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Size.h"
#include "game/ui/ModalLayer.h"
#include "game/data/DataModel.h"

class Node;
class ScrollView;

class DialogLayer : public ModalLayer
{
  public:
    static constexpr int kZOrder = 1000;
    static constexpr int kWindowStyle = 94;
    static constexpr uint8_t kDimAlpha = 100;
    static constexpr uint8_t kItemDimAlpha = 170;
    static constexpr float kMessageTop = 30.0f;
    static constexpr float kButtonLift = 70.0f;
    static constexpr float kAnswerOffsetX = 110.0f;
    static constexpr float kItemPanelLift = 100.0f;
    static constexpr float kItemPanelInset = 16.0f;
    static constexpr double kOpenSeconds = 0.05;
    static constexpr double kItemTapGuardSeconds = 0.5;
    // Message font sizes of the styles 0, 1, 2 (times the contents scale).
    static constexpr float kMessageSizes[] = {34.0f, 28.0f, 22.0f};

    // Node names a test or a screen may look for.
    static constexpr const char* kWindowName = "window";
    static constexpr const char* kMessageName = "message";
    static constexpr const char* kScrollName = "scroll";
    static constexpr const char* kOkName = "ok";
    static constexpr const char* kYesName = "yes";
    static constexpr const char* kNoName = "no";
    static constexpr const char* kItemPanelName = "item_panel";

    using Ptr = std::shared_ptr<DialogLayer>;

    static Ptr createOkDialog(const std::string& text, std::function<void()> onOk);
    static Ptr createOkDialogLarge(const std::string& text, std::function<void()> onOk);
    // style 0, 1 or 2 picks the message font size; another value reads as 0.
    static Ptr createOkDialogLarge(const std::string& text, int style, std::function<void()> onOk);
    // The answer is 1 for the first (yes, right-hand) button and 0 for the second.
    static Ptr createYesNoDialog(const std::string& text, const std::string& yes,
                                 const std::string& no, std::function<void(int)> onAnswer);
    // The item panel with an OK button in the window (behind a darker dim, alpha 170); a tap
    // anywhere closes it too. A null item shows the panel's empty state.
    static Ptr createItemDialog(const DataModelPtr& item, std::function<void()> onClose);

    // Adds the dialog to parent (the running scene when null) above everything and plays the
    // opening: the window grows from half size and fades in over 0.05 s.
    void show(Node* parent);
    // Plays the close sound when it is on, then removes the dialog from its parent. (Removing
    // through a Node pointer skips the sound.)
    void removeFromParent();

    const std::string& getMessage() const { return message_; }
    const Size& getDialogSize() const { return dialogSize_; }
    const Size& getMessageAreaSize() const { return messageArea_; }
    // The scroll view holding a long message, or null when the message fits.
    ScrollView* getMessageScroll() const { return scroll_; }
    void setTapCallback(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    void setCloseSound(bool on) { closeSound_ = on; }
    bool isCloseSound() const { return closeSound_; }

  protected:
    void onTap(const Vec2& location) override;

  private:
    enum class Kind
    {
        Small,
        Large,
        Item
    };

    void build(Kind kind);
    void addMessage(float fontSize);
    void addButton(const std::string& text, int style, const char* name, float x, float y,
                   std::function<void()> onPress);
    // Runs once: the action, then the removal (nothing while the tap guard holds).
    void answer(const std::function<void()>& action);

    Size dialogSize_;
    Size messageArea_;
    std::string message_;
    std::function<void()> onTap_;
    bool closeSound_ = true;
    bool tapAnywhere_ = false; // the item dialog: a tap anywhere closes it
    bool answered_ = false;
    // Seconds after show() during which answers are ignored.
    double tapGuardSeconds_ = 0.0;
    bool guarding_ = false;
    NodePtr panel_;
    ScrollView* scroll_ = nullptr;
};
using DialogLayerPtr = DialogLayer::Ptr;
