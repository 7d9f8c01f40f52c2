// Road plans against an independent layout in Python: each curve integrated from its curvature
// with scipy's Fresnel integrals, its tangent lengths from where its exit meets the entry line,
// and the stations and points along the whole alignment, in both directions of query, for left
// and right turns with and without transitions.
#include "engine/entities/tests/ent_test_support.h"
#include "engine/base/tests/python_check.h"

#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads lines tagged case, v, c, len, pt and dist; a case line must come first, since the others
// go to the latest case. Curvature runs linearly along each piece, so the heading is quadratic in
// the distance and completing the square gives Fresnel integrals; constant curvature takes the
// circle or line formula. For R 100 and a 45 degree left turn the arc ends at (70.71, 29.29), and
// going back along the exit line to y = 0 gives both tangents as 41.42. The negated comparison in
// check makes a NaN count as a mismatch.
constexpr const char* kRPlanScipyScript = R"PY(
import math, sys
from scipy.special import fresnel

def piece(k0, k1, length, u):
    """Point and heading at u along a piece whose curvature runs linearly from k0 to k1, from the
    origin heading along +x."""
    a = (k1 - k0) / (2.0 * length) if length > 0 else 0.0
    h = k0 * u + a * u * u
    if abs(a) < 1e-15:
        if abs(k0) < 1e-15:
            return u, 0.0, 0.0
        return math.sin(k0 * u) / k0, (1 - math.cos(k0 * u)) / k0, h
    t0 = k0 / (2 * a)
    scale = math.sqrt(math.pi / (2 * abs(a)))
    def part(w):
        s, c = fresnel(w / scale)
        return scale * c, scale * s * (1 if a > 0 else -1)
    c1, s1 = part(u + t0)
    c0, s0 = part(t0)
    cx, sy = c1 - c0, s1 - s0
    rot = -a * t0 * t0
    return cx * math.cos(rot) - sy * math.sin(rot), cx * math.sin(rot) + sy * math.cos(rot), h

def curve_pieces(d, r, l1, l2):
    k = (1 if d > 0 else -1) / r
    arc = r * (abs(d) - l1 / (2 * r) - l2 / (2 * r))
    return [(0.0, k, l1), (k, k, arc), (k, 0.0, l2)]

def run(pieces, upto=None):
    """End of a chain of pieces from the origin heading 0 (or the point at upto)."""
    x = y = h = 0.0
    for k0, k1, length in pieces:
        u = length if upto is None else min(length, max(upto, 0.0))
        px, py, ph = piece(k0, k1, length, u)
        x, y, h = x + px * math.cos(h) - py * math.sin(h), y + px * math.sin(h) + py * math.cos(h), h + ph
        if upto is not None:
            upto -= length
            if upto <= 0:
                break
    return x, y, h

def tangents(d, r, l1, l2):
    x, y, h = run(curve_pieces(d, r, l1, l2))
    t = -y / math.sin(h)
    return x + t * math.cos(h), -t

cases = []
for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    if f[0] == "case":
        cases.append({"name": f[1], "v": [], "c": {}, "pt": [], "dist": []})
    elif f[0] == "v":
        cases[-1]["v"].append(tuple(map(float, f[1:])))
    elif f[0] == "c":
        cases[-1]["c"][int(f[1])] = tuple(map(float, f[2:]))
    elif f[0] == "len":
        cases[-1]["len"] = float(f[1])
    elif f[0] == "pt":
        cases[-1]["pt"].append(tuple(map(float, f[1:])))
    elif f[0] == "dist":
        cases[-1]["dist"].append(tuple(map(float, f[1:])))

bad = []
def check(name, what, got, want, tol):
    if not abs(got - want) <= tol:
        bad.append("%s %s: %.9f against %.9f" % (name, what, got, want))

for c in cases:
    v = c["v"]
    n = len(v)
    heading = [math.atan2(v[i + 1][1] - v[i][1], v[i + 1][0] - v[i][0]) for i in range(n - 1)]
    # The elements of the alignment: (station, length, start point, start heading, pieces or None).
    elements = []
    t1 = [0.0] * n
    t2 = [0.0] * n
    turn = [0.0] * n
    for i in range(1, n - 1):
        d = heading[i] - heading[i - 1]
        d = (d + math.pi) % (2 * math.pi) - math.pi
        turn[i] = d
        if v[i][2] > 0 and abs(d) > 0:
            t1[i], t2[i] = tangents(d, v[i][2], v[i][3], v[i][4])
    station = 0.0
    prev = (v[0][0], v[0][1])
    starts = [0.0] * n
    ends = [0.0] * n
    for i in range(1, n):
        th = heading[i - 1]
        ts = (v[i][0] - t1[i] * math.cos(th), v[i][1] - t1[i] * math.sin(th))
        straight = math.hypot(v[i][0] - v[i - 1][0], v[i][1] - v[i - 1][1]) - t2[i - 1] - t1[i]
        elements.append((station, straight, prev, th, None))
        station += straight
        starts[i] = ends[i] = station
        if i < n - 1 and t1[i] > 0:
            pieces = curve_pieces(turn[i], v[i][2], v[i][3], v[i][4])
            total = sum(p[2] for p in pieces)
            elements.append((station, total, ts, th, pieces))
            station += total
            ends[i] = station
            th2 = heading[i]
            prev = (v[i][0] + t2[i] * math.cos(th2), v[i][1] + t2[i] * math.sin(th2))
        else:
            prev = (v[i][0], v[i][1])
    name = c["name"]
    for i, (ct1, ct2, cs, ce) in c["c"].items():
        check(name, "T1 of %d" % i, ct1, t1[i], 1e-4)
        check(name, "T2 of %d" % i, ct2, t2[i], 1e-4)
        check(name, "start station of %d" % i, cs, starts[i], 1e-4)
        check(name, "end station of %d" % i, ce, ends[i], 1e-4)
    check(name, "length", c["len"], station, 1e-4)

    def at(s):
        for st, length, p, th, pieces in elements:
            if s <= st + length + 1e-9:
                u = s - st
                if pieces is None:
                    return p[0] + u * math.cos(th), p[1] + u * math.sin(th), th, 0
                x, y, h = run(pieces, u)
                kind = 1 if pieces[0][1] > 0 else -1
                return p[0] + x * math.cos(th) - y * math.sin(th), p[1] + x * math.sin(th) + y * math.cos(th), th + h, kind
        return None

    for s, x, y, direction, kind in c["pt"]:
        ex, ey, eh, ekind = at(s)
        check(name, "x at %.3f" % s, x, ex, 1e-4)
        check(name, "y at %.3f" % s, y, ey, 1e-4)
        check(name, "direction at %.3f" % s, math.remainder(direction - eh, 2 * math.pi), 0.0, 1e-5)
        check(name, "kind at %.3f" % s, kind, ekind, 0)
    for qx, qy, s, station_found, offset in c["dist"]:
        ex, ey, eh, ekind = at(station_found)
        # The station is measured along the drawn line, whose chords turn by up to about two
        # degrees: a point off the line finds its foot that much along, times its offset.
        check(name, "offset of (%.3f, %.3f)" % (qx, qy), offset, math.hypot(qx - ex, qy - ey), 0.02)
        check(name, "station of (%.3f, %.3f)" % (qx, qy), station_found, s, 0.005 + 0.02 * offset)
print("\n".join(bad[:20]) if bad else "ok")
)PY";

// One alignment to lay out. curves[i] belongs to points[i + 1], because the first and last points
// are ends and take no curve, so there are two fewer curves than points.
struct RPlanScipyCase {
    const char* name;
    std::vector<CGePoint> points;
    // Per inner vertex: R, L1, L2 (R 0 for none).
    std::vector<std::array<double, 3>> curves;
};

class RPlanScipyTest : public EntDrawingTest {
protected:
    RPlanScipyTest() { annRegisterClasses(); }
};

// Lays out every case with the engine, writes what it stored and answered as text, and lets the
// script work out the same values from the vertices, radii and transition lengths alone. The
// engine's tangents and stations are only compared, never used as input to the script's layout.
TEST_F(RPlanScipyTest, StationsTangentsAndQueriesFollowTheFresnelIntegrals)
{
    // An empty result means no usable Python, and the skip leaves the test before any plan is
    // made.
    const std::string python = testfiles::PythonWith("scipy.special");
    if (python.empty())
        GTEST_SKIP() << "python3 with scipy is not installed";
    // The transitions must leave some arc: left-transitions turns 0.675 radians, of which 30/240
    // and 45/240 go to the transitions, so the arc is 120 * 0.362, about 43.5 long. The reverse
    // curves go left, right, left. In straight-through the first inner vertex has a radius but no
    // turn, so the script gives it no tangents and no curve, while the second is a bare corner.
    const std::vector<RPlanScipyCase> cases{
        {"left-plain", {{0, 0}, {100, 0}, {200, 100}}, {{100, 0, 0}}},
        {"right-plain", {{0, 0}, {100, 0}, {200, -100}}, {{100, 0, 0}}},
        {"left-transitions", {{0, 0}, {150, 0}, {300, 120}}, {{120, 30, 45}}},
        {"right-transitions", {{0, 0}, {200, 0}, {350, -150}}, {{150, 40, 20}}},
        {"entry-only", {{10, 20}, {160, -30}, {260, 90}}, {{90, 35, 0}}},
        {"reverse-curves",
         {{0, 0}, {200, 0}, {350, 100}, {550, 60}, {700, 150}},
         {{150, 30, 40}, {200, 40, 40}, {100, 0, 25}}},
        {"straight-through", {{0, 0}, {100, 50}, {200, 100}, {300, 60}}, {{100, 10, 10}, {0, 0, 0}}},
    };
    std::ostringstream data;
    // 17 significant digits carry a double through text unchanged, so the script's tolerances
    // measure the layout and not the printing.
    data.precision(17);
    for (const RPlanScipyCase& c : cases) {
        ZvDbRPlan* plan = annNewRPlan(*model);
        for (const CGePoint& p : c.points)
            plan->AddVertex(p, 0, 0, 0);
        plan->Update();
        // The vertices are added with zeros first; the curve for entry i goes to vertex i + 1,
        // past the starting point.
        for (size_t i = 0; i < c.curves.size(); ++i)
            ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(static_cast<int32_t>(i + 1)), c.curves[i][0], c.curves[i][1],
                                       c.curves[i][2]))
                << c.name << " " << i;
        ASSERT_TRUE(plan->IsValid()) << c.name;
        data << "case " << c.name << "\n";
        int32_t i = 0;
        // Stations where a straight, transition or arc meets the next. For left-plain they are
        // 58.58 and 137.12, each twice, since its transitions have no length.
        std::vector<double> bounds;
        // Near a sharp corner a point off the line may lie nearer the other leg.
        std::vector<double> corners;
        // i counts along with the chain, and the script numbers the v lines the same way, so each
        // c line finds its vertex.
        for (const ZvRPlanRec* v = plan->FirstVertex(); v; v = v->NextRec(), ++i) {
            data << "v " << v->point.x << " " << v->point.y << " " << v->radius << " " << v->entryLength << " "
                 << v->exitLength << "\n";
            data << "c " << i << " " << v->T1() << " " << v->T2() << " " << v->startStation << " " << v->endStation
                 << "\n";
            for (const double b : {v->startStation, v->startStation + v->entryLength,
                                   v->endStation - v->exitLength, v->endStation})
                bounds.push_back(b);
            // Only inner vertices count: the two ends have no second leg for a foot to land on.
            if (v->PrevRec() && v->NextRec() && !v->HasCurve())
                corners.push_back(v->startStation);
        }
        data << "len " << plan->Length() << "\n";
        const int samples = 41;
        for (int k = 0; k < samples; ++k) {
            // Samples run from 0.5 to half a unit before the end, so rounding cannot push a query
            // off the alignment. For left-plain, 237.12 long, the 41 samples lie about 5.9 apart.
            const double s = 0.5 + (plan->Length() - 1.0) * k / (samples - 1);
            // At a joint the kind jumps between 0 and 1 or -1 and the script compares it exactly,
            // so the smallest rounding of a station could choose the other piece.
            const bool nearBound =
                std::any_of(bounds.begin(), bounds.end(), [&](double b) { return std::fabs(s - b) < 0.01; });
            if (nearBound)
                continue;
            CGePoint p;
            double direction = 0;
            int32_t kind = 0;
            // The direction is in radians and compared modulo a full turn; kind is 1 on a left
            // curve, -1 on a right one and 0 on a straight.
            ASSERT_TRUE(plan->GetPointAt(s, p, direction, kind)) << c.name << " " << s;
            data << "pt " << s << " " << p.x << " " << p.y << " " << direction << " " << kind << "\n";
            // The other way: a point off the alignment on either side finds its station again.
            if (std::any_of(corners.begin(), corners.end(), [&](double b) { return std::fabs(s - b) < 10; }))
                continue;
            // Adding a quarter turn points left, so 7.5 lies left of the alignment and -4 right.
            // Both are far below the smallest radius, 90, so the foot stays clear of the curve
            // centres. At the bare corner, turning about 48.4 degrees, the other leg can be nearer
            // only within 7.5 * tan(24.2), about 3.4, of the vertex, well inside the 10 left out
            // above.
            for (const double off : {7.5, -4.0}) {
                CGePoint q;
                gePolarPoint(p, direction + std::numbers::pi / 2, off, q);
                CGePoint foot;
                double station = 0;
                double offset = 0;
                ASSERT_TRUE(plan->GetDistance(q, foot, station, offset));
                // Both stations are written: s, from which the point was set off, and the one
                // found. The script measures the offset from its own point at the found station,
                // then allows the two stations to differ by 0.005 + 0.02 * offset, which is 0.155
                // for an offset of 7.5.
                data << "dist " << q.x << " " << q.y << " " << s << " " << station << " " << offset << "\n";
            }
        }
    }
    // One Python run checks all the cases together. It prints ok and a newline, or up to 20
    // mismatches with their case names, which the failed comparison then shows.
    EXPECT_EQ(testfiles::RunPython(python, kRPlanScipyScript, data.str()), "ok\n");
}

} // namespace
