#pragma once

#include <cstdint>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "stage/Point_t.h"
#include "stage/astar/Grid.h"
#include "stage/astar/Node.h"
#include "util/CUtlVector.h"

namespace astar {

// A* over a grid's links with a binary heap, and a smoother for the path it finds. The search's estimate
// is the squared Euclidean distance unless another heuristic is set; that estimate overrates long ways, so
// the path found is not always the shortest one (the Euclidean heuristic gives the shortest).
class AStar : public NiRefObject {
public:
    using Heuristic = float (AStar::*)(const Node* node) const;

    explicit AStar(Grid* grid);
    ~AStar() override;

    // From the grid's start node to its end node; false when there is no way.
    bool findPath();
    bool search();
    // The path from the start to the end, following parents back from the end.
    void buildPath();
    // The smoothed path: straight runs become one segment, then every node that a clear line can skip goes.
    void floyd();
    // Whether the cells strictly between a and b on their line are in the grid and walkable.
    bool floydCrossAble(const Node* a, const Node* b) const;
    static void floydVector(Point_t& out, const Node* a, const Node* b);
    // The cells a line from a to b touches, a first and b last.
    static void bresenhamNodes(const Point_t& a, const Point_t& b, CUtlVector<Point_t>& cells);

    // Estimates from a node to the end node.
    float manhattan(const Node* node) const;
    float manhattan2(const Node* node) const;
    float euclidian(const Node* node) const;
    float euclidian2(const Node* node) const;
    float chineseCheckersEuclidian2(const Node* node) const;
    float diagonal(const Node* node) const;
    void setHeuristic(Heuristic heuristic) { m_heuristic = heuristic; }

    const CUtlVector<NiPointer<Node>>& getPath() const { return m_path; }
    const CUtlVector<NiPointer<Node>>& getFloydPath() const { return m_floydPath; }

    // The open heap (1-based; slot 0 is an empty placeholder), ordered by f.
    void heapPush(Node* node);
    // The node with the smallest f, or null when the heap is empty.
    NiPointer<Node> heapPop();
    // Restores the order after a listed node's f was lowered.
    void heapDecreased(Node* node);
    void heapClear();
    int heapSize() const { return m_open.Count() - 1; }

private:
    static bool Less(const Node* a, const Node* b) { return a->f < b->f; }
    void HeapSwap(int i, int j);
    void SiftUp(int index);
    void SiftDown(int index);

    CUtlVector<NiPointer<Node>> m_open;
    NiPointer<Grid> m_grid;
    NiPointer<Node> m_endNode;
    NiPointer<Node> m_startNode;
    CUtlVector<NiPointer<Node>> m_path;
    CUtlVector<NiPointer<Node>> m_floydPath;
    float m_straightCost;
    float m_diagCost;
    int32_t m_version;
    Heuristic m_heuristic;
};

}  // namespace astar
