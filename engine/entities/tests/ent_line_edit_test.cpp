// Picking, snapping and editing a line: hit tests, object snap, grips, the cursor text of a grip
// drag, offsets, splits, the trimming helpers and the signed distance of the offset command.
#include "ent_test_support.h"

#include "engine/runtime/api_state.h"

#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

// Places lines in the fixture's drawing, runs one editing or picking operation on each and
// compares the resulting geometry, out-parameters and reported events with values worked out by
// hand. Shared state is the fixture's drawing and model space, its event list, and the global grip
// key flags in apiState(), which a test must clear again after setting them. Forget() goes after
// the set-up and before the operation, so that Seen() then holds just what the operation reported.
// Coordinates that should be copied are compared exactly, computed ones mostly within a small
// tolerance.
class LineEdit : public EntDrawingTest {
protected:
    ZvDbLine* Updated(const CGePoint& p0, const CGePoint& p1)
    {
        ZvDbLine* line = AddLine(p0, p1);
        line->Update();
        return line;
    }
    // The lines of model space after the first n.
    std::vector<ZvDbLine*> LinesAfter(size_t n) const
    {
        std::vector<ZvDbLine*> out;
        size_t i = 0;
        // The index advances for every entity, not just for lines, so n can be the
        // Entities().Count() taken before an operation. This relies on new entities being appended
        // at the end of model space.
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity(), ++i)
            if (i >= n)
                out.push_back(dynamic_cast<ZvDbLine*>(e));
        return out;
    }
};

TEST_F(LineEdit, HitTestsByExtentsCrossingAndPickingInsideASolidBand)
{
    ZvDbLine* thin = Updated({0, 0}, {10, 10});
    ZvDbLine* band = Updated({0, 0}, {10, 0});
    // The widths change the outline after the Update() in the helper, so the band is updated again
    // before it is hit-tested.
    band->SetStartWidth(4.0);
    band->SetEndWidth(4.0);
    band->Update();
    struct Case {
        std::string what;
        const ZvDbLine* line;
        CGeRect rect;
        bool crossing;
        bool pick;
        bool hit;
    };
    // Without crossing the whole line must lie in the rectangle, borders included; with crossing a
    // touch is enough. The band is 4 wide around y = 0, so its edges run at y = -2 and y = 2. The
    // rectangle from y 0.5 to 1.5 touches no edge and misses while the band is hollow, whereas 1.5
    // to 2.5 spans the edge at 2 and hits.
    const std::vector<Case> cases{
        {"extents inside", thin, {-1, -1, 11, 11}, false, false, true},
        {"extents on the borders", thin, {0, 0, 10, 10}, false, false, true},
        {"crossed, window only", thin, {4, 4, 6, 6}, false, false, false},
        {"crossed", thin, {4, 4, 6, 6}, true, false, true},
        {"touched at a corner", thin, {10, 10, 12, 12}, true, false, true},
        {"beside the line", thin, {6, 1, 9, 4}, true, false, false},
        {"inside the band, not solid", band, {4, 0.5, 5, 1.5}, true, true, false},
        {"across the band's edge", band, {4, 1.5, 5, 2.5}, true, false, true},
        {"outside the band", band, {4, 2.5, 5, 3.5}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line->HitRect(c.rect, c.crossing, c.pick, kRegenStepNone), c.hit);
    }
    band->SetSolid(true);
    // Crossing is off in both calls, so pick alone makes the difference: a small rectangle inside
    // the filling hits a solid band when picking, but as a window it does not contain the band.
    EXPECT_TRUE(band->HitRect({4, 0.5, 5, 1.5}, false, true, kRegenStepNone));
    EXPECT_FALSE(band->HitRect({4, 0.5, 5, 1.5}, false, false, kRegenStepNone));
    // The shared hit test of regenerated outlines agrees for the thin line.
    EXPECT_TRUE(thin->HitRectByRegen({4, 4, 6, 6}, true, kRegenStepNone));
    EXPECT_FALSE(thin->HitRectByRegen({6, 1, 9, 4}, true, kRegenStepNone));
    EXPECT_FALSE(thin->HitRectByRegen({4, 4, 6, 6}, false, kRegenStepNone));
}

TEST_F(LineEdit, SnapsPerModeWithTheNearestPointDemotedAndThePerpendicularDeferred)
{
    ZvDbLine* line = Updated({0, 0}, {10, 0});
    struct Case {
        std::string what;
        int32_t modes;
        CGePoint cursor;
        double aperture;
        bool hasBase;
        CGePoint base;
        bool found;
        int32_t mode;
        CGePoint point;
    };
    // The aperture does not reject a lone candidate: the nearest point {3, 0} is found 1.0 away
    // with an aperture of 0.5. It decides between candidates instead. From {5.2, 0.1} the midpoint
    // is about 0.22 away, inside 0.5, and wins although {5.2, 0} is only 0.1 away; from {1, 1} the
    // midpoint is about 4.12 away, so the nearest point wins. The base {20, 0} lies on the line's
    // extension and gives no perpendicular.
    const std::vector<Case> cases{
        {"nearest", kOsnapNearest, {3, 1}, 0.5, false, {}, true, kOsnapNearest, {3, 0}},
        {"nearest past the end", kOsnapNearest, {12, 1}, 0.5, false, {}, true, kOsnapNearest, {10, 0}},
        {"the nearer end", kOsnapEndpoint, {7, 1}, 0.5, false, {}, true, kOsnapEndpoint, {10, 0}},
        {"the start on a tie", kOsnapEndpoint, {5, 1}, 0.5, false, {}, true, kOsnapEndpoint, {0, 0}},
        {"midpoint", kOsnapMidpoint, {1, 1}, 0.5, false, {}, true, kOsnapMidpoint, {5, 0}},
        {"nearest beats a far midpoint", kOsnapNearest | kOsnapMidpoint, {1, 1}, 0.5, false, {}, true, kOsnapNearest,
         {1, 0}},
        {"a midpoint in the aperture demotes the nearest point", kOsnapNearest | kOsnapMidpoint, {5.2, 0.1}, 0.5,
         false, {}, true, kOsnapMidpoint, {5, 0}},
        {"perpendicular from the base", kOsnapPerpend, {3, 1}, 0.5, true, {4, 6}, true, kOsnapPerpend, {4, 0}},
        {"no perpendicular from a base on the line", kOsnapPerpend, {3, 1}, 0.5, true, {20, 0}, false, 0, {}},
        {"nothing asked", kOsnapCenter, {3, 1}, 0.5, false, {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvSnapQuery q;
        q.modes = c.modes;
        q.point = c.cursor;
        q.aperture = c.aperture;
        q.hasBase = c.hasBase;
        q.base = c.base;
        ASSERT_EQ(line->Osnap(q), c.found);
        // A query that finds nothing is judged by its return value alone; its result fields are
        // not compared.
        if (!c.found)
            continue;
        EXPECT_EQ(q.resultMode, c.mode);
        EXPECT_NEAR(q.resultPoint.x, c.point.x, 1e-12);
        EXPECT_NEAR(q.resultPoint.y, c.point.y, 1e-12);
        // The distance is measured from the cursor even when the point came from the base: the
        // perpendicular foot {4, 0} is sqrt(2) from the cursor {3, 1}.
        EXPECT_NEAR(q.resultDistance, geDistance(c.point, c.cursor), 1e-12);
    }

    // Without a base point the perpendicular waits for one: the line names itself.
    ZvSnapQuery deferred;
    deferred.modes = kOsnapPerpend;
    deferred.point = {3, 1};
    // The return value is false although the query is filled in: pending holds the line, and the
    // result carries the perpendicular mode with the cursor's own position. A caller has to look
    // at pending as well to tell a deferred snap from no snap.
    EXPECT_FALSE(line->Osnap(deferred));
    EXPECT_EQ(deferred.pending, line);
    EXPECT_EQ(deferred.resultMode, kOsnapPerpend);
    EXPECT_EQ(deferred.resultPoint, (CGePoint{3, 1}));
}

TEST_F(LineEdit, GripsAreTheEndsAndTheMidpoint)
{
    ZvDbLine* line = AddLine({0, 0}, {10, 4});
    // The order is part of the contract, since PutGrip takes the same indices: 0 is the start, 1
    // the end and 2 the midpoint.
    const std::vector<CGePoint> expected{{0, 0}, {10, 4}, {5, 2}};
    for (int32_t n = 0; n < 3; ++n) {
        ZvGrip grip;
        ASSERT_TRUE(line->GetGrip(n, grip));
        EXPECT_EQ(grip.position, expected[static_cast<size_t>(n)]);
        // Both positions agree on a grip that has just been fetched, as no drag has moved it yet.
        EXPECT_EQ(grip.startPosition, expected[static_cast<size_t>(n)]);
        EXPECT_EQ(grip.gripKind, kGripPoint);
        EXPECT_EQ(grip.entity, line);
    }
    ZvGrip none;
    // Valid indices run from 0 to 2; one past either limit is refused.
    EXPECT_FALSE(line->GetGrip(3, none));
    EXPECT_FALSE(line->GetGrip(-1, none));

    struct Drag {
        std::string what;
        int32_t grip;
        bool constrained;
        CGePoint to;
        CGePoint start;
        CGePoint end;
    };
    // A constrained end keeps only the part of the target along the line, so {-2, 5} becomes {-2,
    // 0}. Dragging the end to {0, 9} projects onto the start and would leave zero length, so the
    // line stays as it is. The constrained middle keeps only the part across the line: from {5, 0}
    // to {8, 3} both ends move by {0, 3}, and {8, 0} moves nothing.
    const std::vector<Drag> drags{
        {"start", 0, false, {1, 7}, {1, 7}, {10, 0}},
        {"end", 1, false, {4, 4}, {0, 0}, {4, 4}},
        {"middle moves the line", 2, false, {5, 3}, {0, 3}, {10, 3}},
        {"start along the line", 0, true, {-2, 5}, {-2, 0}, {10, 0}},
        {"end along the line", 1, true, {12, -1}, {0, 0}, {12, 0}},
        {"end projected onto the start stays", 1, true, {0, 9}, {0, 0}, {10, 0}},
        {"middle across the line", 2, true, {8, 3}, {0, 3}, {10, 3}},
        {"middle along the line stays", 2, true, {8, 0}, {0, 0}, {10, 0}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        // Each drag gets a line of its own, so that one result does not become the next case's
        // starting geometry.
        ZvDbLine* l = AddLine({0, 0}, {10, 0});
        // The window holds Ctrl (without Shift) down for a constrained drag.
        apiState().wndGripCtrl = d.constrained;
        // The call succeeds even for the two cases in which the constraint leaves the line where
        // it was.
        EXPECT_TRUE(l->PutGrip(d.grip, d.to, 0.0, 1));
        // The flag is global and would constrain the later plain drags if it stayed set.
        apiState().wndGripCtrl = false;
        EXPECT_NEAR(l->start.x, d.start.x, 1e-12);
        EXPECT_NEAR(l->start.y, d.start.y, 1e-12);
        EXPECT_NEAR(l->end.x, d.end.x, 1e-12);
        EXPECT_NEAR(l->end.y, d.end.y, 1e-12);
    }
    // The index check holds on both ways in, the general call and the constrained one called
    // directly.
    EXPECT_FALSE(line->PutGrip(3, {0, 0}, 0.0, 1));
    EXPECT_FALSE(line->PutGripConstrained(3, {0, 0}));

    // Ctrl with Shift drags plainly.
    ZvDbLine* l = AddLine({0, 0}, {10, 0});
    apiState().wndGripCtrl = true;
    apiState().wndGripShift = true;
    EXPECT_TRUE(l->PutGrip(0, {1, 7}, 0.0, 1));
    // Both key flags are cleared before the checks, so neither reaches a later drag.
    apiState().wndGripCtrl = false;
    apiState().wndGripShift = false;
    EXPECT_EQ(l->start.x, 1.0);
    EXPECT_EQ(l->start.y, 7.0);
}

TEST_F(LineEdit, TheCursorTextShowsLengthAndAngleInTheDrawingsUnits)
{
    // A 3-4-5 triangle gives a length of exactly 5, which leaves only the number format to check.
    ZvDbLine* line = AddLine({0, 0}, {3, 4});
    std::u16string text;
    ASSERT_TRUE(line->FormatLengthAngle(kLineGripEnd, text));
    EXPECT_EQ(text, u"L=5.000 A=" + dbFormatAngle(drw.settings, kAngleUnitDrawing, std::atan2(4.0, 3.0), true));
    // The precision is taken from the drawing's settings at the time of the call: the same length
    // now reads 5 instead of 5.000.
    drw.settings.linearPrecision = 0;
    ASSERT_TRUE(line->FormatLengthAngle(kLineGripStart, text));
    // Only the prefix with the length is compared here; the angle shown for the start grip is left
    // open.
    EXPECT_EQ(text.substr(0, 4), u"L=5 ");
    // Dragging the middle moves the whole line and changes neither length nor angle, so no text is
    // made.
    EXPECT_FALSE(line->FormatLengthAngle(kLineGripMid, text));
}

TEST_F(LineEdit, OffsetMakesOneReportedLineOnEitherSide)
{
    // The line runs towards +x, so its right side is -y: a distance of 2 puts the new line at y =
    // -2, and -3 puts it at y = 3.
    struct Case {
        double distance;
        CGePoint start;
        CGePoint end;
    };
    // A positive distance lies to the right of travel.
    for (const Case& c : std::vector<Case>{{2.0, {0, -2}, {10, -2}}, {-3.0, {0, 3}, {10, 3}}}) {
        SCOPED_TRACE(c.distance);
        ZvDbLine* line = AddLine({0, 0}, {10, 0});
        line->SetStartWidth(1.0);
        line->SetSolid(true);
        line->SetZ0(4.0);
        line->SetArrowStyle(standard, kLineArrowStart);
        line->SetColor(3);
        // The source is marked as selected so that the check on the new line can show the mark is
        // not copied.
        line->flags |= kEntFlagSelected;
        Forget();
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        ASSERT_TRUE(line->Offset(c.distance, &count, &first));
        EXPECT_EQ(count, 1);
        auto* made = dynamic_cast<ZvDbLine*>(first);
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(made->start.x, c.start.x, 1e-12);
        EXPECT_NEAR(made->start.y, c.start.y, 1e-12);
        EXPECT_NEAR(made->end.x, c.end.x, 1e-12);
        EXPECT_NEAR(made->end.y, c.end.y, 1e-12);
        // Colour and the solid flag come over from the source. Selection, z, widths and arrows do
        // not, although the source has all of them set.
        EXPECT_EQ(made->Color(), 3u);
        EXPECT_TRUE(made->IsSolid());
        EXPECT_FALSE(made->IsSelected());
        EXPECT_EQ(made->Z0(), 0.0);
        EXPECT_FALSE(made->HasWidth());
        EXPECT_FALSE(made->HasArrows());
        ASSERT_EQ(Seen().size(), 1u);
        EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
        // The new line's extents are already valid without a call of Update() from here. The line
        // is horizontal, so its bottom equals the y of its start.
        EXPECT_EQ(made->Extents().bottom, c.start.y);
    }
}

TEST_F(LineEdit, OffsetIsRefusedOnALockedLayerOrAReadOnlyDrawing)
{
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    const size_t before = model->Entities().Count();
    drw.readOnly = true;
    EXPECT_FALSE(line->Offset(1.0, nullptr, nullptr));
    // The first obstacle is removed before the layer is locked, so each refusal has a single
    // cause.
    drw.readOnly = false;
    ASSERT_NE(line->Layer(), nullptr);
    line->Layer()->flags |= kLayerFlagLocked;
    EXPECT_FALSE(line->Offset(1.0, nullptr, nullptr));
    line->Layer()->flags &= ~kLayerFlagLocked;
    EXPECT_EQ(model->Entities().Count(), before);
    // A refused offset leaves no trace: no entity is added and no event is reported.
    EXPECT_TRUE(Seen().empty());
}

TEST_F(LineEdit, SplitsMakeEqualPartsEachReportedOnce)
{
    // The accepted part counts run from 2 to 1000; the values here lie just outside that range or
    // well below it.
    for (const int32_t n : {1, 0, -4, 1001}) {
        ZvDbLine* line = AddLine({0, 0}, {9, 3});
        const size_t before = model->Entities().Count();
        // Both out-parameters start with values that would be wrong, so the checks show that a
        // refusal resets them to 0 and null.
        int32_t count = 7;
        ZvDbLine* first = line;
        EXPECT_FALSE(line->SplitIntoParts(n, &count, &first));
        EXPECT_EQ(count, 0);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(model->Entities().Count(), before);
    }
    for (const int32_t n : {2, 3, 1000}) {
        SCOPED_TRACE(n);
        ZvDbLine* line = AddLine({0, 0}, {9, 3});
        line->SetColor(5);
        Forget();
        // The count is taken once the source exists, so LinesAfter(before) leaves the source out
        // and returns only the parts.
        const size_t before = model->Entities().Count();
        int32_t count = 0;
        ZvDbLine* first = nullptr;
        ASSERT_TRUE(line->SplitIntoParts(n, &count, &first));
        EXPECT_EQ(count, n);
        const std::vector<ZvDbLine*> parts = LinesAfter(before);
        ASSERT_EQ(parts.size(), static_cast<size_t>(n));
        EXPECT_EQ(parts[0], first);
        // The outer ends are compared exactly: the parts begin and finish on the source's own
        // points, without rounding. For n = 3 the joints lie near {3, 1} and {6, 2}.
        EXPECT_EQ(parts.front()->start, line->start);
        EXPECT_EQ(parts.back()->end, line->end);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NEAR(parts[i]->Length(), line->Length() / n, 1e-9);
            EXPECT_EQ(parts[i]->Color(), 5u);
            if (i > 0) {
                // Neighbours share an identical joint, not merely a close one, so no hairline gap
                // can open between parts.
                EXPECT_EQ(parts[i]->start, parts[i - 1]->end);
            }
        }
        // One event for each part and none for the source, which the split does not change.
        EXPECT_EQ(Seen().size(), static_cast<size_t>(n));
        for (const EntSeenEvent& e : Seen())
            EXPECT_EQ(e.kind, kEventAddEntity);
        // The source stays as it was.
        EXPECT_EQ(line->end, (CGePoint{9, 3}));
    }
}

TEST_F(LineEdit, TrimmingHelpersMoveTheRightEnd)
{
    struct Closest {
        std::string what;
        CGePoint p;
        CGePoint q;
        CGePoint start;
        CGePoint end;
        int32_t index;
    };
    // The shortest of the four distances between an end and a point decides, and the index names
    // the point used, 0 for P and 1 for Q. With P {-1, 0} and Q {11, 0}, start-P and end-Q are
    // both 1, and the start moves to P.
    const std::vector<Closest> cases{
        {"start to P", {-1, 0}, {20, 0}, {-1, 0}, {10, 0}, 0},
        {"start to Q", {20, 0}, {1, 0}, {1, 0}, {10, 0}, 1},
        {"end to P", {11, 0}, {-20, 0}, {0, 0}, {11, 0}, 0},
        {"end to Q", {-20, 0}, {9, 0}, {0, 0}, {9, 0}, 1},
        {"a tie of start-P and end-Q goes to the start", {-1, 0}, {11, 0}, {-1, 0}, {10, 0}, 0},
    };
    for (const Closest& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbLine* line = AddLine({0, 0}, {10, 0});
        int32_t index = -1;
        line->MoveClosestEndTo(c.p, c.q, &index);
        EXPECT_EQ(line->start, c.start);
        EXPECT_EQ(line->end, c.end);
        EXPECT_EQ(index, c.index);
    }

    ZvDbLine* nearer = AddLine({0, 0}, {10, 0});
    // {2, 1} is about 2.24 from the start and 8.06 from the end, so the start moves, right onto
    // the point even though it lies off the line.
    nearer->MoveNearerEndTo({2, 1});
    EXPECT_EQ(nearer->start, (CGePoint{2, 1}));
    // The start is now {2, 1}, about 4.12 from the new point, while the end is 4 away, so this
    // time the end moves.
    nearer->MoveNearerEndTo({6, 0}); // nearer the end
    EXPECT_EQ(nearer->end, (CGePoint{6, 0}));

    // The point nearer the line is taken; a direction that agrees with the line's moves the start.
    ZvDbLine* fillet = AddLine({0, 0}, {10, 0});
    fillet->FilletMoveEnd({3, 5}, {4, 0.5}, 0.0, 0.2);
    EXPECT_EQ(fillet->start, (CGePoint{4, 0.5}));
    ZvDbLine* other = AddLine({0, 0}, {10, 0});
    // {8, 0.1} is nearer the line than {4, 3}, so the first point is taken together with its
    // direction pi. That opposes the line's direction 0 and moves the end; the other point's 0.0
    // would have moved the start.
    other->FilletMoveEnd({8, 0.1}, {4, 3}, std::numbers::pi, 0.0);
    EXPECT_EQ(other->end, (CGePoint{8, 0.1}));
}

TEST_F(LineEdit, TheSignedDistanceIsPositiveOnTheRightOfTravel)
{
    // The fixed seed produces the same lines on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-20.0, 20.0);
    for (int i = 0; i < 100; ++i) {
        ZvDbLine* line = AddLine({value(random), value(random)}, {value(random), value(random)});
        // The direction of a line with almost no length is dominated by rounding, and the sides
        // depend on it, so such lines are skipped.
        if (line->Length() < 1e-3)
            continue;
        const double d = value(random);
        CGePoint p = geMidpoint(line->start, line->end);
        // A quarter turn clockwise from the line's direction points to its right. The midpoint
        // moves d that way, and a negative d carries it to the left, so the expected signed
        // distance is d itself.
        geMovePolar(p, line->Angle() - std::numbers::pi / 2, d);
        double out = 0.0;
        ASSERT_TRUE(line->SignedDistance(p, out));
        EXPECT_NEAR(out, d, 1e-9);
        // An offset by that distance runs through the point.
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        ASSERT_TRUE(line->Offset(out, &count, &first));
        double along = 0.0;
        // The new line passes through the point, so its distance there is 0. This ties the sign of
        // SignedDistance to that of Offset: with opposite signs the result would be 2d in size.
        ASSERT_TRUE(first->SignedDistance(p, along));
        EXPECT_NEAR(along, 0.0, 1e-9);
    }
}

TEST_F(LineEdit, EditingHelpersOfArcsAndEllipses)
{
    CGeArc arc;
    // A half turn from 0 to pi has its middle at pi/2, straight above the centre: {1, 1 + 2} = {1,
    // 3}.
    ASSERT_TRUE(arc.Set({1, 1}, 2.0, 0.0, std::numbers::pi));
    CGePoint mid;
    editArcMidPoint(arc, mid);
    EXPECT_NEAR(mid.x, 1.0, 1e-12);
    EXPECT_NEAR(mid.y, 3.0, 1e-12);

    CGeEllipse ellipse;
    // The sweep of -pi runs clockwise from pi/2 to -pi/2, so the arc starts at {0, 2} and ends at
    // {0, -2} on the minor axis.
    ASSERT_TRUE(ellipse.Set({0, 0}, 4.0, 2.0, 0.0, std::numbers::pi / 2, -std::numbers::pi));
    CGePoint s;
    CGePoint e;
    editEllipseStartPoint(ellipse, s);
    editEllipseEndPoint(ellipse, e);
    EXPECT_NEAR(s.x, 0.0, 1e-12);
    EXPECT_NEAR(s.y, 2.0, 1e-12);
    EXPECT_NEAR(e.x, 0.0, 1e-12);
    EXPECT_NEAR(e.y, -2.0, 1e-12);
    EXPECT_FALSE(editEllipseIsCcw(ellipse));
    // A sweep of zero counts as counterclockwise; only a negative one is clockwise.
    ellipse.sweep = 0.0;
    EXPECT_TRUE(editEllipseIsCcw(ellipse));
}

} // namespace
