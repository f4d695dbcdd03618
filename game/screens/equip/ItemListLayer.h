#pragma once
// The item grid of the equipment choice and the shop's item selection: a table view (named
// "table_view") of rows of five square slots, the first items in the top row, the rows counted
// from the bottom of the table. A slot (named "item0" ... "item4" in its row) shows the item's
// icon, a green "NEW!!" when the item carried "is_new" when the list was set, the "LB_SELECT"
// overlay while it is selected and, while the check level is above 0, the "LB_LVERROR" overlay
// when the item requires a higher level. Setting the list clears the items' "is_new" marks
// (the labels stay until the list is set again). A tap on an item calls the on-touch callback.
#include "engine/core/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/data/DataModel.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class ItemListLayer : public Layer, public TableViewDataSource, public TableViewDelegate
{
  public:
    static constexpr int kColumns = 5;
    static constexpr const char* kTableName = "table_view";

    // The grid of that size; the int has no effect (the check level starts at 0).
    static std::shared_ptr<ItemListLayer> create(const Size& size, int unused = 0);

    void setItemList(const std::vector<DataModelPtr>& items);
    const std::vector<DataModelPtr>& getItemList() const { return items_; }
    // Marks or unmarks the item (by identity) and refreshes its row.
    void setItemSelect(const DataModelPtr& item);
    const std::vector<DataModelPtr>& getSelectItems() const { return selected_; }
    bool isSelected(const DataModelPtr& item) const;
    bool isNew(const DataModelPtr& item) const;
    void setCheckLevel(int level) { checkLevel_ = level; }
    int getCheckLevel() const { return checkLevel_; }
    void setOnTouch(std::function<void(const DataModelPtr&)> onTouch)
    {
        onTouch_ = std::move(onTouch);
    }
    // The item at a table row (0 the bottom row) and column, or null.
    DataModelPtr getItem(size_t row, size_t column) const;
    size_t getRowCount() const;
    float getSlotSize() const { return slot_; }
    const std::shared_ptr<TableView>& getTableView() const { return table_; }

    // Table view data source and delegate.
    size_t numberOfCells(TableView* table) override;
    Size cellSizeForIndex(TableView* table, size_t idx) override;
    TableViewCellPtr cellAtIndex(TableView* table, size_t idx) override;
    void onCellTouched(TableView* table, TableViewCell* cell, const Vec2& pointInCell) override;

  private:
    void init(const Size& size);
    void fillCell(const TableViewCellPtr& cell, size_t row);

    std::vector<DataModelPtr> items_;
    std::set<int> newUids_;
    std::vector<DataModelPtr> selected_;
    int checkLevel_ = 0;
    float slot_ = 0;
    Size cellSize_;
    std::function<void(const DataModelPtr&)> onTouch_;
    std::shared_ptr<TableView> table_;
};
