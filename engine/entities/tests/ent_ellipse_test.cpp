// The ellipse: its sweep rule, radii and ratio, setters with their reports and undo, point counts
// and output of regeneration, snaps, grips, hit tests, explode and the factory's entries.
#include "ent_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr double kEllTestPi = std::numbers::pi;

class EllipseTest : public EntDrawingTest {
protected:
    // Adds through the factory, then drops the reports this caused, so that Seen and SeenProps
    // hold only what the test does next. With the default start and sweep the ellipse is full.
    ZvDbEllipse* Ellipse(const CGePoint& c, double a, double b, double rot = 0.0, double start = 0.0,
                         double sweep = 0.0)
    {
        ZvDbEllipse* e = entAddEllipse(*model, c, a, b, rot, start, sweep);
        EXPECT_NE(e, nullptr);
        Forget();
        return e;
    }
};

// A sweep within less than 0.001 of a whole number of turns, zero included, becomes full and is
// stored as 0. Others lose their whole turns and keep their sign: 7 becomes about 0.717, -7 about
// -0.717, and three turns plus 2 becomes 2. The limit itself still counts as an arc: 0.001 stays
// 0.001.
TEST_F(EllipseTest, TheSweepRuleMakesFullReducesOrKeepsTheValue)
{
    const double twoPi = 2.0 * kEllTestPi;
    struct Case {
        double given;
        double expected; // 0: full
    };
    const Case cases[] = {
        {0.0005, 0.0},
        {-0.0005, 0.0},
        {twoPi, 0.0},
        {-twoPi, 0.0},
        {twoPi - 0.0005, 0.0},
        {2.0 * twoPi + 0.0005, 0.0},
        {0.001, 0.001},
        {twoPi - 0.001, twoPi - 0.001},
        {-1.0, -1.0},
        {1.0, 1.0},
        {7.0, 7.0 - twoPi},
        {-7.0, -(7.0 - twoPi)},
        {3.0 * twoPi + 2.0, 2.0},
        {-(3.0 * twoPi + 2.0), -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // By the setter, from a sector that starts at 1.
        ZvDbEllipse* e = Ellipse({0, 0}, 2, 1, 0, 1.0, 1.5);
        e->SetSector(true);
        e->SetArcAngle(c.given);
        EXPECT_NEAR(e->sweep, c.expected, 1e-12);
        if (c.expected == 0.0) {
            // Full is stored as exactly 0, not as a value near it, so this check has no tolerance.
            // The start and the sector flag are cleared along with it.
            EXPECT_EQ(e->sweep, 0.0);
            EXPECT_EQ(e->startAngle, 0.0);
            EXPECT_FALSE(e->IsSector());
            EXPECT_TRUE(e->IsClosed());
        } else {
            EXPECT_EQ(e->startAngle, 1.0);
            EXPECT_TRUE(e->IsSector());
        }
        // By the factory, which goes through the same rule.
        ZvDbEllipse* made = Ellipse({0, 0}, 2, 1, 0, 1.0, c.given);
        EXPECT_NEAR(made->sweep, c.expected, 1e-12);
        EXPECT_EQ(made->IsClosed(), c.expected == 0.0);
    }
}

// A whole turn is reduced to 0 before it is compared with the stored sweep, so it counts as no
// change and neither reports nor marks the drawing modified. The change to -1 then reports the
// sweep alone.
TEST_F(EllipseTest, AFullEllipseMadeFullAgainReportsNothing)
{
    ZvDbEllipse* e = Ellipse({0, 0}, 2, 1);
    EXPECT_FALSE(e->SetArcAngle(2.0 * kEllTestPi));
    EXPECT_FALSE(e->SetArcAngle(0.0));
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
    ASSERT_TRUE(e->SetArcAngle(-1.0));
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kEllPropAngArc});
    EXPECT_FALSE(e->IsClosed());
}

TEST_F(EllipseTest, TheRadiiAreIndependentAndTheRatioFollowsTheFirst)
{
    ZvDbEllipse* e = Ellipse({0, 0}, 2, 1);
    // A second radius larger than the first keeps the order of both.
    ASSERT_TRUE(e->SetRadius2(5.0));
    EXPECT_EQ(e->radius1, 2.0);
    EXPECT_EQ(e->radius2, 5.0);
    EXPECT_EQ(e->Ratio(), 2.5);
    struct Case {
        double ratio;
        bool taken;
        double radius2;
    };
    // The second radius becomes the ratio times the first, so 3.0 gives 3 * 2 = 6. A ratio of 0 is
    // taken as 1 and gives 2, while a negative one is refused and leaves the 5.
    const Case cases[] = {{0.0, true, 2.0}, {1.0, true, 2.0}, {0.5, true, 1.0}, {3.0, true, 6.0}, {-0.5, false, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        // Back to 5 before each ratio, a value none of the accepted ratios gives, so that each of
        // them is a real change with a report. Forget then drops the report of this reset.
        e->SetRadius2(5.0);
        Forget();
        EXPECT_EQ(e->SetRatio(c.ratio), c.taken);
        EXPECT_EQ(e->radius1, 2.0);
        EXPECT_EQ(e->radius2, c.radius2);
        EXPECT_EQ(SeenProps(), c.taken ? std::vector<int32_t>{kEllPropR2} : std::vector<int32_t>{});
    }
    // NaN compares false with everything, so a test for "not above zero" has to catch it as well
    // as a test for "zero or below" would catch the other two.
    for (const double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_FALSE(e->SetRadius1(bad));
        EXPECT_FALSE(e->SetRadius2(bad));
    }
    EXPECT_EQ(e->radius1, 2.0);
}

// One bad radius discards the pair: 3 and -1 give 1 and 1, not 3 and 1. The centre and the
// rotation are still applied.
TEST_F(EllipseTest, TheFactoryKeepsTheUnitRadiiWhenEitherIsNotPositive)
{
    for (const auto& radii : {std::pair{0.0, 1.0}, std::pair{3.0, -1.0}, std::pair{-2.0, -2.0}}) {
        ZvDbEllipse* e = Ellipse({4, 5}, radii.first, radii.second, 1.0);
        EXPECT_EQ(e->radius1, 1.0);
        EXPECT_EQ(e->radius2, 1.0);
        EXPECT_EQ(e->centre, (CGePoint{4, 5}));
        EXPECT_EQ(e->rotation, 1.0);
    }
    // The factory reports the new ellipse once; NewEllipse does not.
    Forget();
    entAddEllipse(*model, {0, 0}, 2, 1, 0, 0, 1);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    Forget();
    ZvDbEllipse* plain = entNewEllipse(*model);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(Seen().empty());
    EXPECT_TRUE(plain->IsFull());
    EXPECT_TRUE(plain->IsClosed());
    EXPECT_EQ(plain->radius1, 1.0);
}

// One change together with the property ids it must report, in that order. The callback returns
// whether the ellipse changed; for operations without a result it returns true itself.
struct EllipseSetterCase {
    const char* what;
    std::function<bool(ZvDbEllipse&)> set;
    std::vector<int32_t> reports;
};

// Shared by the undo test and the quiet test, which both start from centre (1, 2), radii 3 and 2,
// rotation 0.5, start 0.25 and sweep 1.5. A case must really change that ellipse, or the check of
// its result fails. Values that stay equal aren't reported: centre (1, 4) reports y alone, and the
// mirror at the y axis takes x from 1 to -1 but leaves y out.
std::vector<EllipseSetterCase> EllipseSetterCases()
{
    return {
        {"centre", [](ZvDbEllipse& e) { return e.SetCenter({3, 4}); }, {kEllPropX, kEllPropY}},
        {"centre y only", [](ZvDbEllipse& e) { return e.SetCenter({1, 4}); }, {kEllPropY}},
        {"centre x", [](ZvDbEllipse& e) { return e.SetCenterX(-2); }, {kEllPropX}},
        {"centre y", [](ZvDbEllipse& e) { return e.SetCenterY(-2); }, {kEllPropY}},
        {"radius 1", [](ZvDbEllipse& e) { return e.SetRadius1(7); }, {kEllPropR1}},
        {"radius 2", [](ZvDbEllipse& e) { return e.SetRadius2(7); }, {kEllPropR2}},
        {"ratio", [](ZvDbEllipse& e) { return e.SetRatio(0.25); }, {kEllPropR2}},
        {"rotation", [](ZvDbEllipse& e) { return e.SetAngle(-1.0); }, {kEllPropAngle}},
        {"start", [](ZvDbEllipse& e) { return e.SetStartAngle(2.0); }, {kEllPropAng0}},
        {"sweep", [](ZvDbEllipse& e) { return e.SetArcAngle(-2.0); }, {kEllPropAngArc}},
        {"sector", [](ZvDbEllipse& e) { return e.SetSector(true); }, {kEllPropSector}},
        {"resolution", [](ZvDbEllipse& e) { return e.SetResolution(64); }, {kEllPropResol}},
        {"move", [](ZvDbEllipse& e) { e.Move({1, -1}); return true; }, {kEllPropX, kEllPropY}},
        {"rotate", [](ZvDbEllipse& e) { e.Rotate({0, 0}, 1.0); return true; }, {kEllPropX, kEllPropY, kEllPropAngle}},
        {"scale", [](ZvDbEllipse& e) { e.Scale({0, 0}, 2, 2); return true; }, {kEllPropX, kEllPropY, kEllPropR1, kEllPropR2}},
        {"mirror", [](ZvDbEllipse& e) { e.Mirror({0, 0}, {0, 1}); return true; },
         {kEllPropX, kEllPropAngle, kEllPropAng0, kEllPropAngArc}},
    };
}

// Takes the state before and after a change, then expects Undo to restore the first and Redo the
// second, byte for byte. The curve resolution is compared on its own beside the snapshot.
TEST_F(EllipseTest, EachChangeReportsItsValuesInOrderAndUndoes)
{
    for (const EllipseSetterCase& c : EllipseSetterCases()) {
        SCOPED_TRACE(c.what);
        ZvDbEllipse* e = Ellipse({1, 2}, 3, 2, 0.5, 0.25, 1.5);
        std::array<uint8_t, kEllSnapshotSize> before{};
        ASSERT_TRUE(e->SaveSnapshot(before));
        const int32_t resBefore = e->CurveResolution();
        // One change can leave several undo records: a scale leaves four, for x, y and both radii.
        // The group lets a single Undo take them back together.
        drw.UndoManager().BeginGroup();
        ASSERT_TRUE(c.set(*e));
        drw.UndoManager().EndGroup();
        EXPECT_EQ(SeenProps(), c.reports);
        // There is one undo record for each reported value.
        EXPECT_EQ(UndoRecords(), c.reports.size());
        EXPECT_TRUE(drw.modified);
        std::array<uint8_t, kEllSnapshotSize> after{};
        ASSERT_TRUE(e->SaveSnapshot(after));
        const int32_t resAfter = e->CurveResolution();

        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        std::array<uint8_t, kEllSnapshotSize> undone{};
        e->SaveSnapshot(undone);
        EXPECT_EQ(undone, before);
        EXPECT_EQ(e->CurveResolution(), resBefore);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        std::array<uint8_t, kEllSnapshotSize> redone{};
        e->SaveSnapshot(redone);
        EXPECT_EQ(redone, after);
        EXPECT_EQ(e->CurveResolution(), resAfter);
        // Empties the history, so the next case counts only its own records.
        drw.UndoManager().Clear();
    }
}

TEST_F(EllipseTest, EqualRefusedAndQuietChangesReportNothing)
{
    ZvDbEllipse* e = Ellipse({1, 2}, 3, 2, 0.5, 0.25, 1.5);
    EXPECT_FALSE(e->SetCenter({1, 2}));
    EXPECT_FALSE(e->SetRadius1(3));
    // The angle is reduced to one turn before the comparison, so 0.5 plus a turn equals the stored
    // 0.5.
    EXPECT_FALSE(e->SetAngle(0.5 + 2.0 * kEllTestPi));
    EXPECT_FALSE(e->SetStartAngle(0.25));
    EXPECT_FALSE(e->SetArcAngle(1.5));
    EXPECT_FALSE(e->SetSector(false));
    for (const int32_t bad : {1, 15, 100, 1024, -2})
        EXPECT_FALSE(e->SetResolution(bad)) << bad;
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);

    for (const EllipseSetterCase& c : EllipseSetterCases()) {
        SCOPED_TRACE(c.what);
        ZvDbEllipse* quiet = Ellipse({1, 2}, 3, 2, 0.5, 0.25, 1.5);
        // While the model is quiet a change still takes effect and returns true, but it leaves no
        // report and doesn't mark the drawing as modified. The flag is put back before the next
        // ellipse is made.
        model->quiet = true;
        EXPECT_TRUE(c.set(*quiet));
        model->quiet = false;
        EXPECT_TRUE(Seen().empty());
        EXPECT_FALSE(drw.modified);
    }
}

// An ellipse is closed when it is full or a sector, and open when it is a plain arc. Both setters
// must refresh the flag, since either one can change the answer. Setting the sweep to 0 clears the
// sector flag too, yet the ellipse stays closed because it is now full.
TEST_F(EllipseTest, TheClosedFlagFollowsTheSweepAndTheSectorFlag)
{
    ZvDbEllipse* e = Ellipse({0, 0}, 2, 1);
    EXPECT_TRUE(e->IsClosed());
    e->SetArcAngle(1.0);
    EXPECT_FALSE(e->IsClosed());
    e->SetSector(true);
    EXPECT_TRUE(e->IsClosed());
    e->SetSector(false);
    EXPECT_FALSE(e->IsClosed());
    e->SetSector(true);
    e->SetArcAngle(0.0);
    EXPECT_TRUE(e->IsClosed());
    EXPECT_FALSE(e->IsSector());
    // The area is the full ellipse's only.
    EXPECT_DOUBLE_EQ(e->GetArea(), kEllTestPi * 2.0);
    e->SetArcAngle(1.0);
    EXPECT_EQ(e->GetArea(), 0.0);
}

TEST_F(EllipseTest, PointCountsFollowResolutionAndRegenerationStep)
{
    // This is the answer for resolution 0, and for -1 when the step is 0.
    drw.settings.arcResolution = 32;
    struct Case {
        int32_t resolution;
        double step;
        int32_t points;
    };
    // Radius 100: the larger radius in pixels is 100 / step.
    const Case cases[] = {
        {16, 1.0, 16},     {512, 0.0, 512},   {100, 0.0, 100}, {0, 1.0, 32},     {-1, 0.0, 32},
        {-1, -1.0, 512},   {-1, 10.0, 16},    {-1, 5.0, 16},   {-1, 4.0, 32},    {-1, 1.7, 32},
        {-1, 1.0, 64},     {-1, 100.0 / 180, 64}, {-1, 0.5, 128},     {-1, 0.3, 128},  {-1, 0.2, 128},   {-1, 0.1, 256},
        {-1, 100.0 / 1200, 256}, {-1, 0.05, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " at step " << c.step);
        // The larger radius is the second one on purpose. Measured by the first, step 0.5 would
        // make 100 pixels and 64 points instead of the expected 128.
        ZvDbEllipse* e = Ellipse({0, 0}, 50, 100);
        // Stored directly, because SetResolution refuses a value such as 100.
        e->StoreCurveResolution(c.resolution);
        EXPECT_EQ(e->RegenPointCount(nullptr, c.step), c.points);
    }
}

TEST_F(EllipseTest, RegenerationTabulatesByTheTableSteps)
{
    // Resolutions off the table steps tabulate at 64 a turn.
    struct Case {
        int32_t resolution;
        size_t perTurn;
    };
    for (const Case c : {Case{16, 16}, Case{32, 32}, Case{64, 64}, Case{100, 64}, Case{128, 128}, Case{512, 512}}) {
        SCOPED_TRACE(c.resolution);
        ZvDbEllipse* e = Ellipse({0, 0}, 3, 1, 0.3);
        e->StoreCurveResolution(c.resolution);
        CYqList items;
        // Without a target the outline goes into the item list as a polyline. With a regeneration
        // buffer as target, as in the next test, the list stays empty.
        e->Regen(items, nullptr, {.target = nullptr, .step = kRegenStepNone});
        const auto* item = static_cast<const CItemPline*>(items.First());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsClosed());
        const size_t n = static_cast<size_t>(item->Count());
        EXPECT_GE(n, c.perTurn);
        // One point above the count of a turn is allowed.
        EXPECT_LE(n, c.perTurn + 1);
        // Every point lies on the ellipse.
        for (const CGeVertex* v = item->FirstVertex(); v; v = v->NextVertex()) {
            // Takes the point back into the ellipse's own axes, first by subtracting the centre,
            // then by turning it through minus the rotation. With radii 3 and 1 the equation there
            // is x * x / 9 + y * y = 1.
            CGePoint local = v->point - e->centre;
            const double cs = std::cos(-e->rotation);
            const double sn = std::sin(-e->rotation);
            local = {local.x * cs - local.y * sn, local.x * sn + local.y * cs};
            EXPECT_NEAR(local.x * local.x / 9.0 + local.y * local.y, 1.0, 1e-9);
        }
    }
}

TEST_F(EllipseTest, TheRegenBufferGetsOnePolygonFlaggedByShapeAndFilling)
{
    ZvDbFilling* solid = nullptr;
    // Uses a solid filling the drawing already has, the last one found, and adds one only when
    // there is none.
    for (ZvDbTableRecord* r = drw.Fillings().FirstRecord(); r; r = r->NextRecord())
        if (static_cast<ZvDbFilling*>(r)->fillKind == kFillSolid)
            solid = static_cast<ZvDbFilling*>(r);
    if (!solid)
        solid = drw.Fillings().Add(u"Solid", kFillSolid);
    ASSERT_NE(solid, nullptr);
    struct Case {
        double sweep;
        bool sector;
        bool filled;
        int32_t lineweight;
        uint8_t flags;
    };
    // A closed shape without filling gives 1, and a solid filling makes it 7. A lineweight of 30
    // on top of that makes it 15. An open arc stays at 0 even with a filling set, since it has no
    // inside to fill.
    const Case cases[] = {
        {1.0, false, true, 0, 0},  {0.0, false, false, 0, 1}, {1.0, true, false, 0, 1},
        {0.0, false, true, 0, 7},  {1.0, true, true, 0, 7},   {0.0, false, true, 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sweep << c.sector << c.filled << c.lineweight);
        ZvDbEllipse* e = Ellipse({0, 0}, 3, 1, 0, 0.5, c.sweep);
        e->SetSector(c.sector);
        e->StoreLineweight(c.lineweight);
        e->SetFilling(c.filled ? solid : nullptr);
        CRegenBuffer buffer;
        buffer.Alloc();
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        e->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
        EXPECT_TRUE(items.Empty());
        // The whole outline must arrive as a single polygon, as its flags are kept per polygon.
        ASSERT_EQ(buffer.polygonCount, 1u);
        EXPECT_EQ(buffer.polygonFlags[0], c.flags);
        // A sector ends at its centre.
        if (c.sector) {
            EXPECT_EQ(buffer.PolygonPoints(0).back(), e->centre);
        }
    }
}

// The quarter arc around (1, 1) with radii 2 and 1 runs from (3, 1) to (1, 2). As a sector its
// path comes back to the point where it began, so start and end are equal.
TEST_F(EllipseTest, TheContourRunsFromStartToEnd)
{
    ZvDbEllipse* arc = Ellipse({1, 1}, 2, 1, 0.0, 0.0, kEllTestPi / 2.0);
    CYqList items;
    EXPECT_EQ(arc->GetPath(items, nullptr, nullptr), 1);
    const auto* item = static_cast<const CItemLine*>(items.First());
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->start.x, 3.0, 1e-12);
    EXPECT_NEAR(item->end.y, 2.0, 1e-12);
    arc->SetSector(true);
    // A second list, because the first still holds the open arc's item.
    CYqList closedItems;
    arc->GetPath(closedItems, nullptr, nullptr);
    const auto* closedItem = static_cast<const CItemLine*>(closedItems.First());
    EXPECT_EQ(closedItem->start, closedItem->end);
}

// Sets no base point; a perpendicular snap needs one, and the test adds it by hand.
ZvSnapQuery EllipseQuery(int32_t modes, const CGePoint& at, double aperture = 0.1)
{
    ZvSnapQuery q;
    q.modes = modes;
    q.point = at;
    q.aperture = aperture;
    return q;
}

TEST_F(EllipseTest, SnapsOfFullEllipsesAndOfArcs)
{
    ZvDbEllipse* full = Ellipse({0, 0}, 4, 2);
    // No end points on a full ellipse.
    ZvSnapQuery ends = EllipseQuery(kOsnapEndpoint, {4, 0});
    EXPECT_FALSE(full->Osnap(ends));
    // The point lies on the outline, 4 away from the centre and far beyond the aperture of 0.1,
    // and the centre is still found. The end point mode asked for along with it gives nothing on a
    // full ellipse.
    ZvSnapQuery centre = EllipseQuery(kOsnapEndpoint | kOsnapCenter, {4, 0});
    ASSERT_TRUE(full->Osnap(centre));
    EXPECT_EQ(centre.resultMode, kOsnapCenter);
    ZvSnapQuery quad = EllipseQuery(kOsnapQuadrant, {-0.5, -1.8});
    ASSERT_TRUE(full->Osnap(quad));
    EXPECT_EQ(quad.resultPoint, (CGePoint{0, -2}));
    ZvSnapQuery nearest = EllipseQuery(kOsnapNearest, {10, 10});
    ASSERT_TRUE(full->Osnap(nearest));
    const CGePoint p = nearest.resultPoint;
    EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1.0, 1e-12);
    // The nearest point is taken along the ray from the centre, not by the shortest distance.
    // Towards (10, 10) that ray leaves the ellipse where x equals y, at about 1.789.
    EXPECT_NEAR(p.x, p.y, 1e-12);

    // The upper half, counter-clockwise: only the quadrants inside the arc; its end points.
    ZvDbEllipse* arc = Ellipse({0, 0}, 4, 2, 0.0, 0.1, kEllTestPi - 0.2);
    ZvSnapQuery below = EllipseQuery(kOsnapQuadrant, {0, -2});
    ASSERT_TRUE(arc->Osnap(below));
    EXPECT_EQ(below.resultPoint, (CGePoint{0, 2}));
    ZvSnapQuery right = EllipseQuery(kOsnapQuadrant, {4, 0});
    ASSERT_TRUE(arc->Osnap(right));
    EXPECT_EQ(right.resultPoint, (CGePoint{0, 2}));
    ZvSnapQuery end = EllipseQuery(kOsnapEndpoint, {-4, 0.5});
    ASSERT_TRUE(arc->Osnap(end));
    CGePoint arcEnd;
    arc->EndPoint(arcEnd);
    EXPECT_EQ(end.resultPoint, arcEnd);
    // Outside the arc the nearest point falls back to the centre or the start within reach.
    ZvSnapQuery outside = EllipseQuery(kOsnapNearest, {0, -3});
    // (0, -3) points away from the arc and is too far from both the centre and the start. The next
    // query is about 0.07 from the centre, within the aperture of 0.1, and so gets the centre.
    EXPECT_FALSE(arc->Osnap(outside));
    ZvSnapQuery nearCentre = EllipseQuery(kOsnapNearest, {0.05, -0.05});
    ASSERT_TRUE(arc->Osnap(nearCentre));
    EXPECT_EQ(nearCentre.resultPoint, (CGePoint{0, 0}));
    // Perpendicular only from a base point.
    ZvSnapQuery perpendicular = EllipseQuery(kOsnapPerpend, {0, 2.1}, 0.5);
    EXPECT_FALSE(arc->Osnap(perpendicular));
    perpendicular.hasBase = true;
    perpendicular.base = {0, 5};
    ASSERT_TRUE(arc->Osnap(perpendicular));
    // On the tabulated outline, near the top of the ellipse.
    EXPECT_NEAR(perpendicular.resultPoint.x, 0.0, 0.05);
    EXPECT_NEAR(perpendicular.resultPoint.y, 2.0, 1e-3);
}

TEST_F(EllipseTest, EightGripsAndTheirDrags)
{
    ZvDbEllipse* e = Ellipse({1, 1}, 4, 2, kEllTestPi / 2.0);
    ZvGrip grip;
    // The rotation of a quarter turn puts the first radius, 4, along y and the second, 2, along x.
    // The first two grips share the centre, the next two pairs are the ends of the two axes, and
    // the last two are the start and the end, which coincide on a full ellipse.
    const CGePoint expected[] = {{1, 1}, {1, 1}, {1, 5}, {1, -3}, {-1, 1}, {3, 1}, {1, 5}, {1, 5}};
    for (int32_t n = 0; n < kEllGripCount; ++n) {
        ASSERT_TRUE(e->GetGrip(n, grip)) << n;
        EXPECT_NEAR(grip.position.x, expected[n].x, 1e-12) << n;
        EXPECT_NEAR(grip.position.y, expected[n].y, 1e-12) << n;
    }
    EXPECT_FALSE(e->GetGrip(kEllGripCount, grip));
    EXPECT_FALSE(e->PutGrip(kEllGripCount, {0, 0}, 0, 0));

    // Dragging the start of a full ellipse makes an arc that ends at the old start.
    ASSERT_TRUE(e->PutGrip(kEllGripStart, {-5, 1}, 0, 0));
    EXPECT_FALSE(e->IsFull());
    CGePoint start;
    CGePoint end;
    e->StartPoint(start);
    e->EndPoint(end);
    EXPECT_NEAR(start.x, -1.0, 1e-12);
    EXPECT_NEAR(start.y, 1.0, 1e-12);
    EXPECT_NEAR(end.x, 1.0, 1e-12);
    EXPECT_NEAR(end.y, 5.0, 1e-12);
    EXPECT_NEAR(e->sweep, 1.5 * kEllTestPi, 1e-12);

    // The end grip sets the sweep to the direction of the point, the start staying.
    ASSERT_TRUE(e->PutGrip(kEllGripEnd, {1, -9}, 0, 0));
    e->EndPoint(end);
    EXPECT_NEAR(end.x, 1.0, 1e-12);
    EXPECT_NEAR(end.y, -3.0, 1e-12);
    EXPECT_NEAR(e->sweep, kEllTestPi / 2.0, 1e-12);

    // A clockwise arc keeps its sense.
    ZvDbEllipse* cw = Ellipse({0, 0}, 2, 1, 0.0, 0.0, -kEllTestPi / 2.0);
    // The end moves to pi. Going clockwise from 0, that is a sweep of -pi and not pi.
    ASSERT_TRUE(cw->PutGrip(kEllGripEnd, {-3, 0}, 0, 0));
    EXPECT_NEAR(cw->sweep, -kEllTestPi, 1e-12);
    // The start moves to pi / 2 while the end stays at (-2, 0). Clockwise from pi / 2 to that end
    // is three quarters of a turn, hence -1.5 pi.
    ASSERT_TRUE(cw->PutGrip(kEllGripStart, {0, 5}, 0, 0));
    cw->EndPoint(end);
    EXPECT_NEAR(end.x, -2.0, 1e-12);
    EXPECT_NEAR(cw->sweep, -1.5 * kEllTestPi, 1e-12);

    // Rotation and radii.
    ASSERT_TRUE(e->PutGrip(kEllGripRotation, {0, 0}, 1.0, 0));
    EXPECT_EQ(e->rotation, 1.0);
    // The radius is the distance from the centre to the point, 7 - 1 = 6. The rotation is 1.0 by
    // now, so the point doesn't lie on the second axis, and it needn't.
    ASSERT_TRUE(e->PutGrip(kEllGripAxis2Minus, {1, 7}, 0, 0));
    EXPECT_EQ(e->radius2, 6.0);
    ASSERT_TRUE(e->PutGrip(kEllGripCentre, {2, 2}, 0, 0));
    EXPECT_EQ(e->centre, (CGePoint{2, 2}));
}

// Without crossing, the rectangle must hold the whole extents, here 4 to either side and 2 up and
// down. With crossing it is enough to touch the outline, so a small rectangle at the centre
// misses. Picking from inside depends on two drawing settings: the second limits it to filled
// shapes, and this ellipse was given no filling.
TEST_F(EllipseTest, HitsByExtentsCrossingAndPickInsideFullEllipses)
{
    ZvDbEllipse* e = Ellipse({0, 0}, 4, 2);
    EXPECT_TRUE(e->HitRect({-5, -3, 5, 3}, false, false, kRegenStepNone));
    EXPECT_FALSE(e->HitRect({3.9, -0.1, 5, 0.1}, false, false, kRegenStepNone));
    EXPECT_TRUE(e->HitRect({3.9, -0.1, 5, 0.1}, true, false, kRegenStepNone));
    EXPECT_FALSE(e->HitRect({-0.1, -0.1, 0.1, 0.1}, true, false, kRegenStepNone));
    drw.settings.selectInsidePolygons = true;
    drw.settings.selectInsideFilledPolygons = false;
    EXPECT_TRUE(e->HitRect({-0.1, -0.1, 0.1, 0.1}, false, true, kRegenStepNone));
    drw.settings.selectInsideFilledPolygons = true;
    EXPECT_FALSE(e->HitRect({-0.1, -0.1, 0.1, 0.1}, false, true, kRegenStepNone));
    drw.settings.selectInsideFilledPolygons = false;
    // A sector is not picked from inside.
    e->SetArcAngle(3.0);
    e->SetSector(true);
    // This rectangle is well inside the sector, so a miss can't come from its position.
    EXPECT_FALSE(e->HitRect({0.4, 0.4, 0.6, 0.6}, false, true, kRegenStepNone));
}

TEST_F(EllipseTest, ExplodeMakesOnePolylineOfTheTabulatedPoints)
{
    ZvDbEllipse* e = Ellipse({0, 0}, 4, 2, 0.5, 0.0, 2.0);
    e->SetSector(true);
    // The same 32 is passed to GetPoints below, so the two point counts can be compared.
    e->StoreCurveResolution(32);
    e->SetColor(3);
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    // With this setting off Explode refuses, and the count stays 0.
    drw.settings.explodeArcs = false;
    EXPECT_FALSE(e->Explode(&count, &first));
    EXPECT_EQ(count, 0);
    drw.settings.explodeArcs = true;
    Forget();
    // Set beforehand to show that Explode leaves the flag as it found it and that the new polyline
    // is still reported: one event is expected at the end.
    model->skipNextReport = true;
    ASSERT_TRUE(e->Explode(&count, &first));
    EXPECT_TRUE(model->skipNextReport);
    model->skipNextReport = false;
    EXPECT_EQ(count, 1);
    auto* pline = dynamic_cast<ZvDbPolyline*>(first);
    ASSERT_NE(pline, nullptr);
    EXPECT_FALSE(pline->IsUnderConstruction());
    EXPECT_TRUE(pline->IsPlineClosed());
    EXPECT_EQ(pline->Color(), 3u);
    std::array<CGePoint, kGeEllipseBufferPoints> points{};
    const int n = e->GetPoints(32, points);
    ASSERT_EQ(pline->VertexCount(), n);
    // A sector's points end with the centre, and the closed polyline joins it back to the first
    // vertex.
    EXPECT_EQ(pline->Vertex(n - 1)->point, e->centre);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
}

TEST_F(EllipseTest, TheAngleIntersectionsAndPropertiesOfTheEntity)
{
    ZvDbEllipse* e = Ellipse({0, 0}, 4, 2, 0.75);
    double angle = 0.0;
    // Called through the base class, as by code that doesn't know the entity's type. An entity
    // without an angle, such as the line, returns false.
    EXPECT_TRUE(static_cast<const ZvDbEntity*>(e)->GetAngle(angle));
    EXPECT_EQ(angle, 0.75);
    ZvDbLine* line = AddLine({-10, 0}, {10, 0});
    EXPECT_FALSE(static_cast<const ZvDbEntity*>(line)->GetAngle(angle));
    // The line along the x axis passes through the centre and so meets the outline twice.
    EXPECT_EQ(geEntIntersect(e, 0, line), 2);

    // Rows, texts and typed values.
    EXPECT_EQ(e->GetPropRowCount(), 18);
    ZvPropDesc desc;
    EXPECT_FALSE(e->GetPropRow(18, desc));
    ASSERT_TRUE(e->GetPropRow(16, desc));
    EXPECT_EQ(desc.id, kEllPropSector);
    EXPECT_TRUE(desc.readOnly);
    e->SetArcAngle(-1.0);
    ASSERT_TRUE(e->GetPropRow(16, desc));
    EXPECT_FALSE(desc.readOnly);
    ASSERT_TRUE(e->GetPropRow(17, desc));
    EXPECT_EQ(desc.id, kEllPropResol);
    EXPECT_EQ(desc.items.size(), 8u);
    std::u16string text;
    ASSERT_TRUE(e->GetPropText(kEllPropAngArc, text));
    EXPECT_EQ(text.front(), u'-');
    // A shown sweep typed again gives the same sweep, whatever the base angle.
    drw.settings.baseAngle = 0.3;
    ASSERT_TRUE(e->GetPropText(kEllPropAngArc, text));
    // At eight places the text is exact enough to bring the sweep back within 1e-6. The sweep is
    // set to 2 in between, so the typed text has to change it back to -1. A sweep is a difference
    // of angles, so the base angle of 0.3 must not be added to it.
    drw.settings.anglePrecision = 8;
    ASSERT_TRUE(e->GetPropText(kEllPropAngArc, text));
    e->SetArcAngle(2.0);
    ASSERT_TRUE(e->PutPropText(kEllPropAngArc, text));
    EXPECT_NEAR(e->sweep, -1.0, 1e-6);
    drw.settings.baseAngle = 0.0;
    // Half of the first radius, 4, gives 2.
    ASSERT_TRUE(e->PutPropText(kEllPropRatio, u"0.5"));
    EXPECT_EQ(e->radius2, 2.0);
    ASSERT_TRUE(e->PutPropText(kEllPropResol, u"256"));
    EXPECT_EQ(e->CurveResolution(), 256);
    ASSERT_TRUE(e->GetPropText(kEllPropResol, text));
    EXPECT_EQ(text, u"256");
    // Ids the ellipse doesn't serve are refused for reading and for writing alike.
    for (const int32_t unserved : {5263, 5275, 5280, 5281}) {
        EXPECT_FALSE(e->GetProp(unserved));
        EXPECT_FALSE(e->PutProp(unserved, kApiTypeReal));
    }
    // GetProp returns only whether the property was served; the value itself is left in the API
    // registers. The sweep is -1 here, so the ellipse is neither counter-clockwise nor full.
    ASSERT_TRUE(e->GetProp(kEllPropCcw));
    EXPECT_FALSE(apiRegisters().boolean);
    ASSERT_TRUE(e->GetProp(kEllPropFull));
    EXPECT_FALSE(apiRegisters().boolean);
    EXPECT_FALSE(e->PutProp(kEllPropLength, kApiTypeReal));
    // PutProp receives just the id and the type. It takes the value from the register, which must
    // be filled before the call.
    apiRegisters().real = 9.0;
    ASSERT_TRUE(e->PutProp(kEllPropR1, kApiTypeReal));
    EXPECT_EQ(e->radius1, 9.0);
}

} // namespace
