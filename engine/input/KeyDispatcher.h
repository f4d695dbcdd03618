#pragma once
// Delivers keys that are not text: the device back key (Escape on the desktop, the Android back
// key) to node listeners, top-most node first, while their nodes are running and not paused;
// and every key to the focused text input (an edit box), which takes keys first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"

class Node;

enum class KeyCode
{
    Back,
    Enter,
    Backspace,
    Other
};

// The text input that has the keyboard (EditBox implements it).
class TextInputTarget
{
  public:
    virtual ~TextInputTarget() = default;
    virtual void onTextInput(const std::string& utf8) = 0;
    // Text being composed by an input method, not yet committed ("" when none).
    virtual void onTextComposition(const std::string& utf8) {}
    virtual void onTextKey(KeyCode key) = 0;
    virtual void onFocusLost() {}
    // Where the input sits on screen (world design units), so an input method can put its
    // candidate window beside it.
    virtual Rect getInputRect() const { return Rect(); }
};

class KeyDispatcher
{
  public:
    using Listener = std::function<void(KeyCode)>;

    void addListener(Node* node, Listener listener);
    void removeListeners(Node* node);
    void keyPressed(KeyCode key);
    void textInput(const std::string& utf8);
    void textComposition(const std::string& utf8);

    // The focused text input (null for none). Focusing starts the platform's text input (an
    // on-screen keyboard or an input method); a previous target loses the focus.
    void setTextInputTarget(TextInputTarget* target);
    TextInputTarget* getTextInputTarget() const { return textTarget_; }
    // The platform hook that starts and stops text input (set by the app; absent in tests).
    void setTextInputHook(std::function<void(bool)> hook) { textInputHook_ = std::move(hook); }
    void reset();

  private:
    struct Entry
    {
        Node* node;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> listeners_;
    TextInputTarget* textTarget_ = nullptr;
    std::function<void(bool)> textInputHook_;
};
