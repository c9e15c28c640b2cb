/*
 * Searches a grid for a route with A* and can straighten the result afterwards. findPath takes a
 * new version number and resets the start, search expands nodes from a binary heap, and buildPath
 * follows the parents back from the end. Costs, parents and heap positions are stored in the
 * grid's nodes, so searches on one grid must not overlap. floyd works on a copy of the finished
 * path and therefore needs findPath first.
 */
#include "stage/astar/AStar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace astar {

namespace {

void AddCell(CUtlVector<Point_t>& cells, const Point_t& cell) {
    if (!cells.HasElement(cell)) {
        cells.AddToTail(cell);
    }
}

// Floor of num / den for den > 0.
int64_t FloorDiv(int64_t num, int64_t den) {
    // Division in C++ rounds towards zero: -1 / 2 gives 0, and the correction makes it -1.
    int64_t q = num / den;
    if ((num % den != 0) && (num < 0)) {
        --q;
    }
    return q;
}

}  // namespace

// The default estimate is the squared distance, which exceeds the real cost over longer stretches.
// It pulls the search strongly towards the end, and the route found need not be the cheapest.
AStar::AStar(Grid* grid)
    : m_grid(grid), m_straightCost(1.0f), m_diagCost(1.414f), m_version(1), m_heuristic(&AStar::euclidian2) {
    // Slot 0 is an empty placeholder, so the heap starts at 1: the parent of i is i / 2 and its
    // children are 2i and 2i + 1.
    m_open.AddToTail(NiPointer<Node>());
}

AStar::~AStar() {
    heapClear();
}

bool AStar::findPath() {
    m_path.RemoveAll();
    m_floydPath.RemoveAll();
    if (!m_grid) {
        return false;
    }
    m_startNode = m_grid->getStartNode();
    m_endNode = m_grid->getEndNode();
    if (!m_startNode || !m_endNode) {
        return false;
    }
    // Nodes stamped with an older number count as unvisited, which saves clearing the grid. Taking
    // the larger number matters when searchers share a grid: with 3 here and 7 on the grid, the
    // search uses 8.
    m_version = std::max(m_version, m_grid->getLastSearchVersion()) + 1;
    m_grid->setLastSearchVersion(m_version);
    // f and parent too: left from an earlier search, a large f would let a neighbour become the start's
    // parent, and the path would run on past the start.
    m_startNode->g = 0.0f;
    m_startNode->h = 0.0f;
    m_startNode->f = 0.0f;
    m_startNode->parent = nullptr;
    // A search stops as soon as it reaches the end, so nodes of the last one may still be queued.
    heapClear();
    return search();
}

// When start and end are the same node the loop is skipped and the path is that one node. A node
// already taken from the heap can still get a better f and parent, but it is not queued again.
bool AStar::search() {
    NiPointer<Node> current = m_startNode;
    current->version = m_version;
    while (current != m_endNode) {
        for (Link* link : current->links) {
            Node* test = link->node;
            const float g = current->g + link->cost;
            const float h = (this->*m_heuristic)(test);
            const float f = g + h;
            if (test->version != m_version) {
                test->f = f;
                test->g = g;
                test->h = h;
                test->parent = current;
                test->version = m_version;
                heapPush(test);
            } else if (f < test->f) {
                test->f = f;
                test->g = g;
                test->h = h;
                test->parent = current;
                heapDecreased(test);
            }
        }
        // Every reachable node has been expanded without meeting the end; the path stays empty.
        if (heapSize() == 0) {
            return false;
        }
        current = heapPop();
    }
    buildPath();
    return true;
}

void AStar::buildPath() {
    m_path.RemoveAll();
    if (!m_endNode) {
        return;
    }
    // Parents never form a loop; the bound only keeps a damaged grid from hanging the walk back.
    int guard = m_grid ? m_grid->getNumCols() * m_grid->getNumRows() : 0;
    Node* node = m_endNode;
    m_path.AddToTail(node);
    while (node != m_startNode && node->parent && guard-- > 0) {
        node = node->parent;
        m_path.AddToTail(node);
    }
    // Collected from the end backwards, so it is turned to run from start to end.
    std::reverse(m_path.begin(), m_path.end());
}

void AStar::floyd() {
    m_floydPath = m_path;
    CUtlVector<NiPointer<Node>>& path = m_floydPath;
    if (path.Count() > 2) {
        Point_t vector;
        Point_t step;
        floydVector(vector, path[path.Count() - 1], path[path.Count() - 2]);
        // Drops nodes in the middle of a straight run: (0,0), (1,0), (2,0), (2,1) becomes (0,0),
        // (2,0), (2,1). Going backwards keeps the indices still to be visited valid after a
        // removal.
        for (int i = path.Count() - 3; i >= 0; --i) {
            floydVector(step, path[i + 1], path[i]);
            if (step == vector) {
                path.Remove(i + 1);
            } else {
                vector = step;
            }
        }
    }
    for (int i = path.Count() - 1; i >= 0; --i) {
        // Starting at j = 0 finds the longest shortcut first. With i = 4 and j = 1, nodes 2 and 3
        // are removed. Neighbours are not tested, as nothing lies between them.
        for (int j = 0; j <= i - 2; ++j) {
            if (floydCrossAble(path[i], path[j])) {
                path.RemoveMultiple(j + 1, i - j - 1);
                i = j;
                break;
            }
        }
    }
}

bool AStar::floydCrossAble(const Node* a, const Node* b) const {
    const Point_t pa(a->x, a->y);
    const Point_t pb(b->x, b->y);
    CUtlVector<Point_t> cells;
    bresenhamNodes(pa, pb, cells);
    for (const Point_t& cell : cells) {
        // Both ends are on the path already, so only the cells between them decide; a cell outside
        // the grid blocks the line.
        if (cell == pa || cell == pb) {
            continue;
        }
        const Node* node = m_grid ? m_grid->getNode(cell.x, cell.y) : nullptr;
        if (node == nullptr || !node->walkable) {
            return false;
        }
    }
    return true;
}

void AStar::floydVector(Point_t& out, const Node* a, const Node* b) {
    out.x = a->x - b->x;
    out.y = a->y - b->y;
}

// Lists the cells a straight line touches, without duplicates. From (0,0) to (4,2), step 1 lies
// between rows and gives (1,0) and (1,1), while step 2 gives only (2,1). The 64-bit values keep
// the differences and products from overflowing.
void AStar::bresenhamNodes(const Point_t& a, const Point_t& b, CUtlVector<Point_t>& cells) {
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    AddCell(cells, a);
    // An exact diagonal passes through cell corners, so the cells beside its two ends are added
    // too: from (0,0) to (3,3) these are (1,0), (0,1), (2,3) and (3,2).
    const bool exactDiagonal = dx != 0 && std::llabs(dx) == std::llabs(dy);
    if (exactDiagonal) {
        AddCell(cells, Point_t(a.x + sx, a.y));
        AddCell(cells, Point_t(a.x, a.y + sy));
    }
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    // Equal points give 0 steps, so the loop that divides by it does not run.
    const int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
    const int64_t minorDelta = alongX ? dy : dx;
    for (int64_t k = 1; k < steps; ++k) {
        const int64_t major = (alongX ? a.x + sx * k : a.y + sy * k);
        const int64_t base = alongX ? a.y : a.x;
        // The other coordinate at this step is base + minorDelta * k / steps; off a whole number the line
        // lies between two cells and touches both.
        const int64_t num = minorDelta * k;
        const int64_t lo = base + FloorDiv(num, steps);
        const bool whole = num % steps == 0;
        for (int64_t minor = lo; minor <= lo + (whole ? 0 : 1); ++minor) {
            AddCell(cells, alongX ? Point_t(static_cast<int32_t>(major), static_cast<int32_t>(minor))
                                  : Point_t(static_cast<int32_t>(minor), static_cast<int32_t>(major)));
        }
    }
    if (exactDiagonal) {
        AddCell(cells, Point_t(b.x - sx, b.y));
        AddCell(cells, Point_t(b.x, b.y - sy));
    }
    AddCell(cells, b);
}

float AStar::manhattan(const Node* node) const {
    return std::fabs(static_cast<float>(m_endNode->x - node->x)) +
           std::fabs(static_cast<float>(m_endNode->y - node->y));
}

float AStar::manhattan2(const Node* node) const {
    const float dx = std::fabs(static_cast<float>(m_endNode->x - node->x));
    const float dy = std::fabs(static_cast<float>(m_endNode->y - node->y));
    // The small extra term separates equal sums: distances 4 and 2 give 6.002, 3 and 3 give 6, so
    // the node nearer the diagonal wins.
    return dx + dy + std::fabs(dx - dy) / 1000.0f;
}

float AStar::euclidian(const Node* node) const {
    return std::sqrt(euclidian2(node));
}

float AStar::euclidian2(const Node* node) const {
    const float dx = static_cast<float>(m_endNode->x - node->x);
    const float dy = static_cast<float>(m_endNode->y - node->y);
    return dy * dy + dx * dx;
}

float AStar::chineseCheckersEuclidian2(const Node* node) const {
    const float dx = static_cast<float>(m_endNode->x - node->x);
    const float dy = static_cast<float>(m_endNode->y - node->y);
    // Half the row number, rounded down, shifts x before measuring: from (0,3) to (2,0) the skew
    // is 2 + 1 - 0 = 3 and the result is the root of 18.
    const float skew = dx + static_cast<float>(node->y / 2) - static_cast<float>(m_endNode->y / 2);
    return std::sqrt(dy * dy + skew * skew);
}

float AStar::diagonal(const Node* node) const {
    const float dx = std::fabs(static_cast<float>(m_endNode->x - node->x));
    const float dy = std::fabs(static_cast<float>(m_endNode->y - node->y));
    // The shorter side is walked diagonally and the rest straight: 5 and 2 give 3 * 1 + 2 * 1.414
    // = 5.828.
    const float m = std::min(dx, dy);
    return (dx + dy - 2.0f * m) * m_straightCost + m * m_diagCost;
}

void AStar::HeapSwap(int i, int j) {
    std::swap(m_open[i], m_open[j]);
    // Each node's heapIndex must match its slot, because heapDecreased finds the node through it.
    m_open[i]->heapIndex = i;
    m_open[j]->heapIndex = j;
}

void AStar::SiftUp(int index) {
    while (index > 1 && Less(m_open[index], m_open[index / 2])) {
        HeapSwap(index, index / 2);
        index /= 2;
    }
}

void AStar::SiftDown(int index) {
    const int count = m_open.Count();
    for (;;) {
        int smallest = index;
        const int left = 2 * index;
        if (left < count && Less(m_open[left], m_open[smallest]))
            smallest = left;
        if (left + 1 < count && Less(m_open[left + 1], m_open[smallest]))
            smallest = left + 1;
        if (smallest == index)
            return;
        HeapSwap(index, smallest);
        index = smallest;
    }
}

void AStar::heapPush(Node* node) {
    const int index = m_open.AddToTail(NiPointer<Node>(node));
    node->heapIndex = index;
    SiftUp(index);
}

NiPointer<Node> AStar::heapPop() {
    if (heapSize() == 0) {
        return nullptr;
    }
    NiPointer<Node> top = m_open[1];
    const int last = m_open.Count() - 1;
    // The last entry fills the root and then sinks to its place; when the root is itself the last,
    // removing it is enough.
    if (last > 1) {
        m_open[1] = m_open[last];
        m_open[1]->heapIndex = 1;
    }
    m_open.Remove(last);
    SiftDown(1);
    // Index 0 marks a node as not queued.
    top->heapIndex = 0;
    return top;
}

void AStar::heapDecreased(Node* node) {
    const int index = node->heapIndex;
    // The checks pass over a node that has left the heap. A lowered f can only move a node up, so
    // SiftUp is enough.
    if (index > 0 && index < m_open.Count() && m_open[index] == node) {
        SiftUp(index);
    }
}

void AStar::heapClear() {
    for (int i = 1; i < m_open.Count(); ++i) {
        // The nodes belong to the grid and may be searched again, so no old position is left in
        // them.
        m_open[i]->heapIndex = 0;
    }
    m_open.RemoveAll();
    m_open.AddToTail(NiPointer<Node>());
}

}  // namespace astar
