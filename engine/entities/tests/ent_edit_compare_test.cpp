// Trim and break of random polylines checked against independent computations in Python:
// shapely splits the same polyline by the same edges, and ezdxf turns the bulges of the pieces
// back into arcs. Skipped where Python or the libraries are missing.
#include "ent_test_support.h"

#include "engine/base/tests/python_check.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_regen.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
namespace {

using testfiles::PythonWith;
using testfiles::RunPython;

// Fixture for tests that check an edit against Python. A test builds random polylines, runs the
// edit on them, writes the original and its pieces as text rows, and after the last round hands
// all the rows to a single script. The script works out the expected result on its own and prints
// ok, or the list of mismatches.
class EditCompare : public EntDrawingTest {
protected:
    // The edit leaves the replaced polyline in the list, flagged as deleted, so the walk skips
    // deleted entities as well as the one passed in. The type code test drops the cutting lines
    // and makes the static_cast valid.
    std::vector<ZvDbPolyline*> NewPolylines(ZvDbEntity* except) const
    {
        std::vector<ZvDbPolyline*> out;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (e != except && !e->IsDeleted() && e->TypeCode() == kEntTypePolyline)
                out.push_back(static_cast<ZvDbPolyline*>(e));
        return out;
    }
};

TEST_F(EditCompare, TrimLeavesWhatShapelyLeavesOfTheSplitPolyline)
{
    const std::string python = PythonWith("shapely");
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    // A fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may map the same raw numbers differently in another one.
    std::mt19937 random(5701);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    std::ostringstream data;
    // 17 significant digits carry a double through text and back without loss, so the script's
    // tolerance measures the edit and not the printing.
    data.precision(17);
    int cases = 0;
    for (int round = 0; round < 40; ++round) {
        // NewPolylines takes whatever live polylines it finds, so those of the last round must be
        // gone first.
        model->ClearEntities();
        ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
        // Rising in x, so that the polyline does not cross itself: shapely would split it there.
        for (int i = 0; i < 6; ++i)
            p->AddVertex({5.0 + 18.0 * i + coord(random) / 10.0, coord(random)}, 0.0, 0.0, 0.0);
        // Vertex i has its x between 5 + 18i and 15 + 18i, so the first lies in 5 to 15 and the
        // second in 23 to 33. Neighbours are at least 8 apart and no segment has zero length.
        p->EndConstruction();
        std::vector<ZvDbLine*> edges;
        // The vertices have y from 0 to 100, so an edge from y = -10 to y = 110 passes the whole
        // height of the polyline, mostly at a slant.
        for (int i = 0; i < 3; ++i)
            edges.push_back(entAddLine(*model, {coord(random), -10}, {coord(random), 110}));
        // TrimEntity cuts with the selected entities, so the selection must hold the three edges
        // and nothing else.
        model->Unselect();
        for (ZvDbLine* e : edges)
            model->SelectEnt(*e, true);
        // The pick: a point on a random segment.
        const int seg = std::uniform_int_distribution<int>(0, 4)(random);
        // The pick stays at least 5% of the segment away from its vertices.
        const double f = std::uniform_real_distribution<double>(0.05, 0.95)(random);
        const CGePoint a = p->Vertex(seg)->point;
        const CGePoint b = p->Vertex(seg + 1)->point;
        const CGePoint pick{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        // Copied before the trim, because the script needs the polyline as it was.
        std::vector<CGePoint> outline;
        for (int32_t i = 0; i < p->VertexCount(); ++i)
            outline.push_back(p->Vertex(i)->point);
        if (!model->TrimEntity(*p, pick))
            continue;
        const std::vector<ZvDbPolyline*> pieces = NewPolylines(p);
        double kept = 0.0;
        for (const ZvDbPolyline* piece : pieces)
            kept += piece->CalcLength();
        // The case row must come first: the script opens a new record on it and adds the line and
        // edge rows that follow to that record.
        data << "case " << pieces.size() << ' ' << kept << ' ' << pick.x << ' ' << pick.y << '\n';
        data << "line";
        for (const CGePoint& q : outline)
            data << ' ' << q.x << ' ' << q.y;
        data << '\n';
        for (const ZvDbLine* e : edges)
            data << "edge " << e->start.x << ' ' << e->start.y << ' ' << e->end.x << ' ' << e->end.y << '\n';
        ++cases;
    }
    // Refused trims write no case, so this keeps the test from passing on too few of them.
    ASSERT_GT(cases, 20);
    // The split part nearest the pick is the one the trim should have removed, so the kept length
    // is the total less that part. What remains on either side stays in one piece even where other
    // edges cross it. With four parts and the pick in the second, two pieces are expected; with
    // the pick in the first or last, one.
    const std::string script = R"(import sys
from shapely.geometry import LineString, MultiLineString, Point
from shapely.ops import split
bad = []
def check(c):
    line = LineString(c['line'])
    parts = list(split(line, MultiLineString(c['edges'])).geoms)
    pick = Point(c['pick'])
    i = min(range(len(parts)), key=lambda k: parts[k].distance(pick))
    want_len = line.length - parts[i].length
    want_n = 1 if i in (0, len(parts) - 1) else 2
    if abs(want_len - c['kept']) > 1e-6 * line.length or want_n != c['n']:
        bad.append((c['idx'], c['kept'], want_len, c['n'], want_n))
cases, c = [], None
for row in open(sys.argv[1]):
    w = row.split()
    if w[0] == 'case':
        c = {'idx': len(cases), 'n': int(w[1]), 'kept': float(w[2]), 'pick': (float(w[3]), float(w[4])), 'edges': []}
        cases.append(c)
    elif w[0] == 'line':
        v = list(map(float, w[1:]))
        c['line'] = list(zip(v[0::2], v[1::2]))
    else:
        v = list(map(float, w[1:]))
        c['edges'].append([(v[0], v[1]), (v[2], v[3])])
for c in cases:
    check(c)
print('ok' if not bad else bad)
)";
    EXPECT_EQ(RunPython(python, script, data.str()), "ok\n");
}

TEST_F(EditCompare, BrokenBulgesLieOnTheArcsEzdxfMakesOfTheOriginal)
{
    const std::string python = PythonWith("ezdxf");
    if (python.empty())
        GTEST_SKIP() << "python3 with ezdxf is not installed";
    std::mt19937 random(1802);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    // A bulge is the tangent of a quarter of the sweep, so 2 stands for about 254 degrees and the
    // range covers arcs well beyond a half circle, in both directions.
    std::uniform_real_distribution<double> bulge(-2.0, 2.0);
    std::ostringstream data;
    data.precision(17);
    for (int round = 0; round < 30; ++round) {
        model->ClearEntities();
        // Odd rounds are closed, so the bulge of the last vertex then shapes the segment back to
        // the first.
        ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, round % 2 == 1, nullptr);
        for (int i = 0; i < 5; ++i)
            p->AddVertex({coord(random), coord(random)}, bulge(random), 0.0, 0.0);
        p->EndConstruction();
        // Break points on the curve.
        CGePolyline curve;
        p->GetCurve(curve, kRegenStepNone);
        std::vector<CGePoint> points;
        // Takes the curve points 11, 48, 85 and so on, so the start of the curve is never a break
        // point.
        int k = 0;
        for (const CGeVertex* v = curve.FirstVertex(); v; v = v->NextVertex(), ++k)
            if (k % 37 == 11)
                points.push_back(v->point);
        // A row holds the tag, the closed flag and then x, y and bulge of the vertices; the script
        // reads the numbers after the flag in threes.
        const auto write = [&](const char* tag, const ZvDbPolyline& q) {
            data << tag << ' ' << (q.IsPlineClosed() ? 1 : 0);
            for (int32_t i = 0; i < q.VertexCount(); ++i)
                data << ' ' << q.Vertex(i)->point.x << ' ' << q.Vertex(i)->point.y << ' ' << q.Vertex(i)->value;
            data << '\n';
        };
        // Written before the break, while the polyline is still whole; its pieces must follow it,
        // since the script checks a record when the next whole row arrives.
        write("whole", *p);
        ASSERT_TRUE(model->BreakEntity(*p, points, 1e-6)) << round;
        for (const ZvDbPolyline* piece : NewPolylines(p))
            write("piece", *piece);
    }
    // Two checks per polyline: the pieces' lengths add up to the original's, and an arc in a piece
    // has the centre and radius of some arc of the original. An arc's length is r * 4 *
    // atan(|bulge|), so a bulge of 1 gives pi * r, a half circle. The last finish call is needed
    // because no whole row follows the last record.
    const std::string script = R"(import sys, math
from ezdxf.math import bulge_to_arc, Vec2
def segments(w):
    closed, v = int(w[1]), list(map(float, w[2:]))
    pts = [(v[i], v[i + 1], v[i + 2]) for i in range(0, len(v), 3)]
    if closed:
        pts.append(pts[0])
    out = []
    for a, b in zip(pts, pts[1:]):
        if abs(a[2]) < 1e-12:
            out.append((None, math.dist(a[:2], b[:2])))
        else:
            c, s, e, r = bulge_to_arc(Vec2(a[0], a[1]), Vec2(b[0], b[1]), a[2])
            out.append(((c.x, c.y, r), r * 4 * abs(math.atan(a[2]))))
    return out
bad, whole, pieces = [], None, []
def finish():
    if whole is None:
        return
    circles = [s[0] for s in whole if s[0]]
    total = sum(s[1] for s in whole)
    got = sum(s[1] for p in pieces for s in p)
    if abs(total - got) > 1e-6 * total:
        bad.append(('length', total, got))
    for p in pieces:
        for circ, _ in p:
            if circ and not any(math.dist(circ[:2], o[:2]) < 1e-6 * (1 + o[2]) and abs(circ[2] - o[2]) < 1e-6 * (1 + o[2]) for o in circles):
                bad.append(('circle', circ))
for row in open(sys.argv[1]):
    w = row.split()
    if w[0] == 'whole':
        finish()
        whole, pieces = segments(w), []
    else:
        pieces.append(segments(w))
finish()
print('ok' if not bad else bad[:5])
)";
    EXPECT_EQ(RunPython(python, script, data.str()), "ok\n");
}

} // namespace
#endif
