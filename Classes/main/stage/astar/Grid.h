#pragma once

#include <cstdint>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "stage/astar/Node.h"
#include "util/CUtlVector.h"

namespace astar {

// Columns of nodes with the links between walkable neighbours. Link types: 0 eight directions (diagonals
// cost 1.414 and never cut a blocked corner), 1 four directions, 2 six directions (no (+1, +1) or (-1, -1)
// step, corners not checked, every step the straight cost).
class Grid : public NiRefObject {
public:
    // The nodes of one column, top to bottom.
    class NodeList : public NiRefObject {
    public:
        CUtlVector<NiPointer<Node>> nodes;
    };

    Grid(int32_t columns, int32_t rows);
    ~Grid() override;

    // Keeps the grid when it already has at least that many columns and rows; otherwise builds fresh nodes.
    void Init(int32_t columns, int32_t rows);

    // Null outside the grid.
    Node* getNode(int32_t x, int32_t y) const;
    void setWalkable(int32_t x, int32_t y, bool walkable);
    void setStartNode(int32_t x, int32_t y) { m_startNode = getNode(x, y); }
    void setEndNode(int32_t x, int32_t y) { m_endNode = getNode(x, y); }
    Node* getStartNode() const { return m_startNode; }
    Node* getEndNode() const { return m_endNode; }

    void calculateLinks(int32_t type);
    void initNodeLink(Node* node, int32_t type);

    int32_t getNumCols() const { return m_numCols; }
    int32_t getNumRows() const { return m_numRows; }
    int32_t getLinkType() const { return m_type; }
    float getStraightCost() const { return m_straightCost; }
    float getDiagCost() const { return m_diagCost; }
    // The newest search version any search over this grid has used: a search marks the nodes it reached, so
    // a second search object over the same grid must start above it.
    int32_t getLastSearchVersion() const { return m_lastSearchVersion; }
    void setLastSearchVersion(int32_t version) { m_lastSearchVersion = version; }

private:
    // Links and parents form cycles of counted pointers; they are cut before the nodes are let go.
    void ReleaseNodes();

    NiPointer<Node> m_startNode;
    NiPointer<Node> m_endNode;
    CUtlVector<NiPointer<NodeList>> m_nodes;
    int32_t m_numCols;
    int32_t m_numRows;
    int32_t m_type;
    float m_straightCost;
    float m_diagCost;
    int32_t m_lastSearchVersion;
};

}  // namespace astar
