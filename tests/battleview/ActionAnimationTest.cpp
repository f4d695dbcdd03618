// The action animations: how far and how long each moves, and when it calls back (the battle
// moves on in those callbacks, so their times are how long an action takes).
#include "game/battle/BattleActionHelper.h"

#include "game/battle/BattleTimings.h"
#include "game/battle/EasyActionFactory.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/EasyEffectFactory.h"
#include "tests/battleview/BattleViewFixture.h"

namespace {

using ActionAnimationTest = BattleViewTest;

// Adds one actor to the scene, 120 by 120 and placed at (300, 500). The expected numbers in the
// tests below follow from these values: steps are measured from x 300, and child positions from
// the view's middle at 60.
class ActionAnimationSteps : public ActionAnimationTest
{
  protected:
    // The base set-up goes first, since the view is then added to the scene it inherits.
    void SetUp() override
    {
        ActionAnimationTest::SetUp();
        view = Node::create();
        view->setContentSize(Size(120, 120));
        view->setPosition(Vec2(300, 500));
        scene->addChild(view);
    }
    // Frames until done was called once.
    int framesUntilCalled(int& calls) { return framesUntil([&] { return calls > 0; }, 600); }
    // Held here because the helpers are given only the raw pointer; this shared pointer keeps the
    // actor alive through the test.
    NodePtr view;
};

// Every case steps out and then back, so the view stands at 300 again before the next one measures
// its own step.
TEST_F(ActionAnimationSteps, StepsMoveSixtyTowardsTheFoeAndBack)
{
    struct Case
    {
        bool enemy;
        bool flash;
        // Time of the forward step alone: 0.1 s is 6 frames, and with the flash 0.2 s is 12.
        double seconds;
        float dx;
    } cases[] = {{false, false, 0.1, 60}, {true, false, 0.1, -60}, {false, true, 0.2, 60}};
    for (const Case& c : cases) {
        int calls = 0;
        BattleActionHelper::addStepAction(view.get(), c.enemy, c.flash, [&] { ++calls; });
        EXPECT_EQ(framesUntilCalled(calls), framesOf(c.seconds)) << c.enemy << c.flash;
        EXPECT_NEAR(view->getPositionX(), 300 + c.dx, 1e-3);
        if (c.flash) {
            EXPECT_GE(view->getChildrenCount(), 1u) << "the super-skill flash plays on the actor";
        }
        // Without the reset the count is still 1 and the wait for the way back would end at once.
        calls = 0;
        BattleActionHelper::addBackStepAction(view.get(), c.enemy, [&] { ++calls; });
        EXPECT_EQ(framesUntilCalled(calls), framesOf(BattleTimings::kStepSeconds));
        EXPECT_NEAR(view->getPositionX(), 300, 1e-3);
        // A second for whatever still plays, then the children are cleared so that no case begins
        // with another's leftovers.
        step(60);
        view->removeAllChildren();
    }
}

// The callback is timed apart from the swing: category, a picture that was never added and even a
// null weapon must leave the wait unchanged, or the battle's pace would depend on equipment.
TEST_F(ActionAnimationSteps, WeaponActionGoesOnAfterATenthWhateverTheWeapon)
{
    addPicture("res/icon/Swo-001.png", 24, 24);
    struct Case
    {
        int category;
        const char* image;
    } cases[] = {{0, "Swo-001.png"}, {1, "Swo-001.png"}, {5, "Swo-001.png"},
                 {6, "Swo-001.png"}, {7, "Swo-001.png"}, {4, "missing.png"}};
    for (const Case& c : cases) {
        DataModelPtr weapon = DataModel::create();
        weapon->setInt(c.category, "category");
        weapon->setString(c.image, "image");
        int calls = 0;
        BattleActionHelper::addWeaponAction(view.get(), weapon, false, [&] { ++calls; });
        EXPECT_EQ(framesUntilCalled(calls), framesOf(BattleTimings::kWeaponWaitSeconds))
            << c.category;
        // Two more seconds, because the callback comes while the picture may still be swinging.
        step(120);
        EXPECT_EQ(view->getChildrenCount(), 0u) << "swing over, picture gone: " << c.category;
    }
    int calls = 0;
    BattleActionHelper::addWeaponAction(view.get(), nullptr, true, [&] { ++calls; });
    EXPECT_EQ(framesUntilCalled(calls), framesOf(BattleTimings::kWeaponWaitSeconds));
}

TEST_F(ActionAnimationSteps, SwordIsDrawnForwardAndUp)
{
    addPicture("res/icon/Swo-001.png", 24, 24);
    DataModelPtr sword = DataModel::create();
    sword->setString("Swo-001.png", "image");
    // No frame is stepped before the checks, so they read the starting pose: 20 beside and 10
    // above the middle (60, 60). The callback may be null.
    BattleActionHelper::addWeaponAction(view.get(), sword, false, nullptr);
    ASSERT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getChildren()[0]->getPosition(), Vec2(80, 70));
    EXPECT_FLOAT_EQ(view->getChildren()[0]->getScale(), 3.5f);
    // The next check reads child 0, so the first sword has to be gone by then.
    step(60);
    BattleActionHelper::addWeaponAction(view.get(), sword, true, nullptr);
    EXPECT_EQ(view->getChildren()[0]->getPosition(), Vec2(40, 70)) << "forward is left for enemies";
}

TEST_F(ActionAnimationSteps, SkillCaptionStandsHalfASecondAboveTheActor)
{
    int calls = 0;
    size_t before = view->getChildrenCount();
    BattleActionHelper::addSkillNameAction(view.get(), "AB", [&] { ++calls; });
    ASSERT_EQ(view->getChildrenCount(), before + 1);
    // Centred on the 120 wide view and 40 above its top edge.
    EXPECT_EQ(view->getChildren().back()->getPosition(), Vec2(60, 160));
    EXPECT_EQ(framesUntilCalled(calls), framesOf(BattleTimings::kSkillCaptionSeconds));
    EXPECT_EQ(view->getChildrenCount(), before) << "the caption goes with the callback";
}

TEST_F(ActionAnimationTest, DamageNumbersByKind)
{
    struct Case
    {
        // Kind 2 is one and a half times the others in size and height (81 to 54, 225 to 150); 7
        // looks like kind 0.
        int kind;
        float size;
        Color3B colour;
        float height;
    } cases[] = {{0, 54, Color3B(255, 0, 0), 150},
                 {1, 54, Color3B(0, 255, 0), 150},
                 {2, 81, Color3B(255, 230, 0), 225},
                 {3, 54, Color3B(132, 99, 75), 150},
                 {7, 54, Color3B(255, 0, 0), 150}};
    NodePtr numbers = Node::create();
    scene->addChild(numbers);
    // Never added to the scene: only its position counts, and 300 plus the offset 86 gives the
    // label's 386.
    NodePtr fighterView = Node::create();
    fighterView->setPosition(Vec2(200, 300));
    for (const Case& c : cases) {
        BattleActionHelper::addDamageNumber(numbers.get(), fighterView.get(), Vec2(0, 86), 1234,
                                            c.kind, -12.5f);
        ASSERT_EQ(numbers->getChildrenCount(), 1u) << c.kind;
        auto label = std::dynamic_pointer_cast<Label>(numbers->getChildren()[0]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "1234");
        EXPECT_EQ(label->getColor(), c.colour) << c.kind;
        // Pixel text is drawn at a whole multiple of its pixels: the factory picks the scale.
        EXPECT_FLOAT_EQ(label->getFontScale(), BMFontFactory::chooseFont(1, c.size).scale)
            << c.kind;
        EXPECT_EQ(label->getPosition(), Vec2(200, 386)) << "over the view, in the layer's space";
        float top = 0;
        // The peak is sampled once a frame and can fall between two frames, hence the 2% tolerance
        // below, 3 units for a height of 150.
        for (int f = 0; f < framesOf(EasyActionFactory::kNumberJump); ++f) {
            step();
            top = std::max(top, label->getPositionY() - 386);
        }
        EXPECT_NEAR(top, c.height, c.height * 0.02f) << c.kind;
        EXPECT_NEAR(label->getPositionX(), 200 - 12.5f, 1e-3) << "lands where the battle drew";
        // Only the frames left after the jump, so both parts add up to exactly the whole duration.
        step(framesOf(EasyActionFactory::getNumberDuration()) -
             framesOf(EasyActionFactory::kNumberJump));
        EXPECT_EQ(numbers->getChildrenCount(), 0u) << "gone after 1.2 s";
    }
}

TEST_F(ActionAnimationSteps, LevelUpTextRisesForTwoSeconds)
{
    int calls = 0;
    BattleActionHelper::addLevelUpEffect(view.get(), [&] { ++calls; });
    std::shared_ptr<Label> text;
    // The view may hold other children besides the text, so the label is found by its type.
    for (const NodePtr& child : view->getChildren()) {
        if (auto label = std::dynamic_pointer_cast<Label>(child)) {
            text = label;
        }
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Level Up!!");
    EXPECT_EQ(text->getColor(), Color3B(255, 255, 90));
    float startY = text->getPositionY();
    // Stops at frame 119 of 120, as the text is taken off its parent in the last one; at a steady
    // rise it is then 99.17 of 100 up.
    step(framesOf(2.0) - 1);
    EXPECT_NEAR(text->getPositionY(), startY + 100 * (119.0f / 120), 0.1f);
    step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text->getParent(), nullptr);
}

} // namespace
