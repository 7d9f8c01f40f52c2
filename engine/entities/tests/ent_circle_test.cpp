// The circle: its setters and their reports, properties, point counts at each threshold, the
// polygon flags, path items, the contour of both directions, the curve export of the drawing's
// explode, snaps, grips, transforms, explode, offsets and the split into arcs.
#include "ent_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

// Makes circles in the fixture's model block, runs one operation on each and compares the
// geometry, the reported events and the entities added. The event log is emptied once a circle is
// built, so what is counted afterwards comes from the operation under test. Drawn shapes are read
// either from a regeneration buffer, as points and flags, or from a list of path items when no
// buffer is given. Some results also hang on state outside the circle, namely the drawing's
// settings and the global explode switches, which the tests set just before the call.
constexpr double kCircleTestPi = std::numbers::pi;

// For points that go through sines and cosines, where a coordinate meant to be 0 may come out near
// 1e-16.
void ExpectCircleNear(const CGePoint& p, const CGePoint& q)
{
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.y, q.y, 1e-9);
}

class CircleTest : public EntDrawingTest {
protected:
    CircleTest() { buffer.Alloc(); }

    // Forgetting comes last, so the reports of the creation and of both setters don't reach the
    // test. A test that adds something else before its operation has to call it again.
    ZvDbCircle* Circle(const CGePoint& c, double r)
    {
        ZvDbCircle* circle = entNewCircle(*model);
        EXPECT_NE(circle, nullptr);
        circle->SetCenter(c);
        circle->SetRadius(r);
        circle->Update();
        Forget();
        return circle;
    }
    ZvDbEntity* Last() { return static_cast<ZvDbEntity*>(model->Entities().Last()); }
    // Relies on new entities being appended to the block's list. The entity passed must not be
    // null, so it is taken while the block holds at least one.
    std::vector<ZvDbEntity*> AddedAfter(ZvDbEntity* last)
    {
        std::vector<ZvDbEntity*> out;
        for (ZvDbEntity* e = last->NextEntity(); e; e = e->NextEntity())
            out.push_back(e);
        return out;
    }
    // Counts from the last time the log was emptied, not per operation.
    size_t AddReports() const
    {
        size_t n = 0;
        for (const EntSeenEvent& e : Seen())
            n += e.kind == kEventAddEntity ? 1 : 0;
        return n;
    }
    // The buffer is reset first, so polygon 0 is this circle's and must own every point in the
    // buffer. The points are copied out because the next call reuses the same storage; two results
    // can then be held side by side.
    std::pair<std::vector<CGePoint>, uint8_t> Polygon(ZvDbCircle& circle)
    {
        buffer.Reset();
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        circle.Regen(items, nullptr, {.target = regenTarget, .step = regenStep});
        EXPECT_EQ(buffer.polygonCount, 1u);
        const std::span<const CGePoint> points = buffer.PolygonPoints(0);
        EXPECT_EQ(points.size(), buffer.pointCount);
        return {std::vector<CGePoint>(points.begin(), points.end()), buffer.polygonFlags[0]};
    }

    CRegenBuffer buffer;
    // The step the cases regenerate at.
    double regenStep = 0.0;
};

// The reports are the property ids in the order expected, and their number is also the number of
// undo records expected. The radius is the one after the setter, starting from 2.
struct CircleSetterCase {
    std::string what;
    std::function<bool(ZvDbCircle&)> set;
    std::vector<int32_t> reports;
    double radius;
};

TEST_F(CircleTest, SettersReportTheirChangeOnce)
{
    // Diameter, length and area are stored as a radius and reported as one: a diameter of 3 gives
    // 1.5, a length of 2 pi gives 1, an area of 9 pi gives 3. The centre is the one case with two
    // reports, x before y.
    const std::vector<CircleSetterCase> cases{
        {"centre x", [](ZvDbCircle& c) { return c.SetCenterX(4.0); }, {kCirclePropX}, 2.0},
        {"centre y", [](ZvDbCircle& c) { return c.SetCenterY(4.0); }, {kCirclePropY}, 2.0},
        {"centre", [](ZvDbCircle& c) { return c.SetCenter({4, 5}); }, {kCirclePropX, kCirclePropY}, 2.0},
        {"radius", [](ZvDbCircle& c) { return c.SetRadius(3.0); }, {kCirclePropR}, 3.0},
        {"diameter", [](ZvDbCircle& c) { return c.SetDiameter(3.0); }, {kCirclePropR}, 1.5},
        {"length", [](ZvDbCircle& c) { return c.SetLength(2 * kCircleTestPi); }, {kCirclePropR}, 1.0},
        {"area", [](ZvDbCircle& c) { return c.SetArea(9 * kCircleTestPi); }, {kCirclePropR}, 3.0},
        {"resolution", [](ZvDbCircle& c) { return c.SetResolution(64); }, {kCirclePropResol}, 2.0},
    };
    for (const CircleSetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbCircle* circle = Circle({1, 1}, 2.0);
        // The group makes a single undo take back all records of the setter, which matters for the
        // centre with its two.
        drw.UndoManager().BeginGroup();
        ASSERT_TRUE(c.set(*circle));
        drw.UndoManager().EndGroup();
        EXPECT_EQ(SeenProps(), c.reports);
        EXPECT_NEAR(circle->radius, c.radius, 1e-12);
        EXPECT_EQ(UndoRecords(), c.reports.size());
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(circle->radius, 2.0);
        EXPECT_EQ(circle->centre, (CGePoint{1, 1}));
        // A circle that was given no resolution holds -1, and undo has to bring that back.
        EXPECT_EQ(circle->CurveResolution(), -1);
        // Without this the records of one case would be added to the count of the next.
        drw.UndoManager().Clear();
        Forget();
    }
}

TEST_F(CircleTest, EqualAndRefusedValuesReportNothing)
{
    // For the radius and the centre, false means either an equal value or a refused one. The
    // length and the resolution answer true for a value already held, so the return value alone
    // doesn't tell whether anything changed; the empty log does.
    ZvDbCircle* circle = Circle({1, 1}, 1.0);
    EXPECT_FALSE(circle->SetRadius(1.0));
    EXPECT_FALSE(circle->SetRadius(1e-6));
    EXPECT_FALSE(circle->SetRadius(-1.0));
    EXPECT_FALSE(circle->SetRadius(HUGE_VAL));
    EXPECT_FALSE(circle->SetRadius(std::nan("")));
    EXPECT_FALSE(circle->SetDiameter(0.0));
    EXPECT_FALSE(circle->SetLength(1e-6));
    EXPECT_FALSE(circle->SetArea(0.0));
    EXPECT_FALSE(circle->SetResolution(100));
    EXPECT_FALSE(circle->SetCenter({1, 1}));
    // The length of the radius it has: accepted, and nothing differs to report.
    EXPECT_TRUE(circle->SetLength(2 * kCircleTestPi));
    EXPECT_TRUE(circle->SetResolution(-1));
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
    EXPECT_EQ(circle->radius, 1.0);
    // A quiet block stores without a word.
    model->quiet = true;
    EXPECT_TRUE(circle->SetRadius(5.0));
    EXPECT_TRUE(circle->SetCenter({2, 2}));
    model->quiet = false;
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(circle->radius, 5.0);
}

TEST_F(CircleTest, PropertiesThroughTheRegistersAndTexts)
{
    ZvDbCircle* circle = Circle({1, 2}, 2.0);
    // The registers are shared: a get leaves its value there, and a put reads its value from there
    // according to the type passed. They have to be filled before each put.
    ApiValueRegisters& regs = apiRegisters();
    EXPECT_TRUE(circle->GetProp(kCirclePropArea));
    EXPECT_NEAR(regs.real, 4 * kCircleTestPi, 1e-12);
    EXPECT_TRUE(circle->GetProp(kCirclePropDiam));
    EXPECT_EQ(regs.real, 4.0);
    // 5203 is no property of the circle, nor are the ids past 5210.
    for (const int32_t id : {5203, 5211, 5150}) {
        std::u16string text;
        EXPECT_FALSE(circle->GetProp(id));
        EXPECT_FALSE(circle->PutProp(id, kApiTypeReal));
        EXPECT_FALSE(circle->GetPropText(id, text));
        EXPECT_FALSE(circle->PutPropText(id, u"1"));
    }
    // The start angle and the direction are stored without a report.
    regs.real = 7.0;
    EXPECT_TRUE(circle->PutProp(kCirclePropAng0, kApiTypeReal));
    EXPECT_NEAR(circle->StartAngle(), 7.0 - 2 * kCircleTestPi, 1e-12);
    regs.boolean = true;
    EXPECT_TRUE(circle->PutProp(kCirclePropDirCw, kApiTypeBool));
    EXPECT_TRUE(circle->IsClockwise());
    EXPECT_TRUE(Seen().empty());
    // A refused radius is false through the registers, true through the grid's text.
    regs.real = -1.0;
    EXPECT_FALSE(circle->PutProp(kCirclePropR, kApiTypeReal));
    EXPECT_TRUE(circle->PutPropText(kCirclePropR, u"-1"));
    EXPECT_EQ(circle->radius, 2.0);
    EXPECT_TRUE(circle->PutPropText(kCirclePropDiam, u"10"));
    EXPECT_EQ(circle->radius, 5.0);
    std::u16string text;
    EXPECT_TRUE(circle->GetPropText(kCirclePropR, text));
    // The expected text goes through the same formatting with the drawing's settings, so the check
    // doesn't depend on a fixed unit or number of decimals.
    EXPECT_EQ(text, dbFormatLength(drw.settings, 5.0));
    EXPECT_TRUE(circle->GetPropText(kCirclePropResol, text));
    EXPECT_EQ(text, u"-1");
    EXPECT_TRUE(circle->GetPropText(kCirclePropDirCw, text));
    EXPECT_EQ(text, u"1");
    // The rows: a caption and nine properties, the resolution with its eight choices.
    EXPECT_EQ(circle->GetPropRowCount(), 10);
    ZvPropDesc desc;
    EXPECT_FALSE(circle->GetPropRow(10, desc));
    ASSERT_TRUE(circle->GetPropRow(9, desc));
    EXPECT_EQ(desc.id, kCirclePropResol);
    EXPECT_EQ(desc.ItemCount(), 8);
}

TEST_F(CircleTest, TheAdaptiveCountFollowsTheRadiusOnScreen)
{
    struct Case {
        double radius;
        int32_t expected;
    };
    // The radii stand in pairs on either side of a limit, and the count doubles when the limit is
    // passed: at a step of 1, radius 25 still gets 16 points and 26 gets 32.
    for (const Case& c : {Case{10.0, 8}, Case{10.6, 16}, Case{25.0, 16}, Case{26.0, 32}, Case{60.0, 32},
                          Case{61.0, 64}, Case{180.0, 64}, Case{181.0, 128}, Case{540.0, 128}, Case{541.0, 256},
                          Case{1200.0, 256}, Case{1300.0, 512}}) {
        SCOPED_TRACE(c.radius);
        ZvDbCircle* circle = Circle({0, 0}, c.radius);
        regenStep = 1.0;
        // The count announced and the number of points really written have to agree.
        EXPECT_EQ(circle->PointCount(nullptr, regenStep), c.expected);
        const auto [points, flags] = Polygon(*circle);
        EXPECT_EQ(points.size(), static_cast<size_t>(c.expected));
        EXPECT_EQ(flags, kRegenClosed);
    }
    ZvDbCircle* circle = Circle({0, 0}, 1.0);
    // A negative step gives 512 points even for a radius of 1, while a step of 0 falls back on the
    // drawing's arc resolution. Both hold for a circle without a resolution of its own.
    regenStep = -1.0;
    EXPECT_EQ(circle->PointCount(nullptr, regenStep), 512);
    regenStep = 0.0;
    drw.settings.arcResolution = 32;
    EXPECT_EQ(circle->PointCount(nullptr, regenStep), 32);
}

TEST_F(CircleTest, TheTabulationStartsAtTheStartAngleInTheCirclesDirection)
{
    ZvDbCircle* circle = Circle({0, 0}, 1.0);
    circle->SetResolution(16);
    // The start angle of a quarter turn puts the first point at the top. With 16 points the second
    // is 22.5 degrees on, at x of about -0.38 counterclockwise and +0.38 clockwise, so its sign
    // shows the direction.
    circle->StoreStartAngle(kCircleTestPi / 2);
    auto [ccw, flags] = Polygon(*circle);
    ASSERT_EQ(ccw.size(), 16u);
    ExpectCircleNear(ccw[0], {0, 1});
    EXPECT_LT(ccw[1].x, 0.0);
    circle->StoreClockwise(true);
    auto [cw, cwFlags] = Polygon(*circle);
    ExpectCircleNear(cw[0], {0, 1});
    EXPECT_GT(cw[1].x, 0.0);
    // Solid filling: one filled group, with its outline when the lineweight is not 0.
    auto* solid = static_cast<ZvDbFilling*>(drw.Fillings().FirstRecord()->NextRecord());
    circle->SetFilling(solid);
    circle->StoreLineweight(0);
    // The two flag values differ in the bit worth 8, which stands for the outline and is missing
    // at lineweight 0.
    EXPECT_EQ(Polygon(*circle).second, 7);
    circle->StoreLineweight(30);
    EXPECT_EQ(Polygon(*circle).second, 15);
    // Without a buffer: one closed path item.
    CYqList items;
    // A null target sends the shape to the item list instead of the buffer. The item is closed by
    // its flag, so it holds 16 vertices and doesn't repeat the first.
    circle->Regen(items, nullptr, {.target = nullptr, .step = regenStep});
    const auto* item = static_cast<const CItemPline*>(items.First());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag, 0);
    EXPECT_TRUE(item->IsClosed());
    EXPECT_EQ(item->Count(), 16);
}

TEST_F(CircleTest, TheContourStartsAtTheStartPointInEitherDirection)
{
    for (const bool cw : {true, false}) {
        SCOPED_TRACE(cw);
        ZvDbCircle* circle = Circle({2, 3}, 1.0);
        circle->StoreClockwise(cw);
        CYqList path;
        CYqList points;
        EXPECT_EQ(circle->GetPath(path, &points, nullptr), 1);
        const auto* line = static_cast<const CItemLine*>(path.First());
        ASSERT_NE(line, nullptr);
        // The contour comes back where it began, so both ends of the path are the start point, the
        // centre plus the radius along x.
        ExpectCircleNear(line->start, {3, 3});
        ExpectCircleNear(line->end, {3, 3});
        const auto* p1 = static_cast<const CItemPoint*>(points.First());
        const CItemPoint* p2 = p1->NextPoint();
        const CItemPoint* p3 = p2->NextPoint();
        ExpectCircleNear(*p1, {3, 3});
        ExpectCircleNear(*p2, {1, 3});
        ExpectCircleNear(*p3, {3, 3});
        // The middle point lies opposite the start, at the circle's leftmost point. Its parameter
        // matches the direction of travel there: up, pi / 2, when clockwise, and down, 3 pi / 2,
        // otherwise.
        EXPECT_NEAR(p2->parameter, cw ? kCircleTestPi / 2 : 3 * kCircleTestPi / 2, 1e-9);
    }
}

TEST_F(CircleTest, TheDrawingsExplodeKeepsCirclesOrHalvesThem)
{
    ZvDbCircle* circle = Circle({1, 0}, 1.0);
    // These switches are global and steer what a regeneration emits. They are switched off again
    // before the first assertion that can leave the test, so a failure here doesn't change how
    // later tests draw.
    dbState().explodeToArcs = true;
    dbState().explodeToCircles = true;
    CYqList whole;
    circle->Regen(whole, nullptr, {.target = nullptr, .step = regenStep});
    dbState().explodeToCircles = false;
    CYqList halves;
    circle->Regen(halves, nullptr, {.target = nullptr, .step = regenStep});
    dbState().explodeToArcs = false;
    const auto* item = static_cast<const CItemPline*>(whole.First());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag, kDbItemTagCircle);
    ASSERT_EQ(item->Count(), 2);
    EXPECT_EQ(item->FirstVertex()->point, (CGePoint{1, 0}));
    EXPECT_EQ(item->LastVertex()->point, (CGePoint{1, 0}));
    const auto* first = static_cast<const CItemPline*>(halves.First());
    ASSERT_NE(first, nullptr);
    const CItemPline* second = first->NextPline();
    ASSERT_NE(second, nullptr);
    for (const auto* half : {first, second}) {
        EXPECT_EQ(half->tag, kDbItemTagArc);
        ASSERT_EQ(half->Count(), 3);
        // The last vertex of a half is no point on the curve: it carries the start angle in x and
        // the sweep in y. The halves are therefore (0, pi) and (pi, pi).
        EXPECT_EQ(half->LastVertex()->point.y, kCircleTestPi);
    }
    EXPECT_EQ(first->LastVertex()->point.x, 0.0);
    EXPECT_EQ(second->LastVertex()->point.x, kCircleTestPi);
}

TEST_F(CircleTest, TheWholeDrawingExplodeGivesBackEqualArcsAndCircles)
{
    ZvDbCircle* circle = Circle({1, 2}, 3.0);
    model->skipNextReport = true;
    ZvDbArc* arc = entAddArc(*model, {-4, 5}, 2.0, 0.5, -1.25);
    arc->Update();
    Forget();
    // Exploding marks the originals deleted but leaves them in the list, so their values can still
    // be compared below, and the pieces are found behind them in the order of the originals.
    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLinesCirclesArcs));
    // Each piece is reported once.
    EXPECT_EQ(AddReports(), 2u);
    EXPECT_TRUE(circle->IsDeleted());
    EXPECT_TRUE(arc->IsDeleted());
    ZvDbEntity* circlePiece = arc->NextEntity();
    const auto* newCircle = dynamic_cast<const ZvDbCircle*>(circlePiece);
    ASSERT_NE(newCircle, nullptr);
    // Compared exactly: the values have to pass through the path items without being worked out
    // anew from points.
    EXPECT_EQ(newCircle->centre, circle->centre);
    EXPECT_EQ(newCircle->radius, circle->radius);
    ZvDbEntity* arcPiece = circlePiece->NextEntity();
    const auto* newArc = dynamic_cast<const ZvDbArc*>(arcPiece);
    ASSERT_NE(newArc, nullptr);
    EXPECT_EQ(newArc->centre, arc->centre);
    EXPECT_EQ(newArc->radius, arc->radius);
    EXPECT_EQ(newArc->startAngle, arc->startAngle);
    EXPECT_EQ(newArc->sweep, arc->sweep);
    EXPECT_EQ(newArc->NextEntity(), nullptr);

    // Keeping arcs only, a circle comes back as its two halves.
    circlePiece->SetDeleted(true);
    arcPiece->SetDeleted(true);
    ZvDbCircle* again = Circle({0, 0}, 1.0);
    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLinesArcs));
    EXPECT_EQ(AddReports(), 2u);
    // The explode has to leave the global switch off, or later regenerations would go on emitting
    // arcs.
    EXPECT_FALSE(dbState().explodeToArcs);
    EXPECT_TRUE(again->IsDeleted());
    const std::vector<ZvDbEntity*> added = AddedAfter(again);
    ASSERT_EQ(added.size(), 2u);
    for (const ZvDbEntity* e : added) {
        const auto* half = dynamic_cast<const ZvDbArc*>(e);
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->radius, 1.0);
        EXPECT_EQ(half->sweep, kCircleTestPi);
    }
}

TEST_F(CircleTest, SnapsOfEachMode)
{
    ZvDbCircle* circle = Circle({0, 0}, 2.0);
    ZvSnapQuery q;
    q.modes = kOsnapQuadrant;
    q.point = {0, 0};
    ASSERT_TRUE(circle->Osnap(q));
    // Four equal distances: the first quadrant wins.
    EXPECT_EQ(q.resultPoint, (CGePoint{2, 0}));
    // With two modes allowed the nearer snap wins: the centre is about 0.71 from the cursor, the
    // quadrant at (2, 0) about 1.58.
    q.modes = kOsnapQuadrant | kOsnapCenter;
    q.point = {0.5, 0.5};
    ASSERT_TRUE(circle->Osnap(q));
    EXPECT_EQ(q.resultMode, kOsnapCenter);
    q.modes = kOsnapNearest;
    q.point = {3, 3};
    ASSERT_TRUE(circle->Osnap(q));
    ExpectCircleNear(q.resultPoint, {std::sqrt(2.0), std::sqrt(2.0)});
    // With a resolution the nearest point lies on the drawn polygon.
    circle->SetResolution(16);
    // The angle pi / 16 is the middle of the first of 16 sides, where the polygon lies furthest
    // inside the circle: 2 cos(pi / 16), about 1.96, instead of 2.
    q.point = {std::cos(kCircleTestPi / 16) * 3, std::sin(kCircleTestPi / 16) * 3};
    ASSERT_TRUE(circle->Osnap(q));
    EXPECT_NEAR(geDistance(q.resultPoint, {0, 0}), 2 * std::cos(kCircleTestPi / 16), 1e-9);
    // Deferred without a base point.
    for (const int32_t mode : {kOsnapPerpend, kOsnapTangent}) {
        // The answer is false, yet the query is filled in: it keeps the mode and the circle as
        // pending.
        ZvSnapQuery d;
        d.modes = mode;
        d.point = {5, 5};
        EXPECT_FALSE(circle->Osnap(d));
        EXPECT_EQ(d.resultMode, mode);
        EXPECT_EQ(d.pending, circle);
    }
    ZvSnapQuery b;
    b.hasBase = true;
    b.base = {4, 0};
    b.modes = kOsnapPerpend;
    // The line from the base through the centre meets the circle at (2, 0) and (-2, 0); the cursor
    // chooses the far one.
    b.point = {-1.5, 0.1};
    ASSERT_TRUE(circle->Osnap(b));
    ExpectCircleNear(b.resultPoint, {-2, 0});
    b.modes = kOsnapTangent;
    // From a base 4 away with a radius of 2, the touching points lie at an angle whose cosine is 2
    // / 4, so at (1, sqrt 3) and (1, -sqrt 3). The cursor above the axis picks the upper one.
    b.point = {1, 2};
    ASSERT_TRUE(circle->Osnap(b));
    ExpectCircleNear(b.resultPoint, {1, std::sqrt(3.0)});
    // No tangent from inside.
    b.base = {0.5, 0};
    EXPECT_FALSE(circle->Osnap(b));
}

TEST_F(CircleTest, FiveGripsAndTheirDrags)
{
    ZvDbCircle* circle = Circle({1, 1}, 2.0);
    // Grip 0 is the centre; 1 to 4 are the right, left, top and bottom points of the circle.
    const CGePoint at[]{{1, 1}, {3, 1}, {-1, 1}, {1, 3}, {1, -1}};
    for (int32_t n = 0; n < kCircleGripCount; ++n) {
        ZvGrip grip;
        ASSERT_TRUE(circle->GetGrip(n, grip));
        EXPECT_EQ(grip.position, at[n]);
        EXPECT_EQ(grip.startPosition, at[n]);
        EXPECT_EQ(grip.gripKind, kGripPoint);
    }
    ZvGrip none;
    EXPECT_FALSE(circle->GetGrip(5, none));
    EXPECT_FALSE(circle->GetGrip(-1, none));
    // Dragging a grip on the circle sets the radius to its distance from the centre, here from (1,
    // 1) to (1, 6), and leaves the centre alone. Grip 0 moves the centre and keeps that radius, as
    // the label text shows further down.
    EXPECT_TRUE(circle->PutGrip(3, {1, 6}, 0.0, 1));
    EXPECT_EQ(circle->radius, 5.0);
    EXPECT_TRUE(circle->PutGrip(0, {2, 2}, 0.0, 0));
    EXPECT_EQ(circle->centre, (CGePoint{2, 2}));
    EXPECT_FALSE(circle->PutGrip(5, {0, 0}, 0.0, 1));
    std::u16string text;
    CGePoint where;
    EXPECT_TRUE(circle->FormatRadius(text, where));
    EXPECT_EQ(text, u"R=" + dbFormatLength(drw.settings, 5.0));
    EXPECT_EQ(where, (CGePoint{2, 2}));
}

TEST_F(CircleTest, TransformsMoveTheCentreAndKeepTheDirection)
{
    ZvDbCircle* circle = Circle({1, 1}, 1.0);
    // The centre takes both factors, while the radius becomes 2 and not 3, so uneven scaling still
    // leaves a circle.
    circle->Scale({0, 0}, 2.0, 3.0);
    EXPECT_EQ(circle->centre, (CGePoint{2, 3}));
    EXPECT_EQ(circle->radius, 2.0);
    ZvDbCircle* flipped = Circle({1, 1}, 1.0);
    // A negative factor mirrors the centre, but the radius stays positive and the direction is not
    // reversed.
    flipped->Scale({0, 0}, -1.0, 1.0);
    EXPECT_EQ(flipped->centre, (CGePoint{-1, 1}));
    EXPECT_EQ(flipped->radius, 1.0);
    EXPECT_FALSE(flipped->IsClockwise());
    flipped->Mirror({0, 0}, {0, 1});
    EXPECT_EQ(flipped->centre, (CGePoint{1, 1}));
    EXPECT_FALSE(flipped->IsClockwise());
    Forget();
    ZvDbCircle* turned = Circle({1, 0}, 1.0);
    turned->Rotate({0, 0}, kCircleTestPi / 2);
    ExpectCircleNear(turned->centre, {0, 1});
    // Turning moves the centre only; the start angle doesn't turn with it.
    EXPECT_EQ(turned->StartAngle(), 0.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kCirclePropX, kCirclePropY}));
    Forget();
    // Transforms that change nothing must stay silent, and a displacement along x reports x alone.
    turned->Move({0, 0});
    turned->Scale({5, 5}, 1.0, 1.0);
    turned->Rotate({5, 5}, 0.0);
    EXPECT_TRUE(Seen().empty());
    turned->Displace({1, 0});
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kCirclePropX});
}

TEST_F(CircleTest, ExplodeGivesAClosedPolylineFromTheStartPoint)
{
    ZvDbCircle* circle = Circle({0, 0}, 1.0);
    circle->SetResolution(32);
    circle->StoreStartAngle(kCircleTestPi);
    // The drawing's setting decides whether a circle may be exploded at all; when it is off the
    // call fails.
    drw.settings.explodeArcs = false;
    EXPECT_FALSE(circle->Explode(nullptr, nullptr));
    drw.settings.explodeArcs = true;
    Forget();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(circle->Explode(&count, &first));
    EXPECT_EQ(count, 1);
    auto* pline = dynamic_cast<ZvDbPolyline*>(first);
    ASSERT_NE(pline, nullptr);
    EXPECT_TRUE(pline->IsClosed());
    EXPECT_FALSE(pline->IsUnderConstruction());
    // The closed flag makes the last side, so 32 points give 32 vertices with no repeat. The start
    // angle of pi puts the first at (-1, 0).
    EXPECT_EQ(pline->VertexCount(), 32);
    ExpectCircleNear(pline->FirstVertex()->point, {-1, 0});
    EXPECT_EQ(AddReports(), 1u);
    EXPECT_EQ(pline->Color(), circle->Color());
}

TEST_F(CircleTest, OffsetsGrowOrShrinkAndStopShortOfTheCentre)
{
    ZvDbCircle* circle = Circle({1, 2}, 2.0);
    // A positive distance grows the circle and a negative one shrinks it: 2 + 1 gives 3 and 2 -
    // 1.5 gives 0.5.
    for (const double d : {1.0, -1.5}) {
        SCOPED_TRACE(d);
        Forget();
        int32_t count = 0;
        ZvDbEntity* made = nullptr;
        ASSERT_TRUE(circle->Offset(d, &count, &made));
        const auto* offset = dynamic_cast<const ZvDbCircle*>(made);
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->radius, 2.0 + d);
        EXPECT_EQ(offset->centre, (CGePoint{1, 2}));
        EXPECT_EQ(AddReports(), 1u);
    }
    // These would leave a radius of 0, of 1e-7 and of -1. The second shows that a radius can be
    // above 0 and still be too small. A refusal must add no entity and report nothing.
    for (const double d : {-2.0, -1.9999999, -3.0}) {
        SCOPED_TRACE(d);
        Forget();
        ZvDbEntity* before = Last();
        EXPECT_FALSE(circle->Offset(d, nullptr, nullptr));
        EXPECT_TRUE(AddedAfter(before).empty());
        EXPECT_TRUE(Seen().empty());
    }
    auto* layer = static_cast<ZvDbLayer*>(drw.Layers().FirstRecord());
    circle->StoreLayer(layer);
    // A circle on a locked layer refuses even a distance that was accepted above.
    layer->SetLocked(true);
    EXPECT_FALSE(circle->Offset(1.0, nullptr, nullptr));
    layer->SetLocked(false);
}

TEST_F(CircleTest, SplitsIntoArcsInTheCirclesDirection)
{
    for (const bool cw : {false, true}) {
        SCOPED_TRACE(cw);
        ZvDbCircle* circle = Circle({0, 0}, 1.0);
        circle->StoreClockwise(cw);
        // The last entity here is the circle just made, so what follows it later is the parts
        // alone.
        ZvDbEntity* before = Last();
        int32_t count = 0;
        ZvDbArc* first = nullptr;
        ASSERT_TRUE(circle->SplitIntoParts(4, &count, &first));
        EXPECT_EQ(count, 4);
        const std::vector<ZvDbEntity*> added = AddedAfter(before);
        ASSERT_EQ(added.size(), 4u);
        EXPECT_EQ(first, added[0]);
        EXPECT_EQ(AddReports(), 4u);
        // Clockwise parts run backwards from angle 0, so the second starts at 3 pi / 2, and each
        // sweep is negative.
        const double starts[2][4]{{0, kCircleTestPi / 2, kCircleTestPi, 3 * kCircleTestPi / 2},
                                  {0, 3 * kCircleTestPi / 2, kCircleTestPi, kCircleTestPi / 2}};
        for (size_t k = 0; k < 4; ++k) {
            const auto* arc = dynamic_cast<const ZvDbArc*>(added[k]);
            ASSERT_NE(arc, nullptr);
            EXPECT_NEAR(arc->startAngle, starts[cw ? 1 : 0][k], 1e-9);
            EXPECT_NEAR(arc->sweep, cw ? -kCircleTestPi / 2 : kCircleTestPi / 2, 1e-9);
            EXPECT_FALSE(arc->IsClosed());
        }
        Forget();
    }
    ZvDbCircle* circle = Circle({0, 0}, 1.0);
    // The count starts at 5 to show that a refused split sets it to 0. One part is too few and
    // 1001 are too many.
    int32_t count = 5;
    EXPECT_FALSE(circle->SplitIntoParts(1, &count, nullptr));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(circle->SplitIntoParts(1001, &count, nullptr));
}

TEST_F(CircleTest, HitsAndPicksInside)
{
    ZvDbCircle* circle = Circle({0, 0}, 2.0);
    // With the first switch off, the whole circle has to lie in the rectangle; with it on,
    // touching the outline is enough. A small box round (2, 0) therefore hits only in the second
    // way, and one at the centre in neither.
    EXPECT_TRUE(circle->HitRect({-3, -3, 3, 3}, false, false, kRegenStepNone));
    EXPECT_FALSE(circle->HitRect({1.9, -0.1, 2.1, 0.1}, false, false, kRegenStepNone));
    EXPECT_TRUE(circle->HitRect({1.9, -0.1, 2.1, 0.1}, true, false, kRegenStepNone));
    EXPECT_FALSE(circle->HitRect({-0.1, -0.1, 0.1, 0.1}, true, false, kRegenStepNone));
    // This box lies inside the circle well away from the outline, so a hit can come from the
    // settings for picking inside and from nothing else.
    const CGeRect pickInside{0.45, 0.45, 0.55, 0.55};
    struct Case {
        bool inside;
        bool filledOnly;
        bool solid;
        bool hit;
    };
    auto* solid = static_cast<ZvDbFilling*>(drw.Fillings().FirstRecord()->NextRecord());
    // The filling matters only when picking inside is limited to filled shapes: an unfilled circle
    // is then missed and a filled one hit.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, true}, Case{true, true, false, false},
                          Case{true, true, true, true}}) {
        drw.settings.selectInsidePolygons = c.inside;
        drw.settings.selectInsideFilledPolygons = c.filledOnly;
        circle->SetFilling(c.solid ? solid : nullptr);
        EXPECT_EQ(circle->HitRect(pickInside, true, true, kRegenStepNone), c.hit);
    }
}

TEST_F(CircleTest, CirclesJoinTheRegistriesAndMeetLines)
{
    ZvDbEntity* made = model->NewEntity(kEntTypeCircle);
    ASSERT_NE(dynamic_cast<ZvDbCircle*>(made), nullptr);
    EXPECT_TRUE(made->IsClosed());
    EXPECT_NE(dbExplodePieces().circle, nullptr);
    ZvDbCircle* circle = Circle({0, 0}, 5.0);
    ZvDbLine* line = AddLine({-10, 0}, {10, 0});
    // The line runs through the centre and crosses the circle twice, at (-5, 0) and (5, 0).
    EXPECT_EQ(geEntIntersect(circle, 0, line), 2);
    double d = 0.0;
    // Outside, the distance is positive and measured from the outline, 7 - 5 = 2. A point on the
    // outline has no side, and the call answers false.
    EXPECT_TRUE(static_cast<ZvDbEntity*>(circle)->SignedDistance({0, 7}, d));
    EXPECT_EQ(d, 2.0);
    EXPECT_FALSE(static_cast<ZvDbEntity*>(circle)->SignedDistance({5, 0}, d));
}

} // namespace
