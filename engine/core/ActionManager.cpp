/*
 * Steps the actions of registered nodes once per frame through a list of raw node pointers. Each
 * node remembers its index there in actionSlot_, with -1 meaning unregistered, so removal needs no
 * search. Removing a node leaves a null hole rather than shifting the list, which keeps indexes
 * valid while update walks it. The holes are squeezed out by compact when update ends.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

void ActionManager::addTarget(Node* node)
{
    if (node->actionSlot_ >= 0) {
        return;
    }
    node->actionSlot_ = static_cast<int>(targets_.size());
    targets_.push_back(node);
}

void ActionManager::removeTarget(Node* node)
{
    int slot = node->actionSlot_;
    if (slot >= 0 && static_cast<size_t>(slot) < targets_.size() && targets_[slot] == node) {
        targets_[slot] = nullptr;
        holes_ = true;
    }
    node->actionSlot_ = -1;
    // The hole is swept at the end of the next update: releasing a big scene stays linear.
}

void ActionManager::update(float frameDt)
{
    double dt = frameDt;
    updating_ = true;
    // Nodes registered by callbacks land past this count and wait for the next frame.
    size_t count = targets_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = targets_[i];
        if (!node || !node->isRunning() || node->isPaused()) {
            continue;
        }
        // A callback may drop the last share of the node; hold one until its actions are done.
        NodePtr keep = node->getSharedPtr();
        size_t actionCount = node->actions_.size();
        for (size_t j = 0; j < actionCount && j < node->actions_.size(); ++j) {
            // Holds its own share, because a callback that starts an action can reallocate the
            // list.
            ActionPtr action = node->actions_[j];
            if (action->isDone()) {
                continue;
            }
            action->step(dt);
        }
        auto& list = node->actions_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const ActionPtr& a) { return a->isDone(); }),
                   list.end());
        if (list.empty() && targets_[i] == node) {
            targets_[i] = nullptr;
            // With the slot back at -1, the node's next runAction registers it again.
            node->actionSlot_ = -1;
            holes_ = true;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact()
{
    if (!holes_) {
        return;
    }
    targets_.erase(std::remove(targets_.begin(), targets_.end(), nullptr), targets_.end());
    // Closing holes shifts later nodes: [A, null, C] becomes [A, C], so C's slot goes from 2 to 1.
    for (size_t i = 0; i < targets_.size(); ++i) {
        targets_[i]->actionSlot_ = static_cast<int>(i);
    }
    holes_ = false;
}

size_t ActionManager::getTargetCount() const
{
    return static_cast<size_t>(
        std::count_if(targets_.begin(), targets_.end(), [](Node* n) { return n != nullptr; }));
}

void ActionManager::clear()
{
    for (Node* n : targets_) {
        if (n) {
            n->actionSlot_ = -1;
        }
    }
    targets_.clear();
    holes_ = false;
}
