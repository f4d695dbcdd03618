#pragma once
// An RGBA8 canvas with the few drawing operations the generators need. Coordinates outside the
// canvas are clipped silently, so drawing code never has to check bounds.
#include <cstdint>
#include <vector>

struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// Mixes two colours; t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, float t);
// Scales the colour channels (not alpha) by f, clamped to 0..255.
Rgba shade(Rgba c, float f);
Rgba withAlpha(Rgba c, int a);
// Parses "#rrggbb" or "#rrggbbaa"; transparent black for anything else.
Rgba parseColor(const char* hex);

class Image
{
  public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Rgba>& pixels() const { return pixels_; }

    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Source-over blend of c onto the pixel.
    void blend(int x, int y, Rgba c);
    void blendF(float x, float y, Rgba c, float coverage);

    void fillRect(int x, int y, int w, int h, Rgba c);
    void blendRect(int x, int y, int w, int h, Rgba c);
    void strokeRect(int x, int y, int w, int h, Rgba c);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void fillCircle(float cx, float cy, float r, Rgba c) { fillEllipse(cx, cy, r, r, c); }
    // Antialiased ring between radii r0 and r1.
    void ring(float cx, float cy, float r0, float r1, Rgba c);
    void line(int x0, int y0, int x1, int y1, Rgba c);
    // Antialiased thick line.
    void thickLine(float x0, float y0, float x1, float y1, float width, Rgba c);
    // Soft round glow: alpha falls off from the centre to radius r.
    void glow(float cx, float cy, float r, Rgba c);
    void fillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c);

    // Copies src with blending at (dx, dy); flipX mirrors the source horizontally.
    void blit(const Image& src, int dx, int dy, bool flipX = false);
    // Nearest-neighbour scaled copy of src into the rectangle (dx, dy, w, h), blended.
    void blitScaled(const Image& src, int dx, int dy, int w, int h);
    Image crop(int x, int y, int w, int h) const;
    // Draws a 1-pixel dark outline around every opaque region (for sprites).
    void outline(Rgba c);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};
