#pragma once
// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

struct Transform
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }

    constexpr Vec2 apply(const Vec2& p) const
    {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this after other: first other, then this.
    constexpr Transform operator*(const Transform& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The inverse; identity when the transform is singular (a node scaled to zero).
    Transform inverse() const
    {
        float det = a * d - b * c;
        if (det == 0) {
            return {};
        }
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // The axis-aligned bounds of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};
