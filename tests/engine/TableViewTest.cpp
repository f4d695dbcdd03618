// Table views: only the cells in view exist, scrolled-out cells are reused, cell 0 sits at the
// bottom by default, taps reach the delegate.
#include <map>

#include "engine/ui/TableView.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

class Rows : public TableViewDataSource, public TableViewDelegate
{
  public:
    size_t count = 100;
    int built = 0;
    int reused = 0;
    std::map<size_t, Vec2> touched;
    size_t numberOfCells(TableView*) override { return count; }
    Size cellSizeForIndex(TableView*, size_t) override { return Size(600, 200); }
    TableViewCellPtr cellAtIndex(TableView* table, size_t idx) override
    {
        TableViewCellPtr cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = TableViewCell::create();
            ++built;
        }
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
    void onCellTouched(TableView*, TableViewCell* cell, const Vec2& p) override
    {
        touched[cell->getIdx()] = p;
    }
};

class TableViewTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        table = TableView::create(&rows, Size(600, 700));
        table->setDelegate(&rows);
        table->setPosition(20, 100);
        scene->addChild(table);
        table->reloadData();
    }
    Rows rows;
    TableViewPtr table;
};

TEST_F(TableViewTest, BuildsOnlyTheVisibleCellsAndOpensAtTheTop)
{
    // 700 units show parts of at most five 200-unit rows.
    EXPECT_LE(rows.built, 5);
    EXPECT_EQ(table->getContentOffset().y, 700 - 100 * 200);
    // Bottom-up: the top of the table holds the last index.
    EXPECT_NE(table->cellAtIndex(99), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->getCellY(0), 0);
}

TEST_F(TableViewTest, ScrollingReusesCellsInsteadOfBuildingNew)
{
    for (int y = 700 - 20000; y <= 0; y += 150) {
        table->setContentOffset(Vec2(0, static_cast<float>(y)));
    }
    EXPECT_LE(rows.built, 6);
    EXPECT_LE(table->getBuiltCellCount(), 6u);
    EXPECT_GT(rows.reused, 90);
    ASSERT_NE(table->cellAtIndex(0), nullptr) << "offset 0 shows the bottom: cell 0";
    EXPECT_EQ(table->cellAtIndex(0)->getTag(), 0);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
}

TEST_F(TableViewTest, TopDownPutsCellZeroAtTheTop)
{
    table->setFillOrder(TableView::FillOrder::TopDown);
    table->scrollToTop();
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->getCellY(0), 99 * 200);
}

TEST_F(TableViewTest, ReloadWithFewerCellsSitsAtTheTop)
{
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset().y, 300);
    EXPECT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_NE(table->cellAtIndex(1), nullptr);
    rows.count = 0;
    table->reloadData();
    EXPECT_EQ(table->getCellCount(), 0u);
}

TEST_F(TableViewTest, TapsReachTheDelegateWithTheCellPoint)
{
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    // The window's top row is cell 99, its top edge at the window's top (y 800 in the world).
    touches.touchBegan(0, Vec2(140, 750));
    touches.touchEnded(0, Vec2(140, 750));
    ASSERT_EQ(rows.touched.count(99), 1u);
    EXPECT_NEAR(rows.touched[99].x, 120, 1e-3);
    EXPECT_NEAR(rows.touched[99].y, 150, 1e-3);
    // A drag is not a tap.
    rows.touched.clear();
    touches.touchBegan(0, Vec2(140, 500));
    touches.touchMoved(0, Vec2(140, 560));
    touches.touchEnded(0, Vec2(140, 560));
    EXPECT_TRUE(rows.touched.empty());
}

} // namespace
