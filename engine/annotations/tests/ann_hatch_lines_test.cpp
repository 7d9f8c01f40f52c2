// Hatch line generation: the dash walker, the scale guard, line families inside loops checked
// against an independent clip (shapely), the area by nesting, and the families that give nothing.
#include "engine/annotations/ann_hatch_lines.h"
#include "engine/base/tests/python_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Loops are stored flat: the points of all of them end to end, with one count per loop in sizes.
// Two squares give eight points and sizes {4, 4}, so the second loop starts at index 4. The order
// of the two vectors must stay in step, which is why loops are added only through Loop.
struct Shape {
    std::vector<CGePoint> points;
    std::vector<uint32_t> sizes;

    // The loop is taken by value, so reversing it leaves the caller's points alone. The closing
    // point is not repeated: the last point joins back to the first.
    void Loop(std::vector<CGePoint> loop, bool reverse = false)
    {
        if (reverse)
            std::reverse(loop.begin(), loop.end());
        sizes.push_back(static_cast<uint32_t>(loop.size()));
        points.insert(points.end(), loop.begin(), loop.end());
    }
    ZvHatchLoops Loops() const { return {points, sizes}; }
    // Needs at least one point, since the box starts from points[0] and grows from there.
    CGeRect Box() const
    {
        CGeRect r{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const CGePoint& p : points)
            r = {std::min(r.left, p.x), std::min(r.bottom, p.y), std::max(r.right, p.x), std::max(r.top, p.y)};
        return r;
    }
};

// Runs counter-clockwise from the lower left corner, so passing reverse to Shape::Loop makes it
// clockwise.
std::vector<CGePoint> Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// An empty dash list stands for a continuous line. Positive entries are dashes, negative ones gaps
// and 0 a dot.
ZvHatchLineDef Family(double angleDegrees, double spacing, std::vector<double> dashes = {})
{
    ZvHatchLineDef def;
    def.angle = angleDegrees * std::numbers::pi / 180.0;
    def.offsetY = spacing;
    def.dashCount = static_cast<uint16_t>(dashes.size());
    for (size_t i = 0; i < dashes.size(); ++i)
        def.dashes[i] = dashes[i];
    // Called last, once the dashes and their count are in place.
    def.ComputeLength();
    return def;
}

// The crossings buffer and the result are new on each call, so nothing carries over from one
// family to the next.
std::vector<ZvHatchDash> Generate(const Shape& shape, const ZvHatchLineDef& line, double scale = 1.0,
                                  double angle = 0.0)
{
    std::vector<CGePoint> crossings;
    std::vector<ZvHatchDash> out;
    annHatchGenerateFamily(line, scale, angle, shape.Loops(), shape.Box(), crossings, out);
    return out;
}

// The phase tells how far into the pattern the segment starts, and whole periods drop out. For {1,
// -1} the period is 2, so phase 3.5 starts 1.5 in, with 0.5 of the gap left: the first dash runs
// from 0.5 to 1.5 and the next, from 2.5, is cut at the segment's end at 3. In the {0, -1} case a
// dot would fall exactly on the segment's start, and none is expected there.
TEST(HatchDashWalker, DashesGapsDotsAndPhaseFallAlongTheSegment)
{
    struct Case {
        std::vector<double> dashes;
        double phase;
        double length;
        std::vector<std::pair<double, double>> want; // positions along the segment
    };
    const Case cases[] = {
        {{1, -1}, 2, 4.5, {{0, 1}, {2, 3}, {4, 4.5}}},
        {{1, -1}, 2.5, 4.0, {{0, 0.5}, {1.5, 2.5}, {3.5, 4}}},
        {{1, -1}, 3.5, 3.0, {{0.5, 1.5}, {2.5, 3}}},
        {{0, -1}, 2, 2.5, {{1, 1}, {2, 2}}},
        {{2, 0, -1}, 3, 6.0, {{0, 2}, {2, 2}, {3, 5}, {5, 5}}},
        {{-1, 1}, 2, 1.5, {{1, 1.5}}},
    };
    for (const Case& c : cases) {
        std::vector<ZvHatchDash> out;
        const CGePoint a{1, 1};
        // The direction (0.6, 0.8) has length 1, so a position t along the segment lies at (1 +
        // 0.6t, 1 + 0.8t). A slanted segment also shows up a mix-up of x and y.
        const CGePoint b{1 + c.length * 0.6, 1 + c.length * 0.8};
        annHatchAddDashes(c.dashes, c.phase, a, b, out);
        ASSERT_EQ(out.size(), c.want.size()) << c.phase;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].first.x, 1 + c.want[i].first * 0.6, 1e-12);
            EXPECT_NEAR(out[i].first.y, 1 + c.want[i].first * 0.8, 1e-12);
            EXPECT_NEAR(out[i].second.x, 1 + c.want[i].second * 0.6, 1e-12);
            EXPECT_NEAR(out[i].second.y, 1 + c.want[i].second * 0.8, 1e-12);
            EXPECT_EQ(out[i].dot, c.want[i].first == c.want[i].second);
        }
    }
    // Dashes that are all 0, a phase that is no number: nothing, and the walk ends.
    std::vector<ZvHatchDash> out;
    annHatchAddDashes(std::vector<double>{0, 0, 0}, 1.0, {0, 0}, {5, 0}, out);
    // Both calls append to the same vector, so the one check below covers them both.
    annHatchAddDashes(std::vector<double>{1, -1}, NAN, {0, 0}, {5, 0}, out);
    EXPECT_TRUE(out.empty());
}

TEST(HatchScaleGuard, TheScaleKeepsThePatternBetweenItsPeriodLimits)
{
    const CGeRect box{0, 0, 100, 50};
    // For this box and a pattern size of 1 the scale is held between 0.02 and 1000: at the lower
    // limit 5000 periods fit across the width of 100, at the upper one a period is ten widths
    // long.
    EXPECT_DOUBLE_EQ(annHatchGuardScale(0.001, box, 1.0), 0.02);
    EXPECT_DOUBLE_EQ(annHatchGuardScale(2000.0, box, 1.0), 1000.0);
    EXPECT_DOUBLE_EQ(annHatchGuardScale(3.0, box, 1.0), 3.0);
    // A size of 0 or values that are no numbers leave the scale.
    EXPECT_EQ(annHatchGuardScale(3.0, box, 0.0), 3.0);
    EXPECT_EQ(annHatchGuardScale(3.0, CGeRect{0, 0, INFINITY, 1}, 1.0), 3.0);
    EXPECT_EQ(annHatchGuardScale(3.0, box, NAN), 3.0);
}

TEST(HatchFamily, ASquareGivesOneLinePerRowAndAnIslandSplitsTheRowsItCrosses)
{
    Shape square;
    square.Loop(Square(0, 0, 10));
    const auto plain = Generate(square, Family(0, 1));
    // Rows lie at heights 0 to 9, each lifted slightly by the perturbation. The row at 10 is
    // lifted past the top edge, which leaves ten and not eleven.
    ASSERT_EQ(plain.size(), 10u);
    for (const ZvHatchDash& d : plain) {
        // The smaller and larger x are compared because the direction in which a dash runs is not
        // part of the check.
        EXPECT_NEAR(std::min(d.first.x, d.second.x), 0.0, 1e-3);
        EXPECT_NEAR(std::max(d.first.x, d.second.x), 10.0, 1e-3);
    }
    Shape holed = square;
    holed.Loop(Square(3, 3, 4), true);
    const auto split = Generate(holed, Family(0, 1));
    size_t across = 0;
    for (const ZvHatchDash& d : split)
        if (d.box.top > 3 && d.box.bottom < 7)
            ++across;
    // Rows 3 to 6 (just above the island's bottom edge by the perturbation) cross it.
    EXPECT_EQ(split.size(), 10u + 4u);
    // Each of the four crossing rows falls into a left and a right piece, giving eight. With the
    // six whole rows that makes the fourteen above.
    EXPECT_EQ(across, 8u);
}

TEST(HatchFamily, FamiliesThatCannotAdvanceGiveNothing)
{
    Shape square;
    square.Loop(Square(0, 0, 10));
    EXPECT_TRUE(Generate(square, Family(0, 0)).empty()) << "spacing 0";
    EXPECT_TRUE(Generate(square, Family(0, NAN)).empty());
    EXPECT_TRUE(Generate(square, Family(0, 1, {0, 0})).empty()) << "all dashes 0";
    EXPECT_TRUE(Generate(square, Family(0, 1), INFINITY).empty());
    EXPECT_FALSE(Generate(square, Family(0, 1, {0})).empty()) << "one dot is a continuous line";
}

// A comb whose teeth a scan line crosses far more than sixty times.
Shape Comb(int teeth)
{
    // Tooth i fills x from 2i + 1 to 2i + 2 and y from 0 to 10, on a base strip from y -1 to 0.
    // With 45 teeth a level line through them meets 90 edges, and the area is 450 + 91 = 541.
    std::vector<CGePoint> loop{{0, 0}};
    for (int i = 0; i < teeth; ++i) {
        loop.push_back({2.0 * i + 1.0, 0});
        loop.push_back({2.0 * i + 1.0, 10});
        loop.push_back({2.0 * i + 2.0, 10});
        loop.push_back({2.0 * i + 2.0, 0});
    }
    loop.push_back({2.0 * teeth + 1.0, 0});
    loop.push_back({2.0 * teeth + 1.0, -1});
    loop.push_back({0, -1});
    Shape s;
    s.Loop(loop);
    return s;
}

// Every dash inside its shape, and the dashes' length times the spacing near the shape's area:
// checked by shapely on random angles over a concave comb, a square with an island of either
// orientation and a notched polygon.
TEST(HatchFamily, DashesStayInsideTheirShapeAsAnIndependentClipSays)
{
    const std::string python = testfiles::PythonWith("shapely");
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    std::vector<Shape> shapes;
    shapes.push_back(Comb(45));
    // Each of these two shapes has one island running with the outer loop and one against it, so a
    // fill that relied on orientation would fail in both.
    for (const bool reverse : {false, true}) {
        Shape s;
        s.Loop(Square(0, 0, 20));
        s.Loop(Square(5, 5, 6), reverse);
        s.Loop(Square(13, 2, 4), !reverse);
        shapes.push_back(s);
    }
    Shape notch;
    notch.Loop({{0, 0}, {30, 0}, {30, 20}, {20, 20}, {15, 5}, {10, 20}, {0, 20}});
    shapes.push_back(notch);

    std::ostringstream data;
    // Seventeen significant digits bring a double back unchanged, so the script sees the very
    // coordinates that were generated.
    data.precision(17);
    std::mt19937 random(67);
    std::uniform_real_distribution<double> angles(0.0, 360.0);
    int cases = 0;
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 6; ++round) {
            // The first round is level, so that rows run parallel to the shapes' straight edges,
            // where touching a vertex or an edge is most likely. The seed is fixed, so the other
            // angles repeat from run to run.
            const double angle = round == 0 ? 0.0 : angles(random);
            const double spacing = 0.25;
            const auto dashes = Generate(shape, Family(angle, spacing));
            data << "case " << spacing << ' ' << dashes.size() << '\n';
            size_t first = 0;
            for (const uint32_t size : shape.sizes) {
                data << "loop";
                for (uint32_t i = 0; i < size; ++i)
                    data << ' ' << shape.points[first + i].x << ' ' << shape.points[first + i].y;
                data << '\n';
                first += size;
            }
            for (const ZvHatchDash& d : dashes)
                data << "dash " << d.first.x << ' ' << d.first.y << ' ' << d.second.x << ' ' << d.second.y << '\n';
            ++cases;
        }
    }
    // Symmetric difference applies the even-odd rule loop by loop. Growing the shape by 1e-6
    // allows for rounding at dash ends. Containment catches dashes that stick out, and the area
    // within 5 percent catches missing or doubled ones. A failure prints the case index: with six
    // rounds per shape, index 13 is round 1 of the third shape.
    const std::string script = R"(import sys
from shapely.geometry import Polygon, LineString
cases, c = [], None
for row in open(sys.argv[1]):
    w = row.split()
    if w[0] == 'case':
        c = {'spacing': float(w[1]), 'n': int(w[2]), 'loops': [], 'dashes': []}
        cases.append(c)
    elif w[0] == 'loop':
        v = list(map(float, w[1:]))
        c['loops'].append(Polygon(list(zip(v[0::2], v[1::2]))))
    else:
        v = list(map(float, w[1:]))
        c['dashes'].append(LineString([(v[0], v[1]), (v[2], v[3])]))
bad = []
for i, c in enumerate(cases):
    shape = c['loops'][0]
    for hole in c['loops'][1:]:
        shape = shape.symmetric_difference(hole)
    grown = shape.buffer(1e-6)
    outside = [d for d in c['dashes'] if not grown.contains(d)]
    covered = sum(d.length for d in c['dashes']) * c['spacing']
    if outside or abs(covered - shape.area) > 0.05 * shape.area:
        bad.append((i, len(outside), covered, shape.area))
print('ok' if not bad else bad)
)";
    EXPECT_EQ(testfiles::RunPython(python, script, data.str()), "ok\n") << cases << " cases";
}

TEST(HatchArea, IslandsAreTakenAwayWhateverTheirOrientation)
{
    for (const bool reverse : {false, true}) {
        Shape s;
        s.Loop(Square(0, 0, 10));
        s.Loop(Square(2, 2, 2), reverse);
        s.Loop(Square(6, 6, 3), !reverse);
        // An island inside an island is hatched again.
        s.Loop(Square(6.5, 6.5, 1), reverse);
        // The innermost square lies two loops deep, so its area is added back: 100 - 4 - 9 + 1 =
        // 88.
        EXPECT_DOUBLE_EQ(annHatchArea(s.Loops()), 100.0 - 4.0 - 9.0 + 1.0) << reverse;
    }
    // Loops of fewer than three points count nothing and do not shift the loops after them.
    Shape s;
    s.Loop(Square(0, 0, 2));
    // These two points take indices 4 and 5. If the skipped loop did not move the start forward,
    // the last square would be read from index 4 instead of 6 and its area would come out wrong.
    s.Loop({{50, 50}, {60, 60}});
    s.Loop(Square(10, 10, 3));
    EXPECT_DOUBLE_EQ(annHatchArea(s.Loops()), 4.0 + 9.0);
    EXPECT_EQ(annHatchArea({}), 0.0);
}

} // namespace
