/*
 * Turns the cell sizes given by the data source into running offsets and uses them to decide which
 * cells must exist at the current scroll position. Reloads and resizes rebuild the offsets before
 * refreshing the cells, while a scroll only refreshes them. Cells circulate between the used list
 * and a retained free queue. A touch marks one cell, which is reported as tapped only if the touch
 * ends on it without a drag.
 */
#include "engine/ui/widgets/TableView.h"

#include <algorithm>

#include "engine/event/Touch.h"

namespace engine {
namespace ui {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size) {
    TableView* table = create();
    if (!table) return nullptr;
    table->setDataSource(dataSource);
    table->setContentSize(size);
    table->reloadData();
    return table;
}

bool TableView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

TableView::~TableView() {
    // Gives back the reference that `recycle` took for each waiting cell.
    for (TableViewCell* cell : _cellsFree) cell->release();
    _cellsFree.clear();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    reloadData();
}

// --- offsets -------------------------------------------------------------------------------------------------

void TableView::updatePositions() {
    // Sizes 50 and 30 give offsets 0, 50, 80: one entry more than there are cells, so a count of
    // zero still leaves a single 0.
    _offsets.clear();
    const ssize_t count = _dataSource ? std::max<ssize_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
    float at = 0.0f;
    for (ssize_t i = 0; i < count; ++i) {
        _offsets.push_back(at);
        const Size s = _dataSource->tableCellSizeForIndex(this, i);
        // A negative size counts as 0, which keeps the offsets ascending as the binary search in
        // `indexFromOffset` needs.
        at += std::max(0.0f, vertical() ? s.height : s.width);
    }
    _offsets.push_back(at);
    const Size view = getContentSize();
    setInnerContainerSize(vertical() ? Size(view.width, at) : Size(at, view.height));
}

float TableView::offsetFromIndex(ssize_t idx) const {
    if (idx < 0 || _offsets.empty()) return 0.0f;
    // Indices past the end give the total, so `offsetFromIndex(idx + 1)` also works for the last
    // cell.
    return _offsets[std::min<std::size_t>(static_cast<std::size_t>(idx), _offsets.size() - 1)];
}

ssize_t TableView::indexFromOffset(float offset) const {
    const ssize_t count = static_cast<ssize_t>(_offsets.size()) - 1;
    if (count <= 0 || offset >= _offsets.back()) return -1;
    if (offset < 0) offset = 0;
    // Finds the first start beyond the offset and steps back one. With offsets 0, 50, 100, 150,
    // offset 49 gives cell 0 and offset 50 gives cell 1; 150 has already returned -1.
    auto it = std::upper_bound(_offsets.begin(), _offsets.end() - 1, offset);
    return std::max<ssize_t>(0, (it - _offsets.begin()) - 1);
}

// --- cells ---------------------------------------------------------------------------------------------------

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    const float start = offsetFromIndex(idx);
    const float length = offsetFromIndex(idx + 1) - start;
    if (vertical()) {
        const float height = getInnerContainerSize().height;
        // TOP_DOWN offsets run down from the container's top while y runs up: in a container 500
        // high, a first cell of 50 sits at y 450.
        cell->setPosition(0, _fillOrder == VerticalFillOrder::TOP_DOWN ? height - start - length : start);
    } else {
        cell->setPosition(start, 0);
    }
    if (cell->getParent() != _innerContainer) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        _innerContainer->addChild(cell);
    }
    if (std::find(_cellsUsed.begin(), _cellsUsed.end(), cell) == _cellsUsed.end()) _cellsUsed.push_back(cell);
}

void TableView::recycle(TableViewCell* cell) {
    // The delegate is told first, while the cell still has its index and its parent. The touched
    // cell is cleared before `reset` for the same reason: the unhighlight call can still read the
    // index.
    if (_delegate) _delegate->tableCellWillRecycle(this, cell);
    _cellsUsed.erase(std::remove(_cellsUsed.begin(), _cellsUsed.end(), cell), _cellsUsed.end());
    if (cell == _touchedCell) clearTouchedCell();
    // Taken before the cell leaves its parent, whose reference may be the last one; the free queue
    // owns this one.
    cell->retain();
    _cellsFree.push_back(cell);
    cell->reset();
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFree.empty()) return nullptr;
    TableViewCell* cell = _cellsFree.front();
    _cellsFree.pop_front();
    cell->autorelease();  // the queue's reference goes to the pool; the caller puts it back on view
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

void TableView::updateVisibleCells() {
    // A nested call, such as from a data source that scrolls the table while supplying a cell,
    // returns at once, so a second pass cannot change the used list in the middle of this one.
    if (_updating || !_innerContainer) return;
    _updating = true;
    RefGuard keep(this);
    const ssize_t count = static_cast<ssize_t>(_offsets.size()) - 1;
    const Vec2 pos = getInnerContainerPosition();
    float start, end;
    if (vertical()) {
        const float view = getContentSize().height;
        const float height = getInnerContainerSize().height;
        if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
            // The window in offsets from the table's start. With height 500, view 200 and y -300
            // (scrolled to the top) it is 0 to 200; with cells of 50, the end falls on the start
            // of cell 4, which is dropped below, leaving cells 0 to 3.
            start = height + pos.y - view;
            end = height + pos.y;
        } else {
            start = -pos.y;
            end = -pos.y + view;
        }
    } else {
        start = -pos.x;
        end = -pos.x + getContentSize().width;
    }
    ssize_t first = count > 0 ? indexFromOffset(std::max(0.0f, start)) : -1;
    ssize_t last = -1;
    if (first >= 0) {
        last = indexFromOffset(end);
        // The window reaches past the last cell, as in a short table or during a bounce.
        if (last < 0) last = count - 1;
        // A cell that only touches the window's far edge is not on view.
        if (last > first && offsetFromIndex(last) >= end) --last;
    }
    // A copy, because `recycle` erases from `_cellsUsed`. Cells leaving the view go aside before
    // new ones are requested, so the data source can dequeue them in this same pass.
    std::vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used) {
        if (first < 0 || cell->getIdx() < first || cell->getIdx() > last) recycle(cell);
    }
    for (ssize_t idx = first; first >= 0 && idx <= last; ++idx) {
        if (cellAtIndex(idx) || !_dataSource) continue;
        TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
        if (cell) placeCell(cell, idx);
    }
    _updating = false;
}

void TableView::reloadData() {
    std::vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used) recycle(cell);
    // Must follow the recycling and precede the refresh, which reads the new offsets.
    updatePositions();
    updateVisibleCells();
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx < 0 || idx >= static_cast<ssize_t>(_offsets.size()) - 1 || !_dataSource) return;
    if (TableViewCell* old = cellAtIndex(idx)) {
        // Put aside before the request, so with an otherwise empty queue `dequeueCell` hands this
        // same cell back. Offsets are not rebuilt here; a changed size needs `reloadData`.
        recycle(old);
        TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
        if (cell) placeCell(cell, idx);
    }
}

// The index is not used: everything is reloaded, so the data source must already report the new
// count.
void TableView::insertCellAtIndex(ssize_t) { reloadData(); }

void TableView::removeCellAtIndex(ssize_t) { reloadData(); }

void TableView::onContainerMoved() {
    // Cells are refreshed first, so the delegate sees those for the new position.
    updateVisibleCells();
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void TableView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (!_innerContainer) return;
    updatePositions();
    updateVisibleCells();
}

// --- touches -------------------------------------------------------------------------------------------------

TableViewCell* TableView::cellAtTouch(const Vec2& worldPoint) const {
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->hitTest(worldPoint)) return cell;
    }
    return nullptr;
}

void TableView::clearTouchedCell() {
    TableViewCell* cell = _touchedCell;
    // Cleared before the delegate call, so a nested call finds no cell and does not unhighlight
    // twice.
    _touchedCell = nullptr;
    if (cell && _delegate) _delegate->tableCellUnhighlight(this, cell);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    // A cell already marked is kept, so a further touch does not move the highlight.
    if (!_touchedCell) {
        _touchedCell = cellAtTouch(touch->getLocation());
        if (_touchedCell && _delegate) _delegate->tableCellHighlight(this, _touchedCell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    RefGuard keep(this);
    ScrollView::onTouchMoved(touch, event);
    // Once the drag starts, the cell loses its mark and the touch can no longer count as a tap.
    if (_dragging) clearTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    RefGuard keep(this);
    // A touch that went down on a widget in a cell was released already, through that widget.
    const bool dragged = _dragTouch == touch ? _dragging : _lastTouchDragged;
    TableViewCell* cell = _touchedCell;
    const bool onCell = cell && cell->hitTest(touch->getLocation());
    // Both the delegate's unhighlight call and the scroll view's release can lead to the cell
    // being recycled, so it is held until the tap has been reported.
    if (cell) cell->retain();
    clearTouchedCell();
    ScrollView::onTouchEnded(touch, event);
    if (cell && !dragged && onCell && _delegate) _delegate->tableCellTouched(this, cell);
    if (cell) cell->release();
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    RefGuard keep(this);
    clearTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace ui
}  // namespace engine
