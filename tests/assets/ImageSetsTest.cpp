// The fixed image sets the code names: effect sheets with their grids, character sheets in the
// 72 x 128 block layout, the two window sets, item placeholders, buttons and backgrounds.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/assets/AssetTestUtil.h"

namespace {
// The tests walk tables of expected picture names, decode each picture from the resource folder
// and measure its pixels against the layout the table gives. A frame counts as drawn when enough
// of its pixels are opaque, and frame positions are worked out from the grid, row by row. The
// tests share no state, only the tables and the two window helpers, so they can run in any order.
// A failed ASSERT ends the test at that picture and leaves later rows unchecked, while a failed
// EXPECT is recorded and the walk goes on.
struct EffectRow
{
    // Path below the effect folder, subfolder included.
    const char* file;
    // Both are used as divisors, so neither may be zero; their product is the number of frames on
    // the sheet.
    int cols, rows;
};

// The effect table of the battle presentation: file, columns, rows.
const EffectRow kEffects[] = {
    {"tessel/tess-btleffect001.png", 5, 1},
    {"tessel/tess-btleffect002.png", 9, 1},
    {"tessel/tess-btleffect003.png", 5, 1},
    {"tessel/tess-btleffect004.png", 7, 1},
    {"tessel/tess-btleffect005.png", 9, 1},
    {"tessel/tess-btleffect006.png", 7, 1},
    {"tessel/tess-btleffect007.png", 14, 1},
    {"tessel/tess-btleffect008.png", 8, 1},
    {"tessel/tess-btleffect009.png", 8, 1},
    {"tessel/tess-btleffect010.png", 8, 1},
    {"tessel/tess-btleffect011.png", 1, 15},
    {"tessel/tess-btleffect012.png", 1, 9},
    {"tessel/tess-btleffect013.png", 1, 8},
    {"tessel/tess-btleffect014.png", 8, 1},
    {"tessel/tess-btleffect015.png", 8, 1},
    {"tessel/tess-btleffect016.png", 8, 1},
    {"tessel/tess-btleffect017.png", 8, 1},
    {"tessel/tess-btleffect018.png", 8, 1},
    {"tessel/tess-btleffect019.png", 10, 1},
    {"tessel/tess-btleffect020.png", 10, 1},
    {"tessel/tess-btleffect121.png", 5, 2},
    {"tessel/tess-btleffect122.png", 5, 2},
    {"tessel/tess-btleffect123.png", 5, 2},
    {"tessel/tess-mapeffect001.png", 8, 1},
    {"tessel/tess-btleffect155.png", 5, 3},
    {"tessel/tess-mapeffect006.png", 11, 1},
    {"tessel/tess-mapeffect008.png", 10, 1},
    {"tessel/tess-btleffect037.png", 8, 1},
    {"tessel/tess-btleffect042.png", 8, 1},
    {"tessel/tess-btleffect135.png", 5, 2},
    {"tessel/tess-mapeffect013a-1.png", 5, 2},
    {"tessel/tess-mapeffect013a-2.png", 5, 2},
    {"tessel/tess-mapeffect013b-1.png", 5, 2},
    {"tessel/tess-mapeffect013b-2.png", 5, 2},
    {"tessel/tess-mapeffect013c-1.png", 5, 2},
    {"tessel/tess-mapeffect013c-2.png", 5, 2},
    {"mirl/mirl-1.png", 5, 3},
    {"mirl/mirl-2.png", 5, 2},
    {"mirl/mirl-3.png", 5, 2},
    {"mirl/mirl-4.png", 5, 3},
    {"mirl/mirl-5.png", 5, 3},
    {"mirl/mirl-6.png", 5, 4},
    {"mirl/mirl-7.png", 5, 4},
    {"mirl/mirl-8.png", 5, 2},
    {"mirl/mirl-9.png", 5, 4},
    {"mirl/mirl-10.png", 5, 2},
    {"mirl/mirl-11.png", 5, 3},
    {"mirl/mirl-12.png", 5, 3},
    {"mirl/mirl-13.png", 5, 2},
    {"mirl/mirl-14.png", 5, 2},
    {"mirl/mirl-15.png", 5, 2},
    {"mirl/mirl-16.png", 5, 3},
    {"mirl/mirl-17.png", 5, 2},
    {"mirl/mirl-18.png", 5, 2},
    {"mirl/mirl-19.png", 5, 3},
    {"mirl/mirl-20.png", 5, 2},
};

TEST(EffectSheets, EveryTableSheetSplitsIntoSquareFramesThatShowSomething)
{
    for (const EffectRow& row : kEffects) {
        SCOPED_TRACE(row.file);
        auto img = decodeImage(resPath(std::string("effect/") + row.file));
        ASSERT_TRUE(img.has_value());
        // The remainders are checked before the divisions below, which would otherwise round down
        // and give frames that drift off the real grid.
        ASSERT_EQ(img->width() % row.cols, 0);
        ASSERT_EQ(img->height() % row.rows, 0);
        int fw = img->width() / row.cols, fh = img->height() / row.rows;
        // As an example, a 5 x 2 sheet of 600 x 240 pixels gives frames of 120 x 120.
        EXPECT_EQ(fw, fh);
        // Most frames draw something; the last of a single play may fade to nothing.
        int drawn = 0;
        // Frames run left to right, then down: with 5 columns, frame 7 is in column 2 of row 1.
        for (int i = 0; i < row.cols * row.rows; ++i) {
            // The comparison adds 1 for a frame with more than 10 opaque pixels and 0 otherwise,
            // so a few stray dots do not count as a drawing.
            drawn += opaquePixels(*img, (i % row.cols) * fw, (i / row.cols) * fh, fw, fh) > 10;
        }
        // A 5 x 3 sheet needs 14 drawn frames of its 15. Only the count is compared, so the one
        // blank frame may stand anywhere.
        EXPECT_GE(drawn, row.cols * row.rows - 1);
    }
}

struct SheetRow
{
    const char* sheet;
    int blocks; // how many of the eight positions the reference rows use, in order
    // Top-left pixel of each block to check. A block is 72 x 128: three columns of 24 pixels by
    // four rows of 32, twelve frames in all.
    std::vector<std::pair<int, int>> places;
};

TEST(CharacterSheets, ReferenceBlocksHoldTwelveFramesWithAWalkAndAFallenPose)
{
    // Two rows of four blocks. They span 4 * 72 = 288 by 2 * 128 = 256 pixels, the smallest sheet
    // size accepted below.
    const std::vector<std::pair<int, int>> all8 = {{0, 0},   {72, 0},   {144, 0},   {216, 0},
                                                   {0, 128}, {72, 128}, {144, 128}, {216, 128}};
    const SheetRow sheets[] = {
        {"char_p_hero01.png", 1, {{0, 0}}},
        {"char_p_magi01.png", 1, {{216, 0}}},
        {"char_m02.png", 8, all8},
        {"char_m01.png", 5, {{0, 0}, {72, 0}, {144, 0}, {216, 0}, {144, 128}}},
        {"char_m_sl_b.png", 8, all8},
        {"char_m_sl_r.png", 8, all8},
        {"char_m_doll01.png", 6, {{0, 0}, {72, 0}, {0, 128}, {72, 128}, {144, 128}, {216, 128}}},
        {"char_m_d01.png", 6, {{0, 0}, {72, 0}, {144, 0}, {0, 128}, {72, 128}, {144, 128}}},
        {"char_m_skeleton01.png", 1, {{0, 0}}},
        {"char_m_devil01.png", 8, all8},
        {"char_m_fire01.png", 8, all8},
        {"char_m_ghost01.png", 8, all8},
        {"char_m_insect01.png", 6, {{0, 0}, {72, 0}, {144, 0}, {216, 0}, {0, 128}, {72, 128}}},
        {"char_m_z01.png", 8, all8},
        {"char_m_magi01.png", 8, all8},
    };
    for (const SheetRow& s : sheets) {
        SCOPED_TRACE(s.sheet);
        auto img = decodeImage(resPath(std::string("char/") + s.sheet));
        ASSERT_TRUE(img.has_value());
        EXPECT_GE(img->width(), 288);
        EXPECT_GE(img->height(), 256);
        // A sheet may be larger than eight blocks, but only by whole blocks.
        EXPECT_EQ(img->width() % 72, 0);
        EXPECT_EQ(img->height() % 128, 0);
        for (auto [ox, oy] : s.places) {
            SCOPED_TRACE(std::to_string(ox) + "," + std::to_string(oy));
            for (int i = 0; i < 12; ++i) {
                // Frame 7 of a block starts 24 pixels right and 64 down from the block's corner.
                // More than 40 of its 24 * 32 = 768 pixels must be opaque.
                EXPECT_GT(opaquePixels(*img, ox + (i % 3) * 24, oy + (i / 3) * 32, 24, 32), 40)
                    << "frame " << i;
            }
            // The strides of the walk differ from each other, and the fallen row from standing.
            Image a = img->crop(ox, oy, 24, 32), b = img->crop(ox + 48, oy, 24, 32);
            // Columns 0 and 2 of a row hold the two strides and column 1 the standing pose; the
            // fallen pose is the middle frame of the fourth row, 3 * 32 = 96 pixels down.
            Image stand = img->crop(ox + 24, oy, 24, 32),
                  fallen = img->crop(ox + 24, oy + 96, 24, 32);
            EXPECT_NE(a.pixels(), b.pixels());
            EXPECT_NE(stand.pixels(), fallen.pixels());
            // Fallen: lying down, so the figure is wider than tall.
            int top = 32, bottom = 0, left = 24, right = 0;
            // Finds the smallest box around the fallen figure. The limits start inverted, so the
            // first pixel that counts sets all four of them.
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 24; ++x) {
                    // Only pixels that are at least half opaque count. Those with red above 240
                    // and blue below 120, such as bright yellow or orange, are left out so that
                    // they cannot stretch the box.
                    if (fallen.get(x, y).a >= 128 &&
                        !(fallen.get(x, y).r > 240 && fallen.get(x, y).b < 120)) {
                        top = std::min(top, y), bottom = std::max(bottom, y);
                        left = std::min(left, x), right = std::max(right, x);
                    }
                }
            }
            // A figure covering x 3 to 20 and y 18 to 27 passes, as 17 is greater than 9.
            EXPECT_GT(right - left, bottom - top);
        }
    }
}

// Maps 0 to 119 onto six sets of twenty: 0 gives 2a_01, 19 gives 2a_20, 20 gives 2b_01 and 119
// gives 4b_20. A number outside that range would index past the set table.
std::string windowName(int i)
{
    const char* sets[] = {"2a", "2b", "3a", "3b", "4a", "4b"};
    char name[64];
    std::snprintf(name, sizeof name, "tess-WindowBaseSet%s_%02d.png", sets[i / 20], i % 20 + 1);
    return name;
}

// A nine-slice stretches the edges along their length, so each edge band must not change along it.
void expectNineSliceClean(const Image& img, int border)
{
    // The width serves as the height too, so the image must be square; the caller asserts both
    // sides before calling.
    int n = img.width();
    // For a 48 pixel image with a border of 9, columns 10 to 38 must equal column 9 in every row.
    // Together with the column check below, this forces the whole middle to one colour, while the
    // four corners stay free to vary.
    for (int y = 0; y < n; ++y) {
        for (int x = border; x < n - border; ++x) {
            // An ASSERT in a helper returns from the helper alone, so the caller goes on to its
            // next check and next image.
            ASSERT_EQ(img.get(x, y), img.get(border, y)) << "row " << y << " varies at x " << x;
        }
    }
    for (int x = 0; x < n; ++x) {
        for (int y = border; y < n - border; ++y) {
            ASSERT_EQ(img.get(x, y), img.get(x, border)) << "column " << x << " varies at y " << y;
        }
    }
}

TEST(WindowSets, BothSetsHave120ImagesOfTheirSizeThatNineSliceCleanly)
{
    struct Set
    {
        const char* dir;
        // Side of the square image and thickness of its edge bands, in pixels.
        int size, border;
    };
    for (Set set : {Set{"win48", 48, 9}, Set{"win120", 120, 22}}) {
        for (int i = 0; i < 120; ++i) {
            SCOPED_TRACE(std::string(set.dir) + "/" + windowName(i));
            auto img = decodeImage(
                resPath(std::string("basesystem/assets/tessel/") + set.dir + "/" + windowName(i)));
            ASSERT_TRUE(img.has_value());
            // The size has to hold before the slices are checked, because the helper reads pixels
            // up to the size it finds.
            ASSERT_EQ(img->width(), set.size);
            ASSERT_EQ(img->height(), set.size);
            expectNineSliceClean(*img, set.border);
            EXPECT_GT(img->get(set.size / 2, set.size / 2).a, 128) << "the middle is filled";
        }
    }
}

TEST(WindowSets, TheRarityFramesAreToldApartByTheirBorderColour)
{
    std::vector<Rgba> borders;
    for (int index : {11, 8, 9, 3}) {
        auto img = decodeImage(resPath("basesystem/assets/tessel/win48/" + windowName(index)));
        ASSERT_TRUE(img.has_value());
        // Column 24 is the middle of the 48 pixel image and row 2 lies in its 9 pixel top band, so
        // this samples the frame and not a corner or the filling.
        borders.push_back(img->get(24, 2));
    }
    // Compares each pair once: four frames give six pairs.
    for (size_t a = 0; a < borders.size(); ++a) {
        for (size_t b = a + 1; b < borders.size(); ++b) {
            const Rgba &p = borders[a], &q = borders[b];
            // Sums the differences of the three channels: (200, 60, 60) against (60, 60, 200)
            // gives 140 + 0 + 140 = 280. Alpha plays no part.
            int distance = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            // The numbers in the message are positions in the list of four, not window numbers.
            EXPECT_GT(distance, 90) << a << " vs " << b;
        }
    }
}

TEST(FixedPictures, PlaceholdersButtonsAndBackgroundsDecode)
{
    const char* files[] = {
        "icon/Swo-001.png",
        "icon/Bdy-001.png",
        "icon/Hed-001.png",
        "icon/Leg-001.png",
        "icon/Hnd-001.png",
        "icon/Shi-001.png",
        "icon/Ace-001.png",
        "icon/icon025.png",
        "icon/Etc-062.png",
        "button/tessel_spicon_001-012.png",
        "button/tessel_spicon_001-c04-060.png",
        "button/tessel_spicon_001-001.png",
        "button/tessel_spicon_001-c05-058.png",
        "button/tessel_spicon_001-004.png",
        "button/tessel_spicon_001-003.png",
        "basesystem/ui/trans.png",
        "basesystem/ui/twitter.png",
        "map/24rouka.jpg",
        "map/04room.jpg",
        "map/08konkuri.jpg",
    };
    for (const char* f : files) {
        SCOPED_TRACE(f);
        auto img = decodeImage(resPath(f));
        ASSERT_TRUE(img.has_value());
        EXPECT_GT(img->width(), 0);
    }
    auto trans = decodeImage(resPath("basesystem/ui/trans.png"));
    ASSERT_TRUE(trans.has_value());
    // This picture has to decode like the others and yet show nothing.
    EXPECT_EQ(opaquePixels(*trans, 0, 0, trans->width(), trans->height()), 0);
}

TEST(FixedPictures, BackgroundsAreScenesNotFlatColour)
{
    for (const char* f : {"map/24rouka.jpg", "map/04room.jpg", "map/08konkuri.jpg"}) {
        SCOPED_TRACE(f);
        auto img = decodeImage(resPath(f));
        ASSERT_TRUE(img.has_value());
        // Brightness spread across a coarse grid of samples.
        int lo = 255, hi = 0;
        // A picture too small to hold the first sample at (10, 10) leaves lo at 255 and hi at 0,
        // so the spread is -255 and the check fails.
        for (int y = 10; y < img->height(); y += 37) {
            for (int x = 10; x < img->width(); x += 29) {
                Rgba c = img->get(x, y);
                int v = (c.r + c.g + c.b) / 3;
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
        }
        // A flat picture has a spread near 0; samples from 40 to 180 would give 140 and pass.
        EXPECT_GT(hi - lo, 60);
    }
}
} // namespace
