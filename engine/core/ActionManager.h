#pragma once
// Advances the actions of every node that has some, once per frame, in the order the nodes got
// their first action. It runs on the scheduler at system priority, before any other update.
//
// Safe against what callbacks do during a frame: actions started during the update begin on
// the next frame; actions stopped during it are not stepped again; a node destroyed during it
// is skipped (a node whose actions are being stepped is kept alive until they are done).
#include <cstddef>
#include <vector>

class Node;

class ActionManager
{
  public:
    // Registers a node that just got its first action (Node::runAction calls this).
    void addTarget(Node* node);
    // Forgets a node (its destructor calls this).
    void removeTarget(Node* node);
    void update(float dt);
    bool isUpdating() const { return updating_; }
    size_t getTargetCount() const;
    void clear();

  private:
    void compact();

    std::vector<Node*> targets_;
    bool updating_ = false;
    bool holes_ = false;
};
