// The rectangle: its outline for every start corner and direction and each kind of corner, its
// measures, grid nodes, picks and snaps, the setters' reports, the grips, the transforms,
// explode, offset, signed distance, intersections and the undo of a limited radius.
#include "ent_test_support.h"

#include "engine/entities/ent_line.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kRectTestPi = std::numbers::pi;

bool RectNear(const CGePoint& a, const CGePoint& b, double t = 1e-9)
{
    // Each coordinate is held to the tolerance separately. A NaN makes the comparison false, so it
    // counts as not near.
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}

// The frame point (x, y) of a rectangle about c at angle a, by the test's own arithmetic.
CGePoint RectTestPlace(const CGePoint& c, double a, double x, double y)
{
    // The frame point is turned by the angle and then moved to the centre: about the origin at a
    // quarter turn, (1, 0) goes to (0, 1).
    return {c.x + x * std::cos(a) - y * std::sin(a), c.y + x * std::sin(a) + y * std::cos(a)};
}

// The inverse of RectTestPlace: it moves the centre to the origin and turns back by the angle.
// Results can then be held against half the width and height, whatever the angle.
CGePoint RectTestFrame(const CGePoint& c, double a, const CGePoint& p)
{
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return {dx * std::cos(a) + dy * std::sin(a), -dx * std::sin(a) + dy * std::cos(a)};
}

// Twice the signed area of the ring, positive counter-clockwise.
double RectTestShoelace(const std::vector<CGePoint>& ring)
{
    // For the unit square from (-0.5, -0.5) up to (-0.5, 0.5) and on clockwise, each of the four
    // terms is -0.5 and the sum -2: twice the area of 1, with the sign of the direction.
    double sum = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const CGePoint& a = ring[i];
        // The index wraps round, so the side from the last point back to the first is counted.
        const CGePoint& b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Fixture whose helpers make a rectangle with a clean event list, take its outline as a vector and
// count the reports of added entities. The expected points come from the free functions above, so
// the rectangle is not measured by its own arithmetic.
class RectTest : public EntDrawingTest {
protected:
    ZvDbRect* Rect(const CGePoint& c, double w, double h, double r = 0.0, double a = 0.0, bool cut = false)
    {
        ZvDbRect* rect = entAddRect(*model, c, w, h, r, a, cut);
        EXPECT_NE(rect, nullptr);
        // The report of the add is dropped, so that what a test sees afterwards comes from its own
        // calls. Events of earlier rectangles go with it.
        Forget();
        return rect;
    }
    static std::vector<CGePoint> Outline(const ZvDbRect& rect, bool cornerPoints, int32_t resolution)
    {
        ZvRectOutline points{};
        const int32_t n = rect.MakeOutline(points, cornerPoints, resolution);
        // MakeOutline fills a fixed array and returns how many points it used; the rest of the
        // array is left out.
        return {points.begin(), points.begin() + n};
    }
    size_t AddedEvents() const
    {
        size_t n = 0;
        for (const EntSeenEvent& e : Seen())
            n += e.kind == kEventAddEntity;
        return n;
    }
};

TEST_F(RectTest, TheDefaultRectangleHasItsFramePointsExtentsAndOutline)
{
    ZvDbRect* rect = entNewRect(*model);
    ASSERT_NE(rect, nullptr);
    // The default rectangle is brought up to date before its extents are read.
    rect->Update();
    std::array<CGePoint, kRectFramePoints> frame{};
    rect->GetFramePoints(frame);
    // The eight frame points start at the lower left and run clockwise: even indexes are corners,
    // odd ones the middles of the sides between them. The grips and the offset test rely on this
    // order.
    const std::array<CGePoint, kRectFramePoints> expected{
        {{-0.5, -0.5}, {-0.5, 0}, {-0.5, 0.5}, {0, 0.5}, {0.5, 0.5}, {0.5, 0}, {0.5, -0.5}, {0, -0.5}}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(RectNear(frame[i], expected[i])) << i;
    EXPECT_EQ(rect->Extents().left, -0.5);
    EXPECT_EQ(rect->Extents().bottom, -0.5);
    EXPECT_EQ(rect->Extents().right, 0.5);
    EXPECT_EQ(rect->Extents().top, 0.5);
    const std::vector<CGePoint> outline = Outline(*rect, false, 64);
    ASSERT_EQ(outline.size(), 4u);
    const std::array<CGePoint, 4> corners{{{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(RectNear(outline[i], corners[i])) << i;
    EXPECT_TRUE(rect->IsClosed());
    // The start value of 1 makes sure that the 0 read back was written by GetAngle.
    double a = 1.0;
    EXPECT_TRUE(static_cast<ZvDbEntity*>(rect)->GetAngle(a));
    EXPECT_EQ(a, 0.0);
}

TEST_F(RectTest, SharpAndCutOutlinesRunFromTheStartCornerInTheirDirection)
{
    const CGePoint c{5, -2};
    const double a = 0.3;
    const double w2 = 2.0;
    const double h2 = 1.0;
    const double r = 0.25;
    // The corners' signs in the frame, corner 0 at the lower left, then clockwise.
    const std::array<CGePoint, 4> sign{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
    for (const bool cw : {true, false})
        for (uint32_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "start " << k << (cw ? " clockwise" : " counter-clockwise"));
            ZvDbRect* rect = Rect(c, 4, 2, 0, a);
            rect->StoreClockwise(cw);
            ASSERT_TRUE(rect->SetStartCorner(k));
            const std::vector<CGePoint> sharp = Outline(*rect, false, 64);
            ASSERT_EQ(sharp.size(), 4u);
            std::array<size_t, 4> order{};
            for (size_t i = 0; i < 4; ++i) {
                // Corner index of the outline's point i. From start 1 the clockwise order is 1, 2,
                // 3, 0 and the other 1, 0, 3, 2; the added 4 keeps the unsigned difference from
                // wrapping below zero.
                order[i] = cw ? (k + i) % 4 : (k + 4 - i) % 4;
                const CGePoint& s = sign[order[i]];
                EXPECT_TRUE(RectNear(sharp[i], RectTestPlace(c, a, s.x * w2, s.y * h2))) << i;
            }
            // A negative sum means clockwise, so the sign has to follow the direction flag for
            // each start corner.
            EXPECT_EQ(RectTestShoelace(sharp) < 0.0, cw);

            // Cut corners: per corner the point on the side it arrives by, then the one it
            // leaves by, each r from the corner.
            ASSERT_TRUE(rect->SetRadius(r));
            ASSERT_TRUE(rect->SetChamfer(true));
            // A cut corner has no arc to tabulate, so asking for corner points only must give the
            // same eight points.
            for (const bool cornerMode : {false, true}) {
                const std::vector<CGePoint> cut = Outline(*rect, cornerMode, 64);
                ASSERT_EQ(cut.size(), 8u);
                for (size_t i = 0; i < 4; ++i) {
                    const auto cornerAt = [&](size_t j) {
                        const CGePoint& s = sign[order[j % 4]];
                        return RectTestPlace(c, a, s.x * w2, s.y * h2);
                    };
                    const CGePoint corner = cornerAt(i);
                    // Three steps on is the same as one back, since cornerAt takes its index
                    // modulo 4.
                    const CGePoint prev = cornerAt(i + 3);
                    const CGePoint next = cornerAt(i + 1);
                    // The point at distance r from this corner along the side towards the given
                    // one.
                    const auto toward = [&](const CGePoint& to) {
                        const double d = geDistance(corner, to);
                        return CGePoint{corner.x + r * (to.x - corner.x) / d, corner.y + r * (to.y - corner.y) / d};
                    };
                    EXPECT_TRUE(RectNear(cut[2 * i], toward(prev))) << i;
                    EXPECT_TRUE(RectNear(cut[2 * i + 1], toward(next))) << i;
                }
            }
        }
}

TEST_F(RectTest, RoundedOutlinesTabulateEachCornerByTheResolution)
{
    struct Row {
        int32_t resolution;
        bool cornerPoints;
        size_t points;
    };
    // A corner gets a quarter of the resolution in chords, so one more point than that: 64 gives 4
    // x 17 = 68 and 16 gives 4 x 5 = 20. 512 stops at the 260 points of 256, 8 is drawn like 64,
    // and 0, 1 or corner points alone leave two points a corner.
    const Row rows[] = {{64, false, 68}, {16, false, 20}, {32, false, 36}, {8, false, 68}, {128, false, 132},
                        {256, false, 260}, {512, false, 260}, {1, false, 8}, {0, false, 8}, {64, true, 8}};
    const CGePoint c{-3, 7};
    const double a = 2.1;
    const double w = 6;
    const double h = 4;
    const double r = 1.5;
    const std::array<CGePoint, 4> sign{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
    for (const bool cw : {true, false})
        for (uint32_t k = 0; k < 4; ++k)
            for (const Row& row : rows) {
                SCOPED_TRACE(testing::Message() << row.resolution << (row.cornerPoints ? " corner points" : "")
                                                << (cw ? " clockwise from " : " counter-clockwise from ") << k);
                ZvDbRect* rect = Rect(c, w, h, r, a);
                rect->StoreClockwise(cw);
                rect->SetStartCorner(k);
                const std::vector<CGePoint> outline = Outline(*rect, row.cornerPoints, row.resolution);
                ASSERT_EQ(outline.size(), row.points);
                EXPECT_EQ(RectTestShoelace(outline) < 0.0, cw);
                // Every point lies on the rounded boundary: on a straight side, or r from the
                // centre of its corner's rounding.
                for (const CGePoint& p : outline) {
                    const CGePoint q = RectTestFrame(c, a, p);
                    // A point is on a side when one coordinate is at half the size and the other
                    // within the straight part, which ends r before the corner.
                    const bool onSide =
                        (std::fabs(q.x) <= w / 2 - r + 1e-9 && std::fabs(std::fabs(q.y) - h / 2) < 1e-9) ||
                        (std::fabs(q.y) <= h / 2 - r + 1e-9 && std::fabs(std::fabs(q.x) - w / 2) < 1e-9);
                    // The signs of the point pick the rounding centre of its own quadrant, here at
                    // 3 - 1.5 = 1.5 across and 2 - 1.5 = 0.5 up.
                    const CGePoint arcCentre{std::copysign(w / 2 - r, q.x), std::copysign(h / 2 - r, q.y)};
                    const bool onArc = std::fabs(geDistance(q, arcCentre) - r) < 1e-7;
                    EXPECT_TRUE(onSide || onArc) << q.x << " " << q.y;
                }
                // The outline starts r from corner k on the side by which it arrives there.
                const CGePoint& corner = sign[k];
                // Clockwise the outline reaches corner k from the one before it, counter-clockwise
                // from the one after.
                const CGePoint& from = sign[cw ? (k + 3) % 4 : (k + 1) % 4];
                const CGePoint first = RectTestFrame(c, a, outline.front());
                // The side of arrival runs along x when the two corners differ in x. Clockwise
                // from corner 0 it comes from corner 3, so the first point is at x = -3 + 1.5 =
                // -1.5 and y = -2.
                const bool alongX = corner.x != from.x;
                EXPECT_NEAR(first.x, corner.x * w / 2 - (alongX ? corner.x * r : 0.0), 1e-7);
                EXPECT_NEAR(first.y, corner.y * h / 2 - (alongX ? 0.0 : corner.y * r), 1e-7);
            }
    // With the radius at half the shorter side, a square becomes a circle of four arcs.
    ZvDbRect* round = Rect({0, 0}, 2, 2, 1);
    for (const CGePoint& p : Outline(*round, false, 64))
        EXPECT_NEAR(geDistance(p, {0, 0}), 1.0, 1e-7);
}

TEST_F(RectTest, PerimeterAndAreaAgreeWithAFineTabulation)
{
    // A perimeter of 0 marks a row without written values, which is checked against the tabulation
    // alone.
    struct Row {
        double w;
        double h;
        double r;
        bool cut;
        double perimeter;
        double area;
    };
    // Rounding 10 x 5 by 1 takes 8 off the perimeter of 30 and adds 2 pi, and takes 4 off the area
    // of 50 and adds pi. Cutting adds four diagonals of the square root of 2 instead and takes off
    // four triangles of 0.5.
    const Row rows[] = {
        {10, 5, 1, false, 28.283185307179586, 49.1415926535898},
        {10, 5, 1, true, 27.6568542496, 48},
        {10, 5, 0, false, 30, 50},
        {3, 8, 1.5, false, 0, 0},
        {7, 7, 3.5, true, 0, 0},
    };
    for (const Row& row : rows) {
        ZvDbRect* rect = Rect({1, 2}, row.w, row.h, row.r, 0.4, row.cut);
        if (row.perimeter > 0) {
            EXPECT_NEAR(rect->GetPerimeter(), row.perimeter, 1e-9);
            EXPECT_NEAR(rect->GetArea(), row.area, 1e-9);
        }
        const std::vector<CGePoint> ring = Outline(*rect, false, 256);
        double length = 0.0;
        for (size_t i = 0; i < ring.size(); ++i)
            length += geDistance(ring[i], ring[(i + 1) % ring.size()]);
        // Chords are shorter than their arcs, so the tolerance grows with the radius: 64 chords to
        // a quarter lose about 1.6e-4 of r in length and 3.2e-4 of r squared in area.
        EXPECT_NEAR(rect->GetPerimeter(), length, 2e-4 * row.r + 1e-9);
        EXPECT_NEAR(rect->GetArea(), std::fabs(RectTestShoelace(ring)) / 2, 5e-4 * row.r * row.r + 1e-9);
    }
}

TEST_F(RectTest, GridNodesRunRowByRowFromCornerZeroAndArePickedAndSnapped)
{
    ZvDbRect* rect = Rect({10, 20}, 6, 3, 0, kRectTestPi / 6);
    CGePointGrid nodes;
    // Without the grid there are no nodes, although the cell counts of 3 by 3 are already there.
    EXPECT_EQ(rect->MakeGridLines(nodes), 0);
    EXPECT_TRUE(nodes.points.Empty());
    rect->StoreGrid(true);
    ASSERT_EQ(rect->MakeGridLines(nodes), 16);
    std::vector<CGePoint> points;
    for (const CYqObject* o = nodes.points.First(); o; o = o->Next())
        points.push_back(*static_cast<const CItemPoint*>(o));
    ASSERT_EQ(points.size(), 16u);
    for (size_t i = 0; i < points.size(); ++i) {
        // With 3 cells each way over 6 x 3, nodes are 2 apart across and 1 apart up, four to a
        // row. Node 5 is the second of the second row, at (-1, -0.5).
        const double x = -3.0 + 2.0 * static_cast<double>(i % 4);
        const double y = -1.5 + 1.0 * static_cast<double>(i / 4);
        EXPECT_TRUE(RectNear(points[i], RectTestPlace({10, 20}, kRectTestPi / 6, x, y), 1e-9)) << i;
    }
    ASSERT_TRUE(rect->StoreGridColumns(5));
    // Six columns of nodes by four rows. The same list is passed again, and the count returned is
    // that of the new grid alone.
    EXPECT_EQ(rect->MakeGridLines(nodes), 24);
    EXPECT_FALSE(rect->StoreGridColumns(1));
    EXPECT_FALSE(rect->StoreGridRows(101));

    // A pick box around an inner node hits the rectangle; without the grid it does not.
    ZvDbRect* square = Rect({0, 0}, 6, 6);
    // The extents are brought up to date before the picks below.
    square->Update();
    square->StoreGrid(true);
    const CGeRect box{-1.1, -1.1, -0.9, -0.9};
    EXPECT_TRUE(square->HitRect(box, false, true, kRegenStepNone));
    // The same box fails when it is asked as a crossing box: grid nodes answer a pick only.
    EXPECT_FALSE(square->HitRect(box, true, false, kRegenStepNone));
    // This box lies inside the square about (-0.5, -0.5), with no node in it and clear of the
    // sides, so whether it hits depends on the settings for picks inside.
    const CGeRect offNode{-0.6, -0.6, -0.4, -0.4};
    EXPECT_FALSE(square->HitRect(offNode, false, true, kRegenStepNone));
    square->StoreGrid(false);
    EXPECT_FALSE(square->HitRect(box, false, true, kRegenStepNone));
    // A pick inside is taken when the drawing selects inside outlines, unfilled ones too.
    drw.settings.selectInsidePolygons = true;
    drw.settings.selectInsideFilledPolygons = false;
    EXPECT_TRUE(square->HitRect(offNode, false, true, kRegenStepNone));
    // With the second setting on, an unfilled outline is no longer taken from inside; the solid
    // fill set next makes the same pick succeed.
    drw.settings.selectInsideFilledPolygons = true;
    EXPECT_FALSE(square->HitRect(offNode, false, true, kRegenStepNone));
    square->SetSolidFill();
    EXPECT_TRUE(square->HitRect(offNode, false, true, kRegenStepNone));
    // A crossing box touching a side hits; one wholly inside does not.
    EXPECT_TRUE(square->HitRect({2.9, -0.1, 3.1, 0.1}, true, false, kRegenStepNone));
    EXPECT_FALSE(square->HitRect({-0.1, -0.1, 0.1, 0.1}, true, false, kRegenStepNone));

    // Node snap: only with the grid on, and within the aperture.
    ZvSnapQuery query;
    query.modes = kOsnapNode;
    // The point is about 0.14 from the node at (1, 1), well within the aperture. The grid is still
    // off from the picks above, so the first snap has to fail.
    query.point = {1.1, 0.9};
    query.aperture = 0.5;
    EXPECT_FALSE(square->Osnap(query));
    square->StoreGrid(true);
    ASSERT_TRUE(square->Osnap(query));
    EXPECT_EQ(query.resultMode, kOsnapNode);
    EXPECT_TRUE(RectNear(query.resultPoint, {1, 1}));
}

TEST_F(RectTest, SnapsTakeTheEarlierModeOnATieAndFindTheOutline)
{
    ZvDbRect* rect = Rect({0, 0}, 4, 2);
    ZvSnapQuery query;
    query.modes = kOsnapEndpoint | kOsnapMidpoint;
    // The point is 0.5 from the corner (-2, -1) and 0.5 from the middle of the left side (-2, 0),
    // so the distance cannot decide and the endpoint goes first.
    query.point = {-2, -0.5};
    ASSERT_TRUE(rect->Osnap(query));
    EXPECT_EQ(query.resultMode, kOsnapEndpoint);
    EXPECT_TRUE(RectNear(query.resultPoint, {-2, -1}));

    query = {};
    query.modes = kOsnapCenter | kOsnapNearest;
    // The centre is 1.3 away and the top side 0.2, so here the distance decides between the two
    // modes.
    query.point = {0.5, 1.2};
    ASSERT_TRUE(rect->Osnap(query));
    EXPECT_EQ(query.resultMode, kOsnapNearest);
    EXPECT_TRUE(RectNear(query.resultPoint, {0.5, 1}));
    EXPECT_NEAR(query.resultDistance, 0.2, 1e-12);

    // Perpendicular only from a base point, and no deferred request without one.
    query = {};
    query.modes = kOsnapPerpend;
    query.point = {1.8, 1.1};
    query.aperture = 1;
    // The side is within the aperture, so the refusal comes from the missing base point.
    EXPECT_FALSE(rect->Osnap(query));
    EXPECT_EQ(query.pending, nullptr);
    query.hasBase = true;
    // From (1.5, 5) the perpendicular meets the top side at (1.5, 1), which is about 0.32 from the
    // query point.
    query.base = {1.5, 5};
    ASSERT_TRUE(rect->Osnap(query));
    EXPECT_EQ(query.resultMode, kOsnapPerpend);
    EXPECT_TRUE(RectNear(query.resultPoint, {1.5, 1}));
}

TEST_F(RectTest, SettersCheckClampAndReportInTheirOrder)
{
    ZvDbRect* rect = Rect({0, 0}, 2, 1);
    // A radius too large for the 2 x 1 rectangle is accepted and limited to 0.5, half the shorter
    // side.
    EXPECT_TRUE(rect->SetRadius(10));
    EXPECT_EQ(rect->Radius(), 0.5);
    // A tiny positive radius is accepted and stored as 0, the way back to sharp corners, while a
    // plain 0 is refused.
    EXPECT_TRUE(rect->SetRadius(0.000005));
    EXPECT_EQ(rect->Radius(), 0.0);
    EXPECT_FALSE(rect->SetRadius(0.0));
    EXPECT_FALSE(rect->SetWidth(0.00001));
    EXPECT_FALSE(rect->SetHeight(-1));
    Forget();
    // Setting the width it already has succeeds but leaves no event and does not mark the drawing
    // as changed.
    EXPECT_TRUE(rect->SetWidth(2));
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);

    ASSERT_TRUE(rect->SetRadius(0.5));
    Forget();
    // A width of 0.6 allows a radius of 0.3 at the most, so the 0.5 is lowered in the same call.
    // The side is reported first and the radius after it.
    ASSERT_TRUE(rect->SetWidth(0.6));
    EXPECT_EQ(rect->Radius(), 0.3);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kRectPropW, kRectPropR}));
    EXPECT_TRUE(drw.modified);
    Forget();
    ASSERT_TRUE(rect->SetHeight(0.4));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kRectPropH, kRectPropR}));
    EXPECT_EQ(rect->Radius(), 0.2);

    Forget();
    // Angles are brought into one positive turn, so minus a quarter turn is stored as three
    // quarters.
    ASSERT_TRUE(rect->SetAngle(-kRectTestPi / 2));
    EXPECT_NEAR(rect->Angle(), 1.5 * kRectTestPi, 1e-15);
    // Only x is reported, because y was 0 before and stays so.
    ASSERT_TRUE(rect->SetCenter({3, 0}));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kRectPropAngle, kRectPropX}));

    // Direction, start corner and grid counts are stored without a report.
    Forget();
    EXPECT_FALSE(rect->SetStartCorner(4));
    EXPECT_TRUE(rect->SetStartCorner(3));
    EXPECT_EQ(rect->StartCorner(), 3);
    EXPECT_TRUE(rect->SetResolution(32));
    // 48 is not a resolution the setter takes, so one report is left in the list, that of 32.
    EXPECT_FALSE(rect->SetResolution(48));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kRectPropResol}));

    // Cell sizes set the sides.
    ASSERT_TRUE(rect->SetCellWidth(2));
    // The width is the cell width times the number of columns, 2 x 3 = 6.
    EXPECT_EQ(rect->Width(), 6);

    // SetParams keeps the radius for 0 and reports as one edit when asked.
    ZvDbRect* other = Rect({0, 0}, 4, 4, 1);
    // The arguments after the centre are width, height, radius and angle. The 0 for the height
    // keeps the 4, just as the 0 for the radius keeps the 1, and neither of them appears among the
    // reports.
    other->SetParams({1, 1}, 6, 0, 0, 0.5, true, true);
    EXPECT_EQ(other->Radius(), 1);
    EXPECT_EQ(other->Height(), 4);
    EXPECT_EQ(other->Angle(), 0.5);
    const std::vector<int32_t> params{kRectPropX, kRectPropY, kRectPropW, kRectPropAngle, kRectPropChamfer};
    EXPECT_EQ(SeenProps(), params);
}

TEST_F(RectTest, AQuietBlockStoresEveryValueWithoutAReport)
{
    ZvDbRect* rect = Rect({0, 0}, 2, 1, 0.5);
    // While the block is quiet, values are still checked, limited and stored, as the radius of 0.3
    // shows; what falls away is the events, the modified mark and the undo records.
    model->quiet = true;
    EXPECT_TRUE(rect->SetCenter({1, 1}));
    EXPECT_TRUE(rect->SetCenterX(2));
    EXPECT_TRUE(rect->SetWidth(0.6));
    EXPECT_EQ(rect->Radius(), 0.3);
    EXPECT_TRUE(rect->SetAngle(1));
    EXPECT_TRUE(rect->SetChamfer(true));
    EXPECT_TRUE(rect->SetResolution(64));
    rect->Move({1, 0});
    rect->Scale({0, 0}, 2, 2);
    rect->Rotate({0, 0}, 1);
    rect->Mirror({0, 0}, {1, 0});
    model->quiet = false;
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
    // Without records, what was stored while the block was quiet cannot be undone.
    EXPECT_EQ(UndoRecords(), 0u);
}

TEST_F(RectTest, UndoOfALimitedRadiusBringsTheRadiusBackWithTheSide)
{
    ZvDbRect* rect = Rect({0, 0}, 2, 1, 0.5);
    drw.UndoManager().BeginGroup();
    // The group takes in both changes, the width and the radius that had to follow it. If only the
    // width came back, the 2 wide rectangle would be left with a radius of 0.3.
    ASSERT_TRUE(rect->SetWidth(0.6));
    drw.UndoManager().EndGroup();
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(rect->Width(), 2);
    EXPECT_EQ(rect->Radius(), 0.5);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(rect->Width(), 0.6);
    EXPECT_EQ(rect->Radius(), 0.3);

    drw.UndoManager().BeginGroup();
    // Scaling by a half changes both sides and the radius, and a single undo must bring all three
    // back.
    rect->Scale({0, 0}, 0.5, 0.5);
    drw.UndoManager().EndGroup();
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(rect->Width(), 0.6);
    EXPECT_EQ(rect->Height(), 1);
    EXPECT_EQ(rect->Radius(), 0.3);
}

TEST_F(RectTest, CornerAndSideGripsResizeFromTheOppositeSide)
{
    struct Row {
        const char* what;
        int32_t grip;
        CGePoint to; // in the frame of a 4 x 2 rectangle
        bool proportional;
        bool changes;
        CGePoint centre; // in the frame
        double w;
        double h;
    };
    // A corner grip keeps the opposite corner in place: corner 0 taken to (-4, -1.5) against (2,
    // 1) gives 6 by 2.5. When proportional, the larger factor wins, 6 / 4 = 1.5 over 2.5 / 2 =
    // 1.25, which makes it 6 by 3. A side grip reads only the coordinate across its side and
    // ignores the proportional flag.
    const Row rows[] = {
        {"corner 0", 2, {-4, -1.5}, false, true, {-1, -0.25}, 6, 2.5},
        {"corner 0 proportional", 2, {-4, -1.5}, true, true, {-1, -0.5}, 6, 3},
        {"corner 2 proportional by height", 6, {1, 3}, true, true, {2, 1}, 8, 4},
        {"corner 1 past the opposite side", 4, {3, 2}, false, true, {1.5, 0.5}, 1, 3},
        {"corner 0 onto the opposite side", 2, {2, -3}, false, false, {0, 0}, 4, 2},
        {"left side", 3, {-3, 5}, false, true, {-0.5, 0}, 5, 2},
        {"top side", 5, {7, 4}, true, true, {0, 1.5}, 4, 5},
        {"right side onto the left", 7, {-2, 0.5}, false, false, {0, 0}, 4, 2},
        {"bottom side", 9, {0, -2}, false, true, {0, -0.5}, 4, 3},
    };
    for (const double a : {0.0, 0.7})
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.what << " at " << a);
            const CGePoint c{3, -4};
            ZvDbRect* rect = Rect(c, 4, 2, 0, a);
            apiState().wndGripCtrl = row.proportional;
            // The call succeeds even where the new side would have no length; such a row leaves
            // the rectangle as it was and reports nothing.
            ASSERT_TRUE(rect->PutGrip(row.grip, RectTestPlace(c, a, row.to.x, row.to.y), 0.0, 0));
            // The flag is shared state and is put back at once, before the next rectangle is made.
            apiState().wndGripCtrl = false;
            EXPECT_TRUE(RectNear(rect->Centre(), RectTestPlace(c, a, row.centre.x, row.centre.y), 1e-9));
            EXPECT_NEAR(rect->Width(), row.w, 1e-9);
            EXPECT_NEAR(rect->Height(), row.h, 1e-9);
            EXPECT_EQ(Seen().empty(), !row.changes);
        }
    // Grips 0 and 1 move and turn; grip 1 carries the angle.
    ZvDbRect* rect = Rect({0, 0}, 4, 2, 0, 0.25);
    ZvGrip grip;
    ASSERT_TRUE(rect->GetGrip(1, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    EXPECT_EQ(grip.angle, 0.25);
    // Grips 2 to 9 follow the eight frame points in order, so grip 9 is frame point 7, the middle
    // of the bottom side.
    ASSERT_TRUE(rect->GetGrip(9, grip));
    EXPECT_TRUE(RectNear(grip.position, RectTestPlace({0, 0}, 0.25, 0, -1)));
    EXPECT_FALSE(rect->GetGrip(10, grip));
    // Grip 1 takes its value from the angle argument; grip 0 below takes it from the point.
    ASSERT_TRUE(rect->PutGrip(1, {9, 9}, 1.0, 0));
    EXPECT_EQ(rect->Angle(), 1.0);
    ASSERT_TRUE(rect->PutGrip(0, {9, 9}, 0.0, 0));
    EXPECT_TRUE(RectNear(rect->Centre(), {9, 9}));
    EXPECT_FALSE(rect->PutGrip(10, {0, 0}, 0.0, 0));
}

TEST_F(RectTest, TransformsMoveTheCentreAndKeepTheOrientation)
{
    ZvDbRect* rect = Rect({1, 1}, 2, 1, 0.25, 0.5);
    // Both factors move the centre, from (1, 1) to (2, 3), but sides and radius are scaled by the
    // x factor of 2 alone. The rectangle keeps its angle and its proportions.
    rect->Scale({0, 0}, 2, 3);
    EXPECT_TRUE(RectNear(rect->Centre(), {2, 3}));
    EXPECT_EQ(rect->Width(), 4);
    EXPECT_EQ(rect->Height(), 2);
    EXPECT_EQ(rect->Radius(), 0.5);
    EXPECT_EQ(rect->Angle(), 0.5);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kRectPropX, kRectPropY, kRectPropW, kRectPropH, kRectPropR}));
    Forget();
    // Negative factors move the centre through the base point, from (2, 3) to (0, -3), while the
    // sides take the factor without its sign. So only x and y are reported.
    rect->Scale({1, 0}, -1, -1);
    EXPECT_TRUE(RectNear(rect->Centre(), {0, -3}));
    EXPECT_EQ(rect->Width(), 4);
    EXPECT_EQ(rect->Angle(), 0.5);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kRectPropX, kRectPropY}));
    Forget();
    // A zero factor is ignored as a whole, although the y factor is usable, and a zero turn or
    // move reports nothing either.
    rect->Scale({0, 0}, 0, 2);
    rect->Rotate({0, 0}, 0);
    rect->Move({0, 0});
    EXPECT_TRUE(Seen().empty());

    rect->Rotate({0, 0}, kRectTestPi / 2);
    EXPECT_TRUE(RectNear(rect->Centre(), {3, 0}, 1e-12));
    EXPECT_NEAR(rect->Angle(), 0.5 + kRectTestPi / 2, 1e-12);
    rect->Move({1, 2});
    EXPECT_TRUE(RectNear(rect->Centre(), {4, 2}, 1e-12));

    // A mirror in the x axis keeps the outline's corners on the mirror image of the source's.
    ZvDbRect* source = Rect({2, 3}, 4, 2, 0, 0.3);
    const std::vector<CGePoint> before = Outline(*source, false, 0);
    source->Mirror({0, 0}, {1, 0});
    EXPECT_TRUE(RectNear(source->Centre(), {2, -3}, 1e-12));
    // A mirror in the x axis negates the angle, and -0.3 is stored as a full turn less 0.3.
    EXPECT_NEAR(source->Angle(), 2 * kRectTestPi - 0.3, 1e-12);
    const std::vector<CGePoint> after = Outline(*source, false, 0);
    // Each source corner is looked for among all the mirrored ones, so the order in which the
    // outline runs afterwards does not matter.
    for (const CGePoint& p : before) {
        bool found = false;
        for (const CGePoint& q : after)
            found = found || RectNear(q, {p.x, -p.y}, 1e-9);
        EXPECT_TRUE(found);
    }
}

TEST_F(RectTest, ExplodeGivesOneClosedPolylineWithQuarterBulgesByDirection)
{
    struct Row {
        double r;
        bool cut;
        bool cw;
        int32_t vertices;
        double bulge;
    };
    // A sharp rectangle gives one vertex per corner, a cut or rounded one two. A bulge is the
    // tangent of a quarter of the arc's angle, negative when clockwise, so a quarter circle has
    // about 0.414 with the sign of the direction.
    const Row rows[] = {{0, false, true, 4, 0}, {0.5, true, true, 8, 0}, {0.5, false, true, 8, -kRectQuarterBulge},
                        {0.5, false, false, 8, kRectQuarterBulge}};
    for (const Row& row : rows) {
        ZvDbRect* rect = Rect({0, 0}, 4, 2, row.r, 0.2, row.cut);
        rect->StoreClockwise(row.cw);
        int32_t count = 0;
        ZvDbEntity* made = nullptr;
        ASSERT_TRUE(rect->Explode(&count, &made));
        EXPECT_EQ(count, 1);
        auto* pline = dynamic_cast<ZvDbPolyline*>(made);
        ASSERT_NE(pline, nullptr);
        EXPECT_TRUE(pline->IsPlineClosed());
        EXPECT_FALSE(pline->IsUnderConstruction());
        ASSERT_EQ(pline->VertexCount(), row.vertices);
        // Even vertices are where the outline reaches a corner and carry the bulge of its arc; odd
        // ones begin a straight side and carry 0.
        for (int32_t i = 0; i < row.vertices; ++i)
            EXPECT_EQ(pline->Vertex(i)->value, i % 2 == 0 ? row.bulge : 0.0) << i;
        EXPECT_EQ(AddedEvents(), 1u);
        // The rounded polyline runs along the rectangle: same length.
        EXPECT_NEAR(pline->Length(), rect->GetPerimeter(), 1e-6);
    }
    // The block's skip flag neither swallows the report nor is used up.
    ZvDbRect* rect = Rect({0, 0}, 4, 2);
    model->skipNextReport = true;
    // Both results may be left out by passing null.
    ASSERT_TRUE(rect->Explode(nullptr, nullptr));
    EXPECT_EQ(AddedEvents(), 1u);
    EXPECT_TRUE(model->skipNextReport);
    model->skipNextReport = false;
}

TEST_F(RectTest, OffsetsGrowOrShrinkAndRefuseSidesTheSettersWouldRefuse)
{
    struct Row {
        double r;
        double d;
        bool made;
        double w;
        double h;
        double radius;
    };
    // Both sides change by twice the distance and a radius above 0 by the distance itself: 1 makes
    // 4 x 2 into 6 x 4 and 0.5 into 1.5. At -0.999999 the height would be 0.000002, which is
    // refused; at -0.9999 it is 0.0002 and passes.
    const Row rows[] = {
        {0, -1, false, 0, 0, 0},        {0, 1, true, 6, 4, 0},           {0.5, 1, true, 6, 4, 1.5},
        {0.5, -0.5, true, 3, 1, 0},     {0, -0.999999, false, 0, 0, 0}, {0, -0.9999, true, 2.0002, 0.0002, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.d);
        ZvDbRect* rect = Rect({1, 2}, 4, 2, row.r, 0.3);
        rect->SetStartCorner(2);
        const int32_t before = model->CountLiveEntities();
        int32_t count = 0;
        ZvDbEntity* made = nullptr;
        EXPECT_EQ(rect->Offset(row.d, &count, &made), row.made);
        if (!row.made) {
            // A refused offset may not leave a copy behind in the block, nor a report of one.
            EXPECT_EQ(model->CountLiveEntities(), before);
            EXPECT_TRUE(Seen().empty());
            continue;
        }
        EXPECT_EQ(count, 1);
        auto* copy = dynamic_cast<ZvDbRect*>(made);
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->Width(), row.w, 1e-12);
        EXPECT_NEAR(copy->Height(), row.h, 1e-12);
        EXPECT_NEAR(copy->Radius(), row.radius, 1e-12);
        EXPECT_EQ(copy->Angle(), 0.3);
        // The angle goes over to the copy but the start corner does not: the source has 2, the
        // copy starts at 0.
        EXPECT_EQ(copy->StartCorner(), 0);
        EXPECT_EQ(AddedEvents(), 1u);
    }
    ZvDbRect* rect = Rect({0, 0}, 4, 2);
    drw.readOnly = true;
    EXPECT_FALSE(rect->Offset(1, nullptr, nullptr));
    drw.readOnly = false;
    rect->Layer()->flags |= kLayerFlagLocked;
    EXPECT_FALSE(rect->Offset(1, nullptr, nullptr));
    // The lock is taken off again because the layer outlives this rectangle.
    rect->Layer()->flags &= ~kLayerFlagLocked;
}

TEST_F(RectTest, PointsOfAnOffsetCopyLieAtTheOffsetDistance)
{
    // The seed is fixed, so a failing case comes up again when the same build is run again.
    std::mt19937 random(118);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 40; ++i) {
        const double a = unit(random) * 2 * kRectTestPi;
        const double d = 0.1 + unit(random) * 2;
        const bool cw = i % 2 == 0;
        // Sides of at least 2 leave room for the radius of 0.5, and the distance is always
        // positive, so none of these offsets may be refused. Each third rectangle has sharp
        // corners.
        ZvDbRect* rect = Rect({unit(random) * 10, unit(random) * 10}, 2 + unit(random) * 5, 2 + unit(random) * 5,
                              i % 3 == 0 ? 0.0 : 0.5, a);
        rect->StoreClockwise(cw);
        ZvDbEntity* made = nullptr;
        ASSERT_TRUE(rect->Offset(d, nullptr, &made));
        const auto* copy = static_cast<const ZvDbRect*>(made);
        std::array<CGePoint, kRectFramePoints> frame{};
        copy->GetFramePoints(frame);
        // Side middles of the copy lie d outside the source: positive for a clockwise outline.
        for (size_t k = 1; k < frame.size(); k += 2) {
            double distance = 0.0;
            ASSERT_TRUE(rect->SignedDistance(frame[k], distance));
            // The sign goes with the direction of the outline, not with inside and outside: a
            // point outside is positive for a clockwise rectangle and negative for the other, and
            // the centre is the reverse.
            EXPECT_NEAR(distance, cw ? d : -d, 1e-9);
        }
        double inside = 0.0;
        ASSERT_TRUE(rect->SignedDistance(rect->Centre(), inside));
        EXPECT_EQ(inside < 0, cw);
    }
}

TEST_F(RectTest, RegenerationFollowsTheCornerRadiusOnScreenAndTheFilling)
{
    CRegenBuffer buffer;
    buffer.Alloc();
    ZvDbRect* rect = Rect({0, 0}, 10, 10, 1);
    // With -1 the resolution is not fixed but chosen in Regen from the size of the corner on
    // screen.
    ASSERT_TRUE(rect->SetResolution(-1));
    struct Row {
        double pixels; // of the radius
        uint32_t points;
    };
    // The pairs 10 and 11, 25 and 26, 60 and 61 stand on both sides of a change. The number of
    // points does not simply rise with the size: it drops from 68 to 20 after 25 pixels and climbs
    // again from there.
    const Row rows[] = {{10, 8}, {11, 68}, {25, 68}, {26, 20}, {60, 20}, {61, 36}, {240, 68}, {1300, 260}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pixels);
        // The step is the drawing length of one pixel, and the radius is 1, so 1 / pixels makes
        // the corner exactly that many pixels large.
        const double step = 1.0 / row.pixels;
        // The buffer is emptied first, so that polygon 0 is the one from this call.
        buffer.Reset();
        {
            CRegenBuffer* const regenTarget = &buffer;
            CYqList items;
            rect->Regen(items, nullptr, {.target = regenTarget, .step = step});
        }
        ASSERT_EQ(buffer.polygonCount, 1u);
        EXPECT_EQ(buffer.polygonCounts[0], row.points);
        EXPECT_EQ(buffer.pointCount, row.points);
    }

    // The fixed resolution, and the flags by the filling and lineweight.
    ASSERT_TRUE(rect->SetResolution(16));
    struct Fill {
        bool solid;
        int32_t lineweight;
        uint8_t flags;
    };
    // Resolution 16 gives 4 x 5 = 20 points although no step is passed. In the flags, the solid
    // fill raises 1 to 7 and the lineweight then adds 8.
    for (const Fill& f : {Fill{false, 0, 1}, Fill{true, 0, 7}, Fill{true, 25, 15}}) {
        f.solid ? rect->SetSolidFill() : rect->SetNoFill();
        rect->SetLineweight(f.lineweight);
        buffer.Reset();
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        rect->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
        EXPECT_EQ(buffer.polygonCounts[0], 20u);
        EXPECT_EQ(buffer.polygonFlags[0], f.flags);
    }
    // Without a buffer: one closed polyline item.
    CYqList items;
    rect->Regen(items, nullptr, {.target = nullptr, .step = kRegenStepNone});
    ASSERT_EQ(gePlineListVertexCount(items), 20);
    EXPECT_TRUE(static_cast<const CItemPline*>(items.First())->IsClosed());
    gePlineListDestroy(items);
}

TEST_F(RectTest, ThePathStartsAtTheStartCornerWithArcMiddlesOnTheCorners)
{
    ZvDbRect* rect = Rect({0, 0}, 4, 2, 0.5, 0.4);
    for (const bool cw : {true, false}) {
        rect->StoreClockwise(cw);
        CYqList items;
        CYqList points;
        EXPECT_EQ(rect->GetPath(items, &points, nullptr), 1);
        ASSERT_NE(items.First(), nullptr);
        const auto* line = static_cast<const CItemLine*>(items.First());
        // The path is one item that ends where it started, which makes it closed.
        EXPECT_TRUE(RectNear(line->start, line->end));
        std::vector<const CItemPoint*> list;
        for (const CYqObject* o = points.First(); o; o = o->Next())
            list.push_back(static_cast<const CItemPoint*>(o));
        // Four corner arcs and four sides make eight pieces, each with three points tagged 1, 2
        // and 3 in turn: 8 x 3 = 24.
        ASSERT_EQ(list.size(), 24u);
        EXPECT_TRUE(RectNear(*list[0], line->start));
        for (size_t s = 0; s < 8; ++s) {
            EXPECT_EQ(list[3 * s]->tag, 1);
            EXPECT_EQ(list[3 * s + 1]->tag, 2);
            EXPECT_EQ(list[3 * s + 2]->tag, 3);
            // Arcs and sides alternate, beginning with the arc at the start corner, so odd pieces
            // are straight and have no arc middle to check.
            if (s % 2 != 0)
                continue;
            // The middle of a corner arc lies r from the rounding's centre, outside the chord.
            const CGePoint q = RectTestFrame({0, 0}, 0.4, *list[3 * s + 1]);
            const CGePoint arcCentre{std::copysign(1.5, q.x), std::copysign(0.5, q.y)};
            EXPECT_NEAR(geDistance(q, arcCentre), 0.5, 1e-7);
        }
        gePlineListDestroy(items);
        items.Clear();
        points.Clear();
    }
    // Through a transform: the start point moves with it, and the points with it too.
    const CGeXform shift = CGeXform::Make({0, 0}, {10, 20}, 1, 1, 0);
    std::array<CGePoint, kRectFramePoints> cut{};
    // With corner points only, the rounded outline has two points a corner and so fits an array of
    // eight. Its first point is where the path has to start.
    ASSERT_EQ(rect->MakeOutline(cut, true, 0), 8);
    // The list of points is optional, and the start has to be moved by the transform whether or
    // not it is passed.
    for (const bool withPoints : {false, true}) {
        CYqList items;
        CYqList points;
        rect->GetPath(items, withPoints ? &points : nullptr, &shift);
        const auto* line = static_cast<const CItemLine*>(items.First());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(RectNear(line->start, {cut[0].x + 10, cut[0].y + 20}));
        if (withPoints) {
            // The last point comes back to the start, so it must have been moved by the same
            // amount.
            const auto* last = static_cast<const CItemPoint*>(points.Last());
            EXPECT_TRUE(RectNear(*last, {cut[0].x + 10, cut[0].y + 20}));
        }
        items.Clear();
        points.Clear();
    }
}

TEST_F(RectTest, IntersectionsMeetTheClosedOutline)
{
    ZvDbRect* rect = Rect({0, 0}, 4, 2, 0.5);
    ZvDbLine* line = entAddLine(*model, {0, -5}, {0, 5});
    EXPECT_EQ(geEntIntersect(rect, 0, line), 2);
    // At y = 0.25 the line meets the straight part of both short sides, which reaches to 0.5
    // either way. The rectangle is the second argument this time, so both orders are tried.
    ZvDbLine* across = entAddLine(*model, {-5, 0.25}, {5, 0.25});
    EXPECT_EQ(geEntIntersect(across, 0, rect), 2);
    ZvDbRect* other = Rect({2, 1}, 2, 2);
    // The outlines cross at (1, 1) on the top side and at (2, 0) on the right one; the rounded
    // corner between them lies inside the other rectangle.
    EXPECT_EQ(geEntIntersect(rect, 0, other), 2);

    CGePolyline outline;
    Rect({0, 0}, 4, 2)->AddOutlineTo(outline);
    // The outline is closed by repeating the first corner as a fifth vertex and not by the closed
    // flag.
    ASSERT_EQ(outline.Count(), 5);
    EXPECT_FALSE(outline.IsClosed());
    EXPECT_TRUE(RectNear(outline.FirstVertex()->point, outline.LastVertex()->point));
}

TEST_F(RectTest, PropertiesServeTheirRowsAndValues)
{
    ZvDbRect* rect = Rect({1, 2}, 10, 5, 1);
    EXPECT_EQ(rect->GetPropRowCount(), 18);
    ZvPropDesc desc;
    ASSERT_TRUE(rect->GetPropRow(12, desc));
    EXPECT_EQ(desc.id, kRectPropResol);
    EXPECT_FALSE(desc.unavailable);
    EXPECT_EQ(desc.items.size(), 7u);
    // Cut corners have no arcs, so the row for the resolution stays in its place but is marked
    // unavailable.
    rect->SetChamfer(true);
    ASSERT_TRUE(rect->GetPropRow(12, desc));
    EXPECT_TRUE(desc.unavailable);
    ASSERT_TRUE(rect->GetPropRow(14, desc));
    EXPECT_TRUE(desc.readOnly);
    // Rows count from 0, so 18 is one past the last.
    EXPECT_FALSE(rect->GetPropRow(18, desc));

    // PutProp takes its value from the shared registers, so the integer has to be set before each
    // call. 101 is above the limit of 100 cells and is refused.
    apiRegisters().integer = 101;
    EXPECT_FALSE(rect->PutProp(kRectPropGrnW, kApiTypeInt));
    apiRegisters().integer = 7;
    EXPECT_TRUE(rect->PutProp(kRectPropGrnW, kApiTypeInt));
    EXPECT_EQ(rect->GridColumns(), 7);
    apiRegisters().integer = 4;
    EXPECT_FALSE(rect->PutProp(kRectPropStart, kApiTypeInt));
    // The length is measured, not stored, so it is refused whatever the registers hold.
    EXPECT_FALSE(rect->PutProp(kRectPropLen, kApiTypeReal));
    ASSERT_TRUE(rect->GetProp(kRectPropArea));
    // 10 x 5 less four cut triangles of 0.5 is 48; GetProp leaves the result in the real register.
    EXPECT_EQ(apiRegisters().real, 48);

    std::u16string text;
    ASSERT_TRUE(rect->GetPropText(kRectPropStart, text));
    EXPECT_EQ(text, u"0");
    // A text of 0 is accepted for the rows but changes nothing, and the count stays at 3.
    EXPECT_TRUE(rect->PutPropText(kRectPropGrnH, u"0"));
    EXPECT_EQ(rect->GridRows(), 3);
    EXPECT_TRUE(rect->PutPropText(kRectPropDirCw, u"0"));
    EXPECT_FALSE(rect->IsClockwise());
    // Like the length, the area can be read but not set, as text too.
    EXPECT_FALSE(rect->PutPropText(kRectPropArea, u"3"));
    EXPECT_TRUE(rect->PutPropText(kRectPropW, u"12"));
    EXPECT_EQ(rect->Width(), 12);
}

} // namespace
