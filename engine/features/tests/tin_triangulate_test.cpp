// The triangulation: the edge limit; Delaunay against qhull; the step mode and cancelling; the
// small cases of a square, one triangle and points on a boundary edge.
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_triangulator.h"
#include "engine/geometry/ge_polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

using Triangles = std::vector<std::array<int32_t, 3>>;

// Point numbers of each triangle, each triple turned to start at its smallest number.
std::set<std::array<int32_t, 3>> ByNumbers(const CTinModel& m)
{
    std::set<std::array<int32_t, 3>> out;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian()) {
        std::array<int32_t, 3> n{t->pt[0]->number, t->pt[1]->number, t->pt[2]->number};
        // Sorting drops both the starting corner and the orientation: (7, 2, 5) and (5, 7, 2) both
        // become (2, 5, 7). Two meshes can then be compared as sets, while the turning direction
        // needs SignedArea2.
        std::sort(n.begin(), n.end());
        out.insert(n);
    }
    return out;
}

// Cross product of the two edges leaving the first point, so twice the area and negative for a
// clockwise triangle: (0,0), (0,1), (1,1) gives 0 * 1 - 1 * 1 = -1.
double SignedArea2(const CTinTrian& t)
{
    const CTinPoint &a = *t.pt[0], &b = *t.pt[1], &c = *t.pt[2];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

TEST(TinTriangulate, AnEdgeLimitLeavesOutLongTriangles)
{
    struct Case {
        const char* name;
        std::vector<TinXyz> points;
        double distance; // the automatic boundary's search distance: 3 d limits the edges
    };
    const Case cases[] = {
        {"grid with a limit", TinGridPoints(30, 25), 1.0},
        {"random with a limit", TinRandomPoints(1500, 6), 60.0},
        {"clustered", TinJoin(TinRandomPoints(400, 7, 10.0), TinRandomPoints(300, 8, 1000.0)), 150.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTinModel m;
        TinFill(m, c.points);
        ASSERT_TRUE(m.BndAuto(c.distance));
        uint32_t nPoints = 0, nTriangles = 0;
        ASSERT_TRUE(m.Triangulate(&nPoints, &nTriangles));
        // An empty mesh has no long edges either, so the length check below means something only
        // with triangles present.
        EXPECT_GT(nTriangles, 0u);
        // Squared to compare without square roots: a distance of 60 allows edges up to 180, so the
        // limit is 32400. An edge exactly at the limit still passes.
        const double limit2 = 9.0 * c.distance * c.distance;
        size_t longer = 0;
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
            for (int k = 0; k < 3; ++k) {
                const CTinPoint &a = *t->pt[static_cast<size_t>(k)], &b = *t->pt[static_cast<size_t>((k + 1) % 3)];
                longer += (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) > limit2 ? 1 : 0;
            }
        EXPECT_EQ(longer, 0u);
    }
}

TEST(TinTriangulate, RandomPointsInTheirHullGiveQhullsDelaunayTriangles)
{
    // The shell returns non-zero when the tool is not on the path, and the skip leaves the test
    // before any file is written.
    if (std::system("command -v qdelaunay >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "qdelaunay (Debian's qhull-bin) is not installed";
    for (const uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        const auto points = TinRandomPoints(seed == 13u ? 3000 : 400, seed);
        CTinModel m;
        TinFill(m, points);
        ASSERT_TRUE(m.BndAuto(0.0));
        uint32_t nPoints = 0, nTriangles = 0;
        ASSERT_TRUE(m.Triangulate(&nPoints, &nTriangles));
        EXPECT_EQ(nPoints, points.size());

        std::ostringstream input;
        // Seventeen significant digits carry a double through text unchanged, so qhull judges
        // exactly the coordinates the model holds.
        input.precision(17);
        // Qhull reads the dimension, then the number of points, then one point per line.
        input << "2\n" << points.size() << "\n";
        for (const TinXyz& p : points)
            input << p.x << ' ' << p.y << '\n';
        const std::string inName = testing::TempDir() + "tin_qhull_" + std::to_string(seed) + ".txt";
        const std::string outName = inName + ".out";
        {
            // The file must be closed before qdelaunay starts, since text still in the buffer
            // would be absent from its input.
            std::FILE* f = std::fopen(inName.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(input.str().c_str(), f);
            std::fclose(f);
        }
        // Qt splits facets with more than three corners into triangles, and i prints the point
        // indices of each one. These count from 0 in input order, which matches the model's
        // numbers because TinFill adds the points in the same order.
        ASSERT_EQ(std::system(("qdelaunay Qt i < " + inName + " > " + outName).c_str()), 0);
        std::set<std::array<int32_t, 3>> reference;
        std::FILE* f = std::fopen(outName.c_str(), "r");
        ASSERT_NE(f, nullptr);
        int count = 0;
        ASSERT_EQ(std::fscanf(f, "%d", &count), 1);
        for (int i = 0; i < count; ++i) {
            std::array<int32_t, 3> t{};
            ASSERT_EQ(std::fscanf(f, "%d %d %d", &t[0], &t[1], &t[2]), 3);
            // Same normal form as ByNumbers, as qhull may start a triangle at another corner.
            std::sort(t.begin(), t.end());
            reference.insert(t);
        }
        std::fclose(f);
        std::remove(inName.c_str());
        std::remove(outName.c_str());
        // Equal sets can be demanded because a Delaunay triangulation is unique unless four or
        // more points share an empty circle, which random coordinates practically rule out.
        EXPECT_EQ(ByNumbers(m), reference);
    }
}

TEST(TinTriangulate, AGridIsCoveredWithEmptyCircumcirclesAsByQhull)
{
    // The four corners of each cell lie on one circle, so either diagonal is Delaunay. The test
    // therefore checks properties and counts instead of comparing the triangles one by one with
    // qhull's.
    const auto points = TinGridPoints(20, 15);
    CTinModel m;
    TinFill(m, points);
    ASSERT_TRUE(m.BndAuto(0.0));
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    // Every triangle clockwise, the area of the grid covered once, no point strictly inside any
    // circumcircle.
    double area = 0.0;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian()) {
        EXPECT_LT(SignedArea2(*t), 0.0);
        area += -SignedArea2(*t) / 2.0;
        const CTinPoint &a = *t->pt[0], &b = *t->pt[1], &c = *t->pt[2];
        // Four times the signed area, the divisor of the circumcentre (ux, uy). For (0,0), (0,1),
        // (1,1) it is -2, which puts the centre at (0.5, 0.5) with r2 = 0.5.
        const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const double ux = ((a.x * a.x + a.y * a.y) * (b.y - c.y) + (b.x * b.x + b.y * b.y) * (c.y - a.y) +
                           (c.x * c.x + c.y * c.y) * (a.y - b.y)) / d;
        const double uy = ((a.x * a.x + a.y * a.y) * (c.x - b.x) + (b.x * b.x + b.y * b.y) * (a.x - c.x) +
                           (c.x * c.x + c.y * c.y) * (b.x - a.x)) / d;
        const double r2 = (a.x - ux) * (a.x - ux) + (a.y - uy) * (a.y - uy);
        for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint()) {
            if (p->triClass != 0) {
                // The triangle's own corners and the fourth corner of its cell lie on the circle
                // itself, so the margin absorbs rounding there.
                EXPECT_GE((p->x - ux) * (p->x - ux) + (p->y - uy) * (p->y - uy), r2 - 1e-9);
            }
        }
    }
    // Twenty by fifteen points span 19 by 14 cells, 266 in all; overlapping triangles would add to
    // the sum and gaps would take from it.
    EXPECT_NEAR(area, 19.0 * 14.0, 1e-9);
    // Every point is a vertex; those along the sides are on the mesh's outline with the corners.
    size_t vertices = 0, outline = 0;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint()) {
        vertices += p->triClass != 0 ? 1 : 0;
        outline += p->triClass == 1 ? 1 : 0;
    }
    EXPECT_EQ(vertices, m.PointCount());
    // The ring holds just the corners, while class 1 also marks the points along the sides: 2 * 35
    // - 4 = 66, as each corner belongs to two sides.
    EXPECT_EQ(m.Boundary().size(), 4u);
    EXPECT_EQ(outline, 2u * (20 + 15) - 4);
    // Euler's formula for a mesh without holes: 2 * 300 - 2 - 66 = 532, two triangles for each of
    // the 266 cells.
    EXPECT_EQ(m.TrianCount(), 2 * vertices - 2 - outline);
    if (std::system("command -v qdelaunay >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "qdelaunay (Debian's qhull-bin) is not installed";
    const std::string inName = testing::TempDir() + "tin_qhull_grid.txt";
    {
        std::FILE* f = std::fopen(inName.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::string text = "2\n" + std::to_string(vertices) + "\n";
        // std::to_string writes six decimals, which is exact for these whole-number coordinates.
        for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
            if (p->triClass != 0)
                text += std::to_string(p->x) + " " + std::to_string(p->y) + "\n";
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    const std::string outName = inName + ".out";
    // Qz adds a point at infinity, which lets qhull handle input whose points share circles.
    ASSERT_EQ(std::system(("qdelaunay Qt Qz i < " + inName + " > " + outName).c_str()), 0);
    std::FILE* out = std::fopen(outName.c_str(), "r");
    ASSERT_NE(out, nullptr);
    int count = 0;
    // The first number is the count of triangles; the rest is left unread because the diagonals
    // may differ.
    ASSERT_EQ(std::fscanf(out, "%d", &count), 1);
    std::fclose(out);
    std::remove(inName.c_str());
    std::remove(outName.c_str());
    EXPECT_EQ(static_cast<size_t>(count), m.TrianCount());
}

TEST(TinTriangulate, StepModeGivesTheMeshOfTheOneShotRun)
{
    const auto points = TinRandomPoints(300, 21);
    // Both models get the points in the same order, so equal numbers mean equal points when the
    // meshes are compared.
    CTinModel once, stepped;
    TinFill(once, points);
    TinFill(stepped, points);
    ASSERT_TRUE(once.BndAuto(0.0));
    ASSERT_TRUE(stepped.BndAuto(0.0));
    ASSERT_TRUE(once.Triangulate(nullptr, nullptr));
    ASSERT_TRUE(stepped.StepStart());
    EXPECT_EQ(stepped.TrianCount(), 0u);
    // StepOne returns false once no step is left, and StepFinish has to follow before the
    // triangles are compared.
    while (stepped.StepOne()) {
    }
    ASSERT_TRUE(stepped.StepFinish());
    EXPECT_FALSE(stepped.StepRunning());
    EXPECT_EQ(ByNumbers(stepped), ByNumbers(once));
    EXPECT_EQ(stepped.stepTriangleCount, once.TrianCount());
}

TEST(TinTriangulate, CancelOrFailureKeepsTheOldTriangles)
{
    const auto points = TinRandomPoints(2000, 31);
    CTinModel m;
    TinFill(m, points);
    ASSERT_TRUE(m.BndAuto(0.0));
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    const auto before = ByNumbers(m);
    int calls = 0;
    // Starting values other than zero show that a zero found later was written by the call.
    uint32_t n = 99, t = 99;
    // The user value carries the address of calls. A non-zero return continues and zero cancels,
    // so the third call stops the run, and a count still at 3 shows that the callback was not
    // asked again.
    EXPECT_FALSE(m.Triangulate(
        &n, &t, [](intptr_t user, const CTinTriangulator&) { return ++*reinterpret_cast<int*>(user) < 3 ? 1 : 0; },
        reinterpret_cast<intptr_t>(&calls)));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(t, 0u);
    EXPECT_EQ(ByNumbers(m), before);
    // A boundary of fewer than three points fails and changes nothing either.
    CGePolyline path;
    // The path is empty. Triangulate has to fail after this refusal although the model had a
    // usable boundary before, and the triangles of the first run have to survive.
    EXPECT_FALSE(m.BndFromPath(path));
    EXPECT_FALSE(m.Triangulate(&n, &t));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(ByNumbers(m), before);
}

TEST(TinTriangulate, SmallCasesTriangulateAsExpected)
{
    struct Case {
        const char* name;
        std::vector<TinXyz> points;
        std::vector<int32_t> path; // boundary point numbers
        size_t triangles;
        size_t vertices;
    };
    // The expected triangles follow from 2V - 2 - H, with V vertices and H of them on the outline.
    // A point on an edge gives 10 - 2 - 5 = 3, an inner point 10 - 2 - 4 = 4, and the
    // near-coincident pair, kept as two vertices, 12 - 2 - 4 = 6.
    const Case cases[] = {
        {"square clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 3}, 2, 4},
        {"square given counter-clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 3, 2, 1}, 2, 4},
        {"one triangle", {{0, 0, 1}, {0, 5, 2}, {5, 0, 3}}, {0, 1, 2}, 1, 3},
        {"a point on a boundary edge is taken", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 5}},
         {0, 1, 2, 3}, 3, 5},
        {"an inner point", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {1, 1, 5}}, {0, 1, 2, 3}, 4, 5},
        {"near-coincident points", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {0.000001, 0.000001, 7}, {1, 1, 1}},
         {0, 1, 2, 3}, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTinModel m;
        TinFill(m, c.points);
        CGePolyline path;
        for (const int32_t n : c.path) {
            const CTinPoint* p = m.FirstPoint();
            // The walk has no check for the end of the list, so each number in a case's path must
            // belong to one of its points.
            while (p->number != n)
                p = p->NextPoint();
            path.AddVertex({p->x, p->y}, n, 0.0, 0.0);
        }
        // Area counts a clockwise path as positive here, the opposite sign to SignedArea2.
        const bool clockwise = path.Area(false) > 0.0;
        if (!clockwise) {
            // A counter-clockwise path is refused; the boundary is taken from the points in turn.
            EXPECT_FALSE(m.BndFromPath(path));
            // The ring keeps the path's counter-clockwise order, yet the triangles made from it
            // must still come out clockwise below.
            std::vector<CTinPoint*> ring;
            for (const int32_t n : c.path)
                for (CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
                    if (p->number == n)
                        ring.push_back(p);
            ASSERT_TRUE(m.StoreBoundary(ring, true, 0.0));
        } else {
            ASSERT_TRUE(m.BndFromPath(path));
        }
        uint32_t nPoints = 0, nTriangles = 0;
        ASSERT_TRUE(m.Triangulate(&nPoints, &nTriangles));
        EXPECT_EQ(nTriangles, c.triangles);
        EXPECT_EQ(nPoints, c.vertices);
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
            EXPECT_LT(SignedArea2(*t), 0.0);
    }
}
