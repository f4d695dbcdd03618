#pragma once
// What a node does with touches. onBegan decides whether the node takes the touch (true); only
// a listener that took it gets its moves, its end or its cancellation. A swallowing listener
// that takes a touch hides it from every listener below it, so a dialog blocks the screen
// under it.
//
// An intercepting listener (scroll views) also sees touches that a listener of one of its
// descendants took and swallowed, so it can turn the touch into a drag: it then calls
// TouchDispatcher::captureTouch, and the others get onCancelled.
#include <functional>
#include <memory>

#include "engine/input/Touch.h"

struct TouchListener
{
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    // The mouse wheel over the screen (desktop): true when taken. Wheel steps go to the
    // top-most listener that takes them; a swallowing listener whose node lies under the
    // pointer blocks them for what is below, as it does touches.
    std::function<bool(const Vec2& location, float steps)> onWheel;
    // The mouse pointer moved with no button down (desktop). Every listener with the callback
    // hears it, top-most first; covered is true when a swallowing listener above has its node
    // under the pointer (a dialog), so what lies below can drop its hover look.
    std::function<void(const Vec2& location, bool covered)> onHover;
    // Whether the node hides what lies below it from the wheel and the hover at a point. Without
    // it a swallowing listener hides its node's whole area; a full-screen layer that only takes
    // touches now and then (an overlay that is mostly hidden) says where it is shown.
    std::function<bool(const Vec2& location)> covers;
    bool swallow = true;
    bool intercept = false;
    bool enabled = true;
    // Managed by the dispatcher: true while registered.
    bool attached = false;
};
using TouchListenerPtr = std::shared_ptr<TouchListener>;
