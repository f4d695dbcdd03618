#pragma once
// One finger (or the mouse) on the screen, in design units of the world (the scene's space).
#include "engine/math/Vec2.h"

struct Touch
{
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    // Seconds since the touch went down (the frame clock of the director).
    double startTime = 0;

    Vec2 getDelta() const { return location - previousLocation; }
};
