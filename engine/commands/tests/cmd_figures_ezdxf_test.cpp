// The arcs and bulges of the drawing commands against ezdxf: the tangent segments of polylines
// (random vertices and tangents) and the keyword arcs (bulge, height, radius and angle) are turned
// into arcs by ezdxf from their bulges, and must have the same centres, radii and tangents.
// Skipped where Python or ezdxf is missing.
#include "engine/base/tests/python_check.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/commands/cmd_figures.h"
#include "engine/database/db_settings.h"
#include "engine/geometry/ge_angle.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#ifndef _WIN32
namespace {

// Rows: kind, start x y, end x y, bulge, centre x y, radius, start tangent, end tangent.
constexpr const char* kArcCheck = R"(import sys, math
from ezdxf.math import bulge_to_arc, arc_to_bulge, Vec2
def near_angle(a, b):
    d = (a - b) % (2 * math.pi)
    return min(d, 2 * math.pi - d) < 1e-7
bad = []
for row in open(sys.argv[1]):
    w = row.split()
    kind, v = w[0], list(map(float, w[1:]))
    s, e, b = Vec2(v[0], v[1]), Vec2(v[2], v[3]), v[4]
    c, a0, a1, r = bulge_to_arc(s, e, b)
    tol = 1e-7 * (1 + r)
    if math.dist((c.x, c.y), (v[5], v[6])) > tol or abs(r - v[7]) > tol:
        bad.append((kind, 'circle', v, (c.x, c.y, r)))
        continue
    # ezdxf runs its arcs counter-clockwise from a0 to a1; a negative bulge swaps the ends.
    ccw = b > 0
    start_dir = (s - c).angle + (math.pi / 2 if ccw else -math.pi / 2)
    end_dir = (e - c).angle + (math.pi / 2 if ccw else -math.pi / 2)
    if not near_angle(start_dir, v[8]) or not near_angle(end_dir, v[9]):
        bad.append((kind, 'tangent', v, start_dir, end_dir))
    lo, hi = (a0, a1)
    back = arc_to_bulge(c, lo, hi, r)[2]
    if abs(abs(back) - abs(b)) > 1e-7 * (1 + abs(b)):
        bad.append((kind, 'bulge', v, back))
print('ok' if not bad else bad[:5])
)";

void WriteArc(std::ostringstream& data, const char* kind, const CGeArc& arc, double bulge)
{
    const CGePoint s = arc.GetStartPoint();
    const CGePoint e = arc.GetEndPoint();
    const double startTangent = geNormAngle(arc.startAngle + (arc.sweep >= 0.0 ? kGeHalfPi : -kGeHalfPi));
    data << kind << ' ' << s.x << ' ' << s.y << ' ' << e.x << ' ' << e.y << ' ' << bulge << ' ' << arc.centre.x << ' '
         << arc.centre.y << ' ' << arc.radius << ' ' << startTangent << ' ' << arc.GetEndTangent() << '\n';
}

TEST(CmdFiguresEzdxf, TangentSegmentsAndKeywordArcsAreTheArcsEzdxfMakesOfTheirBulges)
{
    const std::string python = testfiles::PythonWith("ezdxf");
    if (python.empty())
        GTEST_SKIP() << "python3 with ezdxf is not installed";
    std::mt19937 random(5502);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    std::uniform_real_distribution<double> turn(0.0, kGeTwoPi);
    std::ostringstream data;
    data.precision(17);
    int rows = 0;
    for (int i = 0; i < 200; ++i) {
        const CGePoint from{coord(random), coord(random)};
        const CGePoint to{coord(random), coord(random)};
        const double tangent = turn(random);
        const CmdTangentSegment segment = cmdTangentSegment(from, tangent, to);
        if (segment.bulge == 0.0)
            continue;
        // The segment's own arc, rebuilt from its start, tangent and end.
        CGeArc arc;
        ASSERT_TRUE(arc.SetSDE(from, tangent, to));
        EXPECT_NEAR(arc.GetBulge(), segment.bulge, 1e-12);
        EXPECT_NEAR(arc.GetEndTangent(), segment.endTangent, 1e-12);
        WriteArc(data, "tangent", arc, segment.bulge);
        ++rows;
    }
    const ZvDrwSettings plain;
    const char16_t* const keywords[] = {u"B=0.3", u"B=-1.7", u"H=4", u"h=-12", u"R=80", u"R=-80", u"A=120", u"A=-45"};
    for (int i = 0; i < 40; ++i) {
        const CGePoint s{coord(random), coord(random)};
        const CGePoint e{coord(random), coord(random)};
        for (const char16_t* keyword : keywords) {
            CGeArc arc;
            if (cmdArcByKeyword(keyword, s, e, plain, arc) != CmdArcKeyword::Built)
                continue;
            WriteArc(data, "keyword", arc, arc.GetBulge());
            ++rows;
        }
    }
    ASSERT_GT(rows, 300);
    EXPECT_EQ(testfiles::RunPython(python, kArcCheck, data.str()), "ok\n");
}

} // namespace
#endif
