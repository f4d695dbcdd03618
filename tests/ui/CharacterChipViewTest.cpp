// The animated character of a look: which rectangle of which sheet each look shows, how the
// motions step through the frames, and the looks that give nothing.
#include "game/ui/CharacterChipView.h"

#include "engine/actions/Actions.h"
#include "game/ui/CharacterChipViewFactory.h"
#include "tests/ui/UiFixture.h"

namespace {

using ChipViewTest = UiTest;

// The top-left corner of the rectangle the view shows now.
Vec2 shownCorner(const CharacterChipView& view)
{
    return view.getSprite()->getTextureRect().origin;
}

// One look and the rectangles expected for it. Corners are in pixels of the whole sheet, not
// relative to the character's block.
struct LookCase
{
    // Also becomes the name of the generated test, so it must be unique and hold only letters,
    // digits and underscores.
    const char* imageId;
    const char* file;
    int pattern;
    Size frame;
    Vec2 firstFrame; // frame 0: the block's corner
    Vec2 frameFour;  // column 1, row 1 of the block
};

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second ::testing::Test base beside the one of UiTest.
class ChipLookTest : public UiTest, public ::testing::WithParamInterface<LookCase>
{
};

TEST_P(ChipLookTest, LookShowsItsBlockOfTheSheet)
{
    const LookCase& c = GetParam();
    CharacterChipViewPtr view = CharacterChipViewFactory::createCharacterChipView(c.imageId);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFile(), c.file);
    EXPECT_EQ(view->getPatternType(), c.pattern);
    EXPECT_EQ(view->getFrameSize(), c.frame);
    EXPECT_EQ(view->getContentSize(), c.frame) << "the view is one frame big";
    EXPECT_EQ(shownCorner(*view), c.firstFrame);
    EXPECT_EQ(view->getSprite()->getTextureRect().size, c.frame);
    // A block is three frames wide, so frame 4 is column 4 % 3 = 1 and row 4 / 3 = 1. For "walker"
    // that is (72 + 24, 128 + 32) = (96, 160).
    SpriteFrame four = view->createFrame(4);
    EXPECT_EQ(four.rect.origin, c.frameFour);
    EXPECT_EQ(four.rect.size, c.frame);
    EXPECT_TRUE(view->getSprite()->getTexture()->isAliased()) << "pixel art";
}

// A block is three frames wide and four high. With frames of 24 x 32 it measures 72 x 128, so the
// corner (72, 128) is the second block of the second row. The imp gets there from its index: 5 % 4
// = 1 across and 5 / 4 = 1 down.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ChipLookTest,
    ::testing::Values(
        LookCase{"chip", "res/sample/chip.png", 0, Size(32, 32), Vec2(0, 0), Vec2(32, 32)},
        LookCase{"walker", "res/char/multi.png", 1, Size(24, 32), Vec2(72, 128), Vec2(96, 160)},
        LookCase{"giant", "res/char/big.png", 2, Size(32, 48), Vec2(96, 0), Vec2(128, 48)},
        // Index 5 on a sheet four blocks wide: second row, second block.
        LookCase{"imp", "res/char/monsters.png", 3, Size(24, 32), Vec2(72, 128), Vec2(96, 160)}),
    [](const auto& info) { return std::string(info.param.imageId); });

TEST_F(ChipViewTest, LooksThatGiveNothing)
{
    const char* ids[] = {"",         "unknown", "strange", "negative", "broken" /* no picture */,
                         "off_sheet" /* index 40 */};
    for (const char* id : ids) {
        EXPECT_EQ(CharacterChipViewFactory::createCharacterChipView(id), nullptr) << id;
    }
    // Arguments that describe no frame, such as a negative index or a width of 0, give null
    // instead of a view with an empty picture.
    EXPECT_EQ(CharacterChipView::createChipViewMonster("res/char/monsters.png", -1, true), nullptr);
    EXPECT_EQ(CharacterChipView::createChipViewWithMulti("res/char/multi.png", 0, 0, 3, true),
              nullptr)
        << "only patterns 1 and 2 are multi-character sheets";
    EXPECT_EQ(CharacterChipView::createChipView("res/sample/chip.png", 0, 32, true), nullptr);
}

TEST_F(ChipViewTest, MotionsStepThroughTheirRow)
{
    CharacterChipViewPtr view = CharacterChipViewFactory::createCharacterChipView("walker");
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    // The number of frames one pose lasts, at 60 frames a second.
    const int stepFrames = static_cast<int>(CharacterChipView::kStepSeconds * 60);
    // The facing-right row of the block at (72, 128): left stride, standing, right stride,
    // standing, and round again.
    view->setMotion(CharacterChipView::kMotionRight);
    std::vector<float> xs, ys;
    // The corner is read before stepping, so the first sample is the pose shown straight after
    // setMotion and the fifth shows the row starting again. The x values 72, 96 and 120 are the
    // block's three columns.
    for (int i = 0; i < 5; ++i) {
        xs.push_back(shownCorner(*view).x);
        ys.push_back(shownCorner(*view).y);
        step(stepFrames);
    }
    EXPECT_EQ(xs, (std::vector<float>{72, 96, 120, 96, 72}));
    EXPECT_EQ(ys, std::vector<float>(5, 128 + 2 * 32));

    // The fallen pose without a loop plays its three frames and stays on the last.
    view->setMotion(CharacterChipView::kMotionFallen, false);
    EXPECT_EQ(shownCorner(*view), Vec2(72, 128 + 3 * 32));
    // Ten pose lengths are far more than the three frames need, so a motion that looped would be
    // somewhere in its round again. The last column is at 72 + 2 * 24 = 120.
    step(stepFrames * 10);
    EXPECT_EQ(shownCorner(*view), Vec2(120, 128 + 3 * 32));
    EXPECT_EQ(view->getMotion(), CharacterChipView::kMotionFallen);

    view->setMotion(7);
    EXPECT_EQ(view->getMotion(), CharacterChipView::kMotionFallen) << "unknown motion ignored";
    EXPECT_EQ(shownCorner(*view), Vec2(120, 128 + 3 * 32));
}

// The view moves while its motion changes. setMotion may only replace the animation of the sprite
// inside; stopping the actions of the view itself would leave it short of 60.
TEST_F(ChipViewTest, MotionLeavesTheViewsOwnActionsAlone)
{
    CharacterChipViewPtr view = CharacterChipViewFactory::createCharacterChipView("chip");
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    view->runAction(Actions::moveBy(0.5, Vec2(60, 0)));
    // Three frames put the change of motion in the middle of the half-second move. The 60 frames
    // after it are enough for the move to finish.
    step(3);
    view->setMotion(CharacterChipView::kMotionLeft);
    step(60);
    EXPECT_FLOAT_EQ(view->getPositionX(), 60.0f) << "the step forward still arrives";
    EXPECT_EQ(shownCorner(*view).y, 32.0f) << "row 1 faces left";

    // A tint of the view reaches the character it shows.
    view->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(view->getSprite()->getDisplayedColor(), Color3B(0, 255, 0));
}

// The picture is exactly as large as one frame, so no other column or row exists. Every motion
// must fall back to frame 0 and leave no action running on the sprite, instead of showing a
// rectangle outside the picture.
TEST_F(ChipViewTest, PictureOfOneFrameStandsStill)
{
    addPicture("res/sample/single.png", 32, 32);
    CharacterChipViewPtr view =
        CharacterChipView::createChipView("res/sample/single.png", 32, 32, true);
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    for (int motion = 0; motion < CharacterChipView::kMotionCount; ++motion) {
        view->setMotion(motion);
        step(30);
        EXPECT_EQ(shownCorner(*view), Vec2(0, 0)) << "motion " << motion;
        EXPECT_EQ(view->getSprite()->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ChipViewTest, PatternTypeChangesTheFrameSize)
{
    CharacterChipViewPtr view =
        CharacterChipView::createChipViewWithMulti("res/char/big.png", 0, 0, 1, true);
    ASSERT_NE(view, nullptr);
    // Frame 5 is column 2, row 1: (2 * 24, 1 * 32) = (48, 32). With the large pattern the same
    // frame moves to (2 * 32, 1 * 48) = (64, 48).
    EXPECT_EQ(view->createFrame(5).rect, Rect(48, 32, 24, 32));
    // The new frame size has to reach the content size and the rectangle on show at once, with no
    // call to setMotion by the user of the view.
    view->setPatternType(CharacterChipView::kPatternMultiLarge);
    EXPECT_EQ(view->getContentSize(), Size(32, 48));
    EXPECT_EQ(view->createFrame(5).rect, Rect(64, 48, 32, 48));
    EXPECT_EQ(view->getSprite()->getTextureRect(), Rect(0, 0, 32, 48))
        << "the motion is shown again with the new frames";
}

} // namespace
