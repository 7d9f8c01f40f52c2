// The spiral: its tabulations (fractional turns, winding, ratio, the outer turn, no turns), the
// bound of every tabulation by the regen buffer, setters and their reports, grips with and without
// Ctrl, transforms, the explode, the contour's end, snaps, properties and its record with crafted
// values, cuts and lies.
#include "ent_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_spiral.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Default tolerance for comparing coordinates. Checks that go through rotation, reflection or a
// coarse tabulation pass a wider one of their own, from 1e-8 up to 1e-4.
constexpr double kSpiralTestTol = 1e-9;

// Tabulates into a vector of the largest permitted size, then shrinks it to the count
// SpiralToPoints returns. The buffer has to be sized first because the callee fills the room it is
// given and does not grow it.
std::vector<CGePoint> SpiralPoints(const ZvDbSpiral& s, int32_t resolution)
{
    std::vector<CGePoint> out(kSpiralMaxPoints);
    out.resize(static_cast<size_t>(s.SpiralToPoints(resolution, out)));
    return out;
}

void ExpectNearPoint(const CGePoint& a, const CGePoint& b, double tol = kSpiralTestTol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

class SpiralTest : public EntDrawingTest {
protected:
    // The parameter order differs from entAddSpiral: here turns come before the direction, and the
    // angle before the ratio at the end. The spiral comes back closed, with its outer turn, so a
    // test that wants an open one calls SetClosed(false).
    ZvDbSpiral* Add(const CGePoint& c, double r, double turns, bool cw = false, double angle = 0.0, double ratio = 1.0)
    {
        ZvDbSpiral* s = entAddSpiral(*model, c, cw, r, turns, angle, ratio);
        // A non-fatal check is used because a gtest ASSERT cannot stand in a function that returns
        // a value. A null result would still reach the caller.
        EXPECT_NE(s, nullptr);
        // Drops the reports made by the insertion, so that Seen() and SeenProps() hold just what
        // the test itself causes afterwards.
        Forget();
        return s;
    }
};

// Checks point counts as one start point at the centre, plus turns times resolution for the
// windings, plus one more resolution when closed. With 3 turns at 32 that is 1 + 96 + 32 = 129,
// and 2.5 turns at 16 left open give 1 + 40 = 41.
TEST_F(SpiralTest, TabulationsFollowTurnsResolutionAndTheOuterTurn)
{
    struct Case {
        const char* what;
        double turns;
        bool closed;
        int32_t resolution;
        size_t count;
        CGePoint lastWinding; // the point after the windings, before the outer turn
    };
    // The spirals in this table have centre (1, 0) and radius 1, which fixes the expected ends:
    // whole turns end at (2, 0), two and a half turns end opposite at (0, 0), and a quarter turn
    // ends at (1, 1).
    const Case cases[] = {
        {"default spiral", 3, true, 32, 1 + 96 + 32, {2, 0}},
        {"resolution 0 counts as 32", 3, true, 0, 1 + 96 + 32, {2, 0}},
        {"two and a half turns", 2.5, false, 16, 1 + 40, {0, 0}},
        {"a quarter turn", 0.25, false, 32, 1 + 8, {1, 1}},
        {"no turns, closed", 0, true, 16, 1 + 16, {1, 0}},
        {"no turns, open", 0, false, 16, 1, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbSpiral* s = Add({1, 0}, 1, c.turns);
        s->SetClosed(c.closed);
        const std::vector<CGePoint> p = SpiralPoints(*s, c.resolution);
        ASSERT_EQ(p.size(), c.count);
        ExpectNearPoint(p[0], {1, 0});
        // Number of points before the outer turn, the centre included. The substitution of 32
        // mirrors how SpiralToPoints treats resolution 0; without it the second case would
        // subtract nothing and count the outer circle as windings.
        const size_t windings = c.count - (c.closed ? static_cast<size_t>(c.resolution == 0 ? 32 : c.resolution) : 0);
        // Without turns the only point before the outer circle is the centre, which was already
        // compared as p[0].
        if (windings > 1)
            ExpectNearPoint(p[windings - 1], c.lastWinding);
        if (c.closed) {
            // The outer turn ends where the windings ended, each point on the outer circle.
            ExpectNearPoint(p.back(), windings > 1 ? p[windings - 1] : CGePoint{2, 0});
            for (size_t i = windings; i < p.size(); ++i)
                EXPECT_NEAR(geDistance(p[i], {1, 0}), 1.0, kSpiralTestTol);
        }
        // The distance from the centre grows step by step over the windings.
        for (size_t i = 1; i < windings; ++i)
            EXPECT_NEAR(geDistance(p[i], {1, 0}), static_cast<double>(i) / static_cast<double>(windings - 1), 1e-9);
        // The polyline holds the same points.
        CGePolyline pl;
        // The closed property of a spiral adds the outer turn as points; it does not set the
        // polyline's own closed flag. That is why IsClosed is expected false in the closed cases
        // too.
        s->SpiralToPolyline(c.resolution, pl);
        EXPECT_EQ(static_cast<size_t>(pl.Count()), c.count);
        EXPECT_FALSE(pl.IsClosed());
    }
    // No turns, closed: the first circle point lies a step past angle 0.
    ZvDbSpiral* none = Add({0, 0}, 2, 0);
    // Index 0 is the centre, so index 1 is the first circle point: at 16 steps and radius 2 it
    // lies at angle 2*pi/16.
    const std::vector<CGePoint> p = SpiralPoints(*none, 16);
    ExpectNearPoint(p[1], {2 * std::cos(kGeTwoPi / 16), 2 * std::sin(kGeTwoPi / 16)});
}

// Compares three spirals that differ in one argument at a time, point by point at equal indices.
// This relies on direction and ratio leaving the number of points unchanged.
TEST_F(SpiralTest, ClockwiseIsTheMirrorImageAndTheRatioScalesAcrossTheStartDirection)
{
    // A fixed seed makes a failing case come back on the next run with the same library.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> any(-10, 10);
    std::uniform_real_distribution<double> positive(0.1, 10);
    std::uniform_real_distribution<double> turnsOf(0, 20);
    for (int i = 0; i < 40; ++i) {
        const CGePoint c{any(random), any(random)};
        const double r = positive(random);
        const double t = turnsOf(random);
        const double a = any(random);
        // Gives ratios from 0.02 to 2, so the second radius is both shorter and longer than the
        // first.
        const double q = positive(random) / 5;
        ZvDbSpiral* ccw = Add(c, r, t, false, a, 1.0);
        ZvDbSpiral* cw = Add(c, r, t, true, a, 1.0);
        ZvDbSpiral* stretched = Add(c, r, t, false, a, q);
        const auto pc = SpiralPoints(*ccw, 64);
        const auto pw = SpiralPoints(*cw, 64);
        const auto ps = SpiralPoints(*stretched, 64);
        ASSERT_EQ(pc.size(), pw.size());
        ASSERT_EQ(pc.size(), ps.size());
        // A second point on the start direction, one unit from the centre. Together with the
        // centre it defines the mirror axis; the angle is read back from the spiral so the axis
        // follows what was stored.
        CGePoint along;
        gePolarPoint(c, ccw->Angle(), 1.0, along);
        const CGeLine startDirection{c, along};
        for (size_t k = 0; k < pc.size(); ++k) {
            CGePoint mirrored = pc[k];
            geMirrorPoint(mirrored, startDirection);
            ExpectNearPoint(pw[k], mirrored, 1e-8);
            // In the spiral's own frame the stretched point has the same x and q times the y.
            CGePoint own = pc[k];
            CGePoint ownStretched = ps[k];
            // Turning both points back by the start angle about the centre, not the origin, puts
            // the first axis parallel to x. The x values can then be compared directly, while y
            // has to be taken relative to c.y before the factor q applies.
            geRotatePoint(own, c, -ccw->Angle());
            geRotatePoint(ownStretched, c, -ccw->Angle());
            EXPECT_NEAR(ownStretched.x, own.x, 1e-8);
            EXPECT_NEAR(ownStretched.y - c.y, q * (own.y - c.y), 1e-8);
        }
    }
}

// Uses the largest permitted turn count, so an unbounded tabulation would overrun the buffer. The
// spiral has to be coarsened to fit instead of being cut off, which is why the end point and the
// cut flag are both checked.
TEST_F(SpiralTest, EveryTabulationStaysWithinTheRegenBuffer)
{
    // 100 turns at 512 steps a turn would need 51,713 points.
    ZvDbSpiral* s = Add({0, 0}, 1000, kSpiralMaxTurns);
    // Proves the premise of the test: if the buffer were ever enlarged beyond this count, the
    // checks below would no longer exercise the bound.
    EXPECT_GT(s->PointCount(512), int64_t{kGeRegenMaxPoints});
    // Mixes resolutions the setter accepts with ones far outside its range, since a stored value
    // reaches Regen without passing SetResolution.
    for (const int32_t resolution : {512, 256, -1, 0, std::numeric_limits<int32_t>::max(), 100000}) {
        SCOPED_TRACE(resolution);
        // A resolution as a file may hold it, which no setter would take.
        s->StoreCurveResolution(resolution);
        for (const double step : {0.0, 0.001, 1e-9}) {
            CRegenBuffer buffer;
            buffer.Alloc();
            CRegenBuffer* const regenTarget = &buffer;
            // Something already in the buffer narrows the room.
            ASSERT_TRUE(CRegenBuffer::AddSegment(regenTarget, {0, 0}, {1, 1}));
            CYqList none;
            s->Regen(none, nullptr, {.target = regenTarget, .step = step});
            EXPECT_LE(buffer.pointCount, kGeRegenMaxPoints);
            // One polygon is the segment added beforehand, the other the spiral, which therefore
            // must stay in one piece.
            ASSERT_EQ(buffer.polygonCount, 2u);
            // Rules out a result that fits merely because it collapsed to a handful of points.
            EXPECT_GT(buffer.polygonCounts[1], 1000u);
            EXPECT_FALSE(buffer.cut);
            // The spiral still ends where it ends, only more coarsely drawn.
            ExpectNearPoint(buffer.points[buffer.pointCount - 1], s->WindingEnd(), 1e-4);
        }
        // The polyline path has its own bound, kSpiralMaxPoints, independent of any regen buffer.
        CGePolyline pl;
        s->SpiralToPolyline(resolution, pl);
        EXPECT_LE(pl.Count(), kSpiralMaxPoints);
    }
    // A room too small for any tabulation keeps only what fits.
    std::vector<CGePoint> tiny(5);
    // The return value is the number of points written, so it must not exceed the span even though
    // 100 turns at 32 steps ask for 3,233 points.
    EXPECT_EQ(s->SpiralToPoints(32, tiny), 5);
    // A full buffer is left alone and marked cut.
    CRegenBuffer full;
    full.Alloc();
    std::vector<CGePoint> filler(kGeRegenMaxPoints);
    // Fills the buffer to its last point, leaving no room for even the shortest polygon.
    ASSERT_TRUE(full.AppendPolygon(filler, 0));
    CRegenBuffer* const regenTarget = &full;
    CYqList none;
    s->Regen(none, nullptr, {.target = regenTarget, .step = kRegenStepNone});
    EXPECT_EQ(full.polygonCount, 1u);
    EXPECT_TRUE(full.cut);
}

// Regen with no target puts items into the list, so the chosen resolution can be read from the
// point count. The pixel size is the radius divided by the step: 10 / 0.1 is 100 pixels, which
// gives 64 steps a turn.
TEST_F(SpiralTest, RegenDrawsSmallSpiralsAsCirclesAndAdaptsTheResolution)
{
    ZvDbSpiral* s = Add({5, 5}, 10, 3);
    struct Case {
        double step;
        int32_t resolution;
        size_t points;
    };
    // Radius 10: at step 1 it is 10 pixels, a circle; at 0.2 50 pixels, 32 steps a turn.
    const Case cases[] = {
        {1.0, -1, 16}, {0.2, -1, 1 + 96 + 32}, {0.1, -1, 1 + 3 * 64 + 64}, {0.0, -1, 1 + 3 * 128 + 128},
        {0.2, 16, 1 + 48 + 16}, {0.0, 0, 1 + 3 * 128 + 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        s->StoreCurveResolution(c.resolution);
        CYqList items;
        s->Regen(items, nullptr, {.target = nullptr, .step = c.step});
        ASSERT_EQ(items.Count(), 1u);
        // The list holds base items, so the cast relies on Regen having produced a polyline item.
        const auto* item = static_cast<const CItemPline*>(items.First());
        EXPECT_EQ(static_cast<size_t>(item->Count()), c.points);
        EXPECT_EQ(item->tag, 0);
    }
}

// Extents must depend on the geometry alone. If the stored resolution changed them, the same
// spiral would measure differently after a mere display setting, hence the exact comparison rather
// than a near one.
TEST_F(SpiralTest, UpdateMeasuresAlikeWhateverTheResolutionAndZoom)
{
    ZvDbSpiral* s = Add({1, 2}, 4, 2.25, false, 0.3, 0.5);
    s->Update();
    const CGeRect first = s->Extents();
    // Makes sure the extents are not empty, since empty ones would satisfy the equalities below
    // without proving anything.
    EXPECT_GT(first.right - first.left, 4.0);
    // No view's step reaches an update.
    for (const int32_t resolution : {-1, 16, 256}) {
        s->StoreCurveResolution(resolution);
        s->Update();
        EXPECT_EQ(s->Extents().left, first.left);
        EXPECT_EQ(s->Extents().top, first.top);
        // Update may measure at a resolution of its own but must leave the stored one as it was.
        EXPECT_EQ(s->CurveResolution(), resolution);
    }
}

TEST_F(SpiralTest, SettersCheckReportAndUndo)
{
    ZvDbSpiral* s = Add({0, 0}, 4, 3);
    // Ratio 0 is accepted and taken as 1. The new spiral already has ratio 1, so nothing changes
    // and nothing is reported; the refused -1 reports nothing either.
    EXPECT_TRUE(s->SetRatio(0));
    EXPECT_EQ(s->Ratio(), 1.0);
    EXPECT_FALSE(s->SetRatio(-1));
    EXPECT_TRUE(Seen().empty());
    drw.UndoManager().BeginGroup();
    // The second radius is not stored but turned into a ratio, here 2 / 4 = 0.5, so the report
    // names the ratio property. The undo group around the call lets one Undo bring back ratio 1.
    EXPECT_TRUE(s->SetRadius2(2));
    drw.UndoManager().EndGroup();
    EXPECT_EQ(s->Ratio(), 0.5);
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kSpiralPropRatio});
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(s->Ratio(), 1.0);
    Forget();
    // The upper limit of 100 turns is inclusive. Of the calls from here to the resolution 512,
    // just the two accepted ones may appear in the reports.
    EXPECT_TRUE(s->SetTurns(100));
    EXPECT_FALSE(s->SetTurns(100.5));
    EXPECT_FALSE(s->SetTurns(-0.5));
    EXPECT_FALSE(s->SetTurns(std::nan("")));
    EXPECT_FALSE(s->SetRadius(0));
    EXPECT_FALSE(s->SetRadius(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(s->SetRadius2(-1));
    // A resolution must be one of a fixed set; 48 lies inside the range but is refused.
    EXPECT_FALSE(s->SetResolution(48));
    EXPECT_TRUE(s->SetResolution(512));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kSpiralPropTurns, kSpiralPropResolution}));
    Forget();
    EXPECT_TRUE(s->SetAngle(-kGeHalfPi));
    // Angles are brought into one positive turn, so -pi/2 is stored as 3*pi/2.
    EXPECT_NEAR(s->Angle(), 1.5 * kGePi, 1e-12);
    // A quiet block stores without reports.
    model->quiet = true;
    EXPECT_TRUE(s->SetRadius(9));
    EXPECT_TRUE(s->SetClosed(false));
    model->quiet = false;
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kSpiralPropAngle});
    EXPECT_EQ(s->Radius(), 9.0);
}

// Grip 0 moves the centre, 1 rotates, 2 and 3 sit at the two ends of the first axis, and 4 and 5
// at the two ends of the second. Without Ctrl an axis grip scales the whole spiral and keeps the
// ratio; with Ctrl it changes one radius and holds the other.
TEST_F(SpiralTest, GripsWithAndWithoutCtrl)
{
    struct Case {
        const char* what;
        int32_t grip;
        bool ctrl;
        CGePoint to;
        double radius;
        double ratio;
    };
    // A spiral at the origin of radius 4 and ratio 0.5 (second radius 2), unrotated.
    const Case cases[] = {
        {"start axis", 2, false, {6, 0}, 6, 0.5},
        {"start axis keeping the second radius", 2, true, {8, 0}, 8, 0.25},
        {"back axis", 3, false, {-5, 0}, 5, 0.5},
        {"across axis scales", 4, false, {0, 3}, 6, 0.5},
        {"across axis with Ctrl changes the ratio", 5, true, {0, -1}, 4, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbSpiral* s = Add({0, 0}, 4, 3, false, 0, 0.5);
        ZvGrip grip;
        ASSERT_TRUE(s->GetGrip(c.grip, grip));
        apiState().wndGripCtrl = c.ctrl;
        EXPECT_TRUE(s->PutGrip(c.grip, c.to, 0, 0));
        // The Ctrl state is shared by the whole process, so it is reset at once; otherwise the
        // grip moves further down would run as if Ctrl were held.
        apiState().wndGripCtrl = false;
        EXPECT_DOUBLE_EQ(s->Radius(), c.radius);
        EXPECT_DOUBLE_EQ(s->Ratio(), c.ratio);
    }
    ZvDbSpiral* s = Add({1, 1}, 4, 3, false, kGeHalfPi, 0.5);
    ZvGrip grip;
    ASSERT_TRUE(s->GetGrip(1, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    EXPECT_EQ(grip.angle, kGeHalfPi);
    ASSERT_TRUE(s->GetGrip(2, grip));
    // At a start angle of pi/2 the first axis points up: (1, 1) plus 4 gives (1, 5). The second
    // axis then points left with length 4 * 0.5 = 2, giving (-1, 1).
    ExpectNearPoint(grip.position, {1, 5});
    ASSERT_TRUE(s->GetGrip(4, grip));
    ExpectNearPoint(grip.position, {-1, 1});
    EXPECT_FALSE(s->GetGrip(6, grip));
    // The rotation grip takes the new angle from the third argument, here 1.0, not from the
    // position.
    EXPECT_TRUE(s->PutGrip(1, {0, 0}, 1.0, 0));
    EXPECT_EQ(s->Angle(), 1.0);
    EXPECT_TRUE(s->PutGrip(0, {3, 3}, 0, 0));
    EXPECT_EQ(s->Center().x, 3.0);
    EXPECT_FALSE(s->PutGrip(6, {3, 3}, 0, 0));
}

TEST_F(SpiralTest, TransformsKeepTheShapeAndReportWhatChanged)
{
    ZvDbSpiral* s = Add({2, 0}, 1, 3, false, 0, 0.5);
    // The radius doubles and the ratio stays, so the first factor alone sets the size and the
    // differing second one does not stretch the spiral. The centre moves from (2, 0) to (4, 0);
    // its y is unchanged and is therefore missing from the reports.
    s->Scale({0, 0}, 2, 3);
    EXPECT_EQ(s->Radius(), 2.0);
    EXPECT_EQ(s->Ratio(), 0.5);
    EXPECT_EQ(s->Angle(), 0.0);
    EXPECT_EQ(s->Center().x, 4.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kSpiralPropX, kSpiralPropRadius}));
    Forget();
    // Rotating about its own centre leaves the position alone, so the angle is the sole report.
    s->Rotate(s->Center(), kGeHalfPi);
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kSpiralPropAngle});
    Forget();

    // Mirrored about the y axis, a counter-clockwise spiral at angle 0 turns clockwise at pi and
    // its points are the reflected points.
    ZvDbSpiral* m = Add({3, 1}, 2, 2.5, false, 0, 0.75);
    // The points have to be taken before Mirror, which changes the spiral in place.
    const auto before = SpiralPoints(*m, 32);
    m->Mirror({0, 0}, {0, 1});
    EXPECT_TRUE(m->IsClockwise());
    EXPECT_NEAR(m->Angle(), kGePi, 1e-12);
    const auto after = SpiralPoints(*m, 32);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        ExpectNearPoint(after[i], {-before[i].x, before[i].y}, 1e-9);
    // The centre goes from (3, 1) to (-3, 1), so x is reported and y is not. The comparison also
    // fixes the order of the reports: direction, position, angle.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kSpiralPropClockwise, kSpiralPropX, kSpiralPropAngle}));
    Forget();
    // A move by nothing and a scale by factor 0 must both leave the spiral untouched and silent.
    m->Move({0, 0});
    m->Scale({0, 0}, 0, 1);
    EXPECT_TRUE(Seen().empty());
}

// As a contour the spiral is reduced to one straight line from its centre to its end. The cases
// vary direction, angle, ratio and partial turns, alone and then together, because each of them
// shifts that end point.
TEST_F(SpiralTest, TheContourEndsWhereTheSpiralEnds)
{
    struct Case {
        const char* what;
        bool cw;
        double angle;
        double ratio;
        double turns;
    };
    const Case cases[] = {
        {"plain", false, 0, 1, 3},
        {"rotated", false, 0.7, 1, 2.3},
        {"clockwise", true, 0, 1, 1.25},
        {"stretched", false, 0, 0.4, 3.6},
        {"all of them", true, 2.1, 1.7, 5.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbSpiral* s = Add({-3, 4}, 5, c.turns, c.cw, c.angle, c.ratio);
        // Without the outer turn the last tabulated point is directly the end of the windings.
        s->SetClosed(false);
        CYqList items;
        ASSERT_EQ(s->GetPath(items, nullptr, nullptr), 1);
        ASSERT_EQ(items.Count(), 1u);
        const auto* line = static_cast<const CItemLine*>(items.First());
        ExpectNearPoint(line->start, {-3, 4});
        // The drawn spiral's last point.
        ExpectNearPoint(line->end, SpiralPoints(*s, 512).back(), 1e-7);
    }
}

// The explode tabulates at 128 steps a turn, so 3 turns plus the outer turn give 1 + 384 + 128 =
// 513 vertices, the same count Regen produces at step 0.
TEST_F(SpiralTest, ExplodeMakesOneOpenPolylineReportedOnce)
{
    ZvDbSpiral* s = Add({0, 0}, 3, 3);
    s->SetColor(5);
    Forget();
    // Starts from a known state, so the check after the explode shows that it did not leave the
    // flag set behind it.
    model->skipNextReport = false;
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(s->Explode(&count, &first));
    EXPECT_EQ(count, 1);
    auto* pl = dynamic_cast<ZvDbPolyline*>(first);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->VertexCount(), 1 + 384 + 128);
    EXPECT_FALSE(pl->IsPlineClosed());
    EXPECT_FALSE(pl->IsUnderConstruction());
    EXPECT_EQ(pl->Color(), 5u);
    EXPECT_GT(pl->Length(), 0.0);
    // A single report means the 513 vertices are not announced one by one; listeners see the
    // finished polyline.
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    EXPECT_FALSE(model->skipNextReport);
    // A skip flag set by the caller stays for the caller.
    model->skipNextReport = true;
    ASSERT_TRUE(s->Explode(&count, &first));
    EXPECT_TRUE(model->skipNextReport);
    model->skipNextReport = false;
    // A spiral offers no offset, so the call must report failure.
    EXPECT_FALSE(s->Offset(1, &count, &first));
}

// The quadrants are the ends of the two axes, with the ratio applied: centre (1, 1), radius 4 and
// ratio 0.5 put them at (5, 1) and (1, 3) among others. The nearest candidate wins, so (1.5, 1.5),
// about 0.7 from the centre and 1.6 from (1, 3), snaps to the centre.
TEST_F(SpiralTest, SnapsToTheCentreAndTheQuadrants)
{
    ZvDbSpiral* s = Add({1, 1}, 4, 3, false, 0, 0.5);
    ZvSnapQuery q;
    q.modes = kOsnapCenter | kOsnapQuadrant;
    q.point = {4.9, 1.2};
    ASSERT_TRUE(s->Osnap(q));
    EXPECT_EQ(q.resultMode, kOsnapQuadrant);
    ExpectNearPoint(q.resultPoint, {5, 1});
    q.point = {1, 2.9};
    ASSERT_TRUE(s->Osnap(q));
    ExpectNearPoint(q.resultPoint, {1, 3});
    q.point = {1.5, 1.5};
    ASSERT_TRUE(s->Osnap(q));
    EXPECT_EQ(q.resultMode, kOsnapCenter);
    // With endpoint mode alone there is no candidate, as the end of the windings is not offered as
    // an endpoint.
    q.modes = kOsnapEndpoint;
    EXPECT_FALSE(s->Osnap(q));
}

TEST_F(SpiralTest, PropertiesThroughTheGridTextsAndRegisters)
{
    ZvDbSpiral* s = Add({0, 0}, 4, 2);
    EXPECT_EQ(s->GetPropRowCount(), 12);
    ZvPropDesc desc;
    ASSERT_TRUE(s->GetPropRow(11, desc));
    // The grid offers fewer values than the setter takes: SetResolution also accepts 512, which is
    // not listed here.
    EXPECT_EQ(desc.items, (std::vector<int32_t>{-1, 0, 16, 32, 64, 128, 256}));
    EXPECT_FALSE(s->GetPropRow(12, desc));
    std::u16string text;
    ASSERT_TRUE(s->GetPropText(kSpiralPropStep, text));
    // The step is the growth in radius per turn, 4 / 2 = 2, formatted with the drawing's own
    // length settings.
    EXPECT_EQ(text, dbFormatLength(drw.settings, 2.0));
    EXPECT_TRUE(s->PutPropText(kSpiralPropRadius2, u"2"));
    EXPECT_EQ(s->Ratio(), 0.5);
    // With no turns the step would divide by zero, so its text is empty and GetProp fails. It is a
    // derived value and cannot be written at any time.
    EXPECT_TRUE(s->PutPropText(kSpiralPropTurns, u"0"));
    ASSERT_TRUE(s->GetPropText(kSpiralPropStep, text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(s->PutPropText(kSpiralPropStep, u"1"));
    EXPECT_FALSE(s->GetProp(kSpiralPropStep));
    ASSERT_TRUE(s->GetProp(kSpiralPropRadius2));
    EXPECT_EQ(apiRegisters().real, 2.0);
    s->StoreCurveResolution(0);
    ASSERT_TRUE(s->GetProp(kSpiralPropResolution));
    // A stored resolution of 0 stands for the drawing's setting, and reading the property yields
    // that setting, not the 0.
    EXPECT_EQ(apiRegisters().integer, drw.settings.arcResolution);
    // PutProp takes its value from the shared registers, so each register is filled before the
    // call. Values out of range, 101 turns and resolution 33, are refused just as by the setters.
    apiRegisters().real = 101;
    EXPECT_FALSE(s->PutProp(kSpiralPropTurns, kApiTypeReal));
    apiRegisters().integer = 33;
    EXPECT_FALSE(s->PutProp(kSpiralPropResolution, kApiTypeInt));
    apiRegisters().boolean = true;
    EXPECT_TRUE(s->PutProp(kSpiralPropClockwise, kApiTypeBool));
    EXPECT_TRUE(s->IsClockwise());
}

// The record.

class SpiralFile : public SpiralTest {
protected:
    // A fresh spiral to load a record into, so that no value from an earlier load can hide a field
    // that was not read.
    ZvDbSpiral* Target()
    {
        ZvDbSpiral* s = entNewSpiral(*model);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Measures the common entity header by writing it alone into a scratch buffer; Close returns
    // the number of bytes written. This keeps the size check free of a fixed header length.
    size_t HeaderSize(const ZvDbEntity& e)
    {
        EntBytes bytes(1 << 12);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(e.SaveCommon(out));
        return out.Close();
    }
};

TEST_F(SpiralFile, RoundTripsByteForByteInEveryVersion)
{
    ZvDbSpiral* s = Add({1.5, -2}, 7, 4.5, true, 1.25, 0.3);
    s->SetClosed(false);
    const EntBytes bytes = EntSave(*s);
    // The spiral's own part is seven doubles and two flag bytes: 7 * 8 + 2 = 58.
    EXPECT_EQ(bytes.size(), HeaderSize(*s) + 58);
    for (const int32_t version : {100, 130, kZvdVersion}) {
        EntRecordWriter w;
        w.CommonHeader(version, 0.0);
        // The order is centre x and y, radius, ratio, angle, turns and one further double,
        // followed by the clockwise and closed bytes. The values are written by hand so that a
        // matching mistake in save and load cannot cancel out.
        for (const double v : {1.5, -2.0, 7.0, 0.3, 1.25, 4.5, 123.0})
            w.F64(v);
        w.U8(1);
        w.U8(0);
        ZvDbSpiral* back = Target();
        ASSERT_TRUE(EntLoad(*back, w.bytes, version)) << version;
        EXPECT_EQ(back->Center().y, -2.0);
        EXPECT_EQ(back->Ratio(), 0.3);
        EXPECT_TRUE(back->IsClockwise());
        EXPECT_FALSE(back->IsSpiralClosed());
        // The extents must be usable straight after loading, without the test calling Update.
        EXPECT_GT(back->ExtentsDiagonal(), 0.0);
    }
    ZvDbSpiral* back = Target();
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(EntSave(*back), bytes);
}

// A record must not bring in what the setters would reject. The one exception in form is ratio 0,
// which both accept as 1. A count such as 1e15 turns would also overflow a 32-bit number of
// points.
TEST_F(SpiralFile, CraftedValuesTheSettersRefuseFailTheRecord)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::array<double, 6> values; // centre x, y, radius, ratio, angle, turns
        bool loads;
    };
    const Case cases[] = {
        {"plain", {0, 0, 1, 1, 0, 3}, true},
        {"ratio 0 reads as 1", {0, 0, 1, 0, 0, 3}, true},
        {"100 turns", {0, 0, 1, 1, 0, 100}, true},
        {"a huge turn count", {0, 0, 1, 1, 0, 1e15}, false},
        {"101 turns", {0, 0, 1, 1, 0, 101}, false},
        {"negative turns", {0, 0, 1, 1, 0, -1}, false},
        {"turns not a number", {0, 0, 1, 1, 0, nan}, false},
        {"radius 0", {0, 0, 0, 1, 0, 3}, false},
        {"negative radius", {0, 0, -2, 1, 0, 3}, false},
        {"infinite radius", {0, 0, inf, 1, 0, 3}, false},
        {"negative ratio", {0, 0, 1, -0.5, 0, 3}, false},
        {"ratio not a number", {0, 0, 1, nan, 0, 3}, false},
        {"infinite angle", {0, 0, 1, 1, inf, 3}, false},
        {"centre not a number", {nan, 0, 1, 1, 0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntRecordWriter w;
        w.CommonHeader(kZvdVersion, 0.0);
        for (const double v : c.values)
            w.F64(v);
        w.F64(0);
        w.U8(0);
        w.U8(1);
        ZvDbSpiral* back = Target();
        EXPECT_EQ(EntLoad(*back, w.bytes, kZvdVersion), c.loads);
        if (c.loads) {
            // The cases that load carry ratio 1 or 0, and both must read as 1.
            EXPECT_EQ(back->Ratio(), 1.0);
        }
    }
}

TEST_F(SpiralFile, CutAndLyingRecordsFailOrReadBackAlike)
{
    ZvDbSpiral* s = Add({1, 2}, 3, 2.5, false, 0.5, 2);
    const EntBytes bytes = EntSave(*s);
    // Tries each length short of the full record, from empty to one byte missing. None may load,
    // so the record has no optional tail.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(EntLoad(*Target(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion)) << length;
    for (const uint32_t lie : {0xFFFFFFFFu, 0x7FF00000u, 0x40590000u}) {
        // Moves the false value along byte by byte, not field by field, so it also straddles
        // neighbouring fields and hits the common header.
        for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
            EntBytes lying = bytes;
            std::memcpy(lying.data() + at, &lie, 4);
            ZvDbSpiral* read = Target();
            // Refusing a damaged record is a valid outcome; the checks below apply to those that
            // still load.
            if (!EntLoad(*read, lying, kZvdVersion))
                continue;
            EXPECT_LE(read->Turns(), kSpiralMaxTurns);
            // The comparison starts from the saved bytes, not the damaged ones, because loading
            // may normalise a value, as it does with ratio 0. After one load and save the record
            // must be stable.
            const EntBytes saved = EntSave(*read);
            ZvDbSpiral* again = Target();
            ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion)) << at;
            EXPECT_EQ(EntSave(*again), saved) << at;
        }
    }
}

} // namespace
