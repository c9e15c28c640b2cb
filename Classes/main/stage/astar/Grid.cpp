/*
 * Builds a grid of search cells and links each one to the neighbours a step may reach, so a search
 * only has to follow links. Init sets up the nodes, setWalkable marks blocked cells, and
 * calculateLinks must run after both, because links are worked out once from the walkable flags
 * and do not follow later changes.
 */
#include "stage/astar/Grid.h"

namespace astar {

Grid::Grid(int32_t columns, int32_t rows)
    : m_numCols(0),
      m_numRows(0),
      m_type(0),
      m_straightCost(1.0f),
      m_diagCost(1.414f),
      m_lastSearchVersion(1) {
    Init(columns, rows);
}

Grid::~Grid() {
    ReleaseNodes();
}

void Grid::ReleaseNodes() {
    // Two neighbours that link to each other keep each other's count above zero, so purging the
    // columns alone would leave them in memory.
    for (NodeList* column : m_nodes) {
        for (Node* node : column->nodes) {
            node->ClearLinks();
            node->parent = nullptr;
        }
    }
    m_startNode = nullptr;
    m_endNode = nullptr;
    m_nodes.Purge();
}

void Grid::Init(int32_t columns, int32_t rows) {
    if (columns < 0)
        columns = 0;
    if (rows < 0)
        rows = 0;
    // A grid that is kept also keeps its walkable flags, links and start and end nodes. A 10 by 10
    // grid asked for 8 by 8 stays 10 by 10.
    if (m_nodes.Count() > 0 && m_numCols >= columns && m_numRows >= rows) {
        return;
    }
    ReleaseNodes();
    m_numCols = columns;
    m_numRows = rows;
    m_nodes.EnsureCapacity(columns);
    for (int32_t i = 0; i < columns; ++i) {
        NiPointer<NodeList> column = new NodeList;
        column->nodes.EnsureCapacity(rows);
        for (int32_t j = 0; j < rows; ++j) {
            column->nodes.AddToTail(NiPointer<Node>(new Node(i, j)));
        }
        m_nodes.AddToTail(column);
    }
}

Node* Grid::getNode(int32_t x, int32_t y) const {
    if (x < 0 || x >= m_nodes.Count()) {
        return nullptr;
    }
    const CUtlVector<NiPointer<Node>>& column = m_nodes[x]->nodes;
    if (y < 0 || y >= column.Count()) {
        return nullptr;
    }
    return column[y];
}

void Grid::setWalkable(int32_t x, int32_t y, bool walkable) {
    if (Node* node = getNode(x, y)) {
        node->walkable = walkable;
    }
}

void Grid::calculateLinks(int32_t type) {
    m_type = type;
    for (NodeList* column : m_nodes) {
        for (Node* node : column->nodes) {
            initNodeLink(node, type);
        }
    }
}

void Grid::initNodeLink(Node* node, int32_t type) {
    node->ClearLinks();
    for (int32_t i = node->x - 1; i <= node->x + 1; ++i) {
        for (int32_t j = node->y - 1; j <= node->y + 1; ++j) {
            Node* test = getNode(i, j);
            if (test == nullptr || test == node || !test->walkable) {
                continue;
            }
            const int32_t dx = i - node->x;
            const int32_t dy = j - node->y;
            const bool diagonal = dx != 0 && dy != 0;
            if (diagonal && type == 1) {
                continue;
            }
            // The cell itself also has dx == dy, but it was already skipped above.
            if (type == 2 && dx == dy) {
                continue;  // (+1, +1) and (-1, -1)
            }
            // Neither lookup can be null: every column has the same number of rows, and the
            // diagonal cell exists. From (2, 2) to (3, 3), both (2, 3) and (3, 2) must be
            // walkable.
            if (diagonal && type != 2 && !(getNode(node->x, j)->walkable && getNode(i, node->y)->walkable)) {
                continue;
            }
            const float cost = (!diagonal || type == 2) ? m_straightCost : m_diagCost;
            node->links.AddToTail(NiPointer<Link>(new Link(test, cost)));
        }
    }
}

}  // namespace astar
