// The arc's constructions and their refusals (which report nothing), the end editing of the trim
// and fillet commands, splits, the shape transform, explode by the drawing's setting, and offsets
// outward, inward and past the centre.
#include "ent_test_support.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr double kArcEditPi = std::numbers::pi;

// Each coordinate is compared on its own with an absolute tolerance of 1e-9, since these points
// come out of trigonometry and square roots and can't be expected to match bit for bit.
void ExpectArcEditNear(const CGePoint& p, const CGePoint& q)
{
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.y, q.y, 1e-9);
}

class ArcEdit : public EntDrawingTest {
protected:
    ZvDbArc* Arc(const CGePoint& c, double r, double start, double sweep)
    {
        // The setup must not show up as an edit. The flag is set before the add, and Forget() runs
        // after it, because tests such as the one for refused constructions expect an empty Seen()
        // and a clear drw.modified right after this call.
        model->skipNextReport = true;
        ZvDbArc* arc = entAddArc(*model, c, r, start, sweep);
        // EXPECT rather than ASSERT, because the fatal gtest macros can only be used in functions
        // that return void.
        EXPECT_NE(arc, nullptr);
        Forget();
        return arc;
    }

    // The entities added to model space after the given one.
    std::vector<ZvDbEntity*> AddedAfter(ZvDbEntity* last)
    {
        std::vector<ZvDbEntity*> out;
        // With a null entity the walk starts at the first one, so a snapshot taken of an empty
        // model space counts everything found later as added.
        for (ZvDbEntity* e = last ? last->NextEntity() : model->FirstEntity(); e; e = e->NextEntity())
            out.push_back(e);
        return out;
    }
    ZvDbEntity* Last() { return static_cast<ZvDbEntity*>(model->Entities().Last()); }
    // Counts only the add events among those seen since the last Forget(), so property reports
    // made in between do not disturb the number.
    size_t AddReports() const
    {
        size_t n = 0;
        for (const EntSeenEvent& e : Seen())
            n += e.kind == kEventAddEntity ? 1 : 0;
        return n;
    }
};

// One construction and the arc it must give. Angles are in radians, and the sign of the sweep is
// the direction: positive is counterclockwise, negative is clockwise.
struct ArcConstruction {
    std::string what;
    std::function<bool(ZvDbArc&)> build;
    CGePoint centre;
    double radius;
    double start;
    double sweep;
};

TEST_F(ArcEdit, TheFiveConstructionsGiveTheirArcs)
{
    const double r3 = std::sqrt(3.0);
    // Several rows give points that are not on the final circle. In the centre rows the end {0, 5}
    // supplies only a direction, and the radius 1 comes from the start; clockwise, the same end is
    // reached after -3/2 pi. A radius of 0.5 cannot span a chord of 2, so it is raised to half the
    // chord, 1. With radius 2 the chord equals the radius, so the sweep is pi/3 and the centre
    // lies sqrt(3) above the chord.
    const std::vector<ArcConstruction> cases{
        {"three points", [](ZvDbArc& a) { return a.SetBy3Points({1, 0}, {0, 1}, {-1, 0}); }, {0, 0}, 1, 0, kArcEditPi},
        {"three points reversed", [](ZvDbArc& a) { return a.SetBy3Points({-1, 0}, {0, 1}, {1, 0}); }, {0, 0}, 1,
         kArcEditPi, -kArcEditPi},
        {"centre start end", [](ZvDbArc& a) { return a.SetByCenterStartEnd({0, 0}, {1, 0}, {0, 5}, false); }, {0, 0},
         1, 0, kArcEditPi / 2},
        {"centre start end clockwise", [](ZvDbArc& a) { return a.SetByCenterStartEnd({0, 0}, {1, 0}, {0, 5}, true); },
         {0, 0}, 1, 0, -3 * kArcEditPi / 2},
        {"start end angle", [](ZvDbArc& a) { return a.SetByStartEndAngle({1, 0}, {-1, 0}, kArcEditPi); }, {0, 0}, 1, 0,
         kArcEditPi},
        {"start direction end", [](ZvDbArc& a) { return a.SetByStartEndDirection({0, 0}, kArcEditPi / 2, {2, 0}); },
         {1, 0}, 1, kArcEditPi, -kArcEditPi},
        {"start end radius raised", [](ZvDbArc& a) { return a.SetByStartEndRadius({0, 0}, {2, 0}, false, 0.5); },
         {1, 0}, 1, kArcEditPi, kArcEditPi},
        {"start end radius", [](ZvDbArc& a) { return a.SetByStartEndRadius({0, 0}, {2, 0}, false, 2.0); }, {1, r3}, 2,
         4 * kArcEditPi / 3, kArcEditPi / 3},
    };
    for (const ArcConstruction& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting values differ from the expected ones in every row, so a field that the
        // construction failed to write is noticed.
        ZvDbArc* arc = Arc({7, 7}, 3.0, 0.25, 0.5);
        // The group makes the separate property changes one undo step. Without it the single
        // Undo() below could not be expected to restore centre, radius and sweep together.
        drw.UndoManager().BeginGroup();
        ASSERT_TRUE(c.build(*arc));
        drw.UndoManager().EndGroup();
        ExpectArcEditNear(arc->centre, c.centre);
        EXPECT_NEAR(arc->radius, c.radius, 1e-9);
        EXPECT_NEAR(arc->startAngle, c.start, 1e-9);
        EXPECT_NEAR(arc->sweep, c.sweep, 1e-9);
        // One compound edit: the changed values reported in their order, and undone together.
        const std::vector<int32_t> seen = SeenProps();
        // The order is pinned at its two ends: the centre's x is reported first and the sweep
        // last.
        EXPECT_EQ(seen.front(), kArcPropX);
        EXPECT_EQ(seen.back(), kArcPropAngArc);
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        // Exact comparison is right here, because undo has to put back the old values themselves
        // and not recompute them.
        EXPECT_EQ(arc->centre, (CGePoint{7, 7}));
        EXPECT_EQ(arc->radius, 3.0);
        EXPECT_EQ(arc->sweep, 0.5);
    }
}

TEST_F(ArcEdit, RefusedConstructionsChangeAndReportNothing)
{
    // Each row leaves no usable circle. Points on a line have none, and a start on the centre
    // gives radius 0. The end {5, 0} lies in the same direction as the start, so the sweep would
    // be 0. A sweep of 0 or a full turn cannot join two different points, and a start direction
    // along the chord, towards the end or away from it, describes a straight line.
    const std::vector<std::pair<std::string, std::function<bool(ZvDbArc&)>>> cases{
        {"points on a line", [](ZvDbArc& a) { return a.SetBy3Points({0, 0}, {1, 1}, {2, 2}); }},
        {"start at the centre", [](ZvDbArc& a) { return a.SetByCenterStartEnd({0, 0}, {0, 0}, {0, 5}, false); }},
        {"end in the start direction", [](ZvDbArc& a) { return a.SetByCenterStartEnd({0, 0}, {1, 0}, {5, 0}, false); }},
        {"no sweep", [](ZvDbArc& a) { return a.SetByStartEndAngle({0, 0}, {1, 0}, 0.0); }},
        {"a full turn", [](ZvDbArc& a) { return a.SetByStartEndAngle({0, 0}, {1, 0}, 2 * kArcEditPi); }},
        {"direction at the end", [](ZvDbArc& a) { return a.SetByStartEndDirection({0, 0}, 0.0, {2, 0}); }},
        {"direction away from the end", [](ZvDbArc& a) { return a.SetByStartEndDirection({0, 0}, kArcEditPi, {2, 0}); }},
        {"start on the end", [](ZvDbArc& a) { return a.SetByStartEndDirection({1, 1}, 1.0, {1, 1}); }},
        {"radius without chord", [](ZvDbArc& a) { return a.SetByStartEndRadius({1, 1}, {1, 1}, false, 2.0); }},
    };
    for (const auto& [what, build] : cases) {
        SCOPED_TRACE(what);
        ZvDbArc* arc = Arc({7, 7}, 3.0, 0.25, 0.5);
        EXPECT_FALSE(build(*arc));
        // Arc() has already cleared the list, so any entry here would come from the refused call.
        // The fields are then compared exactly, which also rules out a change that was made and
        // roughly taken back.
        EXPECT_TRUE(Seen().empty());
        EXPECT_FALSE(drw.modified);
        EXPECT_EQ(arc->centre, (CGePoint{7, 7}));
        EXPECT_EQ(arc->radius, 3.0);
        EXPECT_EQ(arc->startAngle, 0.25);
        EXPECT_EQ(arc->sweep, 0.5);
    }
}

TEST_F(ArcEdit, EndEditingMovesTheNearerEndAndKeepsTheDirection)
{
    // Nearer the start: only the start moves.
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcEditPi);
    // The target lies at angle 0.5, which is 0.5 from the start and about 2.64 from the end. The
    // end has to stay at pi, so the sweep shrinks by as much as the start advances.
    arc->MoveNearerEndTo({std::cos(0.5), std::sin(0.5)});
    EXPECT_NEAR(arc->startAngle, 0.5, 1e-12);
    EXPECT_NEAR(arc->sweep, kArcEditPi - 0.5, 1e-12);
    // Before the move the right edge was 1, at angle 0. That point is now cut off, so the extents
    // must have been brought up to date with the edit.
    EXPECT_NEAR(arc->Extents().right, std::cos(0.5), 1e-12);
    // A clockwise arc stays clockwise.
    ZvDbArc* cw = Arc({0, 0}, 1.0, kArcEditPi, -kArcEditPi);
    // This arc runs from pi down to 0, so the same target is now nearer its end. The start stays
    // at pi and the negative sweep gets shorter.
    cw->MoveNearerEndTo({std::cos(0.5), std::sin(0.5)});
    EXPECT_NEAR(cw->startAngle, kArcEditPi, 1e-12);
    EXPECT_NEAR(cw->sweep, -(kArcEditPi - 0.5), 1e-12);
    // The fillet takes the point nearer the arc.
    ZvDbArc* fillet = Arc({0, 0}, 1.0, 0.0, kArcEditPi);
    // The point {5, 5} is far from the unit circle and the other lies on it, so the order of the
    // arguments must not decide. Angle 2.5 is nearer the end at pi, so the start keeps its 0 and
    // the sweep becomes 2.5.
    fillet->FilletMoveEnd({5, 5}, {std::cos(2.5), std::sin(2.5)});
    EXPECT_NEAR(fillet->startAngle, 0.0, 1e-12);
    EXPECT_NEAR(fillet->sweep, 2.5, 1e-12);
    // A move that gives no arc (to the centre) is refused and leaves the arc.
    ZvDbArc* same = Arc({0, 0}, 1.0, 0.0, kArcEditPi);
    same->MoveNearerEndTo({0, 0});
    EXPECT_EQ(same->startAngle, 0.0);
    EXPECT_EQ(same->sweep, kArcEditPi);
}

TEST_F(ArcEdit, SplitsCoverTheArcInItsDirection)
{
    struct Case {
        double start;
        double sweep;
        bool sector;
    };
    // Counterclockwise, clockwise, and a sector, whose parts must come out as plain open arcs.
    for (const Case& c : {Case{0.0, kArcEditPi, false}, Case{kArcEditPi, -kArcEditPi, false}, Case{0.0, kArcEditPi, true}}) {
        SCOPED_TRACE(c.sweep);
        ZvDbArc* arc = Arc({1, 1}, 2.0, c.start, c.sweep);
        arc->SetSector(c.sector);
        // Setting the sector flag comes after the clearing done in Arc(), so the list is emptied
        // again before the split is observed.
        Forget();
        ZvDbEntity* before = Last();
        int32_t count = 0;
        ZvDbArc* first = nullptr;
        ASSERT_TRUE(arc->SplitIntoParts(3, &count, &first));
        EXPECT_EQ(count, 3);
        const std::vector<ZvDbEntity*> added = AddedAfter(before);
        ASSERT_EQ(added.size(), 3u);
        EXPECT_EQ(first, added[0]);
        EXPECT_EQ(AddReports(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const auto* part = dynamic_cast<const ZvDbArc*>(added[k]);
            ASSERT_NE(part, nullptr);
            EXPECT_NEAR(part->radius, 2.0, 1e-9);
            EXPECT_NEAR(part->sweep, c.sweep / 3, 1e-9);
            // The parts follow the direction of the source. The clockwise arc from pi gives starts
            // at pi, 2/3 pi and 1/3 pi, each part sweeping -pi/3. Normalizing keeps the expected
            // angle in the range in which start angles are stored.
            EXPECT_NEAR(part->startAngle, geNormAngle(c.start + static_cast<double>(k) * c.sweep / 3), 1e-9);
            EXPECT_FALSE(part->IsSector());
            EXPECT_FALSE(part->IsClosed());
        }
    }
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, 1.0);
    // The count starts at a value no refusal could produce, which shows that a refused split
    // writes 0 instead of leaving the caller's variable alone.
    int32_t count = 7;
    EXPECT_FALSE(arc->SplitIntoParts(1, &count, nullptr));
    EXPECT_EQ(count, 0);
    // Together with the accepted 1000 below, this fixes the upper limit exactly. The null third
    // argument shows that the first part need not be asked for.
    EXPECT_FALSE(arc->SplitIntoParts(1001, &count, nullptr));
    // Many parts take the heap's room.
    ZvDbEntity* before = Last();
    ASSERT_TRUE(arc->SplitIntoParts(1000, &count, nullptr));
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(AddedAfter(before).size(), 1000u);
}

TEST_F(ArcEdit, TheShapeTransformGivesTheArcThroughTheMappedPoints)
{
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcEditPi / 2);
    CYqList transforms;
    // This scale doubles x and keeps y, so the start {1, 0} goes to {2, 0} and the end {0, 1}
    // stays. The list receives the transform through a unique_ptr, and the result shows whether it
    // was taken.
    ASSERT_NE(transforms.Append(std::make_unique<CXmlTran>(CXmlTran::kScale, 2, 0, 0, 1, 0, 0)), nullptr);
    arc->TransformPoints(transforms);
    ExpectArcEditNear(arc->GetStartPoint(), {2, 0});
    ExpectArcEditNear(arc->GetEndPoint(), {0, 1});
    // The circular arc through the three images, not an elliptical one.
    EXPECT_NEAR(geDistance(arc->centre, {std::sqrt(2.0), std::sqrt(0.5)}), arc->radius, 1e-9);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(ArcEdit, ExplodeFollowsTheDrawingsSetting)
{
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcEditPi);
    // At this resolution the half turn becomes eight segments, which gives the nine vertices
    // expected below.
    arc->SetResolution(16);
    drw.settings.explodeArcs = false;
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ZvDbEntity* before = Last();
    EXPECT_FALSE(arc->Explode(&count, &first));
    EXPECT_TRUE(AddedAfter(before).empty());

    drw.settings.explodeArcs = true;
    for (const bool sector : {false, true}) {
        SCOPED_TRACE(sector);
        arc->SetSector(sector);
        Forget();
        // The flag is set on purpose before the call: the polyline must still be reported once,
        // and the caller's flag must survive.
        model->skipNextReport = true;
        ASSERT_TRUE(arc->Explode(&count, &first));
        // The skip flag is left as it was found.
        EXPECT_TRUE(model->skipNextReport);
        // Since Explode() leaves the flag set, it has to be cleared by hand, or it would stay
        // pending for whatever is reported next.
        model->skipNextReport = false;
        EXPECT_EQ(count, 1);
        auto* pline = dynamic_cast<ZvDbPolyline*>(first);
        ASSERT_NE(pline, nullptr);
        EXPECT_FALSE(pline->IsUnderConstruction());
        EXPECT_EQ(pline->IsClosed(), sector);
        // A sector adds its centre as a tenth and last vertex, and closing the polyline draws the
        // line from there back to the start. A plain arc stays open and ends at {-1, 0}.
        EXPECT_EQ(pline->VertexCount(), sector ? 10 : 9);
        ExpectArcEditNear(pline->LastVertex()->point, sector ? CGePoint{0, 0} : CGePoint{-1, 0});
        EXPECT_EQ(AddReports(), 1u);
    }
}

TEST_F(ArcEdit, OffsetsGrowOrShrinkTheRadiusAndStopShortOfTheCentre)
{
    ZvDbArc* arc = Arc({1, 2}, 2.0, 0.5, -1.0);
    arc->SetSector(true);
    // The arc is clockwise, yet a positive distance still grows the radius (to 3.5) and a negative
    // one shrinks it (to 0.5), so the sign does not depend on the sweep direction.
    for (const double d : {1.5, -1.5}) {
        SCOPED_TRACE(d);
        Forget();
        int32_t count = 0;
        ZvDbEntity* made = nullptr;
        ASSERT_TRUE(arc->Offset(d, &count, &made));
        EXPECT_EQ(count, 1);
        const auto* offset = dynamic_cast<const ZvDbArc*>(made);
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->radius, 2.0 + d);
        EXPECT_EQ(offset->centre, (CGePoint{1, 2}));
        EXPECT_EQ(offset->startAngle, 0.5);
        EXPECT_EQ(offset->sweep, -1.0);
        // The source is a sector, but the offset is a plain arc: the flag is not carried over.
        EXPECT_FALSE(offset->IsSector());
        EXPECT_EQ(AddReports(), 1u);
    }
    // Onto the centre or past it: nothing is made and nothing reported.
    for (const double d : {-2.0, -2.0 + 1e-7, -5.0}) {
        SCOPED_TRACE(d);
        Forget();
        ZvDbEntity* before = Last();
        int32_t count = 0;
        EXPECT_FALSE(arc->Offset(d, &count, nullptr));
        EXPECT_TRUE(AddedAfter(before).empty());
        EXPECT_TRUE(Seen().empty());
    }
    // A locked layer refuses.
    auto* layer = static_cast<ZvDbLayer*>(drw.Layers().FirstRecord());
    arc->StoreLayer(layer);
    layer->SetLocked(true);
    // The distance 1.0 is valid in itself, so only the lock can cause the refusal. Both output
    // pointers may be null.
    EXPECT_FALSE(arc->Offset(1.0, nullptr, nullptr));
    layer->SetLocked(false);
}

} // namespace
