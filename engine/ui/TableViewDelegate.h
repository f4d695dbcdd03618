#pragma once
// What a table view tells its owner: a cell was tapped (not dragged), with the touch point in
// the cell's own space.
#include "engine/math/Vec2.h"

class TableView;
class TableViewCell;

class TableViewDelegate
{
  public:
    virtual ~TableViewDelegate() = default;
    virtual void onCellTouched(TableView* table, TableViewCell* cell, const Vec2& pointInCell) {}
};
