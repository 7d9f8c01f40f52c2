// The two-point fit of the image position command against shapely's affine transforms: the move,
// then the scale and the turn about target point 1, carry the source points onto the target
// points for random points. Skipped where Python or shapely is missing.
#include "engine/base/tests/python_check.h"
#include "engine/commands/cmd_place_figures.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#ifndef _WIN32
namespace {

// Rows: source 1, source 2, target 1, target 2 (x y each), move x y, scale, angle.
constexpr const char* kPlaceFitCheck = R"(import sys, math
from shapely.geometry import LineString, Point
from shapely import affinity
bad = []
for row in open(sys.argv[1]):
    v = list(map(float, row.split()))
    line = LineString([(v[0], v[1]), (v[2], v[3])])
    t1 = Point(v[4], v[5])
    moved = affinity.translate(line, v[8], v[9])
    scaled = affinity.scale(moved, v[10], v[10], origin=t1)
    turned = affinity.rotate(scaled, v[11], origin=t1, use_radians=True)
    (ax, ay), (bx, by) = turned.coords
    size = 1 + abs(v[10]) * 100
    if math.dist((ax, ay), (v[4], v[5])) > 1e-9 * size or math.dist((bx, by), (v[6], v[7])) > 1e-9 * size:
        bad.append((v, turned.coords[:]))
print('ok' if not bad else bad[:3])
)";

TEST(CmdPlaceShapely, TwoPointFitsCarryTheSourcePointsOntoTheTargets)
{
    const std::string python = testfiles::PythonWith("shapely");
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    std::mt19937 random(7912);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    std::ostringstream data;
    data.precision(17);
    int rows = 0;
    for (int i = 0; i < 300; ++i) {
        const CGePoint s1{coord(random), coord(random)};
        const CGePoint s2{coord(random), coord(random)};
        const CGePoint t1{coord(random), coord(random)};
        const CGePoint t2{coord(random), coord(random)};
        const auto fit = cmdTwoPointFit(s1, s2, t1, t2);
        ASSERT_TRUE(fit);
        data << s1.x << ' ' << s1.y << ' ' << s2.x << ' ' << s2.y << ' ' << t1.x << ' ' << t1.y << ' ' << t2.x << ' '
             << t2.y << ' ' << fit->move.x << ' ' << fit->move.y << ' ' << fit->scale << ' ' << fit->angle << '\n';
        ++rows;
    }
    ASSERT_EQ(rows, 300);
    EXPECT_EQ(testfiles::RunPython(python, kPlaceFitCheck, data.str()), "ok\n");
}

} // namespace
#endif
