// The bar gauge: values outside 0 ... 100 are ignored, the two-value form clamps, and the
// animated move takes half a second and replaces a running one.
#include "game/ui/GaugeView.h"

#include "tests/engine/EngineTestSupport.h"

namespace {

using GaugeTest = EngineTest;

TEST_F(GaugeTest, NewGaugeIsEmptyWithItsThreeRectangles)
{
    // The border of 2 is taken off on both sides, which leaves 90 - 4 = 86 by 8 - 4 = 4 for the
    // background, set in by (2, 2).
    GaugeViewPtr gauge = GaugeView::createFillGauge(90, 8, 2);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getContentSize(), Size(90, 8));
    EXPECT_EQ(gauge->getFrame()->getContentSize(), Size(90, 8));
    EXPECT_EQ(gauge->getBackground()->getContentSize(), Size(86, 4));
    EXPECT_EQ(gauge->getBackground()->getPosition(), Vec2(2, 2));
    EXPECT_EQ(gauge->getFill()->getPosition(), Vec2(2, 2));
    EXPECT_EQ(gauge->getFrame()->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(gauge->getBackground()->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(gauge->getFill()->getColor(), Color3B(0, 0, 255));
    EXPECT_FLOAT_EQ(gauge->getFillScale(), 0);
    // Height 4 less a border of 2 above and below leaves 0, and that gives no gauge; neither does
    // a width of 0.
    EXPECT_EQ(GaugeView::createFillGauge(10, 4, 2), nullptr) << "no inside left";
    EXPECT_EQ(GaugeView::createFillGauge(0, 4, 0), nullptr);
}

TEST_F(GaugeTest, PercentOutsideTheRangeIsIgnored)
{
    GaugeViewPtr gauge = GaugeView::createFillGauge(100, 10, 1);
    gauge->setGauge(40);
    struct Case
    {
        float percent;
        float scale;
    } cases[] = {{150, 0.4f}, {-1, 0.4f}, {100.01f, 0.4f}, {100, 1}, {0, 0}, {55.5f, 0.555f}};
    for (const Case& c : cases) {
        gauge->setGauge(c.percent);
        EXPECT_FLOAT_EQ(gauge->getFillScale(), c.scale) << c.percent;
    }
}

TEST_F(GaugeTest, MaxAndValueClampAndZeroMaxEmpties)
{
    GaugeViewPtr gauge = GaugeView::createFillGauge(100, 10, 1);
    struct Case
    {
        float max, value, scale;
    } cases[] = {{200, 50, 0.25f}, {10, 20, 1}, {10, -3, 0}, {0, 5, 0}, {-4, 5, 0}, {100, 100, 1}};
    for (const Case& c : cases) {
        // Starting from 60 each time makes a call that did nothing show up as 0.6, which no case
        // expects. A max of zero or less empties the bar instead of dividing: {200, 50} gives 50 /
        // 200 = 0.25, {0, 5} gives 0.
        gauge->setGauge(60);
        gauge->setGauge(c.max, c.value, false);
        EXPECT_FLOAT_EQ(gauge->getFillScale(), c.scale) << c.max << " " << c.value;
    }
}

TEST_F(GaugeTest, AnimatedMoveTakesHalfASecondAndReplacesARunningOne)
{
    GaugeViewPtr gauge = GaugeView::createFillGauge(100, 10, 1);
    scene->addChild(gauge);
    gauge->setGauge(100, true);
    // 15 frames are a quarter of a second, half of the move, so the bar should be near 0.5.
    step(15);
    EXPECT_GT(gauge->getFillScale(), 0.3f);
    EXPECT_LT(gauge->getFillScale(), 0.7f);
    // A new move starts from where the bar is and ends at its own target.
    gauge->setGauge(20, true);
    // 31 frames are just over the half second the new move takes.
    step(31);
    EXPECT_FLOAT_EQ(gauge->getFillScale(), 0.2f);
    gauge->setGauge(70, true);
    gauge->setGauge(10, false);
    // 40 frames would have been enough for the move to 70 to finish, had it still been running.
    step(40);
    EXPECT_FLOAT_EQ(gauge->getFillScale(), 0.1f) << "setting at once stops the move";
    // The animated form refuses values out of range too, and the bar stays at 0.1.
    gauge->setGauge(500, true);
    step(40);
    EXPECT_FLOAT_EQ(gauge->getFillScale(), 0.1f);
}

} // namespace
