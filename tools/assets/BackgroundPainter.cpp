/*
 * Paints a dungeon-like corridor in one-point perspective, with colours and props chosen from the
 * file name. The scene is built back to front in one image: floor, ceiling, side walls and far
 * wall first, then grain, plants, lights and stones, and a vignette over everything. Later steps
 * paint over earlier ones, and the random steps share one generator, so adding or moving a draw
 * changes what follows it.
 */
#include "tools/assets/BackgroundPainter.h"

#include <cmath>
#include <vector>

#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetRandom.h"

namespace {
struct Theme
{
    // The sky colour fills the image first and remains just where nothing else is painted; light
    // colours the glows.
    Rgba wall, floor, sky, light;
    // Four wall torches when true, one wide glow in the middle when false.
    bool torches = true;
    // Also switches the tile lines of the floor, not just the joints of the walls.
    bool bricks = true;
    bool plants = false;
};

// Which look a background gets, by words in its file name; the first rule that matches wins.
struct ThemeRule
{
    std::vector<const char*> words;
    Theme theme;
};

// Words match anywhere in the name and upper and lower case differ, so the order of the rules
// matters: "dark_cave.png" gets the look of "dark", which stands before "cave". Put a more
// specific word above a more general one.
const std::vector<ThemeRule>& themeRules()
{
    static const std::vector<ThemeRule> rules = {
        {{"room"},
         {{120, 90, 70, 255},
          {140, 100, 60, 255},
          {60, 40, 30, 255},
          {255, 200, 120, 255},
          true,
          true}},
        {{"konkuri", "concrete"},
         {{120, 124, 128, 255},
          {96, 98, 102, 255},
          {40, 42, 46, 255},
          {220, 230, 255, 255},
          false,
          false}},
        {{"cove", "sea", "umi", "water"},
         {{60, 110, 120, 255},
          {50, 90, 110, 255},
          {10, 30, 50, 255},
          {140, 240, 255, 255},
          false,
          false,
          true}},
        {{"ruins", "iseki", "desert"},
         {{170, 140, 100, 255},
          {150, 120, 80, 255},
          {60, 40, 30, 255},
          {255, 220, 150, 255},
          true,
          true}},
        {{"temple", "shrine", "holy"},
         {{200, 190, 160, 255},
          {170, 150, 110, 255},
          {70, 60, 40, 255},
          {255, 240, 180, 255},
          true,
          true}},
        {{"spire", "tower", "tou"},
         {{90, 100, 140, 255},
          {70, 76, 110, 255},
          {20, 24, 44, 255},
          {170, 200, 255, 255},
          true,
          true}},
        {{"rift", "umbral", "void", "abyss"},
         {{60, 40, 90, 255},
          {40, 30, 60, 255},
          {10, 5, 20, 255},
          {220, 120, 255, 255},
          true,
          false}},
        {{"crypt"},
         {{80, 76, 84, 255},
          {60, 56, 60, 255},
          {15, 12, 18, 255},
          {150, 255, 170, 255},
          true,
          true}},
        {{"vale", "field", "plain"},
         {{90, 130, 70, 255},
          {110, 100, 60, 255},
          {60, 100, 140, 255},
          {255, 250, 200, 255},
          false,
          false,
          true}},
        {{"keep", "fort"},
         {{120, 110, 100, 255},
          {100, 80, 64, 255},
          {30, 24, 20, 255},
          {255, 200, 120, 255},
          true,
          true}},
        {{"forest", "mori", "green"},
         {{60, 100, 50, 255},
          {80, 70, 40, 255},
          {30, 60, 40, 255},
          {200, 255, 160, 255},
          false,
          false,
          true}},
        {{"fire", "volcano", "kazan", "lava"},
         {{110, 50, 30, 255},
          {80, 30, 20, 255},
          {60, 10, 0, 255},
          {255, 120, 40, 255},
          true,
          true}},
        {{"frost", "ice", "snow", "yuki", "koori"},
         {{150, 190, 220, 255},
          {190, 220, 240, 255},
          {40, 70, 110, 255},
          {220, 250, 255, 255},
          false,
          true}},
        {{"castle", "shiro", "oshiro"},
         {{110, 100, 120, 255},
          {90, 60, 70, 255},
          {30, 20, 40, 255},
          {255, 220, 140, 255},
          true,
          true}},
        {{"grave", "haka", "dark", "yami"},
         {{70, 60, 90, 255},
          {50, 45, 60, 255},
          {15, 10, 25, 255},
          {180, 120, 255, 255},
          true,
          true}},
        {{"cave", "dokutsu", "doukutsu"},
         {{100, 80, 60, 255},
          {80, 64, 48, 255},
          {20, 16, 12, 255},
          {255, 190, 110, 255},
          true,
          false}},
        {{"rouka"},
         {{96, 90, 100, 255},
          {80, 74, 70, 255},
          {20, 18, 24, 255},
          {255, 190, 110, 255},
          true,
          true}},
    };
    return rules;
}

Theme themeFor(const std::string& n)
{
    for (const ThemeRule& rule : themeRules()) {
        for (const char* word : rule.words) {
            if (n.find(word) != std::string::npos) {
                return rule.theme;
            }
        }
    }
    // A name without a known word gets a look from its hash, so it stays the same for any seed.
    // Each wall channel lies between 60 and 149, and one more bit of the hash decides on bricks.
    uint64_t h = fnv1a(n);
    Rgba base{uint8_t(60 + h % 90), uint8_t(60 + (h >> 8) % 90), uint8_t(60 + (h >> 16) % 90), 255};
    return {base, shade(base, 0.8f), shade(base, 0.25f), {255, 200, 130, 255},
            true, (h >> 24) % 2 == 0};
}

// One factor per pixel scales the whole colour, so the grain changes brightness and not hue. An
// amount of 6 means up to 6 percent either way.
void noiseTint(Image& im, int x0, int y0, int w, int h, std::mt19937& rng, int amount)
{
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            Rgba c = im.get(x, y);
            float f = 1.0f + (randInt(rng, -amount, amount)) / 100.0f;
            im.set(x, y, shade(c, f));
        }
    }
}
} // namespace

Image BackgroundPainter::scene(const std::string& fileName, std::mt19937& rng)
{
    // The box, arch and torches below sit at fixed pixels while the size comes from the class, so
    // a new size means moving them too. The divisions need W above 210 and H above 270.
    const int W = kWidth, H = kHeight;
    Theme th = themeFor(fileName);
    Image im(W, H, th.sky);
    // Vanishing box: the far wall.
    int bx0 = 110, bx1 = 210, by0 = 150, by1 = 270;
    int horizonFloor = H; // bottom edge of the floor
    // Floor: rows darken toward the far wall, tiles in perspective.
    for (int y = by1; y < horizonFloor; ++y) {
        float t = float(y - by1) / (horizonFloor - by1);
        // t runs from 0 at the far wall towards 1 at the bottom row. The factor 1.6 makes the
        // floor reach both picture edges at t = 0.625; beyond that the loop clamps it.
        int xl = int(bx0 - t * bx0 * 1.6f), xr = int(bx1 + t * (W - bx1) * 1.6f);
        Rgba c = shade(th.floor, 0.35f + 0.75f * t);
        for (int x = std::max(0, xl); x < std::min(W, xr); ++x) {
            // Dividing by 1 + 4t spreads the tile columns up to five times wider towards the
            // viewer.
            float u = (x - (bx0 + bx1) / 2.0f) / (1 + t * 4);
            // The first test draws the lines running into the distance, about 3 pixels wide near
            // and far. The second draws the cross lines; the logarithm crowds them together near
            // the far wall.
            bool line = std::fmod(std::fabs(u) + 200, 20.0f) < 0.8f / (0.3f + t) ||
                        std::fmod(std::log(1 + t * 30) * 6, 1.0f) < 0.06f;
            im.set(x, y, line && th.bricks ? shade(c, 0.7f) : c);
        }
    }
    // Ceiling.
    for (int y = 0; y < by0; ++y) {
        float t = float(by0 - y) / by0;
        int xl = int(bx0 - t * bx0 * 1.6f), xr = int(bx1 + t * (W - bx1) * 1.6f);
        for (int x = std::max(0, xl); x < std::min(W, xr); ++x) {
            im.set(x, y, shade(th.wall, 0.25f + 0.3f * t));
        }
    }
    // Side walls: a wall is the region outside the floor/ceiling wedge.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            bool left = x < bx0, right = x >= bx1;
            if (!left && !right) {
                continue;
            }
            // 0 at the far wall's edge and 1 at the picture's edge, on both sides.
            float depth = left ? float(bx0 - x) / bx0 : float(x - bx1) / (W - bx1);
            // The wall's foot follows the floor's edge: at depth 0.8 the left wall is at x = 22,
            // where the floor's edge lies at t = 0.5, and 0.8 / 1.6 gives the same half of the way
            // down.
            float top = by0 - depth * by0 * 1.0f / 1.6f * 1.6f,
                  bottom = by1 + depth * (H - by1) / 1.6f;
            if (y < top || y > bottom) {
                continue;
            }
            Rgba c = shade(th.wall, 0.4f + 0.6f * depth);
            if (th.bricks) {
                // Always 14 courses between top and bottom, so they fan out with the perspective.
                // Odd courses shift by half a brick.
                float row = (y - top) / std::max(1.0f, bottom - top) * 14;
                float col = depth * 10 + (int(row) % 2) * 0.5f;
                if (row - std::floor(row) < 0.08f || col - std::floor(col) < 0.05f) {
                    c = shade(c, 0.65f);
                }
            }
            im.set(x, y, c);
        }
    }
    // Far wall with an arch into darkness.
    for (int y = by0; y < by1; ++y) {
        for (int x = bx0; x < bx1; ++x) {
            Rgba c = shade(th.wall, 0.35f);
            // Courses are 12 pixels high and bricks 20 long, with odd courses shifted by 10: the
            // second course has its first joint at x - bx0 = 10.
            if (th.bricks &&
                ((y - by0) % 12 == 0 || (x - bx0 + ((y - by0) / 12 % 2) * 10) % 20 == 0)) {
                c = shade(c, 0.7f);
            }
            im.set(x, y, c);
        }
    }
    // The opening ends at y = 270, where the floor begins, and the ellipse on its top edge rounds
    // it into an arch.
    im.fillRect(140, 200, 40, 70, {8, 6, 10, 255});
    im.fillEllipse(160, 200, 20, 16, {8, 6, 10, 255});
    // Grain goes on before the props, so plants, flames and stones keep smooth colours.
    noiseTint(im, 0, 0, W, H, rng, 6);
    if (th.plants) {
        for (int i = 0; i < 40; ++i) {
            float x = randRange(rng, 0, W), y = randRange(rng, 250, H);
            im.fillEllipse(x, y, randRange(rng, 6, 16), randRange(rng, 4, 10),
                           shade({60, 140, 50, 255}, randRange(rng, 0.6f, 1.1f)));
        }
        for (int i = 0; i < 12; ++i) {
            float x = randRange(rng, 0, W);
            im.thickLine(x, 0, x + randRange(rng, -10, 10), randRange(rng, 60, 200), 3,
                         {40, 90, 40, 255});
        }
    }
    if (th.torches) {
        for (auto [x, y] :
             {std::pair{40, 200}, std::pair{280, 200}, std::pair{100, 190}, std::pair{220, 190}}) {
            // Glow, stick, flame and bright core, in this order, so that each stays visible on the
            // one before.
            im.glow(float(x), float(y), 60, withAlpha(th.light, 90));
            im.fillRect(x - 2, y, 4, 14, {70, 50, 30, 255});
            im.fillEllipse(float(x), float(y) - 3, 4, 6, {255, 200, 80, 255});
            im.fillEllipse(float(x), float(y) - 2, 2, 3, {255, 250, 220, 255});
        }
    } else {
        im.glow(160, 120, 180, withAlpha(th.light, 60));
    }
    // Scattered stones on the floor.
    for (int i = 0; i < 25; ++i) {
        float y = randRange(rng, 300, H - 5), x = randRange(rng, 20, W - 20);
        // Stones grow towards the viewer: s is 1.5 at y = 300 and 3 at y = 390.
        float s = 1 + (y - 270) / 60;
        im.fillEllipse(x, y, 2 * s, s, shade(th.floor, 0.5f));
    }
    // A vignette darkens the corners.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            float dx = (x - W / 2.0f) / W, dy = (y - H / 2.0f) / H;
            // The darkening is capped at 0.6: a corner would reach 0.8 and so keeps 0.4 of its
            // brightness, while the middle of a side keeps 0.6. Running last, it dims the lights
            // and props as well.
            float v = 1 - std::min(0.6f, (dx * dx + dy * dy) * 1.6f);
            im.set(x, y, shade(im.get(x, y), v));
        }
    }
    return im;
}
