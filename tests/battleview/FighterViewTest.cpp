// One fighter's view: what it redraws every frame from its record, and its own animations.
#include "game/battle/BattleCharacterLayer.h"

#include "game/battle/BattleTimings.h"
#include "game/ui/GaugeView.h"
#include "tests/battleview/BattleViewFixture.h"

namespace {

using FighterViewTest = BattleViewTest;

// Builds a view on a 120-point cell for the given record and hangs it in the scene, so that its
// timed effects advance when a test steps the frames. The view and the test share the record: a
// test changes a value in it, calls updateView and reads the result from the view's nodes. When
// create returns null, that null is passed on without touching the scene, so callers that
// dereference the result assert on it first.
BattleCharacterLayerPtr placeView(Scene& scene, const DataModelPtr& c, bool player = true)
{
    BattleCharacterLayerPtr view = BattleCharacterLayer::create(120, c, player);
    if (view) {
        view->setPosition(Vec2(300, 500));
        scene.addChild(view);
    }
    return view;
}

TEST_F(FighterViewTest, CellHoldsCharacterGaugeAndSlantedHp)
{
    DataModelPtr c = fighter(321);
    BattleCharacterLayerPtr view = placeView(*scene, c);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(120, 120));
    EXPECT_EQ(view->getHpLabel()->getString(), "321");
    EXPECT_FLOAT_EQ(view->getHpLabel()->getSkewX(), 15.0f);
    EXPECT_EQ(view->getHpLabel()->getPosition(), Vec2(117, 29)) << "3 left, 3 up of its shadow";
    const Size& frame = view->getChipView()->getContentSize();
    // A chip frame need not be square, so the longer side decides the scale: 120 x 0.8 = 96.
    EXPECT_FLOAT_EQ(std::max(frame.width, frame.height) * view->getChipView()->getScale(), 96.0f)
        << "the larger side is 0.8 of the cell";
    ASSERT_NE(view->getGauge(), nullptr);
    EXPECT_EQ(view->getGauge()->getContentSize(), Size(108, 8));
    EXPECT_EQ(view->getChipView()->getMotion(), CharacterChipView::kMotionRight);
    EXPECT_EQ(placeView(*scene, fighter(5), false)->getChipView()->getMotion(),
              CharacterChipView::kMotionLeft)
        << "enemies face the heroes";

    DataModelPtr noLook = fighter(5);
    // The setters take the value first and the key second. The record itself is present here but
    // names a look that cannot be resolved, and creation then fails as a whole instead of giving a
    // view without a character.
    noLook->setString("broken", "image_info");
    EXPECT_EQ(BattleCharacterLayer::create(120, noLook, true), nullptr);
    EXPECT_EQ(BattleCharacterLayer::create(120, nullptr, true), nullptr);
}

// One view and one record serve the whole table, so each row also shows that the style of the row
// before it does not stick. The fill is bt_active divided by 100 and held within 0 and 1: 40 gives
// 0.40, -25 gives 0 and 130 gives 1.
TEST_F(FighterViewTest, GaugeFollowsTheActiveTimeAndItsStyleTheFightersState)
{
    struct Case
    {
        double active;
        bool frozen;
        bool readied;
        float fill;
        int style;
        Color3B colour;
    } cases[] = {
        {40, false, false, 0.40f, 0, Color3B(0, 0, 200)},
        {-25, false, false, 0.0f, 0, Color3B(0, 0, 200)}, // below 0 shows empty
        {130, false, true, 1.0f, 1, Color3B(200, 0, 0)},  // readied skill
        {70, true, true, 0.70f, 3, Color3B(0, 255, 255)}, // frozen wins
    };
    DataModelPtr c = fighter(10);
    BattleCharacterLayerPtr view = placeView(*scene, c);
    ASSERT_NE(view, nullptr);
    for (const Case& k : cases) {
        c->setDouble(k.active, "bt_active");
        // Both states are cleared before the row sets its own; otherwise the readied skill of the
        // third row would still be there in the fourth, which adds one itself.
        c->remove("buff");
        c->remove("use_skill");
        if (k.frozen) {
            // A buff of type 4 is what the gauge shows as frozen; the icon name plays no part in
            // this test.
            timedBuff(c, 4, "bf_slow", 3, 5);
        }
        if (k.readied) {
            // An empty record is enough, because the presence of use_skill is what marks the skill
            // as readied.
            c->setData(DataModel::create(), "use_skill");
        }
        view->updateView();
        EXPECT_NEAR(view->getGauge()->getFillScale(), k.fill, 1e-5) << k.active;
        EXPECT_EQ(view->getGaugeStyle(), k.style) << k.active;
        EXPECT_EQ(view->getGauge()->getFill()->getColor(), k.colour) << k.active;
    }
}

TEST_F(FighterViewTest, HeroFallsAtZeroAndStandsAgainWhenRevived)
{
    DataModelPtr hero = fighter(10);
    BattleCharacterLayerPtr view = placeView(*scene, hero);
    hero->setInt(0, "hp");
    view->updateView();
    EXPECT_EQ(view->getChipView()->getMotion(), CharacterChipView::kMotionFallen);
    EXPECT_EQ(view->getHpLabel()->getString(), "0");
    // updateView has already laid the hero down; this separate call plays the fall and the hiding.
    // A null callback is accepted.
    view->setDeadEffect(100, 120, 0.25f, nullptr);
    // The extra 0.1 s lets the hiding that follows the 0.25 s fall take place before the check.
    step(framesOf(0.25 + 0.1));
    EXPECT_FALSE(view->isVisible()) << "hidden after its fall";
    // One update with HP above 0 has to undo everything the fall changed: motion, visibility,
    // rotation and position. The chip returns to (60, 60), the middle of the 120-point cell.
    hero->setInt(1, "hp");
    view->updateView();
    EXPECT_EQ(view->getChipView()->getMotion(), CharacterChipView::kMotionRight);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FLOAT_EQ(view->getChipView()->getRotation(), 0.0f);
    EXPECT_EQ(view->getChipView()->getPosition(), Vec2(60, 60));

    DataModelPtr minion = fighter(10, false);
    // placeView gets its default player flag here, so this view faces right although its record is
    // no hero's. The motion staying at right therefore means that the fallen pose was not applied.
    BattleCharacterLayerPtr minionView = placeView(*scene, minion);
    minion->setInt(0, "hp");
    minionView->updateView();
    EXPECT_EQ(minionView->getChipView()->getMotion(), CharacterChipView::kMotionRight)
        << "only heroes lie down; the others just fall and hide";
}

TEST_F(FighterViewTest, EliteKeepsItsAuraForTheWholeBattle)
{
    DataModelPtr elite = fighter(10, false);
    elite->setInt(1, "is_elite");
    BattleCharacterLayerPtr view = placeView(*scene, elite, false);
    BattleCharacterLayerPtr plain = placeView(*scene, fighter(10, false), false);
    // Counts the two aura nodes by tag and by side: one drawn behind the character with a negative
    // z-order, one in front with a positive one. Each comparison adds 0 or 1.
    auto auras = [](const BattleCharacterLayerPtr& v) {
        int behind = 0, front = 0;
        for (const NodePtr& child : v->getChildren()) {
            behind += child->getTag() == 35036 && child->getLocalZOrder() < 0;
            front += child->getTag() == 35035 && child->getLocalZOrder() > 0;
        }
        return std::pair(behind, front);
    };
    EXPECT_EQ(auras(view), std::pair(1, 1));
    EXPECT_EQ(auras(plain), std::pair(0, 0));
    step(60 * 30);
    EXPECT_EQ(auras(view), std::pair(1, 1)) << "still there half a minute later";
}

TEST_F(FighterViewTest, BuffIconsChangeOnlyWithTheSetOfTimedBuffs)
{
    DataModelPtr c = fighter(10);
    BattleCharacterLayerPtr view = placeView(*scene, c);
    // The last two arguments are the time left and the full time. The sweep shows the share
    // already used: (10 - 7.5) / 10 is 25 %, and with 2.5 s left it is 75 %.
    DataModelPtr guard = timedBuff(c, 6, "bf_guard", 7.5, 10);
    timedBuff(c, 9, "bf_slow", 2, 2);
    DataModelPtr forever = DataModel::create(); // not timed: no icon
    forever->setString("bf_guard", "icon");
    c->getData("buff")->setData(forever, "0");
    view->updateView();
    ASSERT_EQ(view->getBuffIconCount(), 2u);
    // The plain pointer is kept to compare node identity after later updates; equal looks would
    // not prove that the icon was reused.
    Node* first = view->getBuffIcon(0);
    EXPECT_EQ(first->getPosition(), Vec2(0, 16 * 1.2f)) << "one icon height above the bottom";
    // Icons run to the right in steps of one scaled width, 16 x 1.2 = 19.2, starting at 0.
    EXPECT_EQ(view->getBuffIcon(1)->getPosition().x, 16 * 1.2f);
    auto* progress = dynamic_cast<ProgressRadial*>(first->getChildren().back().get());
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->getPercentage(), 25.0f);

    guard->setDouble(2.5, "limit_time");
    view->updateView();
    EXPECT_EQ(view->getBuffIcon(0), first) << "same buffs: the icon is kept, only its sweep moves";
    EXPECT_FLOAT_EQ(progress->getPercentage(), 75.0f);

    // Taking away type 9 changes the set, so the icon count drops, yet the icon of the remaining
    // buff is still the same node.
    c->getData("buff")->remove("9");
    view->updateView();
    ASSERT_EQ(view->getBuffIconCount(), 1u);
    EXPECT_EQ(view->getBuffIcon(0), first);
}

TEST_F(FighterViewTest, ShakeHealAndEntryTakeTheBattlesTimes)
{
    DataModelPtr c = fighter(10);
    BattleCharacterLayerPtr view = placeView(*scene, c);
    Vec2 start = view->getChipView()->getPosition();
    int shaken = 0;
    view->setDamageEffect(90, [&] { ++shaken; });
    // Three frames are 0.05 s. The outward leg lasts 0.06 s or 3.6 frames, so the chip has covered
    // 40 x 3 / 3.6, about 33.3 points, and has not turned back yet.
    step(3);
    EXPECT_NEAR(view->getChipView()->getPositionY(), start.y + 40 * 3 / 3.6f, 1e-3)
        << "out towards 90 degrees at 40 points per 0.06 s";
    EXPECT_NEAR(view->getChipView()->getPositionX(), start.x, 1e-3);
    // The three frames already run are subtracted, so the callback must have come exactly once by
    // the end of the shake time.
    step(framesOf(BattleTimings::kShakeSeconds) - 3);
    EXPECT_EQ(shaken, 1);
    EXPECT_NEAR(view->getChipView()->getPositionY(), start.y, 1e-3) << "ends where it started";

    int healed = 0;
    view->setHealEffect(55, [&] { ++healed; });
    step(framesOf(BattleTimings::kHealTintSeconds));
    EXPECT_EQ(view->getChipView()->getColor(), Color3B(0, 255, 0));
    // The frame count is taken from the summed time less the frames already stepped. Converting
    // the second phase on its own could round to a different total.
    step(framesOf(BattleTimings::kHealTintSeconds + BattleTimings::kHealBackSeconds) -
         framesOf(BattleTimings::kHealTintSeconds));
    EXPECT_EQ(healed, 1);
    EXPECT_EQ(view->getChipView()->getColor(), Color3B(255, 255, 255));

    int entered = 0;
    view->playFieldInEffect(BattleEffectTable::kMinionEntry, [&] { ++entered; });
    // Counts the frames up to the callback, so an entry that ends too early fails as well as one
    // that ends too late.
    EXPECT_EQ(framesUntil([&] { return entered > 0; }), framesOf(BattleTimings::kFieldInSeconds));
}

} // namespace
