/*
 * Draws the frames of named animation kinds and packs them into sheets. The generate method reads
 * one sheet per line of a list, turns the frame index into a time t and calls frame, where draw
 * picks a branch by kind. Positions, sizes and opacity come from t, the index of the shape and, in
 * some branches, random draws. The generator is the only state carried between frames, so drawing
 * them in another order changes the random ones. Many coordinates are literals for a 64-pixel
 * frame while others use C, so a new frame size means revising both.
 */
#include "tools/assets/EffectSheets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/assets/AssetRandom.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float C = EffectSheets::kFrame / 2.0f;

// Fades in over the first part of the animation and out over the last.
float envelope(float t, float in = 0.15f, float out = 0.4f)
{
    // The lower of two ramps wins, so overlapping fades still give a continuous curve. With the
    // defaults, t = 0.075 gives 0.5 on the way in and t = 0.8 gives 0.2 / 0.4 = 0.5 on the way
    // out.
    float a = t < in ? t / in : 1.0f;
    float b = t > 1 - out ? (1 - t) / out : 1.0f;
    return std::max(0.0f, std::min(a, b));
}

// Multiplies the colour's own alpha instead of replacing it, so an already translucent colour
// stays proportionally so. The factor is clamped, which lets callers pass values outside 0..1.
Rgba alphaScaled(Rgba c, float f)
{
    return withAlpha(c, static_cast<int>(c.a * std::clamp(f, 0.0f, 1.0f)));
}

// Approximates the arc by 24 chords whose width follows half a sine wave, sampled at the middle of
// each chord. Angles are in radians, and a1 may be smaller than a0, which the mirrored slash
// relies on.
void arc(Image& im, float cx, float cy, float r, float a0, float a1, float width, Rgba c)
{
    int steps = 24;
    for (int i = 0; i < steps; ++i) {
        float u0 = a0 + (a1 - a0) * i / steps, u1 = a0 + (a1 - a0) * (i + 1) / steps;
        float w = width * std::sin(kPi * (i + 0.5f) / steps); // thin at both ends
        im.thickLine(cx + r * std::cos(u0), cy + r * std::sin(u0), cx + r * std::cos(u1),
                     cy + r * std::sin(u1), std::max(0.8f, w), c);
    }
}

void star(Image& im, float x, float y, float r, Rgba c)
{
    im.thickLine(x - r, y, x + r, y, std::max(1.0f, r / 3), c);
    im.thickLine(x, y - r, x, y + r, std::max(1.0f, r / 3), c);
    im.glow(x, y, r * 0.8f, c);
}

// Joins six segments with random sideways and vertical offsets. The last one gets no offset, so
// the bolt ends exactly on x1, y1. Every call takes ten random values, which shifts what later
// draws on the same generator receive.
void bolt(Image& im, float x0, float y0, float x1, float y1, Rgba c, Rgba core, std::mt19937& rng)
{
    float px = x0, py = y0;
    for (int i = 1; i <= 6; ++i) {
        float t = i / 6.0f;
        float nx = x0 + (x1 - x0) * t + (i < 6 ? randRange(rng, -6, 6) : 0);
        float ny = y0 + (y1 - y0) * t + (i < 6 ? randRange(rng, -3, 3) : 0);
        im.thickLine(px, py, nx, ny, 4, c);
        im.thickLine(px, py, nx, ny, 1.5f, core);
        px = nx;
        py = ny;
    }
}

// The ellipse is centred w above base so that its lower edge rests on base, and the triangle
// continues from its widest line to a tip h above base. The inner flame repeats this at 0.55 of
// the width and 0.6 of the height.
void flameTongue(Image& im, float x, float base, float h, float w, Rgba outer, Rgba inner)
{
    im.fillEllipse(x, base - w, w, w, outer);
    im.fillTriangle(x - w, base - w, x + w, base - w, x, base - h, outer);
    im.fillEllipse(x, base - w * 0.8f, w * 0.55f, w * 0.55f, inner);
    im.fillTriangle(x - w * 0.55f, base - w * 0.8f, x + w * 0.55f, base - w * 0.8f, x,
                    base - h * 0.6f, inner);
}

void crystal(Image& im, float x, float y, float h, float w, Rgba c, Rgba edge)
{
    // Both triangles share the line at y, giving a tall upper point and a short lower one of 0.3
    // h.
    im.fillTriangle(x - w, y, x + w, y, x, y - h, c);
    im.fillTriangle(x - w, y, x + w, y, x, y + h * 0.3f, shade(c, 0.85f));
    im.thickLine(x, y - h, x, y + h * 0.3f, 1, edge);
}

void magicCircle(Image& im, float r, float rot, Rgba light, Rgba color, float a)
{
    im.ring(C, C, r - 2, r, alphaScaled(color, a));
    im.ring(C, C, r * 0.72f - 1, r * 0.72f, alphaScaled(light, a));
    for (int i = 0; i < 6; ++i) {
        // Joining each of six points to the one two places on gives two overlapping triangles, a
        // six-pointed star. The dots at 0.86 r sit midway between the inner ring at 0.72 r and the
        // outer one at r.
        float u = rot + i * kPi / 3, v = rot + (i + 2) * kPi / 3;
        im.thickLine(C + r * 0.72f * std::cos(u), C + r * 0.72f * std::sin(u),
                     C + r * 0.72f * std::cos(v), C + r * 0.72f * std::sin(v), 1.2f,
                     alphaScaled(color, a));
        im.fillCircle(C + r * 0.86f * std::cos(u), C + r * 0.86f * std::sin(u), 1.6f,
                      alphaScaled(light, a));
    }
}

// Each known kind is handled by one block that returns, so the pulse at the end is reached only
// when no name matched. Later shapes are painted over earlier ones, hence glows mostly come first
// and light cores last.
void draw(Image& im, const std::string& k, Rgba L, Rgba Cc, float t, std::mt19937& rng)
{
    float e = envelope(t);
    if (k == "slash" || k == "double_slash" || k == "claw" || k == "cross_slash") {
        int count = k == "claw" ? 3 : k == "double_slash" || k == "cross_slash" ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            // Each stroke starts a little way in so the first frame already shows the blade.
            float start = i * 0.25f;
            // Rescales t to the stroke's own time, from 0.12 at its start to 1 at the end. For the
            // third claw mark, start is 0.5, so t = 0.75 gives 0.12 + 0.88 * 0.5 = 0.56. Strokes
            // not yet begun get 0 and are skipped.
            float local = t < start ? 0.0f : 0.12f + 0.88f * (t - start) / (1 - start);
            if (local <= 0) {
                continue;
            }
            // The stroke reaches full length at local 0.625, about when the fade begins at 0.6, so
            // it is drawn first and then dissolves.
            float sweep = std::min(1.0f, local * 1.6f);
            float fade = local > 0.6f ? (1 - local) / 0.4f : 1.0f;
            if (k == "claw") {
                float x = C - 12 + i * 12;
                im.thickLine(x - 10, C - 22, x - 10 + 20 * sweep, C - 22 + 44 * sweep, 3,
                             alphaScaled(Cc, fade));
                im.thickLine(x - 10, C - 22, x - 10 + 20 * sweep, C - 22 + 44 * sweep, 1.2f,
                             alphaScaled(L, fade));
                continue;
            }
            // A crescent bulging to the upper right, drawn from its head back along the sweep.
            bool mirrored = (k == "cross_slash" || k == "double_slash") && i == 1;
            // The centre is shifted 10 pixels away from the side the arc bulges to, which keeps
            // the crescent nearer the middle of the frame.
            float ox = mirrored ? C + 10 : C - 10, oy = C + 10;
            float a0 = -kPi * 0.5f, dir = mirrored ? -1.0f : 1.0f;
            float head = a0 + dir * (kPi * 0.55f) * sweep;
            // The tail waits at the starting angle until sweep passes 0.8 and then follows. At
            // full sweep the head has turned 99 degrees and the tail 19.8, leaving an arc of about
            // 79.
            float tail = a0 + dir * std::max(0.0f, (kPi * 0.55f) * (sweep - 0.8f) + 0.0f);
            float r = 34 - (k == "double_slash" && i == 1 ? 8 : 0);
            im.glow(ox + r * 0.7f * std::cos(head), oy + r * 0.7f * std::sin(head), 18,
                    alphaScaled(Cc, fade * 0.5f));
            arc(im, ox, oy, r, tail, head, 11, alphaScaled(Cc, fade * 0.85f));
            arc(im, ox, oy, r + 1.5f, tail, head, 5, alphaScaled(L, fade));
        }
        return;
    }
    if (k == "thrust") {
        // The tip starts 10 pixels outside the left edge and ends beyond the right one; t = 0.5
        // puts it at x = 32.
        float x = -10 + t * 84;
        im.thickLine(x - 30, C, x, C, 5, alphaScaled(Cc, e));
        im.thickLine(x - 24, C, x + 2, C, 2, alphaScaled(L, e));
        im.glow(x, C, 10, alphaScaled(L, e));
        return;
    }
    if (k == "impact" || k == "hit") {
        float r = 6 + t * (k == "hit" ? 20 : 26);
        im.glow(C, C, r * 1.1f, alphaScaled(Cc, e * 0.8f));
        int rays = 8;
        for (int i = 0; i < rays; ++i) {
            float u = i * 2 * kPi / rays + 0.3f;
            // Odd rays are shorter than even ones, which gives a ragged burst. The disc below
            // shrinks to nothing at t = 2/3, before the rays are gone.
            float r0 = r * 0.4f, r1 = r * (i % 2 ? 0.8f : 1.15f);
            im.thickLine(C + r0 * std::cos(u), C + r0 * std::sin(u), C + r1 * std::cos(u),
                         C + r1 * std::sin(u), 3 * (1 - t) + 1, alphaScaled(L, e));
        }
        im.fillCircle(C, C, std::max(0.0f, 8 * (1 - t * 1.5f)), alphaScaled(L, e));
        return;
    }
    if (k == "flash") {
        // Peaks at t = 0.2 and then falls evenly to 0. The value drives size as well as opacity: t
        // = 0.6 gives 0.5, hence a disc of radius 9 and a star of 18.
        float a = t < 0.2f ? t / 0.2f : std::max(0.0f, 1 - (t - 0.2f) / 0.8f);
        im.glow(C, C, 32, alphaScaled(L, a));
        im.fillCircle(C, C, 14 * a + 2, alphaScaled(Cc, a));
        star(im, C, C, 28 * a + 4, alphaScaled(L, a));
        return;
    }
    if (k == "fire" || k == "fire_burst" || k == "meteor") {
        // The first half of the meteor is the fall, from (60, 4) towards (24, 36). The second half
        // restarts the clock as u and shares the burst below, so t = 0.75 is the burst at its
        // midpoint.
        if (k == "meteor" && t < 0.5f) {
            float u = t / 0.5f;
            float x = 60 - u * 36, y = 4 + u * 32;
            im.thickLine(x + 14, y - 14, x, y, 6, alphaScaled(Cc, 0.7f));
            im.fillCircle(x, y, 6, L);
            return;
        }
        float u = k == "meteor" ? (t - 0.5f) / 0.5f : t;
        float ee = envelope(u, 0.1f, 0.45f);
        im.glow(C, 50, 30, alphaScaled(Cc, ee * 0.6f));
        int tongues = k == "fire" ? 5 : 8;
        for (int i = 0; i < tongues; ++i) {
            float x = 12 + i * 40.0f / (tongues - 1) + randRange(rng, -2, 2);
            // Adding i to the sine's phase makes neighbouring tongues flicker out of step. The 6
            // is a minimum height that remains when the envelope is 0, where opacity alone hides
            // the flame.
            float h = (k == "fire" ? 26 : 40) * (0.6f + 0.4f * std::sin(u * 9 + i)) * ee + 6;
            flameTongue(im, x, 58, h, 5 + randRange(rng, 0, 2), alphaScaled(Cc, ee),
                        alphaScaled(L, ee));
        }
        if (k != "fire") {
            im.ring(C, C + 8, u * 30, u * 30 + 3, alphaScaled(L, ee));
        }
        return;
    }
    if (k == "ice" || k == "ice_burst") {
        int n = k == "ice" ? 5 : 8;
        for (int i = 0; i < n; ++i) {
            // Crystals sprout from left to right, each 0.1 behind the previous one. At t = 0.5 the
            // fifth has grown to 1.1 - 0.4 = 0.7, and the last of eight is complete at about t =
            // 0.77.
            float grow = std::clamp(t * 2.2f - i * 0.1f, 0.0f, 1.0f);
            float x = 10 + i * 44.0f / (n - 1), h = (14 + (i % 3) * 8) * grow;
            crystal(im, x, 56, h, 4 + (i % 2), alphaScaled(withAlpha(Cc, 220), e),
                    alphaScaled(L, e));
        }
        for (int i = 0; i < 6; ++i) {
            star(im, randRange(rng, 6, 58), randRange(rng, 6, 48), 3, alphaScaled(L, e));
        }
        if (k == "ice_burst") {
            im.ring(C, C, t * 30, t * 30 + 2, alphaScaled(L, e));
        }
        return;
    }
    if (k == "lightning" || k == "thunder_burst") {
        // Solid for the first 0.3, then alternating by tenths of t: off from 0.3, on from 0.4, off
        // from 0.5. The ground glow is drawn either way, and random values are used only while on.
        bool on = static_cast<int>(t * 10) % 2 == 0 || t < 0.3f;
        if (on) {
            float x = C + randRange(rng, -8, 8);
            bolt(im, x, 0, C, 56, alphaScaled(Cc, e), alphaScaled(L, e), rng);
            if (k == "thunder_burst") {
                bolt(im, x - 16, 0, C - 10, 56, alphaScaled(Cc, e), alphaScaled(L, e), rng);
                bolt(im, x + 16, 0, C + 10, 56, alphaScaled(Cc, e), alphaScaled(L, e), rng);
            }
        }
        im.glow(C, 56, 14 + 10 * t, alphaScaled(L, e * 0.8f));
        return;
    }
    if (k == "holy" || k == "pillar") {
        // The beam widens until about t = 0.42 and is back to its 1-pixel half-width at about
        // 0.83, while the envelope is still fading it out.
        float w = (k == "pillar" ? 12 : 18) * std::sin(kPi * std::min(1.0f, t * 1.2f)) + 1;
        for (int y = 0; y < 64; ++y) {
            im.blendRect(static_cast<int>(C - w), y, static_cast<int>(2 * w), 1,
                         alphaScaled(Cc, e * 0.45f));
            im.blendRect(static_cast<int>(C - w * 0.4f), y, static_cast<int>(w * 0.8f), 1,
                         alphaScaled(L, e * 0.8f));
        }
        for (int i = 0; i < 6; ++i) {
            // The 200 keeps the dividend positive, since fmod returns a negative result for a
            // negative one. The smallest case, t = 1 with i = 5, is 60 - 90 - 55 + 200 = 115. The
            // glints rise and re-enter at the bottom.
            float y = std::fmod(60 - t * 90 - i * 11 + 200, 64.0f);
            star(im, C + randRange(rng, -w, w), y, 2.5f, alphaScaled(L, e));
        }
        if (k == "holy") {
            im.ring(C, 56, w * 1.5f, w * 1.5f + 2, alphaScaled(L, e));
        }
        return;
    }
    if (k == "dark" || k == "death" || k == "drain" || k == "nova") {
        // A nova expands from 4 to 32 while the other kinds contract from 30 to 4, and the
        // orbiting dots turn the opposite way to match.
        float r = k == "nova" ? 4 + t * 28 : 26 * (1 - t) + 4;
        im.glow(C, C, 30, alphaScaled(Cc, e * 0.8f));
        for (int i = 0; i < 10; ++i) {
            float u = i * 2 * kPi / 10 + t * 5 * (k == "nova" ? -1 : 1);
            float rr = r * (0.6f + 0.4f * ((i % 3) / 2.0f));
            im.fillCircle(C + rr * std::cos(u), C + rr * std::sin(u), 2.5f, alphaScaled(L, e));
        }
        im.ring(C, C, r * 0.9f, r * 0.9f + 2, alphaScaled(L, e * 0.8f));
        if (k == "death") {
            // A skull appears in the middle.
            Rgba s = alphaScaled({235, 230, 240, 255}, e);
            im.fillCircle(C, C - 3, 8, s);
            im.fillRect(int(C) - 5, int(C) + 3, 10, 5, s);
            im.fillCircle(C - 3.5f, C - 3, 2.2f, alphaScaled(Cc, e));
            im.fillCircle(C + 3.5f, C - 3, 2.2f, alphaScaled(Cc, e));
        }
        return;
    }
    if (k == "heal" || k == "sparkle_heal" || k == "level_up") {
        im.glow(C, 52, 26, alphaScaled(Cc, e * 0.5f));
        im.ring(C, 52, 8 + t * 18, 10 + t * 18, alphaScaled(Cc, e * 0.7f));
        for (int i = 0; i < 9; ++i) {
            // The column comes from i instead of the generator, so each mark stays in its column
            // from frame to frame while only its height changes. The third one, for example, is at
            // 10 + 74 % 44 = 40.
            float x = 10 + (i * 37 % 44);
            float y = 60 - std::fmod(t * 70 + i * 13, 60.0f);
            if (k == "heal") {
                Rgba c = alphaScaled(L, e);
                im.fillRect(int(x) - 1, int(y) - 3, 3, 7, c);
                im.fillRect(int(x) - 3, int(y) - 1, 7, 3, c);
            } else {
                star(im, x, y, 3, alphaScaled(i % 2 ? L : Cc, e));
            }
        }
        if (k == "level_up") {
            float y = 56 - t * 44;
            im.fillTriangle(C - 10, y + 8, C + 10, y + 8, C, y - 6, alphaScaled(L, e));
            im.fillRect(int(C) - 4, int(y) + 8, 8, 8, alphaScaled(L, e));
        }
        return;
    }
    if (k == "wind" || k == "water") {
        for (int i = 0; i < 4; ++i) {
            // Each layer is lower and wider than the one above and is turned one more radian,
            // which together form a funnel. The second arc starts 2 radians later at 0.7 of the
            // radius.
            float y = 12 + i * 12, r = 8 + i * 5 + 6 * t;
            float rot = t * 10 + i;
            arc(im, C, y, r, rot, rot + 3.5f, 4, alphaScaled(k == "water" ? Cc : L, e));
            arc(im, C, y, r * 0.7f, rot + 2, rot + 4.5f, 2, alphaScaled(k == "water" ? L : Cc, e));
        }
        if (k == "water") {
            for (int i = 0; i < 8; ++i) {
                im.fillCircle(randRange(rng, 8, 56), randRange(rng, 8, 56), 2, alphaScaled(L, e));
            }
        }
        return;
    }
    if (k == "rock") {
        for (int i = 0; i < 6; ++i) {
            // Stones drop one after another and stop at y = 50. At t = 0.5 the third has 0.9 -
            // 0.24 = 0.66 of its fall behind it, so y is about 30; the last one lands at t of
            // about 0.89.
            float fall = std::clamp(t * 1.8f - i * 0.12f, 0.0f, 1.0f);
            float x = 8 + i * 9.5f, y = -8 + fall * 58;
            im.fillTriangle(x - 5, y + 4, x + 5, y + 4, x + 1, y - 5, alphaScaled(Cc, e));
            im.fillTriangle(x - 2, y + 4, x + 5, y + 4, x + 1, y - 5, alphaScaled(L, e));
        }
        im.glow(C, 58, 20 * t, alphaScaled(L, e * 0.6f));
        return;
    }
    if (k == "explosion" || k == "burst") {
        float r = 4 + t * 28;
        im.glow(C, C, r * 1.2f, alphaScaled(Cc, e));
        im.fillCircle(C, C, r * 0.7f * (1 - t * 0.6f), alphaScaled(Cc, e));
        im.fillCircle(C, C, r * 0.45f * (1 - t), alphaScaled(L, e));
        im.ring(C, C, r, r + 2.5f, alphaScaled(L, e));
        for (int i = 0; i < 10; ++i) {
            float u = i * 0.628f + 0.2f;
            // Debris flies at 1.1, 1.3 or 1.5 times the ring's radius, so it stays ahead of the
            // ring throughout.
            float rr = r * (1.1f + 0.2f * (i % 3));
            im.fillCircle(C + rr * std::cos(u), C + rr * std::sin(u), 2 * (1 - t) + 0.5f,
                          alphaScaled(L, e));
        }
        return;
    }
    if (k == "poison" || k == "smoke") {
        for (int i = 0; i < 10; ++i) {
            float x = 8 + (i * 29 % 48), y0 = 58 - (i * 7 % 20);
            // Three rising speeds, 0.6, 0.8 and 1.0 of the full distance, pull the puffs apart.
            // Smoke climbs half as far as poison but swells more.
            float y = y0 - t * (k == "smoke" ? 20 : 40) * (0.6f + (i % 3) * 0.2f);
            float r = (k == "smoke" ? 7 : 3) + t * (k == "smoke" ? 8 : 3) + (i % 3);
            im.fillCircle(x, y, r, alphaScaled(i % 2 ? Cc : L, e * (k == "smoke" ? 0.7f : 0.9f)));
            if (k == "poison") {
                im.set(int(x - r / 2), int(y - r / 2), alphaScaled({255, 255, 255, 255}, e));
            }
        }
        return;
    }
    if (k == "summon") {
        float a = envelope(t, 0.2f, 0.25f);
        magicCircle(im, 10 + 18 * std::min(1.0f, t * 2), t * 6, L, Cc, a);
        for (int y = 0; y < 64; y += 2) {
            if (t > 0.4f) {
                // The striped beam begins only at t = 0.4, once the circle is well grown, and
                // strengthens from there: at t = 0.7 its factor is a * 0.25.
                im.blendRect(int(C) - 6, y, 12, 1, alphaScaled(L, a * 0.5f * (t - 0.4f) / 0.6f));
            }
        }
        return;
    }
    if (k == "treasure") {
        for (int i = 0; i < 7; ++i) {
            // Staggers the stars by a seventh of a cycle. Size follows a sine that is 0 at both
            // ends of the phase, so the jump from 1 back to 0 is not seen and the loop closes. A
            // fading envelope would break that.
            float phase = std::fmod(t + i / 7.0f, 1.0f);
            float r = 5 * std::sin(kPi * phase);
            float x = 10 + (i * 23 % 44), y = 10 + (i * 31 % 44);
            star(im, x, y, r + 0.5f, alphaScaled(i % 2 ? L : Cc, 1.0f));
        }
        im.glow(C, C, 18, alphaScaled(Cc, 0.35f + 0.2f * std::sin(t * 2 * kPi)));
        return;
    }
    if (k == "aura_front") {
        // Looping sparkles rising around the fighter.
        for (int i = 0; i < 8; ++i) {
            float phase = std::fmod(t + i / 8.0f, 1.0f);
            float x = C + 22 * std::sin(i * 2.1f + phase * 2 * kPi) * (i % 2 ? 1 : -1);
            float y = 60 - phase * 56;
            star(im, x, y, 2.5f * std::sin(kPi * phase) + 0.5f, alphaScaled(i % 2 ? L : Cc, 1));
        }
        return;
    }
    if (k == "aura_back") {
        // One whole sine period per cycle, between 0.2 and 1.0, so the last frame leads smoothly
        // into the first.
        float pulse = 0.6f + 0.4f * std::sin(t * 2 * kPi);
        im.glow(C, C + 6, 30, alphaScaled(Cc, 0.8f * pulse));
        im.fillEllipse(C, 56, 22, 6, alphaScaled(Cc, 0.5f * pulse));
        im.ring(C, 56, 18 + 4 * pulse, 20 + 4 * pulse, alphaScaled(L, 0.7f));
        return;
    }
    if (k == "buff_up" || k == "buff_down") {
        bool up = k == "buff_up";
        im.glow(C, C, 28, alphaScaled(Cc, e * 0.45f));
        for (int i = 0; i < 4; ++i) {
            float x = 12 + i * 13;
            float y =
                up ? 56 - std::fmod(t * 80 + i * 17, 56.0f) : 8 + std::fmod(t * 80 + i * 17, 56.0f);
            float d = up ? -6 : 6;
            im.fillTriangle(x - 6, y, x + 6, y, x, y + d, alphaScaled(L, e));
            // The shaft sits behind the head in the direction of travel: below y for a rising
            // arrow, above it for a falling one.
            im.fillRect(int(x) - 2, int(up ? y : y - 8), 4, 8, alphaScaled(Cc, e));
        }
        return;
    }
    if (k == "shield") {
        // The hexagon opens to its full radius of 26 in the first third and then holds.
        float s = std::min(1.0f, t * 3);
        for (int i = 0; i < 6; ++i) {
            float u = i * kPi / 3, v = (i + 1) * kPi / 3;
            float r = 26 * s;
            im.thickLine(C + r * std::cos(u), C + r * std::sin(u), C + r * std::cos(v),
                         C + r * std::sin(v), 3, alphaScaled(L, e));
        }
        im.glow(C, C, 26 * s, alphaScaled(Cc, e * 0.6f));
        return;
    }
    if (k == "stun") {
        for (int i = 0; i < 4; ++i) {
            // Two full turns over the animation, with the stars a quarter turn apart on a
            // flattened ellipse near the top of the frame.
            float u = t * 4 * kPi + i * kPi / 2;
            star(im, C + 18 * std::cos(u), 16 + 6 * std::sin(u), 4, alphaScaled(i % 2 ? L : Cc, e));
        }
        return;
    }
    // Unknown kinds: a soft pulse.
    im.glow(C, C, 10 + 20 * t, alphaScaled(Cc, e));
}
} // namespace

Image EffectSheets::frame(const std::string& kind, Rgba light, Rgba color, float t,
                          std::mt19937& rng)
{
    Image im(kFrame, kFrame);
    draw(im, kind, light, color, t, rng);
    return im;
}

int EffectSheets::generate(const std::string& assetsDir, AssetOutput& out)
{
    // If the list can't be opened, the first getline fails and the result is 0.
    std::ifstream in(assetsDir + "/effects/effects.txt");
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream ls(line);
        std::string file, kind, c1, c2;
        int cols = 0, rows = 0;
        // Lines with a missing or malformed field are skipped, as are empty grids, so frames is at
        // least 1 and the divisions below are valid. Anything after the second colour is ignored.
        if (!(ls >> file >> cols >> rows >> kind >> c1 >> c2) || cols <= 0 || rows <= 0) {
            continue;
        }
        // One generator serves the whole sheet, so random details differ between its frames.
        auto rng = out.rng(file);
        Image sheet(cols * kFrame, rows * kFrame);
        int frames = cols * rows;
        bool loops = kind.rfind("aura", 0) == 0 || kind == "treasure";
        // With 8 frames a loop runs from 0 to 7/8, leaving out 1 because it equals 0. A single
        // play runs from 0 to 0.97, and a lone frame uses the midpoint.
        for (int i = 0; i < frames; ++i) {
            // Looping animations divide the cycle evenly; the others end on an empty frame.
            float t = loops        ? static_cast<float>(i) / frames
                      : frames > 1 ? static_cast<float>(i) / (frames - 1) * 0.97f
                                   : 0.5f;
            Image f = frame(kind, parseColor(c1.c_str()), parseColor(c2.c_str()), t, rng);
            // A looping sheet is played column by column, a single play row by row.
            int col = loops ? i / rows : i % cols;
            // In a sheet of 4 columns and 2 rows, frame 3 goes to column 1, row 1 when looping and
            // to column 3, row 0 otherwise.
            int row = loops ? i % rows : i / cols;
            sheet.blit(f, col * kFrame, row * kFrame);
        }
        count += out.png("effect/" + file, sheet, "effects") ? 1 : 0;
    }
    return count;
}
