#pragma once
// One corner of a drawn triangle: world position (design units), colour, texture coordinate
// (0 … 1 across the texture).
#include "engine/math/Color4B.h"
#include "engine/math/Vec2.h"

struct Vertex
{
    Vec2 position;
    Color4B color;
    Vec2 uv;
};
