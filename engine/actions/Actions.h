#pragma once
// Builders of every action the game uses. Durations are in seconds, angles in degrees
// (clockwise), colours per channel. "By" actions change the node relative to where it is when
// the action starts, "To" actions move it to an absolute value.
//
//   node->runAction(Actions::sequence(Actions::delay(0.5), Actions::call([] { ... })));
//   node->runAction(Actions::repeatForever(Actions::blink(2, 1)));
//
// A call (Actions::call) runs exactly once, in the frame in which the sequence reaches it; it
// never runs when the action is stopped first or the node is paused or removed before then.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/math/Color3B.h"
#include "engine/math/Vec2.h"
#include "engine/render/Animation.h"

class Actions
{
  public:
    // --- instants ----------------------------------------------------------------------------
    static ActionPtr call(std::function<void()> fn);
    static ActionPtr show();
    static ActionPtr hide();
    // Removes the node from its parent (stopping its actions) at that point of the sequence.
    static ActionPtr removeSelf();
    static ActionPtr place(const Vec2& position);

    // --- intervals ---------------------------------------------------------------------------
    static ActionIntervalPtr delay(double duration);
    static ActionIntervalPtr moveBy(double duration, const Vec2& delta);
    static ActionIntervalPtr moveTo(double duration, const Vec2& position);
    // Jumps along parabolas: jumps arcs of the given height while moving by delta.
    static ActionIntervalPtr jumpBy(double duration, const Vec2& delta, float height, int jumps);
    static ActionIntervalPtr jumpTo(double duration, const Vec2& position, float height, int jumps);
    static ActionIntervalPtr rotateBy(double duration, float degrees);
    // Turns the shorter way round to the angle.
    static ActionIntervalPtr rotateTo(double duration, float degrees);
    static ActionIntervalPtr scaleBy(double duration, float factor);
    static ActionIntervalPtr scaleBy(double duration, float factorX, float factorY);
    static ActionIntervalPtr scaleTo(double duration, float scale);
    static ActionIntervalPtr scaleTo(double duration, float scaleX, float scaleY);
    static ActionIntervalPtr tintBy(double duration, int dr, int dg, int db);
    static ActionIntervalPtr tintTo(double duration, const Color3B& color);
    // Fade in and out go from the current opacity to 255 and to 0.
    static ActionIntervalPtr fadeIn(double duration);
    static ActionIntervalPtr fadeOut(double duration);
    static ActionIntervalPtr fadeTo(double duration, uint8_t opacity);
    // Hides and shows the node times times over the duration (each time: hidden for the first
    // half of its slice, shown for the second); the node is left visible as it was at the start.
    static ActionIntervalPtr blink(double duration, int times);
    // Shows the frames of the animation on a Sprite, each for the animation's delay.
    static ActionIntervalPtr animate(const Animation& animation);
    // Calls fn(t) with the progress 0 … 1 every frame (gauges, counters, radial progress).
    static ActionIntervalPtr tween(double duration, std::function<void(double)> fn);

    // --- eases (wrap an interval; the wrapped action keeps its duration) ---------------------
    static ActionIntervalPtr easeIn(const ActionIntervalPtr& inner, double rate);
    static ActionIntervalPtr easeOut(const ActionIntervalPtr& inner, double rate);
    static ActionIntervalPtr easeInOut(const ActionIntervalPtr& inner, double rate);
    // Overshoots a little past the end and settles back.
    static ActionIntervalPtr easeBackOut(const ActionIntervalPtr& inner);

    // --- composition -------------------------------------------------------------------------
    // The actions one after another; nulls are skipped.
    static ActionPtr sequence(std::vector<ActionPtr> actions);
    template <class... A> static ActionPtr sequence(const A&... actions)
    {
        return sequence(std::vector<ActionPtr>{ActionPtr(actions)...});
    }
    // The actions at the same time; ends when the longest one has ended.
    static ActionPtr spawn(std::vector<ActionPtr> actions);
    template <class... A> static ActionPtr spawn(const A&... actions)
    {
        return spawn(std::vector<ActionPtr>{ActionPtr(actions)...});
    }
    // The action times times in a row (0 times finishes at once).
    static ActionPtr repeat(const ActionPtr& action, unsigned times);
    // The action over and over; never finishes (stop it or remove the node).
    static ActionPtr repeatForever(const ActionPtr& action);
};
