// Scene graph: names, tags, z-order, hit testing through anchor, scale and rotation, colour and
// opacity cascading.
#include "engine/core/Node.h"
#include "engine/render/LayerColor.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Checks the scene graph without drawing: lookup, ordering, ownership, hit tests, cascading and
// conversion between spaces. Each test builds a small tree, under the scene where running state or
// scene positions matter, and asks the nodes about it. Ownership runs from parent to child through
// shared pointers, so the tests keep their own handles when they look at a node after its removal.
class NodeTest : public EngineTest
{
};

TEST_F(NodeTest, FindsChildrenByNameAndTag)
{
    auto a = Node::create();
    auto b = Node::create();
    auto deep = Node::create();
    // The third argument picks the overload: a string is a name, a number is a tag.
    scene->addChild(a, 0, "a");
    scene->addChild(b, 0, 7);
    b->addChild(deep, 0, "deep");
    EXPECT_EQ(scene->getChildByName("a"), a);
    EXPECT_EQ(scene->getChildByTag(7), b);
    EXPECT_EQ(scene->getChildByName("deep"), nullptr) << "direct children only";
    EXPECT_EQ(scene->findChildByName("deep"), deep);
    EXPECT_EQ(scene->findChildByName("missing"), nullptr);
    scene->removeChildByName("a");
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(NodeTest, DrawingOrderIsZThenArrival)
{
    auto p = Node::create();
    auto n1 = Node::create();
    auto n2 = Node::create();
    auto n3 = Node::create();
    p->addChild(n1, 2);
    p->addChild(n2, -1);
    // Same z as n1 but added later, so it must come after n1; equal z keeps the order of arrival.
    p->addChild(n3, 2);
    auto order = p->getSortedChildren();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], n2);
    EXPECT_EQ(order[1], n1);
    EXPECT_EQ(order[2], n3);
    // Changing z after the list was read must take effect in the next read, so an earlier sorted
    // order may not be reused.
    n2->setLocalZOrder(5);
    EXPECT_EQ(p->getSortedChildren().back(), n2);
}

TEST_F(NodeTest, MovingAChildToAnotherParentKeepsItAlive)
{
    auto p1 = Node::create();
    auto p2 = Node::create();
    scene->addChild(p1);
    scene->addChild(p2);
    std::weak_ptr<Node> weak;
    {
        auto child = Node::create();
        // A weak pointer watches the child without owning it; after this block p1 holds the only
        // reference the test set up.
        weak = child;
        p1->addChild(child);
    }
    // The temporary from lock() keeps the child alive during the move. Afterwards p2 has to own
    // it, and addChild itself must have taken it out of p1.
    p2->addChild(weak.lock());
    EXPECT_EQ(p1->getChildrenCount(), 0u);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->getParent(), p2.get());
    EXPECT_TRUE(weak.lock()->isRunning());
}

// One placement of the node, a point in scene units and whether the point should hit.
struct HitCase
{
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Vec2 point;
    bool hit;
};

TEST_F(NodeTest, HitTestFollowsAnchorScaleAndRotation)
{
    // A 100 x 40 node placed at (300, 300).
    const HitCase cases[] = {
        {"anchor at the lower left: inside", {0, 0}, 1, 1, 0, {350, 320}, true},
        {"anchor at the lower left: left of it", {0, 0}, 1, 1, 0, {290, 320}, false},
        {"centred: left half", {0.5f, 0.5f}, 1, 1, 0, {260, 300}, true},
        {"centred: beyond the right edge", {0.5f, 0.5f}, 1, 1, 0, {351, 300}, false},
        {"scaled twice: far corner", {0.5f, 0.5f}, 2, 2, 0, {399, 339}, true},
        {"scaled twice: outside", {0.5f, 0.5f}, 2, 2, 0, {401, 300}, false},
        {"flipped by negative scale", {0, 0}, -1, 1, 0, {250, 320}, true},
        {"turned 90 degrees: now tall", {0.5f, 0.5f}, 1, 1, 90, {300, 345}, true},
        {"turned 90 degrees: no longer wide", {0.5f, 0.5f}, 1, 1, 90, {345, 300}, false},
        {"the edge counts", {0, 0}, 1, 1, 0, {400, 340}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node per case, covering for example x 250 to 350 and y 280 to 320 when centred.
        // Scaled twice it covers 200 to 400 by 260 to 340, so (399, 339) hits and (401, 300)
        // misses. Turned by 90 degrees it covers 280 to 320 by 250 to 350.
        auto node = Node::create();
        node->setContentSize(Size(100, 40));
        node->setAnchorPoint(c.anchor);
        node->setPosition(300, 300);
        // A scale of -1 mirrors the node about its anchor, so it covers x 200 to 300 and the point
        // at 250 still hits.
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        scene->addChild(node);
        EXPECT_EQ(node->hitTest(c.point), c.hit);
        node->removeFromParent();
    }
}

TEST_F(NodeTest, HitTestRespectsParentsVisibilityAndClipping)
{
    auto clip = Node::create();
    clip->setContentSize(Size(100, 100));
    clip->setClippingEnabled(true);
    auto inner = Node::create();
    inner->setContentSize(Size(300, 300));
    clip->addChild(inner);
    scene->addChild(clip);
    EXPECT_TRUE(inner->hitTest(Vec2(50, 50)));
    // The point lies well inside the 300 x 300 inner node, so only the clipping parent can reject
    // it.
    EXPECT_FALSE(inner->hitTest(Vec2(150, 150))) << "outside the clipping parent";
    clip->setVisible(false);
    EXPECT_FALSE(inner->hitTest(Vec2(50, 50)));
}

TEST_F(NodeTest, OpacityCascadesColourOnlyWhenAsked)
{
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(100, 100, 100));
    child->setOpacity(128);
    // Opacities multiply: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // Opacity reaches the child by default, while colour waits for the cascade flag set below.
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 100, 100));

    auto layer = LayerColor::create(Color4B(0, 0, 0, 70));
    auto onLayer = Node::create();
    layer->addChild(onLayer);
    EXPECT_EQ(onLayer->getDisplayedOpacity(), 255) << "a layer's alpha is its own fill";
    EXPECT_EQ(onLayer->getDisplayedColor(), Color3B::white());
}

TEST_F(NodeTest, ConvertsBetweenSpaces)
{
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 10);
    parent->addChild(child);
    scene->addChild(parent);
    // The parent's scale applies to the child's position before the parent's own offset: 100 + 2 *
    // 10 = 120 and 50 + 2 * 10 = 70.
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(120, 70));
    Vec2 back = child->convertToNodeSpace(Vec2(120, 70));
    // The way back inverts the transform in floating point, so the result is compared with a
    // tolerance.
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

} // namespace
