/*
 * Paints framed windows pixel by pixel from the distance to the nearest edge, in a colour scheme
 * chosen by index. The constructor reads the listed schemes, and scheme() returns one of these or
 * derives colours from the index. render() turns the scheme into an image of a given size, and
 * generate() passes both sizes of all 120 windows to the output.
 */
#include "tools/assets/WindowSets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
// The order is part of the numbering: index / 20 selects the entry.
const char* kSets[6] = {"2a", "2b", "3a", "3b", "4a", "4b"};

// Takes the hue in degrees, which must not be negative and wraps at 360, with s and v in 0..1. The
// integer part of hue / 60 picks one of six sectors, the fraction blends within it.
Rgba hsv(float h, float s, float v)
{
    h = std::fmod(h, 360.0f) / 60.0f;
    int i = static_cast<int>(h);
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    float r = v, g = t, b = p;
    switch (i) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        break;
    }
    return {uint8_t(r * 255), uint8_t(g * 255), uint8_t(b * 255), 255};
}
} // namespace

WindowSets::WindowSets(const std::string& assetsDir)
{
    std::ifstream in(assetsDir + "/windows/schemes.txt");
    std::string line;
    // If the file can't be opened the loop never runs and all indices keep derived colours.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream ls(line);
        int index = -1, style = 0;
        std::string border, fill, accent;
        // Incomplete lines and indices outside 0..119 are skipped. When an index is listed twice,
        // the later line wins.
        if (!(ls >> index >> style >> border >> fill >> accent) || index < 0 || index >= 120) {
            continue;
        }
        overrides_[index] = {parseColor(border.c_str()), parseColor(fill.c_str()),
                             parseColor(accent.c_str()), style};
        hasOverride_[index] = true;
    }
}

// Index 94 gives set 94 / 20 = 4, "4a", and number 94 % 20 + 1 = 15.
std::string WindowSets::fileName(int index)
{
    char name[64];
    std::snprintf(name, sizeof name, "tess-WindowBaseSet%s_%02d.png", kSets[(index / 20) % 6],
                  index % 20 + 1);
    return name;
}

WindowSets::Scheme WindowSets::scheme(int index) const
{
    // The index is not checked here; it must be in 0..119.
    if (hasOverride_[index]) {
        return overrides_[index];
    }
    int set = index / 20, n = index % 20;
    // Steps of 37 degrees set neighbours well apart and repeat no hue within a set. Index 94 has
    // set 4 and n 14: 518 + 44 = 562, which wraps to 202 degrees.
    float hue = n * 37.0f + set * 11.0f;
    Scheme s;
    s.style = set % 3;
    s.border = hsv(hue, 0.55f, 0.95f);
    s.accent = hsv(hue + 20, 0.35f, 1.0f);
    bool dark = set >= 4 || n % 4 != 3; // white labels read best on dark fills
    s.fill = dark ? withAlpha(hsv(hue, 0.6f, 0.25f), 225) : withAlpha(hsv(hue, 0.25f, 0.9f), 235);
    return s;
}

Image WindowSets::render(int index, int size, int border) const
{
    Scheme s = scheme(index);
    Image img(size, size);
    // One unit is a ninth of the border, 1 pixel at border 9 and about 2.4 at 22, so the bands
    // keep their proportions at both sizes.
    float unit = border / 9.0f;
    float radius = border * 0.75f;
    Rgba dark = shade(s.border, 0.35f);
    dark.a = 255;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, so opposite edges mirror exactly.
            float dx = std::min(x, size - 1 - x) + 0.5f, dy = std::min(y, size - 1 - y) + 0.5f;
            float d = std::min(dx, dy);
            if (dx < radius && dy < radius) {
                // Inside a corner square the distance is taken from a rounded arc and is negative
                // beyond it. With border 9 the radius is 6.75 and the outermost pixel gets about
                // -2.1, so it is left unpainted.
                d = radius - std::hypot(radius - dx, radius - dy);
            }
            if (d < 0) {
                continue;
            }
            float t = d / unit; // distance from the edge in 48-pixel units
            Rgba c;
            if (t < 1) {
                c = dark;
            } else if (t < 3) {
                c = s.style == 1 ? s.accent : mix(s.accent, s.border, (t - 1) / 2);
            } else if (t < 4) {
                c = s.style == 2 ? s.accent : s.border;
            } else if (t < 5) {
                c = dark;
            } else if (t < 6 && s.style == 1) {
                c = s.border;
            } else {
                // The fill darkens a little towards the border, the same along every edge.
                float edge = std::clamp((t - 5) / 4, 0.0f, 1.0f);
                // The full fill is reached at t = 9, exactly the border width, so the stretched
                // centre is one flat colour.
                c = mix(shade(s.fill, 0.8f), s.fill, edge);
                c.a = s.fill.a;
            }
            img.set(x, y, c);
        }
    }
    if (s.style == 2) {
        // Studs in the four corners mark the richer frames.
        float r = 1.6f * unit, o = 4.5f * unit;
        // Studs reach from 2.9 to 6.1 units off the edges, inside the corner pieces that
        // nine-slicing does not stretch.
        for (float cx : {o, size - o}) {
            for (float cy : {o, size - o}) {
                img.fillCircle(cx, cy, r, s.accent);
                img.fillCircle(cx - 0.4f * unit, cy - 0.4f * unit, r * 0.45f, {255, 255, 255, 200});
            }
        }
    }
    return img;
}

int WindowSets::generate(AssetOutput& out) const
{
    int count = 0;
    for (int i = 0; i < 120; ++i) {
        // Only images for which png() returns true are counted, at most 240 in total.
        count +=
            out.png("basesystem/assets/tessel/win48/" + fileName(i), render(i, 48, 9), "windows")
                ? 1
                : 0;
        count +=
            out.png("basesystem/assets/tessel/win120/" + fileName(i), render(i, 120, 22), "windows")
                ? 1
                : 0;
    }
    return count;
}
