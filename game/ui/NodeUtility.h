#pragma once
// Helpers over node trees and two simple layouts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

class NodeUtility
{
  public:
    // The node itself when its name matches, else the first match of a depth-first search
    // of its children (in child order), or null (also for a null node).
    static NodePtr getChildByName(const NodePtr& node, const std::string& name);
    // The children, and with recursive their descendants too (depth-first, parents first).
    static std::vector<NodePtr> getAllChildren(const NodePtr& node, bool recursive);
    // Adds every node of the list to the node (nulls and nodes that already have a parent are
    // skipped).
    static void addAllChildren(const NodePtr& node, const std::vector<NodePtr>& list);
    // A vertical scroll view of the size with the nodes stacked from the top down, each centred
    // horizontally, gap units apart; it opens at the top.
    static std::shared_ptr<ScrollView>
    createScrollView(const Size& size, const std::vector<NodePtr>& nodes, float gap = 10);
    // The node as a button (its only look) with the tag.
    static MenuItemSpritePtr createButton(const NodePtr& node, int tag,
                                          MenuItem::Callback callback = nullptr);
    // The centre x of item index of count items spread evenly over width (equal cells),
    // starting at left.
    static float getOrderPos(int count, int index, float width, float left = 0);
    // The centre of cell index of a grid of columns, cells of cellSize, filled row by row from
    // the top-left corner topLeft downwards.
    static Vec2 getBoxLayoutPos(int index, int columns, const Size& cellSize, const Vec2& topLeft);
};
