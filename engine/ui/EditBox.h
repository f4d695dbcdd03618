#pragma once
// A single-line text input. Tapping it starts editing: the platform's text input opens (an
// input method can compose Japanese; the text being composed shows after the typed text), keys
// type into it, Backspace deletes the last character, Enter (return) confirms and ends editing,
// the back key or a tap elsewhere ends editing without confirming. Line breaks and control
// characters are never taken in; text beyond the maximum length (in characters) is cut off.
// Typed text is taken one character at a time while the accept filter (when set) still
// accepts the whole text, so input stops where a rule of the screen would refuse the text;
// what is not taken is reported once per input (setOnRefused).
//
// The text shows in a bitmap font label, left-aligned and vertically centred, over an optional
// background node stretched to the box. The anchor is the centre.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/text/Label.h"

class EditBox : public Node, public TextInputTarget
{
  public:
    // Null when the font cannot be read.
    static std::shared_ptr<EditBox> create(const Size& size, const std::string& fntFile,
                                           float fontScale, const NodePtr& background = nullptr);
    EditBox(const Size& size, const LabelPtr& label);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceholder(const std::string& text);
    // 0: no limit.
    void setMaxLength(size_t characters);
    size_t getMaxLength() const { return maxLength_; }
    void setFontColor(const Color3B& color);
    void setPlaceholderColor(const Color3B& color);
    // Enter pressed: the text is confirmed.
    void setOnReturn(std::function<void(const std::string&)> fn) { onReturn_ = std::move(fn); }
    void setOnChanged(std::function<void(const std::string&)> fn) { onChanged_ = std::move(fn); }
    void setOnEditingEnded(std::function<void()> fn) { onEnded_ = std::move(fn); }
    // Whether typed text may become the box's text (setText is not filtered).
    void setAcceptFilter(std::function<bool(const std::string&)> fn) { accepts_ = std::move(fn); }
    // Typed text was not taken (too long, or refused by the filter).
    void setOnRefused(std::function<void()> fn) { onRefused_ = std::move(fn); }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_; }
    const LabelPtr& getLabel() const { return label_; }

    void onTextInput(const std::string& utf8) override;
    void onTextComposition(const std::string& utf8) override;
    void onTextKey(KeyCode key) override;
    void onFocusLost() override;
    Rect getInputRect() const override { return getWorldBoundingBox(); }
    void onExit() override;

  private:
    void refresh();

    LabelPtr label_;
    TouchListenerPtr listener_;
    TouchListenerPtr outsideListener_;
    std::string text_;
    std::string placeholder_;
    std::string composition_;
    size_t maxLength_ = 0;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_ = Color3B::gray();
    bool editing_ = false;
    std::function<void(const std::string&)> onReturn_;
    std::function<void(const std::string&)> onChanged_;
    std::function<void()> onEnded_;
    std::function<bool(const std::string&)> accepts_;
    std::function<void()> onRefused_;
};
using EditBoxPtr = std::shared_ptr<EditBox>;
