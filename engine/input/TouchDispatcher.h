#pragma once
// Delivers touches to the listeners of nodes, top-most first: the node drawn last gets the
// first chance. A listener is asked only while its node is in the running scene, visible with
// all its ancestors, and not paused. Touches are ignored while a scene transition runs.
//
// Listeners belong to a node: they go when the node is destroyed or removeListeners is called.
#include <map>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

class Node;

class TouchDispatcher
{
  public:
    void addListener(Node* node, const TouchListenerPtr& listener);
    void removeListener(const TouchListenerPtr& listener);
    void removeListeners(Node* node);

    // Feeds one touch event (world design units). The app calls these from mouse and finger
    // events; tests call them directly.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);
    // Mouse wheel steps (positive: away from the player) at a world location.
    void mouseWheel(const Vec2& location, float steps);
    // The mouse pointer at a world location with no button down (desktop hover).
    void mouseHover(const Vec2& location);
    // Cancels every touch in progress (the window lost focus, the app went to the background).
    void cancelAll();

    // Makes listener the only claimant of the touch: the others get onCancelled.
    void captureTouch(int id, TouchListener* listener);
    bool isTouchActive(int id) const { return touches_.count(id) != 0; }
    size_t getListenerCount() const { return listeners_.size(); }
    void reset();

  private:
    struct Entry
    {
        Node* node;
        TouchListenerPtr listener;
    };
    struct ActiveTouch
    {
        Touch touch;
        std::vector<Entry> claimants;
    };
    std::vector<Entry> listenersInOrder();
    // True when the listener's node hides what is below it from the wheel and the hover there.
    static bool coversAt(const Node& node, const TouchListener& listener, const Vec2& location);
    bool isActive(const Entry& entry) const;

    std::vector<Entry> listeners_;
    std::map<int, ActiveTouch> touches_;
};
