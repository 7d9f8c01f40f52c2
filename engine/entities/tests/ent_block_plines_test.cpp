// The block operations that need real polylines and rectangles: the last open polyline that the
// polyline commands continue, and the display polylines cut at a turned clipping rectangle,
// compared with the clipping of python3-shapely.
#include "ent_test_support.h"

#include "engine/base/tests/testfiles.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds polylines and rectangles in the fixture's model block and checks two queries on that
// block: which open polyline is found last, and which pieces are left of the display polylines
// after a clip. The clip check makes two passes. The first builds random cases, writes their
// display polylines to a text file and keeps the block's own lengths and piece counts. The second
// runs Python once over the whole file and reads its answers in the same order, so the position in
// the output is what ties an answer to its case.
class EntBlockPlines : public EntDrawingTest {
protected:
    ZvDbPolyline* Pline(const std::vector<CGePoint>& points, bool closed)
    {
        ZvDbPolyline* p = entNewPolyline(*model);
        p->SetPointArray(points, closed);
        p->Update();
        return p;
    }
};

TEST_F(EntBlockPlines, TheLastLiveOpenPolylineOfTwoVerticesOrMoreIsContinued)
{
    const std::vector<CGePoint> two{{0, 0}, {1, 0}};
    const std::vector<CGePoint> three{{0, 0}, {1, 0}, {1, 1}};
    struct Case {
        const char* what;
        // Builds the block; returns the polyline expected, or null.
        std::function<ZvDbEntity*()> build;
    };
    // The builders run inside the loop, after the block is emptied, so entities of one case can't
    // answer for another. The result is compared by address: an equal-looking polyline is not
    // enough.
    const Case cases[] = {
        {"an empty block", []() -> ZvDbEntity* { return nullptr; }},
        {"a line after the open polyline",
         [&]() -> ZvDbEntity* {
             ZvDbEntity* open = Pline(two, false);
             entAddLine(*model, {0, 0}, {5, 5});
             return open;
         }},
        {"a closed one after it",
         [&]() -> ZvDbEntity* {
             ZvDbEntity* open = Pline(three, false);
             Pline(three, true);
             return open;
         }},
        {"an erased one after it",
         [&]() -> ZvDbEntity* {
             ZvDbEntity* open = Pline(two, false);
             // Setting the flag leaves the polyline in the block's list, so the search has to look
             // at the flag and go on to the one before.
             Pline(two, false)->flags |= kEntFlagDeleted;
             return open;
         }},
        {"only closed ones", [&]() -> ZvDbEntity* {
             Pline(three, true);
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->ClearEntities();
        ZvDbEntity* expected = c.build();
        EXPECT_EQ(model->FindLastOpenPolyline(), expected);
    }
    // One vertex left is nothing to continue.
    model->ClearEntities();
    // The vertex count is asserted first, so the null result rests on a polyline of exactly one
    // vertex and not on a vertex that was never stored.
    ZvDbPolyline* single = entNewPolyline(*model);
    single->AddVertex({0, 0}, 0.0, 0.0, 0.0);
    ASSERT_EQ(single->VertexCount(), 1);
    EXPECT_EQ(model->FindLastOpenPolyline(), nullptr);
}

#ifndef _WIN32
// A python3 that has shapely, or empty.
std::string ShapelyPython()
{
    // The name found through the path is tried first, then the fixed location, because the first
    // may be a Python without the module. The exit status of the import decides.
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(python) + " -c 'import shapely' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    return {};
}

// The length of a polyline's segments.
double PlineLength(const CGePolyline& p)
{
    // Adds straight distances between neighbours. A list of no vertices or one gives 0, and the
    // side that closes a closed polyline is not counted, so callers need open ones.
    double length = 0.0;
    for (const CGeVertex* v = p.FirstVertex(); v && v->NextVertex(); v = v->NextVertex())
        length += std::hypot(v->NextVertex()->point.x - v->point.x, v->NextVertex()->point.y - v->point.y);
    return length;
}

// For every case, the clip rectangle (left, bottom, right, top, angle) and the display polylines
// of the block; shapely turns the rectangle, cuts every polyline with it, merges each one's pieces
// and prints the total length and the number of pieces.
constexpr const char* kShapelyClip = R"(import sys
from shapely.geometry import LineString, box
from shapely.affinity import rotate
from shapely.ops import linemerge
for case in open(sys.argv[1]).read().split('E\n'):
    rows = [list(map(float, r.split())) for r in case.splitlines() if r.strip()]
    if not rows:
        continue
    l, b, r, t, a = rows[0]
    area = rotate(box(l, b, r, t), a, origin=((l + r) / 2, (b + t) / 2), use_radians=True)
    total, pieces = 0.0, 0
    for row in rows[1:]:
        closed, xy = row[0], list(zip(row[1::2], row[2::2]))
        if closed:
            xy.append(xy[0])
        cut = LineString(xy).intersection(area)
        parts = [g for g in getattr(cut, 'geoms', [cut]) if g.geom_type == 'LineString' and g.length > 1e-9]
        if not parts:
            continue
        merged = linemerge(parts) if len(parts) > 1 else parts[0]
        for g in getattr(merged, 'geoms', [merged]):
            total += g.length
            pieces += 1
    print(repr(total), pieces)
)";

TEST_F(EntBlockPlines, ClippedPolylinesAgreeWithShapelyOnRandomPolylinesAndTurnedRectangles)
{
    const std::string python = ShapelyPython();
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    std::mt19937 random(5407);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    std::uniform_real_distribution<double> turn(-std::numbers::pi, std::numbers::pi);
    constexpr int kCases = 40;

    const std::filesystem::path folder = testfiles::Scratch().Path();
    std::ofstream cases(folder / "cases.txt");
    // Seventeen significant digits bring a double back unchanged from text, so both sides cut the
    // same numbers.
    cases.precision(17);
    struct Got {
        double length = 0.0;
        int pieces = 0;
    };
    std::vector<Got> got;
    for (int n = 0; n < kCases; ++n) {
        model->ClearEntities();
        // Polylines that run left to right never cross themselves, so their pieces are unambiguous.
        for (int k = 0; k < 4; ++k) {
            // Three to 32 vertices; the sorted x values give the left to right run.
            std::vector<double> xs(3 + random() % 30);
            for (double& x : xs)
                x = coord(random);
            std::sort(xs.begin(), xs.end());
            std::vector<CGePoint> points;
            for (const double x : xs)
                points.push_back({x, coord(random)});
            Pline(points, false);
        }
        for (int k = 0; k < 3; ++k)
            entAddRect(*model, {coord(random), coord(random)}, 5 + coord(random) / 2, 5 + coord(random) / 3, 0.0,
                       turn(random), false);
        // Each side lies 10 to 43.3 away from this point, so the rectangle is at least 20 wide and
        // high and never inverted. A draw of 30 puts a side at 10 + 30 / 3 = 20.
        const double x = coord(random);
        const double y = coord(random);
        const CGeRect clip{x - 10 - coord(random) / 3, y - 10 - coord(random) / 3, x + 10 + coord(random) / 3,
                           y + 10 + coord(random) / 3};
        // Every fourth case, ten of the 40, keeps the rectangle upright.
        const double angle = n % 4 == 0 ? 0.0 : turn(random);

        cases << clip.left << ' ' << clip.bottom << ' ' << clip.right << ' ' << clip.top << ' ' << angle << '\n';
        // The unclipped polylines come from the entities themselves, one row each: the closed
        // mark, then x and y in turn. Shapely thus cuts the same display polylines, whatever shape
        // the rectangles take there.
        for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity()) {
            CYqList items;
            e->RegenPlines(items);
            for (const CYqObject* item = items.First(); item; item = item->Next()) {
                const auto& p = *static_cast<const CItemPline*>(item);
                cases << (p.IsClosed() ? 1 : 0);
                for (const CGeVertex* v = p.FirstVertex(); v; v = v->NextVertex())
                    cases << ' ' << v->point.x << ' ' << v->point.y;
                cases << '\n';
            }
        }
        // Ends the case for the script's split; the empty rest after the last mark is skipped
        // there.
        cases << "E\n";

        CYqList out;
        const int32_t count = model->GetPlines(out, &clip, angle);
        Got g;
        for (const CYqObject* item = out.First(); item; item = item->Next()) {
            const auto& p = *static_cast<const CItemPline*>(item);
            // A rectangle wholly inside the clip must also come back open, with its closing side
            // as a real segment, or its length would fall short of shapely's, which repeats the
            // first point.
            EXPECT_FALSE(p.IsClosed());
            for (const CGeVertex* v = p.FirstVertex(); v; v = v->NextVertex()) {
                // The limits are those of the unturned rectangle even when the angle is not 0: the
                // pieces come back in the rectangle's own frame. Turning changes neither lengths
                // nor piece counts, so these can still be compared with shapely's, which are
                // measured in the drawing's frame.
                EXPECT_GE(v->point.x, clip.left - 1e-9);
                EXPECT_LE(v->point.x, clip.right + 1e-9);
                EXPECT_GE(v->point.y, clip.bottom - 1e-9);
                EXPECT_LE(v->point.y, clip.top + 1e-9);
            }
            g.length += PlineLength(p);
            ++g.pieces;
        }
        EXPECT_EQ(count, g.pieces);
        got.push_back(g);
    }
    // The file must be closed before Python reads it, or the last cases could still sit in the
    // stream's buffer. The block around the script does the same for that file.
    cases.close();
    {
        std::ofstream script(folder / "clip.py");
        script << kShapelyClip;
    }
    const std::string command = python + " \"" + (folder / "clip.py").string() + "\" \"" +
                                (folder / "cases.txt").string() + "\" > \"" + (folder / "clip.out").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(folder / "clip.out");
    int withPieces = 0;
    for (int n = 0; n < kCases; ++n) {
        SCOPED_TRACE(n);
        double length = -1.0;
        int pieces = -1;
        // The script prints a line even for a case in which nothing is left, so line n belongs to
        // case n; a missing line stops the test here.
        ASSERT_TRUE(in >> length >> pieces);
        // The added 1 keeps a tolerance when the length is 0; at a length of 500 it is about 5e-5.
        EXPECT_NEAR(got[static_cast<size_t>(n)].length, length, 1e-7 * (1.0 + length));
        EXPECT_EQ(got[static_cast<size_t>(n)].pieces, pieces);
        withPieces += pieces > 0 ? 1 : 0;
    }
    // Agreement on empty results would prove little, so more than 20 of the 40 cases must leave a
    // piece.
    EXPECT_GT(withPieces, kCases / 2) << "the cases cut something";
}
#endif

} // namespace
