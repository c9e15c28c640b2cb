/*
 * Answers where a role may walk and how it gets from one point to another. A picture becomes a
 * grid of cells, and FindPath first tries the straight line, then searches the grid from cell to
 * cell, reduces the chain to its turning points and smooths those. Search marks live in the cells
 * themselves, so a search changes the map and has to reset its marks before it returns; two
 * searches cannot overlap. Points are in pixels, while the search works in columns and rows.
 */
#include "stage/Map.h"

#include <climits>
#include <cstdlib>

#include "base/Spew.h"
#include "engine/ui/image/Image.h"

namespace stage {

namespace {

// Neighbours in the order the search visits them: up, up-right, right, down-right, down, down-left, left,
// up-left (rows grow downwards).
constexpr int kNeighbourSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Truncates towards zero; values beyond the int range end at its bounds.
int32_t TruncateToInt(float v) {
    // Casting a float outside the int range is undefined, so the bounds are tested first. The
    // limit is 2 to the power 31 because INT32_MAX has no exact float value.
    if (v >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (v <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(v);
}

// Cell (3, 2) gives (35, 25).
Point_t CellCentre(const Map::node_info_t* node) {
    return Point_t(Map::kCellSize * node->x + Map::kCellSize / 2,
                   Map::kCellSize * node->y + Map::kCellSize / 2);
}

// Takes 64 bits so that the product in CellOf is limited before it is narrowed.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

}  // namespace

Map::Map() : m_width(0), m_height(0), m_openMin(0), m_openCount(0) {}

Map::~Map() = default;

// The search lists hold plain pointers into the rows' cells, so they are emptied along with the
// rows.
void Map::Clear() {
    m_openList.clear();
    m_openHeads.clear();
    m_openMin = 0;
    m_openCount = 0;
    m_closedList.Purge();
    m_pathList.Purge();
    m_rows.Purge();
    m_width = 0;
    m_height = 0;
}

bool Map::Init(const std::string& file) {
    engine::Image image;
    if (!image.initWithImageFile(file)) {
        Warning("walk map: %s does not load\n", file.c_str());
        return false;
    }
    return InitFromPixels(image.getWidth(), image.getHeight(), image.getBitPerPixel() / 8, image.getData(),
                          image.getDataLen());
}

bool Map::InitFromPixels(int width, int height, int bytesPerPixel, const unsigned char* pixels,
                         std::size_t size) {
    // The old grid goes before any check, so a failed call leaves an empty map rather than the
    // previous stage's.
    Clear();
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) {
        Warning("walk map: %d bytes per pixel is no form a walk map is read from\n", bytesPerPixel);
        return false;
    }
    if (width < kCellSize || height < kCellSize) {
        Warning("walk map: a %d x %d picture is too small\n", width, height);
        return false;
    }
    // Computed in 64 bits, as width times height can pass the int range.
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * bytesPerPixel;
    if (pixels == nullptr || size < needed) {
        Warning("walk map: %zu bytes do not hold a %d x %d picture\n", size, width, height);
        return false;
    }

    // A sample outside the picture (the corners of the last column and row can fall one pixel beyond it) is
    // not white.
    auto white = [&](int x, int y) {
        if (x < 0 || x >= width || y < 0 || y >= height) {
            return false;
        }
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * bytesPerPixel;
        if (bytesPerPixel == 1) {
            return p[0] == 255;
        }
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    };

    // Pixels left over at the right and bottom belong to no cell: a width of 105 gives 10 columns.
    const int rows = height / kCellSize;
    const int cols = width / kCellSize;
    m_width = width;
    m_height = height;
    m_rows.EnsureCapacity(rows);
    for (int r = 0; r < rows; ++r) {
        NiPointer<RowList> row = new RowList;
        row->nodes.EnsureCapacity(cols);
        for (int c = 0; c < cols; ++c) {
            const int px = kCellSize * c;
            const int py = kCellSize * r;
            node_info_t node;
            node.x = c;
            node.y = r;
            // The far corners are the first pixels of the next cells, so a dark pixel there blocks
            // this cell too. With a width of 100 the last column samples x = 100, outside the
            // picture, and is not walkable; with 105 that sample exists.
            node.walkable = white(px + 5, py + 5) && white(px, py) && white(px + kCellSize, py) &&
                            white(px + kCellSize, py + kCellSize) && white(px, py + kCellSize);
            row->nodes.AddToTail(node);
        }
        m_rows.AddToTail(row);
    }
    // The greatest Manhattan distance in the grid is rows + cols - 2, so each cell has a queue for
    // its distance.
    m_openList.resize(static_cast<std::size_t>(rows) + cols);
    m_openHeads.assign(m_openList.size(), 0);
    return true;
}

bool Map::IsWalkable(int x, int y) const {
    const int row = y / kCellSize;
    const int column = x / kCellSize;
    const node_info_t* node = GetNode(column, row);
    return node != nullptr && node->walkable;
}

const Map::node_info_t* Map::GetNode(int column, int row) const {
    if (row < 0 || row >= m_rows.Count()) {
        return nullptr;
    }
    const CUtlVector<node_info_t>& nodes = m_rows[row]->nodes;
    if (column < 0 || column >= nodes.Count()) {
        return nullptr;
    }
    return &nodes[column];
}

Map::node_info_t* Map::NodeAt(int column, int row) {
    return const_cast<node_info_t*>(GetNode(column, row));
}

bool Map::PositionUnimpeded(const Point_t& a, const Point_t& b) const {
    // Subtracted in 64 bits, since the difference of two far-apart ints can overflow.
    const float dx = static_cast<float>(static_cast<int64_t>(b.x) - a.x);
    const float dy = static_cast<float>(static_cast<int64_t>(b.y) - a.y);
    float t = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const int x = TruncateToInt(static_cast<float>(a.x) + dx * t);
        const int y = TruncateToInt(static_cast<float>(a.y) + dy * t);
        if (!IsWalkable(x, y)) {
            return false;
        }
        t += 0.01f;
    }
    return true;
}

// Needs a grid with at least one cell. The point is scaled by the picture's size, and one outside
// the picture lands in the nearest edge cell: with 10 columns on 105 pixels, x = 104 gives 1040 /
// 105 = 9, and x = -50 gives 0.
void Map::CellOf(const Point_t& p, int* column, int* row) const {
    const int rows = m_rows.Count();
    const int cols = m_rows[0]->nodes.Count();
    *column = Clamp(static_cast<int64_t>(cols) * p.x / m_width, 0, cols - 1);
    *row = Clamp(static_cast<int64_t>(rows) * p.y / m_height, 0, rows - 1);
}

int Map::checkDirection(const node_info_t* a, const node_info_t* b) {
    const int dx = b->x - a->x;
    const int dy = b->y - a->y;
    if (dx == 0) {
        return dy < 0 ? 1 : (dy > 0 ? 5 : 0);
    }
    if (dx > 0) {
        return dy < 0 ? 2 : (dy > 0 ? 4 : 3);
    }
    return dy < 0 ? 8 : (dy > 0 ? 6 : 7);
}

bool Map::checkPointAreNearby(const node_info_t* a, const node_info_t* b) {
    return std::abs(a->x - b->x) <= 1 && std::abs(a->y - b->y) <= 1;
}

// A mark left behind would make the next search take the cell for visited. The lists together
// cover each touched cell: taken nodes remain in their open queue, the start is on the closed
// list, and the goal, once found, is on the path list.
void Map::resetPoint() {
    auto reset = [](node_info_t* node) {
        node->distanceToGoal = -1;
        node->distanceFromStart = -1;
        node->parent = nullptr;
    };
    for (std::vector<node_info_t*>& bucket : m_openList) {
        for (node_info_t* node : bucket) {
            reset(node);
        }
    }
    for (node_info_t* node : m_closedList) {
        reset(node);
    }
    for (node_info_t* node : m_pathList) {
        reset(node);
    }
}

void Map::insertIntoSelectedArray(node_info_t* node, int startColumn, int startRow, int goalColumn,
                                  int goalRow) {
    node->distanceToGoal = std::abs(node->x - goalColumn) + std::abs(node->y - goalRow);
    node->distanceFromStart = std::abs(node->x - startColumn) + std::abs(node->y - startRow);
    // Selects the queue: cell (2, 3) with goal (5, 1) has distance 3 + 2 = 5. distanceFromStart
    // plays no part in the order.
    const std::size_t d = static_cast<std::size_t>(node->distanceToGoal);
    if (d >= m_openList.size()) {
        m_openList.resize(d + 1);
        m_openHeads.resize(d + 1, 0);
    }
    m_openList[d].push_back(node);
    // A nearer cell pulls the minimum back down, as does the first cell after the list ran empty.
    if (m_openCount == 0 || d < m_openMin) {
        m_openMin = d;
    }
    ++m_openCount;
}

void Map::ClearOpenList() {
    for (std::size_t d = 0; d < m_openList.size(); ++d) {
        m_openList[d].clear();
        m_openHeads[d] = 0;
    }
    m_openMin = 0;
    m_openCount = 0;
}

Map::node_info_t* Map::PopOpenList() {
    if (m_openCount == 0) {
        return nullptr;
    }
    // Ends without a bounds check because m_openCount is above 0, so some queue from m_openMin
    // upwards still has a node to take.
    while (m_openHeads[m_openMin] == m_openList[m_openMin].size()) {
        ++m_openMin;
    }
    --m_openCount;
    // Only the head moves on; the node stays stored so that resetPoint can find it.
    return m_openList[m_openMin][m_openHeads[m_openMin]++];
}

bool Map::FindPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) {
    if (m_rows.Count() == 0) {
        return false;
    }
    int goalColumn = 0;
    int goalRow = 0;
    CellOf(to, &goalColumn, &goalRow);
    node_info_t* goal = NodeAt(goalColumn, goalRow);
    if (!goal->walkable) {
        return false;
    }
    if (PositionUnimpeded(from, to)) {
        path.AddToTail(to);
        return true;
    }

    // Only the lists need emptying here; the marks were cleared when the previous search ended.
    ClearOpenList();
    m_closedList.RemoveAll();
    m_pathList.RemoveAll();
    int startColumn = 0;
    int startRow = 0;
    CellOf(from, &startColumn, &startRow);
    node_info_t* start = NodeAt(startColumn, startRow);
    node_info_t* current = start;
    bool found = false;
    while (!found) {
        // Can only fail for the start, as the neighbours were tested before they were queued.
        if (!current->walkable) {
            resetPoint();
            return false;
        }
        m_closedList.AddToTail(current);
        for (const auto& step : kNeighbourSteps) {
            node_info_t* next = NodeAt(current->x + step[0], current->y + step[1]);
            // A distance other than -1 means the cell was already queued, so it keeps its first
            // parent.
            if (next == nullptr || !next->walkable || next->distanceToGoal != -1) {
                continue;
            }
            next->parent = current;
            // The goal is recognised as a neighbour and never queued, which ends the search at the
            // first way found.
            if (next == goal) {
                found = true;
                break;
            }
            insertIntoSelectedArray(next, startColumn, startRow, goalColumn, goalRow);
        }
        if (!found) {
            current = PopOpenList();
            // Nothing left to open: each cell reachable from the start has been tried.
            if (current == nullptr) {
                resetPoint();
                return false;
            }
        }
    }

    // The chain, goal first. Bounded by the number of cells, so a long way is never cut short.
    const int cellCount = m_rows.Count() * m_rows[0]->nodes.Count();
    m_pathList.AddToTail(goal);
    // The start is never marked when it is opened, so a neighbour may queue it and give it a
    // parent. Comparing with start, not just testing for a null parent, ends the chain there.
    for (node_info_t* node = goal;
         node != start && node->parent != nullptr && m_pathList.Count() <= cellCount;) {
        node = node->parent;
        m_pathList.AddToTail(node);
    }
    // Clears marks only; the path list and the cells' positions are still used below.
    resetPoint();

    // Turning points: the cells where the chain changes direction, from near the start to the goal.
    CUtlVector<Point_t> turning;
    // Walks the goal-first list backwards. For cells (0, 0), (1, 0), (2, 0), (3, 1) the direction
    // goes 3, 3, 4, so only (2, 0) is kept, as point (25, 5). The exact target follows instead of
    // the goal cell's centre.
    for (int i = m_pathList.Count() - 2; i >= 1; --i) {
        if (checkDirection(m_pathList[i + 1], m_pathList[i]) !=
            checkDirection(m_pathList[i], m_pathList[i - 1])) {
            turning.AddToTail(CellCentre(m_pathList[i]));
        }
    }
    turning.AddToTail(to);

    SmoothPath(turning, path);
    return true;
}

void Map::SmoothPath(const CUtlVector<Point_t>& turning, CUtlVector<Point_t>& path) const {
    if (turning.Count() < 4) {
        path.AddVectorToTail(turning);
        return;
    }
    Point_t anchor = turning[0];
    path.AddToTail(anchor);
    Point_t previous = turning[1];
    for (int i = 2; i < turning.Count(); ++i) {
        const Point_t q = turning[i];
        // With points A, B, C, D where A sees C but not D, C is kept and becomes the anchor,
        // giving A, C, D. The stretch from the new anchor to q is not sampled; in FindPath these
        // are successive turning points, joined by the cells found.
        if (!PositionUnimpeded(anchor, q)) {
            path.AddToTail(previous);
            anchor = previous;
        }
        previous = q;
    }
    path.AddToTail(turning[turning.Count() - 1]);
}

}  // namespace stage
