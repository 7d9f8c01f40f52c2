// Joining lines, arcs and polylines onto a polyline (inside and outside the meeting tolerance,
// forwards and reversed, undone) and splitting polylines into parts of equal length.
#include "ent_test_support.h"

#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"

#include <cmath>
#include <numbers>

namespace {

// Builds straight polylines, joins or splits them inside an undo group, then checks three things:
// the result, that the source is unchanged, and that a single Undo takes the step back.
class PlineJoin : public EntDrawingTest {
protected:
    // Open unless closed is passed. The zero values make straight segments, and Forget clears the
    // events of the construction, so that later checks see only those of the tested call.
    ZvDbPolyline* MakeOpen(std::initializer_list<CGePoint> points, bool closed = false)
    {
        ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, closed, nullptr);
        EXPECT_NE(p, nullptr);
        for (const CGePoint& pt : points)
            p->AddVertex(pt, 0.0, 0.0, 0.0);
        p->EndConstruction();
        Forget();
        return p;
    }

    // Returns the number of vertices the target gained; the group lets one Undo remove them all.
    int32_t JoinAsStep(ZvDbPolyline& target, const ZvDbEntity& source, bool reversed)
    {
        drw.UndoManager().BeginGroup();
        const int32_t gained = target.AppendEntity(source, reversed);
        drw.UndoManager().EndGroup();
        return gained;
    }

    // Counts additions only, so other events of the same step do not disturb the number.
    static size_t AddEvents()
    {
        size_t n = 0;
        for (const EntSeenEvent& e : Seen())
            n += e.kind == kEventAddEntity ? 1 : 0;
        return n;
    }
};

TEST_F(PlineJoin, LinesJoinWithinTheMeetingToleranceAndStayAsTheyWere)
{
    struct Case {
        const char* name;
        double gap;
        bool reversed;
        int32_t gained;
    };
    const Case cases[] = {{"meeting", 0.000005, false, 1},
                          {"apart", 0.001, false, 2},
                          {"meeting reversed", 0.000005, true, 1},
                          {"apart reversed", 0.001, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbPolyline* p = MakeOpen({{0, 0}, {10, 0}});
        // The gap applies to both axes, so the distance is about 1.41 times it: 0.000007 when
        // meeting, 0.0014 when apart.
        const CGePoint near{10.0 + c.gap, c.gap};
        const CGePoint far{10, 10};
        ZvDbLine* line = c.reversed ? AddLine(far, near) : AddLine(near, far);
        EXPECT_EQ(JoinAsStep(*p, *line, c.reversed), c.gained);
        ASSERT_EQ(p->VertexCount(), 2 + c.gained);
        // The line's near end must be next to last either way. Meeting, there are 3 vertices and
        // this is the old end, now at near; apart, there are 4 and it is a new vertex.
        EXPECT_EQ(p->Vertex(p->VertexCount() - 2)->point, near);
        EXPECT_EQ(p->LastVertex()->point, far);
        EXPECT_EQ(line->start, c.reversed ? far : near);
        EXPECT_EQ(line->end, c.reversed ? near : far);
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        ASSERT_EQ(p->VertexCount(), 2);
        // Undo also has to bring back the place of the old end, which a meeting join had moved.
        EXPECT_EQ(p->LastVertex()->point, (CGePoint{10, 0}));
        EXPECT_EQ(line->start, c.reversed ? far : near);
    }
}

TEST_F(PlineJoin, ArcsJoinAsOneBulgeSegmentInEitherDirection)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        ZvDbPolyline* p = MakeOpen({{-5, 0}, {0, 0}});
        // A half circle from (0, 0) over (5, 5) to (10, 0), or drawn the other way round.
        ZvDbArc* arc = reversed ? entAddArc(*model, {5, 0}, 5.0, 0.0, std::numbers::pi)
                                : entAddArc(*model, {5, 0}, 5.0, std::numbers::pi, -std::numbers::pi);
        ASSERT_NE(arc, nullptr);
        Forget();
        // Copies the arc's geometry, to show that neither the join nor its undo turns the arc
        // round.
        const CGeArc before = *arc;
        // The arc meets the polyline at (0, 0), so only its far end becomes a new vertex.
        EXPECT_EQ(JoinAsStep(*p, *arc, reversed), 1);
        ASSERT_EQ(p->VertexCount(), 3);
        EXPECT_NEAR(p->LastVertex()->point.x, 10.0, 1e-9);
        CGePoint mid;
        // The bulge sits on the vertex where the segment starts. A wrong sign would put the middle
        // at (5, -5).
        ASSERT_TRUE(ZvVertex::GetArcMid(*p->Vertex(1), *p, mid));
        EXPECT_NEAR(mid.x, 5.0, 1e-9);
        EXPECT_NEAR(mid.y, 5.0, 1e-9);
        EXPECT_EQ(arc->sweep, before.sweep);
        EXPECT_EQ(arc->GetStartPoint(), before.GetStartPoint());
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(p->VertexCount(), 2);
        EXPECT_EQ(arc->sweep, before.sweep);
    }
}

TEST_F(PlineJoin, PolylinesJoinTheirVerticesWithTheirValues)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        ZvDbPolyline* p = MakeOpen({{0, 0}, {10, 0}});
        ZvDbPolyline* source = MakeOpen({{10, 0}, {10, 10}, {20, 10}});
        source->Vertex(0)->value = 0.5;
        // Turned round, the source runs from (20, 10) to (10, 0); joining it reversed must give
        // the same result as the plain case.
        if (reversed)
            source->Reverse();
        Forget();
        const int32_t sourceCount = source->VertexCount();
        EXPECT_EQ(JoinAsStep(*p, *source, reversed), 2);
        ASSERT_EQ(p->VertexCount(), 4);
        EXPECT_EQ(p->Vertex(1)->point, (CGePoint{10, 0}));
        // The target's old end takes over the value of the first joined segment; reversing twice
        // leaves it at 0.5.
        EXPECT_EQ(p->Vertex(1)->value, 0.5);
        EXPECT_EQ(p->LastVertex()->point, (CGePoint{20, 10}));
        EXPECT_EQ(source->VertexCount(), sourceCount);
        EXPECT_EQ(source->FirstVertex()->point, reversed ? (CGePoint{20, 10}) : (CGePoint{10, 0}));
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(p->VertexCount(), 2);
    }
}

TEST_F(PlineJoin, OtherEntitiesAndThePolylineItselfAreNotJoined)
{
    ZvDbPolyline* p = MakeOpen({{0, 0}, {10, 0}});
    ZvDbPoint* point = entAddPoint(*model, {10, 0});
    ASSERT_NE(point, nullptr);
    // The point lies exactly on the polyline's end, so its kind is the reason for the refusal, not
    // a distance.
    EXPECT_EQ(p->AppendEntity(*point, false), 0);
    EXPECT_EQ(p->AppendEntity(*p, false), 0);
    EXPECT_EQ(p->VertexCount(), 2);
}

TEST_F(PlineJoin, SplitsMakeEqualPartsEachReportedOnce)
{
    struct Case {
        const char* name;
        bool closed;
        int32_t parts;
        double partLength;
    };
    // The open path is 30 long, so two parts of 15 are cut at (10, 5). The closed one is 40 long;
    // three parts have their first cut inside a side, at about (10, 3.33).
    const Case cases[] = {{"open", false, 2, 15.0}, {"closed", true, 4, 10.0}, {"closed in three", true, 3, 40.0 / 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbPolyline* p = c.closed ? MakeOpen({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)
                                   : MakeOpen({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        ASSERT_TRUE(p->SetColor(0x000000FF));
        // Clears what the colour change reported, before the events are counted.
        Forget();
        drw.UndoManager().BeginGroup();
        int32_t count = -1;
        ZvDbPolyline* first = nullptr;
        ASSERT_TRUE(p->SplitIntoParts(c.parts, &count, &first));
        drw.UndoManager().EndGroup();
        EXPECT_EQ(count, c.parts);
        EXPECT_EQ(AddEvents(), static_cast<size_t>(c.parts));
        EXPECT_TRUE(drw.modified);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(p->VertexCount(), 4);
        std::vector<ZvDbPolyline*> made;
        // Walks to the end of the list, so the count below also shows that the parts stand
        // together there with nothing after them.
        for (ZvDbEntity* e = first; e; e = static_cast<ZvDbEntity*>(e->Next()))
            made.push_back(static_cast<ZvDbPolyline*>(e));
        ASSERT_EQ(made.size(), static_cast<size_t>(c.parts));
        for (ZvDbPolyline* part : made) {
            EXPECT_NEAR(part->Length(), c.partLength, 1e-9);
            EXPECT_EQ(part->Color(), 0x000000FFu);
            EXPECT_FALSE(part->IsPlineClosed());
        }
        EXPECT_EQ(made.front()->FirstVertex()->point, (CGePoint{0, 0}));
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        // Undo marks the parts deleted but leaves the objects in place, so these pointers can
        // still be read.
        for (ZvDbPolyline* part : made)
            EXPECT_TRUE(part->IsDeleted());
    }
    ZvDbPolyline* p = MakeOpen({{0, 0}, {10, 0}});
    int32_t count = -1;
    EXPECT_FALSE(p->SplitIntoParts(1, &count, nullptr));
    // A refused split sets the count to 0 instead of leaving the -1, and reports no event.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Seen().empty());
}

} // namespace
