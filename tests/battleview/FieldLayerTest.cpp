// The field's slots and the fighters placed on them.
#include "game/battle/BattleCharacterFieldLayer.h"

#include "tests/battleview/BattleViewFixture.h"

namespace {

using FieldLayerTest = BattleViewTest;

// Checks where fighters stand and which of them get a place. Slot positions are computed from the
// field's size alone and compared with worked values. The layer tests then add fighter records,
// look up their views by the same record and compare position, tag and scale. Each side has 14
// slots, 0 to 6 in the front column and 7 to 13 in the back one, and a fighter takes the lowest
// free number.
TEST(FieldSlots, FrontColumnFromTheCentreOutwardsThenTheBackColumn)
{
    const Size field(640, 1050);
    const float step = 1050.0f / 7 * 0.9f; // 135
    // Half the height plus a quarter step: 525 + 33.75 = 558.75.
    const float c = 525 + 0.25f * step;
    struct Case
    {
        // In a column, the slots after the centre alternate between the side of larger y and that
        // of smaller y. The last pair lies 2.7 steps out, not 3: slot 5 is at 558.75 + 364.5 =
        // 923.25 and slot 6 at 194.25. Columns are 128 apart in x.
        int slot;
        float x;
        float y;
    } cases[] = {{0, 256, c},           {1, 236, c + step},        {2, 236, c - step},
                 {3, 216, c + 2 * step}, {4, 216, c - 2 * step},    {5, 196, c + 2.7f * step},
                 {6, 196, c - 2.7f * step}, {7, 128, c},            {8, 108, c + step},
                 {13, 68, c - 2.7f * step}};
    std::vector<Vec2> players = BattleCharacterFieldLayer::getSlotPositions(field, true);
    std::vector<Vec2> enemies = BattleCharacterFieldLayer::getSlotPositions(field, false);
    // The cases index up to slot 13, so a shorter list has to stop the test here.
    ASSERT_EQ(players.size(), 14u);
    ASSERT_EQ(enemies.size(), 14u);
    for (const Case& k : cases) {
        EXPECT_NEAR(players[k.slot].x, k.x, 1e-3) << k.slot;
        EXPECT_NEAR(players[k.slot].y, k.y, 1e-3) << k.slot;
        // Enemies mirror x across the width and keep y: slot 0 is at 256 for players and at 640 -
        // 256 = 384 for enemies.
        EXPECT_NEAR(enemies[k.slot].x, 640 - k.x, 1e-3) << "mirrored " << k.slot;
        EXPECT_NEAR(enemies[k.slot].y, k.y, 1e-3) << k.slot;
    }
}

TEST_F(FieldLayerTest, FightersTakeTheFirstFreeSlotAndKeepTheirViewWhenRemoved)
{
    auto field = BattleCharacterFieldLayer::create(Size(640, 1050));
    scene->addChild(field);
    std::vector<Vec2> slots = BattleCharacterFieldLayer::getSlotPositions(Size(640, 1050), true);
    std::vector<DataModelPtr> side;
    for (int i = 0; i < 14; ++i) {
        side.push_back(fighter(10));
        ASSERT_TRUE(field->addPlayerCharacter(side.back())) << i;
        BattleCharacterLayer* view = field->findCharacterView(side.back());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPosition(), slots[i]);
        // The tag carries the slot number.
        EXPECT_EQ(view->getTag(), i);
    }
    DataModelPtr extra = fighter(10);
    EXPECT_FALSE(field->addPlayerCharacter(extra)) << "fourteen slots a side";
    EXPECT_EQ(field->findCharacterView(extra), nullptr);
    EXPECT_TRUE(field->addEnemyCharacter(fighter(10))) << "the other side has its own slots";

    side[3]->setInt(0, "hp");
    // Removal gives up the slot but not the view, so a slot being free does not mean that no view
    // stands there.
    field->removePlayerCharacter(side[3]);
    EXPECT_FALSE(field->isSlotUsed(true, 3));
    EXPECT_NE(field->findCharacterView(side[3]), nullptr) << "the fallen keep their view";
    DataModelPtr minion = fighter(10, false);
    ASSERT_TRUE(field->addPlayerCharacter(minion));
    EXPECT_EQ(field->findCharacterView(minion)->getPosition(), slots[3]) << "takes the freed slot";
}

TEST_F(FieldLayerTest, NoPictureNoSlot)
{
    auto field = BattleCharacterFieldLayer::create(Size(640, 1050));
    DataModelPtr ghost = fighter(10);
    // A look without a picture is refused before anything is reserved, so slot 0 stays free for
    // the fighter added at the end.
    ghost->setString("broken", "image_info");
    EXPECT_FALSE(field->addEnemyCharacter(ghost));
    EXPECT_FALSE(field->isSlotUsed(false, 0));
    // Valid slot numbers run from 0 to 13; one past either end is refused.
    EXPECT_FALSE(field->setCharacter(fighter(10), true, 14));
    EXPECT_FALSE(field->setCharacter(fighter(10), true, -1));
    EXPECT_TRUE(field->addEnemyCharacter(fighter(10)));
    EXPECT_TRUE(field->isSlotUsed(false, 0));
}

TEST_F(FieldLayerTest, LargeFightersAreDrawnLarger)
{
    struct Case
    {
        int tier;
        int option; // 1: boss
        // Tier 3 and boss each give 1.3 alone, but together 2.3, which is not their product of
        // 1.69. Tier 4 adds nothing more for a boss.
        float scale;
    } cases[] = {{1, 0, 1.0f}, {3, 0, 1.3f}, {1, 1, 1.3f}, {3, 1, 2.3f}, {4, 1, 2.3f}};
    auto field = BattleCharacterFieldLayer::create(Size(640, 1050));
    for (const Case& c : cases) {
        DataModelPtr enemy = fighter(10, false);
        // Tier and option are set before the fighter is added, and the view's scale is read
        // straight afterwards without a step.
        enemy->setInt(c.tier, "tier");
        enemy->setInt(c.option, "option");
        ASSERT_TRUE(field->addEnemyCharacter(enemy));
        EXPECT_FLOAT_EQ(field->findCharacterView(enemy)->getScale(), c.scale)
            << "tier " << c.tier << " option " << c.option;
    }
}

} // namespace
