#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "stage/Point_t.h"
#include "util/CUtlVector.h"

namespace stage {

// The walkable ground of one stage: its map picture cut into cells of 10 x 10 pixels, a cell walkable when
// its centre and four corners are pure white. Finds a way between two points: straight when the line is
// clear, else a greedy best-first search over the cells (quick, not always the shortest way), smoothed.
// Engine thread.
class Map : public NiRefObject {
public:
    static constexpr int kCellSize = 10;

    struct node_info_t {
        int32_t x = 0;  // column
        int32_t y = 0;  // row
        bool walkable = false;
        int32_t distanceToGoal = -1;     // Manhattan, in cells; -1 while the search has not touched the cell
        int32_t distanceFromStart = -1;  // Manhattan, in cells; -1 while untouched
        node_info_t* parent = nullptr;
    };

    // One row of cells, left to right.
    class RowList : public NiRefObject {
    public:
        CUtlVector<node_info_t> nodes;
    };

    Map();
    ~Map() override;

    // Builds the grid from a picture found through the search paths; false when it does not load or gives
    // no grid (see InitFromPixels).
    bool Init(const std::string& file);
    // Builds the grid from rows of pixels packed from the top, `bytesPerPixel` bytes each: 3 (RGB) or 4
    // (RGBA), white when red, green and blue are 255; 1 (grey), white at 255. False, with no grid, for any
    // other form, a side below 10 pixels or fewer than width x height pixels in `size` bytes.
    bool InitFromPixels(int width, int height, int bytesPerPixel, const unsigned char* pixels,
                        std::size_t size);

    bool IsWalkable(int x, int y) const;
    // 101 samples along the segment, all walkable.
    bool PositionUnimpeded(const Point_t& a, const Point_t& b) const;
    // Appends the points to walk through, ending with `to` (`from` not included); false, with nothing
    // appended, when there is no way.
    bool FindPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path);
    // FindPath's last step: appends the turning points (from near the start to the target, which ends them)
    // as they stand when there are fewer than 4; otherwise keeps the first, each point a clear line from the
    // last kept point cannot pass, and the target.
    void SmoothPath(const CUtlVector<Point_t>& turning, CUtlVector<Point_t>& path) const;

    // Direction from cell a to cell b: 1 up, 2 up-right, 3 right, 4 down-right, 5 down, 6 down-left, 7 left,
    // 8 up-left, 0 the same cell.
    static int checkDirection(const node_info_t* a, const node_info_t* b);
    static bool checkPointAreNearby(const node_info_t* a, const node_info_t* b);
    // Clears the search marks of every node on the open, closed and path lists.
    void resetPoint();
    void insertIntoSelectedArray(node_info_t* node, int startColumn, int startRow, int goalColumn,
                                 int goalRow);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetRowCount() const { return m_rows.Count(); }
    int GetColumnCount() const { return m_rows.Count() > 0 ? m_rows[0]->nodes.Count() : 0; }
    // The cell at (column, row), or null outside the grid.
    const node_info_t* GetNode(int column, int row) const;

private:
    node_info_t* NodeAt(int column, int row);
    void CellOf(const Point_t& p, int* column, int* row) const;
    void Clear();
    // The open list: ascending distance to the goal, first come first among equals. Kept as one queue per
    // distance, which gives that order without shifting a long list on every insert.
    void ClearOpenList();
    node_info_t* PopOpenList();

    int32_t m_width;
    int32_t m_height;
    CUtlVector<NiPointer<RowList>> m_rows;
    std::vector<std::vector<node_info_t*>> m_openList;  // by distance to the goal
    std::vector<std::size_t> m_openHeads;               // first not yet taken, per distance
    std::size_t m_openMin;                              // no open node has a smaller distance
    std::size_t m_openCount;
    CUtlVector<node_info_t*> m_closedList;
    CUtlVector<node_info_t*> m_pathList;  // goal first
};

}  // namespace stage
