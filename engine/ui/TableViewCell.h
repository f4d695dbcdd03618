#pragma once
// One row of a table view. The table sets its index and position; the data source fills it.
#include <memory>

#include "engine/core/Node.h"

class TableViewCell : public Node
{
  public:
    static std::shared_ptr<TableViewCell> create() { return std::make_shared<TableViewCell>(); }
    size_t getIdx() const { return idx_; }
    void setIdx(size_t idx) { idx_ = idx; }

  private:
    size_t idx_ = 0;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;
