/*
 * Tests the walk map, a grid of 10-pixel cells read from a picture in which white is open ground,
 * along with the line check and path search that run on it. Most tests draw a small grid as rows
 * of '.' and '#', load it as pixels, and compare what the map answers with the drawing or with a
 * list of points. Points are given in pixels and cells by column and row, so (25, 5) lies in cell
 * (2, 0). The larger tests bring their own judge: a spiral with a single way through, and a
 * breadth-first search over random grids.
 */
#include "stage/Map.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "WalkMapArt.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"

namespace {

using stage::Map;
using stagetest::ArtOf;
using stagetest::FromArt;
using stagetest::Picture;
using stagetest::WhitePicture;
using Art = std::vector<std::string>;
using Points = std::vector<std::pair<int, int>>;

// Copies into standard pairs so that a whole path can be compared, and printed on failure, by one
// EXPECT_EQ.
Points ToPoints(const CUtlVector<Point_t>& path) {
    Points out;
    for (const Point_t& p : path) out.emplace_back(p.x, p.y);
    return out;
}

// EXPECT is used because ASSERT returns without a value and cannot stand in a function that
// returns one. A failed load is therefore reported, but the test carries on with the map it got.
NiPointer<Map> MapOf(const Picture& pic) {
    NiPointer<Map> map = new Map;
    EXPECT_TRUE(pic.Load(*map));
    return map;
}

// The grid has width / 10 by height / 10 cells, rounded down, so 95 x 50 gives 9 x 5. A refused
// picture must leave both counts at 0 and a search that finds nothing.
TEST(WalkMapGrid, SizesAndPixelFormats) {
    struct Case {
        const char* name;
        int width, height, bytesPerPixel;
        long sizeDelta;  // bytes given beyond width x height x bytes per pixel
        bool ok;
        int cols, rows;
        bool found;  // a way from (1, 1) to (5, 5)
    };
    // In the 10 x 10 case loading succeeds but the way is not found: the single cell samples
    // corners at x = 10 and y = 10, while the last pixel is 9, so the cell is blocked.
    const Case cases[] = {
        {"95 wide: the last 5 pixel columns belong to no cell", 95, 50, 3, 0, true, 9, 5, true},
        {"sides of 10: the one cell's corners fall outside", 10, 10, 3, 0, true, 1, 1, false},
        {"a width of 9", 9, 50, 3, 0, false, 0, 0, false},
        {"a height of 9", 50, 9, 3, 0, false, 0, 0, false},
        {"RGBA", 40, 30, 4, 0, true, 4, 3, true},
        {"grey", 40, 30, 1, 0, true, 4, 3, true},
        {"grey with alpha", 40, 30, 2, 0, false, 0, 0, false},
        {"no bytes per pixel", 40, 30, 0, 0, false, 0, 0, false},
        {"five bytes per pixel", 40, 30, 5, 0, false, 0, 0, false},
        {"one byte short", 40, 30, 3, -1, false, 0, 0, false},
        {"more bytes than the picture", 40, 30, 3, 7, true, 4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer has at least one byte per pixel, even for the case of 0 bytes, and 8 spare
        // bytes. The case that claims 7 bytes too many thus still describes memory that exists.
        std::vector<unsigned char> px(
            static_cast<std::size_t>(c.width * c.height * (c.bytesPerPixel > 0 ? c.bytesPerPixel : 1) + 8),
            255);
        // This is the size the map is told, not the size of the buffer: "one byte short" passes 40
        // x 30 x 3 - 1 = 3599.
        const std::size_t size = static_cast<std::size_t>(c.width * c.height * c.bytesPerPixel + c.sizeDelta);
        Map map;
        EXPECT_EQ(map.InitFromPixels(c.width, c.height, c.bytesPerPixel, px.data(), size), c.ok);
        EXPECT_EQ(map.GetColumnCount(), c.cols);
        EXPECT_EQ(map.GetRowCount(), c.rows);
        CUtlVector<Point_t> path;
        // Both points lie in cell (0, 0), so the result depends on whether that one cell is
        // walkable.
        EXPECT_EQ(map.FindPath(Point_t(1, 1), Point_t(5, 5), path), c.found);
    }
}

// An 8 x 8 picture is smaller than one cell and is refused. The earlier grid must go with it, so
// (5, 5), walkable a moment before, no longer is, and a search adds no points.
TEST(WalkMapGrid, AFailedRebuildLeavesNoGrid) {
    Map map;
    ASSERT_TRUE(FromArt({"..", ".."}).Load(map));
    EXPECT_TRUE(map.IsWalkable(5, 5));
    const std::vector<unsigned char> px(8 * 8 * 3, 255);
    EXPECT_FALSE(map.InitFromPixels(8, 8, 3, px.data(), px.size()));
    EXPECT_FALSE(map.IsWalkable(5, 5));
    CUtlVector<Point_t> path;
    EXPECT_FALSE(map.FindPath(Point_t(1, 1), Point_t(5, 5), path));
    EXPECT_EQ(path.Count(), 0);
}

// One pixel that is not white, in a white 4 x 4-cell picture: only the centre and the four corners of a cell
// are looked at, and a corner pixel is shared by four cells.
TEST(WalkMapGrid, CellSamples) {
    struct Case {
        const char* name;
        int x, y;
        unsigned char r, g, b;
        Art expected;
    };
    // Cell (c, r) samples its centre (10c + 5, 10r + 5) and the corners at 10c, 10c + 10, 10r and
    // 10r + 10. Pixel (20, 10) is therefore a corner of cells (1, 0), (2, 0), (1, 1) and (2, 1),
    // and blocks all four. Pixel (30, 40) blocks just two, because there is no row 4 below it. One
    // channel at 254 is enough to make a sample not white.
    const Case cases[] = {
        {"a black centre", 15, 15, 0, 0, 0, {"....", ".#..", "....", "...."}},
        {"a corner shared by four cells", 10, 10, 0, 0, 0, {"##..", "##..", "....", "...."}},
        {"the top-left corner of cell (2, 1)", 20, 10, 0, 0, 0, {".##.", ".##.", "....", "...."}},
        {"a pixel that is not sampled", 14, 14, 0, 0, 0, {"....", "....", "....", "...."}},
        {"blue off white", 15, 15, 255, 255, 254, {"....", ".#..", "....", "...."}},
        {"red off white", 15, 15, 254, 255, 255, {"....", ".#..", "....", "...."}},
        {"a corner on the picture's last row", 30, 40, 0, 0, 0, {"....", "....", "....", "..##"}},
    };
    for (int bpp : {3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bpp == 4 ? " (RGBA)" : " (RGB)"));
            // 41 pixels give 4 cells a side, and the extra pixel puts the samples at x = 40 and y
            // = 40 inside the picture. With 40 pixels the last column and row would be blocked in
            // every case.
            Picture pic = WhitePicture(41, 41, bpp);
            pic.Set(c.x, c.y, c.r, c.g, c.b);
            Map map;
            ASSERT_TRUE(pic.Load(map));
            EXPECT_EQ(ArtOf(map), c.expected);
        }
    }
}

// Pixel (15, 5) is the centre of cell (1, 0); one step below full white is enough to block it.
TEST(WalkMapGrid, GreyPicturesAreWhiteAt255) {
    Picture pic = WhitePicture(31, 21, 1);
    pic.Set(15, 5, 254, 0, 0);
    Map map;
    ASSERT_TRUE(pic.Load(map));
    EXPECT_EQ(ArtOf(map), (Art{".#.", "..."}));
}

// The corner samples of the last column and row lie at x = width and y = height: outside the picture, they
// are not white.
TEST(WalkMapGrid, CornerSamplesOutsideThePicture) {
    const Art open = {"....", "....", "...."};
    Map exact;
    // Without spare pixels the last pixel column is 39 and the last row 29. Column 3 samples x =
    // 40 and row 2 samples y = 30, so both are blocked although the drawing is open.
    ASSERT_TRUE(FromArt(open, 3, 0).Load(exact));
    EXPECT_EQ(exact.GetWidth(), 40);
    EXPECT_EQ(ArtOf(exact), (Art{"...#", "...#", "####"}));
    Map wider;
    // One spare pixel brings those samples inside, and the grid matches the drawing.
    ASSERT_TRUE(FromArt(open, 4, 1).Load(wider));
    EXPECT_EQ(ArtOf(wider), open);
}

// Takes the way through a real file: the picture is encoded, written to the writable folder and
// read back by Init. PNG is lossless, which matters because a white pixel that came back as 254
// would block its cell.
TEST(WalkMapGrid, ThroughTheImageLoader) {
    engine::testing::EngineScope scope;
    const Picture pic = FromArt({"..#.", "#...", "...."}, 4);
    std::vector<unsigned char> png;
    // The writer takes a plain function pointer, so the lambda cannot capture; the output vector
    // travels through the context argument instead.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(ctx);
            out->insert(out->end(), static_cast<unsigned char*>(data),
                        static_cast<unsigned char*>(data) + size);
        },
        &png, pic.width, pic.height, 4, pic.pixels.data(), pic.width * 4);
    const std::string path = scope.writablePath() + "map.png";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(png, path));

    Map map;
    ASSERT_TRUE(map.Init(path));
    EXPECT_EQ(ArtOf(map), (Art{"..#.", "#...", "...."}));
    Map missing;
    EXPECT_FALSE(missing.Init(scope.writablePath() + "none.png"));
    EXPECT_EQ(missing.GetRowCount(), 0);
}

// Integer division drops the fraction towards zero, so x from -9 to -1 falls in column 0 and
// counts as on the grid, while -10 gives column -1 and is refused.
TEST(WalkMapWalkable, RowsAndColumnsTruncateTowardsZero) {
    NiPointer<Map> map = MapOf(FromArt({".#.", "..."}));
    struct Case {
        int x, y;
        bool walkable;
    };
    // The grid is 3 x 2 cells, so x = 30 and y = 20 are the first values past its far sides. The
    // extreme integers must simply be refused.
    const Case cases[] = {
        {-9, -9, true},  {-1, 5, true},  {5, -1, true},       {-5, 15, true},      {-10, 5, false},
        {5, -10, false}, {15, 5, false}, {19, 9, false},      {20, 9, true},       {25, 15, true},
        {30, 5, false},  {5, 20, false}, {INT_MIN, 5, false}, {5, INT_MAX, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map->IsWalkable(c.x, c.y), c.walkable) << c.x << "," << c.y;
    }
    // 95 pixels make 9 columns, which end at x = 89; the last five pixels are white but belong to
    // no cell.
    Map narrow;
    ASSERT_TRUE(WhitePicture(95, 20).Load(narrow));
    EXPECT_TRUE(narrow.IsWalkable(89, 5));
    for (int x = 90; x < 95; ++x) EXPECT_FALSE(narrow.IsWalkable(x, 5)) << x;
}

TEST(WalkMapLine, ClearAndBlockedLines) {
    // The wall covers x 20 to 29 and y 10 to 19. The diagonal from (5, 5) to (45, 25) is blocked
    // because its midpoint, (25, 15), is the wall's centre.
    NiPointer<Map> map = MapOf(FromArt({".....", "..#..", "....."}));
    EXPECT_TRUE(map->PositionUnimpeded(Point_t(5, 5), Point_t(45, 5)));
    EXPECT_TRUE(map->PositionUnimpeded(Point_t(5, 25), Point_t(45, 25)));
    EXPECT_FALSE(map->PositionUnimpeded(Point_t(5, 15), Point_t(45, 15)));
    EXPECT_FALSE(map->PositionUnimpeded(Point_t(5, 5), Point_t(45, 25)));
    // The last sample stops just short of the end (t reaches 0.99999934 in single precision).
    EXPECT_TRUE(map->PositionUnimpeded(Point_t(5, 5), Point_t(20, 5)));
    // Far points do not overflow: the samples leave the grid.
    EXPECT_FALSE(map->PositionUnimpeded(Point_t(INT_MIN, INT_MIN), Point_t(INT_MAX, INT_MAX)));
}

TEST(WalkMapPath, Table) {
    struct Case {
        const char* name;
        Art art;
        Point_t from, to;
        bool found;
        Points expected;
    };
    // The gaps are at the right end of row 1 and the left end of row 3, so the way runs right,
    // back left, and right again.
    const Art zigzag = {".......", "######.", ".......", ".######", "......."};
    // An expected path leaves out the start and ends on the exact target. In the one-corner case
    // the step from (25, 5) to (35, 15) is diagonal, past the corner of the wall cell (2, 1). In
    // the last case a start off the grid still yields a path, although IsWalkable refuses such a
    // point.
    const Case cases[] = {
        {"a clear line is exactly the target",
         {".....", ".....", "....."},
         {5, 5},
         {45, 25},
         true,
         {{45, 25}}},
        {"a target on black ground", {"..#..", "....."}, {5, 5}, {25, 5}, false, {}},
        {"a start on black ground", {"..#..", "....."}, {25, 5}, {45, 15}, false, {}},
        {"white ground the start cannot reach", {"..#..", "..#..", "..#.."}, {5, 5}, {45, 15}, false, {}},
        {"one corner: cell centres, then the target",
         {"....", "###.", "###."},
         {5, 5},
         {35, 25},
         true,
         {{25, 5}, {35, 15}, {35, 25}}},
        {"a zigzag keeps every turn no clear line can skip",
         zigzag,
         {5, 5},
         {65, 45},
         true,
         {{55, 5}, {65, 15}, {55, 25}, {15, 25}, {5, 35}, {15, 45}, {65, 45}}},
        {"a start far beyond the picture", {"....", "...."}, {2147483000, 5}, {5, 5}, true, {{5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<Map> map = MapOf(FromArt(c.art));
        CUtlVector<Point_t> path;
        path.AddToTail(Point_t(-7, -7));  // appended to, never cleared
        EXPECT_EQ(map->FindPath(c.from, c.to, path), c.found);
        // Where no way exists this stays at the one point put in beforehand, so a failed search
        // must add nothing.
        Points expected = {{-7, -7}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(ToPoints(path), expected);
    }
}

// Smoothing leaves a list of three as it is and starts dropping points at four. The first point
// and the target stay in the result.
TEST(WalkMapPath, SmoothingKeepsShortListsAndSkipsWhatAClearLinePasses) {
    NiPointer<Map> map = MapOf(FromArt({"......", "......", "..##..", "......"}));
    struct Case {
        const char* name;
        Points turning, expected;
    };
    // In the last case (5, 15) sees (5, 35) straight down, so the two points between are dropped.
    // The line from (5, 15) to (55, 35) is at y = 23 when x = 25, inside the wall, so (5, 35) must
    // stay.
    const Case cases[] = {
        {"three points stand, though a clear line could skip one",
         {{5, 5}, {25, 5}, {55, 5}},
         {{5, 5}, {25, 5}, {55, 5}}},
        {"four points in the open become the first and the target",
         {{5, 5}, {15, 15}, {25, 5}, {55, 5}},
         {{5, 5}, {55, 5}}},
        {"a point before a blocked line is kept",
         {{5, 15}, {15, 15}, {45, 15}, {5, 35}, {55, 35}},
         {{5, 15}, {5, 35}, {55, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUtlVector<Point_t> turning;
        for (const auto& p : c.turning) turning.AddToTail(Point_t(p.first, p.second));
        CUtlVector<Point_t> path;
        map->SmoothPath(turning, path);
        EXPECT_EQ(ToPoints(path), c.expected);
    }
}

TEST(WalkMapPath, SearchesInARowAgree) {
    NiPointer<Map> map = MapOf(FromArt({".......", "######.", ".......", ".######", "......."}));
    CUtlVector<Point_t> first;
    ASSERT_TRUE(map->FindPath(Point_t(5, 5), Point_t(65, 45), first));
    CUtlVector<Point_t> unreachable;
    // The target (65, 35) lies in cell (6, 3), which is a wall. This failure sits between the good
    // searches to show that it leaves nothing behind that changes them.
    EXPECT_FALSE(map->FindPath(Point_t(5, 5), Point_t(65, 35), unreachable));
    for (int round = 0; round < 2; ++round) {
        CUtlVector<Point_t> again;
        ASSERT_TRUE(map->FindPath(Point_t(5, 5), Point_t(65, 45), again));
        EXPECT_EQ(ToPoints(again), ToPoints(first));
    }
    // The nodes belong to the map and outlive a search, so a distance or parent left over would be
    // there when the next one begins. After success and failure alike they must be back at -1 and
    // null.
    for (int r = 0; r < map->GetRowCount(); ++r) {
        for (int c = 0; c < map->GetColumnCount(); ++c) {
            const Map::node_info_t* node = map->GetNode(c, r);
            EXPECT_EQ(node->distanceToGoal, -1);
            EXPECT_EQ(node->distanceFromStart, -1);
            EXPECT_EQ(node->parent, nullptr);
        }
    }
}

// A square spiral corridor one cell wide, walls one cell thick: the only way from the outer end to the inner
// end runs along every corridor cell.
struct Spiral {
    Art art;
    Point_t outer, inner;
    // Includes the starting cell.
    int corridorCells = 0;
};

// Carves the corridor out of solid wall, starting at cell (0, 0) and turning inwards. For n = 5
// the legs are 4, 4, 4, 2, 2: to (4, 0), (4, 4), (0, 4), (0, 2) and (2, 2), 17 cells in all. n
// must be odd; with an even n the innermost legs would lie side by side with no wall between them.
Spiral MakeSpiral(int n) {
    Spiral s;
    s.art.assign(n, std::string(n, '#'));
    int x = 0, y = 0;
    s.art[0][0] = '.';
    s.corridorCells = 1;
    // Right, down, left, up: the leg's index modulo 4 picks the direction.
    const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<int> legs = {n - 1, n - 1, n - 1};
    // After the first three legs each further pair is two cells shorter, one for the corridor
    // already carved and one for the wall beside it.
    for (int len = n - 3; len > 0; len -= 2) {
        legs.push_back(len);
        legs.push_back(len);
    }
    for (std::size_t i = 0; i < legs.size(); ++i) {
        for (int k = 0; k < legs[i]; ++k) {
            x += steps[i % 4][0];
            y += steps[i % 4][1];
            s.art[y][x] = '.';
            ++s.corridorCells;
        }
    }
    s.outer = Point_t(5, 5);
    // The walk ends on the last cell carved, so x and y now name the inner end; the point is that
    // cell's centre.
    s.inner = Point_t(10 * x + 5, 10 * y + 5);
    return s;
}

// Whether a straight walk from a to b enters a blocked cell; points on the lines between cells touch two
// cells and count for neither (a step past a corner touches the wall's corner only).
bool EntersAWall(const Map& map, const Point_t& a, const Point_t& b) {
    // Both ends are sampled. A straight run of 500 pixels is checked every half pixel, far finer
    // than a cell.
    for (int i = 0; i <= 1000; ++i) {
        const double x = a.x + (b.x - a.x) * (i / 1000.0);
        const double y = a.y + (b.y - a.y) * (i / 1000.0);
        // A diagonal from (35, 5) to (25, 15) passes exactly through (30, 10). That point reads as
        // cell (3, 1), which the walk never enters, and would raise a false alarm if it were a
        // wall.
        if (x == static_cast<int>(x) && static_cast<int>(x) % 10 == 0)
            continue;
        if (y == static_cast<int>(y) && static_cast<int>(y) % 10 == 0)
            continue;
        if (!map.IsWalkable(static_cast<int>(x), static_cast<int>(y)))
            return true;
    }
    return false;
}

TEST(WalkMapPath, ALongWayIsWalkedAlongItsCorridor) {
    const Spiral spiral = MakeSpiral(51);
    // For n = 51 the count is 1 + 3 x 50 + 2 x (48 + 46 + ... + 2) = 1351.
    ASSERT_GT(spiral.corridorCells, 1000);
    NiPointer<Map> map = MapOf(FromArt(spiral.art));
    // Searched both ways, since inwards and outwards meet the turns in opposite order.
    for (const auto& ends :
         {std::make_pair(spiral.outer, spiral.inner), std::make_pair(spiral.inner, spiral.outer)}) {
        CUtlVector<Point_t> path;
        ASSERT_TRUE(map->FindPath(ends.first, ends.second, path));
        ASSERT_GT(path.Count(), 0);
        EXPECT_EQ(path[path.Count() - 1], ends.second);
        // The path does not contain its start, so the first stretch to check runs from there to
        // the first point.
        Point_t at = ends.first;
        for (const Point_t& p : path) {
            EXPECT_FALSE(EntersAWall(*map, at, p)) << at.x << "," << at.y << " -> " << p.x << "," << p.y;
            at = p;
        }
    }
}

// On random grids the search finds a way exactly when a breadth-first search over the 8 neighbours does.
TEST(WalkMapPath, FindsAWayExactlyWhenOneExists) {
    const int cols = 20, rows = 15;
    int found = 0, notFound = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // A seed fixes the generator's numbers, but the standard leaves the distributions' method
        // to each library, so the same seed may draw another grid elsewhere.
        std::mt19937 rng(seed);
        Art art(rows, std::string(cols, '.'));
        std::bernoulli_distribution blocked(0.35);
        for (std::string& row : art)
            for (char& ch : row) ch = blocked(rng) ? '#' : '.';
        // No spare pixels: the search's cell of a point is then the cell IsWalkable reads.
        NiPointer<Map> map = MapOf(FromArt(art, 3, 0));
        // Points fall anywhere in the picture, walls included. A start on a wall leaves the queue
        // empty and a goal on a wall is never seen, so both expect a failed search.
        std::uniform_int_distribution<int> px(0, cols * 10 - 1), py(0, rows * 10 - 1);
        const Point_t from(px(rng), py(rng));
        const Point_t to(px(rng), py(rng));

        const std::pair<int, int> start(from.x / 10, from.y / 10), goal(to.x / 10, to.y / 10);
        std::set<std::pair<int, int>> seen;
        std::deque<std::pair<int, int>> queue;
        // Walkability is read from the map and not from the drawing: without spare pixels the last
        // column and row are blocked whatever was drawn there.
        if (map->GetNode(start.first, start.second)->walkable) {
            seen.insert(start);
            queue.push_back(start);
        }
        while (!queue.empty()) {
            const auto cell = queue.front();
            queue.pop_front();
            // A diagonal step is taken without looking at the two cells beside it, so a way may
            // slip between walls that touch at a corner. The search has to allow the same steps
            // for the results to agree.
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const Map::node_info_t* n = map->GetNode(cell.first + dx, cell.second + dy);
                    // GetNode gives null beyond the grid's edge. The insert succeeds once per
                    // cell, which keeps the loop finite and also rejects the step (0, 0).
                    if (n && n->walkable && seen.insert({n->x, n->y}).second)
                        queue.push_back({n->x, n->y});
                }
            }
        }
        const bool reachable = seen.count(goal) > 0;
        CUtlVector<Point_t> path;
        const bool result = map->FindPath(from, to, path);
        ASSERT_EQ(result, reachable) << "seed " << seed;
        if (result) {
            // Holds even when start and goal share a cell: the path then still has the target, and
            // the index below needs at least one point.
            ASSERT_GT(path.Count(), 0);
            EXPECT_EQ(path[path.Count() - 1], to);
        }
        (result ? found : notFound)++;
    }
    // The seeds give both outcomes plenty of times.
    EXPECT_GT(found, 50);
    EXPECT_GT(notFound, 50);
}

TEST(WalkMapDirections, CodesAndNearness) {
    Map::node_info_t centre;
    centre.x = 5;
    centre.y = 5;
    struct Case {
        int dx, dy, code;
    };
    // The codes run clockwise from 1 for a smaller y, with 0 for the same cell. Only the signs of
    // the differences count, so (3, -7) gives 2, as (1, -1) does.
    const Case cases[] = {{0, -1, 1}, {1, -1, 2}, {1, 0, 3},   {1, 1, 4}, {0, 1, 5},
                          {-1, 1, 6}, {-1, 0, 7}, {-1, -1, 8}, {0, 0, 0}, {3, -7, 2}};
    for (const Case& c : cases) {
        Map::node_info_t other;
        other.x = 5 + c.dx;
        other.y = 5 + c.dy;
        EXPECT_EQ(Map::checkDirection(&centre, &other), c.code) << c.dx << "," << c.dy;
        // Nearness is a separate question from direction: (3, -7) has a code but is not near,
        // while a cell is near itself and has code 0.
        EXPECT_EQ(Map::checkPointAreNearby(&centre, &other), std::abs(c.dx) <= 1 && std::abs(c.dy) <= 1);
    }
}

}  // namespace
