/*
 * Routes key and text events to one text target or, when none is set, sends the back key alone to
 * node listeners in reverse order of registration. The target is a plain pointer that
 * setTextInputTarget swaps and reset clears. Listeners sit behind shared pointers, which let
 * keyPressed recognise an entry after a handler has changed the list.
 */
#include "engine/input/KeyDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

void KeyDispatcher::addListener(Node* node, Listener listener)
{
    if (!node || !listener) {
        return;
    }
    listeners_.push_back({node, std::make_shared<Listener>(std::move(listener))});
}

void KeyDispatcher::removeListeners(Node* node)
{
    if (listeners_.empty()) {
        return;
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [node](const Entry& e) { return e.node == node; }),
                     listeners_.end());
}

void KeyDispatcher::keyPressed(KeyCode key)
{
    if (textTarget_) {
        textTarget_->onTextKey(key);
        return;
    }
    if (key != KeyCode::Back || Director::getInstance().isInTransition()) {
        return;
    }
    // Newest first; a handler may remove listeners (by changing the scene), so walk a copy and
    // hold the nodes.
    std::vector<Entry> copy(listeners_.rbegin(), listeners_.rend());
    for (const Entry& e : copy) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [&](const Entry& c) { return c.listener == e.listener; });
        // The registration test comes first because the copy holds raw node pointers: an entry
        // removed by an earlier handler may name a destroyed node.
        if (!still || !e.node->isRunning() || e.node->isPaused()) {
            continue;
        }
        NodePtr keep = e.node->getSharedPtr();
        auto fn = e.listener;
        (*fn)(key);
    }
}

void KeyDispatcher::textInput(const std::string& utf8)
{
    if (textTarget_) {
        textTarget_->onTextInput(utf8);
    }
}

void KeyDispatcher::textComposition(const std::string& utf8)
{
    if (textTarget_) {
        textTarget_->onTextComposition(utf8);
    }
}

void KeyDispatcher::setTextInputTarget(TextInputTarget* target)
{
    if (target == textTarget_) {
        return;
    }
    TextInputTarget* old = textTarget_;
    // The new target is stored before the old one hears onFocusLost, so a query from that callback
    // already sees the new focus.
    textTarget_ = target;
    if (old) {
        old->onFocusLost();
    }
    if (textInputHook_) {
        textInputHook_(target != nullptr);
    }
}

// Drops the focus without calling onFocusLost or the platform hook; node listeners stay
// registered.
void KeyDispatcher::reset()
{
    textTarget_ = nullptr;
}
