#pragma once
// The scene-graph node: a position, size, anchor, scale, rotation, skew, colour and opacity
// relative to its parent, with children drawn in order of their local z-order (ties keep the
// order they were added in). Nodes are shared: create them with create() or std::make_shared,
// keep them in std::shared_ptr; a parent holds a share of each child, a child only points back.
//
// Colour and opacity cascade: what is drawn is the node's own value times what its parent
// passes down (each channel / 255). A node passes its displayed opacity down by default (fading
// a group fades all of it) but not its colour (tinting a frame leaves its labels alone); both
// can be switched per node. A coloured layer passes neither: its colour is its fill.
// Rotation is in degrees, clockwise; y grows upwards.
//
// Actions and schedules of a node run only while it is part of the running scene ("running")
// and not paused. Removing a node from its parent stops its actions and schedules unless asked
// not to; destroying it always does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Transform.h"
#include "engine/math/Vec2.h"

class Action;
class Renderer;
class Node;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

// What a parent passes down while drawing: its world transform and its displayed colour.
struct DrawState
{
    Transform transform;
    Color3B color;
    uint8_t opacity = 255;
};

class Node : public std::enable_shared_from_this<Node>
{
  public:
    static std::shared_ptr<Node> create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- hierarchy ---------------------------------------------------------------------------
    // Adding a node that already has a parent moves it (it leaves the old parent first).
    // Adding null or the node to itself does nothing.
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZOrder);
    void addChild(const NodePtr& child, int localZOrder, int tag);
    void addChild(const NodePtr& child, int localZOrder, const std::string& name);
    // cleanup: also stop the child's actions and schedules (and those of its descendants).
    void removeChild(Node* child, bool cleanup = true);
    void removeChild(const NodePtr& child, bool cleanup = true)
    {
        removeChild(child.get(), cleanup);
    }
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);

    Node* getParent() const { return parent_; }
    // Children in the order they were added (drawing order is by local z-order, then this).
    const std::vector<NodePtr>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    // A direct child with that name or tag; null when there is none.
    NodePtr getChildByName(const std::string& name) const;
    NodePtr getChildByTag(int tag) const;
    // The first node with that name in a depth-first search below this node (not the node
    // itself); null when there is none.
    NodePtr findChildByName(const std::string& name) const;
    // The shared pointer of this node, or null when it is not owned by one.
    NodePtr getSharedPtr() { return weak_from_this().lock(); }

    // --- geometry ----------------------------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // The anchor is a fraction of the content size: (0, 0) lower left, (0.5, 0.5) centre.
    // The position places the anchor; rotation and scale turn about it.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const
    {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The x scale (the common scale when both are the same).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Local space (origin at the node's lower-left corner) to the parent's space.
    const Transform& getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds when rotated).
    Rect getBoundingBox() const;
    // The content rectangle in world space (axis-aligned bounds).
    Rect getWorldBoundingBox() const;
    // True when worldPoint lies on the node's content rectangle (through anchor, scale,
    // rotation and skew), the node and all its ancestors are visible, and the point is inside
    // every clipping ancestor.
    bool hitTest(const Vec2& worldPoint) const;

    // --- appearance --------------------------------------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Visible along the whole chain of ancestors.
    bool isVisibleInTree() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Nodes with a higher global z-order are drawn after all nodes with a lower one, whatever
    // their place in the tree; within one global z-order the tree order holds. Default 0;
    // a node left at 0 takes the global z-order of its nearest ancestor that has one.
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Clips this node's drawing and its children's to its content rectangle (its axis-aligned
    // world bounds) and makes touches outside it miss the children.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    // --- life cycle --------------------------------------------------------------------------
    // Called when the node becomes part of the running scene, and when it leaves it. A scene's
    // entry transition finishing and its exit transition starting are passed down as well.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops every action and schedule of this node and of all its descendants.
    void cleanup();

    // --- actions -----------------------------------------------------------------------------
    // Starts the action on this node; it advances from the next frame on. Returns it.
    ActionPtr runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(const ActionPtr& action);
    void stopActionByTag(int tag);
    ActionPtr getActionByTag(int tag) const;
    // Actions started and not yet finished or stopped.
    size_t getNumberOfRunningActions() const;

    // --- scheduling --------------------------------------------------------------------------
    // Calls update(dt) every frame; lower priorities run first, ties in the order scheduled.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Calls fn every interval seconds (every frame for 0), repeat times after the first call
    // (forever by default), the first call after delay + interval. The key names it on this
    // node: scheduling the same key again replaces it.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // Calls fn once, delay seconds from now.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- pausing -----------------------------------------------------------------------------
    // A paused node's actions, schedules and touch listeners stand still; resuming continues
    // them where they stopped. The recursive forms cover all descendants as well.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void pauseRecursively();
    void resumeRecursively();

    // --- drawing -----------------------------------------------------------------------------
    // Draws this node and its children (skipped when invisible).
    virtual void visit(Renderer& renderer, const DrawState& parentState);
    // Draws this node alone; the base node draws nothing.
    virtual void draw(Renderer& renderer, const DrawState& state) {}
    // The children in drawing order (sorted by local z-order, stable).
    const std::vector<NodePtr>& getSortedChildren();

    // Internal: the action manager's slot for this node (-1 when it has none).
    int actionSlot_ = -1;
    // Internal: actions of this node, in the order they were started.
    std::vector<ActionPtr> actions_;

  protected:
    // The state this node draws with, from what its parent passes down.
    DrawState makeOwnState(const DrawState& parentState) const;
    // What this node passes down to its children.
    DrawState makeChildrenState(const DrawState& ownState, const DrawState& parentState) const;
    // What the parent passes to this node (white, opaque at the root).
    Color3B getInheritedColor() const;
    uint8_t getInheritedOpacity() const;
    void markTransformDirty() { transformDirty_ = true; }

  private:
    void insertChild(const NodePtr& child, int localZOrder);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    std::vector<NodePtr> sortedChildren_;
    bool childrenOrderDirty_ = false;
    uint32_t arrivalCounter_ = 0;
    uint32_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    mutable Transform transform_;
    mutable bool transformDirty_ = true;

    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = true;
    bool visible_ = true;
    bool clipping_ = false;

    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    std::string name_;
    int tag_ = -1;

    bool running_ = false;
    bool paused_ = false;
    // Whether this node ever scheduled something (saves a scheduler search on release).
    bool hasSchedules_ = false;
};
