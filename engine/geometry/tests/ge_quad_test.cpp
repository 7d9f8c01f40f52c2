// Quad mapping and the correction grid: both directions of the mapping, refused corners, far
// points, grid layout, cells, destinations and the destination file.
#include "engine/geometry/ge_grid.h"
#include "engine/geometry/ge_quad.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/testfiles.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <random>
#include <string>

namespace {

// For corners given counter-clockwise, p0 to p3 are the images of (0, 0), (1, 0), (1, 1) and (0,
// 1).
struct QuadCase {
    const char* what;
    CGePoint p0, p1, p2, p3;
};

// Counter-clockwise convex quads of each shape the inverse tells apart.
const QuadCase kShapes[] = {
    {"square", {0, 0}, {100, 0}, {100, 100}, {0, 100}},
    {"parallelogram", {0, 0}, {10, 0}, {13, 5}, {3, 5}},
    {"bottom and top parallel", {0, 0}, {10, 0}, {7, 4}, {2, 4}},
    {"left and right parallel", {0, 0}, {6, 1}, {6, 5}, {0, 8}},
    {"general", {1, 1}, {11, 2}, {9, 8}, {0, 6}},
    {"general, far from the origin", {1e6 + 1, 2e6 + 1}, {1e6 + 11, 2e6 + 2}, {1e6 + 9, 2e6 + 8}, {1e6, 2e6 + 6}},
};

// A fresh quad is usable without Set: it covers 0 to 100 both ways, so (25, 75) maps to (0.25,
// 0.75).
TEST(GeQuad, DefaultSquareMapsBothWays)
{
    CGeQuad quad;
    EXPECT_EQ(quad.handleValue, kGeQuadHandleValue);
    double u = 0, v = 0, x = 0, y = 0;
    ASSERT_TRUE(quad.XYtoUV(25, 75, u, v));
    EXPECT_NEAR(u, 0.25, 1e-12);
    EXPECT_NEAR(v, 0.75, 1e-12);
    ASSERT_TRUE(quad.UVtoXY(0.25, 0.75, x, y));
    EXPECT_NEAR(x, 25, 1e-9);
    EXPECT_NEAR(y, 75, 1e-9);
}

TEST(GeQuad, EveryShapeMapsPointsInsideAndOutsideBackToThemselves)
{
    // The fixed seed makes a failing point come back on the next run.
    std::mt19937 random(106);
    std::uniform_real_distribution<double> inside(0.0, 1.0);
    std::uniform_real_distribution<double> near(-0.5, 1.5);
    for (const QuadCase& c : kShapes) {
        SCOPED_TRACE(c.what);
        CGeQuad quad;
        ASSERT_TRUE(quad.Set(c.p0, c.p1, c.p2, c.p3));
        // The corners map to the corners of the unit square.
        const CGePoint unit[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const CGePoint given[] = {c.p0, c.p1, c.p2, c.p3};
        for (int k = 0; k < 4; ++k) {
            double x = 0, y = 0;
            ASSERT_TRUE(quad.UVtoXY(unit[k].x, unit[k].y, x, y));
            EXPECT_TRUE(PointNear({x, y}, given[k], 1e-6));
        }
        for (int i = 0; i < 300; ++i) {
            // The first 200 points are drawn inside the unit square, the last 100 from -0.5 to
            // 1.5, where some may still fall inside.
            const bool in = i < 200;
            const CGePoint uv{in ? inside(random) : near(random), in ? inside(random) : near(random)};
            // -9 is out of the drawn range, so a successful call that left u or v unwritten would
            // fail the comparison.
            double x = 0, y = 0, u = -9, v = -9;
            ASSERT_TRUE(quad.UVtoXY(uv.x, uv.y, x, y));
            if (in) {
                EXPECT_TRUE(quad.Contains(x, y)) << uv;
            }
            if (!quad.XYtoUV(x, y, u, v))
                continue; // beyond the fold of a general quad: refused, never a wrong value
            // Outside, a quad with one parallel pair gives the other coordinate without its sign.
            if (in || quad.bottomTopParallel == quad.leftRightParallel) {
                // The two flags are equal when both pairs of sides are parallel or neither is.
                // Beyond the unit square the quads with a single parallel pair are therefore left
                // out; inside it every mapped point is compared.
                EXPECT_TRUE(PointNear({u, v}, uv, 1e-6)) << uv;
            }
        }
    }
}

TEST(GeQuad, ClockwiseCornersAreStoredCounterClockwiseBadOnesAreRefused)
{
    CGeQuad quad;
    // Turning the order round swaps corners 1 and 3 and keeps 0 and 2 in place, so (4, 0) becomes
    // corner[1].
    ASSERT_TRUE(quad.Set({0, 0}, {0, 4}, {4, 4}, {4, 0}));
    EXPECT_TRUE(PointNear(quad.corner[1], {4, 0}));
    EXPECT_TRUE(PointNear(quad.corner[3], {0, 4}));
    EXPECT_TRUE(quad.bottomTopParallel);
    EXPECT_TRUE(quad.leftRightParallel);
    const QuadCase refused[] = {
        {"bow tie", {0, 0}, {4, 4}, {4, 0}, {0, 4}},
        {"concave", {0, 0}, {4, 0}, {1, 1}, {0, 4}},
        {"collinear corners", {0, 0}, {2, 0}, {4, 0}, {0, 4}},
        {"repeated corner", {0, 0}, {4, 0}, {4, 0}, {0, 4}},
        {"all one point", {1, 1}, {1, 1}, {1, 1}, {1, 1}},
        {"not a number", {0, 0}, {NAN, 0}, {4, 4}, {0, 4}},
    };
    for (const QuadCase& c : refused) {
        // A refused Set leaves the corners and flags of the earlier square, so the same quad can
        // serve every bad case.
        EXPECT_FALSE(quad.Set(c.p0, c.p1, c.p2, c.p3)) << c.what;
        EXPECT_TRUE(PointNear(quad.corner[2], {4, 4})) << c.what << ": a refused quad keeps its corners";
        EXPECT_TRUE(quad.bottomTopParallel) << c.what;
    }
}

TEST(GeQuad, PointsFarOutsideGiveADefinedAnswerAndTheInverseEnds)
{
    CGeQuad general;
    ASSERT_TRUE(general.Set({1, 1}, {11, 2}, {9, 8}, {0, 6}));
    // Far points either map or are refused; a refused point leaves u and v alone. None is NaN.
    const double far[] = {1e3, -1e3, 1e8, -1e8, 1e15, 1e300, -1e300};
    for (const double a : far)
        for (const double b : far) {
            // 7 marks u and v as unwritten, which lets the else branch see that a refusal stored
            // nothing.
            double u = 7, v = 7;
            if (general.XYtoUV(a, b, u, v)) {
                EXPECT_TRUE(std::isfinite(u) && std::isfinite(v)) << a << " " << b;
            } else {
                EXPECT_EQ(u, 7);
                EXPECT_EQ(v, 7);
            }
        }
    double u = 7, v = 7;
    EXPECT_FALSE(general.XYtoUV(NAN, 1, u, v));
    EXPECT_FALSE(general.XYtoUV(1, INFINITY, u, v));
    EXPECT_EQ(u, 7);

    // Top and bottom exactly parallel at coordinates where a nudge of the corners would change
    // nothing: the quad is taken as a trapezoid and the inverse ends with an answer.
    CGeQuad huge;
    const double s = 1e12;
    // Doubles near 1e12 are about 1.2e-4 apart, so s + 1e-4 rounds to the next one, and the left
    // and right sides lean by slightly different amounts. Bottom and top each have one exact y and
    // stay parallel.
    ASSERT_TRUE(huge.Set({0, 0}, {s, 0}, {s + 1e-4, s}, {1e-4, s}));
    EXPECT_TRUE(huge.bottomTopParallel);
    ASSERT_TRUE(huge.XYtoUV(0.5 * s, 0.5 * s, u, v));
    EXPECT_NEAR(u, 0.5, 1e-9);
    EXPECT_NEAR(v, 0.5, 1e-9);
}

TEST(GeQuad, ContainsIncludesTheOutline)
{
    CGeQuad quad;
    EXPECT_TRUE(quad.Contains(0, 0));
    EXPECT_TRUE(quad.Contains(50, 100));
    EXPECT_TRUE(quad.Contains(50, 50));
    EXPECT_FALSE(quad.Contains(-0.001, 50));
    EXPECT_FALSE(quad.Contains(50, NAN));
}

TEST(GeGrid, SetLaysOutTheNodesAndRefusesBadSizes)
{
    CGeGrid grid;
    // The arguments are columns, origin, width, height and rows. 2 columns and 1 row have 3 * 2 =
    // 6 nodes, with the node columns 10 / 2 = 5 apart.
    ASSERT_TRUE(grid.Set(2, 0, 0, 10, 4, 1));
    EXPECT_EQ(grid.nodeCount, 6u);
    const double xs[] = {0, 5, 10};
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 2; ++c) {
            double x = -1, y = -1;
            ASSERT_TRUE(grid.GetNode(c, r, false, x, y));
            EXPECT_EQ(x, xs[c]);
            EXPECT_EQ(y, r * 4.0);
            // The third argument chooses the destination node (true) or the source node (false);
            // after Set the destinations start on their sources.
            ASSERT_TRUE(grid.GetNode(c, r, true, x, y));
            EXPECT_EQ(x, xs[c]);
        }
    struct Bad {
        uint32_t columns, rows;
        double w, h;
    };
    // Both counts must be from 1 to 256, and width and height must be positive numbers.
    const Bad bad[] = {{0, 1, 10, 4}, {1, 0, 10, 4}, {257, 1, 10, 4}, {1, 257, 10, 4},
                       {1, 1, 0, 4},  {1, 1, 10, -1}, {1, 1, NAN, 4}};
    for (const Bad& b : bad) {
        CGeGrid g;
        // The good Set comes first to show that a refused one discards the earlier layout, unlike
        // CGeQuad, which keeps its corners. The calls below must then fail instead of using old
        // nodes.
        ASSERT_TRUE(g.Set(2, 0, 0, 10, 4, 1));
        EXPECT_FALSE(g.Set(b.columns, 0, 0, b.w, b.h, b.rows));
        EXPECT_FALSE(g.IsSet());
        double x = 0, y = 0;
        EXPECT_FALSE(g.GetNode(0, 0, false, x, y));
        EXPECT_FALSE(g.Update());
        EXPECT_FALSE(g.Trans(x, y));
        EXPECT_FALSE(g.SetDestRadial());
    }
    EXPECT_TRUE(grid.Set(256, -5, -5, 1, 1, 256));
}

// There is one node more than cells in each direction: here columns 0 to 2 and rows 0 to 1 are
// valid, and negative indices are refused.
TEST(GeGrid, NodeAndCellIndicesAreChecked)
{
    CGeGrid grid;
    ASSERT_TRUE(grid.Set(2, 0, 0, 10, 4, 1));
    double x = 0, y = 0;
    EXPECT_FALSE(grid.SetDestNode(1, 1, 3, 0));
    EXPECT_FALSE(grid.SetDestNode(1, 1, 0, 2));
    EXPECT_FALSE(grid.SetDestNode(1, 1, -1, 0));
    EXPECT_FALSE(grid.SetDestX(1, 0, -2));
    EXPECT_FALSE(grid.SetDestY(1, 3, 1));
    EXPECT_FALSE(grid.GetNode(0, 2, true, x, y));
    // SetDestX and SetDestY each change one coordinate of the same destination node, column 2 and
    // row 1.
    EXPECT_TRUE(grid.SetDestX(1, 2, 1));
    EXPECT_TRUE(grid.SetDestY(2, 2, 1));
    ASSERT_TRUE(grid.GetNode(2, 1, true, x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    ASSERT_TRUE(grid.GetNode(2, 1, false, x, y));
    EXPECT_EQ(x, 10) << "the source stays";

    uint32_t c = 9, r = 9;
    // Columns are 5 wide, so x = 7 falls in column 1. GetCell refuses points on the outer border,
    // while Trans accepts them.
    EXPECT_TRUE(grid.GetCell(7, 1, c, r));
    EXPECT_EQ(c, 1u);
    EXPECT_EQ(r, 0u);
    for (const CGePoint p : {CGePoint{0, 1}, CGePoint{10, 1}, CGePoint{5, 0}, CGePoint{5, 4}, CGePoint{11, 1}})
        EXPECT_FALSE(grid.GetCell(p.x, p.y, c, r)) << p;
}

TEST(GeGrid, TransMapsThroughTheCellsInsideAndOnTheBorders)
{
    CGeGrid grid;
    ASSERT_TRUE(grid.Set(2, 0, 0, 10, 4, 1));
    // Unchanged destinations map every point to itself.
    for (const CGePoint p : {CGePoint{0, 0}, CGePoint{3, 1}, CGePoint{10, 4}, CGePoint{10, 2}, CGePoint{5, 4}}) {
        double x = p.x, y = p.y;
        // Trans replaces x and y in place. It works right after Set, with no Update in between.
        ASSERT_TRUE(grid.Trans(x, y)) << p;
        EXPECT_TRUE(PointNear({x, y}, p, 1e-9));
    }
    // A shift of every destination node shifts the mapped points after Update.
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 2; ++c) {
            double x = 0, y = 0;
            grid.GetNode(c, r, false, x, y);
            grid.SetDestNode(x + 1, y + 2, c, r);
        }
    double x = 10, y = 2;
    ASSERT_TRUE(grid.Trans(x, y));
    EXPECT_TRUE(PointNear({x, y}, {10, 2}, 1e-9)) << "destinations reach Trans only after Update";
    ASSERT_TRUE(grid.Update());
    x = 10, y = 2; // the right border: the last column's cell with u = 1
    ASSERT_TRUE(grid.Trans(x, y));
    EXPECT_TRUE(PointNear({x, y}, {11, 4}, 1e-9));
    x = 10.001, y = 2;
    EXPECT_FALSE(grid.Trans(x, y));
    EXPECT_EQ(x, 10.001);

    // A cell whose destination nodes cross maps nothing; its neighbour still maps.
    ASSERT_TRUE(grid.SetDestNode(20, 20, 0, 0));
    // Update succeeds with such a cell in the grid, and Trans then refuses points in it. (9, 1)
    // lies in the second column, whose cell does not use node (0, 0).
    ASSERT_TRUE(grid.Update());
    x = 1, y = 1;
    EXPECT_FALSE(grid.Trans(x, y));
    x = 9, y = 1;
    EXPECT_TRUE(grid.Trans(x, y));
}

TEST(GeGrid, RadialDistortionKeepsTheCentreAndPullsNodesInward)
{
    CGeGrid grid;
    ASSERT_TRUE(grid.Set(4, 0, 0, 8, 8, 4));
    ASSERT_TRUE(grid.SetDestRadial());
    double x = 0, y = 0;
    ASSERT_TRUE(grid.GetNode(2, 2, true, x, y));
    EXPECT_TRUE(PointNear({x, y}, {4, 4}));
    // 1.01 times the half diagonal, about 5.71, keeps d / reach below 1 for the corners too. A
    // node at distance 4 from the centre is expected at 5.71 * sin(4 / 5.71 * pi / 2), about 5.09.
    const double reach = 1.01 * std::hypot(4, 4);
    for (int c = 0; c <= 4; ++c)
        for (int r = 0; r <= 4; ++r) {
            double sx = 0, sy = 0;
            grid.GetNode(c, r, false, sx, sy);
            grid.GetNode(c, r, true, x, y);
            const double d = std::hypot(sx - 4, sy - 4);
            EXPECT_NEAR(std::hypot(x - 4, y - 4), reach * std::sin(d / reach * kGeHalfPi), 1e-9);
            // The direction from the centre is kept; the centre itself has none and is expected at
            // angle 0.
            EXPECT_NEAR(std::atan2(y - 4, x - 4), d == 0 ? 0 : std::atan2(sy - 4, sx - 4), 1e-9);
        }
}

TEST(GeGrid, DestinationFileChangesTheNodesOnlyWhenItHoldsThemAll)
{
    CGeGrid grid;
    ASSERT_TRUE(grid.Set(1, 0, 0, 10, 10, 1));
    // Order: x of (1,1), (1,0), (0,1), (0,0), then y likewise.
    const std::string whole = "11\n12\n-1\n-2\n13\n-3 the rest is ignored\n14\n-4\n";
    const auto dest = [&grid](int c, int r) {
        double x = 0, y = 0;
        grid.GetNode(c, r, true, x, y);
        return CGePoint{x, y};
    };
    struct FileCase {
        const char* what;
        std::string text;
    };
    // This grid of four nodes needs exactly eight numbers: seven, nine and none are refused. These
    // cases run before the good file, so the nodes can be compared with their source positions.
    const FileCase failing[] = {
        {"one number short", "11\n12\n-1\n-2\n13\n-3\n14\n"},
        {"one number more", whole + "5\n"},
        {"empty", ""},
    };
    for (const FileCase& c : failing) {
        EXPECT_FALSE(grid.LoadDestFile(testfiles::Write("dest_bad.txt", c.text))) << c.what;
        EXPECT_TRUE(PointNear(dest(1, 1), {10, 10})) << c.what;
        EXPECT_TRUE(PointNear(dest(0, 0), {0, 0})) << c.what;
    }
    EXPECT_FALSE(grid.LoadDestFile(testfiles::Scratch().File("no such file.txt")));
    // The grid target's first byte 0 gives this grid of one cell.
    yqWriteFuzzSeed("grid", '\0' + whole, 0);
    ASSERT_TRUE(grid.LoadDestFile(testfiles::Write("dest.txt", whole)));
    EXPECT_TRUE(PointNear(dest(1, 1), {11, 13}));
    EXPECT_TRUE(PointNear(dest(1, 0), {12, -3}));
    EXPECT_TRUE(PointNear(dest(0, 1), {-1, 14}));
    EXPECT_TRUE(PointNear(dest(0, 0), {-2, -4}));
    // A line without a number counts as 0.
    ASSERT_TRUE(grid.LoadDestFile(testfiles::Write("dest0.txt", "11\n12\nx\n-2\n13\n-3\n14\n-4\n")));
    // The third line is the x of node (0, 1), so its text becomes 0 there, and the line still
    // counts toward the eight.
    EXPECT_TRUE(PointNear(dest(0, 1), {0, 14}));
    CGeGrid unset;
    // Even a complete file is refused when the grid has no nodes to receive it.
    EXPECT_FALSE(unset.LoadDestFile(testfiles::Write("dest1.txt", whole)));
}

} // namespace
