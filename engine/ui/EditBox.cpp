/*
 * Holds the typed text, the input method's unfinished text and an editing flag, and shows them
 * through one label that refresh updates. A tap inside registers the box as the key dispatcher's
 * text input target; input then arrives through the onText methods until endEditing or onFocusLost
 * clears the flag. The changed, refused, return and ended callbacks run from local copies after
 * the state and label are updated, so a callback may replace itself while running.
 */
#include "engine/ui/EditBox.h"

#include "engine/core/Director.h"
#include "engine/text/Utf8.h"

namespace {

constexpr float kPadding = 8;

} // namespace

std::shared_ptr<EditBox> EditBox::create(const Size& size, const std::string& fntFile,
                                         float fontScale, const NodePtr& background)
{
    LabelPtr label = Label::createWithBMFont(fntFile, "");
    if (!label) {
        return nullptr;
    }
    label->setFontScale(fontScale);
    auto box = std::make_shared<EditBox>(size, label);
    if (background) {
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setContentSize(size);
        background->setPosition(size.width / 2, size.height / 2);
        // Order -1 puts the background behind the text.
        box->addChild(background, -1);
    }
    return box;
}

EditBox::EditBox(const Size& size, const LabelPtr& label) : label_(label)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    // Anchored at its left middle, the text grows to the right as it is typed.
    label_->setAnchorPoint(Vec2(0, 0.5f));
    label_->setPosition(kPadding, size.height / 2);
    addChild(label_);

    listener_ = std::make_shared<TouchListener>();
    listener_->onBegan = [this](const Touch& t) { return hitTest(t.location); };
    listener_->onEnded = [this](const Touch& t) {
        // The release is tested again, so a press that slides off the box does not start editing.
        if (hitTest(t.location)) {
            beginEditing();
        }
    };
    // Sees every touch that reaches this depth without taking it: a tap elsewhere ends editing.
    outsideListener_ = std::make_shared<TouchListener>();
    outsideListener_->swallow = false;
    outsideListener_->onBegan = [this](const Touch& t) {
        if (editing_ && !hitTest(t.location)) {
            endEditing();
        }
        return false;
    };
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    touches.addListener(this, outsideListener_);
    touches.addListener(this, listener_);
    refresh();
}

EditBox::~EditBox()
{
    KeyDispatcher& keys = Director::getInstance().getKeyDispatcher();
    if (keys.getTextInputTarget() == this) {
        // Cleared first, so that an onFocusLost call during the change of target would not run the
        // ended callback from a half-destroyed box.
        editing_ = false;
        keys.setTextInputTarget(nullptr);
    }
}

// Drops control characters, then cuts by code points, not bytes: with a limit of 3, "a", a line
// break and "bcd" become "abc". The changed callback is not called.
void EditBox::setText(const std::string& text)
{
    std::string clean;
    size_t count = 0;
    for (uint32_t cp : Utf8::decode(text)) {
        if (cp < 0x20 || cp == 0x7F) {
            continue;
        }
        if (maxLength_ > 0 && count >= maxLength_) {
            break;
        }
        Utf8::append(clean, cp);
        ++count;
    }
    text_ = clean;
    refresh();
}

void EditBox::setPlaceholder(const std::string& text)
{
    placeholder_ = text;
    refresh();
}

void EditBox::setMaxLength(size_t characters)
{
    maxLength_ = characters;
    // Trims the present text to the new limit. Passing text_ itself works because setText builds
    // its result in a local string before assigning.
    setText(text_);
}

void EditBox::setFontColor(const Color3B& color)
{
    fontColor_ = color;
    refresh();
}

void EditBox::setPlaceholderColor(const Color3B& color)
{
    placeholderColor_ = color;
    refresh();
}

void EditBox::beginEditing()
{
    if (editing_) {
        return;
    }
    editing_ = true;
    composition_.clear();
    Director::getInstance().getKeyDispatcher().setTextInputTarget(this);
    refresh();
}

void EditBox::endEditing()
{
    if (!editing_) {
        return;
    }
    // Cleared before the target is released, so a nested endEditing or onFocusLost does nothing
    // and the ended callback runs once.
    editing_ = false;
    composition_.clear();
    KeyDispatcher& keys = Director::getInstance().getKeyDispatcher();
    // Another box may have become the target already; its input must not be cut off.
    if (keys.getTextInputTarget() == this) {
        keys.setTextInputTarget(nullptr);
    }
    refresh();
    if (onEnded_) {
        auto fn = onEnded_;
        fn();
    }
}

void EditBox::onTextInput(const std::string& utf8)
{
    if (!editing_) {
        return;
    }
    // Committed text replaces whatever was being composed.
    composition_.clear();
    std::string before = text_;
    std::string taken = text_;
    size_t count = Utf8::length(text_);
    bool refused = false;
    // The filter sees the whole text with each new character added. With a limit of 5, "abc" plus
    // "defg" becomes "abcde"; the first refusal drops the rest, even characters that would pass.
    for (uint32_t cp : Utf8::decode(utf8)) {
        if (cp < 0x20 || cp == 0x7F) {
            continue;
        }
        std::string candidate = taken;
        Utf8::append(candidate, cp);
        if ((maxLength_ > 0 && count >= maxLength_) || (accepts_ && !accepts_(candidate))) {
            refused = true;
            break;
        }
        taken = std::move(candidate);
        ++count;
    }
    text_ = taken;
    refresh();
    // When only part of the input fits, the changed callback runs before the refused one, and the
    // box must still exist between them.
    if (text_ != before && onChanged_) {
        auto fn = onChanged_;
        fn(text_);
    }
    if (refused && onRefused_) {
        auto fn = onRefused_;
        fn();
    }
}

void EditBox::onTextComposition(const std::string& utf8)
{
    // Display only: composed text is neither filtered nor counted against the limit, and getText
    // leaves it out.
    composition_ = utf8;
    refresh();
}

void EditBox::onTextKey(KeyCode key)
{
    switch (key) {
    case KeyCode::Backspace: {
        if (!composition_.empty()) {
            return; // the input method is editing its own text
        }
        // Decoding removes a whole code point, where dropping one byte would break a multi-byte
        // character.
        auto cps = Utf8::decode(text_);
        if (cps.empty()) {
            return;
        }
        cps.pop_back();
        text_ = Utf8::encode(cps);
        refresh();
        if (onChanged_) {
            auto fn = onChanged_;
            fn(text_);
        }
        break;
    }
    case KeyCode::Enter: {
        // The ended callback runs before the return callback and may remove the box or change its
        // text, so both are held here.
        NodePtr keep = getSharedPtr();
        std::string confirmed = text_;
        endEditing();
        if (onReturn_) {
            auto fn = onReturn_;
            fn(confirmed);
        }
        break;
    }
    case KeyCode::Back:
        endEditing();
        break;
    case KeyCode::Other:
        break;
    }
}

// Ends editing like endEditing, but leaves the dispatcher's target alone.
void EditBox::onFocusLost()
{
    if (editing_) {
        editing_ = false;
        composition_.clear();
        refresh();
        if (onEnded_) {
            auto fn = onEnded_;
            fn();
        }
    }
}

void EditBox::onExit()
{
    // Gives up text input before the node leaves the scene.
    endEditing();
    Node::onExit();
}

void EditBox::refresh()
{
    bool empty = text_.empty() && composition_.empty();
    // The placeholder gives way as soon as editing starts, even with no text, so the cursor mark
    // shows alone.
    if (empty && !editing_) {
        label_->setString(placeholder_);
        label_->setColor(placeholderColor_);
        return;
    }
    // While editing, "ab" with "c" being composed shows as "abc_"; the mark is never part of
    // text_.
    label_->setString(text_ + composition_ + (editing_ ? "_" : ""));
    label_->setColor(fontColor_);
}
