/*
 * Routes touches, wheel steps and pointer moves to node listeners, ranked top-most first by
 * walking the director's root scene anew for each touch start, wheel or hover event. A touch start
 * collects the listeners that accept it as claimants in touches_; later moves, ends and
 * cancellations go to those claimants without ranking again. Callbacks may remove listeners or end
 * touches while a delivery runs, so the loops work on copies and check attached or the claimant
 * list before using an entry's raw node pointer.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace {

// Numbers every visible node in drawing order.
void numberNodes(Node* node, std::unordered_map<Node*, int>& order, int& next)
{
    // An invisible node gets no number, nor does its subtree, so listenersInOrder leaves their
    // listeners out.
    if (!node->isVisible()) {
        return;
    }
    const auto& children = node->getSortedChildren();
    // Relies on the children being sorted by z order: negative ones are numbered before their
    // parent. For childless children at -1, 0 and 2, the first gets 0, the node 1, the others 2
    // and 3.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberNodes(children[i].get(), order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberNodes(children[i].get(), order, next);
    }
}

bool isAncestorOf(const Node* ancestor, const Node* node)
{
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void TouchDispatcher::addListener(Node* node, const TouchListenerPtr& listener)
{
    // The attached flag keeps a listener to one registration at a time, on one node; after removal
    // it can be added again.
    if (!node || !listener || listener->attached) {
        return;
    }
    listener->attached = true;
    listeners_.push_back({node, listener});
}

void TouchDispatcher::removeListener(const TouchListenerPtr& listener)
{
    if (!listener) {
        return;
    }
    // Clearing the flag lets a delivery loop running over a copied list skip this listener.
    listener->attached = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Entry& e) { return e.listener == listener; }),
                     listeners_.end());
    for (auto& [id, active] : touches_) {
        auto& c = active.claimants;
        c.erase(std::remove_if(c.begin(), c.end(),
                               [&](const Entry& e) { return e.listener == listener; }),
                c.end());
    }
}

void TouchDispatcher::removeListeners(Node* node)
{
    if (listeners_.empty()) {
        return;
    }
    auto owned = [node](const Entry& e) { return e.node == node; };
    for (auto& e : listeners_) {
        if (e.node == node) {
            e.listener->attached = false;
        }
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), owned), listeners_.end());
    for (auto& [id, active] : touches_) {
        auto& c = active.claimants;
        c.erase(std::remove_if(c.begin(), c.end(), owned), c.end());
    }
}

bool TouchDispatcher::isActive(const Entry& entry) const
{
    return entry.listener->attached && entry.listener->enabled && entry.node->isRunning() &&
           !entry.node->isPaused();
}

std::vector<TouchDispatcher::Entry> TouchDispatcher::listenersInOrder()
{
    std::vector<Entry> result;
    Director& director = Director::getInstance();
    const ScenePtr& root = director.getRootScene();
    if (!root || listeners_.empty()) {
        return result;
    }
    std::unordered_map<Node*, int> order;
    int next = 0;
    numberNodes(root.get(), order, next);
    std::vector<std::pair<int, Entry>> ranked;
    for (const auto& e : listeners_) {
        auto it = order.find(e.node);
        if (it != order.end() && isActive(e)) {
            ranked.push_back({it->second, e});
        }
    }
    // Top-most first; listeners of one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [rank, e] : ranked) {
        result.push_back(e);
    }
    return result;
}

void TouchDispatcher::touchBegan(int id, const Vec2& location)
{
    // A second start for an id still in progress cancels the old touch first, so its claimants are
    // not left waiting for an end.
    if (touches_.count(id)) {
        touchCancelled(id);
    }
    Director& director = Director::getInstance();
    if (director.isInTransition()) {
        return;
    }
    ActiveTouch active;
    active.touch.id = id;
    active.touch.location = active.touch.previousLocation = active.touch.startLocation = location;
    active.touch.startTime = director.getTotalTime();
    // Stored before any listener is asked, so that onBegan can already cancel or capture this
    // touch by its id.
    touches_[id] = active;

    Node* swallowedBy = nullptr;
    for (const Entry& e : listenersInOrder()) {
        // After a swallow, only intercepting listeners on the swallowing node or its ancestors are
        // asked: a button's swallow hides the touch from a sibling below, but not from an
        // intercepting scroll view around it.
        if (swallowedBy && !(e.listener->intercept && isAncestorOf(e.node, swallowedBy))) {
            continue;
        }
        if (!e.listener->attached || !e.listener->onBegan) {
            continue;
        }
        // The shared pointers keep node and listener alive until the callback returns, even if it
        // removes them.
        NodePtr keepNode = e.node->getSharedPtr();
        TouchListenerPtr keep = e.listener;
        Touch touch = touches_[id].touch;
        if (!keep->onBegan(touch)) {
            continue;
        }
        auto it = touches_.find(id);
        if (it == touches_.end()) {
            return; // the touch was cancelled by what the listener did
        }
        // A listener that removed itself during onBegan does not become a claimant, though its
        // swallow still counts.
        if (keep->attached) {
            it->second.claimants.push_back(e);
        }
        if (keep->swallow && !swallowedBy) {
            swallowedBy = e.node;
        }
    }
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.claimants.empty()) {
        touches_.erase(it);
    }
}

void TouchDispatcher::touchMoved(int id, const Vec2& location)
{
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
    Touch touch = it->second.touch;
    std::vector<Entry> claimants = it->second.claimants;
    for (const Entry& e : claimants) {
        // An earlier onMoved may have ended or captured the touch or removed a listener, so the
        // current claimants are looked up before each call. Disabling a listener or pausing its
        // node does not stop the moves.
        auto now = touches_.find(id);
        if (now == touches_.end()) {
            return;
        }
        auto& current = now->second.claimants;
        bool still = std::any_of(current.begin(), current.end(),
                                 [&](const Entry& c) { return c.listener == e.listener; });
        if (!still || !e.listener->onMoved) {
            continue;
        }
        NodePtr keepNode = e.node->getSharedPtr();
        TouchListenerPtr keep = e.listener;
        keep->onMoved(touch);
    }
}

void TouchDispatcher::touchEnded(int id, const Vec2& location)
{
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
    Touch touch = it->second.touch;
    std::vector<Entry> claimants = it->second.claimants;
    // Erased before the callbacks, so isTouchActive is already false in onEnded and a new touch
    // may start under the same id.
    touches_.erase(it);
    for (const Entry& e : claimants) {
        if (!e.listener->attached || !e.listener->onEnded) {
            continue;
        }
        NodePtr keepNode = e.node->getSharedPtr();
        TouchListenerPtr keep = e.listener;
        keep->onEnded(touch);
    }
}

void TouchDispatcher::touchCancelled(int id)
{
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    Touch touch = it->second.touch;
    std::vector<Entry> claimants = it->second.claimants;
    touches_.erase(it);
    for (const Entry& e : claimants) {
        if (!e.listener->attached || !e.listener->onCancelled) {
            continue;
        }
        NodePtr keepNode = e.node->getSharedPtr();
        TouchListenerPtr keep = e.listener;
        keep->onCancelled(touch);
    }
}

bool TouchDispatcher::coversAt(const Node& node, const TouchListener& listener,
                               const Vec2& location)
{
    if (!listener.swallow) {
        return false;
    }
    return listener.covers ? listener.covers(location) : node.hitTest(location);
}

void TouchDispatcher::mouseWheel(const Vec2& location, float steps)
{
    if (Director::getInstance().isInTransition()) {
        return;
    }
    for (const Entry& e : listenersInOrder()) {
        if (!e.listener->attached) {
            continue;
        }
        NodePtr keepNode = e.node->getSharedPtr();
        TouchListenerPtr keep = e.listener;
        // A listener with onWheel that declines passes the step on without the cover test, so even
        // a swallowing one does not block it.
        if (keep->onWheel) {
            if (keep->onWheel(location, steps)) {
                return;
            }
            continue;
        }
        if (coversAt(*e.node, *keep, location)) {
            return;
        }
    }
}

void TouchDispatcher::mouseHover(const Vec2& location)
{
    if (Director::getInstance().isInTransition()) {
        return;
    }
    bool covered = false;
    for (const Entry& e : listenersInOrder()) {
        if (!e.listener->attached) {
            continue;
        }
        NodePtr keepNode = e.node->getSharedPtr();
        TouchListenerPtr keep = e.listener;
        if (keep->onHover) {
            keep->onHover(location, covered);
        }
        // Set after this listener's own onHover, so a listener is not covered by itself; one
        // without onBegan takes no touches and so covers nothing.
        if (keep->onBegan && coversAt(*e.node, *keep, location)) {
            covered = true;
        }
    }
}

void TouchDispatcher::cancelAll()
{
    // touchCancelled erases from touches_, so the ids are copied before the loop.
    std::vector<int> ids;
    for (auto& [id, active] : touches_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        touchCancelled(id);
    }
}

void TouchDispatcher::captureTouch(int id, TouchListener* listener)
{
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    Touch touch = it->second.touch;
    std::vector<Entry> others;
    std::vector<Entry> kept;
    for (const Entry& e : it->second.claimants) {
        (e.listener.get() == listener ? kept : others).push_back(e);
    }
    // The claimants are narrowed before the callbacks, so a running touchMoved skips the others.
    // If listener is not among the claimants, all of them are cancelled and the touch stays with
    // none.
    it->second.claimants = kept;
    for (const Entry& e : others) {
        if (e.listener->attached && e.listener->onCancelled) {
            NodePtr keepNode = e.node->getSharedPtr();
            TouchListenerPtr keep = e.listener;
            keep->onCancelled(touch);
        }
    }
}

void TouchDispatcher::reset()
{
    // Claimants hear no onCancelled here, and listeners_ stays registered; cancelAll is the call
    // that notifies.
    touches_.clear();
}
