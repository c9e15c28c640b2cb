// The walk map's search, which every touch on a stage runs, on a hub-sized map (2272 x 1280 pixels, 227 x
// 128 cells, 30 % of them blocked from a seed), against Boost.Graph's A* on the same cells and 8 neighbours
// (costs 1 and the square root of 2, the Euclidean estimate, stopping at the goal). Each iteration is one
// search, the pairs taken in turn; pairs are fixed, reachable and without a clear straight line, so that
// both sides search. The two do different work: the walk map's search is greedy (quick, not always the
// shortest way), Boost's finds the shortest.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "base/Spew.h"
#include "stage/Map.h"

namespace {

constexpr int kWidth = 2272;
constexpr int kHeight = 1280;
// Integer division: 2272 / 10 gives 227 columns, the last 2 pixels making no column of their own.
// These counts index both the map's nodes and the graph's vertices, so they must agree with the
// grid the map builds.
constexpr int kCols = kWidth / 10;
constexpr int kRows = kHeight / 10;
constexpr int kPairs = 32;

// Swallows the spew text, so that messages neither clutter the results nor add console output to
// the timed searches.
SpewRetval_t QuietSpew(SpewType_t, const char*) {
    return SPEW_CONTINUE;
}

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;
using Vertex = Graph::vertex_descriptor;

// The shared input of both benchmarks, built in a fixed order: random pixels, the map from them,
// the graph from the map's own walkable flags, then the pairs, which need the finished map.
struct Fixture {
    NiPointer<stage::Map> map;
    std::vector<std::pair<Point_t, Point_t>> pairs;
    Graph graph;

    Fixture() : map(new stage::Map), graph(kCols * kRows) {
        // One generator draws the blocked cells and then the pairs, so any extra draw above
        // changes every pair. The seed repeats the same input with a given standard library; the
        // distributions may differ between libraries.
        std::mt19937 rng(2272);
        std::bernoulli_distribution blocked(0.30);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3, 255);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (!blocked(rng))
                    continue;
                // Blackens 9 x 9 pixels of a blocked cell and leaves its first row and column
                // white: cell (3, 2) gets x 31 to 39 and y 21 to 29.
                for (int y = 10 * r + 1; y < 10 * r + 10; ++y) {
                    for (int x = 10 * c + 1; x < 10 * c + 10; ++x) {
                        unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3];
                        p[0] = p[1] = p[2] = 0;
                    }
                }
            }
        }
        map->InitFromPixels(kWidth, kHeight, 3, pixels.data(), pixels.size());

        // The edge loop also asks for cells beyond the border, such as column -1 or row 128, so a
        // null node counts as blocked.
        auto walkable = [&](int c, int r) {
            const stage::Map::node_info_t* n = map->GetNode(c, r);
            return n != nullptr && n->walkable;
        };
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (!walkable(c, r))
                    continue;
                // Right, down-right, down, down-left: each neighbour pair once.
                const int steps[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
                for (const auto& s : steps) {
                    // A diagonal edge needs only its two end cells walkable; the cells beside it
                    // are not looked at.
                    if (walkable(c + s[0], r + s[1])) {
                        const float cost = (s[0] != 0 && s[1] != 0) ? std::sqrt(2.0f) : 1.0f;
                        boost::add_edge(Index(c, r), Index(c + s[0], r + s[1]), cost, graph);
                    }
                }
            }
        }

        std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1);
        while (static_cast<int>(pairs.size()) < kPairs) {
            const Point_t from(px(rng), py(rng));
            const Point_t to(px(rng), py(rng));
            // Rejected draws are simply replaced by new ones until 32 pairs are found.
            if (map->PositionUnimpeded(from, to))
                continue;
            CUtlVector<Point_t> path;
            if (map->FindPath(from, to, path))
                pairs.emplace_back(from, to);
        }
    }

    // Row by row, cell (3, 2) is vertex 2 * 227 + 3 = 457. Euclid undoes this with % and /, so the
    // two must change together.
    static Vertex Index(int c, int r) { return static_cast<Vertex>(r * kCols + c); }
    // The cell the walk map's search starts or ends in.
    static Vertex Cell(const Point_t& p) { return Index(kCols * p.x / kWidth, kRows * p.y / kHeight); }
};

// Built on the first call, which both benchmarks make before their timed loop, so the setup is
// never measured.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Thrown to leave astar_search, which has no other way to stop before it has examined every vertex
// it can reach.
struct GoalReached {};

class StopAtGoal : public boost::default_astar_visitor {
public:
    explicit StopAtGoal(Vertex goal) : m_goal(goal) {}
    // Called when a vertex leaves the queue. With an estimate that never exceeds the real cost and
    // is consistent, the goal's distance is final by then, so stopping here still yields the
    // shortest way.
    void examine_vertex(Vertex v, const Graph&) const {
        if (v == m_goal)
            throw GoalReached();
    }

private:
    Vertex m_goal;
};

class Euclid : public boost::astar_heuristic<Graph, float> {
public:
    explicit Euclid(Vertex goal)
        : m_gc(static_cast<int>(goal) % kCols), m_gr(static_cast<int>(goal) / kCols) {}
    // The estimate stays at or below the edge costs: for 3 cells across and 4 down it is 5, while
    // the cheapest way is 3 diagonals and 1 straight step, about 5.24.
    float operator()(Vertex v) const {
        const float dx = static_cast<float>(static_cast<int>(v) % kCols - m_gc);
        const float dy = static_cast<float>(static_cast<int>(v) / kCols - m_gr);
        return std::sqrt(dx * dx + dy * dy);
    }

private:
    int m_gc;
    int m_gr;
};

void BM_WalkMapFindPath(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::size_t i = 0;
    CUtlVector<Point_t> path;
    for (auto _ : state) {
        const auto& pair = f.pairs[i++ % f.pairs.size()];
        // The vector is reused, so each search is handed an empty path.
        path.RemoveAll();
        benchmark::DoNotOptimize(f.map->FindPath(pair.first, pair.second, path));
    }
    state.SetLabel("one search");
}
BENCHMARK(BM_WalkMapFindPath);

void BM_BoostAStar(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::size_t i = 0;
    // Allocated once for all iterations. astar_search resets both for every vertex at the start of
    // each search, so nothing carries over, but that reset is part of the measured time.
    std::vector<Vertex> predecessors(boost::num_vertices(f.graph));
    std::vector<float> distances(boost::num_vertices(f.graph));
    for (auto _ : state) {
        const auto& pair = f.pairs[i++ % f.pairs.size()];
        const Vertex start = Fixture::Cell(pair.first);
        const Vertex goal = Fixture::Cell(pair.second);
        bool reached = false;
        try {
            boost::astar_search(f.graph, start, Euclid(goal),
                                boost::visitor(StopAtGoal(goal))
                                    .predecessor_map(boost::make_iterator_property_map(
                                        predecessors.begin(), boost::get(boost::vertex_index, f.graph)))
                                    .distance_map(boost::make_iterator_property_map(
                                        distances.begin(), boost::get(boost::vertex_index, f.graph))));
        } catch (const GoalReached&) {
            // The normal end of a search; the flag stays false only if the queue runs empty first.
            reached = true;
        }
        benchmark::DoNotOptimize(reached);
    }
    state.SetLabel("one search");
}
BENCHMARK(BM_BoostAStar);

}  // namespace

int main(int argc, char** argv) {
    // Set before any benchmark runs, since the first one builds the map.
    SpewOutputFunc(QuietSpew);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("hub-sized walk map: %d x %d cells, %d start and goal pairs\n", kCols, kRows, kPairs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
