/*
 * Bounds a transformed rectangle by the extremes of its four mapped corners.
 */
#include "engine/math/Transform.h"

#include <algorithm>

Rect Transform::applyToRect(const Rect& r) const
{
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Rotation or mirroring can make any corner the extreme: with a = -1, the right edge gives the
    // smallest x.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
