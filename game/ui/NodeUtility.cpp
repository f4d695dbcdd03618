/*
 * Searches and fills node trees, wraps nodes as buttons and computes positions for evenly spaced
 * items. The functions keep no state between calls, and the tree functions accept a null node. The
 * two layout functions are pure arithmetic and return cell centres, so nodes placed there need a
 * centred anchor to fill their cells.
 */
#include "game/ui/NodeUtility.h"

#include <algorithm>

NodePtr NodeUtility::getChildByName(const NodePtr& node, const std::string& name)
{
    if (!node) {
        return nullptr;
    }
    if (node->getName() == name) {
        return node;
    }
    for (const NodePtr& child : node->getChildren()) {
        if (NodePtr found = getChildByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<NodePtr> NodeUtility::getAllChildren(const NodePtr& node, bool recursive)
{
    std::vector<NodePtr> all;
    if (!node) {
        return all;
    }
    for (const NodePtr& child : node->getChildren()) {
        all.push_back(child);
        if (recursive) {
            std::vector<NodePtr> below = getAllChildren(child, true);
            all.insert(all.end(), below.begin(), below.end());
        }
    }
    return all;
}

void NodeUtility::addAllChildren(const NodePtr& node, const std::vector<NodePtr>& list)
{
    if (!node) {
        return;
    }
    for (const NodePtr& child : list) {
        // The parent check also skips a node listed twice, since the first addChild() gives it a
        // parent; the last check keeps a node from becoming its own child.
        if (child && !child->getParent() && child != node) {
            node->addChild(child);
        }
    }
}

std::shared_ptr<ScrollView>
NodeUtility::createScrollView(const Size& size, const std::vector<NodePtr>& nodes, float gap)
{
    auto view = ScrollView::create(size);
    view->setDirection(ScrollView::Direction::Vertical);
    float height = 0;
    for (const NodePtr& node : nodes) {
        if (node) {
            height += node->getBoundingBox().size.height + gap;
        }
    }
    // Content shorter than the view gets the view's full height, so the stack still starts at the
    // top edge.
    height = std::max(height, size.height);
    view->setInnerSize(Size(size.width, height));
    // Each node brings one gap, half of which goes above the first: nodes 40 and 60 high with gap
    // 10 make 120, the first spanning 115 to 75, the second 65 to 5.
    float top = height - gap / 2;
    for (const NodePtr& node : nodes) {
        if (!node || node->getParent()) {
            continue;
        }
        const Rect box = node->getBoundingBox();
        // Place by the bounding box so any anchor point lines up.
        const Vec2 offset = node->getPosition() - box.origin;
        node->setPosition(Vec2(size.width / 2 - box.size.width / 2, top - box.size.height) +
                          offset);
        view->getContainer()->addChild(node);
        top -= box.size.height + gap;
    }
    view->scrollToTop();
    return view;
}

MenuItemSpritePtr NodeUtility::createButton(const NodePtr& node, int tag,
                                            MenuItem::Callback callback)
{
    if (!node) {
        return nullptr;
    }
    auto button = MenuItemSprite::create(node, nullptr, nullptr, std::move(callback));
    button->setTag(tag);
    return button;
}

// Each item has a cell of width / count, and the half moves to its middle: item 1 of 4 over 400
// from 0 is at 400 * 1.5 / 4 = 150. Without items the middle of the width is returned, which
// avoids dividing by zero.
float NodeUtility::getOrderPos(int count, int index, float width, float left)
{
    if (count <= 0) {
        return left + width / 2;
    }
    return left + width * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
}

Vec2 NodeUtility::getBoxLayoutPos(int index, int columns, const Size& cellSize, const Vec2& topLeft)
{
    // At least one column, as the remainder and division below fail on 0. With 3 columns, index 4
    // is column 1, row 1; cells of 100 by 50 from (0, 200) put its centre at (150, 125).
    columns = std::max(columns, 1);
    const int column = index % columns;
    const int row = index / columns;
    return Vec2(topLeft.x + cellSize.width * (static_cast<float>(column) + 0.5f),
                topLeft.y - cellSize.height * (static_cast<float>(row) + 0.5f));
}
