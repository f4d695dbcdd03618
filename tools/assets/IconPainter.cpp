/*
 * Paints icons from simple shapes at fixed or scaled coordinates, keeping no state between calls.
 * Equipment is built in layers: rarity and variant choose a metal, a weapon or armour shape is
 * drawn in it, and gem, outline and sparkles follow. Empty slots, attack icons and two of the
 * skill buttons reuse those equipment pictures. Other icons are chosen by words found in their
 * name, with a coloured badge as the last resort, so a name always yields a picture.
 */
#include "tools/assets/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/AssetOutput.h"

namespace {
// Also serves as a marker: emptySlot recognises edge pixels by this exact colour, so no shape
// should be filled with it.
constexpr Rgba kOutline{26, 20, 24, 255};
constexpr Rgba kWood{130, 84, 44, 255};

struct Metal
{
    // A gem colour with alpha 0 means that the metal carries no gem.
    Rgba base, light, gem;
};

Metal metalFor(int rarity, int variant)
{
    static const Metal metals[4] = {
        {{176, 112, 64, 255}, {232, 176, 120, 255}, {0, 0, 0, 0}},         // bronze
        {{150, 160, 176, 255}, {226, 232, 240, 255}, {60, 120, 255, 255}}, // iron
        {{90, 200, 150, 255}, {210, 255, 230, 255}, {255, 60, 90, 255}},   // hero
        {{236, 180, 40, 255}, {255, 244, 170, 255}, {200, 40, 255, 255}},  // dragon scale
    };
    // Rarities outside 0 to 3 get the nearest metal.
    Metal m = metals[std::clamp(rarity, 0, 3)];
    // Variants 0 to 4 scale the base colour by 0.88, 0.94, 1.0, 1.06 and 1.12. Light and gem
    // colours stay fixed, so the rarity remains recognisable.
    float f = 1.0f + ((variant % 5) - 2) * 0.06f;
    m.base = shade(m.base, f);
    return m;
}

void gem(Image& im, float x, float y, float r, Rgba c)
{
    if (c.a == 0) {
        return;
    }
    im.fillCircle(x, y, r, c);
    // The white glint sits half a radius up and left: a gem at (12, 7) with radius 2.5 gets it at
    // pixel (10, 5).
    im.set(static_cast<int>(x - r / 2), static_cast<int>(y - r / 2), {255, 255, 255, 255});
}

void sparkle(Image& im, int x, int y)
{
    Rgba w{255, 255, 230, 255};
    im.set(x, y, w);
    im.set(x - 1, y, w);
    im.set(x + 1, y, w);
    im.set(x, y - 1, w);
    im.set(x, y + 1, w);
}

// Weapons lie on the diagonal, grip at the lower left and tip at the upper right. Later strokes
// cover earlier ones, so blades come first and guards and grips go over their lower end. A
// category outside 1 to 6, including the 0 used for empty slots and the sword button, gives the
// plain sword.
void weapon(Image& im, int category, const Metal& m, int rarity)
{
    switch (category) {
    case 1: // rod
        im.thickLine(5, 20, 17, 8, 2, kWood);
        // The orb takes the gem colour, or the light metal tone for bronze, which has no gem. This
        // is why item() adds no second gem to a rod.
        im.fillCircle(18, 6, 3.5f, m.gem.a ? m.gem : m.light);
        im.fillCircle(17, 5, 1.2f, {255, 255, 255, 255});
        im.ring(18, 6, 3.5f, 4.8f, m.base);
        break;
    case 2: // dagger
        im.fillTriangle(11, 13, 14, 16, 20, 4, m.light);
        im.thickLine(12.5f, 14.5f, 19, 5.5f, 1, m.base);
        im.thickLine(9, 12, 15, 18, 2, m.base);
        im.thickLine(6, 19, 11, 15, 2.5f, kWood);
        break;
    case 3: // two-handed sword
        im.fillTriangle(7, 15, 10, 18, 22, 2, m.light);
        im.thickLine(8.5f, 16.5f, 21, 3, 1.2f, m.base);
        im.thickLine(4, 13, 12, 21, 2.5f, m.base);
        im.thickLine(2, 22, 7, 17, 3, kWood);
        break;
    case 4: // axe
        im.thickLine(5, 21, 17, 5, 2, kWood);
        im.fillEllipse(17, 8, 6, 5, m.base);
        im.fillEllipse(19, 7, 4, 4, m.light);
        break;
    case 5: // spear
        im.thickLine(3, 21, 17, 7, 1.6f, kWood);
        im.fillTriangle(15, 6, 18, 9, 22, 2, m.light);
        im.thickLine(14, 8, 16, 10, 2, m.base);
        break;
    case 6: // bow
        // Twelve chords of 0.15 radians approximate an arc of radius 14 around (5, 19). The sine
        // is subtracted because y grows downwards. From rarity 2 on the stave is metal instead of
        // wood.
        for (int i = 0; i < 12; ++i) {
            float a0 = -0.9f + i * 0.15f, a1 = a0 + 0.15f;
            im.thickLine(5 + 14 * std::cos(a0 + 0.8f), 19 - 14 * std::sin(a0 + 0.8f),
                         5 + 14 * std::cos(a1 + 0.8f), 19 - 14 * std::sin(a1 + 0.8f), 2.2f,
                         rarity >= 2 ? m.base : kWood);
        }
        im.line(5 + 14 * std::cos(-0.1f) - 1, 19 - 14 * std::sin(-0.1f), 5 + 14 * std::cos(1.9f),
                19 - 14 * std::sin(1.9f), {230, 230, 220, 255});
        break;
    default: // sword
        im.fillTriangle(9, 13, 12, 16, 21, 3, m.light);
        im.thickLine(10.5f, 14.5f, 20, 4, 1, m.base);
        im.thickLine(6, 11, 13, 18, 2.2f, m.base);
        im.thickLine(4, 20, 8, 16, 2.5f, kWood);
        break;
    }
}

// The type numbers are those of the slot list in FixedSets. Type 6 and unknown types fall through
// to the ring.
void armourPiece(Image& im, int type, const Metal& m)
{
    switch (type) {
    case 1: // body armour
        im.fillRect(6, 5, 12, 15, m.base);
        im.fillRect(3, 5, 4, 6, m.light);
        im.fillRect(17, 5, 4, 6, m.light);
        im.fillRect(9, 4, 6, 3, {30, 24, 28, 0});
        im.fillRect(10, 4, 4, 2, {0, 0, 0, 0});
        im.fillRect(7, 8, 10, 1, m.light);
        im.fillRect(11, 9, 2, 10, shade(m.base, 0.8f));
        break;
    case 2: // helm
        // The ellipse forms the dome, and the rectangle squares off its lower half to the same 16
        // pixel width.
        im.fillEllipse(12, 12, 8, 8, m.base);
        im.fillRect(4, 12, 16, 7, m.base);
        im.fillRect(6, 13, 12, 2, {30, 26, 34, 255});
        im.fillRect(11, 4, 2, 12, m.light);
        im.fillRect(4, 18, 16, 2, m.light);
        break;
    case 3: // boots
        im.fillRect(5, 5, 5, 13, m.base);
        im.fillRect(5, 16, 9, 4, m.base);
        // The second boot uses a darker shade so that the two stay apart at this size.
        im.fillRect(13, 6, 5, 11, shade(m.base, 0.8f));
        im.fillRect(13, 15, 8, 4, shade(m.base, 0.8f));
        im.fillRect(5, 7, 5, 1, m.light);
        im.fillRect(13, 8, 5, 1, m.light);
        break;
    case 4: // gloves
        im.fillRect(6, 9, 10, 9, m.base);
        for (int i = 0; i < 4; ++i) {
            // Fingers start at x = 6, 8, 11 and 13: the (i > 1) term opens a one pixel gap in the
            // middle. The outer two begin one pixel lower, and all four reach into the palm that
            // starts at y = 9.
            im.fillRect(6 + i * 2 + (i > 1), 4 + (i == 0 || i == 3), 2, 6, m.base);
        }
        im.fillRect(15, 11, 4, 3, m.base);
        im.fillRect(6, 17, 10, 3, m.light);
        break;
    case 5: // shield
        im.fillRect(5, 4, 14, 9, m.base);
        // The point starts on the last row of the rectangle above, so no gap shows between the two
        // parts.
        im.fillTriangle(5, 12, 19, 12, 12, 21, m.base);
        im.fillRect(11, 5, 2, 13, m.light);
        im.fillRect(6, 8, 12, 2, m.light);
        break;
    default: // accessory: a ring or amulet
        // Centred below the middle to leave room for the gem that item() sets at (12, 7), on the
        // ring's upper edge.
        im.ring(12, 14, 5, 7.5f, m.base);
        im.ring(12, 14, 6.5f, 7.5f, m.light);
        break;
    }
}

// Finds w anywhere in s, also inside a longer word, and is case-sensitive. The order of the tests
// in badge() and named() therefore decides which word wins.
bool has(const std::string& s, const char* w)
{
    return s.find(w) != std::string::npos;
}

// The upper half of a question mark: an open ring from the left round to the bottom.
void arcSymbol(Image& im, float cx, float cy, float r, Rgba c, float s)
{
    // Sixteen steps of 0.2454 radians make 225 degrees. With y growing downwards, the stroke
    // starts at the left, passes over the top and stops at the lower right.
    for (int i = 0; i < 16; ++i) {
        float a0 = 3.1416f + i * 0.2454f, a1 = a0 + 0.2454f;
        im.thickLine(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                     cy + r * std::sin(a1), 2 * s, c);
    }
}

// A round badge for buffs, auras and skills: its colour and symbol come from the words of the
// name; "down", "weaken", "poison" and other harmful words get a dark badge.
void badge(Image& im, const std::string& name, float cx, float cy, float r)
{
    // Harmful names get a darker colour here and, if no symbol of their own matches, an arrow
    // pointing down at the end.
    bool harmful = has(name, "down") || has(name, "weaken") || has(name, "poison") ||
                   has(name, "venom") || has(name, "stagger") || has(name, "stun") ||
                   has(name, "slow") || has(name, "death") || has(name, "break") ||
                   has(name, "freeze") || has(name, "sleep");
    // The first matching word decides, so "atk_down" is the red of "atk", darkened afterwards. A
    // name without a known word takes its colour from three parts of its hash; each channel lies
    // between 80 and 229, and the same name keeps the same colour.
    Rgba c = has(name, "atk") || has(name, "berserk") || has(name, "pow") ? Rgba{220, 70, 40, 255}
             : has(name, "def") || has(name, "barrier") || has(name, "guard") || has(name, "armor")
                 ? Rgba{60, 110, 220, 255}
             : has(name, "hp") || has(name, "regene") || has(name, "heal") ? Rgba{60, 190, 90, 255}
             : has(name, "poison") || has(name, "venom")                   ? Rgba{120, 170, 40, 255}
             : has(name, "freeze") || has(name, "ice")                     ? Rgba{90, 180, 240, 255}
             : has(name, "holy")                                           ? Rgba{240, 200, 60, 255}
             : has(name, "dark") || has(name, "death")                     ? Rgba{110, 50, 150, 255}
             : has(name, "taunt")                                          ? Rgba{240, 130, 30, 255}
             : has(name, "resist")                       ? Rgba{150, 110, 200, 255}
             : has(name, "slow") || has(name, "stagger") ? Rgba{150, 150, 100, 255}
             : has(name, "samon") || has(name, "summon") ? Rgba{200, 60, 160, 255}
             : has(name, "magic")                        ? Rgba{120, 70, 210, 255}
             : has(name, "shot")
                 ? Rgba{70, 150, 70, 255}
                 : Rgba{uint8_t(80 + fnv1a(name) % 150), uint8_t(80 + (fnv1a(name) >> 8) % 150),
                        uint8_t(80 + (fnv1a(name) >> 16) % 150), 255};
    if (harmful) {
        c = mix(c, Rgba{40, 20, 50, 255}, 0.35f);
    }
    // The darker full disc stays visible as a rim around the smaller one painted over it.
    im.fillCircle(cx, cy, r, shade(c, 0.55f));
    im.fillCircle(cx, cy, r * 0.84f, c);
    im.fillEllipse(cx - r * 0.3f, cy - r * 0.45f, r * 0.35f, r * 0.2f,
                   withAlpha({255, 255, 255, 255}, 90));
    Rgba w{255, 255, 255, 255};
    // Symbols are designed for a badge of radius 10 and scaled by s: a 32 x 32 icon has radius 15,
    // so s is 1.5.
    float s = r / 10;
    // Draws an arrow shifted sideways by ox. The sign d mirrors the head about the centre, and the
    // shaft goes on the opposite side. The minimum of 1 keeps the shaft visible on tiny badges.
    auto arrow = [&](bool up, float ox) {
        float d = up ? -1 : 1;
        im.fillTriangle(cx + ox - 3.5f * s, cy + d * 0.5f * s, cx + ox + 3.5f * s,
                        cy + d * 0.5f * s, cx + ox, cy + d * 5 * s, w);
        im.fillRect(int(cx + ox - 1.2f * s), int(up ? cy : cy - 4.5f * s),
                    std::max(1, int(2.4f * s)), std::max(1, int(4.5f * s)), w);
    };
    // The symbol is chosen separately from the colour and in a different order. "holy_resist"
    // takes the gold of "holy" but the shield of "resist", because the shield words are tested
    // first here.
    if (has(name, "barrier") || has(name, "ward") || has(name, "resist") || has(name, "def") ||
        has(name, "armor")) {
        im.fillRect(int(cx - 4 * s), int(cy - 5 * s), int(8 * s), int(5 * s), w);
        im.fillTriangle(cx - 4 * s, cy - 0.5f * s, cx + 4 * s, cy - 0.5f * s, cx, cy + 6 * s, w);
        im.fillRect(int(cx - 0.6f * s), int(cy - 4 * s), std::max(1, int(1.2f * s)), int(8 * s), c);
        // The crack goes over the finished shield, in a dark tone of the badge colour.
        if (has(name, "break")) {
            im.thickLine(cx - 3 * s, cy - 6 * s, cx + 2 * s, cy + 5 * s, 1.2f * s, shade(c, 0.4f));
        }
        if (has(name, "up") || has(name, "down")) {
            // The small arrow stands to the right of the shield; "up" wins if the name holds both
            // words.
            arrow(has(name, "up"), 5.5f * s);
        }
    } else if (has(name, "freeze") || has(name, "ice")) {
        // Three lines through the centre, 60 degrees apart, give the six arms of a snowflake.
        for (int i = 0; i < 3; ++i) {
            float a = i * 1.047f;
            im.thickLine(cx - 6 * s * std::cos(a), cy - 6 * s * std::sin(a),
                         cx + 6 * s * std::cos(a), cy + 6 * s * std::sin(a), 1.4f * s, w);
        }
    } else if (has(name, "poison") || has(name, "venom")) {
        // A circle with a triangle on top makes a drop; venom differs from poison by the hole in
        // the middle.
        im.fillCircle(cx, cy + 2 * s, 3.8f * s, w);
        im.fillTriangle(cx - 3.6f * s, cy + 1.5f * s, cx + 3.6f * s, cy + 1.5f * s, cx, cy - 6 * s,
                        w);
        if (has(name, "venom")) {
            im.fillCircle(cx, cy + 2 * s, 1.5f * s, c);
        }
    } else if (has(name, "death")) {
        im.fillCircle(cx, cy - 1.5f * s, 4.5f * s, w);
        im.fillRect(int(cx - 2.5f * s), int(cy + 2 * s), int(5 * s), int(3 * s), w);
        // The eyes are punched into the white skull by painting with the badge colour.
        im.fillCircle(cx - 1.8f * s, cy - 1.5f * s, 1.2f * s, c);
        im.fillCircle(cx + 1.8f * s, cy - 1.5f * s, 1.2f * s, c);
    } else if (has(name, "regene") || has(name, "heal") || has(name, "hp")) {
        // Adding 1 after the cut to an integer keeps the bars of the cross at least one pixel
        // thick on small badges.
        im.fillRect(int(cx - 1.5f * s), int(cy - 5 * s), int(3 * s) + 1, int(10 * s), w);
        im.fillRect(int(cx - 5 * s), int(cy - 1.5f * s), int(10 * s), int(3 * s) + 1, w);
        if (has(name, "aura")) {
            im.ring(cx, cy, 6.5f * s, 7.5f * s, w);
        }
    } else if (has(name, "holy")) {
        im.fillCircle(cx, cy, 3 * s, w);
        for (int i = 0; i < 8; ++i) {
            float a = i * 0.785f;
            im.thickLine(cx + 4.5f * s * std::cos(a), cy + 4.5f * s * std::sin(a),
                         cx + 6.5f * s * std::cos(a), cy + 6.5f * s * std::sin(a), 1.2f * s, w);
        }
    } else if (has(name, "dark")) {
        im.fillCircle(cx, cy, 5.5f * s, w);
        // A disc in the badge colour, shifted up and right, covers part of the white one and
        // leaves a crescent.
        im.fillCircle(cx + 2.5f * s, cy - 1.5f * s, 4.5f * s, c);
    } else if (has(name, "taunt")) {
        im.fillRect(int(cx - 1.3f * s), int(cy - 6 * s), int(2.6f * s) + 1, int(8 * s), w);
        im.fillCircle(cx, cy + 4.5f * s, 1.5f * s, w);
    } else if (has(name, "stagger") || has(name, "stun") || has(name, "sleep")) {
        // Three small crosses 120 degrees apart, the first straight above the centre.
        for (int i = 0; i < 3; ++i) {
            float a = i * 2.094f - 1.57f;
            float x = cx + 4 * s * std::cos(a), y = cy + 4 * s * std::sin(a);
            im.thickLine(x - 2 * s, y, x + 2 * s, y, 1.1f * s, w);
            im.thickLine(x, y - 2 * s, x, y + 2 * s, 1.1f * s, w);
        }
    } else if (has(name, "slow")) {
        // Two triangles whose tips meet in the centre form an hourglass.
        im.fillTriangle(cx - 4 * s, cy - 5 * s, cx + 4 * s, cy - 5 * s, cx, cy, w);
        im.fillTriangle(cx - 4 * s, cy + 5 * s, cx + 4 * s, cy + 5 * s, cx, cy, w);
    } else if (has(name, "berserk")) {
        im.fillTriangle(cx - 4 * s, cy + 5 * s, cx + 4 * s, cy + 5 * s, cx, cy - 6 * s, w);
        im.fillTriangle(cx - 2 * s, cy + 5 * s, cx + 2 * s, cy + 5 * s, cx, cy - 1 * s, c);
    } else if (has(name, "shot")) {
        im.thickLine(cx - 5 * s, cy + 5 * s, cx + 4 * s, cy - 4 * s, 1.2f * s, w);
        im.fillTriangle(cx + 5.5f * s, cy - 5.5f * s, cx + 1 * s, cy - 4 * s, cx + 4 * s,
                        cy - 1 * s, w);
    } else if (has(name, "magic")) {
        for (int i = 0; i < 5; ++i) {
            // Corners are 72 degrees apart, starting at the top, and each is joined to the one 144
            // degrees further on, which draws a five-pointed star in one loop.
            float a = -1.5708f + i * 1.2566f, b = a + 2.5133f;
            im.thickLine(cx + 5.5f * s * std::cos(a), cy + 5.5f * s * std::sin(a),
                         cx + 5.5f * s * std::cos(b), cy + 5.5f * s * std::sin(b), 1.1f * s, w);
        }
    } else if (has(name, "samon") || has(name, "summon")) {
        im.ring(cx, cy, 4.5f * s, 6 * s, w);
        im.ring(cx, cy, 1.5f * s, 2.5f * s, w);
    } else {
        // Reached by names without a symbol word. "atk_break", for example, is harmful through
        // "break" and so points down.
        bool down = has(name, "down") || has(name, "weaken") || harmful;
        arrow(!down, 0);
        if (has(name, "aura")) {
            im.ring(cx, cy, 6.5f * s, 7.5f * s, w);
        }
    }
}
} // namespace

// Type 0 is a weapon and uses the category; other types ignore it. The layers must keep their
// order: shape, gem, outline, sparkles.
Image IconPainter::item(int type, int category, int rarity, int variant)
{
    Image im(kItem, kItem);
    Metal m = metalFor(rarity, variant);
    if (type == 0) {
        weapon(im, category, m, rarity);
    } else {
        armourPiece(im, type, m);
    }
    if (rarity >= 1 && m.gem.a) {
        float gx = type == 0 ? 9 : type == 6 ? 12 : 12, gy = type == 0 ? 14 : type == 6 ? 7 : 12;
        if (type == 0 && (category == 1 || category == 6)) {
            // A negative position marks "no gem" for rods, which have their orb, and for bows.
            gx = -10;
        }
        // At rarity 1 just the accessory shows its gem, blue with radius 2.5 at (12, 7). From
        // rarity 2 on the other pieces have one too, such as a red one of radius 1.6 at (9, 14) on
        // a sword.
        if (gx > 0 && (rarity >= 2 || type == 6)) {
            gem(im, gx, gy, type == 6 ? 2.5f : 1.6f, m.gem);
        }
    }
    // Outlining comes before the sparkles so that they get no dark border.
    im.outline(kOutline);
    if (rarity >= 3) {
        sparkle(im, 19, 19);
        sparkle(im, 4, 4);
    } else if (rarity == 2) {
        sparkle(im, 20, 19);
    }
    return im;
}

Image IconPainter::emptySlot(int type)
{
    // Rarity 0 has neither gem nor sparkle, and variant 2 leaves the metal unshaded, so this is
    // the bare shape of the item. Its colours are discarded below; what counts is which pixels are
    // covered.
    Image shape = item(type, 0, 0, 2);
    Image im(kItem, kItem);
    for (int y = 0; y < kItem; ++y) {
        for (int x = 0; x < kItem; ++x) {
            if (shape.get(x, y).a > 0) {
                // Edge pixels become a stronger grey than the fill, and both stay translucent.
                bool edge = shape.get(x, y) == kOutline;
                im.set(x, y, edge ? Rgba{150, 150, 160, 200} : Rgba{90, 90, 100, 120});
            }
        }
    }
    return im;
}

// Tests run from top to bottom and the first match wins, so "gold_box" is drawn as a coin. The two
// exact file names stand for the fixed pictures that FixedSets requests.
Image IconPainter::named(const std::string& name, int w, int h)
{
    Image im(std::max(1, w), std::max(1, h));
    // The radius stops one pixel short of the border to leave room for the outline: 24 x 24 gives
    // centre 12 and radius 11.
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f - 1;
    if (has(name, "coin") || has(name, "gold") || name == "Etc-062") {
        im.fillCircle(cx, cy, r, {200, 140, 20, 255});
        im.fillCircle(cx, cy, r * 0.8f, {250, 200, 50, 255});
        im.fillRect(int(cx - r * 0.15f), int(cy - r * 0.5f), std::max(1, int(r * 0.3f)), int(r),
                    {200, 140, 20, 255});
        im.set(int(cx - r * 0.5f), int(cy - r * 0.5f), {255, 250, 220, 255});
    } else if (has(name, "dia") || has(name, "gem")) {
        // The stone is a large triangle pointing down, with a lighter top made of a rectangle and
        // a sloping triangle on either side.
        im.fillTriangle(cx - r, cy - r * 0.3f, cx + r, cy - r * 0.3f, cx, cy + r,
                        {60, 170, 255, 255});
        im.fillRect(int(cx - r * 0.6f), int(cy - r * 0.8f), int(r * 1.2f), int(r * 0.5f) + 1,
                    {140, 220, 255, 255});
        im.fillTriangle(cx - r * 0.6f, cy - r * 0.8f, cx - r, cy - r * 0.3f, cx - r * 0.6f,
                        cy - r * 0.3f, {140, 220, 255, 255});
        im.fillTriangle(cx + r * 0.6f, cy - r * 0.8f, cx + r, cy - r * 0.3f, cx + r * 0.6f,
                        cy - r * 0.3f, {140, 220, 255, 255});
        im.thickLine(cx, cy - r * 0.3f, cx, cy + r, 1, {220, 250, 255, 255});
    } else if (has(name, "box") || has(name, "chest") || name == "icon025") {
        // For a 24 x 24 icon this gives a 22 x 16 chest at (1, 4), whose top third, 5 rows, is the
        // lid.
        int x0 = int(cx - r), y0 = int(cy - r * 0.7f), bw = int(2 * r), bh = int(1.5f * r);
        im.fillRect(x0, y0, bw, bh, {150, 90, 40, 255});
        im.fillRect(x0, y0, bw, bh / 3, {190, 120, 60, 255});
        im.fillRect(x0, y0 + bh / 3, bw, 1, {90, 50, 20, 255});
        im.fillRect(x0 + bw / 6, y0, std::max(1, bw / 10), bh, {240, 190, 60, 255});
        // Mirrors the left band: with a width of 22 the bands start at x = 4 and 18, both 3 pixels
        // in from their side.
        im.fillRect(x0 + bw - bw / 6 - bw / 10, y0, std::max(1, bw / 10), bh, {240, 190, 60, 255});
        // The lock starts one row above the seam, so it overlaps lid and body.
        im.fillRect(int(cx) - 1, y0 + bh / 3 - 1, 3, 3, {255, 230, 90, 255});
    } else if (has(name, "hatena") || has(name, "help") || has(name, "tips")) {
        im.fillCircle(cx, cy, r, {60, 120, 220, 255});
        Rgba w{255, 255, 255, 255};
        float s = r / 10;
        // The question mark is put together from the arc, a short slanted stem and a dot, all
        // scaled like the badge symbols.
        arcSymbol(im, cx, cy - 2.5f * s, 4 * s, w, s);
        im.thickLine(cx + 0.5f * s, cy + 1.5f * s, cx, cy + 3.5f * s, 2 * s, w);
        im.fillCircle(cx, cy + 6.5f * s, 1.3f * s, w);
    } else if (has(name, "sk_attack") || name == "attack") {
        im.fillCircle(cx, cy, r, {180, 50, 40, 255});
        // "_m" in the name selects the rod, otherwise the sword. The finished picture is scaled to
        // 1.6 times the radius so that it stays inside the disc.
        Image sword = item(0, has(name, "_m") ? 1 : 0, 1, 0);
        im.blitScaled(sword, int(cx - r * 0.8f), int(cy - r * 0.8f), int(r * 1.6f), int(r * 1.6f));
    } else if (has(name, "empty")) {
        im.ring(cx, cy, r - 2, r, {160, 160, 170, 220});
        im.fillCircle(cx, cy, r - 2, {60, 60, 70, 140});
    } else {
        badge(im, name, cx, cy, r);
    }
    im.outline(kOutline);
    return im;
}

Image IconPainter::skillButton(const std::string& emblem, Rgba color)
{
    const int S = 64;
    Image im(S, S);
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // dx and dy are distances to the nearest vertical and horizontal edge, 0 on the border
            // itself, so the four sides and corners share the same tests.
            float dx = std::min(x, S - 1 - x), dy = std::min(y, S - 1 - y);
            float d = std::min(dx, dy);
            // Rounds the corners: within 6 pixels of both edges, a pixel more than 6.5 from the
            // corner's inner point stays unpainted. Pixel (1, 1) is 7.07 away and is skipped; (2,
            // 2) is 5.66 away and is painted.
            if (dx < 6 && dy < 6 && std::hypot(6 - dx, 6 - dy) > 6.5f) {
                continue;
            }
            // The frame is 2 dark pixels, then 3 lighter ones. The inside is a vertical gradient
            // between the colour and its darker shade, with a weight falling from 59/64 at y = 5
            // to 6/64 at y = 58.
            Rgba c = d < 2   ? Rgba{30, 26, 30, 255}
                     : d < 5 ? mix(color, Rgba{255, 255, 255, 255}, 0.5f)
                             : mix(shade(color, 0.55f), color, float(S - y) / S);
            im.set(x, y, c);
        }
    }
    Rgba w{255, 255, 255, 255};
    if (emblem == "sword") {
        Image sword = item(0, 0, 1, 0);
        // 48 pixels with a margin of 8 on either side fill the 64 pixel button and keep clear of
        // the frame.
        im.blitScaled(sword, 8, 8, 48, 48);
    } else if (emblem == "magic") {
        im.glow(32, 32, 24, {255, 255, 255, 200});
        for (int i = 0; i < 5; ++i) {
            float a = -1.5708f + i * 1.2566f, b = a + 2.5133f;
            im.thickLine(32 + 18 * std::cos(a), 32 + 18 * std::sin(a), 32 + 18 * std::cos(b),
                         32 + 18 * std::sin(b), 3, w);
        }
    } else if (emblem == "fist") {
        im.fillCircle(32, 32, 14, {255, 240, 200, 255});
        // Eight rays, 45 degrees apart, start at radius 16, so a narrow gap separates them from
        // the disc of radius 14.
        for (int i = 0; i < 8; ++i) {
            float a = i * 0.785f;
            im.thickLine(32 + 16 * std::cos(a), 32 + 16 * std::sin(a), 32 + 24 * std::cos(a),
                         32 + 24 * std::sin(a), 3, w);
        }
    } else if (emblem == "guard") {
        // Rarity 2 gives the shield a gem and a sparkle, unlike the rarity 1 sword above.
        Image shield = item(5, 0, 2, 0);
        im.blitScaled(shield, 8, 8, 48, 48);
    } else if (emblem == "arrow") {
        im.fillTriangle(16, 34, 48, 34, 32, 12, w);
        im.fillRect(26, 34, 12, 18, w);
    } else {
        // Serves any emblem not tested above: two rings with six dots, 60 degrees apart, outside
        // the larger one.
        im.ring(32, 32, 14, 18, w);
        im.ring(32, 32, 6, 8, w);
        for (int i = 0; i < 6; ++i) {
            float a = i * 1.047f;
            im.fillCircle(32 + 22 * std::cos(a), 32 + 22 * std::sin(a), 2.5f, w);
        }
    }
    return im;
}
