/*
 * Checks grid path finding from the bottom up: the links between cells, the heap of open nodes,
 * the search, the smoothing of its paths and the line drawing that smoothing relies on. Grids are
 * drawn as text, given links by calculateLinks, then given a start and an end before findPath
 * runs. The search reads all of this from the grid and leaves its values in the shared nodes, so
 * several tests search the same grid twice. Random grids are compared with Boost's A* at the end.
 */
#include "stage/astar/AStar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "stage/astar/Grid.h"
#include "stage/astar/Node.h"

namespace {

using astar::AStar;
using astar::Grid;
using astar::Node;
using Cells = std::vector<std::pair<int, int>>;

// A grid drawn as rows of text, '#' blocked.
NiPointer<Grid> GridOf(const std::vector<std::string>& art) {
    // The size comes from the first row and the number of rows, so the drawing needs at least one
    // row and rows of equal length. A character's column is x and its row is y, with y = 0 at the
    // top.
    NiPointer<Grid> grid = new Grid(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
    for (int y = 0; y < static_cast<int>(art.size()); ++y) {
        for (int x = 0; x < static_cast<int>(art[y].size()); ++x) grid->setWalkable(x, y, art[y][x] != '#');
    }
    return grid;
}

Cells CellsOf(const CUtlVector<NiPointer<Node>>& nodes) {
    // Copies coordinates out of the nodes, so a result stays valid for comparison after the search
    // runs again.
    Cells out;
    for (Node* n : nodes) out.emplace_back(n->x, n->y);
    return out;
}

// The cost of a path along its links; -1 when two steps are not linked.
float PathCost(const CUtlVector<NiPointer<Node>>& path) {
    // A path of no cells or one cell has no steps and costs 0, so the -1 for a broken path cannot
    // be mistaken for a real cost.
    float cost = 0.0f;
    for (int i = 1; i < path.Count(); ++i) {
        // Link costs are positive, so a negative step means that no link to the next node was
        // found.
        float step = -1.0f;
        for (astar::Link* link : path[i - 1]->links) {
            if (link->node == path[i])
                step = link->cost;
        }
        if (step < 0.0f)
            return -1.0f;
        cost += step;
    }
    return cost;
}

// Compares the links of one node with the expected set. Offsets are relative to that node, and a
// set makes the order of the links irrelevant.
TEST(GridLinks, TypesAroundBlockedSideCells) {
    struct Case {
        const char* name;
        std::vector<std::string> art;
        int x, y, type;
        std::set<std::tuple<int, int, float>> links;  // (dx, dy, cost)
    };
    // Costs are compared exactly inside the tuples, so this must be the same float as the grid's
    // diagonal cost. A more precise root of two would not match.
    const float d = 1.414f;
    // Type 0 links eight ways, 1 four ways and 2 six ways, where the two diagonals are (-1, 1) and
    // (1, -1) at cost 1. With (2, 1) blocked, type 0 loses the cell and both diagonals beside it,
    // (2, 0) and (2, 2), while type 2 keeps its diagonal to (2, 0). A blocked diagonal cell
    // removes only its own link. The last case shows that a blocked node still has outgoing links:
    // it is unreachable because its neighbours do not link to it.
    const Case cases[] = {
        {"eight ways",
         {"...", "...", "..."},
         1,
         1,
         0,
         {{-1, -1, d}, {-1, 0, 1}, {-1, 1, d}, {0, -1, 1}, {0, 1, 1}, {1, -1, d}, {1, 0, 1}, {1, 1, d}}},
        {"four ways", {"...", "...", "..."}, 1, 1, 1, {{-1, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, 0, 1}}},
        {"six ways at the straight cost",
         {"...", "...", "..."},
         1,
         1,
         2,
         {{-1, 0, 1}, {-1, 1, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, 1}, {1, 0, 1}}},
        {"a blocked side cell takes both diagonals past it",
         {"...", "..#", "..."},
         1,
         1,
         0,
         {{-1, -1, d}, {-1, 0, 1}, {-1, 1, d}, {0, -1, 1}, {0, 1, 1}}},
        {"six ways cut corners",
         {"...", "..#", "..."},
         1,
         1,
         2,
         {{-1, 0, 1}, {-1, 1, 1}, {0, -1, 1}, {0, 1, 1}, {1, -1, 1}}},
        {"four ways past a blocked side cell",
         {"...", "..#", "..."},
         1,
         1,
         1,
         {{-1, 0, 1}, {0, -1, 1}, {0, 1, 1}}},
        {"a blocked diagonal cell",
         {"...", "...", "..#"},
         1,
         1,
         0,
         {{-1, -1, d}, {-1, 0, 1}, {-1, 1, d}, {0, -1, 1}, {0, 1, 1}, {1, -1, d}, {1, 0, 1}}},
        {"clipped at the grid's corner", {"...", "...", "..."}, 0, 0, 0, {{0, 1, 1}, {1, 0, 1}, {1, 1, d}}},
        {"a blocked node still links out",
         {"...", ".#.", "..."},
         1,
         1,
         1,
         {{-1, 0, 1}, {0, -1, 1}, {0, 1, 1}, {1, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<Grid> grid = GridOf(c.art);
        grid->calculateLinks(c.type);
        EXPECT_EQ(grid->getLinkType(), c.type);
        Node* node = grid->getNode(c.x, c.y);
        std::set<std::tuple<int, int, float>> links;
        for (astar::Link* link : node->links)
            links.insert({link->node->x - c.x, link->node->y - c.y, link->cost});
        EXPECT_EQ(links, c.links);
    }
}

TEST(GridLinks, BuildingKeepsALargeEnoughGrid) {
    NiPointer<Grid> grid = new Grid(4, 3);
    Node* kept = grid->getNode(3, 2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->x, 3);
    EXPECT_EQ(kept->y, 2);
    // Column 4 is one past the end of four columns. Coordinates out of range give null on either
    // side, so callers can probe neighbours without checking bounds first.
    EXPECT_EQ(grid->getNode(4, 0), nullptr);
    EXPECT_EQ(grid->getNode(0, -1), nullptr);
    // Init only ever enlarges. A request for 2 by 2 fits inside the 4 by 3 grid, so the nodes stay
    // and (3, 2) can still be reached.
    grid->Init(2, 2);
    EXPECT_EQ(grid->getNode(3, 2), kept);
    // Five columns do not fit into four, so the grid is built anew and node pointers taken earlier
    // no longer belong to it.
    grid->Init(5, 3);
    EXPECT_EQ(grid->getNumCols(), 5);
    EXPECT_NE(grid->getNode(4, 2), nullptr);
    EXPECT_NE(grid->getNode(3, 2), kept);
    NiPointer<Grid> empty = new Grid(0, 0);
    EXPECT_EQ(empty->getNode(0, 0), nullptr);
}

TEST(AStarSearch, FindsAWayAroundAWallAndFailsWhenWalledOff) {
    NiPointer<Grid> grid = GridOf({".....", ".###.", "....."});
    grid->calculateLinks(0);
    grid->setStartNode(0, 0);
    grid->setEndNode(4, 2);
    NiPointer<AStar> search = new AStar(grid);
    ASSERT_TRUE(search->findPath());
    const Cells path = CellsOf(search->getPath());
    EXPECT_EQ(path.front(), std::make_pair(0, 0));
    EXPECT_EQ(path.back(), std::make_pair(4, 2));
    // Four steps across and two down, all straight. A diagonal such as (0, 1) to (1, 2) would be
    // shorter, but it passes the blocked cell (1, 1), so the links leave it out.
    EXPECT_FLOAT_EQ(PathCost(search->getPath()), 6.0f);  // no corner is cut past the wall

    NiPointer<Grid> walled = GridOf({"..#..", "..#..", "..#.."});
    walled->calculateLinks(0);
    walled->setStartNode(0, 0);
    walled->setEndNode(4, 2);
    NiPointer<AStar> none = new AStar(walled);
    EXPECT_FALSE(none->findPath());
    // A failed search leaves an empty path, not the part it managed to explore.
    EXPECT_EQ(none->getPath().Count(), 0);

    // The same search object is used again and takes the new end from its grid. Start and end now
    // coincide, which is a success with a path of one cell.
    grid->setEndNode(0, 0);
    ASSERT_TRUE(search->findPath());
    EXPECT_EQ(CellsOf(search->getPath()), (Cells{{0, 0}}));
    // Neither a start nor an end was set on this grid, and the search has to report failure
    // instead of using a null node.
    NiPointer<Grid> noStart = GridOf({".."});
    NiPointer<AStar> unset = new AStar(noStart);
    EXPECT_FALSE(unset->findPath());
}

// The second search starts on a node the first one reached, whose f is left from then: the path still begins
// at the new start.
TEST(AStarSearch, SearchesInARowStartWhereTheyAreAsked) {
    // The open cells form a ring around the wall, so either way from corner to corner has eight
    // cells and the middle one, at index 4, lies well inside the first path.
    NiPointer<Grid> grid = GridOf({"......", ".####.", "......"});
    grid->calculateLinks(0);
    grid->setStartNode(0, 0);
    grid->setEndNode(5, 2);
    NiPointer<AStar> search = new AStar(grid);
    ASSERT_TRUE(search->findPath());
    const Cells first = CellsOf(search->getPath());
    const std::pair<int, int> middle = first[first.size() / 2];
    // Makes sure the situation under test exists: the new start really carries a value from the
    // first search.
    ASSERT_GT(grid->getNode(middle.first, middle.second)->f, 0.0f);
    grid->setStartNode(middle.first, middle.second);
    grid->setEndNode(0, 0);
    ASSERT_TRUE(search->findPath());
    const Cells second = CellsOf(search->getPath());
    EXPECT_EQ(second.front(), middle);
    EXPECT_EQ(second.back(), std::make_pair(0, 0));
    // PathCost gives -1 for a gap, so a positive cost shows that the second path is linked from
    // end to end.
    EXPECT_GT(PathCost(search->getPath()), 0.0f);
}

TEST(AStarHeap, ALoweredCostIsSiftedUp) {
    NiPointer<Grid> grid = new Grid(8, 1);
    NiPointer<AStar> search = new AStar(grid);
    for (int i = 0; i < 7; ++i) {
        Node* node = grid->getNode(i, 0);
        // Pushed in rising order, 5 to 11, so the node lowered below is the largest and has to
        // pass all the others.
        node->f = 5.0f + i;
        search->heapPush(node);
    }
    Node* last = grid->getNode(6, 0);
    // The order matters: f is changed first, then the heap is told, because the sift compares the
    // new value with those above it.
    last->f = 1.0f;
    search->heapDecreased(last);
    std::vector<float> popped;
    while (NiPointer<Node> n = search->heapPop()) popped.push_back(n->f);
    // The 11 has become 1 and comes out first. The other six keep their order, and none is lost or
    // repeated.
    EXPECT_EQ(popped, (std::vector<float>{1, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(search->heapSize(), 0);
}

TEST(AStarHeap, RandomPushesAndDecreasesPopInOrder) {
    // A fixed seed gives the same sequence of raw numbers on each run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    NiPointer<Grid> grid = new Grid(200, 1);
    NiPointer<AStar> search = new AStar(grid);
    std::uniform_real_distribution<float> value(0.0f, 100.0f);
    for (int i = 0; i < 200; ++i) {
        Node* node = grid->getNode(i, 0);
        node->f = value(rng);
        search->heapPush(node);
        if (i % 3 == 0) {
            // Nodes 0 to i have been pushed by now, so the remainder picks one that is already in
            // the heap.
            Node* lower = grid->getNode(static_cast<int>(rng() % (i + 1)), 0);
            if (lower->heapIndex > 0) {
                // Values are not negative, so halving never raises one. heapDecreased moves a node
                // in one direction only and depends on that.
                lower->f *= 0.5f;
                search->heapDecreased(lower);
            }
        }
    }
    std::vector<float> popped;
    while (NiPointer<Node> n = search->heapPop()) popped.push_back(n->f);
    // The order alone would also hold for a heap that drops nodes, so the count is checked as
    // well.
    EXPECT_EQ(popped.size(), 200u);
    EXPECT_TRUE(std::is_sorted(popped.begin(), popped.end()));
}

// Smoothing keeps the cells where the direction changes, then drops a bend when the straight line
// past it is clear. In the open, a four-way staircase from (0, 0) to (3, 3) takes six steps and
// shrinks to its two ends.
TEST(AStarFloyd, StraightRunsMergeAndClearLinesSkip) {
    struct Case {
        const char* name;
        std::vector<std::string> art;
        std::pair<int, int> start, end;
        int type;
        // More than one answer is allowed because the ways above and below the wall cost the same,
        // and the test does not fix which one the search takes.
        std::vector<Cells> expected;  // any of these
    };
    const Case cases[] = {
        {"open ground is one segment", {".....", ".....", "....."}, {0, 0}, {4, 2}, 0, {{{0, 0}, {4, 2}}}},
        {"a four-way staircase in the open",
         {"....", "....", "....", "...."},
         {0, 0},
         {3, 3},
         1,
         {{{0, 0}, {3, 3}}}},
        {"around a wall, one way or the other",
         {".....", ".###.", "....."},
         {0, 0},
         {4, 2},
         0,
         {{{0, 0}, {4, 0}, {4, 2}}, {{0, 0}, {0, 2}, {4, 2}}}},
        {"a straight corridor", {"......"}, {0, 0}, {5, 0}, 0, {{{0, 0}, {5, 0}}}},
        {"two steps stay", {"..."}, {0, 0}, {1, 0}, 0, {{{0, 0}, {1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<Grid> grid = GridOf(c.art);
        grid->calculateLinks(c.type);
        grid->setStartNode(c.start.first, c.start.second);
        grid->setEndNode(c.end.first, c.end.second);
        NiPointer<AStar> search = new AStar(grid);
        ASSERT_TRUE(search->findPath());
        // Works on the path that findPath has just left in the search, so it has to come after a
        // successful one.
        search->floyd();
        const Cells smoothed = CellsOf(search->getFloydPath());
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), smoothed), c.expected.end())
            << "got " << smoothed.size() << " cells";
    }
}

TEST(AStarFloyd, BendsThatNoClearLinePassesStay) {
    // The only four-way way: down, along the bottom, up. Its runs merge; the lines that would skip a bend all
    // cross the blocked middle column.
    NiPointer<Grid> grid = GridOf({".#.", ".#.", "..."});
    grid->calculateLinks(1);
    grid->setStartNode(0, 0);
    grid->setEndNode(2, 0);
    NiPointer<AStar> search = new AStar(grid);
    ASSERT_TRUE(search->findPath());
    // With four-way links and a single opening at the bottom there is just one way, so the path
    // can be compared cell by cell.
    EXPECT_EQ(CellsOf(search->getPath()), (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}));
    search->floyd();
    // Seven cells become four: (0, 1), (1, 2) and (2, 1) lie inside straight runs and go, while
    // both bends stay.
    EXPECT_EQ(CellsOf(search->getFloydPath()), (Cells{{0, 0}, {0, 2}, {2, 2}, {2, 0}}));
}

// The lists are compared in order, since the cells must run from a to b. The reversed diagonal
// therefore starts at (3, 3).
TEST(AStarLines, BresenhamCells) {
    struct Case {
        Point_t a, b;
        Cells cells;
    };
    // The line steps along its longer axis and takes the cells on both sides when it passes
    // between two. From (0, 0) to (4, 2), x = 1 gives y = 0.5 and so both (1, 0) and (1, 1), while
    // x = 2 gives exactly (2, 1). An exact diagonal would touch no side cells, so it gets the two
    // beside each end: (1, 0) and (0, 1) at the start, (2, 3) and (3, 2) at the other. With equal
    // ends the result is that one cell.
    const Case cases[] = {
        {{0, 0}, {3, 3}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}},
        {{0, 0}, {1, 1}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {{0, 0}, {3, -3}, {{0, 0}, {1, 0}, {0, -1}, {1, -1}, {2, -2}, {2, -3}, {3, -2}, {3, -3}}},
        {{3, 3}, {0, 0}, {{3, 3}, {2, 3}, {3, 2}, {2, 2}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 2}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 4}, {2, 5}}},
        {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {{2, 2}, {2, 2}, {{2, 2}}},
    };
    for (const Case& c : cases) {
        CUtlVector<Point_t> cells;
        AStar::bresenhamNodes(c.a, c.b, cells);
        Cells got;
        for (const Point_t& p : cells) got.emplace_back(p.x, p.y);
        EXPECT_EQ(got, c.cells) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    }
}

// A line is clear when the cells bresenhamNodes lists for it are walkable, the two ends excepted.
// For (0, 0) to (3, 3), (2, 1) is not in the list and may be blocked, while (1, 0) and (3, 2) are
// in it and block the line.
TEST(AStarLines, CrossableLinesTestOnlyTheCellsBetween) {
    struct Case {
        const char* name;
        std::vector<std::string> art;
        bool crossable;
    };
    // Lines from (0, 0) to (3, 3).
    const Case cases[] = {
        {"open", {"....", "....", "....", "...."}, true},
        {"a cell next to the start", {".#..", "....", "....", "...."}, false},
        {"a cell next to the end", {"....", "....", "...#", "...."}, false},
        {"a cell on the diagonal", {"....", "....", "..#.", "...."}, false},
        {"a cell off the diagonal inside the line", {"....", "..#.", "....", "...."}, true},
        {"the end cells themselves", {"#...", "....", "....", "...#"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No links are calculated here: the test of a line looks at walkable cells, not at links.
        NiPointer<Grid> grid = GridOf(c.art);
        NiPointer<AStar> search = new AStar(grid);
        EXPECT_EQ(search->floydCrossAble(grid->getNode(0, 0), grid->getNode(3, 3)), c.crossable);
    }
    NiPointer<Grid> small = GridOf({".."});
    NiPointer<AStar> search = new AStar(small);
    // This node belongs to no grid and lies beyond the two columns. A line that leaves the grid
    // counts as not crossable.
    Node outside(5, 0);
    EXPECT_FALSE(search->floydCrossAble(small->getNode(0, 0), &outside));
}

// Pins each estimate to numbers worked out by hand, including a negative y difference, equal cells
// and a purely horizontal distance.
TEST(AStarHeuristics, Table) {
    NiPointer<Grid> grid = new Grid(8, 8);
    NiPointer<AStar> search = new AStar(grid);
    struct Case {
        int nx, ny, ex, ey;
        float manhattan, manhattan2, euclidian, euclidian2, chinese, diagonal;
    };
    // In the first row dx = 3 and dy = 4. Manhattan gives 7, and the second form adds a thousandth
    // of the difference between the two, 7.001. The diagonal estimate takes 3 diagonal steps and 1
    // straight. The chinese value fits dx less half of dy, 3 - 2 = 1, with dy = 4: the root of 1 +
    // 16. In the second row the half of -3 counts as -1, giving 3 and 3, the root of 18.
    const Case cases[] = {
        {1, 2, 4, 6, 7, 7.001f, 5, 25, std::sqrt(17.0f), 1 + 3 * 1.414f},
        {0, 3, 2, 0, 5, 5.001f, std::sqrt(13.0f), 13, std::sqrt(18.0f), 1 + 2 * 1.414f},
        {5, 5, 5, 5, 0, 0, 0, 0, 0, 0},
        {0, 0, 6, 0, 6, 6.006f, 6, 36, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx << "," << c.ny << " to " << c.ex << "," << c.ey);
        // Start and end are the same cell, so the search always succeeds, whatever the links are.
        grid->setStartNode(c.ex, c.ey);
        grid->setEndNode(c.ex, c.ey);
        ASSERT_TRUE(search->findPath());  // sets the end node the estimates measure to
        const Node* n = grid->getNode(c.nx, c.ny);
        EXPECT_FLOAT_EQ(search->manhattan(n), c.manhattan);
        EXPECT_FLOAT_EQ(search->manhattan2(n), c.manhattan2);
        EXPECT_FLOAT_EQ(search->euclidian(n), c.euclidian);
        EXPECT_FLOAT_EQ(search->euclidian2(n), c.euclidian2);
        EXPECT_FLOAT_EQ(search->chineseCheckersEuclidian2(n), c.chinese);
        EXPECT_FLOAT_EQ(search->diagonal(n), c.diagonal);
    }
}

// Boost's A* over the same links and costs is the oracle: a way exactly when it finds one, and with the
// Euclidean estimate a way as short as its optimum.
TEST(AStarSearch, AgreesWithBoostOnRandomGrids) {
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, float>>;
    // The sizes differ on purpose of the indexing below: mixing up rows and columns would give
    // wrong cells.
    const int cols = 30, rows = 20;
    int found = 0, notFound = 0, longerWithSquares = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        std::bernoulli_distribution blocked(0.33);
        NiPointer<Grid> grid = new Grid(cols, rows);
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < rows; ++y) grid->setWalkable(x, y, !blocked(rng));
        grid->calculateLinks(0);
        const int sx = rng() % cols, sy = rng() % rows, ex = rng() % cols, ey = rng() % rows;
        grid->setWalkable(sx, sy, true);
        grid->setWalkable(ex, ey, true);
        // Links reflect which cells were walkable when they were calculated. The start and end may
        // just have been opened, so the links have to be built again before the search and the
        // Boost graph read them.
        grid->calculateLinks(0);
        grid->setStartNode(sx, sy);
        grid->setEndNode(ex, ey);

        Graph g(cols * rows);
        for (int x = 0; x < cols; ++x) {
            for (int y = 0; y < rows; ++y) {
                for (astar::Link* link : grid->getNode(x, y)->links) {
                    // A cell's vertex number is x * rows + y, so (2, 3) becomes 43, and the
                    // estimate below undoes it with / and %. The edges are directed and copied
                    // link by link, so Boost sees exactly the ways the grid offers.
                    boost::add_edge(x * rows + y, link->node->x * rows + link->node->y, link->cost, g);
                }
            }
        }
        std::vector<float> dist(cols * rows);
        // Scaled so that a diagonal step (1.414) is never overrated: Boost's answer is then the optimum.
        const float scale = 1.414f / std::sqrt(2.0f);
        auto heuristic = [&](Graph::vertex_descriptor v) {
            const float dx = static_cast<float>(static_cast<int>(v) / rows - ex);
            const float dy = static_cast<float>(static_cast<int>(v) % rows - ey);
            return scale * std::sqrt(dx * dx + dy * dy);
        };
        struct Heuristic : boost::astar_heuristic<Graph, float> {
            // Keeps a reference to the lambda, which must therefore outlive the search. Copies
            // that Boost makes of this object share it.
            explicit Heuristic(decltype(heuristic)& f) : fn(f) {}
            float operator()(Graph::vertex_descriptor v) const { return fn(v); }
            decltype(heuristic)& fn;
        };
        // The default visitor does not stop at the goal, so the search runs until everything
        // reachable from the start has a distance.
        boost::astar_search(g, sx * rows + sy, Heuristic(heuristic),
                            boost::distance_map(boost::make_iterator_property_map(
                                                    dist.begin(), boost::get(boost::vertex_index, g)))
                                .visitor(boost::default_astar_visitor())
                                .distance_inf(std::numeric_limits<float>::infinity()));
        const float optimum = dist[ex * rows + ey];
        // Vertices never reached keep the infinity they were initialized with, which makes a
        // finite distance the test for a way.
        const bool reachable = optimum < std::numeric_limits<float>::infinity();

        // Uses the default estimate, the squared distance. The second search below runs on the
        // same nodes, so it also shows that values left by the first do no harm.
        NiPointer<AStar> squares = new AStar(grid);
        ASSERT_EQ(squares->findPath(), reachable) << "seed " << seed;
        NiPointer<AStar> euclid = new AStar(grid);
        euclid->setHeuristic(&AStar::euclidian);
        ASSERT_EQ(euclid->findPath(), reachable) << "seed " << seed;
        if (reachable) {
            // Costs are sums of floats, hence the tolerance.
            EXPECT_NEAR(PathCost(euclid->getPath()), optimum, 1e-3f) << "seed " << seed;
            const float squaresCost = PathCost(squares->getPath());
            // This way may be longer than the optimum but not shorter. A broken path, at -1, would
            // fail here too.
            EXPECT_GE(squaresCost, optimum - 1e-3f) << "seed " << seed;
            if (squaresCost > optimum + 1e-3f)
                ++longerWithSquares;
            ++found;
        } else {
            ++notFound;
        }
    }
    // Guards the comparison itself: if nearly all random grids had a way, or nearly none, one of
    // the two outcomes would hardly be tested.
    EXPECT_GT(found, 30);
    EXPECT_GT(notFound, 10);
    // The squared estimate overrates long ways: some of its ways are longer than the optimum.
    EXPECT_GT(longerWithSquares, 0);
}

}  // namespace
