// The sprite-sheet player and the weapon and shield animations, stepped frame by frame on a
// headless engine with pictures made by the test.
#include "game/ui/EasyEffectFactory.h"

#include <cmath>

#include "game/ui/BattleEffectTable.h"
#include "tests/ui/UiFixture.h"

namespace {

using Times = EasyEffectFactory;

// Plays sprite-sheet effects, weapon swings and the shield on one 120 x 120 parent node and checks
// what hangs below it after a counted number of frames. SetUp puts a fresh parent into the scene;
// the tests register the pictures they need, add an effect and then move time with step() or
// framesUntil(). Durations come from the effect table or the factory's constants and become frame
// counts through framesOf(). A finished effect shows as a child gone from the parent, so one
// effect must run out before onlySprite() can find the next.
class EffectPlayerTest : public UiTest
{
  protected:
    void SetUp() override
    {
        // The base fixture goes first, since the scene that takes the parent comes from it.
        UiTest::SetUp();
        parent = Node::create();
        parent->setContentSize(Size(120, 120));
        scene->addChild(parent);
    }
    // The frame at 60 frames a second in which a step of that many seconds ends.
    static int framesOf(double seconds)
    {
        // A millionth is taken off before rounding up, so that a hair of floating-point excess
        // does not cost a whole frame: 0.5 s gives 30, while 0.51 s (30.6) gives 31.
        return static_cast<int>(std::ceil(seconds * 60 - 1e-6));
    }
    // Null for no child, for several, and for a child that is not a Sprite, so a test's null check
    // also proves that exactly one picture is on the parent.
    SpritePtr onlySprite() const
    {
        return parent->getChildrenCount() == 1
                   ? std::dynamic_pointer_cast<Sprite>(parent->getChildren()[0])
                   : nullptr;
    }
    NodePtr parent;
};

TEST_F(EffectPlayerTest, PlaysTheSheetOnceRowByRowAndGoes)
{
    // Effect 20: 5 x 2 frames of 10 x 4 pixels; speed 1.5, so 0.05 s (3 frames) each.
    addPicture(BattleEffectTable::getRow(20)->file, 50, 8);
    // The parent's middle is (60, 60), so the offset (5, -5) gives (65, 55); the scale passed in
    // multiplies the row's own 1.7.
    SpritePtr sprite = EasyEffectFactory::addEffectById(20, parent.get(), Vec2(5, -5), 2.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), Vec2(65, 55)) << "offset from the parent's middle";
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.7f * 2.0f);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 10, 4));
    // Cells change every 3 frames; frame 13 is one past the fourth change, which keeps the check
    // off the boundary.
    step(1 + 3 * 4); // the fifth frame: end of the first row
    EXPECT_EQ(sprite->getTextureRect(), Rect(40, 0, 10, 4));
    step(3); // the sixth: start of the second row
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 4, 10, 4));
    // 13 + 3 = 16 frames have gone by; ten cells of 3 frames make 30, so 14 should be left.
    int left = framesUntil([&] { return parent->getChildrenCount() == 0; });
    EXPECT_EQ(16 + left, framesOf(BattleEffectTable::getDuration(20)))
        << "removed once the last frame has been shown its time";
}

TEST_F(EffectPlayerTest, TurnAndAnchorOfTheSpecialRows)
{
    addPicture(BattleEffectTable::getRow(4)->file, 9 * 8, 8);
    addPicture(BattleEffectTable::getRow(23)->file, 8 * 8, 8);
    // Both are added with scale 1, so the 2.5 below is the row's own. They share the parent, so
    // the returned pointers are used and not onlySprite().
    SpritePtr thrust = EasyEffectFactory::addEffectById(4, parent.get(), Vec2(), 1.0f);
    SpritePtr pillar = EasyEffectFactory::addEffectById(23, parent.get(), Vec2(), 1.0f);
    ASSERT_NE(thrust, nullptr);
    ASSERT_NE(pillar, nullptr);
    EXPECT_FLOAT_EQ(thrust->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(thrust->getScale(), 2.5f);
    // Anchored at the middle of its lower edge, the picture stands on its position instead of
    // being centred there.
    EXPECT_EQ(pillar->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(pillar->getRotation(), 0.0f);
}

TEST_F(EffectPlayerTest, NothingPlaysForUnknownIdsMissingSheetsOrEmptyGrids)
{
    // This sheet does exist, so the two calls with a zero in the grid fail because of the grid and
    // not for want of a file.
    addPicture("res/effect/test/grid.png", 40, 40);
    EXPECT_EQ(EasyEffectFactory::addEffectById(-1, parent.get(), Vec2(), 1), nullptr);
    EXPECT_EQ(EasyEffectFactory::addEffectById(59, parent.get(), Vec2(), 1), nullptr);
    EXPECT_EQ(EasyEffectFactory::addEffectById(30, parent.get(), Vec2(), 1), nullptr)
        << "sheet not there";
    EXPECT_EQ(EasyEffectFactory::addEffect("res/effect/test/grid.png", 0, 2, parent.get(), Vec2(),
                                           1, 1.5f, 0, Vec2(0.5f, 0.5f)),
              nullptr);
    EXPECT_EQ(EasyEffectFactory::addRepeatEffect("res/effect/test/grid.png", 2, 0, parent.get(),
                                                 Vec2(), 1, 1.5f, 1, 1),
              nullptr);
    EXPECT_EQ(EasyEffectFactory::addEffectById(30, nullptr, Vec2(), 1), nullptr);
    // A refused effect must not leave a child behind either.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(EffectPlayerTest, LoopsColumnByColumnWithItsTagAndOrder)
{
    // Effect 35 (elite marker front): 5 x 2 frames, speed 7: 7 / 30 s a frame (14 frames).
    addPicture(BattleEffectTable::getRow(35)->file, 50, 8);
    SpritePtr aura = EasyEffectFactory::addRepeatEffectById(35, parent.get(), Vec2(), 77, 3, 0, 0);
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->getTag(), 77);
    EXPECT_EQ(aura->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(aura->getScale(), 1.5f);
    EXPECT_EQ(aura->getTextureRect(), Rect(0, 0, 10, 4));
    // Row by row the second cell would be (10, 0); here it is (0, 4), and only the third cell
    // moves on to the next column.
    step(14);
    EXPECT_EQ(aura->getTextureRect(), Rect(0, 4, 10, 4)) << "down the first column first";
    step(14);
    EXPECT_EQ(aura->getTextureRect(), Rect(10, 0, 10, 4));
    // Three more full rounds of ten cells at 14 frames each, 420 frames in all.
    step(10 * 14 * 3);
    EXPECT_EQ(parent->getChildrenCount(), 1u) << "a loop never ends by itself";
}

// Every weapon animation removes its picture when its swing is over and calls back then (all
// but sword and spear take a continuation); without its picture it still calls back on time.
TEST_F(EffectPlayerTest, WeaponSwingsLastTheirTimeWithOrWithoutPicture)
{
    using Adder = void (*)(const std::string&, bool, Node*, const Vec2&, float,
                           EasyEffectFactory::Callback);
    // One function pointer type fits these five, so a single loop can drive them; sword and spear
    // have no callback to wait for and are tested by their rotation and position instead.
    struct Case
    {
        const char* name;
        Adder add;
        double seconds;
    } cases[] = {
        {"dagger", &EasyEffectFactory::addDaggerEffect, Times::getThrustDuration()},
        {"bow", &EasyEffectFactory::addBowEffect, Times::getBowDuration()},
        {"axe", &EasyEffectFactory::addAxeEffect, 0.5},
        {"two-handed", &EasyEffectFactory::addTwoHandEffect, 0.5},
        {"rod", &EasyEffectFactory::addRodEffect, 0.5},
    };
    addPicture("res/icon/weapon.png", 24, 24);
    for (const Case& c : cases) {
        for (const char* image : {"res/icon/weapon.png", "res/icon/missing.png"}) {
            // The callback holds a reference to this counter, which lives for one round only, so
            // the swing has to be over before the round ends.
            int calls = 0;
            c.add(image, false, parent.get(), Vec2(), 3.5f, [&] { ++calls; });
            int frames = framesUntil([&] { return calls > 0; }, 200);
            EXPECT_EQ(frames, framesOf(c.seconds)) << c.name << " " << image;
            // Two frames more would show a second call, and they give the picture time to be
            // removed.
            step(2);
            EXPECT_EQ(calls, 1) << c.name;
            EXPECT_EQ(parent->getChildrenCount(), 0u) << c.name << ": picture removed";
        }
    }
}

TEST_F(EffectPlayerTest, SwordAndSpearTurnTowardsTheFoe)
{
    addPicture("res/icon/weapon.png", 24, 24);
    EasyEffectFactory::addSwordEffect("res/icon/weapon.png", false, parent.get(), Vec2(20, 10),
                                      3.5f);
    SpritePtr sword = onlySprite();
    ASSERT_NE(sword, nullptr);
    EXPECT_FLOAT_EQ(sword->getRotation(), -40.0f);
    EXPECT_FALSE(sword->isFlippedX());
    // -40 + 135 = 95. The sword is still on the parent in the last frame of its swing and goes one
    // frame later, hence the extra step before the count.
    step(framesOf(Times::kSwordSwing));
    EXPECT_NEAR(sword->getRotation(), 95.0f, 0.01f) << "turned by 135 degrees";
    step(1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    EasyEffectFactory::addSwordEffect("res/icon/weapon.png", true, parent.get(), Vec2(), 3.5f);
    SpritePtr mirrored = onlySprite();
    ASSERT_NE(mirrored, nullptr);
    EXPECT_TRUE(mirrored->isFlippedX());
    // Mirroring flips the sign of both the start angle and the turn: 40 - 135 = -95.
    EXPECT_FLOAT_EQ(mirrored->getRotation(), 40.0f);
    step(framesOf(Times::kSwordSwing));
    EXPECT_NEAR(mirrored->getRotation(), -95.0f, 0.01f);
    step(1);

    EasyEffectFactory::addSpearEffect("res/icon/weapon.png", true, parent.get(), Vec2(), 3.5f);
    SpritePtr spear = onlySprite();
    ASSERT_NE(spear, nullptr);
    // The start is read from the sprite, so the checks measure the way out and back without
    // relying on where the factory places the spear.
    Vec2 start = spear->getPosition();
    step(framesOf(Times::kThrustOut));
    EXPECT_LT(spear->getPosition().x, start.x - 30) << "an enemy thrusts to the left";
    step(framesOf(Times::kThrustBack));
    EXPECT_NEAR(spear->getPosition().x, start.x, 0.01f);
}

TEST_F(EffectPlayerTest, ShieldGrowsStaysFadesThenCallsBack)
{
    addPicture("res/icon/shield.png", 24, 24);
    int calls = 0;
    EasyEffectFactory::addShieldEffect("res/icon/shield.png", parent.get(), Vec2(), 3.5f,
                                       [&] { ++calls; });
    SpritePtr shield = onlySprite();
    ASSERT_NE(shield, nullptr);
    EXPECT_FLOAT_EQ(shield->getScale(), 0.0f);
    EXPECT_EQ(shield->getOpacity(), 0);
    // The three stages are stepped one by one, each rounded up to whole frames, so every check
    // looks at the state at the end of its stage.
    step(framesOf(Times::kShieldGrow));
    EXPECT_NEAR(shield->getScale(), 3.5f, 0.01f);
    EXPECT_EQ(shield->getOpacity(), 255);
    step(framesOf(Times::kShieldStay));
    EXPECT_EQ(shield->getOpacity(), 255);
    // Still no call after the stay: it belongs to the end of the fade, together with the removal.
    EXPECT_EQ(calls, 0);
    step(framesOf(Times::kShieldFade));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    EasyEffectFactory::addShieldEffect("res/icon/none.png", parent.get(), Vec2(), 3.5f,
                                       [&] { ++calls; });
    // The counter goes on from 1, so the second shield's call makes it 2. With no picture to
    // watch, the callback alone tells the time.
    EXPECT_EQ(framesUntil([&] { return calls == 2; }, 200), framesOf(Times::getShieldDuration()))
        << "a missing shield picture still takes its time";
}

} // namespace
