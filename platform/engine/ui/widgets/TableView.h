#pragma once

#include <sys/types.h>

#include <deque>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/ui/widgets/ScrollView.h"

namespace engine {
namespace ui {

class TableView;

// One row (or column) of a table view; reused for other indices once it scrolls out of view.
class TableViewCell : public Node {
public:
    ENGINE_CREATE_FUNC(TableViewCell)
    std::string getDescription() const override { return "TableViewCell"; }

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Back to no index (done when the cell is put aside for reuse).
    void reset() { _idx = -1; }

protected:
    TableViewCell() = default;

private:
    ssize_t _idx = -1;
};

// What a table view asks for its cells.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Size of every cell, unless `tableCellSizeForIndex` says otherwise.
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t) { return cellSizeForTable(table); }
    // A cell for the index: one from `dequeueCell` or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

// What a table view tells about touches and reuse.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A tap on a cell: the touch ended on it without dragging the table.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
    virtual void scrollViewDidScroll(ScrollView*) {}
};

// A scroll view of many cells that keeps only those on view. Cells are asked from the data source when they
// come on view; a cell that leaves the view is taken out of the container and put aside, and
// `dequeueCell` hands it out again. Cells are placed from the top (TOP_DOWN) or the bottom (BOTTOM_UP) of a
// vertical table, or from the left of a horizontal one. The container's children are the cells in use.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& size);
    ENGINE_CREATE_FUNC(TableView)
    bool init() override;

    std::string getDescription() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
    TableViewDelegate* getDelegate() const { return _delegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Asks the data source again for the count, the sizes and the cells on view; the cells in use are put
    // aside first.
    void reloadData();
    TableViewCell* dequeueCell();
    // The cell in use for the index, or null when it is not on view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    void updateCellAtIndex(ssize_t idx);
    void insertCellAtIndex(ssize_t idx);
    void removeCellAtIndex(ssize_t idx);
    // The cells in use, in the order they came into use.
    const std::vector<TableViewCell*>& getCellsUsed() const { return _cellsUsed; }
    std::size_t getCellsFreeCount() const { return _cellsFree.size(); }
    Layout* getContainer() const { return getInnerContainer(); }
    // Offset of the cell's top (or left) edge from the table's start.
    float offsetFromIndex(ssize_t idx) const;
    // The index of the cell at this offset from the start, or -1 past the end.
    ssize_t indexFromOffset(float offset) const;

protected:
    TableView() = default;
    ~TableView() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onContainerMoved() override;
    void onSizeChanged() override;

private:
    bool vertical() const { return _direction != Direction::HORIZONTAL; }
    void updatePositions();
    void updateVisibleCells();
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, ssize_t idx);
    TableViewCell* cellAtTouch(const Vec2& worldPoint) const;
    void clearTouchedCell();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _offsets;  // start offset of every cell, plus the total at the end
    std::vector<TableViewCell*> _cellsUsed;
    std::deque<TableViewCell*> _cellsFree;  // retained
    TableViewCell* _touchedCell = nullptr;
    bool _updating = false;
};

}  // namespace ui
}  // namespace engine
