// Intersections of every pair of classes checked against shapely on the same curves, the buffer's
// cap and reads past its count; the geometry export of each class with its flags, closed figures
// ending on their first point, the finest resolution, re-sampling and an empty export; the
// polyline of a rectangle with its corner bulges.
#include "api_block_support.h"

#include "engine/base/tests/python_check.h"
#include "engine/database/db_filling.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_state.h"

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Random curves of seven kinds are built twice, as entities through the exports and as plain point
// lists, and a Python script recomputes the crossings with shapely from the lists. The other tests
// drive the two read-back stores. zvIntersection fills a buffer that zvInterGetPoint reads by
// index, while zvExpEntity fills a list that zvExpGetPline steps through and zvExpGetVertex reads
// point by point. Each new call replaces the earlier result, so a result has to be read before the
// next one is made.
constexpr double kTurnHalf = std::numbers::pi;

// An entity of a class and the same curve as points for shapely.
struct TestCurve {
    // Stays 0 when the export refuses the entity, which the pair test asserts against before using
    // the curve.
    ZVHANDLE h = 0;
    // Joined by straight segments in the script, so a closed curve has to repeat its first point
    // at the end or its last side is missing.
    std::vector<std::array<double, 2>> points;
};

// Gives n + 1 points, both ends included. With n = 4096 over a full turn and the largest radius,
// 9, a chord leaves the true arc by about 9 * (pi / 4096)^2 / 2 = 2.6e-6, far below the script's
// limits of 1e-3 and 2e-3.
std::vector<std::array<double, 2>> ArcPoints(double cx, double cy, double r, double start, double sweep, int n)
{
    std::vector<std::array<double, 2>> out;
    for (int i = 0; i <= n; ++i) {
        const double a = start + sweep * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

} // namespace

class ApiEntityGeometryTest : public ApiBlockTest {
protected:
    // One entity of the kind with random placement in [0, 20]^2.
    TestCurve Make(int kind, std::mt19937& random)
    {
        std::uniform_real_distribution<double> at(0.0, 20.0);
        std::uniform_real_distribution<double> size(3.0, 9.0);
        std::uniform_real_distribution<double> turn(0.0, 2 * kTurnHalf);
        TestCurve s;
        // Drawn before the switch for each kind, so even the polyline, which ignores them, uses up
        // two numbers. Adding or removing a draw shifts the curves of the cases that follow.
        const double x = at(random);
        const double y = at(random);
        switch (kind) {
        case 0: { // line
            // Each draw is a statement of its own: C++ leaves the order in which function
            // arguments are evaluated open, so drawing inside the call could swap x2 and y2
            // between compilers.
            const double x2 = at(random);
            const double y2 = at(random);
            s.h = zvBlockAddLine(hModel, x, y, x2, y2);
            s.points = {{x, y}, {x2, y2}};
            break;
        }
        case 1: { // open polyline of straight segments
            // The call with 1 comes ahead of the vertices and has no counterpart in the point
            // list. The four calls with 0 supply the vertices of the polyline that
            // zvBlockAddPolyline then builds.
            zvPlineAddVer(0, 1, 0, 0);
            for (int i = 0; i < 4; ++i) {
                // A braced list is evaluated from left to right, so x is drawn before y here
                // without separate statements.
                const std::array<double, 2> p{at(random), at(random)};
                zvPlineAddVer(0, 0, p[0], p[1]);
                s.points.push_back(p);
            }
            s.h = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 0);
            break;
        }
        case 2: { // circle
            const double r = size(random);
            s.h = zvBlockAddCircle(hModel, x, y, r, 0);
            s.points = ArcPoints(x, y, r, 0, 2 * kTurnHalf, 4096);
            break;
        }
        case 3: { // arc
            const double r = size(random);
            const double start = turn(random);
            const double sweep = std::uniform_real_distribution<double>(0.5, 5.5)(random);
            s.h = zvBlockAddArc(hModel, x, y, r, start, sweep);
            s.points = ArcPoints(x, y, r, start, sweep, 4096);
            break;
        }
        case 4: { // construction line: its segment reaches far both ways
            const double a = turn(random);
            s.h = zvBlockAddXline(hModel, x, y, a, 0);
            // The bounded kinds lie within [-9, 29] on both axes, a centre in [0, 20] plus a
            // radius of at most 9, so the segment runs well past them on both sides.
            const double far = 1e4;
            s.points = {{x - far * std::cos(a), y - far * std::sin(a)}, {x + far * std::cos(a), y + far * std::sin(a)}};
            break;
        }
        case 5: { // ellipse: the kernel meets its polygon of 256 points a turn
            const double r1 = size(random);
            const double r2 = r1 * 0.5;
            const double rot = turn(random);
            s.h = zvBlockAddEllipse(hModel, x, y, r1, r2, rot, 0, 0);
            // The count has to match the kernel's polygon. At a radius of 9 a chord of 1/256 turn
            // lies up to about 6.8e-4 inside the curve, so finer points here would shift the
            // crossings by a good part of the 2e-3 the script allows.
            for (int i = 0; i <= 256; ++i) {
                const double t = 2 * kTurnHalf * i / 256;
                const double ex = r1 * std::cos(t);
                const double ey = r2 * std::sin(t);
                s.points.push_back({x + ex * std::cos(rot) - ey * std::sin(rot), y + ex * std::sin(rot) + ey * std::cos(rot)});
            }
            break;
        }
        default: { // rectangle, sharp corners
            const double w = size(random);
            const double hgt = size(random);
            const double a = turn(random);
            s.h = zvBlockAddRect(hModel, x, y, w, hgt, a, 0);
            // The corners run (-,-), (-,+), (+,+), (+,-), and i = 4 gives the first again to close
            // the outline. They are offsets from the centre, turned by a and then moved to x, y.
            for (int i = 0; i <= 4; ++i) {
                const double sx = (i % 4 == 0 || i % 4 == 1) ? -1 : 1;
                const double sy = (i % 4 == 1 || i % 4 == 2) ? 1 : -1;
                const double px = sx * w / 2;
                const double py = sy * hgt / 2;
                s.points.push_back({x + px * std::cos(a) - py * std::sin(a), y + px * std::sin(a) + py * std::cos(a)});
            }
            break;
        }
        }
        return s;
    }
};

// Pairs are taken with b >= a, so a kind also meets itself: 28 pairs of 6 rounds make 168 cases.
// Each case becomes one "case" row, a "pt" row for each reported crossing and two "geom" rows,
// which the script reads back in that order.
TEST_F(ApiEntityGeometryTest, IntersectionsOfEveryClassPairMatchShapely)
{
    const std::string python = testfiles::PythonWith("shapely");
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    // A fixed seed repeats the same curves on each run, so a case index printed by the script can
    // be found again.
    std::mt19937 random(5959);
    std::ostringstream data;
    // 17 significant digits carry a double through text and back unchanged, so the script works on
    // the same coordinates as the kernel.
    data.precision(17);
    int cases = 0;
    for (int a = 0; a < 7; ++a) {
        for (int b = a; b < 7; ++b) {
            for (int round = 0; round < 6; ++round) {
                const TestCurve first = Make(a, random);
                const TestCurve second = Make(b, random);
                ASSERT_NE(first.h, 0u);
                ASSERT_NE(second.h, 0u);
                const int32_t n = zvIntersection(first.h, second.h);
                data << "case " << a << ' ' << b << ' ' << n << '\n';
                for (int32_t i = 0; i < n; ++i) {
                    double x = 0;
                    double y = 0;
                    ASSERT_EQ(zvInterGetPoint(i, &x, &y), 1);
                    data << "pt " << x << ' ' << y << '\n';
                }
                // Starting from 1 shows that the refused read writes zeros and does not merely
                // leave the variables alone.
                double x = 1;
                double y = 1;
                EXPECT_EQ(zvInterGetPoint(n, &x, &y), 0);
                EXPECT_EQ(x, 0.0);
                EXPECT_EQ(y, 0.0);
                for (const TestCurve* s : {&first, &second}) {
                    data << "geom";
                    for (const auto& p : s->points)
                        data << ' ' << p[0] << ' ' << p[1];
                    data << '\n';
                }
                ++cases;
            }
        }
    }
    // Stretches where two curves overlap are no Points and are left out of the expected set. The
    // count is compared before the distances, so min never meets an empty list: with no crossing
    // expected and none reported, there is no point to measure either.
    const std::string script = R"(import sys
from shapely.geometry import LineString, Point
cases, c = [], None
for row in open(sys.argv[1]):
    w = row.split()
    if w[0] == 'case':
        c = {'kinds': (int(w[1]), int(w[2])), 'n': int(w[3]), 'pts': [], 'geoms': []}
        cases.append(c)
    elif w[0] == 'pt':
        c['pts'].append((float(w[1]), float(w[2])))
    else:
        v = list(map(float, w[1:]))
        c['geoms'].append(LineString(list(zip(v[0::2], v[1::2]))))
bad = []
for i, c in enumerate(cases):
    g = c['geoms'][0].intersection(c['geoms'][1])
    want = [] if g.is_empty else [p for p in getattr(g, 'geoms', [g]) if p.geom_type == 'Point']
    # Points closer than the curves' sampling are one crossing.
    uniq = []
    for p in want:
        if all(p.distance(q) > 1e-3 for q in uniq):
            uniq.append(p)
    ok = len(uniq) == c['n'] and all(min(Point(p).distance(q) for q in uniq) < 2e-3 for p in c['pts'])
    if not ok:
        bad.append((i, c['kinds'], c['n'], [(q.x, q.y) for q in uniq], c['pts']))
print('ok' if not bad else bad)
)";
    // On a mismatch the script prints the case index, the two kinds, the reported count and both
    // point sets, which then show up in the failure text.
    EXPECT_EQ(testfiles::RunPython(python, script, data.str()), "ok\n") << cases << " cases";
}

TEST_F(ApiEntityGeometryTest, TheBufferHoldsOnlyTheLastIntersectionAndAtMostItsCap)
{
    const ZVHANDLE line = zvBlockAddLine(hModel, -5, 0, 5, 0);
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 0, 0, 2, 0);
    // The line runs along y = 0 through a circle of radius 2, so it crosses at x = -2 and x = 2.
    // Valid indexes are 0 and 1, and the reads at 2 and -1 miss on either side.
    ASSERT_EQ(zvIntersection(line, circle), 2);
    double x = 0;
    double y = 0;
    EXPECT_EQ(zvInterGetPoint(2, &x, &y), 0);
    EXPECT_EQ(zvInterGetPoint(-1, &x, &y), 0);
    // Circles that do not meet, and a pair of classes that takes no part, leave no old points.
    EXPECT_EQ(zvIntersection(circle, zvBlockAddCircle(hModel, 10, 0, 1, 0)), 0);
    EXPECT_EQ(zvInterGetPoint(0, &x, &y), 0);
    // The good pair is run again before each empty one. Without this refill the buffer would
    // already be empty and the next read could not show that the call cleared it.
    ASSERT_EQ(zvIntersection(line, circle), 2);
    EXPECT_EQ(zvIntersection(line, zvBlockAddPoint(hModel, 0, 0)), 0);
    EXPECT_EQ(zvInterGetPoint(0, &x, &y), 0);
    ASSERT_EQ(zvIntersection(line, circle), 2);
    EXPECT_EQ(zvIntersection(line, 0), 0);
    EXPECT_EQ(zvInterGetPoint(0, &x, &y), 0);

    // A zigzag of 1,200 crossings of a line: the buffer keeps the first 1,000.
    zvPlineAddVer(0, 1, 0, 0);
    // Even vertices lie at y = -1 and odd ones at 1, so each of the 1,200 segments crosses y =
    // 0.25 once, the first at x = 0.625. No vertex touches the line, so no crossing is shared by
    // two segments.
    for (int i = 0; i <= 1200; ++i)
        zvPlineAddVer(0, 0, i, i % 2 == 0 ? -1.0 : 1.0);
    const ZVHANDLE zigzag = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 0);
    const ZVHANDLE across = zvBlockAddLine(hModel, -1, 0.25, 1201, 0.25);
    // The return value is the number of points kept, not the number of crossings met, so it is a
    // valid bound for reading the buffer.
    EXPECT_EQ(zvIntersection(zigzag, across), kGeInterPointsMax);
    EXPECT_EQ(zvInterGetPoint(kGeInterPointsMax - 1, &x, &y), 1);
    EXPECT_NEAR(y, 0.25, 1e-9);
    EXPECT_EQ(zvInterGetPoint(kGeInterPointsMax, &x, &y), 0);
}

TEST_F(ApiEntityGeometryTest, EachClassExportsAsPolylinesWithClosedOnesEndingOnTheirFirstPoint)
{
    // The vertices must be in place before the table below is initialised, because its second
    // entry builds the closed polyline from them.
    zvPlineAddVer(0, 1, 0, 0);
    zvPlineAddVer(0, 0, 0, 0);
    zvPlineAddVer(0, 0, 4, 0);
    zvPlineAddVer(0, 0, 4, 3);
    struct Case {
        const char* name;
        ZVHANDLE h;
        bool closed;
    };
    const std::vector<Case> cases{
        {"line", zvBlockAddLine(hModel, 0, 0, 4, 0), false},
        {"closed polyline", zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 0), true},
        {"circle", zvBlockAddCircle(hModel, 0, 0, 2, 0), true},
        {"arc", zvBlockAddArc(hModel, 0, 0, 2, 0, 1), false},
        {"ellipse", zvBlockAddEllipse(hModel, 0, 0, 3, 1, 0.3, 0, 0), true},
        {"rectangle", zvBlockAddRect(hModel, 0, 0, 4, 2, 0.2, 0), true},
        {"rounded rectangle", zvBlockAddRect2(hModel, 0, 0, 4, 2, 0.5, 0), true},
        {"spiral", zvBlockAddSpiral(hModel, 0, 0, 2, 3, 0, 0), false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.h, 0u) << c.name;
        ASSERT_EQ(zvExpEntity(c.h, CAD_EXP_OUTLINE, 0), 1) << c.name;
        EXPECT_EQ(zvGetErrorCode(), 0) << c.name;
        // Moves to the first polyline and returns its point count, which then has to agree with
        // the number of vertices read one by one.
        const int32_t n = zvExpGetPline(0);
        ASSERT_GE(n, 2) << c.name;
        const auto points = ExportedPoints();
        ASSERT_EQ(static_cast<int32_t>(points.size()), n) << c.name;
        // The comparison is exact on purpose: a closed figure has to end on the very same
        // coordinates, not on ones that are merely close.
        EXPECT_EQ(points.front() == points.back(), c.closed) << c.name;
        // One polyline was exported, so the second step finds none. It also leaves no current
        // polyline, and the vertex read below returns 0 and clears its outputs.
        EXPECT_EQ(zvExpGetPline(0), 0) << c.name;
        double x = 1;
        double y = 1;
        EXPECT_EQ(zvExpGetVertex(&x, &y), 0) << c.name;
        EXPECT_EQ(x, 0.0) << c.name;
        EXPECT_EQ(y, 0.0) << c.name;
    }
    // The circle's points lie on it; the finest resolution gives no fewer of them than the
    // entity's own and puts the drawing's settings and the entity's resolution back.
    const ZVHANDLE circle = cases[2].h;
    Ent(circle)->StoreCurveResolution(32);
    ASSERT_EQ(zvExpEntity(circle, CAD_EXP_OUTLINE, 0), 1);
    const int32_t coarse = zvExpGetPline(0);
    for (const auto& p : ExportedPoints())
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-9);
    const int32_t resolution = Drawing().settings.arcResolution;
    ASSERT_EQ(zvExpEntity(circle, CAD_EXP_OUTLINE | CAD_EXP_MAXRESOL, 0), 1);
    EXPECT_GE(zvExpGetPline(0), coarse);
    EXPECT_EQ(Drawing().settings.arcResolution, resolution);
    EXPECT_EQ(Ent(circle)->CurveResolution(), 32);
}

TEST_F(ApiEntityGeometryTest, ExportFlagsFillLinesResamplingAndTheCursors)
{
    double x = 1;
    double y = 1;
    // Nothing after an export of nothing, with flags 0, or for a handle that fails.
    EXPECT_EQ(zvExpEntity(0, CAD_EXP_ALL, 0), 0);
    EXPECT_EQ(zvExpGetVertex(&x, &y), 0);
    const ZVHANDLE square = zvBlockAddRect(hModel, 5, 5, 10, 10, 0, 0);
    // The handle is good but no part of the entity is asked for, so the list stays empty and the
    // first step through it returns 0.
    EXPECT_EQ(zvExpEntity(square, 0, 0), 0);
    EXPECT_EQ(zvExpGetPline(0), 0);
    EXPECT_EQ(zvExpEntity(hLayer, CAD_EXP_ALL, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);

    // A line filling: with the hatch flag alone only its lines, with both the outline too.
    const ZVHANDLE lines = zvDrwAddFilling(hDrw, Z(u"Lines"));
    ASSERT_NE(lines, 0u);
    auto* filling = static_cast<ZvDbFilling*>(apiFindRecord(lines, CAD_OBJ_FILLING));
    filling->fillKind = kFillLines;
    ASSERT_TRUE(filling->SetLine(0, 1.0, 0.0, 0.0));
    ASSERT_TRUE(Ent(square)->SetFilling(filling));
    const int32_t hatchOnly = zvExpEntity(square, CAD_EXP_HATCH, 0);
    EXPECT_GE(hatchOnly, 9);
    // Each hatch line is a polyline of its own with two ends, so the loop steps through the list
    // once for each polyline the export counted.
    for (int32_t i = 0; i < hatchOnly; ++i)
        EXPECT_EQ(zvExpGetPline(0), 2);
    EXPECT_EQ(zvExpEntity(square, CAD_EXP_ALL, 0), hatchOnly + 1);
    // This export also prepares the next check: it leaves the outline as the sole polyline, not
    // yet stepped to, for the re-sampling call that follows.
    EXPECT_EQ(zvExpEntity(square, CAD_EXP_OUTLINE, 0), 1);

    // Re-sampled 1 apart: 40 steps round the square and its end.
    ASSERT_EQ(zvExpGetPline(1.0), 41);
    const auto points = ExportedPoints();
    // The sides are 10 long, a whole number of steps, so samples fall on the corners and the
    // straight distance between neighbours stays 1 there too.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR(std::hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]), 1.0, 1e-9);
    // A step that would give too many points leaves the polyline as it is.
    ASSERT_EQ(zvExpEntity(square, CAD_EXP_OUTLINE, 0), 1);
    // The outline is 40 long, so this step would ask for some 4e13 points. The 5 that come back
    // are the four corners and the first one again.
    EXPECT_EQ(zvExpGetPline(1e-12), 5);
    // The list holds no link to the entity: erased and purged, its points are still there.
    ASSERT_EQ(zvExpEntity(square, CAD_EXP_OUTLINE, 0), 1);
    // Erasing marks the entity and the purge frees it, so the square's handle must not be used
    // from here on.
    zvEntErase(square, 1);
    zvBlockPurge(hModel);
    EXPECT_EQ(zvExpGetPline(0), 5);
    EXPECT_EQ(ExportedPoints().size(), 5u);
}

TEST_F(ApiEntityGeometryTest, RectanglePolylinesCarryTheirCornerBulges)
{
    // Eight is the largest count here: four corners with two points each, where the rounding or
    // the chamfer starts and ends.
    double xs[8];
    double ys[8];
    double bulges[8];
    const ZVHANDLE sharp = zvBlockAddRect(hModel, 0, 0, 4, 2, 0, 0);
    ASSERT_EQ(zvRectGetPolyline(sharp, xs, ys, bulges), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bulges[i], 0.0);
        EXPECT_EQ(std::abs(xs[i]), 2.0);
        EXPECT_EQ(std::abs(ys[i]), 1.0);
    }
    // A rounded corner is a quarter circle that turns the way the outline turns; a chamfered one
    // is straight.
    for (const bool clockwise : {true, false}) {
        const ZVHANDLE rounded = zvBlockAddRect2(hModel, 0, 0, 4, 2, 0.5, 0);
        ASSERT_NE(rounded, 0u);
        zvPropPutBool(rounded, kRectPropDirCw, clockwise ? 1 : 0);
        ASSERT_EQ(zvRectGetPolyline(rounded, xs, ys, bulges), 8);
        // The shoelace sum gives twice the signed area, of which just the sign is used: negative
        // means clockwise. Leaving out the arcs shrinks the figure slightly but cannot change that
        // sign.
        double area = 0.0;
        for (int i = 0; i < 8; ++i)
            area += xs[i] * ys[(i + 1) % 8] - xs[(i + 1) % 8] * ys[i];
        for (int i = 0; i < 8; ++i) {
            // A bulge is the tangent of a quarter of the arc's angle, so a corner of 90 degrees
            // gives tan(22.5 degrees) = 0.41421356, negative when clockwise. Even points start a
            // corner and odd ones start a straight side with bulge 0.
            EXPECT_NEAR(bulges[i], i % 2 == 0 ? (area < 0 ? -0.41421356 : 0.41421356) : 0.0, 1e-8);
        }
    }
    const ZVHANDLE chamfered = zvBlockAddRect2(hModel, 0, 0, 4, 2, 0.5, 0);
    ASSERT_EQ(zvPropPutBool(chamfered, kRectPropChamfer, 1), 1);
    // A chamfer keeps the two points at each corner, so the count is still 8 and the bulges alone
    // tell it from a rounding.
    ASSERT_EQ(zvRectGetPolyline(chamfered, xs, ys, bulges), 8);
    for (double b : bulges)
        EXPECT_EQ(b, 0.0);
}
