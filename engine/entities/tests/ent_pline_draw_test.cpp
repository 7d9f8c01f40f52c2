// The polyline on the screen and under the editing commands: regeneration with its flags and
// outlines, the contour and its piece points, hit tests, snaps, grips, the transforms with their
// reports and the explosions under the drawing's settings.
#include "ent_test_support.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_grip.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

// A vertex as the tests write it. The value is the bulge of the segment that leaves the vertex, or
// the corner size when the fit is the rounding one; left out, it is zero.
struct PlDrawV {
    double x;
    double y;
    double value = 0.0;
};

// The polygons of a buffer with their flags.
struct PlDrawPolygon {
    uint8_t flags = 0;
    // Copied out of the buffer, since the next regeneration resets it while a test may still hold
    // the earlier polygons.
    std::vector<CGePoint> points;
};

// Builds polylines in the model block, regenerates them into one shared buffer and counts the
// events that the base fixture has collected.
class PlineDraw : public EntDrawingTest {
protected:
    PlineDraw() { buffer.Alloc(); }

    // Adds the vertices, ends the construction and then drops the events collected so far, so a
    // test sees only what its own edits report.
    ZvDbPolyline* Make(int32_t fit, bool closed, const std::vector<PlDrawV>& points)
    {
        ZvDbPolyline* p = entAddPolyline(*model, fit, closed, nullptr);
        EXPECT_NE(p, nullptr);
        for (const PlDrawV& v : points)
            p->AddVertex({v.x, v.y}, v.value, 0.0, 0.0);
        p->EndConstruction();
        Forget();
        return p;
    }

    // Regenerates into the test's buffer; the polygons it then holds.
    std::vector<PlDrawPolygon> Regen(ZvDbPolyline& p, double step = 0.0)
    {
        // Without the reset, polygons of an earlier call would be counted again. The step is the
        // size of a pixel in drawing units; at the default of 0.0 wide outlines are drawn however
        // thin they are.
        buffer.Reset();
        {
            CRegenBuffer* const regenTarget = &buffer;
            CYqList items;
            p.Regen(items, nullptr, {.target = regenTarget, .step = step});
        }
        std::vector<PlDrawPolygon> out;
        for (uint32_t i = 0; i < buffer.polygonCount; ++i) {
            const std::span<const CGePoint> pts = buffer.PolygonPoints(i);
            out.push_back({buffer.polygonFlags[i], {pts.begin(), pts.end()}});
        }
        return out;
    }

    // Counts the collected events of one kind. The count starts anew with each Forget, and
    // therefore with each Make.
    static size_t CountEvents(int32_t kind)
    {
        size_t n = 0;
        for (const EntSeenEvent& e : Seen())
            n += e.kind == kind ? 1 : 0;
        return n;
    }

    // Shared by the helper and by tests that regenerate directly; the latter have to reset it
    // themselves.
    CRegenBuffer buffer;
};

// Counterclockwise, ten units a side. Left open it has three segments; closed it has four.
std::vector<PlDrawV> PlDrawSquare()
{
    return {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
}

// Compares x and y separately within an absolute tolerance, so a failure names the coordinate that
// is off.
void ExpectNear(const CGePoint& a, const CGePoint& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(PlineDraw, OnePolygonIsFlaggedByClosedStateFillingAndLineweight)
{
    struct Row {
        bool closed;
        bool solid;
        int32_t lineweight;
        uint8_t flags;
    };
    // Closed gives 1, filling a closed outline adds 6, and a non-zero lineweight on a filled one
    // adds 8, also when it is -1. Filling has no effect on an open polyline, and a lineweight has
    // none on an unfilled one.
    const Row rows[] = {
        {false, true, 0, 0},  {true, false, 0, 1},  {true, false, 25, 1},
        {true, true, 0, 7},   {true, true, 25, 15}, {true, true, -1, 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.closed << r.solid << r.lineweight);
        ZvDbPolyline* p = Make(kPlineFitBulge, r.closed, PlDrawSquare());
        r.solid ? p->SetSolidFill() : p->SetNoFill();
        p->StoreLineweight(r.lineweight);
        const std::vector<PlDrawPolygon> polygons = Regen(*p);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0].flags, r.flags);
        // The closing point is not repeated: the closed square also has four points, and the flag
        // alone tells that it is closed.
        EXPECT_EQ(polygons[0].points.size(), 4u);
    }
}

TEST_F(PlineDraw, ConstantWidthDrawsAFilledQuadPerSegmentOrTheCentreLineBelowTwoPixels)
{
    for (const bool closed : {false, true}) {
        ZvDbPolyline* p = Make(kPlineFitBulge, closed, PlDrawSquare());
        p->SetConstWidth(2.0);
        std::vector<PlDrawPolygon> polygons = Regen(*p);
        // One band for each segment: the closed square has a fourth for the side back to the first
        // vertex.
        ASSERT_EQ(polygons.size(), closed ? 4u : 3u);
        for (const PlDrawPolygon& q : polygons) {
            EXPECT_EQ(q.flags, kRegenFilledAlone);
            EXPECT_EQ(q.points.size(), 4u);
        }
        // The first segment's band runs one unit on both sides of (0, 0) to (10, 0).
        double lowest = 1e9;
        double highest = -1e9;
        // The band of the first segment lies along the x axis, so its lowest and highest points
        // give the half width directly, -1 and 1 for a width of 2.
        for (const CGePoint& c : polygons[0].points) {
            lowest = std::min(lowest, c.y);
            highest = std::max(highest, c.y);
        }
        EXPECT_NEAR(lowest, -1.0, 1e-9);
        EXPECT_NEAR(highest, 1.0, 1e-9);
        // While painting at one unit a pixel the half width is one pixel: the centre line.
        polygons = Regen(*p, 1.0);
        // Once collapsed, the segments are no longer separate bands: the whole polyline becomes
        // one thin polygon through its vertices, closed or open as the polyline is.
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0].flags, closed ? kRegenClosed : 0);
        EXPECT_EQ(polygons[0].points.size(), 4u);
        // At a tenth of a unit a pixel the band is ten pixels wide and drawn.
        EXPECT_EQ(Regen(*p, 0.1).size(), closed ? 4u : 3u);
    }
}

TEST_F(PlineDraw, TheExtentsHoldTheWholeWideOutlineSharpCornersIncluded)
{
    for (const bool closed : {false, true}) {
        // The edges at (10, 1) come in and go out only about 11 degrees apart. With half a unit on
        // each side, a full mitre there would reach to about x = 15, far beyond the vertex.
        ZvDbPolyline* p = Make(kPlineFitBulge, closed, {{0, 0}, {10, 1}, {0, 2}, {5, 8}});
        p->SetConstWidth(1.0);
        // The width was set after construction, so the polyline is updated before its box is read.
        p->Update();
        const CGeRect& box = p->Extents();
        // Counts the points compared, because a regeneration that drew nothing would otherwise
        // pass the loops without a single check.
        size_t points = 0;
        for (const PlDrawPolygon& q : Regen(*p)) {
            for (const CGePoint& c : q.points) {
                ++points;
                EXPECT_LE(box.left, c.x);
                EXPECT_LE(box.bottom, c.y);
                EXPECT_GE(box.right, c.x);
                EXPECT_GE(box.top, c.y);
            }
        }
        EXPECT_GT(points, 0u);
        // The corner at (10, 1) turns back sharply: its outline reaches well past half the width.
        EXPECT_GT(box.right, 12.0);
    }
}

TEST_F(PlineDraw, PerVertexWidthsTaperAStraightPolylineAndAnArcMakesItAThinCurve)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {10, 0}, {20, 0}});
    // The widths stored at a vertex belong to the segment that leaves it, so only the piece from
    // (0, 0) to (10, 0) is wide.
    p->SetVertexStartWidth(*p->Vertex(0), 4.0);
    p->SetVertexEndWidth(*p->Vertex(0), 2.0);
    ASSERT_TRUE(p->IsWideStraight());
    std::vector<PlDrawPolygon> polygons = Regen(*p);
    // The first segment gives a quad and the second, having no width, a plain line of two points.
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].flags, kRegenFilledAlone);
    EXPECT_EQ(polygons[0].points.size(), 4u);
    // The first segment starts 4 wide and ends 2 wide; the second has no width.
    EXPECT_NEAR(std::fabs(polygons[0].points[0].y - polygons[0].points[1].y), 4.0, 1e-9);
    // In the quad, points 0 and 1 are the two sides at the start and points 2 and 3 the two sides
    // at the end.
    EXPECT_NEAR(std::fabs(polygons[0].points[2].y - polygons[0].points[3].y), 2.0, 1e-9);
    EXPECT_EQ(polygons[1].points.size(), 2u);
    // Painted at one unit a pixel, the two-wide end collapses to the centre and the four-wide
    // start stays.
    polygons = Regen(*p, 1.0);
    ASSERT_EQ(polygons.size(), 2u);

    // The bulge turns the second segment into an arc. One arc anywhere takes the band form away
    // from the whole polyline, although the widths stay stored at the vertices.
    p->Vertex(1)->value = 0.5;
    EXPECT_FALSE(p->IsWideStraight());
    polygons = Regen(*p);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].flags, 0);
    // The arc is drawn as several short chords, so there are more points than the three vertices.
    EXPECT_GT(polygons[0].points.size(), 3u);
}

TEST_F(PlineDraw, TheDisplayListGetsTheCurveWithOrWithoutABuffer)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0}, {10, 0, 1.0}, {10, 10}});
    for (const bool withBuffer : {false, true}) {
        // A fresh list for each pass, so that the check for a single item is not upset by the item
        // of the pass before.
        CYqList items;
        {
            buffer.Reset();
            CRegenBuffer* const regenTarget = withBuffer ? &buffer : nullptr;
            p->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
        }
        ASSERT_NE(items.First(), nullptr);
        const auto* item = static_cast<const CItemPline*>(items.First());
        EXPECT_EQ(item->tag, 0);
        EXPECT_TRUE(item->IsClosed());
        // More vertices than the three given: the semicircle from (10, 0) to (10, 10) is listed as
        // short chords.
        EXPECT_GT(item->Count(), 3);
        EXPECT_EQ(item->Next(), nullptr);
        EXPECT_EQ(buffer.polygonCount, withBuffer ? 1u : 0u);
    }
    // A kind outside the table, and a single vertex, draw nothing.
    ZvDbPolyline* lone = Make(kPlineFitBulge, false, {{1, 1}});
    CYqList items;
    // One vertex has no segment, so nothing is added to the list. The null target is allowed here
    // as in the loop above.
    lone->Regen(items, nullptr, {.target = nullptr, .step = kRegenStepNone});
    EXPECT_EQ(items.First(), nullptr);
}

TEST_F(PlineDraw, ThePathIsOneLineFromStartToEndWithThreePointsPerPiece)
{
    struct Row {
        bool closed;
        CGePoint end;
        size_t pieces;
    };
    // Open, the path ends at the last vertex after three pieces; closed, it returns to the first
    // vertex after four.
    for (const Row& r : {Row{false, {0, 10}, 3}, Row{true, {0, 0}, 4}}) {
        ZvDbPolyline* p = Make(kPlineFitBulge, r.closed, PlDrawSquare());
        CYqList items;
        CYqList points;
        ASSERT_EQ(p->GetPath(items, &points, nullptr), 1);
        const auto* line = static_cast<const CItemLine*>(items.First());
        ASSERT_NE(line, nullptr);
        ExpectNear(line->start, {0, 0});
        ExpectNear(line->end, r.end);
        std::vector<const CItemPoint*> got;
        for (auto* q = static_cast<const CItemPoint*>(points.First()); q; q = q->NextPoint())
            got.push_back(q);
        // Every piece brings its own start, middle and end, so a corner between two pieces appears
        // twice: nine points for the open square and twelve for the closed one.
        ASSERT_EQ(got.size(), 3 * r.pieces);
        // The first corner is repeated at the end, so that corners[k + 1] also exists for the
        // closing piece.
        const CGePoint corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        for (size_t k = 0; k < r.pieces; ++k) {
            EXPECT_EQ(got[3 * k]->tag, 1);
            EXPECT_EQ(got[3 * k + 1]->tag, 2);
            EXPECT_EQ(got[3 * k + 2]->tag, 3);
            ExpectNear(*got[3 * k], corners[k]);
            ExpectNear(*got[3 * k + 1], geMidpoint(corners[k], corners[k + 1]));
            ExpectNear(*got[3 * k + 2], corners[k + 1]);
            // The middle carries the direction of travel: 0, 90, 180, 270 degrees.
            EXPECT_NEAR(std::fmod(got[3 * k + 1]->parameter + kGeTwoPi, kGeTwoPi), k * kGeHalfPi, 1e-9);
        }
    }
    // The arc piece's middle lies on the arc.
    ZvDbPolyline* arc = Make(kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}});
    CYqList items;
    CYqList points;
    ASSERT_EQ(arc->GetPath(items, &points, nullptr), 1);
    // The points come as start, middle, end, so the second of the list is the middle. A bulge of 1
    // is a semicircle: over the chord from (0, 0) to (2, 0) it runs below, with its lowest point
    // at (1, -1).
    const auto* middle = static_cast<const CItemPoint*>(points.First()->Next());
    EXPECT_NEAR(middle->x, 1.0, 0.01);
    EXPECT_NEAR(middle->y, -1.0, 0.01);
    ZvDbPolyline* empty = Make(kPlineFitBulge, false, {});
    // Without vertices there is no path and the result is 0. The lists still hold what the arc
    // left in them, so only the result is checked.
    EXPECT_EQ(empty->GetPath(items, &points, nullptr), 0);
}

TEST_F(PlineDraw, AnInsertTransformMovesTheBufferTheListAndThePathLineButNotThePoints)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {10, 0}, {10, 10}});
    // Moves by (100, 50) with no scaling or turning: (0, 0) goes to (100, 50) and (10, 10) to
    // (110, 60).
    const CGeXform shift = CGeXform::Make({0, 0}, {100, 50}, 1.0, 1.0, 0.0);
    // This test passes a transform and so regenerates directly, without the helper that would
    // reset the buffer.
    buffer.Reset();
    CYqList items;
    {
        CRegenBuffer* const regenTarget = &buffer;
        p->Regen(items, &shift, {.target = regenTarget, .step = kRegenStepNone});
    }
    ASSERT_EQ(buffer.polygonCount, 1u);
    ExpectNear(buffer.PolygonPoints(0)[0], {100, 50});
    // The listed polyline is where the reference puts it: contents of a block reference are
    // exported, emulated and checked there.
    const auto* item = static_cast<const CItemPline*>(items.First());
    ASSERT_NE(item, nullptr);
    ExpectNear(item->FirstVertex()->point, {100, 50});
    ExpectNear(item->LastVertex()->point, {110, 60});
    // Repeated without a buffer, because the list has to be transformed on its own account and not
    // as a by-product of filling the buffer.
    CYqList listOnly;
    p->Regen(listOnly, &shift, {.target = nullptr, .step = kRegenStepNone});
    ASSERT_NE(listOnly.First(), nullptr);
    ExpectNear(static_cast<const CItemPline*>(listOnly.First())->FirstVertex()->point, {100, 50});

    CYqList path;
    CYqList points;
    ASSERT_EQ(p->GetPath(path, &points, &shift), 1);
    const auto* line = static_cast<const CItemLine*>(path.First());
    ExpectNear(line->start, {100, 50});
    ExpectNear(line->end, {110, 60});
    // The piece points stay in the polyline's own coordinates although the line of the same call
    // is transformed. A caller that wants them in place has to apply the transform to them.
    ExpectNear(*static_cast<const CItemPoint*>(points.First()), {0, 0});
}

TEST_F(PlineDraw, SnapsFollowTheKindAndTheModes)
{
    // The query uses modes as a set of bits, while mode is the single one expected to win. The
    // base is read only where hasBase is set, and found tells whether there should be any snap at
    // all.
    struct Row {
        const char* what;
        int32_t fit;
        bool closed;
        std::vector<PlDrawV> vertices;
        int32_t modes;
        CGePoint query;
        bool hasBase;
        CGePoint base;
        bool found;
        int32_t mode;
        CGePoint at;
    };
    const std::vector<PlDrawV> zigzag{{0, 0}, {5, 5}, {10, 0}, {15, 5}};
    // The arc rows use a semicircle about (1, 0) that exists only below the chord, so the query at
    // (1, 0.5) projects onto the missing half and finds nothing. For the open cubic the start wins
    // because it is about 7.3 away from the query and the end about 9.8. On the zigzag, (2, 3)
    // falls at right angles onto (2.5, 2.5).
    const Row rows[] = {
        {"arc middle", kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}}, kOsnapMidpoint, {1, -0.8}, false, {}, true,
         kOsnapMidpoint, {1, -1}},
        {"spline ends at any vertex", kPlineFitSpline, false, zigzag, kOsnapEndpoint, {5.2, 5.1}, false, {}, true,
         kOsnapEndpoint, {5, 5}},
        {"cubic ends only at its ends", kPlineFitCubic, false, zigzag, kOsnapEndpoint, {5.2, 5.1}, false, {}, true,
         kOsnapEndpoint, {0, 0}},
        {"closed cubic has no ends", kPlineFitCubic, true, zigzag, kOsnapEndpoint, {5.2, 5.1}, false, {}, false, 0,
         {}},
        {"nearest on the arc in its sweep", kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}}, kOsnapNearest, {1, -3},
         false, {}, true, kOsnapNearest, {1, -1}},
        {"nearest outside the arc's sweep", kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}}, kOsnapNearest, {1, 0.5},
         false, {}, false, 0, {}},
        {"nearest on a straight segment", kPlineFitBulge, false, zigzag, kOsnapNearest, {2, 3}, false, {}, true,
         kOsnapNearest, {2.5, 2.5}},
        {"perpendicular without a base point", kPlineFitBulge, false, zigzag, kOsnapPerpend, {2.5, 2.5}, false, {},
         false, 0, {}},
        {"perpendicular on a segment in the aperture", kPlineFitBulge, false, {{0, 0}, {10, 0}}, kOsnapPerpend,
         {5, 0.1}, true, {4, 5}, true, kOsnapPerpend, {4, 0}},
        {"perpendicular needs the segment in the aperture", kPlineFitBulge, false, {{0, 0}, {10, 0}},
         kOsnapPerpend, {5, 3}, true, {4, 5}, false, 0, {}},
        {"perpendicular on the arc's far side", kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}}, kOsnapPerpend,
         {1, -1}, true, {1, 5}, true, kOsnapPerpend, {1, -1}},
        {"earlier mode wins a tie", kPlineFitBulge, false, {{0, 0}, {10, 0}}, kOsnapEndpoint | kOsnapNearest,
         {-1, 0}, false, {}, true, kOsnapEndpoint, {0, 0}},
        {"nearer mode wins", kPlineFitBulge, false, {{0, 0}, {10, 0}}, kOsnapEndpoint | kOsnapMidpoint, {4, 1},
         false, {}, true, kOsnapMidpoint, {5, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ZvDbPolyline* p = Make(r.fit, r.closed, r.vertices);
        ZvSnapQuery q;
        q.modes = r.modes;
        q.point = r.query;
        q.hasBase = r.hasBase;
        q.base = r.base;
        // In these rows the aperture limits only the perpendicular mode, where a segment 3 units
        // from the query is refused. End points and nearest points are found from much farther
        // away; choosing by distance is left to the caller.
        q.aperture = 0.5;
        ASSERT_EQ(p->Osnap(q), r.found);
        // Checked for the rows without a snap as well: the polyline answers by itself and leaves
        // nothing pending in the query.
        EXPECT_EQ(q.pending, nullptr);
        if (!r.found)
            continue;
        EXPECT_EQ(q.resultMode, r.mode);
        ExpectNear(q.resultPoint, r.at, 1e-6);
        // The distance is measured from the query point, also for a perpendicular snap, whose
        // position comes from the base point.
        EXPECT_NEAR(q.resultDistance, geDistance(r.at, r.query), 1e-6);
    }
}

TEST_F(PlineDraw, HitsByExtentsCrossingAndInsideFilledOutlines)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, PlDrawSquare());
    // The second argument selects crossing. Without it the rectangle has to hold the whole
    // polyline; with it, touching one edge is enough.
    EXPECT_TRUE(p->HitRect({-1, -1, 11, 11}, false, false, kRegenStepNone));
    EXPECT_FALSE(p->HitRect({-1, -1, 5, 5}, false, false, kRegenStepNone));
    EXPECT_TRUE(p->HitRect({-1, -1, 5, 5}, true, false, kRegenStepNone));
    // A pick box inside the square touches no edge.
    const CGeRect pickBox{4.9, 4.9, 5.1, 5.1};
    // The nearest edge is almost five units away, so only a test of the inside could pick the
    // square here, and neither setting for that is on yet.
    EXPECT_FALSE(p->HitRect(pickBox, true, true, kRegenStepNone));
    drw.settings.selectInsidePolygons = true;
    drw.settings.selectInsideFilledPolygons = true;
    EXPECT_FALSE(p->HitRect(pickBox, true, true, kRegenStepNone)); // not filled
    p->SetSolidFill();
    // With both settings on, the inside counts once the polyline is filled.
    EXPECT_TRUE(p->HitRect(pickBox, true, true, kRegenStepNone));
    // The third argument has to allow picking inside; without it the same filled square is missed.
    EXPECT_FALSE(p->HitRect(pickBox, true, false, kRegenStepNone));
    p->SetNoFill();
    drw.settings.selectInsideFilledPolygons = false;
    // With the restriction to filled outlines off again, the unfilled square is also picked from
    // inside.
    EXPECT_TRUE(p->HitRect(pickBox, true, true, kRegenStepNone));
    // Open polylines are never picked inside.
    ZvDbPolyline* open = Make(kPlineFitBulge, false, PlDrawSquare());
    EXPECT_FALSE(open->HitRect(pickBox, true, true, kRegenStepNone));
}

TEST_F(PlineDraw, ContainsPointTellsInsideOutsideAndBoundary)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, PlDrawSquare());
    // The result is a code and not a truth value: 1 inside, 0 outside and 2 on the boundary. A
    // caller that tests only for non-zero takes the boundary as inside.
    EXPECT_EQ(p->ContainsPoint({5, 5}, kRegenStepNone), 1);
    EXPECT_EQ(p->ContainsPoint({15, 5}, kRegenStepNone), 0);
    EXPECT_EQ(p->ContainsPoint({10, 5}, kRegenStepNone), 2);
}

TEST_F(PlineDraw, BezierHandlesRunFromTheirOnCurveVertex)
{
    // In a Bezier polyline vertices 0, 3, 6 and so on lie on the curve, and the two between are
    // control points, one belonging to the vertex before and one to the vertex after.
    ZvDbPolyline* open = Make(kPlineFitBezier, false, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, -1}, {5, -1}});
    ZvDbPolyline* closed = Make(kPlineFitBezier, true, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, -1}, {5, -1}});
    struct Row {
        ZvDbPolyline* p;
        int32_t index;
        bool ok;
        CGePoint from;
    };
    // Controls 1 and 2 hang on vertices 0 and 3, and control 4 on vertex 3. Control 5 would need
    // vertex 6, which the open polyline lacks, while the closed one wraps round to vertex 0.
    // On-curve vertices and indices out of range have no handle.
    const Row rows[] = {{open, 0, false, {}},     {open, 1, true, {0, 0}},  {open, 2, true, {3, 0}},
                        {open, 3, false, {}},     {open, 4, true, {3, 0}},  {open, 5, false, {}},
                        {closed, 5, true, {0, 0}}, {open, 6, false, {}},     {open, -1, false, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        CGeLine handle;
        ASSERT_EQ(r.p->GetBezierHandle(handle, r.index), r.ok);
        if (!r.ok)
            continue;
        ExpectNear(handle.start, r.from);
        ExpectNear(handle.end, r.p->Vertex(r.index)->point);
    }
    ZvDbPolyline* cubic = Make(kPlineFitCubic, false, {{0, 0}, {1, 1}, {2, 1}});
    CGeLine handle;
    // The same index that has a handle in a Bezier polyline has none in a cubic one.
    EXPECT_FALSE(cubic->GetBezierHandle(handle, 1));
}

TEST_F(PlineDraw, GripsAreVerticesArcMiddlesAndSplineTangents)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}, {4, 0}});
    ZvGrip grip;
    ASSERT_TRUE(p->GetGrip(1, grip));
    ExpectNear(grip.position, {2, 0});
    ExpectNear(grip.startPosition, {2, 0});
    ASSERT_TRUE(p->GetGrip(3, grip));
    EXPECT_EQ(grip.gripKind, kGripPoint);
    ExpectNear(grip.position, {1, -1});
    // Grips 0 to 2 are the vertices and 3 is the middle of the arc. The second segment is straight
    // and adds no grip, so 4 does not exist.
    EXPECT_FALSE(p->GetGrip(4, grip));
    // Dragging the arc grip onto the chord makes the segment straight.
    ASSERT_TRUE(p->PutGrip(3, {1, 0}, 0.0, 1));
    // The point (1, 0) lies on the chord from (0, 0) to (2, 0), so the arc has no height left and
    // its bulge becomes exactly zero.
    EXPECT_EQ(p->Vertex(0)->value, 0.0);
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kVerPropBulge});
    // The grip went away together with the arc, so the same index is now refused.
    EXPECT_FALSE(p->PutGrip(3, {1, 0}, 0.0, 1));
    Forget();
    ASSERT_TRUE(p->PutGrip(2, {4, 3}, 0.0, 1));
    // The vertex goes from (4, 0) to (4, 3): x is unchanged, and for a grip only the coordinate
    // that changes is reported.
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kVerPropY});

    ZvDbPolyline* spline = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}});
    spline->SetHasStartAngle(true);
    spline->SetHasEndAngle(true);
    spline->SetStartAngle(0.5);
    spline->SetEndAngle(-0.5);
    ASSERT_TRUE(spline->GetGrip(3, grip));
    EXPECT_EQ(grip.gripKind, kGripAngle2);
    ExpectNear(grip.position, {0, 0});
    // The grip at the start shows the tangent turned by half a circle, away from the curve. The
    // grip at the end shows its angle as stored.
    EXPECT_NEAR(grip.angle, 0.5 - kGePi, 1e-12);
    ASSERT_TRUE(spline->GetGrip(4, grip));
    EXPECT_EQ(grip.gripKind, kGripAngle2);
    ExpectNear(grip.position, {10, 0});
    EXPECT_NEAR(grip.angle, -0.5, 1e-12);
    EXPECT_FALSE(spline->GetGrip(5, grip));
    Forget();
    ASSERT_TRUE(spline->PutGrip(3, {0, 0}, kGePi + 0.25, 1));
    // Putting the grip takes the half turn off again: an angle of pi + 0.25 at the grip is stored
    // as 0.25.
    EXPECT_NEAR(spline->StartAngle(), 0.25, 1e-12);
    ASSERT_TRUE(spline->PutGrip(4, {10, 0}, 1.25, 1));
    EXPECT_EQ(spline->EndAngle(), 1.25);
    // Changing a tangent angle through its grip reports no property, unlike moving a vertex or
    // changing a bulge.
    EXPECT_TRUE(Seen().empty());
    // Without the start angle the end grip comes first after the vertices.
    spline->SetHasStartAngle(false);
    // Tangent grips are numbered by those present, so index 3 now means the end tangent. An index
    // kept from before the change would refer to another grip.
    ASSERT_TRUE(spline->GetGrip(3, grip));
    ExpectNear(grip.position, {10, 0});
    EXPECT_FALSE(spline->GetGrip(4, grip));
}

TEST_F(PlineDraw, DraggingABezierControlVertexShowsItsHandleLine)
{
    ZvDbPolyline* p = Make(kPlineFitBezier, false, {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    // The last argument is 0 while the drag goes on and 1 when it ends.
    ASSERT_TRUE(p->PutGrip(3, {3, 1}, 0.0, 0));
    EXPECT_FALSE(model->showDragLine); // an on-curve vertex
    ASSERT_TRUE(p->PutGrip(2, {2, 2}, 0.0, 1));
    EXPECT_FALSE(model->showDragLine); // the end of the drag
    ASSERT_TRUE(p->PutGrip(2, {2, 3}, 0.0, 0));
    EXPECT_TRUE(model->showDragLine);
    // The handle starts at vertex 3, which the first call of this test had moved to (3, 1), and
    // ends at the control vertex being dragged.
    ExpectNear(model->dragLine.start, {3, 1});
    ExpectNear(model->dragLine.end, {2, 3});
}

TEST_F(PlineDraw, MovesReportEveryVertexEvenWhenNothingChanges)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {1, 2}, {3, 4}});
    p->Move({0, 0});
    // Two events for each of the three vertices. Unlike a grip, a move reports x and y without
    // comparing the old value with the new one.
    ASSERT_EQ(Seen().size(), 6u);
    const std::vector<int32_t> ids{kVerPropX, kVerPropY, kVerPropX, kVerPropY, kVerPropX, kVerPropY};
    EXPECT_EQ(SeenProps(), ids);
    for (const EntSeenEvent& e : Seen())
        EXPECT_EQ(e.oldReal, e.newReal);
    Forget();
    p->Rotate({0, 0}, 0.0);
    EXPECT_EQ(SeenProps(), ids);
    Forget();
    p->Scale({0, 0}, 1.0, 1.0);
    EXPECT_EQ(SeenProps(), ids);
    // A quiet block hears nothing.
    Forget();
    // The flag silences only the reports; the move itself is still carried out and takes the last
    // vertex from (3, 4) to (4, 5).
    model->quiet = true;
    p->Move({1, 1});
    model->quiet = false;
    EXPECT_TRUE(Seen().empty());
    ExpectNear(p->Vertex(2)->point, {4, 5});
    // Displacing leaves a polyline where it is.
    p->Displace({7, 7});
    ExpectNear(p->Vertex(2)->point, {4, 5});
    EXPECT_TRUE(Seen().empty());
}

TEST_F(PlineDraw, ANegativeScaleOrAMirrorReversesTheBulges)
{
    struct Row {
        double sx;
        double sy;
        double bulge;
    };
    // The bulge changes sign when the product of the factors is negative, as in the first two
    // rows. Two negative factors make a half turn, which keeps the side to which an arc bends.
    for (const Row& r : {Row{-1, 1, -0.5}, Row{1, -2, -0.5}, Row{2, 1, 0.5}, Row{-1, -1, 0.5}}) {
        SCOPED_TRACE(testing::Message() << r.sx << " " << r.sy);
        ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0, 0.5}, {4, 0}, {4, 4}});
        const double area = p->Area();
        p->Scale({1, 1}, r.sx, r.sy);
        EXPECT_EQ(p->Vertex(0)->value, r.bulge);
        EXPECT_EQ(p->Vertex(1)->value, 0.0);
        // The vertex (4, 0) lies at (3, -1) from the base (1, 1), so it goes to 1 + 3 sx and 1 -
        // sy.
        ExpectNear(p->Vertex(1)->point, {1 + r.sx * 3, 1 - r.sy});
        const std::vector<int32_t> ids = SeenProps();
        const auto bulgeReports = static_cast<size_t>(std::count(ids.begin(), ids.end(), kVerPropBulge));
        // When the scale mirrors, the bulge is reported for all three vertices, also for the two
        // where it is zero.
        EXPECT_EQ(bulgeReports, r.sx * r.sy < 0 ? 3u : 0u);
        // A uniform scale scales the area with its arc.
        p->Update();
        // True for the rows with factors of size 1 only. Under unequal factors a bulge still
        // describes a circular arc, not the ellipse that exact scaling would give, so the area
        // does not follow the product.
        if (std::fabs(r.sx) == std::fabs(r.sy)) {
            EXPECT_NEAR(p->Area(), area * std::fabs(r.sx * r.sy), 1e-9 * (1 + area));
        }
    }
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0, 0.5}, {4, 0}, {4, 4}});
    const bool cw = p->IsClockwise();
    p->Mirror({0, 0}, {0, 1});
    // The orientation has to be right straight after the mirroring; the check at the end repeats
    // it after an update has worked it out again.
    EXPECT_EQ(p->IsClockwise(), !cw);
    EXPECT_EQ(p->Vertex(0)->value, -0.5);
    ExpectNear(p->Vertex(1)->point, {-4, 0});
    // Mirroring reports the bulge only for the vertex that has one, directly after its x and y. A
    // mirroring scale, in contrast, reports it for every vertex.
    const std::vector<int32_t> ids{kVerPropX, kVerPropY, kVerPropBulge, kVerPropX, kVerPropY, kVerPropX, kVerPropY};
    EXPECT_EQ(SeenProps(), ids);
    p->Update();
    EXPECT_EQ(p->IsClockwise(), !cw);
}

TEST_F(PlineDraw, MirroringTurnsTheTangentAngles)
{
    ZvDbPolyline* p = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}});
    p->SetHasStartAngle(true);
    p->SetStartAngle(0.3);
    p->SetEndAngle(-0.4);
    p->Mirror({0, 0}, {1, 0});
    // Mirroring in the x axis negates an angle, and the result is brought into one positive turn:
    // 0.3 becomes two pi less 0.3, and -0.4 becomes 0.4. The end angle is turned although it was
    // not switched on.
    EXPECT_NEAR(p->StartAngle(), kGeTwoPi - 0.3, 1e-9);
    EXPECT_NEAR(p->EndAngle(), 0.4, 1e-9);
}

// A spline scaled by a negative factor (a mirror) must be the mirrored curve.
TEST_F(PlineDraw, ASplineMirroredByANegativeScaleKeepsItsShape)
{
    struct Row {
        double sx;
        double sy;
    };
    for (const Row& r : {Row{-1, 1}, Row{1, -1}, Row{-1, -1}}) {
        SCOPED_TRACE(testing::Message() << r.sx << " " << r.sy);
        ZvDbPolyline* p = Make(kPlineFitSpline, false, {{0, 0}, {4, 3}, {7, -1}, {12, 2}});
        p->SetHasStartAngle(true);
        p->SetHasEndAngle(true);
        p->SetStartAngle(1.2);
        p->SetEndAngle(-0.7);
        CGePolyline before;
        // The curve is taken before the scaling and later scaled point by point, which gives a
        // reference that does not depend on how the polyline treats its tangent angles.
        p->GetCurve(before, kRegenStepNone);
        const CGePoint base{3, -2};
        p->Scale(base, r.sx, r.sy);
        CGePolyline after;
        p->GetCurve(after, kRegenStepNone);
        // The loop below stops at the end of the shorter curve, so a difference in count has to be
        // caught first.
        ASSERT_EQ(before.Count(), after.Count());
        before.Scale(base, r.sx, r.sy);
        for (const CGeVertex *a = before.FirstVertex(), *b = after.FirstVertex(); a && b;
             a = a->NextVertex(), b = b->NextVertex())
            ExpectNear(a->point, b->point, 1e-6);
    }
}

// The rotated curve must be the curve rotated: the tangent angles turn with the vertices.
TEST_F(PlineDraw, ARotatedSplineWithTangentsKeepsItsShape)
{
    std::mt19937 random(31);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    // Reaches beyond a full turn in both directions, so angles that are not reduced to one turn
    // are covered too.
    std::uniform_real_distribution<double> turn(-7.0, 7.0);
    for (int round = 0; round < 20; ++round) {
        // Odd rounds are closed. For those the end angle is switched on but not given a value.
        const bool closed = round % 2 == 1;
        std::vector<PlDrawV> points;
        for (int k = 0; k < 5; ++k)
            points.push_back({coord(random), coord(random)});
        ZvDbPolyline* p = Make(kPlineFitSpline, closed, points);
        p->SetHasStartAngle(true);
        p->SetHasEndAngle(true);
        p->SetStartAngle(turn(random));
        if (!closed)
            p->SetEndAngle(turn(random));
        CGePolyline before;
        p->GetCurve(before, kRegenStepNone);
        const CGePoint base{coord(random), coord(random)};
        const double angle = turn(random);
        p->Rotate(base, angle);
        CGePolyline after;
        p->GetCurve(after, kRegenStepNone);
        ASSERT_EQ(before.Count(), after.Count());
        // The reference is rotated as a plain polyline, so a tangent that failed to turn with the
        // vertices would show as a different shape.
        before.Rotate(base, angle);
        for (const CGeVertex *a = before.FirstVertex(), *b = after.FirstVertex(); a && b;
             a = a->NextVertex(), b = b->NextVertex())
            ExpectNear(a->point, b->point, 1e-6);
    }
}

TEST_F(PlineDraw, ExplodeFollowsTheDrawingsSettings)
{
    struct Row {
        const char* what;
        int32_t fit;
        bool simple;
        bool linesArcs;
        bool ok;
        int32_t count;
        uint16_t type;
    };
    // A straight polyline is exploded only with the first setting on; the second then chooses
    // between separate lines and one polyline. A cubic one ignores both and becomes one polyline
    // of the bulge kind.
    const Row rows[] = {
        {"straight, simple off", kPlineFitBulge, false, true, false, 0, 0},
        {"straight into lines", kPlineFitBulge, true, true, true, 4, kEntTypeLine},
        {"straight into one polyline", kPlineFitBulge, true, false, true, 1, kEntTypePolyline},
        {"curve into one polyline", kPlineFitCubic, false, true, true, 1, kEntTypePolyline},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        drw.settings.explodeToSimplePlines = r.simple;
        drw.settings.explodePlinesToLinesArcs = r.linesArcs;
        ZvDbPolyline* p = Make(r.fit, true, PlDrawSquare());
        p->SetColor(0x123456);
        // Selected on purpose: the pieces take over the colour but must not take over the
        // selection.
        p->flags |= kEntFlagSelected;
        // Remembers the end of the list, which is the source itself, so that the pieces can be
        // recognised as what is appended after it.
        auto* lastBefore = static_cast<ZvDbEntity*>(model->Entities().Last());
        int32_t count = -1;
        ZvDbEntity* first = nullptr;
        ASSERT_EQ(p->Explode(&count, &first), r.ok);
        // One event for each piece, and none when the explosion is refused.
        EXPECT_EQ(CountEvents(kEventAddEntity), static_cast<size_t>(r.ok ? r.count : 0));
        EXPECT_FALSE(model->skipNextReport);
        // Exploding leaves the source with its four vertices.
        EXPECT_EQ(p->VertexCount(), 4);
        if (!r.ok) {
            EXPECT_EQ(model->Entities().Last(), lastBefore);
            continue;
        }
        EXPECT_EQ(count, r.count);
        ASSERT_EQ(first, lastBefore->NextEntity());
        int32_t seen = 0;
        // The pieces are the last entities of the block, so walking to the end of the list counts
        // exactly those.
        for (ZvDbEntity* e = first; e; e = e->NextEntity(), ++seen) {
            EXPECT_EQ(e->TypeCode(), r.type);
            EXPECT_EQ(e->Color(), 0x123456u);
            EXPECT_FALSE(e->IsSelected());
        }
        EXPECT_EQ(seen, r.count);
        if (r.type == kEntTypePolyline) {
            const auto* piece = static_cast<const ZvDbPolyline*>(first);
            EXPECT_EQ(piece->Fit(), kPlineFitBulge);
            EXPECT_TRUE(piece->IsPlineClosed());
            EXPECT_FALSE(piece->IsUnderConstruction());
            EXPECT_GT(piece->Length(), 0.0);
            if (r.fit == kPlineFitBulge) {
                EXPECT_EQ(piece->VertexCount(), 4);
            }
        }
        Forget();
    }
}

TEST_F(PlineDraw, ChamferedCornersExplodeIntoLinesAndBevels)
{
    drw.settings.explodePlinesToLinesArcs = true;
    ZvDbPolyline* p = Make(kPlineFitRound, true, PlDrawSquare());
    p->SetChamfer(true);
    for (int32_t i = 0; i < 4; ++i)
        p->Vertex(i)->value = 1.0;
    p->Update();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(p->Explode(&count, &first));
    // Four sides and four bevels: with the chamfer on, a corner is cut by a straight line and not
    // by an arc.
    EXPECT_EQ(count, 8);
    double length = 0.0;
    for (ZvDbEntity* e = first; e; e = e->NextEntity()) {
        ASSERT_EQ(e->TypeCode(), kEntTypeLine);
        length += static_cast<ZvDbLine*>(e)->Length();
    }
    // The pieces together have to be as long as the polyline says it is, so no side may keep the
    // part that its bevel cut off.
    EXPECT_NEAR(length, p->Length(), 1e-9);
    // Open: sharp ends, one bevel at each inner corner.
    ZvDbPolyline* open = Make(kPlineFitRound, false, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    open->SetChamfer(true);
    // Only the two inner corners get a value. The ends of an open polyline have no second side to
    // be cut against.
    open->Vertex(1)->value = open->Vertex(2)->value = 2.0;
    open->Update();
    ZvDbPolyline& source = *open;
    const int32_t made = source.ExplodeToLinesArcs(*model);
    // Three shortened sides and two bevels.
    EXPECT_EQ(made, 5);
}

// Each piece's length and ends, a line's or an arc's.
struct PlDrawPiece {
    double length = 0.0;
    CGePoint start;
    CGePoint end;
};

// Everything that is not an arc is read as a line, so the caller has to pass only those two types.
PlDrawPiece PlDrawPieceOf(const ZvDbEntity& e)
{
    if (e.TypeCode() == kEntTypeArc) {
        const auto& arc = static_cast<const ZvDbArc&>(e);
        // The sweep is signed by the direction of the arc, so its size is taken for the length.
        return {std::fabs(arc.sweep) * arc.radius, arc.GetStartPoint(), arc.GetEndPoint()};
    }
    const auto& line = static_cast<const ZvDbLine&>(e);
    return {line.Length(), line.start, line.end};
}

TEST_F(PlineDraw, ArcSegmentsAndRoundedCornersExplodeIntoArcs)
{
    drw.settings.explodePlinesToLinesArcs = true;
    struct Row {
        const char* what;
        int32_t fit;
        bool closed;
        std::vector<PlDrawV> vertices;
        int32_t lines;
        int32_t arcs;
    };
    // For the bulge rows, each segment is a line or an arc by the value at its first vertex; the
    // last vertex of an open one starts no segment. For the rounded rows, each rounded corner adds
    // an arc between two sides. A radius of 50 does not fit sides of 10, so that corner gives
    // none: four lines and three arcs.
    const Row rows[] = {
        {"closed bulge polyline, closing arc included", kPlineFitBulge, true, {{0, 0}, {10, 0, 0.5}, {10, 10}, {0, 10, -1.0}}, 2, 2},
        {"open bulge polyline", kPlineFitBulge, false, {{0, 0, 0.3}, {10, 0}, {10, 10, -0.2}, {0, 10}}, 1, 2},
        {"closed rounded square", kPlineFitRound, true, {{0, 0, 1}, {10, 0, 2}, {10, 10, 1}, {0, 10, 3}}, 4, 4},
        {"open rounded polyline keeps sharp ends", kPlineFitRound, false, {{0, 0, 1}, {10, 0, 2}, {10, 10, 1}, {20, 10, 3}}, 3, 2},
        {"a corner too tight to round stays sharp", kPlineFitRound, true, {{0, 0, 1}, {10, 0, 50}, {10, 10, 1}, {0, 10, 1}}, 4, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ZvDbPolyline* p = Make(r.fit, r.closed, r.vertices);
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        ASSERT_TRUE(p->Explode(&count, &first));
        EXPECT_EQ(count, r.lines + r.arcs);
        EXPECT_EQ(CountEvents(kEventAddEntity), static_cast<size_t>(count));
        EXPECT_FALSE(model->skipNextReport);
        int32_t lines = 0;
        int32_t arcs = 0;
        double length = 0.0;
        // The pieces join end to end in curve order (an arc may run either way).
        CGePoint reached = p->FirstVertex()->point;
        // A closed rounded polyline has its first corner cut back, so no piece needs to begin at
        // the first vertex. There the start of the first piece is taken as the starting point.
        bool started = r.fit == kPlineFitBulge || !r.closed;
        for (ZvDbEntity* e = first; e; e = e->NextEntity()) {
            const PlDrawPiece piece = PlDrawPieceOf(*e);
            length += piece.length;
            ++(e->TypeCode() == kEntTypeArc ? arcs : lines);
            if (!started) {
                reached = piece.start;
                started = true;
            }
            // An arc may be stored against the direction of the curve, so either of its ends may
            // meet the point reached; the other end is then the next point.
            const bool forward = geDistance(piece.start, reached) < 1e-9;
            EXPECT_TRUE(forward || geDistance(piece.end, reached) < 1e-9);
            reached = forward ? piece.end : piece.start;
        }
        const PlDrawPiece firstPiece = PlDrawPieceOf(*first);
        if (r.closed) {
            // The chain has to close. The first piece may itself run either way, so both its ends
            // are accepted.
            EXPECT_LT(std::min(geDistance(reached, firstPiece.start), geDistance(reached, firstPiece.end)), 1e-9);
        } else {
            // An open polyline keeps its sharp ends, so the chain finishes exactly at the last
            // vertex.
            ExpectNear(reached, p->LastVertex()->point);
        }
        EXPECT_EQ(lines, r.lines);
        EXPECT_EQ(arcs, r.arcs);
        EXPECT_NEAR(length, p->Length(), 1e-9 * p->Length());
        Forget();
    }
}

// Each transform followed by its inverse gives the polyline back: points, values, tangent angles
// and orientation.
TEST_F(PlineDraw, TransformsFollowedByTheirInversesGiveThePolylineBack)
{
    std::mt19937 random(114);
    std::uniform_real_distribution<double> coord(-20.0, 20.0);
    std::uniform_real_distribution<double> bulge(-2.0, 2.0);
    // Angles that differ by whole turns count as equal: remainder brings the difference to between
    // minus pi and pi, so a value just below two pi matches zero.
    const auto sameAngle = [](double a, double b) {
        return std::fabs(std::remainder(a - b, kGeTwoPi)) < 1e-9;
    };
    for (int round = 0; round < 30; ++round) {
        // Even rounds use bulges and odd ones splines. Every third round is closed, which
        // alternates between the two kinds.
        const int32_t fit = round % 2 ? kPlineFitSpline : kPlineFitBulge;
        std::vector<PlDrawV> points;
        for (int k = 0; k < 6; ++k)
            points.push_back({coord(random), coord(random), fit == kPlineFitBulge ? bulge(random) : 0.0});
        ZvDbPolyline* p = Make(fit, round % 3 == 0, points);
        // The tangent angles are set without being switched on; the transforms are expected to
        // carry them along all the same.
        p->SetStartAngle(bulge(random));
        p->SetEndAngle(bulge(random));
        p->Update();
        const CGePoint a{coord(random), coord(random)};
        const CGePoint b{coord(random), coord(random)};
        const double turn = bulge(random) * 3.0;
        // Points may differ by rounding, but the values must come back exactly: mirroring and
        // negative scaling only change the sign of a bulge, and two changes of sign lose nothing.
        const auto same = [&](const char* what) {
            SCOPED_TRACE(what);
            for (int32_t i = 0; i < p->VertexCount(); ++i) {
                ExpectNear(p->Vertex(i)->point, {points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y}, 1e-9);
                EXPECT_EQ(p->Vertex(i)->value, points[static_cast<size_t>(i)].value);
            }
        };
        const double start = p->StartAngle();
        const double end = p->EndAngle();
        // Taken after the update and before the first transform, as the orientation that two
        // mirrorings have to restore.
        const bool cw = p->IsClockwise();
        p->Mirror(a, b);
        p->Mirror(a, b);
        same("mirror");
        EXPECT_TRUE(sameAngle(p->StartAngle(), start));
        EXPECT_TRUE(sameAngle(p->EndAngle(), end));
        EXPECT_EQ(p->IsClockwise(), cw);
        p->Rotate(a, turn);
        p->Rotate(a, -turn);
        same("rotate");
        EXPECT_TRUE(sameAngle(p->StartAngle(), start));
        // A factor of -1 in x is its own inverse about the same base, so scaling twice has to give
        // the polyline back.
        p->Scale(a, -1.0, 1.0);
        p->Scale(a, -1.0, 1.0);
        same("scale");
        p->Move(b);
        p->Move({-b.x, -b.y});
        same("move");
    }
}

} // namespace
