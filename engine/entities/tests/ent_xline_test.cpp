// The construction line: its setters and their reports, the hit test by a long segment with and
// without a pixel size, snaps, transforms, offset and its refusals, copies, and its record in
// the present and the older layouts.
#include "ent_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_file.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_xline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>

namespace {


// Fixture for construction lines in model space. AddXline goes through the reporting factory and
// then empties the log, so a test sees only the events of its own calls.
class XlineTest : public EntDrawingTest {
protected:
    ZvDbXline* AddXline(const CGePoint& base, bool ray, double angle)
    {
        ZvDbXline* xline = entAddXline(*model, base, ray, angle);
        EXPECT_NE(xline, nullptr);
        Forget();
        return xline;
    }
};


TEST_F(XlineTest, TheFactoryReportsAnAddedLineOnceUnlessToldToSkip)
{
    // Two and a half turns are given on purpose: the factory has to bring the angle into one turn,
    // which leaves half a turn.
    ZvDbXline* xline = entAddXline(*model, {1, 2}, true, 5 * kGePi);
    ASSERT_NE(xline, nullptr);
    EXPECT_EQ(xline->base, (CGePoint{1, 2}));
    EXPECT_NEAR(xline->angle, kGePi, 1e-12);
    EXPECT_TRUE(xline->IsRay());
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);

    Forget();
    // The flag works for a single report. The next added line uses it up and clears it, so later
    // additions are reported again without any help from the caller.
    model->skipNextReport = true;
    ASSERT_NE(entAddXline(*model, {0, 0}, false, 0.0), nullptr);
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(model->skipNextReport);

    Forget();
    // Unlike entAddXline this one reports nothing; it gives a line with angle 0 that runs in both
    // directions.
    ZvDbXline* fresh = entNewXline(*model);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(fresh->angle, 0.0);
    EXPECT_FALSE(fresh->IsRay());
}

TEST_F(XlineTest, SettersReportTheirChangeOnceAndUndoPutsItBack)
{
    struct Case {
        std::string what;
        int32_t propId;
        std::function<bool(ZvDbXline&)> set;
        std::function<double(const ZvDbXline&)> get;
    };
    // Each setter is paired with the property it must report and a getter for the value it
    // changes. SetAngle with minus a quarter turn and SetDirection with (0, -2) both come to three
    // quarters of a turn; the length of the direction does not matter.
    const std::vector<Case> cases{
        {"x", kXlinePropX0, [](ZvDbXline& l) { return l.SetBaseX(4.0); }, [](const ZvDbXline& l) { return l.base.x; }},
        {"y", kXlinePropY0, [](ZvDbXline& l) { return l.SetBaseY(-3.0); }, [](const ZvDbXline& l) { return l.base.y; }},
        {"angle", kXlinePropAngle, [](ZvDbXline& l) { return l.SetAngle(-kGePi / 2); },
         [](const ZvDbXline& l) { return l.angle; }},
        {"direction", kXlinePropAngle, [](ZvDbXline& l) { return l.SetDirection({0, -2}); },
         [](const ZvDbXline& l) { return l.angle; }},
        {"ray", kXlinePropRay, [](ZvDbXline& l) { return l.SetRay(true); },
         [](const ZvDbXline& l) { return l.IsRay() ? 1.0 : 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting values differ from the ones set in the table, so the first call is a real
        // change in each case.
        ZvDbXline* xline = AddXline({1, 1}, false, 0.25);
        const double before = c.get(*xline);
        drw.UndoManager().BeginGroup();
        ASSERT_TRUE(c.set(*xline));
        drw.UndoManager().EndGroup();
        const double after = c.get(*xline);
        EXPECT_NE(after, before);
        EXPECT_EQ(SeenProps(), std::vector<int32_t>{c.propId});
        Forget();
        // Setting the same value again returns false and reports nothing. It must not add an undo
        // step either, as the Undo that follows has to reach the first change.
        EXPECT_FALSE(c.set(*xline));
        EXPECT_TRUE(Seen().empty());

        // Undo and redo are compared exactly, since they put stored values back and do not
        // calculate them anew.
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(c.get(*xline), before);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(c.get(*xline), after);
    }
}

TEST_F(XlineTest, AnglesAreKeptWithinOneTurn)
{
    std::mt19937 random(7);
    // Covers nearly 16 turns either way, so bringing an angle into range has to work over many
    // turns and from below zero.
    std::uniform_real_distribution<double> any(-100.0, 100.0);
    ZvDbXline* xline = AddXline({0, 0}, false, 0.0);
    for (int i = 0; i < 200; ++i) {
        const double a = any(random);
        xline->SetAngle(a);
        EXPECT_GE(xline->angle, 0.0);
        // The range is half open: 0 is allowed and a full turn is not, so a direction has just one
        // angle.
        EXPECT_LT(xline->angle, 2 * kGePi);
        CGePoint dir;
        xline->GetDirection(dir);
        // Compared with the angle as it was given, which shows that bringing it into range has not
        // changed the direction.
        EXPECT_NEAR(dir.x, std::cos(a), 1e-9);
        EXPECT_NEAR(dir.y, std::sin(a), 1e-9);
    }
}

TEST_F(XlineTest, WindowSelectionUsesTheLongSegmentOnlyWithAPixelSize)
{
    const CGeRect window{10, 10, 20, 20};
    struct Case {
        std::string what;
        CGePoint base;
        bool ray;
        double angle;
        bool hitWithPixel;
        bool hitWithout;
    };
    // With a pixel size the line counts as a long segment from its base, to both sides or, for a
    // ray, to one. At (0, 15) with half a turn the line still meets the window by its other side,
    // while the ray leaves it behind. Without a pixel size only the base point decides, and a base
    // on the border counts as inside.
    const std::vector<Case> cases{
        {"base point inside", {15, 15}, false, 0.0, true, true},
        {"base point on the border", {10, 12}, true, kGePi, true, true},
        {"crossing line, base outside", {0, 15}, false, kGePi, true, false},
        {"ray towards the window", {0, 15}, true, 0.0, true, false},
        {"ray pointing away", {0, 15}, true, kGePi, false, false},
        {"line passing beside", {0, 0}, false, kGePi / 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbXline* xline = AddXline(c.base, c.ray, c.angle);
        constexpr double kPixel = 0.01;
        // Window and crossing must agree here. An endless line never fits into a window as a
        // whole, so touching it is enough in both modes.
        EXPECT_EQ(xline->HitRect(window, false, false, kPixel), c.hitWithPixel);
        EXPECT_EQ(xline->HitRect(window, true, false, kPixel), c.hitWithPixel);
        EXPECT_EQ(xline->HitRect(window, true, false, kRegenStepNone), c.hitWithout);
    }
}

TEST_F(XlineTest, SnapsFindTheFootTheRaysStartAndThePerpendicular)
{
    ZvDbXline* ray = AddXline({0, 0}, true, 0.0);
    ZvSnapQuery q;
    q.modes = kOsnapNearest;
    // The foot on the full line would be (-5, 0), which lies behind the start of the ray, so the
    // start itself is the nearest point.
    q.point = {-5, 3};
    ASSERT_TRUE(ray->Osnap(q));
    EXPECT_EQ(q.resultPoint, (CGePoint{0, 0}));

    // The query also carries the results of the last call, so it is cleared before it is used for
    // another point.
    q = {};
    q.modes = kOsnapNearest;
    q.point = {5, 3};
    ASSERT_TRUE(ray->Osnap(q));
    EXPECT_NEAR(q.resultPoint.x, 5.0, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 0.0, 1e-12);
    EXPECT_NEAR(q.resultDistance, 3.0, 1e-12);

    // The end point within the aperture wins over a nearer foot.
    q = {};
    q.modes = kOsnapNearest | kOsnapEndpoint;
    // The foot is only 0.1 away and the start about 0.51, yet both lie within the aperture of 1.
    q.point = {0.5, 0.1};
    q.aperture = 1.0;
    ASSERT_TRUE(ray->Osnap(q));
    EXPECT_EQ(q.resultMode, kOsnapEndpoint);

    // An infinite line has no end point.
    ZvDbXline* line = AddXline({0, 0}, false, kGePi / 4);
    q = {};
    q.modes = kOsnapEndpoint;
    q.point = {0, 0};
    EXPECT_FALSE(line->Osnap(q));

    q = {};
    q.modes = kOsnapPerpend;
    q.point = {0, 0};
    q.hasBase = true;
    // From (2, 0) the perpendicular onto the line at 45 degrees meets it at (1, 1).
    q.base = {2, 0};
    ASSERT_TRUE(line->Osnap(q));
    EXPECT_NEAR(q.resultPoint.x, 1.0, 1e-12);
    EXPECT_NEAR(q.resultPoint.y, 1.0, 1e-12);

    // From a base point on the line, and without a base point, there is no perpendicular.
    q.base = {3, 3};
    EXPECT_FALSE(line->Osnap(q));
    q.hasBase = false;
    EXPECT_FALSE(line->Osnap(q));
    // The refused perpendicular is not left waiting for a second pick either.
    EXPECT_EQ(q.pending, nullptr);
}

TEST_F(XlineTest, TransformsMoveTheBaseAndTurnTheAngle)
{
    struct Case {
        std::string what;
        std::function<void(ZvDbXline&)> apply;
        CGePoint base;
        double angle;
    };
    // A quarter turn takes (2, 1) to (-1, 2), and three quarters plus one quarter makes a full
    // turn, kept as 0. Mirroring about the x axis negates the angle, and minus three quarters is a
    // quarter turn. A factor of zero would lose the position, so that scaling is ignored as a
    // whole, including its valid second factor.
    const std::vector<Case> cases{
        {"move", [](ZvDbXline& l) { l.Move({1, -1}); }, {3, 0}, 3 * kGePi / 2},
        {"scale unequal keeps the angle", [](ZvDbXline& l) { l.Scale({0, 0}, 2, 1); }, {4, 1}, 3 * kGePi / 2},
        {"scale by zero does nothing", [](ZvDbXline& l) { l.Scale({0, 0}, 0, 1); }, {2, 1}, 3 * kGePi / 2},
        {"rotate a quarter turn", [](ZvDbXline& l) { l.Rotate({0, 0}, kGePi / 2); }, {-1, 2}, 0.0},
        {"mirror about the x axis", [](ZvDbXline& l) { l.Mirror({0, 0}, {1, 0}); }, {2, -1}, kGePi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbXline* xline = AddXline({2, 1}, false, 3 * kGePi / 2);
        c.apply(*xline);
        EXPECT_NEAR(xline->base.x, c.base.x, 1e-12);
        EXPECT_NEAR(xline->base.y, c.base.y, 1e-12);
        EXPECT_NEAR(xline->angle, c.angle, 1e-9);
    }
}

TEST_F(XlineTest, GripsMoveTheBaseAndTurnTheLine)
{
    ZvDbXline* xline = AddXline({2, 1}, false, 1.0);
    ZvGrip grip;
    ASSERT_TRUE(xline->GetGrip(kXlineGripAngle, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    EXPECT_EQ(grip.angle, 1.0);
    // There are just the two grips; index 2 is refused here and for writing below.
    EXPECT_FALSE(xline->GetGrip(2, grip));
    EXPECT_TRUE(xline->PutGrip(kXlineGripBase, {5, 5}, 0.0, 0));
    // The angle grip ignores the point it is given: the base stays at (5, 5) and does not go to
    // (0, 0).
    EXPECT_TRUE(xline->PutGrip(kXlineGripAngle, {0, 0}, 2.0, 0));
    EXPECT_EQ(xline->base, (CGePoint{5, 5}));
    EXPECT_EQ(xline->angle, 2.0);
    // Moving the base reports x and y as separate properties, turning the line reports the angle,
    // and the log keeps the order of the calls.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kXlinePropX0, kXlinePropY0, kXlinePropAngle}));
    EXPECT_FALSE(xline->PutGrip(2, {0, 0}, 0.0, 0));
}

TEST_F(XlineTest, OffsetGoesToTheRightForAPositiveDistanceAndIsReportedOnce)
{
    ZvDbXline* ray = AddXline({0, 0}, true, 0.0);
    // The ray points along x, so its right side is below it. An offset of 2 puts the new base at y
    // -2, and one of -3 puts it at y 3.
    for (const double d : {2.0, -3.0}) {
        SCOPED_TRACE(d);
        // Clears the report of the previous round, so the count below is that of one offset.
        Forget();
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        ASSERT_TRUE(ray->Offset(d, &count, &first));
        EXPECT_EQ(count, 1);
        auto* made = dynamic_cast<ZvDbXline*>(first);
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(made->base.y, -d, 1e-12);
        EXPECT_TRUE(made->IsRay());
        EXPECT_EQ(made->angle, 0.0);
        EXPECT_EQ(Seen().size(), 1u);
        double signedDistance = 0.0;
        // SignedDistance uses the same sign as Offset, positive to the right, so measuring the new
        // base gives back the distance asked for.
        ASSERT_TRUE(ray->SignedDistance(made->base, signedDistance));
        EXPECT_NEAR(signedDistance, d, 1e-12);
    }
    double onLine = 1.0;
    // A point on the line has no side, so there is no signed distance and the call returns false.
    EXPECT_FALSE(ray->SignedDistance({7, 0}, onLine));
}

TEST_F(XlineTest, OffsetIsRefusedOnALockedLayerOrAReadOnlyDrawing)
{
    struct Case {
        std::string what;
        std::function<void(ZvDbXline&, bool)> lock;
    };
    // Each case brings a function that sets its obstacle and takes it away again, so one loop can
    // check both in the same way.
    const std::vector<Case> cases{
        {"locked layer",
         [](ZvDbXline& l, bool on) {
             ASSERT_NE(l.Layer(), nullptr);
             l.Layer()->flags = on ? (l.Layer()->flags | kLayerFlagLocked) : (l.Layer()->flags & ~kLayerFlagLocked);
         }},
        {"read-only drawing", [this](ZvDbXline&, bool on) { drw.readOnly = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbXline* xline = AddXline({0, 0}, false, 1.0);
        const int32_t before = model->CountLiveEntities();
        c.lock(*xline, true);
        // The outputs are filled with values that a refusal must overwrite: the count goes to 0
        // and the first entity to null, so a caller never goes on with leftovers.
        int32_t count = 7;
        ZvDbEntity* first = xline;
        EXPECT_FALSE(xline->Offset(1.0, &count, &first));
        EXPECT_EQ(count, 0);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(model->CountLiveEntities(), before);
        EXPECT_TRUE(Seen().empty());
        // The layer and the drawing are shared by the cases, so the lock has to go before the next
        // round adds its line.
        c.lock(*xline, false);
    }
}

TEST_F(XlineTest, ACopyKeepsBaseAngleAndRay)
{
    // A ray with no value at its default, so a field that was not copied would show.
    ZvDbXline* ray = AddXline({3, 4}, true, 2.5);
    auto* copy = dynamic_cast<ZvDbXline*>(ray->Clone(*model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->base, ray->base);
    EXPECT_EQ(copy->angle, ray->angle);
    EXPECT_TRUE(copy->IsRay());
}

TEST_F(XlineTest, SnapshotsCarryTheWholeLine)
{
    ZvDbXline* xline = AddXline({3, 4}, true, 2.5);
    std::array<uint8_t, kXlineSnapshotSize> saved{};
    ASSERT_TRUE(xline->SaveSnapshot(saved));
    // One byte too few is refused, so a snapshot is never written in part.
    EXPECT_FALSE(xline->SaveSnapshot(std::span<uint8_t>(saved.data(), kXlineSnapshotSize - 1)));
    // Changes the base, the angle and the ray flag, so the checks below can only pass if the
    // snapshot holds each of them.
    xline->Move({1, 1});
    xline->SetAngle(0.5);
    xline->SetRay(false);
    ASSERT_TRUE(xline->RestoreSnapshot(saved));
    EXPECT_EQ(xline->base, (CGePoint{3, 4}));
    EXPECT_EQ(xline->angle, 2.5);
    EXPECT_TRUE(xline->IsRay());
}

TEST_F(XlineTest, PropertiesServeTheDirectionReadOnly)
{
    ZvDbXline* xline = AddXline({3, 4}, false, 0.0);
    EXPECT_EQ(xline->GetPropRowCount(), 7);
    ZvPropDesc desc;
    // The direction is derived from the angle. It appears among the rows but is marked as
    // read-only, and both the text and the typed put refuse it.
    ASSERT_TRUE(xline->GetPropRow(4, desc));
    EXPECT_EQ(desc.id, kXlinePropDirX);
    EXPECT_TRUE(desc.readOnly);
    EXPECT_FALSE(xline->PutPropText(kXlinePropDirX, u"0.5"));
    // An id that the line does not serve is refused, not passed over as done.
    EXPECT_FALSE(xline->PutPropText(5153, u"1"));
    EXPECT_TRUE(xline->PutPropText(kXlinePropRay, u"1"));
    EXPECT_TRUE(xline->IsRay());
    std::u16string text;
    ASSERT_TRUE(xline->GetPropText(kXlinePropRay, text));
    EXPECT_EQ(text, u"1");
    // The value is taken from the real register, although the call names the integer type.
    apiRegisters().real = 4.0;
    EXPECT_TRUE(xline->PutProp(kXlinePropX0, kApiTypeInt));
    EXPECT_EQ(xline->base.x, 4.0);
    EXPECT_FALSE(xline->PutProp(kXlinePropDirY, kApiTypeReal));
}

TEST_F(XlineTest, RecordRoundTripsAndOlderLayoutsAreRead)
{
    ZvDbXline* ray = AddXline({1.5, -2.25}, true, 1.0);
    const EntBytes bytes = EntSave(*ray);
    // Differs from the saved ray in base, angle and kind, so each field has to come from the
    // record. Saving again must then give the same bytes.
    ZvDbXline* back = AddXline({0, 0}, false, 0.0);
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(back->base, ray->base);
    EXPECT_EQ(back->angle, ray->angle);
    EXPECT_TRUE(back->IsRay());
    EXPECT_EQ(EntSave(*back), bytes);

    struct Layout {
        int32_t version;
        CGePoint direction;
        double angle;
        bool ray;
    };
    // Versions from 54 on store the angle; the older ones store a direction of any length, from
    // which the angle is worked out: (0, -2) gives three quarters of a turn. A direction of (0, 0)
    // has no angle and is read as 0. Version 37 has no ray flag yet, so its line runs both ways.
    const std::vector<Layout> layouts{
        {50, {0, -2}, 3 * kGePi / 2, true},
        {50, {0, 3}, kGePi / 2, false},
        {45, {0, 0}, 0.0, true},
        {40, {-1, 0}, kGePi, true},
        {37, {1, 1}, kGePi / 4, false},
        {60, {}, 2.0, true},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.version);
        EntRecordWriter w;
        w.CommonHeader(l.version, 0.0);
        w.F64(7.0);
        w.F64(8.0);
        // The layout must match the version passed to EntLoad. Up to 53 the record holds z and a
        // direction with three parts, from 54 on only the angle in their place.
        if (l.version >= 54) {
            w.F64(l.angle);
        } else {
            w.F64(5.0); // z
            w.F64(l.direction.x);
            w.F64(l.direction.y);
            w.F64(5.0); // dz, dropped
        }
        // The flag byte exists from version 38 on. Writing it for an older version would leave a
        // byte that the reader does not expect.
        if (l.version >= 38)
            w.U8(l.ray ? 1 : 0);
        ZvDbXline* target = AddXline({0, 0}, false, 0.0);
        ASSERT_TRUE(EntLoad(*target, w.bytes, l.version));
        EXPECT_EQ(target->base, (CGePoint{7, 8}));
        EXPECT_NEAR(target->angle, l.angle, 1e-12);
        EXPECT_EQ(target->IsRay(), l.ray);
        if (l.version < 54) {
            // The z of an old record is not lost: it becomes the elevation of the entity.
            EXPECT_EQ(target->Elevation(), 5.0);
        }

        // Every cut of the record fails.
        for (size_t cut = w.bytes.size() - 1; cut + 40 > w.bytes.size(); --cut) {
            EntBytes shortened(w.bytes.begin(), w.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(EntLoad(*target, shortened, l.version)) << cut;
        }
    }
}

TEST_F(XlineTest, ATransformIsOneUndoStepAndAQuietBlockReportsNothing)
{
    ZvDbXline* xline = AddXline({2, 1}, false, 1.0);
    drw.UndoManager().BeginGroup();
    // One rotation changes three properties and reports each of them, yet a single Undo must bring
    // back both the base and the angle.
    xline->Rotate({0, 0}, kGePi / 2);
    drw.UndoManager().EndGroup();
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kXlinePropX0, kXlinePropY0, kXlinePropAngle}));
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_NEAR(xline->base.x, 2.0, 1e-12);
    EXPECT_NEAR(xline->base.y, 1.0, 1e-12);
    EXPECT_EQ(xline->angle, 1.0);

    Forget();
    // A quiet block holds back the reports only. The changes themselves still take place, as the
    // base and the ray flag show afterwards.
    model->quiet = true;
    xline->Move({1, 1});
    xline->SetBasePoint({9, 9});
    xline->SetRay(true);
    model->quiet = false;
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(xline->base, (CGePoint{9, 9}));
    EXPECT_TRUE(xline->IsRay());
}

} // namespace
