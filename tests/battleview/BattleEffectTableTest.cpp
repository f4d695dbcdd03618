// The 59 effects by number: the table itself (checked against the generated sheets), how a
// row resolves to a scale, speed, turn and anchor, and the durations that follow.
#include "game/ui/BattleEffectTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Image.h"

namespace {

// One expected row, written out by hand so that a changed table entry shows up as a difference. A
// zero in scale or speed means the row sets none, and the default of the way it is played applies.
struct Row
{
    int id;
    const char* file;
    // Columns times rows is the number of frames played, so a 5 by 2 sheet has 10.
    int columns;
    int rows;
    float scale;
    // Works as a frame's length, not as a rate: a frame lasts speed / 30 seconds, so a larger
    // value plays slower. The default 1.5 gives 0.05 s, and 7.0 gives about 0.23 s.
    float speed;
};

// The effect table as the battle's artists delivered it.
const Row kExpected[] = {
    {0, "res/effect/tessel/tess-btleffect001.png", 5, 1, 0.0f, 0.0f},
    {1, "res/effect/tessel/tess-btleffect002.png", 9, 1, 0.0f, 0.0f},
    {2, "res/effect/tessel/tess-btleffect003.png", 5, 1, 0.0f, 0.0f},
    {3, "res/effect/tessel/tess-btleffect004.png", 7, 1, 0.0f, 0.0f},
    {4, "res/effect/tessel/tess-btleffect005.png", 9, 1, 2.5f, 0.0f},
    {5, "res/effect/tessel/tess-btleffect006.png", 7, 1, 0.0f, 0.0f},
    {6, "res/effect/tessel/tess-btleffect007.png", 14, 1, 2.0f, 2.0f},
    {7, "res/effect/tessel/tess-btleffect008.png", 8, 1, 0.0f, 0.0f},
    {8, "res/effect/tessel/tess-btleffect009.png", 8, 1, 0.0f, 0.0f},
    {9, "res/effect/tessel/tess-btleffect010.png", 8, 1, 0.0f, 0.0f},
    {10, "res/effect/tessel/tess-btleffect011.png", 1, 15, 0.0f, 0.0f},
    {11, "res/effect/tessel/tess-btleffect012.png", 1, 9, 0.0f, 0.0f},
    {12, "res/effect/tessel/tess-btleffect013.png", 1, 8, 0.0f, 0.0f},
    {13, "res/effect/tessel/tess-btleffect014.png", 8, 1, 2.0f, 0.0f},
    {14, "res/effect/tessel/tess-btleffect015.png", 8, 1, 0.0f, 0.0f},
    {15, "res/effect/tessel/tess-btleffect016.png", 8, 1, 0.0f, 0.0f},
    {16, "res/effect/tessel/tess-btleffect017.png", 8, 1, 0.0f, 0.0f},
    {17, "res/effect/tessel/tess-btleffect018.png", 8, 1, 0.0f, 0.0f},
    {18, "res/effect/tessel/tess-btleffect019.png", 10, 1, 0.0f, 2.0f},
    {19, "res/effect/tessel/tess-btleffect020.png", 10, 1, 0.0f, 0.0f},
    {20, "res/effect/tessel/tess-btleffect121.png", 5, 2, 0.0f, 0.0f},
    {21, "res/effect/tessel/tess-btleffect122.png", 5, 2, 0.0f, 0.0f},
    {22, "res/effect/tessel/tess-btleffect123.png", 5, 2, 0.0f, 0.0f},
    {23, "res/effect/tessel/tess-mapeffect001.png", 8, 1, 0.0f, 0.0f},
    {24, "res/effect/tessel/tess-btleffect155.png", 5, 3, 2.0f, 2.5f},
    {25, "res/effect/tessel/tess-mapeffect006.png", 11, 1, 0.0f, 0.0f},
    {26, "res/effect/tessel/tess-mapeffect008.png", 10, 1, 0.5f, 1.5f},
    {27, "res/effect/tessel/tess-mapeffect008.png", 10, 1, 0.0f, 1.5f},
    {28, "res/effect/tessel/tess-btleffect037.png", 8, 1, 0.0f, 0.0f},
    {29, "res/effect/tessel/tess-btleffect042.png", 8, 1, 2.6f, 2.3f},
    {30, "res/effect/tessel/tess-btleffect135.png", 5, 2, 3.0f, 0.0f},
    {31, "res/effect/tessel/tess-mapeffect013a-1.png", 5, 2, 1.5f, 7.0f},
    {32, "res/effect/tessel/tess-mapeffect013a-2.png", 5, 2, 1.5f, 7.0f},
    {33, "res/effect/tessel/tess-mapeffect013b-1.png", 5, 2, 1.5f, 7.0f},
    {34, "res/effect/tessel/tess-mapeffect013b-2.png", 5, 2, 1.5f, 7.0f},
    {35, "res/effect/tessel/tess-mapeffect013c-1.png", 5, 2, 1.5f, 7.0f},
    {36, "res/effect/tessel/tess-mapeffect013c-2.png", 5, 2, 1.5f, 7.0f},
    {37, "res/effect/mirl/mirl-1.png", 5, 3, 1.5f, 2.0f},
    {38, "res/effect/mirl/mirl-2.png", 5, 2, 1.5f, 2.0f},
    {39, "res/effect/mirl/mirl-3.png", 5, 2, 1.5f, 2.0f},
    {40, "res/effect/mirl/mirl-4.png", 5, 3, 1.5f, 2.0f},
    {41, "res/effect/mirl/mirl-5.png", 5, 3, 1.5f, 2.0f},
    {42, "res/effect/tessel/tess-btleffect135.png", 5, 2, 5.0f, 0.0f},
    {43, "res/effect/tessel/tess-btleffect135.png", 5, 2, 7.0f, 0.0f},
    {44, "res/effect/mirl/mirl-6.png", 5, 4, 1.5f, 0.0f},
    {45, "res/effect/mirl/mirl-7.png", 5, 4, 1.5f, 0.0f},
    {46, "res/effect/mirl/mirl-8.png", 5, 2, 1.5f, 0.0f},
    {47, "res/effect/mirl/mirl-9.png", 5, 4, 0.0f, 0.0f},
    {48, "res/effect/mirl/mirl-10.png", 5, 2, 0.0f, 0.0f},
    {49, "res/effect/mirl/mirl-11.png", 5, 3, 0.0f, 0.0f},
    {50, "res/effect/mirl/mirl-12.png", 5, 3, 0.0f, 2.0f},
    {51, "res/effect/mirl/mirl-13.png", 5, 2, 0.0f, 2.0f},
    {52, "res/effect/mirl/mirl-14.png", 5, 2, 0.0f, 2.0f},
    {53, "res/effect/mirl/mirl-15.png", 5, 2, 0.0f, 2.0f},
    {54, "res/effect/mirl/mirl-16.png", 5, 3, 0.0f, 2.0f},
    {55, "res/effect/mirl/mirl-17.png", 5, 2, 0.0f, 2.0f},
    {56, "res/effect/mirl/mirl-18.png", 5, 2, 0.0f, 2.0f},
    {57, "res/effect/mirl/mirl-19.png", 5, 3, 2.0f, 2.0f},
    {58, "res/effect/mirl/mirl-20.png", 5, 2, 0.0f, 2.0f},
};

// Compares field by field with the list above, naming the id on a mismatch. Raw zeros are expected
// here, since defaults are filled in only when a play is resolved.
TEST(BattleEffectTable, EveryRowAsDelivered)
{
    // Checked first, so a row added to the table but not to this list fails even though the loop
    // would never visit it.
    ASSERT_EQ(std::size(kExpected), static_cast<size_t>(BattleEffectTable::kCount));
    for (const Row& row : kExpected) {
        const BattleEffectRow* got = BattleEffectTable::getRow(row.id);
        ASSERT_NE(got, nullptr) << row.id;
        // Compares the text of the paths; comparing the pointers would say nothing.
        EXPECT_STREQ(got->file, row.file) << row.id;
        EXPECT_EQ(got->columns, row.columns) << row.id;
        EXPECT_EQ(got->rows, row.rows) << row.id;
        EXPECT_FLOAT_EQ(got->scale, row.scale) << row.id;
        EXPECT_FLOAT_EQ(got->speed, row.speed) << row.id;
    }
    // The ids on either side of the valid range 0 to 58 give null instead of a row.
    EXPECT_EQ(BattleEffectTable::getRow(-1), nullptr);
    EXPECT_EQ(BattleEffectTable::getRow(59), nullptr);
}

// The asset generator must cut every sheet into exactly the grid the table plays.
TEST(BattleEffectTable, GeneratedSheetsHaveTheTablesGrid)
{
    std::string res = SABLECREST_RES_DIR;
    // The sheets are made by the asset generator, so a tree without them skips the test instead of
    // failing on every path.
    if (!std::filesystem::exists(res + "/effect")) {
        GTEST_SKIP() << "no generated effects in " << res;
    }
    for (const Row& row : kExpected) {
        // The table's paths begin with "res/", which the resource directory already stands for:
        // "res/effect/mirl/mirl-1.png" is looked up as "effect/mirl/mirl-1.png" below it.
        std::string path = res + "/" + std::string(row.file).substr(4); // without "res/"
        Image image = Image::loadFile(path);
        // Has to stop the test: an image of width 0 would pass the remainder check below, as 0 % 5
        // is 0.
        ASSERT_GT(image.getWidth(), 0) << path;
        // The remainder is needed beside the division further down: a sheet 323 wide with 5
        // columns still divides to 64, and only the 3 left over show that the grid is off.
        EXPECT_EQ(image.getWidth() % row.columns, 0) << path;
        EXPECT_EQ(image.getHeight() % row.rows, 0) << path;
        // Cells are 64 pixels square, so a 5 by 3 sheet measures 320 by 192.
        EXPECT_EQ(image.getWidth() / row.columns, 64) << path;
        EXPECT_EQ(image.getHeight() / row.rows, 64) << path;
    }
}

// Covers rows with and without their own scale and speed, plus the two special cases by id: the
// turned effect 4 and effect 23, which is anchored at its bottom edge.
TEST(BattleEffectTable, PlayedOnceResolvesDefaultsTurnAndAnchor)
{
    struct Case
    {
        int id;
        // Multiplies the scale after the default is filled in: row 30 has 3.0, and twice that is
        // 6.0; row 43 has 7.0, and half is 3.5.
        float factor;
        float scale;
        float speed;
        float rotation;
        float anchorY;
        // Frames times speed / 30. Effect 6 has 14 frames at speed 2.0, so it lasts 14 * 2 / 30,
        // about 0.93 s.
        double seconds;
    } cases[] = {
        {0, 1, 1.7f, 1.5f, 0, 0.5f, 5 * 0.05},        // both defaults
        {4, 1, 2.5f, 1.5f, 90, 0.5f, 9 * 0.05},       // the thrust lies turned
        {6, 1, 2.0f, 2.0f, 0, 0.5f, 14 * 2.0 / 30},   // super-skill flash
        {23, 1, 1.7f, 1.5f, 0, 0.0f, 8 * 0.05},       // the pillar stands on its foot
        {30, 2, 6.0f, 1.5f, 0, 0.5f, 10 * 0.05},      // default hit at twice the size
        {31, 1, 1.5f, 7.0f, 0, 0.5f, 10 * 7.0 / 30},  // slow aura
        {43, 0.5f, 3.5f, 1.5f, 0, 0.5f, 10 * 0.05},   // the heaviest hit at half size
        {58, 1, 1.7f, 2.0f, 0, 0.5f, 10 * 2.0 / 30},
    };
    for (const Case& c : cases) {
        BattleEffectPlay play;
        // The result is filled through the last argument, so the fields are compared only once the
        // call has returned true.
        ASSERT_TRUE(BattleEffectTable::getPlay(c.id, c.factor, play)) << c.id;
        EXPECT_FLOAT_EQ(play.scale, c.scale) << c.id;
        EXPECT_FLOAT_EQ(play.speed, c.speed) << c.id;
        EXPECT_FLOAT_EQ(play.rotation, c.rotation) << c.id;
        EXPECT_FLOAT_EQ(play.anchor.x, 0.5f) << c.id;
        EXPECT_FLOAT_EQ(play.anchor.y, c.anchorY) << c.id;
        EXPECT_NEAR(play.getDuration(), c.seconds, 1e-6) << c.id;
        // The lookup by id takes no size factor and must agree with the resolved play, so a caller
        // can time an effect without resolving it.
        EXPECT_NEAR(BattleEffectTable::getDuration(c.id), c.seconds, 1e-6) << c.id;
    }
    BattleEffectPlay play;
    // An id outside the table is reported by the return value, and its duration is 0, so a wait
    // built on it would be no wait at all.
    EXPECT_FALSE(BattleEffectTable::getPlay(-1, 1, play));
    EXPECT_FALSE(BattleEffectTable::getPlay(59, 1, play));
    EXPECT_EQ(BattleEffectTable::getDuration(59), 0.0);
}

// Looped plays go through a separate call with two factors. Its default scale is 1.5 where the
// played-once one is 1.7, so the same row can come out at different sizes.
TEST(BattleEffectTable, LoopedResolvesItsOwnDefaultsAndFactors)
{
    struct Case
    {
        int id;
        float scaleFactor;
        // Scales the frame length, so a factor below 1 speeds the loop up: row 36 goes from 7.0 to
        // 3.5 and runs in half the time.
        float speedFactor;
        float scale;
        float speed;
    } cases[] = {
        {35, 0, 0, 1.5f, 7.0f},    // elite marker: its row, factors off
        {36, 2, 0.5f, 3.0f, 3.5f}, // both factors apply
        {0, 0, 0, 1.5f, 1.5f},     // the loop's own defaults (not the played-once 1.7)
        {0, -1, 2, 1.5f, 3.0f},    // a factor of 0 or less leaves the value alone
        {6, 1, 1, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        BattleEffectPlay play;
        ASSERT_TRUE(BattleEffectTable::getRepeatPlay(c.id, c.scaleFactor, c.speedFactor, play));
        EXPECT_FLOAT_EQ(play.scale, c.scale) << c.id;
        EXPECT_FLOAT_EQ(play.speed, c.speed) << c.id;
    }
}

} // namespace
