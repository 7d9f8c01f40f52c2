// The polyline and its vertices: the factory pair, the list primitives and their undo records,
// the flag setters, the vertex values and arc setters, the typed vertex properties, snapshots,
// copies into other drawings, and length and area against independent computations.
#include "ent_test_support.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/runtime/api_state.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {


// One vertex as the tests write it. AddVertex takes value as its second argument, and its meaning
// depends on the fit: a bulge on kPlineFitBulge, a corner size on kPlineFitRound. Left out, it is
// 0, which gives a straight segment or a sharp corner.
struct V {
    double x;
    double y;
    double value = 0.0;
};

class Pline : public EntDrawingTest {
protected:
    // Builds a finished polyline and then clears the event log, so whatever Seen() or SeenProps()
    // returns later was caused by the test's own calls and not by the add event.
    ZvDbPolyline* Make(int32_t fit, bool closed, const std::vector<V>& points)
    {
        ZvDbPolyline* p = entAddPolyline(*model, fit, closed, nullptr);
        EXPECT_NE(p, nullptr);
        for (const V& v : points)
            p->AddVertex({v.x, v.y}, v.value, 0.0, 0.0);
        p->EndConstruction();
        Forget();
        return p;
    }

    // Counts the records by walking the manager's list from First() to the end. Tests compare the
    // count before and after an edit to show that it recorded nothing.
    size_t UndoRecords() const
    {
        size_t n = 0;
        for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
            ++n;
        return n;
    }
};

// The square of side 10, counter-clockwise unless asked otherwise.
std::vector<V> Square(bool cw)
{
    if (cw)
        return {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    return {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
}

TEST_F(Pline, WithoutASourceTheFactoryReportsOnlyWhenConstructionEnds)
{
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsUnderConstruction());
    p->AddVertex({0, 0}, 0, 0, 0);
    p->AddVertex({3, 4}, 0, 0, 0);
    // Adding vertices during construction is silent; the single add event comes from
    // EndConstruction, when the geometry is complete.
    EXPECT_TRUE(Seen().empty());
    p->EndConstruction();
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    EXPECT_FALSE(p->IsUnderConstruction());
    EXPECT_DOUBLE_EQ(p->Length(), 5.0);

    // With a source the new polyline is complete on return, so its add event is there without
    // EndConstruction. The vertices come from p, but fit and closed come from the arguments: p is
    // an open bulge polyline, the copy a closed round one.
    Forget();
    ZvDbPolyline* copy = entAddPolyline(*model, kPlineFitRound, true, p);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    EXPECT_EQ(copy->VertexCount(), 2);
    EXPECT_EQ(copy->Fit(), kPlineFitRound);
    EXPECT_TRUE(copy->IsPlineClosed());
}

TEST_F(Pline, ArcHeightOnASegmentWithoutChordIsRefused)
{
    // Both vertices lie on (2, 2), so the chord is 0. A bulge is twice the arc height over the
    // chord, which has no value here, and the old bulge 0.5 must stay.
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{2, 2, 0.5}, {2, 2}});
    ZvVertex* v = p->FirstVertex();
    EXPECT_FALSE(v->SetSegArcHeight(1.0));
    EXPECT_EQ(v->value, 0.5);
    // PutProp takes its operand from the API register, so the value is loaded there first. The
    // typed path must refuse the same way as the direct setter.
    apiRegisters().real = 3.0;
    EXPECT_FALSE(v->PutProp(kVerPropSegArcH, 0));
    EXPECT_EQ(v->value, 0.5);
}

TEST_F(Pline, ArcPutsSetTheBulgeOrRefuse)
{
    // The vertex starts with bulge start, receives put, and must end with bulge. An angle a gives
    // tan(a / 4), so pi gives 1, while a full turn, or 6.2825 just short of it, gives 0. A height
    // gives 2h / chord in size and keeps the sign of the old bulge: -0.25 put on 0.5 gives 0.25. A
    // radius keeps the old sign too. An arc length of 1.5 is shorter than the chord 2 and is
    // refused.
    struct Row {
        int32_t propId;
        double start;
        double put;
        bool ok;
        double bulge;
    };
    // The segment from (0, 0) to (2, 0): chord 2.
    const Row rows[] = {
        {kVerPropSegArcAng, 0.3, 2 * kGePi, true, 0.0},
        {kVerPropSegArcAng, 0.3, 6.2825, true, 0.0},
        {kVerPropSegArcAng, 0.0, kGePi, true, 1.0},
        {kVerPropSegArcAng, 0.0, -kGePi / 2, true, -std::tan(kGePi / 8)},
        {kVerPropSegArcH, -0.5, 0.5, true, -0.5},
        {kVerPropSegArcH, 0.5, -0.25, true, 0.25},
        {kVerPropSegArcH, 0.5, 0.0, true, 0.0},
        {kVerPropSegArcLen, 0.4, 1.5, false, 0.4},
        {kVerPropSegArcLen, 0.0, kGePi, true, 1.0},
        {kVerPropSegArcRad, 0.0, 1.0, true, 1.0},
        {kVerPropSegArcRad, -0.2, 1.0, true, -1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.propId << " " << r.put);
        ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0, r.start}, {2, 0}});
        ZvVertex* v = p->FirstVertex();
        apiRegisters().real = r.put;
        EXPECT_EQ(v->PutProp(r.propId, 0), r.ok);
        // On the refused row this also checks that the bulge is still the starting 0.4.
        EXPECT_NEAR(v->value, r.bulge, 1e-6);
    }
    // The last vertex of an open polyline has no segment.
    ZvDbPolyline* open = Make(kPlineFitBulge, false, {{0, 0}, {2, 0}});
    for (const int32_t id : {kVerPropSegDx, kVerPropSegLen, kVerPropSegArcAng, kVerPropSegArcH})
        EXPECT_FALSE(open->LastVertex()->PutProp(id, 0)) << id;
}

TEST_F(Pline, TypedVertexPropertiesReadTheVertexAndItsSegment)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0, 1.0}, {4, 0}, {4, 3, 0.0005}});
    ZvVertex* first = p->FirstVertex();
    ZvVertex* last = p->LastVertex();
    // Written straight to the fields, so the getters are tested apart from the setters.
    first->z = 7.0;
    first->startWidth = 0.5;
    // The expected values follow from the 3-4-5 triangle. The first segment has chord 4 and bulge
    // 1, a half circle: angle pi, height 2, radius 2, length 2 pi. The closing segment runs from
    // (4, 3) to (0, 0), so it measures -4, -3 and length 5.
    struct Row {
        const ZvVertex* v;
        int32_t id;
        double real;
    };
    const Row reals[] = {
        {first, kVerPropX, 0.0},       {first, kVerPropZ, 7.0},        {first, kVerPropW0, 0.5},
        {first, kVerPropBulge, 1.0},   {first, kVerPropSegDx, 4.0},    {first, kVerPropSegLen, 4.0},
        {first, kVerPropSegArcAng, kGePi}, {first, kVerPropSegArcH, 2.0}, {first, kVerPropSegArcRad, 2.0},
        {first, kVerPropSegArcLen, 2 * kGePi},
        // The last vertex of a closed polyline measures its segment to the first, but its arc
        // values never wrap.
        {last, kVerPropSegDx, -4.0},   {last, kVerPropSegDy, -3.0},    {last, kVerPropSegLen, 5.0},
        {last, kVerPropSegArcAng, 0.0},
        // A bulge too small to form an arc has no arc values.
        {p->Vertex(1), kVerPropSegArcAng, 0.0},
    };
    for (const Row& r : reals) {
        SCOPED_TRACE(r.id);
        // GetProp returns whether the property exists and leaves the value in the register that
        // fits its type, here the real one.
        ASSERT_TRUE(r.v->GetProp(r.id));
        EXPECT_NEAR(apiRegisters().real, r.real, 1e-9);
    }
    ZvVertex* mid = p->Vertex(1);
    mid->value = 0.0;
    last->value = 0.0005;
    // The angle of bulge 0.0005 would be about 0.002, so an exact 0 shows that no arc was
    // computed. The read itself still succeeds.
    for (const int32_t id : {kVerPropSegArcAng, kVerPropSegArcH, kVerPropSegArcLen, kVerPropSegArcRad}) {
        ASSERT_TRUE(last->GetProp(id));
        EXPECT_EQ(apiRegisters().real, 0.0);
    }
    ASSERT_TRUE(first->GetProp(kVerPropIndex));
    EXPECT_EQ(apiRegisters().integer, 0);
    ASSERT_TRUE(first->GetProp(kVerPropFirst));
    EXPECT_TRUE(apiRegisters().boolean);
    ASSERT_TRUE(last->GetProp(kVerPropLast));
    EXPECT_TRUE(apiRegisters().boolean);
    // The fix flag reads true for this vertex, whose value is 0.
    ASSERT_TRUE(mid->GetProp(kVerPropFix));
    EXPECT_TRUE(apiRegisters().boolean);
    // These ids are refused both for reading and for writing.
    for (const int32_t id : {10004, 10005, kVerPropWeight, 10018, 10019, 10020, 10026, 10040}) {
        EXPECT_FALSE(first->GetProp(id)) << id;
        EXPECT_FALSE(first->PutProp(id, 0)) << id;
    }
    // The index can be read, as above, but not put.
    EXPECT_FALSE(first->PutProp(kVerPropIndex, 0));
}

TEST_F(Pline, TypedVertexPutsStoreSilentlyAndRefuseARealThatIsNotFinite)
{
    const int32_t reals[] = {kVerPropX,     kVerPropY,     kVerPropZ,         kVerPropRadius,  kVerPropW0,
                             kVerPropW1,    kVerPropSegDx, kVerPropSegDy,     kVerPropSegAng,  kVerPropSegLen,
                             kVerPropBulge, kVerPropSegArcAng, kVerPropSegArcH, kVerPropSegArcLen, kVerPropSegArcRad};
    for (const int32_t id : reals) {
        SCOPED_TRACE(id);
        // A fresh polyline for each property keeps one put from affecting the next. The third
        // vertex is there so that a put which moves more than the first vertex would show.
        ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0, 0.5}, {4, 0}, {4, 3}});
        ZvVertex* v = p->FirstVertex();
        const size_t undo = UndoRecords();
        for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            apiRegisters().real = bad;
            EXPECT_FALSE(v->PutProp(id, kApiTypeReal));
            // Every vertex is checked, not just v, because a segment property such as the length
            // could also write to the neighbouring vertex.
            for (const ZvVertex* w = p->FirstVertex(); w; w = w->Next()) {
                EXPECT_TRUE(std::isfinite(w->point.x) && std::isfinite(w->point.y) && std::isfinite(w->z));
                EXPECT_TRUE(std::isfinite(w->value) && std::isfinite(w->startWidth) && std::isfinite(w->endWidth));
            }
        }
        // After three refused puts the vertex, its bulge and the far end of its segment must be
        // exactly as built, with no half-finished change.
        EXPECT_EQ(v->point, (CGePoint{0, 0}));
        EXPECT_EQ(v->value, 0.5);
        EXPECT_EQ(p->Vertex(1)->point, (CGePoint{4, 0}));

        // A value the vertex takes reads back, with no report and no undo record.
        apiRegisters().real = 5.0;
        // The value 5.0 suits every property in the list: on chord 4 it is longer than the chord
        // as an arc length, more than half the chord as a radius, and below a full turn as an
        // angle.
        ASSERT_TRUE(v->PutProp(id, kApiTypeReal));
        ASSERT_TRUE(v->GetProp(id));
        EXPECT_NEAR(apiRegisters().real, 5.0, 1e-6);
        EXPECT_TRUE(Seen().empty());
        EXPECT_EQ(UndoRecords(), undo);
    }

    // The fix flag put as an integer takes the integer register.
    ZvDbPolyline* p = Make(kPlineFitRound, false, {{0, 0, 1.0}, {4, 0}});
    ZvVertex* v = p->FirstVertex();
    // The boolean register holds the opposite of the integer one, so reading the wrong register
    // would give the wrong result in both puts. Setting the flag makes the value 0; clearing it
    // brings the value to 1.0.
    apiRegisters().boolean = false;
    apiRegisters().integer = 1;
    ASSERT_TRUE(v->PutProp(kVerPropFix, kApiTypeInt));
    EXPECT_EQ(v->value, 0.0);
    apiRegisters().boolean = true;
    apiRegisters().integer = 0;
    ASSERT_TRUE(v->PutProp(kVerPropFix, kApiTypeInt));
    EXPECT_EQ(v->value, 1.0);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(Pline, VertexSettersReportWithTheIndexAndUndoPutsTheValueBack)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {1, 0}, {2, 0}});
    ZvVertex* v = p->Vertex(1);
    // The vertex already has x = 1, so the setter returns false and reports nothing.
    EXPECT_FALSE(ZvVertex::SetX(*p, *v, 1, 1.0));
    EXPECT_TRUE(Seen().empty());
    drw.UndoManager().BeginGroup();
    EXPECT_TRUE(ZvVertex::SetX(*p, *v, 1, 5.0));
    EXPECT_TRUE(ZvVertex::SetZ(*p, *v, 1, 2.0));
    // The x is already 5 from the call before, so of the two coordinates only y changes and only
    // kVerPropY is reported.
    ZvVertex::SetPoint(*p, *v, {5.0, 3.0}, 1);
    drw.UndoManager().EndGroup();
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kVerPropX, kVerPropZ, kVerPropY}));
    // The three edits share one group, so a single Undo takes all of them back.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(v->point.x, 1.0);
    EXPECT_EQ(v->point.y, 0.0);
    EXPECT_EQ(v->z, 0.0);
}

TEST_F(Pline, ArcMiddleMovesTheBulge)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}});
    ZvVertex* v = p->FirstVertex();
    CGePoint mid;
    // A bulge of 1 from (0, 0) to (2, 0) is a half circle about (1, 0) that turns
    // counter-clockwise and so passes below the chord, through (1, -1).
    ASSERT_TRUE(ZvVertex::GetArcMid(*v, *p, mid));
    EXPECT_NEAR(mid.x, 1.0, 1e-9);
    EXPECT_NEAR(mid.y, -1.0, 1e-9);
    // A middle above the chord turns the arc the other way, giving bulge -1. A middle on the
    // chord, as in the next call, flattens it to exactly 0.
    ZvVertex::SetArcMid(*v, *p, {1.0, 1.0});
    EXPECT_NEAR(v->value, -1.0, 1e-9);
    ZvVertex::SetArcMid(*v, *p, {1.0, 0.0});
    EXPECT_EQ(v->value, 0.0);
}

TEST_F(Pline, TwoSnapshotsOfALargePolylineEachRestoreTheirOwnGeometry)
{
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    for (int i = 0; i < 300; ++i)
        p->AddVertex({double(i), 0.0}, 0.0, 0.0, 0.0);
    p->EndConstruction();
    const auto size = static_cast<size_t>(p->GetSnapshotSize());
    // The snapshot grows with the vertex count, so a caller must ask for the size and not assume a
    // fixed buffer.
    ASSERT_EQ(size, 300u * kPlineSnapshotPerVertex);

    // An editing buffer of 128 bytes is refused and nothing is kept anywhere.
    std::vector<uint8_t> small(128);
    EXPECT_FALSE(p->SaveSnapshot(small));

    std::vector<uint8_t> first(size);
    ASSERT_TRUE(p->SaveSnapshot(first));
    // Moves the live geometry on between the two saves: the first buffer holds y = 0, the second y
    // = 1, and the polyline ends at y = 2.
    for (int i = 0; i < 300; ++i)
        p->Vertex(i)->point.y = 1.0;
    std::vector<uint8_t> second(size);
    ASSERT_TRUE(p->SaveSnapshot(second));
    for (int i = 0; i < 300; ++i)
        p->Vertex(i)->point.y = 2.0;

    // Restoring the first and then the second shows that each state lives in its caller's buffer
    // and that a restore does not disturb the other one.
    ASSERT_TRUE(p->RestoreSnapshot(first));
    EXPECT_EQ(p->Vertex(299)->point.y, 0.0);
    ASSERT_TRUE(p->RestoreSnapshot(second));
    EXPECT_EQ(p->Vertex(299)->point.y, 1.0);
    // A buffer of the wrong size is refused before any vertex changes, so y stays at 1 from the
    // last restore.
    EXPECT_FALSE(p->RestoreSnapshot(small));
    EXPECT_EQ(p->Vertex(0)->point.y, 1.0);
}

TEST_F(Pline, UndoOfAddedAndDeletedVerticesGivesBackWholeVertices)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {1, 0}, {2, 0}});
    ZvVertex* v = p->Vertex(1);
    // Each field gets its own non-default value before the group opens, so a field missing from
    // the delete record would come back as 0 after Undo.
    v->z = 5.0;
    v->value = 0.5;
    p->SetVertexStartWidth(*v, 1.0);
    p->SetVertexEndWidth(*v, 2.0);

    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(p->DeleteVertex(v));
    drw.UndoManager().EndGroup();
    ASSERT_EQ(p->VertexCount(), 2);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    ASSERT_EQ(p->VertexCount(), 3);
    // The vertex is fetched again by index, since v was deleted and must not be used after that.
    const ZvVertex* back = p->Vertex(1);
    EXPECT_EQ(back->point.x, 1.0);
    EXPECT_EQ(back->z, 5.0);
    EXPECT_EQ(back->value, 0.5);
    EXPECT_EQ(back->startWidth, 1.0);
    EXPECT_EQ(back->endWidth, 2.0);

    // Outside construction AddVertex leaves an undo record. Undo takes the vertex off again, and
    // Redo must rebuild it with its bulge of 0.25.
    drw.UndoManager().BeginGroup();
    p->AddVertex({3, 0}, 0.25, 0.0, 0.0);
    drw.UndoManager().EndGroup();
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(p->VertexCount(), 3);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    ASSERT_EQ(p->VertexCount(), 4);
    EXPECT_EQ(p->LastVertex()->value, 0.25);
    // The z of every vertex survived the round through undo.
    EXPECT_EQ(p->Vertex(1)->z, 5.0);
}

TEST_F(Pline, UndoOfANewStartVertexAndOfAReversalGivesBackTheVertices)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0, 0.5}, {4, 0, -0.25}, {4, 3, 0.125}, {0, 3}});
    // The z and both widths differ from vertex to vertex, so values that end up on the wrong
    // vertex are noticed.
    for (int i = 0; i < 4; ++i) {
        p->Vertex(i)->z = i + 1.0;
        p->SetVertexStartWidth(*p->Vertex(i), 0.5 * i);
        p->SetVertexEndWidth(*p->Vertex(i), 0.25 * i);
    }
    const std::vector<ZvUndoVertex> before = p->GetUndoVertices();
    // Compares exactly, without a tolerance, because undo has to return the stored numbers and not
    // recompute them.
    const auto same = [](const std::vector<ZvUndoVertex>& a, const std::vector<ZvUndoVertex>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i].point == b[i].point) || a[i].bulge != b[i].bulge || a[i].z != b[i].z ||
                a[i].startWidth != b[i].startWidth || a[i].endWidth != b[i].endWidth)
                return false;
        return true;
    };

    // The vertex at 2 becomes the first.
    drw.UndoManager().BeginGroup();
    // This call records the change and the test makes it: the order 0, 1, 2, 3 is rotated to 2, 3,
    // 0, 1 and stored. Undo then has to work out the opposite turn.
    drw.UndoManager().AddPlineVerStart(*p, 2);
    std::vector<ZvUndoVertex> turned = before;
    std::rotate(turned.begin(), turned.begin() + 2, turned.end());
    p->SetUndoVertices(turned);
    drw.UndoManager().EndGroup();
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(same(p->GetUndoVertices(), before));

    // Reversed twice, a polyline is what it was; once, each segment runs the other way.
    const double areaBefore = p->Area();
    const bool cwBefore = p->IsClockwise();
    drw.UndoManager().BeginGroup();
    // The record is added first and ReverseVertices does the work. Both belong in the group so
    // that one Undo reverses the vertices back.
    drw.UndoManager().AddPlineReversed(*p);
    p->ReverseVertices();
    drw.UndoManager().EndGroup();
    const std::vector<ZvUndoVertex> reversed = p->GetUndoVertices();
    EXPECT_EQ(reversed[0].point, (CGePoint{0, 3}));
    // The segment (4, 3) to (0, 3) had bulge 0.125; reversed it starts at (0, 3) with -0.125.
    EXPECT_EQ(reversed[0].bulge, -0.125);
    // The segment's widths swap ends as well: its new start width is the old end width of vertex
    // 2, which is 0.25 * 2 = 0.5.
    EXPECT_EQ(reversed[0].startWidth, before[2].endWidth);
    // Reversal keeps the enclosed area and changes only the direction of travel.
    EXPECT_NEAR(p->Area(), areaBefore, 1e-9);
    EXPECT_NE(p->IsClockwise(), cwBefore);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(same(p->GetUndoVertices(), before));
}

TEST_F(Pline, AVertexTakesAHandleOnlyWhenOneIsAskedFor)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {1, 0}});
    ZvVertex* v = p->FirstVertex();
    // Handles are made on demand: Handle() creates one at the first call and returns the same one
    // afterwards, and the other vertex still has none.
    EXPECT_FALSE(v->HasHandle());
    EXPECT_EQ(v->Family(), kVertexFamily);
    const ApiHandle h = v->Handle();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(apiHandles().Find(h, ApiHandleKind::PolylineVertex), v);
    EXPECT_EQ(v->Handle(), h);
    EXPECT_FALSE(p->LastVertex()->HasHandle());
    // A deleted vertex's handle no longer finds it.
    p->AddVertex({2, 0}, 0, 0, 0);
    ASSERT_TRUE(p->DeleteVertex(v));
    EXPECT_EQ(apiHandles().Find(h, ApiHandleKind::PolylineVertex), nullptr);
}

TEST_F(Pline, ACopyIsReportedToTheDrawingThatHoldsIt)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, Square(false));
    ZvDbDrawing other;
    other.InitNew();
    // Both flags are cleared just before the copy, so a flag found set afterwards was set by
    // Clone.
    other.modified = false;
    drw.modified = false;
    ZvDbEntity* copy = p->Clone(*other.Blocks().FirstBlock());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDrawing(), &other);
    EXPECT_TRUE(other.modified);
    EXPECT_FALSE(drw.modified);
    const auto* pc = dynamic_cast<const ZvDbPolyline*>(copy);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->VertexCount(), 4);
    EXPECT_EQ(pc->Area(), p->Area());
}

TEST_F(Pline, FlagSettersKeepTheFlagsConsistent)
{
    // Closing a spline adds the closing vertex unless the last one is already there.
    ZvDbPolyline* near = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {0.00005, 0}});
    // The last vertex is 0.00005 from the first and counts as the same point, so none is added. At
    // 0.001, in the next case, it is a separate point and the count goes from 3 to 4.
    near->SetClosed(true);
    EXPECT_EQ(near->VertexCount(), 3);
    ZvDbPolyline* far = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {0.001, 0}});
    far->SetClosed(true);
    EXPECT_EQ(far->VertexCount(), 4);
    EXPECT_TRUE(far->IsClosed());

    ZvDbPolyline* bulges = Make(kPlineFitBulge, true, {{0, 0, 0.5}, {5, 0, 0.5}, {5, 5, 0.5}});
    // Opening removes the closing segment, so the last vertex's bulge is cleared while the others
    // stay.
    bulges->SetClosed(false);
    EXPECT_EQ(bulges->LastVertex()->value, 0.0);
    EXPECT_EQ(bulges->FirstVertex()->value, 0.5);
    // Changing to quad or cubic keeps the stored values. Changing to round clears them, since a
    // bulge would otherwise be read as a corner size.
    bulges->SetFit(kPlineFitQuad);
    EXPECT_EQ(bulges->FirstVertex()->value, 0.5);
    bulges->SetFit(kPlineFitCubic);
    EXPECT_EQ(bulges->FirstVertex()->value, 0.5);
    bulges->SetFit(kPlineFitRound);
    EXPECT_EQ(bulges->FirstVertex()->value, 0.0);

    ZvDbPolyline* res = Make(kPlineFitBulge, false, {{0, 0}, {1, 1}});
    // A resolution of 64 set for arcs does not carry over: the change to a spline kind takes the
    // drawing's spline resolution.
    ASSERT_TRUE(res->SetResolution(64));
    res->SetFit(kPlineFitQuad);
    EXPECT_EQ(res->CurveResolution(), drw.settings.splineResolution);

    ZvDbPolyline* two = Make(kPlineFitBulge, true, {{0, 0}, {1, 1}});
    // One vertex cannot form a closed polyline, so the delete that leaves a single one also clears
    // the closed flag.
    ASSERT_TRUE(two->DeleteVertex(two->FirstVertex()));
    EXPECT_FALSE(two->IsPlineClosed());
    // The only vertex left is the current one and stays.
    EXPECT_FALSE(two->DeleteVertex(two->FirstVertex()));

    ZvDbPolyline* wide = Make(kPlineFitBulge, false, {{0, 0}, {1, 1}});
    // A new vertex with widths 1 and 1 fits the constant width and keeps the flag. One with 1 and
    // 2 breaks it, and the polyline changes to separate widths.
    wide->SetConstWidth(1.0);
    wide->AddVertex({2, 2}, 0, 1.0, 1.0);
    EXPECT_TRUE(wide->PlineFlags() & kPlineConstWidth);
    wide->AddVertex({3, 3}, 0, 1.0, 2.0);
    EXPECT_FALSE(wide->PlineFlags() & kPlineConstWidth);
    EXPECT_TRUE(wide->PlineFlags() & kPlineWidths);

    // A vertex of another polyline is neither a place to insert nor one to delete.
    EXPECT_EQ(wide->InsertVertex(two->FirstVertex(), {0, 0}, 0, 0, 0), nullptr);
    EXPECT_FALSE(wide->DeleteVertex(two->FirstVertex()));
}

TEST_F(Pline, ResolutionsByKind)
{
    // The range depends on the fit: 20 is refused for a bulge polyline but accepted for a spline.
    // Arc kinds report kPlinePropResolA, spline kinds kPlinePropResolS, and 0 in reported means no
    // event is expected.
    struct Row {
        int32_t fit;
        int32_t res;
        bool ok;
        int32_t reported;
    };
    const Row rows[] = {
        {kPlineFitBulge, 20, false, 0},         {kPlineFitBulge, 128, true, kPlinePropResolA},
        {kPlineFitRound, -1, true, kPlinePropResolA}, {kPlineFitSpline, 20, true, kPlinePropResolS},
        {kPlineFitQuad, 51, false, 0},          {kPlineFitQuad, 2, false, 0},
        {kPlineFitBezier, 3, true, kPlinePropResolS},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.fit << " " << r.res);
        ZvDbPolyline* p = Make(r.fit, false, {{0, 0}, {1, 1}});
        // Starts each row from 0, so a refused value can be told from one that was stored.
        p->StoreCurveResolution(0);
        Forget();
        EXPECT_EQ(p->SetResolution(r.res), r.ok);
        EXPECT_EQ(SeenProps(), r.reported ? std::vector<int32_t>{r.reported} : std::vector<int32_t>{});
        EXPECT_EQ(p->CurveResolution(), r.ok ? r.res : 0);
    }
}

TEST_F(Pline, UndoPutsTheResolutionBackAndTheExplodePieceIsAWholePolyline)
{
    ZvDbPolyline* spline = Make(kPlineFitSpline, false, {{0, 0}, {1, 1}, {2, 0}});
    // Undo must return this exact -1 and not replace it with a default.
    spline->StoreCurveResolution(-1);
    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(spline->SetResolution(12));
    drw.UndoManager().EndGroup();
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(spline->CurveResolution(), -1);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(spline->CurveResolution(), 12);

    CGePolyline points;
    points.SetPoints(std::vector<CGePoint>{{0, 0}, {3, 0}, {3, 4}}, true);
    Forget();
    // The piece must arrive finished, with construction ended and one add event. Its length 12 is
    // 3 + 4 plus the closing side of 5.
    ZvDbEntity* piece = dbExplodePieces().polyline(*model, points, true);
    const auto* made = dynamic_cast<const ZvDbPolyline*>(piece);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->VertexCount(), 3);
    EXPECT_TRUE(made->IsPlineClosed());
    EXPECT_FALSE(made->IsUnderConstruction());
    EXPECT_DOUBLE_EQ(made->Length(), 12.0);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
}

TEST_F(Pline, LengthAndAreaOfArcKindsMatchTheirGeometry)
{
    // Expected values are worked out by hand. Rounding a side-10 square by 2 leaves four sides of
    // 6 and four quarter circles, so 24 + 4 pi, and removes 16 - 4 pi of area. A chamfer of 2 puts
    // a cut of 2 * sqrt(2) at each corner and removes four triangles of area 2, leaving 92.
    struct Row {
        const char* what;
        int32_t fit;
        bool chamfer;
        std::vector<V> points;
        double length;
        double area;
        bool cw;
    };
    // The half disc on a side of 10 has radius 5.
    const double halfDisc = kGePi * 25.0 / 2.0;
    const Row rows[] = {
        {"square ccw", kPlineFitBulge, false, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 40, 100, false},
        {"square cw", kPlineFitBulge, false, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 40, 100, true},
        // A bulge of 1 on the bottom side turns counter-clockwise: below the chord, outward.
        {"half disc out", kPlineFitBulge, false, {{0, 0, 1}, {10, 0}, {10, 10}, {0, 10}}, 30 + 5 * kGePi, 100 + halfDisc, false},
        {"half disc in", kPlineFitBulge, false, {{0, 0, -1}, {10, 0}, {10, 10}, {0, 10}}, 30 + 5 * kGePi, 100 - halfDisc, false},
        {"circle of two", kPlineFitBulge, false, {{0, 0, 1}, {10, 0, 1}}, 10 * kGePi, 25 * kGePi, false},
        {"rounded", kPlineFitRound, false, {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}}, 24 + 4 * kGePi, 100 - (16 - 4 * kGePi), false},
        {"chamfered", kPlineFitRound, true, {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}}, 24 + 8 * std::sqrt(2.0), 92, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ZvDbPolyline* p = entAddPolyline(*model, r.fit, true, nullptr);
        p->SetChamfer(r.chamfer);
        for (const V& v : r.points)
            p->AddVertex({v.x, v.y}, v.value, 0, 0);
        p->EndConstruction();
        EXPECT_NEAR(p->Length(), r.length, 1e-9);
        EXPECT_NEAR(p->Area(), r.area, 1e-9);
        EXPECT_EQ(p->IsClockwise(), r.cw);
    }
}

// The arc from a to b with that bulge, tabulated finely.
void Tabulate(const CGePoint& a, const CGePoint& b, double bulge, std::vector<CGePoint>& out)
{
    CGeArc arc;
    // A straight segment, or one that forms no arc, contributes its start point alone.
    if (bulge == 0.0 || !arc.SetSEB(a, b, bulge)) {
        out.push_back(a);
        return;
    }
    constexpr int kSteps = 4000;
    // Stops one step before b, because the next segment begins with that point; the ring then has
    // no doubled points.
    for (int k = 0; k < kSteps; ++k) {
        const double t = arc.startAngle + arc.sweep * k / kSteps;
        out.push_back({arc.centre.x + arc.radius * std::cos(t), arc.centre.y + arc.radius * std::sin(t)});
    }
}

TEST_F(Pline, RandomBulgesOnConvexPolygonsMeasureAsTheirTabulation)
{
    // The fixed seed gives the same polygons on each run, so a failing round can be repeated.
    std::mt19937 rng(4110);
    std::uniform_real_distribution<double> bulge(-0.9, 0.9);
    std::uniform_real_distribution<double> radius(3.0, 30.0);
    for (int round = 0; round < 40; ++round) {
        // Cycles through polygons of 3 to 8 sides.
        const int n = 3 + round % 6;
        const double r = radius(rng);
        ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, true, nullptr);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kGePi * i / n;
            // Small bulges stay clear of the neighbouring sides.
            p->AddVertex({r * std::cos(a), r * std::sin(a)}, bulge(rng) * 0.3, 0, 0);
        }
        p->EndConstruction();
        std::vector<CGePoint> ring;
        for (int i = 0; i < n; ++i)
            Tabulate(p->Vertex(i)->point, p->Vertex((i + 1) % n)->point, p->Vertex(i)->value, ring);
        double len = 0.0;
        double twice = 0.0;
        // Sums the chords for the length and the cross products for twice the signed area, with
        // the last point joined to the first.
        for (size_t i = 0; i < ring.size(); ++i) {
            const CGePoint& a = ring[i];
            const CGePoint& b = ring[(i + 1) % ring.size()];
            len += geDistance(a, b);
            twice += a.x * b.y - b.x * a.y;
        }
        SCOPED_TRACE(round);
        // The tolerances are relative, because the radius ranges from 3 to 30 and chords fall
        // slightly short of the arcs they replace.
        EXPECT_NEAR(p->Length(), len, 1e-5 * len);
        EXPECT_NEAR(p->Area(), std::fabs(twice) / 2.0, 1e-5 * std::fabs(twice));
        // The corners run counter-clockwise, and bulges of at most 0.27 are too small to turn the
        // outline round.
        EXPECT_FALSE(p->IsClockwise());
    }
}

} // namespace
