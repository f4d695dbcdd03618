/*
 * Keeps a tree of nodes in which parents share ownership of their children and children point back
 * with a raw pointer. Entering, leaving and cleanup travel down the tree, while world transforms,
 * visibility and inherited colour are worked out by walking up it. Actions and schedules live in
 * the director's managers, keyed by the node's address, so the destructor has to withdraw them.
 * Drawing passes transform, colour and opacity down in a DrawState, visiting children in a cached
 * z order. Handlers may change the tree while it is being walked, so several loops run over a copy
 * of the child list.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Shared by scheduleUpdate and unscheduleUpdate, which must agree on it to find the same entry.
const char* const kUpdateKey = "__update";

// Treats 255 as 1.0 and rounds to the nearest step: 255 leaves the other value unchanged, and 128
// with 128 gives (16384 + 127) / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

} // namespace

std::shared_ptr<Node> Node::create()
{
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node()
{
    // A child can outlive its parent when someone else holds a share, so its raw back pointer must
    // not be left dangling.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    Director& director = Director::getInstance();
    // The flag is set by the schedule methods and spares nodes that never scheduled anything a
    // call to the scheduler.
    if (hasSchedules_) {
        director.getScheduler().unscheduleAll(this);
    }
    if (actionSlot_ >= 0) {
        director.getActionManager().removeTarget(this);
    }
    director.getTouchDispatcher().removeListeners(this);
    director.getKeyDispatcher().removeListeners(this);
}

// --- hierarchy -------------------------------------------------------------------------------

void Node::addChild(const NodePtr& child)
{
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(const NodePtr& child, int localZOrder)
{
    if (!child || child.get() == this) {
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, int tag)
{
    if (child) {
        // Set before insertion, so the child's onEnter already sees its tag.
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, const std::string& name)
{
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

void Node::insertChild(const NodePtr& child, int localZOrder)
{
    // Keep the child alive while it moves between parents.
    NodePtr keep = child;
    // Moving to another parent passes cleanup as false, so the child keeps its actions and
    // schedules. A running child still gets its exit calls from the old parent.
    if (child->parent_) {
        child->parent_->removeChild(child.get(), false);
    }
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    // Breaks ties between children of equal z. Adding a child again gives it a new, higher number,
    // so it then draws after its equals.
    child->orderOfArrival_ = ++arrivalCounter_;
    children_.push_back(child);
    childrenOrderDirty_ = true;
    // Under a running parent the child enters at once; otherwise it waits until the parent's own
    // onEnter reaches it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(size_t index, bool cleanup)
{
    // Keeps the child alive through its handlers and past the erase. The parent pointer is cleared
    // after the exit calls and cleanup, so those can still reach the parent.
    NodePtr child = children_[index];
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    // The child may have been removed by its own exit handler already.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
    }
    childrenOrderDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) {
        return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeFromParent(bool cleanup)
{
    if (parent_) {
        // The parent may hold the last share of this node, which must survive until the call
        // returns.
        NodePtr keep = getSharedPtr();
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup)
{
    // Each removal edits children_, so the loop runs over a copy. A child that a handler has
    // already taken out is no longer found by removeChild and is passed over.
    std::vector<NodePtr> old = children_;
    for (auto& child : old) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (NodePtr child = getChildByName(name)) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (NodePtr child = getChildByTag(tag)) {
        removeChild(child.get(), cleanup);
    }
}

// Looks at direct children only, in the order they were added, so the earliest of several equal
// names wins.
NodePtr Node::getChildByName(const std::string& name) const
{
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

NodePtr Node::getChildByTag(int tag) const
{
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

// Searches depth first: a child's whole subtree comes before its next sibling. With children A
// (holding an X) and then X, the result is the X inside A.
NodePtr Node::findChildByName(const std::string& name) const
{
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child;
        }
        if (NodePtr found = child->findChildByName(name)) {
            return found;
        }
    }
    return nullptr;
}

// Sorts again only after a child was added or removed or its z changed. Children added as a, b, c
// with z 0, 0, -1 come out as c, a, b. The reference points at the cache, which a later call may
// rebuild.
const std::vector<NodePtr>& Node::getSortedChildren()
{
    if (childrenOrderDirty_) {
        sortedChildren_ = children_;
        std::stable_sort(sortedChildren_.begin(), sortedChildren_.end(),
                         [](const NodePtr& a, const NodePtr& b) {
                             if (a->localZOrder_ != b->localZOrder_) {
                                 return a->localZOrder_ < b->localZOrder_;
                             }
                             return a->orderOfArrival_ < b->orderOfArrival_;
                         });
        childrenOrderDirty_ = false;
    }
    return sortedChildren_;
}

void Node::setLocalZOrder(int z)
{
    if (z == localZOrder_) {
        return;
    }
    localZOrder_ = z;
    if (parent_) {
        // The order is cached in the parent, so that is where it must be marked stale.
        parent_->childrenOrderDirty_ = true;
    }
}

// --- geometry --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    anchor_ = anchor;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size)
{
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::setScale(float scaleX, float scaleY)
{
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setRotation(float degreesClockwise)
{
    rotation_ = degreesClockwise;
    transformDirty_ = true;
}

void Node::setSkewX(float degrees)
{
    skewX_ = degrees;
    transformDirty_ = true;
}

void Node::setSkewY(float degrees)
{
    skewY_ = degrees;
    transformDirty_ = true;
}

// Rebuilt on demand after a setter has marked it dirty. The product applies from right to left, so
// the anchor is moved to the origin first and ends up exactly at position_. With an anchor offset
// of (50, 25), a position of (200, 100) and no scale, skew or rotation, the node's own origin
// lands at (150, 75).
const Transform& Node::getNodeToParentTransform() const
{
    if (!transformDirty_) {
        return transform_;
    }
    // parent <- translate(position) * rotate * skew * scale * translate(-anchor)
    Vec2 anchor = getAnchorPointInPoints();
    float radians = -rotation_ * kPi / 180.0f; // clockwise in a y-up space
    float cr = std::cos(radians);
    float sr = std::sin(radians);
    Transform rotate{cr, sr, -sr, cr, 0, 0};
    // skewX shifts x in proportion to y, and skewY shifts y in proportion to x: a skewX of 45
    // degrees takes (0, 10) to (10, 10).
    Transform skew{1, std::tan(skewY_ * kPi / 180.0f), std::tan(skewX_ * kPi / 180.0f), 1, 0, 0};
    Transform scale{scaleX_, 0, 0, scaleY_, 0, 0};
    Transform toAnchor{1, 0, 0, 1, -anchor.x, -anchor.y};
    Transform move{1, 0, 0, 1, position_.x, position_.y};
    transform_ = move * rotate * skew * scale * toAnchor;
    transformDirty_ = false;
    return transform_;
}

// Each ancestor's transform goes on the left, because it applies after those below it. The result
// isn't cached, so the cost grows with depth.
Transform Node::getNodeToWorldTransform() const
{
    Transform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

// Covers the node's own content size in its parent's space; children that stick out are not
// counted.
Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), contentSize_));
}

Rect Node::getWorldBoundingBox() const
{
    return getNodeToWorldTransform().applyToRect(Rect(Vec2(), contentSize_));
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

// The point is tested in the node's own space, so rotation and skew are respected. Each clipping
// ancestor must contain it too, since visit clips drawing to the same area. The node's own
// clipping needs no test, as it covers the content rectangle already checked.
bool Node::hitTest(const Vec2& worldPoint) const
{
    if (!isVisibleInTree()) {
        return false;
    }
    Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(Vec2(), contentSize_).containsPoint(local)) {
        return false;
    }
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p->clipping_ && !p->getWorldBoundingBox().containsPoint(worldPoint)) {
            return false;
        }
    }
    return true;
}

// --- appearance ------------------------------------------------------------------------------

void Node::setColor(const Color3B& color)
{
    color_ = color;
}

void Node::setOpacity(uint8_t opacity)
{
    opacity_ = opacity;
}

// A parent that doesn't cascade is skipped, but what it inherits still passes through. Under a red
// cascading grandparent and a blue parent with cascading off, the child inherits red. This must
// agree with makeChildrenState, which applies the same rule while drawing.
Color3B Node::getInheritedColor() const
{
    if (!parent_) {
        return Color3B::white();
    }
    return parent_->cascadeColor_ ? parent_->getDisplayedColor() : parent_->getInheritedColor();
}

uint8_t Node::getInheritedOpacity() const
{
    if (!parent_) {
        return 255;
    }
    return parent_->cascadeOpacity_ ? parent_->getDisplayedOpacity()
                                    : parent_->getInheritedOpacity();
}

Color3B Node::getDisplayedColor() const
{
    Color3B p = getInheritedColor();
    return Color3B(multiply(color_.r, p.r), multiply(color_.g, p.g), multiply(color_.b, p.b));
}

// Opacity multiplies down the tree: 128 under a cascading root of 128 shows as 64.
uint8_t Node::getDisplayedOpacity() const
{
    return multiply(opacity_, getInheritedOpacity());
}

// Builds on the state handed down by the parent, so drawing doesn't have to walk up the tree for
// each node.
DrawState Node::makeOwnState(const DrawState& parentState) const
{
    DrawState state;
    state.transform = parentState.transform * getNodeToParentTransform();
    state.color =
        Color3B(multiply(color_.r, parentState.color.r), multiply(color_.g, parentState.color.g),
                multiply(color_.b, parentState.color.b));
    state.opacity = multiply(opacity_, parentState.opacity);
    return state;
}

// The transform always carries on to the children. With cascading off, colour or opacity falls
// back to what this node received, leaving out its own value.
DrawState Node::makeChildrenState(const DrawState& ownState, const DrawState& parentState) const
{
    DrawState state = ownState;
    if (!cascadeColor_) {
        state.color = parentState.color;
    }
    if (!cascadeOpacity_) {
        state.opacity = parentState.opacity;
    }
    return state;
}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the children enter, so a child added by one of their handlers is entered by
    // insertChild. That child is missing from the copy below and would otherwise be left out.
    running_ = true;
    std::vector<NodePtr> children = children_;
    for (auto& child : children) {
        // A child removed by a sibling's onEnter stays out.
        if (!child->running_ && child->parent_ == this) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish()
{
    std::vector<NodePtr> children = children_;
    for (auto& child : children) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    std::vector<NodePtr> children = children_;
    for (auto& child : children) {
        child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    // Cleared first, so a child added by an exit handler isn't entered under a node that is
    // leaving.
    running_ = false;
    std::vector<NodePtr> children = children_;
    for (auto& child : children) {
        if (child->running_) {
            child->onExit();
        }
    }
}

// Drops the actions and schedules of the whole subtree, whether or not it is running. Input
// listeners are not touched here; the destructor removes those.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : children_) {
        child->cleanup();
    }
}

// --- actions ---------------------------------------------------------------------------------

ActionPtr Node::runAction(const ActionPtr& action)
{
    if (!action) {
        return nullptr;
    }
    action->startWithTarget(this);
    actions_.push_back(action);
    // A node that is already registered keeps its place. If this is called from one of its own
    // actions, the new action is appended past the count the manager took and is first stepped
    // next frame.
    if (actionSlot_ < 0) {
        Director::getInstance().getActionManager().addTarget(this);
    }
    return action;
}

void Node::stopAllActions()
{
    if (actions_.empty()) {
        return;
    }
    // The list is emptied before any stop call, so an action started from within one goes into a
    // fresh list and can't disturb this loop.
    std::vector<ActionPtr> old;
    old.swap(actions_);
    for (auto& a : old) {
        a->stop();
    }
    // While the manager walks this list, it must stay where it is; stopped entries are swept.
    if (Director::getInstance().getActionManager().isUpdating()) {
        // Puts the old entries back in front, so the manager's index still points at the same
        // action. If A and B are stopped and C was started meanwhile, the list becomes A, B, C.
        old.insert(old.end(), actions_.begin(), actions_.end());
        actions_.swap(old);
    }
}

void Node::stopAction(const ActionPtr& action)
{
    if (!action) {
        return;
    }
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) {
        return;
    }
    action->stop();
    // Erasing during an update would shift later actions down under the manager's index and make
    // it miss one, so the entry stays until the manager sweeps it.
    if (!Director::getInstance().getActionManager().isUpdating()) {
        actions_.erase(std::find(actions_.begin(), actions_.end(), action));
    }
}

void Node::stopActionByTag(int tag)
{
    for (auto& a : actions_) {
        if (a->getTag() == tag && !a->isDone()) {
            // Passes a copy, since a refers to a list entry that stopAction may erase. The erase
            // also invalidates the loop, hence the immediate return: one action is stopped per
            // call.
            stopAction(ActionPtr(a));
            return;
        }
    }
}

ActionPtr Node::getActionByTag(int tag) const
{
    for (const auto& a : actions_) {
        // A stopped action can stay in the list until the manager's sweep, so finished entries
        // must not count as matches.
        if (a->getTag() == tag && !a->isDone()) {
            return a;
        }
    }
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const
{
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(),
                                             [](const ActionPtr& a) { return !a->isDone(); }));
}

// --- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority)
{
    // The callback captures a raw this, and the destructor unschedules only when this flag is set.
    // Each method that schedules must therefore set it.
    hasSchedules_ = true;
    Director::getInstance().getScheduler().schedule([this](float dt) { update(dt); }, this,
                                                    kUpdateKey, priority, 0,
                                                    Scheduler::kRepeatForever, 0, this);
}

void Node::unscheduleUpdate()
{
    Director::getInstance().getScheduler().unschedule(this, kUpdateKey);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval,
                    unsigned repeat, float delay)
{
    hasSchedules_ = true;
    Director::getInstance().getScheduler().schedule(std::move(fn), this, key, 0, interval, repeat,
                                                    delay, this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key)
{
    hasSchedules_ = true;
    // The delay is passed as the interval, with a repeat count of 0 and no separate start delay.
    Director::getInstance().getScheduler().schedule(std::move(fn), this, key, 0, delay, 0, 0, this);
}

void Node::unschedule(const std::string& key)
{
    Director::getInstance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks()
{
    if (!hasSchedules_) {
        return;
    }
    // Takes the update schedule along with the keyed ones, as all are registered under this node.
    // The flag stays set, so the destructor asks the scheduler once more.
    Director::getInstance().getScheduler().unscheduleAll(this);
}

// Sets a flag that the action manager checks before stepping a node. It reaches the children
// present now; one added later keeps its own flag.
void Node::pauseRecursively()
{
    paused_ = true;
    for (auto& child : children_) {
        child->pauseRecursively();
    }
}

// Resumes the whole subtree, including a node that had been paused separately before.
void Node::resumeRecursively()
{
    paused_ = false;
    for (auto& child : children_) {
        child->resumeRecursively();
    }
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const DrawState& parentState)
{
    if (!visible_) {
        return;
    }
    DrawState state = makeOwnState(parentState);
    DrawState childState = makeChildrenState(state, parentState);
    if (clipping_) {
        // Pushed before draw, so the node's own picture is clipped as well as its children.
        renderer.pushClip(state.transform.applyToRect(Rect(Vec2(), contentSize_)));
    }
    renderer.pushGlobalZ(globalZOrder_);
    const auto& sorted = getSortedChildren();
    // Children may change while they are drawn (a label rebuilding itself): iterate a copy.
    std::vector<NodePtr> children = sorted;
    // Children with negative z are drawn behind the node and the rest in front of it. With z
    // values -1, 0 and 2 the order is -1, the node itself, 0, 2.
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->visit(renderer, childState);
    }
    draw(renderer, state);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, childState);
    }
    // Pops in the reverse order of the pushes, leaving the renderer's stacks as the parent had
    // them.
    renderer.popGlobalZ();
    if (clipping_) {
        renderer.popClip();
    }
}
