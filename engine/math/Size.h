/*
 * Pairs two floats, zero by default; scaling multiplies both sides alike, and equality is exact,
 * without a tolerance for rounding.
 */
#pragma once
// A width and a height in design units.

struct Size
{
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const
    {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};
