// Terrain queries: Z under a position, the nearest point, line crossings, the diagonal swap, the
// orientation of triangles and isolines.
#include "engine/features/tests/tin_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

struct Square {
    CTinModel m;
    CTinPoint *a, *b, *c, *d;
    CTinTrian *t1, *t2;
    // (0,0), (0,1), (1,1), (1,0), split along (0,0)-(1,1), both triangles clockwise.
    Square()
    {
        a = m.AddPoint(0, 0, 0);
        b = m.AddPoint(0, 1, 1);
        c = m.AddPoint(1, 1, 2);
        d = m.AddPoint(1, 0, 1);
        t1 = m.AddTriangle(a, b, c, true);
        t2 = m.AddTriangle(a, c, d, true);
    }
};

} // namespace

TEST(TinQueries, ZIsThePlanesInsideATriangleAndBetweenTheEndsOnItsEdges)
{
    Square s;
    struct Case {
        double x, y;
        bool found;
        double z;
    };
    const Case cases[] = {
        {0.25, 0.5, true, 0.75},  // inside t1: z = x + y
        {0.75, 0.25, true, 1.0},  // inside t2
        {0.0, 0.0, true, 0.0},    // a vertex: its own height
        {1.0, 1.0, true, 2.0},
        {0.5, 0.5, true, 1.0},    // the shared edge
        {0.25, 0.25, true, 0.5},
        {0.0, 0.5, true, 0.5},    // an outer edge
        {1.0, 0.75, true, 1.75},
        {-1e-6, 0.5, true, 0.5},  // within the model's tolerance of an outer edge
        {-1e-4, 0.5, false, 0},   // beyond it
        {2.0, 2.0, false, 0},     // outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        double z = -99;
        CTinTrian* t = nullptr;
        EXPECT_EQ(s.m.GetZ(c.x, c.y, &z, &t), c.found);
        if (c.found)
            EXPECT_NEAR(z, c.z, 1e-12);
        else
            EXPECT_EQ(z, -99);
    }
    // An upright triangle (no area in X and Y) holds no position, not even on its foot.
    CTinModel m;
    CTinPoint* p = m.AddPoint(0, 0, 0);
    CTinPoint* q = m.AddPoint(2, 0, 0);
    CTinPoint* r = m.AddPoint(1, 0, 5);
    ASSERT_TRUE(m.AddTriangle(p, r, q, true));
    double z = -1;
    EXPECT_FALSE(m.GetZ(1, 0, &z, nullptr));
    EXPECT_EQ(z, -1);
}

TEST(TinQueries, ZAtSurveyCoordinatesKeepsItsDigits)
{
    // Points of the plane z = 310 + 0.03 dx - 0.07 dy over 500 m at (4.5e6, 5.5e6) and at 0:
    // Z anywhere inside the mesh within a nanometre of the plane.
    for (const double origin : {0.0, 4.5e6}) {
        SCOPED_TRACE(origin);
        const auto plane = [&](double x, double y) { return 310.0 + 0.03 * (x - origin) - 0.07 * (y - origin - 1e6); };
        std::mt19937 random(3);
        std::uniform_real_distribution<double> u(0.0, 500.0);
        CTinModel m;
        for (int i = 0; i < 1500; ++i) {
            const double x = origin + u(random), y = origin + 1e6 + u(random);
            m.AddPoint(x, y, plane(x, y));
        }
        m.UpdateExtents();
        ASSERT_TRUE(m.BndAuto(0.0));
        ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
        double worst = 0.0;
        int found = 0;
        for (int i = 0; i < 1000; ++i) {
            const double x = origin + u(random), y = origin + 1e6 + u(random);
            double z = 0.0;
            if (m.GetZ(x, y, &z, nullptr)) {
                ++found;
                worst = std::max(worst, std::fabs(z - plane(x, y)));
            }
        }
        EXPECT_GT(found, 950);
        EXPECT_LT(worst, 1e-9);
    }
}

TEST(TinQueries, TheNearestPointIsTheFirstOfEquallyNearOnes)
{
    CTinModel m;
    TinFill(m, {{1, 0, 0}, {0, 1, 0}, {5, 5, 0}});
    EXPECT_EQ(m.NearestPoint(0, 0), m.FirstPoint());
    EXPECT_EQ(m.NearestPoint(4, 4)->x, 5.0);
    CTinModel far;
    TinFill(far, {{1e13, 0, 0}});
    EXPECT_EQ(far.NearestPoint(0, 0), nullptr);
    EXPECT_EQ(CTinModel().NearestPoint(0, 0), nullptr);
}

TEST(TinQueries, ALineCrossesEachEdgeOnceNearestFirst)
{
    Square s;
    // Across the square at y = 0.25 from the right: the right edge, the diagonal, the left edge.
    ASSERT_EQ(s.m.InterLine(2, 0.25, -1, 0.25), 3);
    std::vector<double> xs, zs;
    for (const CYqObject* o = s.m.InterList().First(); o; o = o->Next()) {
        xs.push_back(static_cast<const CInterPnt*>(o)->x);
        zs.push_back(static_cast<const CInterPnt*>(o)->z);
    }
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 1.0, 1e-12);
    EXPECT_NEAR(xs[1], 0.25, 1e-12);
    EXPECT_NEAR(xs[2], 0.0, 1e-12);
    EXPECT_NEAR(zs[0], 1.25, 1e-12);
    EXPECT_NEAR(zs[1], 0.5, 1e-12);
    EXPECT_NEAR(zs[2], 0.25, 1e-12);
    EXPECT_EQ(s.m.InterLine(5, 5, 6, 6), 0);
    EXPECT_EQ(CTinModel().InterLine(0, 0, 1, 1), 0);
}

TEST(TinQueries, TheDiagonalSwapsOnlyInConvexQuadrilaterals)
{
    Square s;
    ASSERT_TRUE(s.m.SwapDiagonal(s.t1, s.t2));
    for (const CTinTrian* t : {s.t1, s.t2}) {
        EXPECT_TRUE(t->HasPoint(s.b));
        EXPECT_TRUE(t->HasPoint(s.d));
        EXPECT_LT(t->Plane().c, 0.0); // still clockwise
    }
    // A quadrilateral whose diagonals cross at 5 % of one of them keeps its diagonal; at 50 % of
    // both it swaps.
    struct Case {
        double apexX;
        bool swapped;
    };
    for (const Case c : {Case{0.1, false}, Case{2.0, true}}) {
        SCOPED_TRACE(c.apexX);
        CTinModel m;
        CTinPoint* u = m.AddPoint(0, -1, 0);
        CTinPoint* v = m.AddPoint(0, 1, 0);
        CTinPoint* r = m.AddPoint(-2, 0, 0);
        CTinPoint* w = m.AddPoint(c.apexX, 0, 0);
        CTinTrian* t1 = m.AddTriangle(u, r, v, true);
        CTinTrian* t2 = m.AddTriangle(v, w, u, true);
        EXPECT_EQ(m.SwapDiagonal(t1, t2), c.swapped);
        EXPECT_EQ(t1->HasPoint(w), c.swapped);
    }
    // Triangles that share one point only are refused.
    CTinModel m;
    TinFill(m, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}});
    CTinPoint* p = m.FirstPoint();
    CTinTrian* t1 = m.AddTriangle(p, p->NextPoint(), p->NextPoint()->NextPoint(), true);
    CTinPoint* q = p->NextPoint()->NextPoint();
    CTinTrian* t2 = m.AddTriangle(q, q->NextPoint(), q->NextPoint()->NextPoint(), true);
    EXPECT_FALSE(m.SwapDiagonal(t1, t2));
}

TEST(TinQueries, NormTrianglesTurnsCounterClockwiseOnes)
{
    Square s;
    CTinTrian* ccw = s.m.AddTriangle(s.a, s.d, s.c, true);
    EXPECT_GT(ccw->Plane().c, 0.0);
    s.m.NormTriangles();
    for (const CTinTrian* t = s.m.FirstTrian(); t; t = t->NextTrian())
        EXPECT_LT(t->Plane().c, 0.0);
}

TEST(TinQueries, IsolinesComeAtEveryStepWithBoldMultiples)
{
    CTinModel m;
    CTinPoint* p = m.AddPoint(0, 0, 3.5);
    CTinPoint* q = m.AddPoint(0, 10, 11.2);
    CTinPoint* r = m.AddPoint(10, 0, 7.0);
    const CTinTrian* t = m.AddTriangle(p, q, r, true);
    const auto lines = t->Isolines(5, 1.0);
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, 4.0 + static_cast<double>(i));
        EXPECT_EQ(lines[i].bold, lines[i].level == 5.0 || lines[i].level == 10.0) << lines[i].level;
    }
    // A flat triangle on a level gives its three edges.
    CTinPoint* f = m.AddPoint(20, 0, 4.0);
    CTinPoint* g = m.AddPoint(20, 1, 4.0);
    CTinPoint* h = m.AddPoint(21, 0, 4.0);
    const auto edges = m.AddTriangle(f, g, h, true)->Isolines(5, 2.0);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].x1, 20.0);
    EXPECT_EQ(edges[2].x2, 20.0);
    // A step that cannot advance gives nothing rather than running on.
    EXPECT_TRUE(t->Isolines(5, 0.0).empty());
    EXPECT_TRUE(t->Isolines(5, 1e-300).size() <= kTinIsoSegmentsMax);
}

TEST(TinQueries, IsolinesVisitOnlyTheLevelsATriangleCanHold)
{
    struct Case {
        const char* name;
        std::array<TinXyz, 3> points;
        int32_t interval;
        double step;
        size_t lines;
        size_t bold;
    };
    const Case cases[] = {
        {"three points at one place, Z from 0 to 1e7", {{{5, 5, 0}, {5, 5, 1e7}, {5, 5, 5e6}}}, 5, 1.0, 0, 0},
        {"three points on one line", {{{0, 0, 0}, {1, 1, 1e7}, {2, 2, 5e6}}}, 5, 1.0, 0, 0},
        {"a tall triangle, Z from 0 to 1e7", {{{0, 0, 0}, {0, 1, 1e7}, {1, 0, 5e6}}}, 5, 1.0, kTinIsoSegmentsMax, 10},
        {"a bold interval far beyond the range", {{{0, 0, 3.5}, {0, 10, 11.2}, {10, 0, 7}}}, 1000000000, 1.0, 8, 0},
        {"high above the origin", {{{0, 0, 1e12 + 3.5}, {0, 10, 1e12 + 11.2}, {10, 0, 1e12 + 7}}}, 5, 1.0, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTinModel m;
        CTinPoint* p = m.AddPoint(c.points[0].x, c.points[0].y, c.points[0].z);
        CTinPoint* q = m.AddPoint(c.points[1].x, c.points[1].y, c.points[1].z);
        CTinPoint* r = m.AddPoint(c.points[2].x, c.points[2].y, c.points[2].z);
        CTinTrian* t = m.AddTriangle(p, q, r, true);
        ASSERT_NE(t, nullptr);
        const auto lines = t->Isolines(c.interval, c.step);
        EXPECT_EQ(lines.size(), c.lines);
        size_t bold = 0;
        for (const TinIsoSegment& s : lines)
            bold += s.bold ? 1 : 0;
        EXPECT_EQ(bold, c.bold);
    }
}

// What FindTriangle must answer: the first triangle in list order whose box holds the position
// and which holds it strictly inside.
static CTinTrian* TinFirstHolding(const CTinModel& m, double x, double y)
{
    for (CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian()) {
        const TinTrianBox b = t->Box();
        if (x >= b.xmin && x <= b.xmax && y >= b.ymin && y <= b.ymax && t->Contains(x, y))
            return t;
    }
    return nullptr;
}

TEST(TinQueries, TheTriangleUnderAPositionIsTheFirstHoldingItAfterEveryChange)
{
    CTinModel m;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 120; ++i)
        m.AddPoint(4.5e6 + 300.0 * u(random), 5.5e6 + 200.0 * u(random), u(random));
    m.UpdateExtents();
    ASSERT_TRUE(m.BndAuto(0.0));
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    std::vector<std::array<double, 2>> places;
    for (int i = 0; i < 300; ++i)
        places.push_back({4.5e6 - 1100.0 + 3200.0 * u(random), 5.5e6 - 1100.0 + 3200.0 * u(random)});
    for (int i = 0; i < 300; ++i)
        places.push_back({4.5e6 + 300.0 * u(random), 5.5e6 + 200.0 * u(random)});
    places.push_back({std::nan(""), 5.5e6});
    places.push_back({HUGE_VAL, 5.5e6});
    const auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        // The corners (on no triangle strictly), the middles of edges and the centroids too.
        std::vector<std::array<double, 2>> asked = places;
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian()) {
            asked.push_back({t->pt[0]->x, t->pt[0]->y});
            asked.push_back({(t->pt[0]->x + t->pt[1]->x) / 2, (t->pt[0]->y + t->pt[1]->y) / 2});
            asked.push_back({t->Plane().xc, t->Plane().yc});
        }
        std::vector<CTinTrian*> expected;
        for (const auto& [x, y] : asked)
            expected.push_back(TinFirstHolding(m, x, y));
        // The first look walks the list, the others ask the grid.
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < asked.size(); ++i)
                ASSERT_EQ(m.FindTriangle(asked[i][0], asked[i][1]), expected[i]) << asked[i][0] << "," << asked[i][1];
        const auto none = std::count(expected.begin(), expected.end(), nullptr);
        EXPECT_GT(none, 0);
        EXPECT_GT(static_cast<std::ptrdiff_t>(asked.size()) - none, static_cast<std::ptrdiff_t>(asked.size() / 4));
    };
    check("the mesh");
    // A point moved far across its neighbours: its triangles fold over others.
    CTinPoint* moved = m.FirstTrian()->pt[1];
    moved->x += 90.0;
    moved->y -= 60.0;
    m.Edited();
    check("a point moved");
    // Overlapping ones after the mesh: one over everything, one long and thin, one of no area.
    CTinPoint* far1 = m.AddPoint(4.5e6 - 1000.0, 5.5e6 - 1000.0, 0);
    CTinPoint* far2 = m.AddPoint(4.5e6 + 2000.0, 5.5e6 - 1000.0, 0);
    CTinPoint* far3 = m.AddPoint(4.5e6 + 150.0, 5.5e6 + 2000.0, 0);
    m.AddTriangle(far1, far3, far2, true);
    m.AddTriangle(m.FirstPoint(), far2, m.FirstPoint()->NextPoint(), true);
    m.AddTriangle(far1, far2, m.AddPoint(4.5e6 + 500.0, 5.5e6 - 1000.0, 0), true);
    check("overlapping triangles added");
    ASSERT_TRUE(m.DeleteTriangle(m.FirstTrian()->NextTrian()));
    check("a triangle deleted");
    m.NormTriangles();
    check("the triangles turned");
    m.Clear();
    EXPECT_EQ(m.FindTriangle(4.5e6 + 10.0, 5.5e6 + 10.0), nullptr);
    EXPECT_EQ(m.FindTriangle(4.5e6 + 10.0, 5.5e6 + 10.0), nullptr);
}
