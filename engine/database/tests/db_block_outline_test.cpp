// What a block answers about the outlines of its entities: the snap to the nearest crossing in a
// box, the grip under a box, the extents of the selected hatch boundaries, the extents widened by
// the needle plan, and the display polylines, whole or cut at a turned clipping rectangle.
#include "db_event_test_support.h"

#include "engine/database/db_factory_codes.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// An entity that is a polyline of points for display, hit tests and intersections.
class OutlineEnt final : public ZvDbEntity {
public:
    OutlineEnt(ZvDbBlock* home, uint16_t code) : ZvDbEntity(code, home) {}

    std::u16string_view GetTypeName() const override { return u"Outline"; }
    ZvDbEntity* Clone(ZvDbBlock& target) const override
    {
        // The copy is made with the target block as its home and then handed over to that block,
        // which owns it from there on; the caller gets a plain pointer.
        auto copy = std::make_unique<OutlineEnt>(&target, TypeCode());
        copy->points = points;
        copy->closed = closed;
        return target.AddEntity(std::move(copy));
    }
    // The transform and the context are ignored, so the items carry the points just as stored and
    // the tests can work out expected coordinates directly from them.
    void Regen(CYqList& items, const CGeXform*, const CRegenContext&) const override { gePlineListAddPoints(items, points, closed, tag); }
    // Needs at least one point, since the rectangle starts from the first one. Starting from zeros
    // would wrongly draw the origin into the extents.
    void Update() override
    {
        CGeRect r{points.front().x, points.front().y, points.front().x, points.front().y};
        for (const CGePoint& p : points)
            geRectExtend(p, r);
        SetExtents(r);
    }
    bool HitRect(const CGeRect& rect, bool crossing, bool, double step) const override
    {
        return HitRectByItems(rect, crossing, step);
    }
    // The shape only points to the outline passed in, so the caller has to keep that outline alive
    // for as long as it uses the shape.
    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const
    {
        outline.SetPoints(points, closed);
        shape.kind = GeShapeKind::Polyline;
        shape.outline = &outline;
        return true;
    }

    std::vector<CGePoint> points;
    bool closed = false;
    // Handed on to every polyline made from this entity, which lets a test see where a piece came
    // from.
    int32_t tag = 0;
};

class DbBlockOutline : public EventFixture {
protected:
    // Every code the outlines take meets others through its outline.
    DbClassRecordScope classes{{kEntTypePolyline, kEntTypeViewport, kEntTypeLine, kEntTypeRect, kEntTypeClipRect},
                               {.interShape = dbInterShapeOf<OutlineEnt>}};

    // Adds an outline to the model block, which owns it. The code decides how the block treats it,
    // for example as a viewport, a hatch boundary or a clip rectangle. Update comes last because
    // it computes the extents from the points.
    OutlineEnt* Outline(std::vector<CGePoint> points, bool closed = false, uint16_t code = kEntTypePolyline)
    {
        auto* e = static_cast<OutlineEnt*>(model->AddEntity(std::make_unique<OutlineEnt>(model, code)));
        e->StoreLayer(layer0);
        e->points = std::move(points);
        e->closed = closed;
        e->Update();
        return e;
    }

    // Turns the list into plain vectors, one per item and in list order. Each item is cast without
    // a check, so the list may hold nothing but polylines.
    static std::vector<std::vector<CGePoint>> Points(const CYqList& list)
    {
        std::vector<std::vector<CGePoint>> out;
        for (const CYqObject* item = list.First(); item; item = item->Next()) {
            out.emplace_back();
            for (const CGeVertex* v = static_cast<const CItemPline*>(item)->FirstVertex(); v; v = v->NextVertex())
                out.back().push_back(v->point);
        }
        return out;
    }
};

// Crossings and turned points come out of floating-point arithmetic, so they are compared within
// 1e-9 instead of exactly.
bool OutlineNear(const CGePoint& a, const CGePoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

TEST_F(DbBlockOutline, SnapTakesTheCrossingNearestTheBoxCentreOfTheShownEntities)
{
    // The reference segment runs along y = 0; verticals cross it at x = 3, 1 and -2; the box is
    // centred at (0, 0).
    const CGeLine segment{{-10, 0}, {10, 0}};
    const CGeRect box{-4, -4, 4, 4};
    struct Case {
        const char* what;
        // Gets the fixture as well as the entity, because the last case changes a layer and not
        // only the outline.
        std::function<void(DbBlockOutline&, OutlineEnt&)> arrange; // of the vertical at x = 1
        CGePoint expected;
    };
    const Case cases[] = {
        {"all shown: the nearest, wherever it is in the list", [](DbBlockOutline&, OutlineEnt&) {}, {1, 0}},
        {"the nearest hidden", [](DbBlockOutline&, OutlineEnt& e) { e.flags |= kEntFlagHidden; }, {-2, 0}},
        {"the nearest erased", [](DbBlockOutline&, OutlineEnt& e) { e.flags |= kEntFlagDeleted; }, {-2, 0}},
        {"the nearest on a layer that is off",
         [](DbBlockOutline& f, OutlineEnt& e) {
             e.StoreLayer(f.cut);
             f.cut->flags |= kLayerBitOff;
         },
         {-2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The verticals are built anew for each case, since arrange leaves its flags on them. The
        // off bit sits on the layer, outlives the entities and is reset separately.
        model->ClearEntities();
        cut->flags &= ~kLayerBitOff;
        Outline({{3, -5}, {3, 5}});
        // The nearest vertical is added second, so neither the first hit at x = 3 nor the last at
        // x = -2 passes for it. With this one out of play, x = -2 at distance 2 beats x = 3 at
        // distance 3.
        OutlineEnt* near = Outline({{1, -5}, {1, 5}});
        Outline({{-2, -5}, {-2, 5}});
        c.arrange(*this, *near);
        CGePoint out;
        ASSERT_TRUE(model->SnapNearestInBox(box, segment, out, kRegenStepNone));
        EXPECT_TRUE(OutlineNear(out, c.expected));
    }
    cut->flags &= ~kLayerBitOff;
}

TEST_F(DbBlockOutline, AHiddenViewportStillSnaps)
{
    // The flag that took an ordinary outline out of the snap in the test before makes no
    // difference to a viewport.
    Outline({{1, -5}, {1, 5}}, false, kEntTypeViewport)->flags |= kEntFlagHidden;
    CGePoint out;
    ASSERT_TRUE(model->SnapNearestInBox({-4, -4, 4, 4}, {{-10, 0}, {10, 0}}, out, kRegenStepNone));
    EXPECT_TRUE(OutlineNear(out, {1, 0}));
}

TEST_F(DbBlockOutline, SnapFindsNothingWhenTheCrossingLiesOutsideTheBox)
{
    // The vertical crosses the box but meets the reference segment above it.
    Outline({{0, -10}, {0, 10}});
    CGePoint out{7, 7};
    // The crossing is at (0, 5) while the box ends at y = 1, so an entity running through the box
    // is not enough. With the segment lowered to y = 0.5 the crossing falls inside and is found.
    EXPECT_FALSE(model->SnapNearestInBox({-1, -1, 1, 1}, {{-5, 5}, {5, 5}}, out, kRegenStepNone));
    EXPECT_TRUE(model->SnapNearestInBox({-1, -1, 1, 1}, {{-5, 0.5}, {5, 0.5}}, out, kRegenStepNone));
    EXPECT_TRUE(OutlineNear(out, {0, 0.5}));
    // A box the entity does not reach.
    EXPECT_FALSE(model->SnapNearestInBox({5, -1, 7, 1}, {{-5, 0}, {10, 0}}, out, kRegenStepNone));
    // A crossing on the box's edge is not inside it.
    EXPECT_FALSE(model->SnapNearestInBox({-1, -1, 1, 1}, {{-5, 1}, {5, 1}}, out, kRegenStepNone));
}

// Here the box only chooses the entities, and the crossing itself may lie outside it, unlike with
// SnapNearestInBox.
TEST_F(DbBlockOutline, SnapAlongTakesCrossingsAnywhereOnTheSegmentOfEntitiesTheBoxTouches)
{
    Outline({{-0.5, -10}, {-0.5, 10}});
    // If hidden entities counted, this one would win the first case, being nearer to the middle
    // than x = -0.5. It would also give the third case a crossing, as the segment from 0 to 20
    // passes x = 0.2.
    Outline({{0.2, -10}, {0.2, 10}})->flags |= kEntFlagHidden;
    // The long segments cross this vertical too, but none of the boxes reaches x = -6, so it may
    // not be taken.
    Outline({{-6, -10}, {-6, 10}});
    struct Case {
        const char* what;
        CGeRect box;
        CGeLine segment;
        bool found;
        CGePoint expected;
    };
    const Case cases[] = {
        {"a crossing above the box", {-1, -1, 1, 1}, {{-20, 5}, {20, 5}}, true, {-0.5, 5}},
        {"a crossing on the segment of an entity the box misses", {2, -1, 3, 1}, {{-20, 0}, {20, 0}}, false, {}},
        {"a segment that stops short of the entity", {-1, -1, 1, 1}, {{0, 0}, {20, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGePoint out{7, 7};
        EXPECT_EQ(model->SnapNearestAlong(c.box, c.segment, out, kRegenStepNone), c.found);
        // The expected point means something only where a crossing is to be found; the other cases
        // leave it at its default.
        if (c.found) {
            EXPECT_TRUE(OutlineNear(out, c.expected));
        }
    }
}

TEST_F(DbBlockOutline, TheFirstGripWhoseHandleLiesStrictlyInsideIsFound)
{
    CYqList grips;
    // The list owns the grip; the pointer returned is only for comparing with what the search
    // finds.
    const auto add = [&](const CGePoint& at, uint8_t kind, double angle) {
        auto* g = grips.Append(std::make_unique<ZvGrip>());
        g->Init(nullptr, 0, at, kind);
        g->angle = angle;
        return g;
    };
    add({20, 20}, kGripPoint, 0);
    // Its handle is drawn grip size + 12 pixels along the angle: (0 + (4 + 12) * 0.5, 0).
    ZvGrip* angle = add({0, 0}, kGripAngle, 0);
    // Placed exactly where the handle of the angle grip falls at scale 0.5, so that the order in
    // the list decides between the two.
    ZvGrip* plain = add({8, 0}, kGripPoint, 0);
    add({10, 0}, kGripPoint, 0);
    CGePoint at;
    // Grip size 4 at scale 0.5 puts the angle handle at x = 8, inside 7 to 9. The plain grip lies
    // there too but comes later in the list.
    EXPECT_EQ(ZvDbBlock::FindGripInRect(grips, 4, 0.5, {7, -1, 9, 1}, at), angle);
    EXPECT_TRUE(OutlineNear(at, {8, 0}));
    EXPECT_EQ(ZvDbBlock::FindGripInRect(grips, 4, 0.5, {-1, -1, 1, 1}, at), nullptr) << "the handle, not the grip";
    // At scale 1.0 the handle moves out to x = 16 and leaves the box, so the search goes on to the
    // plain grip at (8, 0).
    EXPECT_EQ(ZvDbBlock::FindGripInRect(grips, 4, 1.0, {7, -1, 9, 1}, at), plain);
    // The grip at (10, 0) sits on the left edge of the box, and the angle handle at 16 is beyond
    // its right edge at 12, so nothing lies strictly inside.
    EXPECT_EQ(ZvDbBlock::FindGripInRect(grips, 4, 1.0, {10, -1, 12, 1}, at), nullptr) << "on the edge";
}

TEST_F(DbBlockOutline, OnlySelectedHatchBoundariesHaveBoundaryExtents)
{
    OutlineEnt* line = Outline({{-50, -50}, {-40, -40}}, false, kEntTypeLine);
    OutlineEnt* pline = Outline({{0, 0}, {2, 1}});
    OutlineEnt* rect = Outline({{5, 5}, {6, 7}}, true, kEntTypeRect);
    // Filled with ones, so the check below shows that the rectangle is set to zero on failure and
    // not merely left alone.
    CGeRect out{1, 1, 1, 1};
    EXPECT_FALSE(model->GetSelBoundaryExtents(&out));
    EXPECT_TRUE(yqRectIsZero(out));

    model->SelectEnt(*line, true);
    EXPECT_FALSE(model->GetSelBoundaryExtents(&out)) << "a line bounds no hatch";
    model->SelectEnt(*pline, true);
    model->SelectEnt(*rect, true);
    // A null pointer asks only whether there is a selected boundary at all, without its extents.
    EXPECT_TRUE(model->GetSelBoundaryExtents(nullptr));
    // The polyline spans (0, 0) to (2, 1) and the rectangle (5, 5) to (6, 7), together (0, 0) to
    // (6, 7). The selected line at -50 would show at once if it were taken in.
    ASSERT_TRUE(model->GetSelBoundaryExtents(&out));
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.bottom, 0);
    EXPECT_EQ(out.right, 6);
    EXPECT_EQ(out.top, 7);

    // Only the flag is set and the selection is left as it was, so the deleted mark alone has to
    // rule them out.
    pline->flags |= kEntFlagDeleted;
    rect->flags |= kEntFlagDeleted;
    EXPECT_FALSE(model->GetSelBoundaryExtents(&out)) << "erased ones do not count";
}

// Two bars at y 0 and 10 of three needles at x 0, 20 and 40.
DbNeedlePlan& OutlinePlan()
{
    // Shared by the hooks and the tests: the hook copies the plan out of here on each reading, so
    // a test can change it while the hooks are in place.
    static DbNeedlePlan plan;
    return plan;
}

class DbBlockNeedleExtents : public DbBlockOutline {
protected:
    DbBlockNeedleExtents()
    {
        // The plan outlives the single test, and one of them empties its bars, so each test starts
        // by building it again.
        OutlinePlan() = {};
        for (const double y : {0.0, 10.0}) {
            DbPlanBar bar;
            bar.position = y;
            for (const double x : {0.0, 20.0, 40.0})
                bar.needles.push_back({x, false, false, false});
            OutlinePlan().bars.push_back(bar);
        }
        DbNeedleHooks hooks;
        hooks.readPlan = [](const ZvDbDrawing&, DbNeedlePlan& plan) {
            plan = OutlinePlan();
            // A plan without bars is reported as no plan at all, which the last step of the
            // extents test relies on.
            return !plan.bars.empty();
        };
        // Entities with key 1 carry needle data.
        hooks.entityHasData = [](const ZvDbEntity& e) { return e.Key() == 1; };
        // The hooks are global. The previous ones are kept and put back by the destructor, so that
        // later tests do not run with this plan.
        old = dbSetNeedleHooks(hooks);
    }
    ~DbBlockNeedleExtents() override { dbSetNeedleHooks(old); }

    DbNeedleHooks old;
};

TEST(DbRectGrowByNeedles, TheRectangleTakesInItsCopyAtEveryNeedle)
{
    DbNeedlePlan plan;
    // One bar at -5 with needles at 1 and -3, and one at 7 with a needle at 2, so the copies go
    // out in both directions along x and y.
    plan.bars = {{-5.0, {{1.0}, {-3.0}}}, {7.0, {{2.0}}}};
    CGeRect r{0, 0, 2, 1};
    // The rectangle is 2 by 1 with its middle at (1, 0.5). The copy about (-2, -4.5) gives left -3
    // and bottom -5, and the one about (3, 7.5) gives right 4 and top 8.
    dbRectGrowByNeedles(r, plan);
    // Copies centred at (1 + 1, 0.5 - 5), (1 - 3, 0.5 - 5) and (1 + 2, 0.5 + 7).
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.bottom, -5);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.top, 8);
    // A plan without bars makes no copies and has to leave the rectangle as it is.
    CGeRect same{0, 0, 2, 1};
    dbRectGrowByNeedles(same, {});
    EXPECT_EQ(same.right, 2);
}

TEST_F(DbBlockNeedleExtents, AnEntityWithNeedleDataWidensTheExtentsByItsSixCopies)
{
    OutlineEnt* needled = Outline({{0, 0}, {2, 1}});
    needled->StoreKey(1);
    Outline({{-1, -1}, {0, 0}});
    Listen(kEventExtents);
    model->UpdateExtents();
    EXPECT_EQ(model->extents.left, -1);
    EXPECT_EQ(model->extents.bottom, -1);
    // The needled outline ends at (2, 1) and its furthest copy is moved by (40, 10), which gives
    // 42 and 11. Left and bottom come from the other outline, which has no needle data.
    EXPECT_EQ(model->extents.right, 42);
    EXPECT_EQ(model->extents.top, 11);
    EXPECT_EQ(Seen().size(), 1u);

    // One more entity grows by its own copies only.
    OutlineEnt* later = Outline({{100, 0}, {101, 1}});
    later->StoreKey(1);
    // With an entity given, the extents are widened for that one. It ends at (101, 1), so its
    // furthest copy reaches 141 while the top stays at 11.
    model->UpdateExtents(later);
    EXPECT_EQ(model->extents.right, 141);
    EXPECT_EQ(model->extents.top, 11);

    // The whole update gives the same; without a plan the copies go.
    model->Update();
    EXPECT_EQ(model->extents.right, 141);
    OutlinePlan().bars.clear();
    model->UpdateExtents();
    // Without copies only the outlines themselves count, and the last one added reaches furthest,
    // to x = 101 and y = 1.
    EXPECT_EQ(model->extents.right, 101);
    EXPECT_EQ(model->extents.top, 1);
}

TEST_F(DbBlockOutline, WithoutAClipRectangleEveryLiveEntityButClipRectanglesGivesItsPolylines)
{
    Outline({{0, 0}, {1, 0}})->tag = 5;
    Outline({{0, 0}, {1, 0}, {1, 1}}, true);
    Outline({{9, 9}, {10, 10}}, true, kEntTypeClipRect);
    Outline({{3, 3}, {4, 4}})->flags |= kEntFlagDeleted;
    Outline({{5, 5}, {6, 6}})->flags |= kEntFlagHidden;
    CYqList out;
    // Put in beforehand to show that the list is emptied first; otherwise the count would be 4.
    gePlineListAddSegment(out, {7, 7}, {8, 8});
    ASSERT_EQ(model->GetPlines(out, nullptr, 0.0), 3) << "what the list held goes";
    const auto points = Points(out);
    EXPECT_EQ(static_cast<const CItemPline*>(out.First())->tag, 5);
    ASSERT_EQ(points[1].size(), 4u) << "closed: the first vertex repeated";
    EXPECT_TRUE(OutlineNear(points[1][3], {0, 0}));
    // The closing edge is spelled out by the repeated first vertex, so the item itself is open.
    // Closing it as well would add the edge twice.
    EXPECT_FALSE(static_cast<const CItemPline*>(out.First()->Next())->IsClosed());
    EXPECT_TRUE(OutlineNear(points[2][0], {5, 5})) << "hidden entities count";
}

TEST_F(DbBlockOutline, ClippingCutsRunsThatKeepTheTagAndJoinAtTheFirstVertexOfAClosedPolyline)
{
    // A square whose first vertex lies inside x <= 2: the run before the first vertex and the one
    // after it are one run.
    Outline({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, true)->tag = 7;
    // Wholly inside, taken whole; wholly outside, dropped; touching a corner, nothing drawn.
    Outline({{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}}, true);
    Outline({{5, 0}, {6, 4}});
    Outline({{2, 4}, {3, 5}});
    // The square leaves this rectangle at (2, 1) and comes back at (2, 3). The result runs from
    // the return over (1, 3) and the first vertex (1, 1) to the exit, as one piece instead of two.
    const CGeRect clip{0, 0, 2, 4};
    CYqList out;
    // The joined run and the triangle. The segment from (2, 4) to (3, 5) has only its first point
    // on the corner, and a single point makes no polyline.
    ASSERT_EQ(model->GetPlines(out, &clip, 0.0), 2);
    const auto points = Points(out);
    const std::vector<CGePoint> joined{{2, 3}, {1, 3}, {1, 1}, {2, 1}};
    ASSERT_EQ(points[0].size(), joined.size());
    for (size_t i = 0; i < joined.size(); ++i)
        EXPECT_TRUE(OutlineNear(points[0][i], joined[i])) << i;
    EXPECT_EQ(static_cast<const CItemPline*>(out.First())->tag, 7);
    EXPECT_EQ(points[1].size(), 4u) << "the whole triangle, closed explicitly";
}

TEST_F(DbBlockOutline, ALongPolylineThatLeavesTheRectangleOnceKeepsEveryVertexAfterIt)
{
    // 40000 vertices: one step outside at the start, then a wave that stays inside.
    std::vector<CGePoint> wave{{-1, 0}};
    // The wave runs from x = 0 to 39.999 and stays within 0.5 of the axis, well inside the
    // rectangle below, so only the first step crosses an edge.
    for (int i = 0; i < 40000; ++i)
        wave.push_back({i * 0.001, 0.5 * std::sin(i * 0.01)});
    Outline(wave);
    const CGeRect clip{0, -1, 100, 1};
    CYqList out;
    ASSERT_EQ(model->GetPlines(out, &clip, 0.0), 1);
    const auto points = Points(out);
    // The path enters at (0, 0), which is also the first vertex of the wave. That point may appear
    // only once, so the 40001 points given leave 40000.
    ASSERT_EQ(points[0].size(), 40000u);
    EXPECT_TRUE(OutlineNear(points[0].back(), wave.back()));
}

TEST_F(DbBlockOutline, ATurnedClipRectangleGivesPolylinesInItsOwnAxes)
{
    // A rectangle 2 x 1 about (10, 5) turned by 30 degrees, and one far away.
    constexpr double a = std::numbers::pi / 6.0;
    std::vector<CGePoint> turned;
    // The corners are given about the origin, turned by the angle and then moved to (10, 5), which
    // is also the middle of the clip rectangle below.
    for (const CGePoint& p : std::vector<CGePoint>{{-1, -0.5}, {1, -0.5}, {1, 0.5}, {-1, 0.5}})
        turned.push_back({10 + p.x * std::cos(a) - p.y * std::sin(a), 5 + p.x * std::sin(a) + p.y * std::cos(a)});
    Outline(turned, true);
    Outline({{50, 50}, {51, 51}});
    const CGeRect clip{8, 4, 12, 6};
    CYqList out;
    // The outline at (50, 50) lies outside the turned rectangle and gives nothing, so one polyline
    // is left.
    ASSERT_EQ(model->GetPlines(out, &clip, a), 1);
    const auto points = Points(out);
    ASSERT_EQ(points[0].size(), 5u);
    // The result is turned back about the middle of the clip rectangle, so the corner that began
    // as (-1, -0.5) comes out at (10 - 1, 5 - 0.5). The fifth point repeats it to close the
    // outline.
    EXPECT_TRUE(OutlineNear(points[0][0], {9, 4.5}));
    EXPECT_TRUE(OutlineNear(points[0][2], {11, 5.5}));
    EXPECT_TRUE(OutlineNear(points[0][4], {9, 4.5}));
}

} // namespace
