/*
 * Keeps the size and start of each row, as collected by reloadData, and builds cells only for rows
 * that overlap the window. Scrolling reaches layoutCells through onScrolled; it moves cells that
 * left the window from used_ to free_, then asks the data source for the missing rows, which can
 * take those cells back through dequeueCell. layingOut_ blocks a nested layout while sizes or
 * cells are changing.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

std::shared_ptr<TableView> TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    auto table = std::make_shared<TableView>(dataSource, viewSize);
    return table;
}

TableView::TableView(TableViewDataSource* dataSource, const Size& viewSize)
    : ScrollView(viewSize), dataSource_(dataSource)
{
    setDirection(Direction::Vertical);
}

void TableView::setFillOrder(FillOrder order)
{
    if (fillOrder_ != order) {
        fillOrder_ = order;
        if (loaded_) {
            reloadData();
        }
    }
}

float TableView::getCellY(size_t idx) const
{
    if (idx >= sizes_.size()) {
        return 0;
    }
    if (fillOrder_ == FillOrder::BottomUp) {
        return starts_[idx];
    }
    // Starts count from the first row, so top-down order mirrors them. Heights 50, 30 and 20 total
    // 100: row 0 gets y = 50, row 1 gets 20 and row 2 gets 0.
    return total_ - starts_[idx] - sizes_[idx].height;
}

void TableView::reloadData()
{
    for (auto& [idx, cell] : used_) {
        cell->removeFromParent(false);
        free_.push_back(cell);
    }
    used_.clear();
    sizes_.clear();
    starts_.clear();
    total_ = 0;
    float width = getContentSize().width;
    size_t count = dataSource_ ? dataSource_->numberOfCells(this) : 0;
    for (size_t i = 0; i < count; ++i) {
        Size s = dataSource_->cellSizeForIndex(this, i);
        // A negative height would make later starts run backwards, so it counts as zero.
        s.height = std::max(0.0f, s.height);
        starts_.push_back(total_);
        sizes_.push_back(s);
        total_ += s.height;
        width = std::max(width, s.width);
    }
    bool first = !loaded_;
    loaded_ = true;
    // setInnerSize moves the container and so calls onScrolled; the flag holds the layout back
    // until the offset is settled.
    layingOut_ = true;
    setInnerSize(Size(getContentSize().width, total_));
    layingOut_ = false;
    if (first) {
        scrollToTop();
    }
    layoutCells();
}

TableViewCellPtr TableView::dequeueCell()
{
    if (free_.empty()) {
        return nullptr;
    }
    // The cell leaves the table's books here and still carries its old index and content; it
    // counts again only once placeCell records it.
    TableViewCellPtr cell = free_.back();
    free_.pop_back();
    return cell;
}

TableViewCellPtr TableView::cellAtIndex(size_t idx) const
{
    auto it = used_.find(idx);
    return it == used_.end() ? nullptr : it->second;
}

void TableView::placeCell(const TableViewCellPtr& cell, size_t idx)
{
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setContentSize(sizes_[idx]);
    cell->setPosition(0, getCellY(idx));
    if (cell->getParent() != getContainer().get()) {
        getContainer()->addChild(cell);
    }
    used_[idx] = cell;
}

void TableView::updateCellAtIndex(size_t idx)
{
    if (!dataSource_ || idx >= sizes_.size()) {
        return;
    }
    auto it = used_.find(idx);
    if (it == used_.end()) {
        return;
    }
    TableViewCellPtr old = it->second;
    // The old cell goes to the queue before the data source is asked, so the same cell can be
    // refilled. If the data source returns null, the row stays empty until a later layout asks
    // again.
    used_.erase(it);
    old->removeFromParent(false);
    free_.push_back(old);
    if (TableViewCellPtr cell = dataSource_->cellAtIndex(this, idx)) {
        placeCell(cell, idx);
    }
}

void TableView::scrollToIndex(size_t idx, bool animated)
{
    if (idx >= sizes_.size()) {
        return;
    }
    float top = getCellY(idx) + sizes_[idx].height;
    // With a 300 high window and a row whose top is at 600, the offset is -300, which puts that
    // edge at the window's top. Clamping stops rows near the end of the content short of it.
    setContentOffset(Vec2(0, getContentSize().height - top), animated);
}

void TableView::onScrolled()
{
    if (loaded_ && !layingOut_) {
        layoutCells();
    }
}

void TableView::layoutCells()
{
    if (!dataSource_ || layingOut_) {
        return;
    }
    layingOut_ = true;
    float viewBottom = -getContentOffset().y;
    float viewTop = viewBottom + getContentSize().height;
    auto visible = [&](size_t i) {
        float y = getCellY(i);
        // Rows that only touch an edge are not in view: at offset -700 with a 300 high window, a
        // row from 650 to 700 gets no cell.
        return y + sizes_[i].height > viewBottom && y < viewTop;
    };
    // Cells that left the window go back to the queue first, so they can be reused at once.
    for (auto it = used_.begin(); it != used_.end();) {
        if (it->first >= sizes_.size() || !visible(it->first)) {
            it->second->removeFromParent(false);
            free_.push_back(it->second);
            it = used_.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < sizes_.size(); ++i) {
        if (used_.count(i) || !visible(i)) {
            continue;
        }
        if (TableViewCellPtr cell = dataSource_->cellAtIndex(this, i)) {
            placeCell(cell, i);
        }
    }
    layingOut_ = false;
}

void TableView::onTap(const Touch& touch)
{
    if (!delegate_) {
        return;
    }
    for (auto& [idx, cell] : used_) {
        if (cell->hitTest(touch.location)) {
            // The delegate may reload the table, which clears used_ and the entry that cell refers
            // to. The copy keeps the cell alive, and the loop is left right after the call.
            TableViewCellPtr keep = cell;
            delegate_->onCellTouched(this, cell.get(), cell->convertToNodeSpace(touch.location));
            return;
        }
    }
}
