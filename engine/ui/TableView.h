#pragma once
// A vertical list of cells over a data source, building only the cells in view and reusing the
// ones scrolled out (dequeueCell). Cell 0 is at the bottom (FillOrder::BottomUp, the default)
// or at the top (TopDown). A new table opens at its top; reloadData keeps the rows at the top
// of the window where they were, as far as the new content allows. The data source and
// delegate are not owned (the owner of the table usually is both).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

class TableView : public ScrollView
{
  public:
    enum class FillOrder
    {
        BottomUp,
        TopDown
    };

    static std::shared_ptr<TableView> create(TableViewDataSource* dataSource, const Size& viewSize);
    TableView(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    void setFillOrder(FillOrder order);
    FillOrder getFillOrder() const { return fillOrder_; }

    // Asks the data source again for everything; the cells in use go back to the reuse queue.
    void reloadData();
    // A cell scrolled out of view, ready to be filled anew; null when there is none.
    TableViewCellPtr dequeueCell();
    // The cell showing that index, or null when it is not in view.
    TableViewCellPtr cellAtIndex(size_t idx) const;
    // Asks the data source again for one cell (when it is in view).
    void updateCellAtIndex(size_t idx);
    // The offset that shows that index at the top of the window.
    void scrollToIndex(size_t idx, bool animated = false);
    size_t getCellCount() const { return sizes_.size(); }
    // Cells that exist (in view plus waiting for reuse): tests check that only a screenful is
    // ever built.
    size_t getBuiltCellCount() const { return used_.size() + free_.size(); }
    // Position of the cell's lower-left corner in the container.
    float getCellY(size_t idx) const;

  protected:
    void onScrolled() override;
    void onTap(const Touch& touch) override;

  private:
    void layoutCells();
    void placeCell(const TableViewCellPtr& cell, size_t idx);

    TableViewDataSource* dataSource_;
    TableViewDelegate* delegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::BottomUp;
    std::vector<Size> sizes_;
    std::vector<float> starts_; // distance of each cell from the first one's edge
    float total_ = 0;
    std::unordered_map<size_t, TableViewCellPtr> used_;
    std::vector<TableViewCellPtr> free_;
    bool loaded_ = false;
    bool layingOut_ = false;
};
using TableViewPtr = std::shared_ptr<TableView>;
