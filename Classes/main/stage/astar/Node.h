#pragma once

#include <cstdint>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlVector.h"

namespace astar {

class Link;

// One cell of a search grid. The search marks the nodes it reached with its version instead of clearing
// them between searches.
class Node : public NiRefObject {
public:
    Node(int32_t column, int32_t row) : x(column), y(row) {}

    // Drops the links (they hold the neighbours, which hold this node back).
    void ClearLinks();

    int32_t x;
    int32_t y;
    float f = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
    bool walkable = true;
    // Spare marks for callers; the search itself uses the version.
    bool flag1 = false;
    bool flag2 = false;
    NiPointer<Node> parent;
    int32_t version = 1;
    CUtlVector<NiPointer<Link>> links;
    // The node's place in the search's open heap, 0 when it is not in it.
    int32_t heapIndex = 0;
};

// A way from one node to a neighbour, at a cost.
class Link : public NiRefObject {
public:
    Link(Node* target, float linkCost) : node(target), cost(linkCost) {}

    NiPointer<Node> node;
    float cost;
};

inline void Node::ClearLinks() {
    links.RemoveAll();
}

}  // namespace astar
