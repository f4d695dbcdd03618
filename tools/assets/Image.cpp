/*
 * Implements the colour arithmetic and a small software rasteriser. The ellipse, ring, thick line,
 * glow and triangle methods walk an integer bounding box, measure each pixel at its centre (x +
 * 0.5, y + 0.5) and pass the result to blend or blendF; fillRect, strokeRect and line overwrite
 * through set instead. Both set and blend drop coordinates outside the canvas, so the loops do not
 * clip their boxes. Alpha is stored straight, not premultiplied, which is why blend divides by the
 * resulting alpha.
 */
#include "tools/assets/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Adding 0.5 before the truncating cast rounds to nearest. The limit of 255 is applied after that
// addition, so 254.7 becomes 255.2 and then 255 instead of wrapping.
uint8_t clampByte(float v)
{
    return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, v) + 0.5f));
}
} // namespace

// t is not limited here: values outside 0..1 extrapolate until clampByte stops each channel.
Rgba mix(Rgba a, Rgba b, float t)
{
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t), clampByte(a.a + (b.a - a.a) * t)};
}

// Channels clamp separately, so strong brightening can shift the hue: (200, 100, 0) by 1.5 gives
// (255, 150, 0).
Rgba shade(Rgba c, float f)
{
    return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f), c.a};
}

Rgba withAlpha(Rgba c, int a)
{
    c.a = static_cast<uint8_t>(std::clamp(a, 0, 255));
    return c;
}

Rgba parseColor(const char* hex)
{
    if (hex == nullptr || hex[0] != '#') {
        return {};
    }
    // The exact length rules out short forms such as "#fff"; the field count below then catches a
    // pair that does not start as a hex number.
    size_t n = std::strlen(hex + 1);
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (n == 6 && std::sscanf(hex + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
        return {uint8_t(r), uint8_t(g), uint8_t(b), 255};
    }
    if (n == 8 && std::sscanf(hex + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
        return {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
    }
    return {};
}

// Negative sizes become an empty canvas. The pixel count is computed from the clamped members, so
// width_ and height_ must stay declared before pixels_.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill)
{
}

Rgba Image::get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    // Rows are stored one after another; widening y first keeps the product out of int arithmetic.
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::set(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Image::blend(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) {
        return;
    }
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    // An opaque source, or an empty destination, needs no mixing. Together with the c.a == 0 exit
    // above, this keeps oa above zero for the division below.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    float sa = c.a / 255.0f;
    float da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    // Each colour is weighted by its alpha and the sum divided by the combined alpha. Example: 200
    // at alpha 128 over an opaque 100 gives about 100.4 + 49.8, stored as 150.
    auto ch = [&](uint8_t s, uint8_t dd) { return clampByte((s * sa + dd * da * (1 - sa)) / oa); };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), clampByte(oa * 255)};
}

// Coverage scales the colour's own alpha. Flooring, unlike a plain cast, sends -0.3 to pixel -1,
// where it is clipped, and not to pixel 0.
void Image::blendF(float x, float y, Rgba c, float coverage)
{
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    blend(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
          withAlpha(c, static_cast<int>(c.a * coverage + 0.5f)));
}

// Replaces pixels, alpha included, so a transparent colour erases the area.
void Image::fillRect(int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            set(i, j, c);
        }
    }
}

void Image::blendRect(int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            blend(i, j, c);
        }
    }
}

void Image::strokeRect(int x, int y, int w, int h, Rgba c)
{
    // Corners are written twice, which is harmless with set but would double a translucent colour
    // with blend.
    for (int i = x; i < x + w; ++i) {
        set(i, y, c);
        set(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        set(x, j, c);
        set(x + w - 1, j, c);
    }
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Rgba c)
{
    if (rx <= 0 || ry <= 0) {
        return;
    }
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // A pixel is either in or out, without soft edges. Radius 1 around (1, 1) fills pixels
            // 0 and 1 on both axes.
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) {
                blend(x, y, c);
            }
        }
    }
}

void Image::ring(float cx, float cy, float r0, float r1, Rgba c)
{
    int x0 = static_cast<int>(std::floor(cx - r1 - 1)),
        x1 = static_cast<int>(std::ceil(cx + r1 + 1));
    int y0 = static_cast<int>(std::floor(cy - r1 - 1)),
        y1 = static_cast<int>(std::ceil(cy + r1 + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Two one-pixel ramps, centred on the radii, are combined by taking the smaller. With
            // r0 = 5 and r1 = 7, a distance of 7.2 gives coverage 0.3.
            float cov = std::min(std::clamp(d - r0 + 0.5f, 0.0f, 1.0f),
                                 std::clamp(r1 - d + 0.5f, 0.0f, 1.0f));
            if (cov > 0) {
                blendF(float(x), float(y), c, cov);
            }
        }
    }
}

// Bresenham's algorithm with dy kept negative, so one error term serves every direction. Both ends
// are drawn, and equal ends give one pixel. From (0, 0) to (4, 2) it sets (0,0), (1,1), (2,1),
// (3,2), (4,2).
void Image::line(int x0, int y0, int x1, int y1, Rgba c)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::thickLine(float x0, float y0, float x1, float y1, float width, Rgba c)
{
    float half = width / 2;
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    float vx = x1 - x0, vy = y1 - y0;
    float len2 = vx * vx + vy * vy;
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the nearest point along the segment; clamping it gives round caps. A
            // zero-length line keeps t at 0 and becomes a disc.
            float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
            float d = std::hypot(px - t * vx, py - t * vy);
            float cov = std::clamp(half - d + 0.5f, 0.0f, 1.0f);
            if (cov > 0) {
                blendF(float(x), float(y), c, cov);
            }
        }
    }
}

void Image::glow(float cx, float cy, float r, Rgba c)
{
    if (r <= 0) {
        return;
    }
    int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d < 1) {
                // Squaring makes the edge fade gently: at half the radius a quarter of the alpha
                // remains.
                float f = (1 - d) * (1 - d);
                blendF(float(x), float(y), c, f);
            }
        }
    }
}

void Image::fillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c)
{
    int bx0 = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    int bx1 = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    int by0 = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    int by1 = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Twice the signed area. Dividing the edge values by it makes the weights positive inside for
    // either vertex order; a degenerate triangle must leave before that division.
    float area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0) {
        return;
    }
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float w0 = edge(x1, y1, x2, y2, px, py) / area;
            float w1 = edge(x2, y2, x0, y0, px, py) / area;
            float w2 = edge(x0, y0, x1, y1, px, py) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) {
                blend(x, y, c);
            }
        }
    }
}

void Image::blit(const Image& src, int dx, int dy, bool flipX)
{
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            int sx = flipX ? src.width() - 1 - x : x;
            blend(dx + x, dy + y, src.get(sx, y));
        }
    }
}

void Image::blitScaled(const Image& src, int dx, int dy, int w, int h)
{
    if (src.width() == 0 || src.height() == 0) {
        return;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Since x < w, the integer quotient stays below the source width: 4 pixels stretched
            // to 8 read column 3 at x = 7.
            blend(dx + x, dy + y, src.get(x * src.width() / w, y * src.height() / h));
        }
    }
}

// Parts of the rectangle beyond the source come out transparent, because get returns an empty
// colour there.
Image Image::crop(int x, int y, int w, int h) const
{
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            out.set(i, j, get(x + i, y + j));
        }
    }
    return out;
}

void Image::outline(Rgba c)
{
    // Neighbours are tested on an untouched copy; otherwise fresh outline pixels would count as
    // opaque and the outline would spread along the scan.
    Image copy = *this;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (copy.get(x, y).a >= 128) {
                continue;
            }
            // Only the four direct neighbours count, not diagonals. Pixels fainter than alpha 128
            // beside an opaque one are overwritten.
            bool edge = copy.get(x - 1, y).a >= 128 || copy.get(x + 1, y).a >= 128 ||
                        copy.get(x, y - 1).a >= 128 || copy.get(x, y + 1).a >= 128;
            if (edge) {
                set(x, y, c);
            }
        }
    }
}
