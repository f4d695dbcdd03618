/*
 * Paints small character figures from a look, a facing and a walking step. frame() picks a painter
 * by family, outlines the result and may add an aura; fallen() reshapes a finished standing frame,
 * and block() assembles both into a sheet. The painters share conventions: facing 0 is the front
 * view and 1 a side view looking left, step 1 is the middle pose between two opposite strides, and
 * y grows downwards. Later shapes cover earlier ones, so the order of drawing calls is the
 * layering. Coordinates are written for a frame 24 wide and 32 high.
 */
#include "tools/assets/CharacterPainter.h"

#include <cmath>

namespace {
constexpr Rgba kEye{24, 20, 28, 255};
constexpr Rgba kWhite{250, 250, 250, 255};

Rgba light(Rgba c)
{
    return mix(c, kWhite, 0.35f);
}
Rgba dark(Rgba c)
{
    return shade(c, 0.65f);
}

// ---- humans and other upright figures -------------------------------------------------------
void human(Image& im, const CharacterLook& L, int facing, int step)
{
    bool big = L.has("big");
    bool robe = L.has("robe");
    bool bones = L.has("bones");
    int bob = step == 1 ? 0 : 1; // the body dips on the strides
    // Runs -1, 0, 1 over the three steps. Legs, arms, tail, staff and the side view of the cape
    // all take their offsets from it, which keeps them in time with each other.
    int stride = step == 0 ? -1 : step == 2 ? 1 : 0;
    int wide = big ? 2 : 0;            // bosses are broader and stand taller
    // Most upper-body parts are placed from top and torsoY, so the bob and the extra height move
    // them together. An ordinary figure at step 1 has top 4 and torsoY 15; a big one has 2 and 13.
    int top = 4 + bob - (big ? 2 : 0); // top of the head
    int torsoY = top + 11;
    Rgba body = L.main, trim = L.second, skin = L.skin;

    // Things behind the body.
    if (L.has("wings")) {
        Rgba w = dark(L.second);
        int flap = step == 1 ? 0 : 2;
        im.fillTriangle(11, torsoY, 0, torsoY - 6 + flap, 3, torsoY + 8, w);
        im.fillTriangle(12, torsoY, 23, torsoY - 6 + flap, 20, torsoY + 8, w);
    }
    if (L.has("cape")) {
        Rgba c = L.has("armor") ? L.accent : dark(L.main);
        // Armour with exactly this accent gets a red cape instead of one in the accent colour. The
        // family test matters because lizard() also draws through this function and keeps its
        // accent.
        if (L.family == "human" && L.has("armor") && L.accent == Rgba{240, 192, 64, 255}) {
            c = Rgba{200, 40, 40, 255};
        }
        // From the front the cape covers columns 6 to 17 and a plain torso 7 to 16, so its edges
        // remain visible below the arms once the body is painted over it.
        if (facing == 0) {
            im.fillRect(6 - wide, torsoY, 12 + 2 * wide, 13, dark(c));
        } else {
            im.fillTriangle(14, torsoY, 20 + stride, torsoY + 14, 12, torsoY + 14, dark(c));
        }
    }
    if (L.has("bow")) {
        // A bow slung across the back.
        Rgba wood{150, 96, 48, 255};
        // Ten short chords of 0.24 radians approximate the arc from -1.2 to 1.2. The line after
        // the loop joins the same two end points as the string, so changing the angles means
        // changing both.
        for (int i = 0; i < 10; ++i) {
            float a0 = -1.2f + i * 0.24f, a1 = a0 + 0.24f;
            im.thickLine(9 + 9 * std::cos(a0), torsoY + 4 + 9 * std::sin(a0), 9 + 9 * std::cos(a1),
                         torsoY + 4 + 9 * std::sin(a1), 1.3f, wood);
        }
        im.line(int(9 + 9 * std::cos(-1.2f)), int(torsoY + 4 + 9 * std::sin(-1.2f)),
                int(9 + 9 * std::cos(1.2f)), int(torsoY + 4 + 9 * std::sin(1.2f)),
                {230, 230, 220, 255});
    }
    if (L.has("tail")) {
        int tx = facing == 0 ? 17 : 17;
        im.thickLine(tx - 3, torsoY + 8, tx + 3, torsoY + 11 - stride, 1.5f, dark(L.main));
        im.fillTriangle(tx + 2, torsoY + 10, tx + 5, torsoY + 9, tx + 4, torsoY + 13, L.accent);
    }

    // Legs.
    int legTop = torsoY + (big ? 9 : 8);
    // The length is measured up from a fixed ground row, so the bob shortens the legs instead of
    // moving the feet: legTop 23 gives 7 rows, legTop 24 gives 6.
    int legLen = 30 - legTop;
    Rgba legC = bones ? skin : (L.has("armor") ? trim : dark(body));
    if (!robe) {
        if (facing == 0) {
            // On a stride one leg is drawn a row shorter and its foot a row higher, which reads as
            // a lifted foot from the front.
            im.fillRect(8 - wide, legTop, 3, legLen - (stride < 0 ? 1 : 0), legC);
            im.fillRect(13 + wide, legTop, 3, legLen - (stride > 0 ? 1 : 0), legC);
            im.fillRect(8 - wide, 29 - (stride < 0 ? 1 : 0), 3, 2, dark(legC));
            im.fillRect(13 + wide, 29 - (stride > 0 ? 1 : 0), 3, 2, dark(legC));
        } else {
            // From the side the legs move two pixels per stride in opposite directions: stride 1
            // puts the far one at column 12 and the near one at 9. The far leg is darker and drawn
            // first.
            im.fillRect(10 + 2 * stride, legTop, 3, legLen, dark(legC));
            im.fillRect(11 - 2 * stride, legTop, 3, legLen, legC);
            im.fillRect(9 - 2 * stride, 29, 4, 2, dark(legC));
        }
    }

    // Torso (a robe flares to the feet).
    int tx = facing == 0 ? 7 - wide : 8;
    int tw = facing == 0 ? 10 + 2 * wide : 8;
    if (bones) {
        im.fillRect(tx + 1, torsoY, tw - 2, 8, {40, 36, 44, 255});
        for (int r = 0; r < 3; ++r) {
            im.fillRect(tx + 1, torsoY + 1 + 2 * r, tw - 2, 1, skin);
        }
        im.fillRect(11, torsoY, 2, 9, skin);
    } else if (robe) {
        for (int y = 0; y < 30 - torsoY; ++y) {
            // The robe grows one step every three rows. At row 9 the ordinary front view is 10 + 6
            // = 16 wide and starts 3 columns further left; the side view grows half as fast, to
            // 11.
            int grow = y / 3;
            im.fillRect(tx - grow / (facing == 0 ? 1 : 2), torsoY + y,
                        tw + grow * (facing == 0 ? 2 : 1), 1, y % 7 == 6 ? dark(body) : body);
        }
        im.fillRect(tx + tw / 2 - 1, torsoY, 2, 30 - torsoY, trim);
    } else {
        im.fillRect(tx, torsoY, tw, big ? 10 : 9, body);
        im.fillRect(tx, torsoY + 6, tw, 1, dark(trim));
        if (L.has("armor")) {
            im.fillRect(tx, torsoY, tw, 2, light(trim));
            im.fillRect(tx + tw / 2 - 1, torsoY + 2, 2, 4, light(body));
        }
    }
    if (L.has("bandage")) {
        for (int y = torsoY + 1; y < torsoY + 9; y += 3) {
            im.fillRect(tx, y, tw, 1, L.second);
        }
    }

    // Arms: swing with the stride.
    Rgba armC = bones ? skin : (L.has("armor") ? trim : body);
    if (facing == 0) {
        // The arms shift one row in opposite directions, and the hands use the same offsets so
        // that they stay attached.
        im.fillRect(tx - 2, torsoY + 1 + stride, 2, 6, armC);
        im.fillRect(tx + tw, torsoY + 1 - stride, 2, 6, armC);
        im.fillRect(tx - 2, torsoY + 7 + stride, 2, 2, skin);
        im.fillRect(tx + tw, torsoY + 7 - stride, 2, 2, skin);
        if (L.has("armor")) {
            im.fillRect(tx - 2, torsoY, 4, 2, light(trim));
            im.fillRect(tx + tw - 2, torsoY, 4, 2, light(trim));
        }
    } else {
        im.fillRect(11 - 2 * stride, torsoY + 1, 3, 6, dark(armC));
        im.fillRect(11 - 2 * stride, torsoY + 7, 3, 2, skin);
    }
    if (L.has("staff") || L.has("scythe")) {
        // In the side view the staff uses the same -2 * stride shift as the arm, so it stays by
        // the hand.
        int sx = facing == 0 ? tx - 3 : 8 - 2 * stride;
        im.fillRect(sx, top + 2, 1, 26, {120, 80, 40, 255});
        if (L.has("scythe")) {
            im.fillTriangle(sx, top + 2, sx + 9, top + 4, sx, top + 6, {200, 204, 214, 255});
        } else {
            im.fillCircle(sx + 0.5f, top + 2, 2.2f, L.accent);
        }
    }

    // Head.
    int hx = 7, hw = 10;
    // Two overlapping rectangles, 10 by 9 and 8 by 11, leave the corners empty and so round the
    // head.
    im.fillRect(hx, top + 1, hw, 9, skin);
    im.fillRect(hx + 1, top, hw - 2, 11, skin);
    // Lizards are excluded by the family test, and a visor would cover the hair anyway. A helm
    // without a visor still gets hair, which the helm is later painted over.
    if (!bones && !L.has("visor") && L.family == "human") {
        // Hair: a cap, longer at the back; long at the sides for female looks.
        Rgba hair = L.hair;
        im.fillRect(hx, top, hw, 3, hair);
        im.fillRect(hx + 1, top - 1, hw - 2, 1, hair);
        if (facing == 0) {
            im.fillRect(hx, top + 3, 1, L.has("female") ? 10 : 3, hair);
            im.fillRect(hx + hw - 1, top + 3, 1, L.has("female") ? 10 : 3, hair);
            if (L.has("female")) {
                im.fillRect(hx - 1, top + 5, 1, 8, hair);
                im.fillRect(hx + hw, top + 5, 1, 8, hair);
            }
        } else {
            im.fillRect(hx + 4, top + 3, hw - 4, L.has("female") ? 9 : 4, hair);
        }
    }
    if (L.has("bandage")) {
        im.fillRect(hx, top + 2, hw, 1, L.second);
        im.fillRect(hx, top + 7, hw, 1, L.second);
    }
    // Face.
    Rgba eye = L.has("glow") || bones ? L.accent : kEye;
    if (bones) {
        im.fillRect(facing == 0 ? 9 : 8, top + 4, 2, 2, {30, 24, 30, 255});
        if (facing == 0) {
            im.fillRect(13, top + 4, 2, 2, {30, 24, 30, 255});
        }
        // The pupil sits at the outer edge of each socket: the sockets cover columns 9 to 10 and
        // 13 to 14, the pupils columns 9 and 14.
        im.set(facing == 0 ? 9 : 8, top + 4, eye);
        if (facing == 0) {
            im.set(14, top + 4, eye);
        }
        im.fillRect(facing == 0 ? 10 : 8, top + 8, 4, 1, {30, 24, 30, 255});
    } else if (facing == 0) {
        im.fillRect(9, top + 5, 1, 2, eye);
        im.fillRect(14, top + 5, 1, 2, eye);
        im.set(11, top + 8, dark(skin));
        im.set(12, top + 8, dark(skin));
    } else {
        im.fillRect(8, top + 5, 1, 2, eye);
        im.set(7, top + 7, dark(skin));
    }
    // Headgear.
    if (L.has("helm")) {
        Rgba m = L.has("visor") ? L.main : L.second;
        im.fillRect(hx - 1, top - 1, hw + 2, 5, m);
        im.fillRect(hx - 1, top + 4, 2, 5, m);
        im.fillRect(hx + hw - 1, top + 4, 2, 5, m);
        im.fillRect(hx, top - 1, hw, 1, light(m));
        im.fillRect(11, top - 3, 2, 3, L.accent);
        if (L.has("visor")) {
            // The plate covers the face painted earlier, so the slit and the eyes have to be drawn
            // again on top of it.
            im.fillRect(hx, top + 4, hw, 5, m);
            im.fillRect(facing == 0 ? hx + 1 : hx, top + 5, facing == 0 ? hw - 2 : 5, 1,
                        {16, 16, 20, 255});
            im.set(facing == 0 ? 9 : 8, top + 5, eye);
            if (facing == 0) {
                im.set(14, top + 5, eye);
            }
        }
    }
    if (L.has("hood")) {
        // A robed human's hood takes the second colour so that it stands out from the robe. The
        // exact near-white main colour tested next overrides this and keeps hood and robe alike.
        Rgba h = L.family == "human" && L.has("robe") ? L.second : L.main;
        if (L.main == Rgba{240, 240, 244, 255}) {
            h = L.main;
        }
        im.fillRect(hx - 1, top - 1, hw + 2, 4, h);
        im.fillRect(hx - 1, top + 3, 2, 8, h);
        if (facing == 0) {
            im.fillRect(hx + hw - 1, top + 3, 2, 8, h);
        } else {
            im.fillRect(hx + 5, top + 3, hw - 4, 8, h); // the face stays open on the left
        }
    }
    if (L.has("hat")) {
        Rgba h = L.main;
        im.fillRect(hx - 2, top + 1, hw + 4, 2, dark(h));
        im.fillTriangle(hx, top + 1.5f, hx + hw, top + 1.5f, 13 + (facing == 0 ? 2 : 4), top - 9,
                        h);
        im.fillRect(hx, top, hw, 1, L.accent);
    }
    if (L.has("horns")) {
        // Horns worn together with a crown are white rather than accent-coloured. The crown comes
        // last, so it is painted over hair, headgear and horns.
        im.fillTriangle(hx, top + 1, hx + 2, top + 1, hx - 1, top - 4,
                        L.has("crown") ? kWhite : L.accent);
        im.fillTriangle(hx + hw - 2, top + 1, hx + hw, top + 1, hx + hw + 1, top - 4,
                        L.has("crown") ? kWhite : L.accent);
    }
    if (L.has("crown")) {
        Rgba g{250, 204, 40, 255};
        im.fillRect(hx + 1, top - 2, hw - 2, 2, g);
        for (int i = 0; i < 3; ++i) {
            // Points two wide with a one-pixel gap, at columns 8, 11 and 14, exactly span the
            // eight-pixel band.
            im.fillRect(hx + 1 + i * 3, top - 4, 2, 2, g);
        }
        im.set(12, top - 1, {220, 30, 60, 255});
    }
}

// ---- creatures ---------------------------------------------------------------------------
void eyes(Image& im, float cx, float cy, int facing, float gap, Rgba c, int size = 2)
{
    // An eye is size - 1 wide and size high, so size 3 gives 2 by 3. The front view places a pair
    // at gap on both sides of cx; the side view draws one, shifted to the left.
    if (facing == 0) {
        im.fillRect(int(cx - gap), int(cy), size - 1, size, c);
        im.fillRect(int(cx + gap), int(cy), size - 1, size, c);
    } else {
        im.fillRect(int(cx - gap - 1), int(cy), size - 1, size, c);
    }
}

// y is the top row of the crown's band, with the points rising two rows above it, so callers pass
// a row near the top of the head. Crown and horns are independent flags, and with neither nothing
// is drawn.
void crownOn(Image& im, const CharacterLook& L, int cx, int y)
{
    if (L.has("crown")) {
        Rgba g{250, 204, 40, 255};
        im.fillRect(cx - 4, y, 9, 2, g);
        for (int i = 0; i < 3; ++i) {
            im.fillRect(cx - 4 + i * 4, y - 2, 1, 2, g);
        }
    }
    if (L.has("horns")) {
        im.fillTriangle(cx - 6, y + 2, cx - 3, y + 2, cx - 6, y - 3, L.accent);
        im.fillTriangle(cx + 3, y + 2, cx + 6, y + 2, cx + 6, y - 3, L.accent);
    }
}

void slime(Image& im, const CharacterLook& L, int facing, int step)
{
    float s = L.has("big") ? 1.25f : 1.0f;
    // Squash and stretch: the width shrinks 10, 9, 8 while the height grows 6, 7, 8. Deriving cy
    // from ry keeps the underside on row 30 in each step.
    float rx = (step == 0 ? 10.0f : step == 1 ? 9.0f : 8.0f) * s;
    float ry = (step == 0 ? 6.0f : step == 1 ? 7.0f : 8.0f) * s;
    float cy = 30 - ry;
    im.fillEllipse(12, cy, rx, ry, L.main);
    // Flattens the round underside so the body rests on the ground: at step 1 in normal size it
    // fills rows 28 and 29 from column 4, 16 pixels wide.
    im.fillRect(int(12 - rx + 1), int(cy + ry - 2), int(2 * rx - 2), 2, dark(L.main));
    im.fillEllipse(12, cy - ry * 0.1f, rx * 0.8f, ry * 0.7f, mix(L.main, L.second, 0.3f));
    im.fillEllipse(facing == 0 ? 8.5f : 7.5f, cy - ry * 0.45f, 2.0f, 1.5f, L.second);
    im.set(facing == 0 ? 8 : 7, int(cy - ry * 0.5f), kWhite);
    eyes(im, facing == 0 ? 12 : 10, cy - 1, facing, 3, kEye, 3);
    im.fillRect(facing == 0 ? 11 : 8, int(cy + 2), 3, 1, dark(L.main));
    crownOn(im, L, 12, int(cy - ry - 1));
}

void ghost(Image& im, const CharacterLook& L, int facing, int step)
{
    int bob = step - 1;
    float s = L.has("big") ? 1.2f : 1.0f;
    Rgba body = withAlpha(L.main, 225);
    float cy = 12 + bob;
    im.fillCircle(12, cy, 8 * s, body);
    for (int y = 0; y < 14; ++y) {
        // The half width tapers from 8 in the first row to 1.5 in the last at normal size, which
        // turns the round head into a tail.
        float w = 8 * s * (1 - y / 16.0f);
        // The row and the step both feed the sine, so the ripple travels along the tail between
        // frames. In the side view the extra term trails the tail to the right, up to 3.9 pixels
        // in the last row, behind a ghost that looks left.
        float sway = std::sin((y + step * 2) * 0.7f) * 1.5f + (facing == 1 ? y * 0.3f : 0);
        im.fillRect(int(12 - w + sway), int(cy + y), int(2 * w), 1, body);
    }
    im.fillCircle(9, cy - 3, 2.5f, withAlpha(L.second, 200));
    eyes(im, facing == 0 ? 12 : 10, cy - 1, facing, 3,
         L.has("horns") || L.has("big") ? L.accent : kEye, 3);
    im.fillEllipse(facing == 0 ? 12 : 9, cy + 4, 2, 1.5f, kEye);
    // Little arms.
    im.fillEllipse(3, cy + 4 - bob, 2.5f, 1.5f, body);
    im.fillEllipse(21, cy + 4 + bob, 2.5f, 1.5f, body);
    crownOn(im, L, 12, int(cy - 8 * s - 1));
}

void flame(Image& im, const CharacterLook& L, int facing, int step)
{
    float s = L.has("big") ? 1.2f : 1.0f;
    float sway = (step - 1) * 2.0f;
    // A drop is a circle resting on row 29 with a triangle rising from its middle; w is the radius
    // and h the height of the tip above the base. Only the tip takes the sway, so the flame leans
    // while its foot stays still.
    auto drop = [&](float w, float h, Rgba c) {
        float base = 29;
        im.fillEllipse(12, base - w, w, w, c);
        im.fillTriangle(12 - w, base - w, 12 + w, base - w, 12 + sway, base - h, c);
    };
    // The layers go from large to small because each covers the middle of the one before. Only the
    // outer one changes height with the step: 30, 29 and 28 at normal size.
    drop(9 * s, 30 * s - step, L.main);
    drop(6.5f * s, 22 * s, L.second);
    drop(3.5f * s, 13 * s, light(L.second));
    // An accent equal to the file's white is replaced by the dark eye colour, since white eyes
    // would hardly show against the light inner flame.
    eyes(im, facing == 0 ? 12 : 10, 19, facing, 3, L.accent == kWhite ? kEye : L.accent, 3);
    im.fillRect(facing == 0 ? 11 : 8, 23, 3, 1, kEye);
    crownOn(im, L, 12 + int(sway), 4);
}

void golem(Image& im, const CharacterLook& L, int facing, int step)
{
    int sw = step - 1;
    bool big = L.has("big");
    // 16 is the widest body that fits: with x0 = 4 the arms take columns 0 to 3 and 20 to 23, the
    // full width of the frame.
    int w = big ? 16 : 14;
    int x0 = 12 - w / 2;
    // The comparison counts as 0 or 1, so on one stride this leg is a row shorter and on the other
    // stride its partner is.
    im.fillRect(x0 + 1, 24, 4, 7 - (sw < 0), dark(L.main));
    im.fillRect(x0 + w - 5, 24, 4, 7 - (sw > 0), dark(L.main));
    im.fillRect(x0, 11, w, 14, L.main);
    im.fillRect(x0, 11, w, 2, L.second);
    im.line(x0 + 3, 14, x0 + 6, 19, dark(L.main));
    im.line(x0 + w - 4, 16, x0 + w - 6, 22, dark(L.main));
    // Arms.
    im.fillRect(x0 - 4, 12 + sw, 4, 11, L.main);
    im.fillRect(x0 + w, 12 - sw, 4, 11, L.main);
    im.fillRect(x0 - 4, 21 + sw, 4, 3, L.second);
    im.fillRect(x0 + w, 21 - sw, 4, 3, L.second);
    // Head.
    im.fillRect(8, 3, 8, 8, L.second);
    im.fillRect(8, 3, 8, 2, light(L.second));
    if (facing == 0) {
        im.fillRect(9, 6, 6, 2, {20, 20, 24, 255});
        im.set(10, 6, L.accent);
        im.set(13, 6, L.accent);
    } else {
        im.fillRect(8, 6, 3, 2, {20, 20, 24, 255});
        im.set(8, 6, L.accent);
    }
    im.fillCircle(12, 18, 2, L.accent);
    crownOn(im, L, 12, 1);
}

void ant(Image& im, const CharacterLook& L, int facing, int step)
{
    int sw = step - 1;
    Rgba legs = dark(L.main);
    if (facing == 0) {
        for (int i = 0; i < 3; ++i) {
            int y = 19 + i * 3;
            // Neighbouring legs move in opposite directions, and so do the two legs of a pair, so
            // at each stride three feet are up and three are down.
            im.line(9, y, 3, y + 3 + (i % 2 ? sw : -sw), legs);
            im.line(14, y, 20, y + 3 + (i % 2 ? -sw : sw), legs);
        }
        im.fillEllipse(12, 22, 5, 6, L.main);
        im.fillEllipse(12, 13, 6, 5, L.second);
        im.line(9, 9, 6, 3, legs);
        im.line(14, 9, 17, 3, legs);
        eyes(im, 12, 12, 0, 3, L.accent, 3);
        im.line(10, 17, 9, 19, kEye);
        im.line(13, 17, 14, 19, kEye);
    } else {
        for (int i = 0; i < 3; ++i) {
            int x = 9 + i * 3;
            // From the side three legs are drawn and their feet swing along the ground instead: at
            // step 2 the first foot is at column 5 and the second at 12.
            im.line(x, 23, x - 2 + (i % 2 ? sw : -sw) * 2, 30, legs);
        }
        im.fillEllipse(17, 21, 6, 5, L.main);
        im.fillEllipse(11, 22, 3, 3, L.second);
        im.fillEllipse(6, 18, 4.5f, 4, L.second);
        im.line(5, 14, 2, 8, legs);
        im.set(4, 17, L.accent);
        im.set(3, 17, L.accent);
        im.line(2, 21, 1, 23, kEye);
    }
    // The head is in a different place in each view, central from the front and low on the left
    // from the side, so the crown moves with it.
    crownOn(im, L, facing == 0 ? 12 : 6, facing == 0 ? 6 : 12);
}

void spider(Image& im, const CharacterLook& L, int facing, int step)
{
    int sw = step - 1;
    float s = L.has("big") ? 1.2f : 1.0f;
    Rgba legs = mix(L.main, L.second, 0.5f); // lighter than the body so the legs show
    for (int i = 0; i < 4; ++i) {
        int y = 18 + i * 2;
        int lift = (i % 2 ? sw : -sw);
        // Each leg has two segments, up to a knee and down to a foot. Only the knee takes the
        // lift, and both segments must use the same value or the leg breaks apart; the feet stay
        // planted.
        im.thickLine(10, y, 3, y - 4 + lift, 1.5f, legs);
        im.thickLine(3, y - 4 + lift, 1, 29 - i, 1.5f, legs);
        im.thickLine(13, y, 20, y - 4 - lift, 1.5f, legs);
        im.thickLine(20, y - 4 - lift, 22, 29 - i, 1.5f, legs);
    }
    // Painted after the legs so that the body hides where they start.
    im.fillEllipse(12, 17, 8 * s, 7 * s, L.main);
    im.fillEllipse(12, 14, 4 * s, 3 * s, L.second);
    im.fillEllipse(facing == 0 ? 12 : 9, 23, 4, 3, dark(L.main));
    for (int i = 0; i < 4; ++i) {
        im.set((facing == 0 ? 10 : 7) + i, 22 + (i % 2), L.accent);
    }
}

void beast(Image& im, const CharacterLook& L, int facing, int step)
{
    int sw = step - 1;
    float s = L.has("big") ? 1.15f : 1.0f;
    if (facing == 0) {
        im.fillEllipse(12, 21, 8 * s, 7 * s, L.main);
        // The front legs shorten in turn on the strides. The chest and head follow later, so they
        // cover the upper parts.
        im.fillRect(6, 25, 3, 6 - (sw < 0), dark(L.main));
        im.fillRect(15, 25, 3, 6 - (sw > 0), dark(L.main));
        im.fillEllipse(12, 22, 4, 5, L.second);
        im.fillCircle(12, 12, 6 * s, L.main);
        im.fillTriangle(6, 9, 9, 7, 6, 2, L.main);
        im.fillTriangle(18, 9, 15, 7, 18, 2, L.main);
        im.fillEllipse(12, 15, 3, 2.5f, L.second);
        im.fillRect(11, 13, 2, 1, kEye);
        eyes(im, 12, 10, 0, 3, L.accent, 2);
    } else {
        im.thickLine(20, 17, 23, 12 + sw, 2, L.main);
        im.fillEllipse(13, 19, 8 * s, 5 * s, L.main);
        im.fillEllipse(13, 21, 6, 2.5f, L.second);
        // The far front and near rear legs share one sign, the other two the opposite, giving a
        // diagonal trot: at step 2 the columns are 9, 7, 14 and 20. The darker pair is the far
        // side.
        im.fillRect(7 + 2 * sw, 22, 3, 9, dark(L.main));
        im.fillRect(9 - 2 * sw, 22, 3, 9, L.main);
        im.fillRect(16 - 2 * sw, 22, 3, 9, dark(L.main));
        im.fillRect(18 + 2 * sw, 22, 3, 9, L.main);
        im.fillCircle(6, 13, 5 * s, L.main);
        im.fillTriangle(6, 9, 10, 9, 9, 3, L.main);
        im.fillEllipse(2.5f, 15, 3, 2, L.second);
        im.set(0, 14, kEye);
        im.set(4, 12, L.accent);
        im.set(5, 12, L.accent);
    }
    if (L.has("horns")) {
        im.fillTriangle(7, 8, 9, 8, 5, 1, kWhite);
        im.fillTriangle(15, 8, 17, 8, 19, 1, kWhite);
    }
}

void squid(Image& im, const CharacterLook& L, int facing, int step)
{
    int bob = step - 1;
    im.fillTriangle(12, 1 + bob, 4, 16 + bob, 20, 16 + bob, L.main);
    im.fillEllipse(12, 16 + bob, 8, 4, L.main);
    im.fillTriangle(12, 1 + bob, 6, 8 + bob, 18, 8 + bob, L.second);
    for (int i = 0; i < 5; ++i) {
        float x = 5 + i * 3.5f;
        for (int y = 0; y < 11; ++y) {
            // Adding the tentacle number to the phase keeps neighbours from waving in unison, and
            // the step moves the wave along. The rows themselves shift with bob, so the tentacles
            // stay joined to the body.
            float dx = std::sin((y + step * 3 + i) * 0.6f) * 1.2f;
            im.fillRect(int(x + dx), 18 + bob + y, 2, 1, y % 3 == 2 ? L.second : L.main);
        }
    }
    eyes(im, facing == 0 ? 12 : 10, 13 + bob, facing, 3, L.accent, 3);
}

void crab(Image& im, const CharacterLook& L, int facing, int step)
{
    int sw = step - 1;
    for (int i = 0; i < 3; ++i) {
        im.line(6, 22 + i, 2, 29 + (i % 2 ? sw : -sw), dark(L.main));
        im.line(17, 22 + i, 21, 29 + (i % 2 ? -sw : sw), dark(L.main));
    }
    im.fillEllipse(12, 21, 9, 6, L.main);
    im.fillEllipse(12, 19, 6, 3, L.second);
    // The claws rise and fall in opposition. Arm end, pincer and highlight share the same sw term;
    // changing one alone would separate them.
    im.thickLine(4, 20, 3, 12 + sw, 2, L.main);
    im.thickLine(20, 20, 21, 12 - sw, 2, L.main);
    im.fillCircle(3, 10 + sw, 3, L.main);
    im.fillCircle(21, 10 - sw, 3, L.main);
    im.set(3, 8 + sw, L.second);
    im.set(21, 8 - sw, L.second);
    im.line(10, 16, 9, 12, dark(L.main));
    im.line(14, 16, 15, 12, dark(L.main));
    im.fillRect(facing == 0 ? 8 : 7, 11, 2, 2, kEye);
    im.fillRect(facing == 0 ? 14 : 11, 11, 2, 2, kEye);
}

void frog(Image& im, const CharacterLook& L, int facing, int step)
{
    // Negative values lift the body: 2 rows at step 0, none at step 1 and 1 at step 2. The feet
    // below leave hop out, so they stay on the ground while body and eyes rise.
    int hop = step == 1 ? 0 : step == 0 ? -2 : -1;
    if (step == 2) {
        im.fillEllipse(12, 29, 6, 1.5f, shade(L.main, 0.5f)); // landing splash of the hop
    }
    im.fillEllipse(5, 28, 4, 2.5f, dark(L.main));
    im.fillEllipse(19, 28, 4, 2.5f, dark(L.main));
    im.fillEllipse(12, 22 + hop, 9, 7, L.main);
    im.fillEllipse(12, 25 + hop, 6, 4, L.second);
    im.fillCircle(7, 15 + hop, 3.5f, L.main);
    im.fillCircle(17, 15 + hop, 3.5f, L.main);
    im.fillCircle(7, 15 + hop, 2, kWhite);
    im.fillCircle(17, 15 + hop, 2, kWhite);
    im.fillRect(facing == 0 ? 7 : 6, 15 + hop, 1, 2, kEye);
    im.fillRect(facing == 0 ? 17 : 16, 15 + hop, 1, 2, kEye);
    im.fillRect(8, 21 + hop, 8, 1, dark(L.main));
}

void snake(Image& im, const CharacterLook& L, int facing, int step)
{
    int sw = step - 1;
    im.fillEllipse(12, 27, 9, 3.5f, dark(L.main));
    im.fillEllipse(12, 23, 7, 3, L.main);
    im.fillEllipse(12, 23, 4, 1.5f, L.second);
    for (int y = 0; y < 10; ++y) {
        // The neck bends by a sine that moves with the step and also shifts sideways by sw. The
        // head uses that same shift, so it stays over the neck, while the coils stay still.
        float x = 12 + std::sin((y + step * 2) * 0.5f) * 2.0f + sw;
        im.fillRect(int(x) - 2, 11 + y, 4, 1, y % 4 == 0 ? L.second : L.main);
    }
    float hx = 12 + sw + (facing == 1 ? -2 : 0);
    im.fillEllipse(hx, 9, 5, 3.5f, L.main);
    eyes(im, hx, 8, facing, 2, L.accent, 2);
    im.line(int(hx) - (facing == 0 ? 0 : 4), 12, int(hx) - (facing == 0 ? 0 : 6), 14,
            {230, 40, 40, 255});
    // Because of this test a crown shows on a snake only together with horns.
    if (L.has("horns")) {
        crownOn(im, L, int(hx), 6);
    }
}

void bird(Image& im, const CharacterLook& L, int facing, int step)
{
    // Moves just the outer wing tips, through rows 9, 13 and 17. The wings are drawn before the
    // body, which hides their inner edge.
    int flap = (step - 1) * 4;
    im.fillRect(9, 26, 1, 4, {230, 150, 40, 255});
    im.fillRect(14, 26, 1, 4, {230, 150, 40, 255});
    im.fillTriangle(6, 17, 0, 13 + flap, 3, 23, L.second);
    im.fillTriangle(18, 17, 24, 13 + flap, 21, 23, L.second);
    im.fillEllipse(12, 19, 7, 8, L.main);
    im.fillEllipse(12, 22, 4, 5, light(L.main));
    im.fillCircle(12, 10, 5, L.main);
    eyes(im, facing == 0 ? 12 : 10, 9, facing, 2, kEye, 2);
    if (facing == 0) {
        im.fillTriangle(10, 12, 14, 12, 12, 15, {240, 140, 30, 255});
    } else {
        im.fillTriangle(7, 10, 7, 13, 3, 12, {240, 140, 30, 255});
    }
}

// Takes the look by value because it edits it before reusing human(). The family stays "lizard",
// which switches off the hair and the parts meant for humans, and the skin becomes the main colour
// so that head and hands match the body.
void lizard(Image& im, CharacterLook L, int facing, int step)
{
    L.flags.insert("tail");
    L.skin = L.main;
    L.hair = L.main;
    human(im, L, facing, step);
    // A snout and a crest.
    if (facing == 0) {
        // Repeats the bob of human(), so the snout and crest dip with the head on the strides.
        im.fillRect(10, 10 + (step == 1 ? 0 : 1), 4, 3, L.second);
    } else {
        im.fillRect(4, 9 + (step == 1 ? 0 : 1), 4, 3, L.main);
        im.set(4, 9 + (step == 1 ? 0 : 1), kEye);
    }
    im.fillRect(11, 2 + (step == 1 ? 0 : 1), 2, 3, L.accent);
}
} // namespace

Image CharacterPainter::frame(const CharacterLook& look, int facing, int step)
{
    Image im(kWidth, kHeight);
    const std::string& f = look.family;
    if (f == "slime") {
        slime(im, look, facing, step);
    } else if (f == "ghost") {
        ghost(im, look, facing, step);
    } else if (f == "flame") {
        flame(im, look, facing, step);
    } else if (f == "golem") {
        golem(im, look, facing, step);
    } else if (f == "ant") {
        ant(im, look, facing, step);
    } else if (f == "spider") {
        spider(im, look, facing, step);
    } else if (f == "beast") {
        beast(im, look, facing, step);
    } else if (f == "squid") {
        squid(im, look, facing, step);
    } else if (f == "crab") {
        crab(im, look, facing, step);
    } else if (f == "frog") {
        frog(im, look, facing, step);
    } else if (f == "snake") {
        snake(im, look, facing, step);
    } else if (f == "bird") {
        bird(im, look, facing, step);
    } else if (f == "lizard") {
        lizard(im, look, facing, step);
    } else {
        // A family name that matches none of the above is drawn as an upright figure, so a
        // misspelt family does not fail.
        human(im, look, facing, step);
    }
    // The outline comes after the whole figure is painted, so it follows the finished silhouette,
    // and before the aura, which then lies outside it.
    im.outline({28, 22, 30, 255});
    if (look.has("glow") && look.has("big")) {
        // Bosses carry a faint aura of their accent colour.
        Image aura(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Marks transparent pixels that touch the figure on one of four sides. Writing to
                // a separate image keeps new aura pixels from counting as neighbours and spreading
                // further. At the borders this reads one pixel outside the frame, so Image::get()
                // must accept such coordinates.
                if (im.get(x, y).a == 0 && (im.get(x - 1, y).a || im.get(x + 1, y).a ||
                                            im.get(x, y - 1).a || im.get(x, y + 1).a)) {
                    aura.set(x, y, withAlpha(look.accent, 110));
                }
            }
        }
        aura.blit(im, 0, 0);
        return aura;
    }
    return im;
}

Image CharacterPainter::fallen(const CharacterLook& look, int stars)
{
    // Starts from the finished front view at step 1, so the outline and any aura are already part
    // of what gets flattened or turned.
    Image standing = frame(look, 0, 1);
    if (look.family != "human" && look.family != "lizard") {
        // Creatures collapse flat instead of lying on their backs.
        Image flat(kWidth, kHeight);
        for (int y = 0; y < kHeight / 2; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Keeps every second row and puts it in the lower half, so the creature looks
                // squashed on the ground: source row 20 lands on row 26.
                flat.set(x, kHeight / 2 + y, standing.get(x, y * 2));
            }
        }
        standing = flat;
        Image out = flat;
        for (int i = 0; i < stars; ++i) {
            // Stars sit at columns 4, 11 and 18 and alternate between rows 10 and 13, above the
            // flattened body. Each is a centre pixel with four arms.
            int sx = 4 + i * 7, sy = 10 + (i % 2) * 3;
            Rgba c{255, 240, 90, 255};
            out.set(sx, sy, c);
            out.set(sx - 1, sy, c);
            out.set(sx + 1, sy, c);
            out.set(sx, sy - 1, c);
            out.set(sx, sy + 1, c);
        }
        return out;
    }
    // Rotate a quarter turn (head to the left) and shrink to 3/4 so the figure fits the width.
    Image out(kWidth, kHeight);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 24; ++x) {
            // For each target pixel the source is looked up, so no holes appear. Target column 0
            // reads source row 0, which puts the head on the left, and target row 0 reads source
            // column 23. Plain sampling keeps the pixel edges hard.
            int sx = standing.width() - 1 - (y * 24 / 18);
            int sy = x * 32 / 24;
            out.set(x, kHeight - 18 + y, standing.get(sx, sy));
        }
    }
    for (int i = 0; i < stars; ++i) {
        int sx = 3 + i * 6, sy = 10 + (i % 2) * 3;
        Rgba c{255, 240, 90, 255};
        out.set(sx, sy, c);
        out.set(sx - 1, sy, c);
        out.set(sx + 1, sy, c);
        out.set(sx, sy - 1, c);
        out.set(sx, sy + 1, c);
    }
    return out;
}

Image CharacterPainter::block(const CharacterLook& look)
{
    // Three columns, one per step, and four rows: front, left, the left view drawn again with the
    // extra blit argument, and fallen. Code that cuts up the sheet depends on this order.
    Image b(3 * kWidth, 4 * kHeight);
    for (int step = 0; step < 3; ++step) {
        Image front = frame(look, 0, step);
        Image left = frame(look, 1, step);
        b.blit(front, step * kWidth, 0);
        b.blit(left, step * kWidth, kHeight);
        b.blit(left, step * kWidth, 2 * kHeight, true);
        // The fallen pose is the same in all three columns; only the number of stars changes, from
        // one to three.
        b.blit(fallen(look, step + 1), step * kWidth, 3 * kHeight);
    }
    return b;
}
