// Terrain from the layouts a surveyor makes: long straight roads whose edge lines are rows of
// collinear stations, near-duplicate corners, points too far out for the exact tests, and the
// height of the surface at every surveyed point and along the triangles' edges.
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// A road surveyed along five lines 6 m apart (24 m from edge to edge), a station every `step`
// on each, cross sections every 20 m with a point every metre between the lines (or its two
// edge lines alone); the road runs at `bearing` from (x0, y0), straight or, with a radius,
// curving to the left round a centre that far from its centre line.
std::vector<TinXyz> Road(double length, double step, double bearing, double x0, double y0, double radius = 0.0,
                         bool edgesOnly = false)
{
    const double c = std::cos(bearing), s = std::sin(bearing);
    std::vector<TinXyz> points;
    const auto put = [&](double along, double across) {
        double u = along, v = across;
        if (radius > 0.0) {
            const double a = along / radius;
            u = (radius - across) * std::sin(a);
            v = radius - (radius - across) * std::cos(a);
        }
        points.push_back({x0 + c * u - s * v, y0 + s * u + c * v, 100.0 + 0.01 * along + 0.02 * across});
    };
    const auto stations = static_cast<int>(std::round(length / step));
    for (int line = 0; line < 5; ++line)
        for (int i = 0; i <= stations && (!edgesOnly || line % 4 == 0); ++i)
            put(i * step, -12.0 + 6.0 * line);
    for (int section = 1; 20 * section < length && !edgesOnly; ++section)
        for (int k = 0; k <= 24; ++k)
            if (k % 6 != 0)
                put(20.0 * section, -12.0 + k);
    return points;
}

// The points no triangle uses (the points numbered as added).
size_t PointsLeftOut(const CTinModel& m)
{
    std::vector<char> used(m.PointCount());
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
        for (const CTinPoint* p : t->pt)
            used.at(static_cast<size_t>(p->number)) = 1;
    return static_cast<size_t>(std::count(used.begin(), used.end(), 0));
}

// The area inside the model's boundary.
double RingArea(const CTinModel& m)
{
    const std::vector<CTinPoint*>& ring = m.Boundary();
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const CTinPoint &p = *ring[i], &q = *ring[(i + 1) % ring.size()], &o = *ring[0];
        twice += (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
    }
    return std::fabs(twice) / 2.0;
}

double MeshArea(const CTinModel& m)
{
    double area = 0.0;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
        area += std::fabs(t->Plane().c) / 2.0;
    return area;
}

} // namespace

TEST(TinSurvey, ARoadKeepsEveryStationInTheMeshAndCoversItsRing)
{
    struct Case {
        const char* name;
        double length, step, bearing, x0, y0, distance, radius;
        size_t ringMin, ringMax;
        bool edgesOnly;
    };
    // Along an axis the stations are exactly collinear; at a bearing from survey coordinates
    // they are collinear only up to rounding. On a curve every station of the outer edge line is
    // a corner of the hull: a ring of more than 3,000 points.
    const Case cases[] = {
        {"6 km at 30 degrees, far out", 6000.0, 2.0, std::numbers::pi / 6.0, 512345.678, 5412345.678, 0.0, 0.0, 4, 40, false},
        {"1 km along x, half-metre stations", 1000.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 40, false},
        {"1 km at 110 degrees, within 30 m", 1000.0, 0.75, 1.9198621771937625, 4.5e6, 5.5e6, 30.0, 0.0, 4, 153, false},
        {"edges of 6 km on a 2 km radius, far out", 6000.0, 2.0, 0.3, 512345.678, 5412345.678, 0.0, 2000.0, 3000, 3010,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTinModel m;
        TinFill(m, Road(c.length, c.step, c.bearing, c.x0, c.y0, c.radius, c.edgesOnly));
        ASSERT_TRUE(m.BndAuto(c.distance));
        // The ring keeps its corners: the stations along straight edge lines stay off it.
        EXPECT_GE(m.Boundary().size(), c.ringMin);
        EXPECT_LE(m.Boundary().size(), c.ringMax);
        uint32_t taken = 0;
        ASSERT_TRUE(m.Triangulate(&taken, nullptr));
        EXPECT_EQ(taken, m.PointCount());
        EXPECT_EQ(PointsLeftOut(m), 0u);
        EXPECT_NEAR(MeshArea(m), RingArea(m), RingArea(m) * 1e-9);
        if (c.radius == 0.0) {
            const double length = std::round(c.length / c.step) * c.step;
            EXPECT_NEAR(MeshArea(m), length * 24.0, length * 24.0 * 1e-9);
        }
        for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
            if (p->triClass != 1 && p->triClass != 2)
                ADD_FAILURE() << "a point of class " << p->triClass;
    }
}

TEST(TinSurvey, PointsAlongAGivenBoundarySideAreMeshedAndThoseNearItsCornersMerged)
{
    // A square given by its four corners with points along its sides (one a hair outside),
    // points inside, and a point a hair from a corner.
    CTinModel m;
    CTinPoint* a = m.AddPoint(0, 0, 0);
    CTinPoint* b = m.AddPoint(0, 10, 10);
    CTinPoint* c = m.AddPoint(10, 10, 20);
    CTinPoint* d = m.AddPoint(10, 0, 10);
    for (int i = 1; i < 10; ++i) {
        m.AddPoint(0, i, i);
        m.AddPoint(i, 10, 10 + i);
        m.AddPoint(10, i, 10 + i);
        m.AddPoint(i, i == 5 ? -3e-6 : 0.0, i);
    }
    m.AddPoint(3, 4, 7);
    m.AddPoint(6, 7, 13);
    m.AddPoint(10.0 + 2e-6, 10.0 - 1e-6, 20);
    CGePolyline path;
    for (const CTinPoint* p : {a, b, c, d})
        path.AddPoint(p->x, p->y, 0.0)->value = p->number;
    ASSERT_TRUE(m.BndFromPath(path));
    uint32_t taken = 0;
    ASSERT_TRUE(m.Triangulate(&taken, nullptr));
    EXPECT_EQ(taken, m.PointCount() - 1);
    EXPECT_EQ(PointsLeftOut(m), 1u);
    EXPECT_NEAR(MeshArea(m), 100.0, 1e-3);
    // The step mode shows the same mesh.
    CTinModel stepped;
    TinFill(stepped, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 5, 0}, {5, 10, 0}, {5, 5, 0}});
    ASSERT_TRUE(stepped.BndAuto(0.0));
    EXPECT_EQ(stepped.Boundary().size(), 4u);
    ASSERT_TRUE(stepped.StepStart());
    while (stepped.StepOne()) {
    }
    ASSERT_TRUE(stepped.StepFinish());
    EXPECT_EQ(PointsLeftOut(stepped), 0u);
    EXPECT_NEAR(MeshArea(stepped), 100.0, 1e-12);
}

TEST(TinSurvey, ANearDuplicateCornerIsMerged)
{
    for (const TinXyz nearCorner : {TinXyz{-1e-9, 0, 5}, TinXyz{1e-9, 1e-9, 5}, TinXyz{0, -4e-6, 5}}) {
        SCOPED_TRACE(testing::Message() << nearCorner.x << "," << nearCorner.y);
        CTinModel m;
        TinFill(m, TinJoin(TinGridPoints(10, 10), {nearCorner}));
        ASSERT_TRUE(m.BndAuto(0.0));
        EXPECT_EQ(m.Boundary().size(), 4u);
        ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
        EXPECT_NEAR(MeshArea(m), 81.0, 1e-6);
        EXPECT_LE(PointsLeftOut(m), 1u);
    }
}

TEST(TinSurvey, PointsBeyondTheExactRangeAreRefusedAtOnce)
{
    for (const double far : {1e61, 1e80, 1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(far);
        CTinModel m;
        TinFill(m, TinRandomPoints(1000, 4));
        m.AddPoint(-far, 0, 0);
        m.AddPoint(far, 0, 0);
        EXPECT_FALSE(m.CoordinatesInRange());
        EXPECT_FALSE(m.BndAuto(0.0));
        EXPECT_TRUE(m.Boundary().empty());
        // A boundary given round the near points is refused too.
        CGePolyline path;
        for (const TinXyz corner : {TinXyz{0, 0, 0}, TinXyz{0, 1000, 0}, TinXyz{1000, 1000, 0}, TinXyz{1000, 0, 0}})
            path.AddPoint(corner.x, corner.y, 0.0)->value = m.AddPoint(corner.x, corner.y, 0.0)->number;
        ASSERT_TRUE(m.BndFromPath(path));
        uint32_t taken = 7;
        EXPECT_FALSE(m.Triangulate(&taken, nullptr));
        EXPECT_EQ(taken, 0u);
        EXPECT_FALSE(m.StepStart());
        EXPECT_EQ(m.TrianCount(), 0u);
    }
    // 1e60 itself is within the range.
    CTinModel edge;
    TinFill(edge, {{-1e60, 0, 0}, {0, 1e60, 0}, {1e60, 0, 0}, {0, 1e59, 0}});
    EXPECT_TRUE(edge.CoordinatesInRange());
    CGePolyline ring;
    for (const CTinPoint* p = edge.FirstPoint(); p && ring.Count() < 3; p = p->NextPoint())
        ring.AddPoint(p->x, p->y, 0.0)->value = p->number;
    ASSERT_TRUE(edge.BndFromPath(ring));
    uint32_t triangles = 0;
    EXPECT_TRUE(edge.Triangulate(nullptr, &triangles));
    EXPECT_EQ(triangles, 3u);
}

TEST(TinSurvey, TheMeshEndsOnPointsTheExactTestsCannotJudge)
{
    // Twelve points spread over 1e78 and more: the tests overflow, every walk still ends.
    for (const double spread : {1e78, 1e150, 1e300}) {
        SCOPED_TRACE(spread);
        std::vector<TinMesh::Xy> points;
        for (int i = 0; i < 12; ++i) {
            const double a = 0.7 * i;
            points.push_back({spread * std::cos(a) * (1 + i % 3), spread * std::sin(a) / (1 + i % 4)});
        }
        TinMesh mesh(points.size(), TinMesh::Source(points));
        (void)mesh.Build(0, nullptr);
    }
}

TEST(TinSurvey, AFailedAutomaticBoundaryIsNotTriangulated)
{
    // Up a line and one step aside: nothing within twice the distance continues the ring.
    CTinModel m;
    TinFill(m, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 3, 0}});
    EXPECT_FALSE(m.BndAuto(1.5));
    EXPECT_FALSE(m.BoundaryValid());
    ASSERT_GE(m.Boundary().size(), 3u);
    EXPECT_FALSE(m.Triangulate(nullptr, nullptr));
    EXPECT_EQ(m.TrianCount(), 0u);
}

TEST(TinSurvey, ZAtEveryVertexIsItsHeightAndOnEveryEdgeBetweenItsEnds)
{
    // A jittered grid and a road, heights of no plane.
    std::vector<std::vector<TinXyz>> sets;
    std::vector<TinXyz> jittered = TinGridPoints(31, 31, 1.0);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (TinXyz& p : jittered) {
        p.x += jitter(random);
        p.y += jitter(random);
        p.z = 50.0 + 3.0 * jitter(random);
    }
    sets.push_back(jittered);
    sets.push_back(TinGridPoints(31, 31, 0.1));
    sets.push_back(Road(200.0, 1.0, 0.4, 512345.678, 5412345.678));
    for (const std::vector<TinXyz>& set : sets) {
        CTinModel m;
        TinFill(m, set);
        ASSERT_TRUE(m.BndAuto(0.0));
        ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
        for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint()) {
            double z = -1.0;
            ASSERT_TRUE(m.GetZ(p->x, p->y, &z, nullptr)) << p->x << "," << p->y;
            EXPECT_EQ(z, p->z);
        }
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
            for (int k = 0; k < 3; ++k) {
                const CTinPoint& a = *t->pt[k];
                const CTinPoint& b = *t->pt[(k + 1) % 3];
                for (const double f : {0.5, 0.3}) {
                    const double x = a.x + f * (b.x - a.x), y = a.y + f * (b.y - a.y);
                    double z = -1.0;
                    ASSERT_TRUE(m.GetZ(x, y, &z, nullptr)) << x << "," << y;
                    EXPECT_NEAR(z, a.z + f * (b.z - a.z), 1e-6);
                }
            }
        // Every crossing of a line with the edges has the height the crossing reports.
        const int32_t n = m.InterLine(m.xmin - 1.0, m.ymin - 0.5, m.xmax + 1.0, m.ymax + 0.7);
        ASSERT_GT(n, 0);
        for (const CYqObject* o = m.InterList().First(); o; o = o->Next()) {
            const auto* cross = static_cast<const CInterPnt*>(o);
            double z = -1.0;
            ASSERT_TRUE(m.GetZ(cross->x, cross->y, &z, nullptr)) << cross->x << "," << cross->y;
            EXPECT_NEAR(z, cross->z, 1e-6);
        }
    }
}
