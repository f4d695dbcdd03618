/*
 * Supplies a table view with rows of item slots and builds a row's content afresh whenever the
 * table asks for it. setItemList stores the items and reloads the table, which calls back through
 * numberOfCells and cellAtIndex into fillCell. There the selection, the new marks and the check
 * level are read as they stand at that moment. A change of state therefore shows once the row is
 * filled again: setItemSelect has its own row refreshed, while a new check level waits for the
 * next fill, so it belongs before setItemList.
 */
#include "game/screens/equip/ItemListLayer.h"
#include "game/ui/UIParts.h"
#include "game/ui/UiServices.h"

#include "engine/render/LayerColor.h"
#include "game/rules/items/ItemDataStore.h"
#include "game/ui/BMFontFactory.h"
#include "game/ui/UIUtil.h"

#include <algorithm>

namespace {

// The total taken off a slot's side, not the inset per edge: a 120 slot gets a 114 icon with 3
// free on either side.
constexpr float kIconInset = 6.0f;

// A half-transparent overlay over a slot with a text in its middle.
NodePtr createOverlay(float side, const std::string& caption, Color4B color)
{
    LayerColorPtr overlay = LayerColor::create(color, side - kIconInset, side - kIconInset);
    overlay->setPosition(Vec2(kIconInset / 2, kIconInset / 2));
    // Without a label the overlay is still returned, so the slot is tinted even when the caption
    // can't be made.
    if (LabelPtr label = BMFontFactory::createBMFont(22.0f, caption)) {
        label->setPosition(Vec2((side - kIconInset) / 2, (side - kIconInset) / 2));
        overlay->addChild(label);
    }
    return overlay;
}

} // namespace

std::shared_ptr<ItemListLayer> ItemListLayer::create(const Size& size, int unused)
{
    auto layer = std::make_shared<ItemListLayer>();
    layer->init(size);
    return layer;
}

void ItemListLayer::init(const Size& size)
{
    setContentSize(size);
    // The slot width also becomes the row height, which keeps slots square: a width of 600 gives
    // slots of 120 and rows of 600 by 120. Both sizes must be set before the table exists, because
    // the table asks this layer for them.
    slot_ = size.width / kColumns;
    cellSize_ = Size(size.width, slot_);
    table_ = TableView::create(this, size);
    table_->setDelegate(this);
    table_->setFillOrder(TableView::FillOrder::BottomUp);
    addChild(table_, 0, kTableName);
    table_->reloadData();
}

void ItemListLayer::setItemList(const std::vector<DataModelPtr>& items)
{
    // The selection is left as it is, so items chosen from an earlier list stay in selected_.
    items_.clear();
    newUids_.clear();
    for (const DataModelPtr& item : items) {
        if (!item) {
            continue;
        }
        // The uid is remembered before the mark is removed from the item, so the label survives
        // refills of the row, but setting the same list again drops it.
        if (item->getInt("is_new") == 1) {
            newUids_.insert(item->getInt("uid"));
            item->remove("is_new");
        }
        items_.push_back(item);
    }
    table_->reloadData();
}

bool ItemListLayer::isSelected(const DataModelPtr& item) const
{
    return std::find(selected_.begin(), selected_.end(), item) != selected_.end();
}

bool ItemListLayer::isNew(const DataModelPtr& item) const
{
    return item && newUids_.count(item->getInt("uid")) != 0;
}

void ItemListLayer::setItemSelect(const DataModelPtr& item)
{
    if (!item) {
        return;
    }
    auto found = std::find(selected_.begin(), selected_.end(), item);
    if (found != selected_.end()) {
        selected_.erase(found);
    } else {
        selected_.push_back(item);
    }
    // An item outside the current list is still toggled above; it just has no row to refresh.
    auto index = std::find(items_.begin(), items_.end(), item);
    if (index != items_.end()) {
        size_t position = static_cast<size_t>(index - items_.begin());
        size_t rows = getRowCount();
        // Turns the list position into a table row counted from the bottom. With 12 items in 3
        // rows, position 7 is in the second row from the top, so cell 3 - 1 - 1 = 1 is refreshed.
        table_->updateCellAtIndex(rows - position / kColumns - 1);
    }
}

size_t ItemListLayer::getRowCount() const
{
    // Rounds up so that a partly filled row counts: 11 items give 15 / 5 = 3 rows, and no items
    // give 0.
    return (items_.size() + kColumns - 1) / kColumns;
}

DataModelPtr ItemListLayer::getItem(size_t row, size_t column) const
{
    size_t rows = getRowCount();
    // The row test also keeps the unsigned subtraction below from wrapping around.
    if (row >= rows || column >= kColumns) {
        return nullptr;
    }
    // The inverse of the row sum in setItemSelect. With 12 items, row 0 starts at index 5 * 2 =
    // 10, so columns 0 and 1 hold items and columns 2 to 4 give null.
    size_t index = kColumns * (rows - row - 1) + column;
    return index < items_.size() ? items_[index] : nullptr;
}

size_t ItemListLayer::numberOfCells(TableView*)
{
    return getRowCount();
}

Size ItemListLayer::cellSizeForIndex(TableView*, size_t)
{
    return cellSize_;
}

TableViewCellPtr ItemListLayer::cellAtIndex(TableView* table, size_t idx)
{
    TableViewCellPtr cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
    }
    fillCell(cell, idx);
    return cell;
}

void ItemListLayer::fillCell(const TableViewCellPtr& cell, size_t row)
{
    // A reused cell still carries the slots of the row it showed before.
    cell->removeAllChildren();
    cell->setContentSize(cellSize_);
    for (size_t column = 0; column < kColumns; ++column) {
        NodePtr slot = Node::create();
        slot->setContentSize(Size(slot_, slot_));
        slot->setPosition(Vec2(column * slot_, 0));
        cell->addChild(slot, 0, "item" + std::to_string(column));
        DataModelPtr item = getItem(row, column);
        if (!item) {
            slot->setVisible(false);
            continue;
        }
        NodePtr icon = UIUtil::createItemIcon(item, slot_ - kIconInset);
        icon->setPosition(Vec2(slot_ / 2, slot_ / 2));
        slot->addChild(icon);
        if (isNew(item)) {
            // The mark keeps left of the rarity stars in the icon's top right corner.
            float room = slot_ - 16.0f;
            // The stars' box is in the icon's own coordinates, so it is scaled and shifted by the
            // icon's left edge to get slot coordinates. The 12 is the label's own start at 8 plus
            // a gap of 4.
            if (NodePtr stars = icon->getChildByName("stars")) {
                Rect iconBox = icon->getBoundingBox();
                room = iconBox.getMinX() + stars->getBoundingBox().getMinX() * icon->getScaleX() -
                       12.0f;
            }
            if (NodePtr label =
                    UIParts::createFittedLabel("NEW!!", 20.0f, room, Color3B(0, 255, 0))) {
                label->setAnchorPoint(Vec2(0, 1));
                label->setPosition(Vec2(8.0f, slot_ - 8.0f));
                slot->addChild(label, 2, "new");
            }
        }
        if (isSelected(item)) {
            slot->addChild(createOverlay(slot_, UiServices::texts().getLanguage("LB_SELECT"),
                                         Color4B(0, 0, 0, 150)),
                           3, "select");
        }
        // An item that requires exactly the check level passes. The overlay's order of 4 puts it
        // above the selection's 3 when both apply.
        if (checkLevel_ > 0 && ItemDataStore::getRequiredLevel(item) > checkLevel_) {
            slot->addChild(createOverlay(slot_, UiServices::texts().getLanguage("LB_LVERROR"),
                                         Color4B(120, 0, 0, 150)),
                           4, "lverror");
        }
    }
}

void ItemListLayer::onCellTouched(TableView*, TableViewCell* cell, const Vec2& pointInCell)
{
    // A negative coordinate must not reach the conversion to an unsigned column below.
    if (!cell || pointInCell.y < 0 || pointInCell.x < 0) {
        return;
    }
    size_t column = static_cast<size_t>(pointInCell.x / slot_);
    // Gives null for the empty slots of the last row and for a touch at the far right edge that
    // works out as column 5.
    DataModelPtr item = getItem(cell->getIdx(), column);
    if (item && onTouch_) {
        onTouch_(item);
    }
}
