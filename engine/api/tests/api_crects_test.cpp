// The clipping-rectangle exports: adding with numbers that must be free, walking, finding, the
// active rectangle that follows a delete or a clear, saving what lies inside it; and the geometry
// export cut at the active rectangle, checked against shapely on random polylines.
#include "api_block_support.h"

#include "engine/annotations/ann_crect.h"
#include "engine/base/tests/python_check.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kCRectTestPi = std::numbers::pi;

} // namespace

// Adds a walk over the drawing's rectangles to the block fixture. The tests go through the exports
// by handle and look at the objects behind the handles only to check the result.
class ApiCRectsTest : public ApiBlockTest {
protected:
    std::vector<int32_t> Numbers()
    {
        std::vector<int32_t> out;
        // The walk ends at handle 0 and follows the order in which the rectangles were added,
        // which the tests rely on when they compare lists.
        for (ZVHANDLE h = zvCRectsGetFirst(hDrw); h; h = zvCRectsGetNext(hDrw, h))
            out.push_back(static_cast<int32_t>(annAsClipRect(Ent(h))->Number()));
        return out;
    }
};

TEST_F(ApiCRectsTest, NumbersAreTheHostsAndMustBeFree)
{
    const size_t before = Added();
    EXPECT_EQ(zvCRectsAdd(hDrw, 7, 0, 0, 10, 5), 1);
    EXPECT_EQ(Added(), before + 1);
    // Refused for its number alone, since the place is a different one. The two calls after it use
    // a free number and fail on a width of 0 and a negative height.
    EXPECT_EQ(zvCRectsAdd(hDrw, 7, 20, 0, 10, 5), 0);
    EXPECT_EQ(zvCRectsAdd(hDrw, 8, 20, 0, 0, 5), 0);
    EXPECT_EQ(zvCRectsAdd(hDrw, 8, 20, 0, 10, -1), 0);
    EXPECT_EQ(zvCRectsAdd(hDrw, 3, 20, 0, 10, 5), 1);
    // In order of adding, not of number. The refused calls left nothing behind.
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{7, 3}));
    const ZvDbClipRect* seven = annAsClipRect(Ent(zvCRectsGetWithID(hDrw, 7)));
    ASSERT_NE(seven, nullptr);
    // The arguments are a corner, a width and a height: (0, 0) with 10 by 5 has its centre at (5,
    // 2.5).
    EXPECT_DOUBLE_EQ(seven->Centre().x, 5.0);
    EXPECT_DOUBLE_EQ(seven->Centre().y, 2.5);
    EXPECT_EQ(zvCRectsGetWithID(hDrw, 4), 0u);
    // A line is no rectangle; a wrong drawing handle sets the code.
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    // The line is a good handle of the wrong kind, so the walk just ends and the code stays 0.
    // Passing it as the drawing below is an error and sets the code to 1.
    EXPECT_EQ(zvCRectsGetNext(hDrw, line), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(zvCRectsGetFirst(line), 0u);
    EXPECT_EQ(zvGetErrorCode(), 1);
    // A divide answers with the number of rectangles made and replaces the ones already there: 7
    // and 3 are gone, and the new ones count from 1.
    EXPECT_EQ(zvCRectsDivide(hDrw, 2, 2, 1), 4);
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(ApiCRectsTest, ADivideBeyondItsBoundIsRefusedAndClearsNothing)
{
    zvBlockAddLine(hModel, 0, 0, 100, 100);
    ASSERT_EQ(zvCRectsAdd(hDrw, 9, 0, 0, 10, 10), 1);
    // 10^10 rectangles, and a product that wraps to a small positive number in 32 bits.
    for (const auto& [columns, rows] : {std::pair{100000, 100000}, std::pair{65537, 65537},
                                        std::pair{INT32_MAX, 2}, std::pair{0, 5}, std::pair{-1, -1}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        EXPECT_EQ(zvCRectsDivide(hDrw, columns, rows, 1), 0);
        // The bound is checked before the old rectangles are cleared, so rectangle 9 outlives each
        // refusal.
        EXPECT_EQ(Numbers(), (std::vector<int32_t>{9}));
    }
    // The largest grid has 65536 rectangles: 256 x 256 just fits, while 256 x 257 makes 65792 and
    // does not.
    EXPECT_TRUE(annClipRectGridFits(256, 256));
    EXPECT_FALSE(annClipRectGridFits(256, 257));
    EXPECT_EQ(zvCRectsDivide(hDrw, 3, 2, 1), 6);
}

TEST_F(ApiCRectsTest, TheActiveRectangleGoesWithItsRectangle)
{
    ASSERT_EQ(zvCRectsAdd(hDrw, 1, 0, 0, 10, 10), 1);
    ASSERT_EQ(zvCRectsAdd(hDrw, 2, 10, 0, 10, 10), 1);
    const ZVHANDLE one = zvCRectsGetWithID(hDrw, 1);
    const ZVHANDLE two = zvCRectsGetWithID(hDrw, 2);
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    EXPECT_EQ(zvCRectsActive(hDrw, one), 1);
    EXPECT_EQ(zvCRectsActive(hDrw, line), 0);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(zvCRectsGetActive(hDrw), one);
    EXPECT_EQ(zvCRectsDelete(hDrw, line), 0);
    // Deleting the active rectangle leaves none active; the remaining one does not take its place.
    EXPECT_EQ(zvCRectsDelete(hDrw, one), 1);
    EXPECT_EQ(zvCRectsGetActive(hDrw), 0u);
    // The handle of a freed rectangle is refused.
    EXPECT_EQ(zvCRectsDelete(hDrw, one), 0);
    EXPECT_EQ(zvCRectsActive(hDrw, one), 0);
    EXPECT_EQ(zvCRectsActive(hDrw, two), 1);
    // Done while rectangle 2 is active, so the clear has to drop the active one as well. It
    // removes rectangles only: the line is still there afterwards.
    EXPECT_EQ(zvCRectsClear(hDrw), 1);
    EXPECT_EQ(zvCRectsGetActive(hDrw), 0u);
    EXPECT_EQ(zvCRectsGetFirst(hDrw), 0u);
    EXPECT_NE(Ent(line), nullptr);
    // Handle 0 is a valid request here and means that no rectangle is to be active.
    EXPECT_EQ(zvCRectsActive(hDrw, 0), 1);
}

TEST_F(ApiCRectsTest, SavingWritesThePolylinesInsideTheActiveRectangle)
{
    const std::string file = ::testing::TempDir() + "crects_save.zvd";
    // A file from an earlier run would spoil the check below that a refused save writes nothing.
    std::filesystem::remove(file);
    const std::u16string name(file.begin(), file.end());
    // This line crosses the rectangle at y = 5 and is cut from x = -10..30 to 0..10, a width of
    // 10. The second line lies wholly outside and must not be saved.
    zvBlockAddLine(hModel, -10, 5, 30, 5);
    zvBlockAddLine(hModel, 100, 100, 110, 110);
    ASSERT_EQ(zvCRectsAdd(hDrw, 1, 0, 0, 10, 10), 1);
    // A rectangle exists but is not active yet, and without an active one there is nothing to save
    // by.
    EXPECT_EQ(zvCRectsSave(hDrw, 0, Z(name.c_str())), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(zvCRectsActive(hDrw, zvCRectsGetWithID(hDrw, 1)), 1);
    ASSERT_EQ(zvCRectsSave(hDrw, 0, Z(name.c_str())), 1);
    const ZVHANDLE back = zvCreateDrawing();
    ASSERT_EQ(zvDrwLoad(back, Z(name.c_str()), 0), 1);
    // The reference belongs to the loaded drawing and is good only until that drawing is deleted
    // below.
    const ZvDbBlock& model = *apiFindDrawing(back)->Blocks().FirstBlock();
    int polylines = 0;
    for (const ZvDbEntity* e = model.FirstEntity(); e; e = e->NextEntity()) {
        // The pieces are written as polylines even where the source was a line.
        EXPECT_EQ(e->TypeCode(), kEntTypePolyline);
        EXPECT_NEAR(e->Extents().right - e->Extents().left, 10.0, 1e-9);
        ++polylines;
    }
    EXPECT_EQ(polylines, 1);
    zvDeleteDrawing(back);
    // Nothing inside: nothing written.
    ASSERT_EQ(zvCRectsAdd(hDrw, 2, 500, 500, 1, 1), 1);
    ASSERT_EQ(zvCRectsActive(hDrw, zvCRectsGetWithID(hDrw, 2)), 1);
    EXPECT_EQ(zvCRectsSave(hDrw, 0, Z(name.c_str())), 0);
}

TEST_F(ApiCRectsTest, TheExportIsCutAtTheActiveRectangle)
{
    const ZVHANDLE line = zvBlockAddLine(hModel, -10, 1, 10, 1);
    const ZVHANDLE far = zvBlockAddLine(hModel, 100, 100, 101, 101);
    // The rectangle spans x from -2 to 2 and y from -4 to 4, with its centre at the origin. After
    // the quarter turn it spans x from -4 to 4 and y from -2 to 2, so the line at y = 1 keeps the
    // part from -4 to 4.
    ASSERT_EQ(zvCRectsAdd(hDrw, 1, -2, -4, 4, 8), 1);
    const ZVHANDLE rect = zvCRectsGetWithID(hDrw, 1);
    annAsClipRect(Ent(rect))->SetAngle(kCRectTestPi / 2);
    ASSERT_EQ(zvCRectsActive(hDrw, rect), 1);
    // An entity wholly outside gives no polylines, and the answer is that count.
    EXPECT_EQ(zvExpEntity(far, CAD_EXP_OUTLINE, 0), 0);
    // Turned a quarter, the rectangle is 8 wide along x.
    ASSERT_EQ(zvExpEntity(line, CAD_EXP_OUTLINE, 0), 1);
    ASSERT_EQ(zvExpGetPline(0), 2);
    auto points = ExportedPoints();
    EXPECT_NEAR(std::fabs(points[1][0] - points[0][0]), 8.0, 1e-9);
    EXPECT_NEAR(points[0][1], 1.0, 1e-9);
    // Kept in the rectangle's own axes, the piece runs along its height.
    ASSERT_EQ(zvExpEntity(line, CAD_EXP_OUTLINE, 1), 1);
    ASSERT_EQ(zvExpGetPline(0), 2);
    points = ExportedPoints();
    EXPECT_NEAR(std::fabs(points[1][1] - points[0][1]), 8.0, 1e-9);
    EXPECT_NEAR(points[0][0], 1.0, 1e-9);
    // No active rectangle: whole.
    ASSERT_EQ(zvCRectsActive(hDrw, 0), 1);
    ASSERT_EQ(zvExpEntity(line, CAD_EXP_OUTLINE, 0), 1);
    ASSERT_EQ(zvExpGetPline(0), 2);
    points = ExportedPoints();
    EXPECT_NEAR(std::fabs(points[1][0] - points[0][0]), 20.0, 1e-9);
}

// Each round cuts one random polyline at one random turned rectangle and writes the input and the
// resulting runs as text. A Python script then works out the same cut with shapely and compares
// them all at once.
TEST_F(ApiCRectsTest, TheCutOfRandomPolylinesMatchesShapely)
{
    const std::string python = testfiles::PythonWith("shapely");
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    // The seed is fixed so that a failing case can be run again.
    std::mt19937 random(6969);
    std::uniform_real_distribution<double> at(-20.0, 20.0);
    std::uniform_real_distribution<double> turn(0.0, 2 * kCRectTestPi);
    std::ostringstream data;
    // Seventeen digits carry a double through text unchanged, so the script works on the same
    // numbers as the engine.
    data.precision(17);
    int cut = 0;
    for (int round = 0; round < 60; ++round) {
        // Frees number 1 for the next rectangle and drops the active one of the round before.
        zvCRectsClear(hDrw);
        ASSERT_EQ(zvCRectsAdd(hDrw, 1, at(random) / 2, at(random) / 2, 12, 7), 1);
        const ZVHANDLE rect = zvCRectsGetWithID(hDrw, 1);
        ZvDbClipRect* r = annAsClipRect(Ent(rect));
        // The angle is set and the rectangle updated before it is made active and its corners are
        // read, so that the cut and the script see the same shape.
        r->SetAngle(turn(random));
        r->Update();
        ASSERT_EQ(zvCRectsActive(hDrw, rect), 1);
        const bool closed = round % 3 == 0;
        // Starts a new vertex list. Its 0, 0 is not a vertex, which is why `source` does not hold
        // it.
        zvPlineAddVer(0, 1, 0, 0);
        std::vector<std::array<double, 2>> source;
        for (int i = 0; i < 6; ++i) {
            source.push_back({at(random), at(random)});
            zvPlineAddVer(0, 0, source.back()[0], source.back()[1]);
        }
        const ZVHANDLE pline = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, closed ? 1 : 0, 0);
        ASSERT_NE(pline, 0u);
        const int32_t n = zvExpEntity(pline, CAD_EXP_OUTLINE, 0);
        cut += n > 1 ? 1 : 0;
        data << "case " << (closed ? 1 : 0) << '\n' << "rect";
        std::array<CGePoint, 5> corners{};
        r->GetCorners(corners);
        // Four corners are enough, because shapely closes the ring of a Polygon itself.
        for (size_t i = 0; i < 4; ++i)
            data << ' ' << corners[i].x << ' ' << corners[i].y;
        data << "\nsrc";
        for (const auto& p : source)
            data << ' ' << p[0] << ' ' << p[1];
        data << '\n';
        // Each call moves on to the next run of the export, so it is made exactly n times and the
        // points are read before the next call.
        for (int32_t k = 0; k < n; ++k) {
            zvExpGetPline(0);
            data << "out";
            for (const auto& p : ExportedPoints())
                data << ' ' << p[0] << ' ' << p[1];
            data << '\n';
        }
        zvEntErase(pline, 1);
    }
    // A case passes when the runs together are as long as shapely's intersection, within 1e-6, and
    // all their points lie inside the rectangle. The rectangle is grown by 1e-7 for that, because
    // the ends of a run lie on its edge and `contains` leaves edge points out. A closed source
    // gets its first point again at the end.
    const std::string script = R"(import sys
from shapely.geometry import LineString, Polygon, Point
cases, c = [], None
for row in open(sys.argv[1]):
    w = row.split()
    v = list(map(float, w[1:]))
    pts = list(zip(v[0::2], v[1::2]))
    if w[0] == 'case':
        c = {'closed': w[1] == '1', 'out': []}
        cases.append(c)
    elif w[0] == 'rect':
        c['rect'] = Polygon(pts)
    elif w[0] == 'src':
        c['src'] = LineString(pts + (pts[:1] if c['closed'] else []))
    else:
        c['out'].append(LineString(pts))
bad = []
for i, c in enumerate(cases):
    want = c['src'].intersection(c['rect']).length
    got = sum(o.length for o in c['out'])
    inside = all(c['rect'].buffer(1e-7).contains(Point(p)) for o in c['out'] for p in o.coords)
    if abs(want - got) > 1e-6 or not inside:
        bad.append((i, want, got, inside))
print('ok' if not bad else bad)
)";
    EXPECT_EQ(testfiles::RunPython(python, script, data.str()), "ok\n");
    // The cases cut polylines into several runs, not only whole ones or none.
    EXPECT_GT(cut, 10);
}

TEST_F(ApiCRectsTest, TheBitmapExportTakesOnlyADrawingWindow)
{
    ASSERT_EQ(zvCRectsAdd(hDrw, 1, 0, 0, 10, 10), 1);
    const ZVHANDLE rect = zvCRectsGetWithID(hDrw, 1);
    // The first two are live handles of the wrong kind and the last is none at all. The rectangle
    // passed along is a good one each time, so the refusal is down to the window.
    const struct {
        const char* what;
        ZVHANDLE window;
    } cases[] = {{"a drawing", hDrw}, {"a clipping rectangle", rect}, {"no handle", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zvCRectsBitmap(c.window, rect, Z(u"never.bmp"), 1.0), 0);
        EXPECT_EQ(zvGetErrorCode(), 1);
    }
}
