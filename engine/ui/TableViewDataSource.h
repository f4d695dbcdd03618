#pragma once
// What a table view asks of its owner: how many cells, how big each is, and the cell for an
// index. cellAtIndex should take a cell from TableView::dequeueCell when there is one and fill
// it anew, so that only the visible cells ever exist.
#include <cstddef>

#include "engine/math/Size.h"
#include "engine/ui/TableViewCell.h"

class TableView;

class TableViewDataSource
{
  public:
    virtual ~TableViewDataSource() = default;
    virtual size_t numberOfCells(TableView* table) = 0;
    virtual Size cellSizeForIndex(TableView* table, size_t idx) = 0;
    virtual TableViewCellPtr cellAtIndex(TableView* table, size_t idx) = 0;
};
