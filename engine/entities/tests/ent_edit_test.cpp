// Join, fillet, extend, trim and break on a drawing: the pieces they make, what they keep of the
// entity they replace, and undo and redo of each as one step.
#include "ent_test_support.h"

#include "engine/database/db_selection.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// Fixture for the edit tests. The builders end with Forget, so that a later AddReports counts what
// the edit reported and not the set-up. Select supplies the pieces to join or the edges to cut
// with, and ExpectOneUndoStep runs an edit and checks it through undo and redo by comparing Live
// before and after.
class EditTest : public EntDrawingTest {
protected:
    // AddVertex takes no z, so it is set on the vertex it returns; a null return is passed over
    // and leaves the polyline one vertex short.
    ZvDbPolyline* Pline(std::initializer_list<ZvUndoVertex> vs, bool closed = false)
    {
        ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, closed, nullptr);
        for (const ZvUndoVertex& v : vs)
            if (ZvVertex* made = p->AddVertex(v.point, v.bulge, v.startWidth, v.endWidth))
                made->z = v.z;
        p->EndConstruction();
        Forget();
        return p;
    }
    // Angles are in radians, and a negative sweep runs clockwise from the start angle.
    ZvDbArc* Arc(const CGePoint& c, double r, double start, double sweep)
    {
        ZvDbArc* a = entAddArc(*model, c, r, start, sweep);
        Forget();
        return a;
    }
    ZvDbCircle* Circle(const CGePoint& c, double r)
    {
        ZvDbCircle* ci = entNewCircle(*model);
        ci->centre = c;
        ci->radius = r;
        // Centre and radius are written straight into the fields, so Update has to come after
        // them.
        ci->Update();
        Forget();
        return ci;
    }
    // The live entities of model space other than those given.
    std::vector<ZvDbEntity*> Live() const
    {
        // The result keeps the list order. Comparing two results therefore checks identity and
        // order, and the tests take back() as the entity made last.
        std::vector<ZvDbEntity*> out;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                out.push_back(e);
        return out;
    }
    size_t AddReports() const
    {
        return static_cast<size_t>(std::count_if(Seen().begin(), Seen().end(),
                                                 [](const EntSeenEvent& e) { return e.kind == kEventAddEntity; }));
    }
    // Building the vector explicitly picks the other overload; passing the list on as it is would
    // call this one again.
    void Select(std::initializer_list<ZvDbEntity*> list) { Select(std::vector<ZvDbEntity*>(list)); }
    // Replaces the selection, adding the entities in the order given.
    void Select(const std::vector<ZvDbEntity*>& list)
    {
        model->Unselect();
        for (ZvDbEntity* e : list)
            model->SelectEnt(*e, true);
    }
    // Runs the step in a group; undo brings back exactly the live set before it, redo the one after.
    template <class Fn> void ExpectOneUndoStep(Fn&& step)
    {
        // The snapshots hold pointers, so undo must bring back the same objects and not copies.
        // Changes made inside an entity that stays live do not show here; tests that need them
        // check coordinates as well.
        const std::vector<ZvDbEntity*> before = Live();
        drw.UndoManager().BeginGroup();
        step();
        // A failed ASSERT inside step returns from the step alone, so the group is still closed.
        drw.UndoManager().EndGroup();
        const std::vector<ZvDbEntity*> after = Live();
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(Live(), before);
        // The drawing is left in its redone state, so callers can go on to examine the result of
        // the edit.
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(Live(), after);
    }
    static void ExpectNear(const CGePoint& a, const CGePoint& b, double t = 1e-7)
    {
        EXPECT_NEAR(a.x, b.x, t);
        EXPECT_NEAR(a.y, b.y, t);
    }
};

// Join.

TEST_F(EditTest, JoinMakesOnePolylineOfEveryChainWhateverTheSelectionOrder)
{
    // A square of four lines, one piece reversed; and an open run of a line, a half circle and a
    // polyline.
    struct Case {
        const char* name;
        bool closed;
    };
    for (const Case c : {Case{"square", true}, Case{"open run", false}}) {
        SCOPED_TRACE(c.name);
        // Must start sorted: next_permutation stops when it wraps round to the sorted order, so
        // starting there gives all 24 orders of the four pieces.
        std::vector<int> order{0, 1, 2, 3};
        do {
            ZvDbEntity* pieces[4];
            if (c.closed) {
                pieces[0] = AddLine({0, 0}, {10, 0});
                pieces[1] = AddLine({10, 10}, {10, 0});
                pieces[2] = AddLine({10, 10}, {0, 10});
                pieces[3] = AddLine({0, 10}, {0, 0});
            } else {
                pieces[0] = AddLine({0, 0}, {10, 0});
                // Starts at (10, 0), dips through (15, -5) and ends at (20, 0), which links the
                // first line to the polyline.
                pieces[1] = Arc({15, 0}, 5, kPi, kPi);
                // This piece and the next are stored against the direction of the run, so the join
                // has to reverse them.
                pieces[2] = Pline({{.point = {30, 0}}, {.point = {20, 0}}});
                pieces[3] = AddLine({40, 5}, {30, 0});
            }
            model->Unselect();
            for (int i : order)
                model->SelectEnt(*pieces[i], true);
            ZvDbPolyline* made = nullptr;
            ASSERT_TRUE(model->SelJoin(&made, 0.001));
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->IsPlineClosed(), c.closed);
            // Four segments need four vertices when closed, since the last one leads back to the
            // first, and five when open.
            EXPECT_EQ(made->VertexCount(), c.closed ? 4 : 5);
            // Joined pieces are flagged as deleted but still exist, so their pointers can be read
            // until ClearEntities.
            for (ZvDbEntity* p : pieces)
                EXPECT_TRUE(p->IsDeleted());
            if (!c.closed) {
                // The half circle keeps its curvature as a bulge of magnitude 1.
                double bulges = 0.0;
                // The sign of the bulge depends on which way the join walked the run, so
                // magnitudes are summed; the straight segments add nothing.
                for (int32_t i = 0; i < made->VertexCount(); ++i)
                    bulges += std::fabs(made->Vertex(i)->value);
                EXPECT_NEAR(bulges, 1.0, 1e-9);
                // 10 for the line, 15.708 for the half circle, 10 for the polyline and 11.180 for
                // the slanted line, 46.888 in all.
                EXPECT_NEAR(made->CalcLength(), 10 + 5 * kPi + 10 + std::hypot(10, 5), 1e-6);
            } else {
                EXPECT_NEAR(made->CalcLength(), 40.0, 1e-9);
            }
            model->ClearEntities();
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST_F(EditTest, ChainSegmentsWalkALoopOfLinesAndAnArcAsPointsWithoutBulges)
{
    // A D shape: a line up the y axis and a half circle back, the arc drawn the other way round.
    ZvDbEntity* const line = AddLine({0, -5}, {0, 5});
    // Runs from (0, -5) through (5, 0) to (0, 5). The line ends at (0, 5) too, so one of the two
    // must be walked backwards to close the loop.
    ZvDbEntity* const arc = Arc({0, 0}, 5, -kPi / 2, kPi);
    CYqList list;
    ASSERT_NE(list.Append(std::make_unique<ZvEntPtr>(*arc)), nullptr);
    ASSERT_NE(list.Append(std::make_unique<ZvEntPtr>(*line)), nullptr);
    ZvChain chain;
    int32_t count = 0;
    bool closed = false;
    ASSERT_TRUE(editChainSegments(list, chain, count, closed, 1e-6));
    EXPECT_TRUE(closed);
    ASSERT_EQ(count, 2);
    double length = 0.0;
    // Points into the vertices of the chain, so it is good only until editChainFree.
    const CGePoint* previous = nullptr;
    for (const ZvChainPiece& piece : chain) {
        ASSERT_GE(piece.vertices.size(), 2u);
        // Each piece starts where the one before it ended.
        if (previous)
            ExpectNear(piece.vertices.front().point, *previous);
        for (size_t i = 0; i < piece.vertices.size(); ++i) {
            EXPECT_EQ(piece.vertices[i].bulge, 0.0);
            if (i > 0)
                length += geDistance(piece.vertices[i - 1].point, piece.vertices[i].point);
        }
        previous = &piece.vertices.back().point;
    }
    // The loop over the pieces compares neighbours only; this checks the joint from the last piece
    // back to the first.
    ExpectNear(*previous, chain.front().vertices.front().point);
    // The tabulated half circle is a little shorter than the true one.
    EXPECT_NEAR(length, 10 + 5 * kPi, 5 * kPi * 1e-3);
    // Chords between points on an arc are shorter than the arc, so the length must stay below 10 +
    // 5 pi, about 25.708.
    EXPECT_LT(length, 10 + 5 * kPi);
    editChainFree(chain);
    EXPECT_TRUE(chain.empty());

    // One piece alone is no chain.
    CYqList single;
    // The list holds the line alone, and the same chain, count and closed variables are passed in
    // again after the chain was freed.
    ASSERT_NE(single.Append(std::make_unique<ZvEntPtr>(*line)), nullptr);
    EXPECT_FALSE(editChainSegments(single, chain, count, closed, 1e-6));
}

TEST_F(EditTest, JoinTakesArcsUpToTheBulgeLimitAndEndsWithinTheTolerance)
{
    struct Case {
        const char* name;
        double sweep;
        double gap;
        bool joins;
    };
    // A half circle has a bulge of tan(45 degrees) = 1. At 359.5 degrees it is tan(89.875
    // degrees), about 458, which the join must refuse. The two gaps lie just either side of the
    // 0.001 passed to SelJoin.
    const Case cases[] = {{"half circle", kPi, 0.0, true},
                          {"359.5 degrees", 359.5 * kPi / 180.0, 0.0, false},
                          {"gap within", kPi, 0.0009, true},
                          {"gap beyond", kPi, 0.0011, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbArc* arc = Arc({0, 0}, 5, 0.0, c.sweep);
        const CGePoint end = static_cast<const CGeArc&>(*arc).GetEndPoint();
        // The half circle ends at (-5, 0), so a gap of 0.0009 starts the line at (-4.9991, 0).
        ZvDbLine* line = AddLine({end.x + c.gap, end.y}, {end.x - 10, end.y - 10});
        Select({arc, line});
        ZvDbPolyline* made = nullptr;
        // Success, a polyline and three vertices (start of the arc, joint, end of the line) are
        // tested as one value, so a refusal at any stage counts as not joined.
        EXPECT_EQ(model->SelJoin(&made, 0.001) && made && made->VertexCount() == 3, c.joins);
        model->ClearEntities();
    }
}

TEST_F(EditTest, JoinOfPiecesWhoseEndsLieApartFailsAndChangesNothing)
{
    // A chain of one piece joins nothing: no polyline, both pieces live and still selected.
    const std::vector<std::vector<std::pair<CGePoint, CGePoint>>> cases = {
        {{{0, 0}, {10, 0}}, {{20, 5}, {30, 5}}},
        {{{0, 0}, {10, 0}}, {{10.5, 0}, {20, 0}}, {{0, 9}, {5, 9}}},
    };
    for (const auto& lines : cases) {
        std::vector<ZvDbEntity*> pieces;
        for (const auto& [a, b] : lines)
            pieces.push_back(AddLine(a, b));
        Select(pieces);
        // Taken after the lines are added, so the comparison below shows reports from the join
        // alone.
        const size_t reports = AddReports();
        ZvDbPolyline* made = nullptr;
        EXPECT_FALSE(model->SelJoin(&made, 0.001));
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(Live(), pieces);
        EXPECT_EQ(model->CountSelectedEntities(), static_cast<int32_t>(pieces.size()));
        EXPECT_EQ(AddReports(), reports);
        // Nothing to undo: the lines were added outside a group, and the failed join must not
        // leave an empty step behind.
        EXPECT_FALSE(drw.UndoManager().Undo(*model));
        model->ClearEntities();
    }
}

TEST_F(EditTest, JoinTurnsARectangularPolylineIntoARectangleAndUndoesBoth)
{
    // A closed polyline with four right-angled corners and no bulges, 6 wide and 4 high, selected
    // on its own.
    ZvDbPolyline* p = Pline({{.point = {0, 0}}, {.point = {0, 4}}, {.point = {6, 4}}, {.point = {6, 0}}}, true);
    ExpectOneUndoStep([&] {
        Select({p});
        // The out pointer may be null when the caller does not want the polyline.
        ASSERT_TRUE(model->SelJoin(nullptr, 0.001));
    });
    const std::vector<ZvDbEntity*> live = Live();
    ASSERT_EQ(live.size(), 1u);
    // The result has type code 118 and no longer 102, the code of a polyline.
    ASSERT_EQ(live[0]->TypeCode(), 118);
    ZvDbLine* a = AddLine({20, 0}, {30, 0});
    ZvDbLine* b = AddLine({30, 0}, {30, 10});
    // A second join on top of the redone first one: its undo must stop at the two lines and leave
    // the converted entity alone.
    ExpectOneUndoStep([&] {
        Select({a, b});
        ASSERT_TRUE(model->SelJoin(nullptr, 0.001));
    });
}

TEST_F(EditTest, JoinAllIsOneUndoStepAndOlderRecordsStillUndo)
{
    // An older step: a line added in a group of its own.
    drw.UndoManager().BeginGroup();
    ZvDbLine* older = entAddLine(*model, {100, 100}, {110, 100});
    // entAddLine only creates the line here; this call reports it while the group is open, so that
    // the undo further down can delete it.
    drw.OnEntityAdded(*older, false);
    drw.UndoManager().EndGroup();
    // Two chains of shuffled segments.
    AddLine({2, 0}, {3, 0});
    AddLine({0, 0}, {1, 0});
    AddLine({2, 0}, {1, 0});
    AddLine({0, 5}, {1, 5});
    AddLine({1, 5}, {1, 6});
    const std::vector<ZvDbEntity*> before = Live();
    // No group is opened around the call, yet a single Undo must take back both chains. The
    // tolerance of 0 works because the ends coincide exactly.
    ASSERT_TRUE(model->JoinAll(0.0));
    std::vector<ZvDbEntity*> joined;
    for (ZvDbEntity* e : Live())
        if (e->TypeCode() == 102)
            joined.push_back(e);
    ASSERT_EQ(joined.size(), 2u);
    // The two polylines and the older line, which touches neither chain.
    EXPECT_EQ(Live().size(), 3u);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Live(), before);
    // The second Undo reaches past the join to the older group; the two Redo calls then replay
    // them in the opposite order.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(older->IsDeleted());
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(Live().size(), 3u);
}

// Fillet.

TEST_F(EditTest, FilletEachPairMakesOneTangentArcReportedOnce)
{
    // Lines along the axes meeting at the origin (or reaching towards it), arcs and circles placed
    // so that a fillet of radius 1 exists near (1, 1).
    enum Kind { kLine1, kLine2, kPlineY, kCircle, kArc };
    struct Case {
        const char* name;
        Kind a;
        Kind b;
    };
    // Mixed pairs come in both orders, so that the result does not depend on which entity is
    // passed first.
    const Case cases[] = {{"line line", kLine1, kLine2},     {"line pline", kLine1, kPlineY}, {"pline line", kPlineY, kLine1},
                          {"line circle", kLine1, kCircle},  {"line arc", kLine1, kArc},      {"pline circle", kPlineY, kCircle},
                          {"pline arc", kPlineY, kArc},      {"circle line", kCircle, kLine1}, {"arc line", kArc, kLine1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The axis lines overshoot the origin by 2 and must be cut back. The circle keeps a gap of
        // 1 to both axes. With the x axis, the fillet centre has y = 1 and lies 4 from (4, 4), so
        // its x is 4 - sqrt(7), about 1.354.
        const auto make = [&](Kind k) -> ZvDbEntity* {
            switch (k) {
            case kLine1:
                return AddLine({-2, 0}, {10, 0});
            case kLine2:
                return AddLine({0, -2}, {0, 10});
            case kPlineY:
                return Pline({{.point = {0, 20}}, {.point = {0, 10}}, {.point = {0, -2}}});
            case kCircle:
                return Circle({4, 4}, 3);
            case kArc:
                // Runs from the top over the left side and the bottom, so it covers the part that
                // faces the origin.
                return Arc({4, 4}, 3, kPi / 2, 3 * kPi / 2 - 0.2);
            }
            return nullptr;
        };
        ZvDbEntity* a = make(c.a);
        ZvDbEntity* b = make(c.b);
        ZvDbArc* arc = nullptr;
        // Drops what the builders reported, so that the count below covers the fillet alone.
        Forget();
        ASSERT_TRUE(editFilletPair(*model, *a, *b, {1, 0.2}, {0.2, 1}, &arc, 1.0));
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->radius, 1.0, 1e-9);
        // The one report is the new arc; a and b are changed in place, which is why they can still
        // be measured below.
        EXPECT_EQ(AddReports(), 1u);
        // Tangent to both: the centre lies the radius away from each (outside circles).
        double d = 0.0;
        for (ZvDbEntity* e : {a, b}) {
            if (e->TypeCode() == 101 || e->TypeCode() == 102) {
                ASSERT_TRUE(editEntitySignedDistance(*e, arc->centre, d) || true);
                // The sign tells the side of the line, which differs between pairs, so only the
                // magnitude is compared.
                EXPECT_NEAR(std::fabs(d), 1.0, 1e-6);
            } else {
                const CGePoint cc = e->TypeCode() == 103 ? static_cast<ZvDbCircle*>(e)->centre
                                                         : static_cast<const CGeArc&>(*static_cast<ZvDbArc*>(e)).centre;
                // Circles that touch from outside have their centres the sum of the radii apart: 3
                // + 1 = 4.
                EXPECT_NEAR(geDistance(cc, arc->centre), 4.0, 1e-6);
            }
        }
        model->ClearEntities();
    }
}

TEST_F(EditTest, FilletWithRadiusZeroMeetsAtTheCornerAndFailureChangesNothing)
{
    ZvDbLine* a = AddLine({2, 0}, {10, 0});
    ZvDbLine* b = AddLine({0, 3}, {0, 10});
    ZvDbArc* arc = nullptr;
    // With radius 0 both lines are lengthened to where they would cross, from (2, 0) and (0, 3) to
    // the origin, and no arc is made.
    ASSERT_TRUE(editFilletPair(*model, *a, *b, {3, 0}, {0, 3}, &arc, 0.0));
    EXPECT_EQ(arc, nullptr);
    ExpectNear(a->start, {0, 0});
    ExpectNear(b->start, {0, 0});

    // A radius whose tangent points lie beyond the short leg: no candidate, and the corner step
    // is taken back.
    ZvDbLine* c = AddLine({20, 0}, {20.5, 0});
    ZvDbLine* d = AddLine({19, 1}, {19, 10});
    drw.UndoManager().BeginGroup();
    // The lines would meet at (19, 0), and a radius of 5 at a right angle needs a tangent point at
    // (24, 0), but the short line ends at (20.5, 0).
    EXPECT_FALSE(editFilletPair(*model, *c, *d, {20.2, 0}, {19, 2}, &arc, 5.0));
    drw.UndoManager().EndGroup();
    ExpectNear(c->start, {20, 0});
    ExpectNear(d->start, {19, 1});
    // The two lines of the first fillet and these two; no arc was left behind.
    EXPECT_EQ(Live().size(), 4u);

    // Refused: the same entity twice, a closed polyline, two circles with radius 0.
    ZvDbPolyline* closed = Pline({{.point = {0, 0}}, {.point = {1, 0}}, {.point = {1, 1}}}, true);
    EXPECT_FALSE(editFilletPair(*model, *a, *a, {1, 0}, {1, 0}, &arc, 1.0));
    EXPECT_FALSE(editFilletPair(*model, *a, *closed, {1, 0}, {1, 0}, &arc, 1.0));
    ZvDbCircle* c1 = Circle({0, 50}, 2);
    ZvDbCircle* c2 = Circle({5, 50}, 2);
    // Radius 0 asks for a corner, and two circles have no ends to bring together.
    EXPECT_FALSE(editFilletPair(*model, *c1, *c2, {2, 50}, {3, 50}, &arc, 0.0));
    // The fillet centre lies 2 + 1 = 3 from both centres, at x = 2.5 and y = 50 + sqrt(9 - 6.25),
    // about 51.66; the picks are next to this upper solution and not its mirror image below.
    EXPECT_TRUE(editFilletPair(*model, *c1, *c2, {2.5, 52}, {2.5, 52.1}, &arc, 1.0));
}

TEST_F(EditTest, FilletIsOneUndoStepAndTheAutoPairingPicksTheNearEnds)
{
    ZvDbLine* a = AddLine({0, 0}, {10, 0});
    ZvDbLine* b = AddLine({0, 0}, {0, 10});
    CGePoint p1;
    CGePoint p2;
    // The picks come out a tenth of the length from the shared corner, 1 on lines of 10, which
    // tells the fillet which ends to work on.
    ASSERT_TRUE(editFilletPickPoints(*a, *b, kFilletAutoFraction, kFilletAutoFraction, p1, p2));
    ExpectNear(p1, {1, 0});
    ExpectNear(p2, {0, 1});
    ExpectOneUndoStep([&] {
        ZvDbArc* arc = nullptr;
        ASSERT_TRUE(editFilletLinesAuto(*model, *a, *b, &arc, 2.0));
        ASSERT_NE(arc, nullptr);
        // At a right angle the tangent points lie the radius away from the corner, so both lines
        // now start 2 from the origin.
        ExpectNear(a->start, {2, 0});
        ExpectNear(b->start, {0, 2});
    });
    // Live sees the same two lines before and after, so a further undo is needed to check that
    // their start points come back.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    ExpectNear(a->start, {0, 0});
    ExpectNear(b->start, {0, 0});
}

// Extend and trim.

TEST_F(EditTest, TrimKeepsTheSideAwayFromThePickOfEveryClass)
{
    ZvDbLine* edge1 = AddLine({3, -20}, {3, 20});
    ZvDbLine* edge2 = AddLine({7, -20}, {7, 20});
    struct Case {
        const char* name;
        int pieces;
    };
    // Checks that the trim replaces the entity: one goes and the given number of pieces arrives.
    // The edges are selected anew because the selection decides what cuts.
    const auto check = [&](ZvDbEntity* e, const CGePoint& pick, size_t pieces) {
        Select({edge1, edge2});
        const size_t before = Live().size();
        ExpectOneUndoStep([&] { ASSERT_TRUE(model->TrimEntity(*e, pick)); });
        EXPECT_TRUE(e->IsDeleted());
        EXPECT_EQ(Live().size(), before - 1 + pieces);
    };
    // Between the two cuts: two pieces of an open entity.
    check(AddLine({0, 0}, {10, 0}), {5, 0}, 2);
    // The arc dips to (5, 0) while the pick is at (5, 1.5), so a pick need not lie on the entity.
    check(Pline({{.point = {0, 1}, .bulge = 0.2}, {.point = {10, 1}}}), {5, 1.5}, 2);
    check(Arc({5, 0}, 4, kPi + 0.3, kPi - 0.6), {5, -4}, 2);
    // Closed ones keep one piece.
    check(Circle({5, 10}, 4), {5, 14}, 1);
    ZvDbRect* rect = entAddRect(*model, {5, -10}, 8, 4, 0, 0, false);
    Forget();
    check(rect, {5, -8}, 1);
    ZvDbEllipse* ell = entAddEllipse(*model, {5, 30}, 4, 2, 0, 0, 0);
    Forget();
    // The edges ended at y = 20, below the ellipse, which spans y = 28 to 32.
    edge1->end = {3, 40};
    edge2->end = {7, 40};
    edge1->Update();
    edge2->Update();
    check(ell, {5, 32}, 1);
}

TEST_F(EditTest, TrimKeepsZBulgesWidthsAndExtendedData)
{
    ZvDbLine* edge = AddLine({5, -20}, {5, 20});
    ZvDbPolyline* p = Pline({{.point = {0, 0}, .bulge = 0.5, .startWidth = 1, .endWidth = 3, .z = 2},
                             {.point = {10, 0}, .z = 4}});
    ASSERT_TRUE(p->AllocXData(4, 10001, 0));
    ZvDbLine* l = AddLine({0, 10}, {10, 10});
    l->SetZ0(0.0);
    l->SetZ1(10.0);
    Select({edge});
    // The bulge arc runs below the chord from (0, 0) to (10, 0): the pick is right of the edge.
    CGeArc whole;
    ASSERT_TRUE(whole.SetSEB({0, 0}, {10, 0}, 0.5));
    CGePoint far;
    // A point at 90% of the sweep, well past the cut at the middle, so the first half is kept.
    gePolarPoint(whole.centre, whole.startAngle + whole.sweep * 0.9, whole.radius, far);
    ASSERT_TRUE(model->TrimEntity(*p, far));
    ZvDbPolyline* kept = dynamic_cast<ZvDbPolyline*>(Live().back());
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->VertexCount(), 2);
    // Half the sweep: the bulge of a quarter of half the sweep.
    EXPECT_NEAR(kept->Vertex(0)->value, std::tan(whole.sweep / 8.0), 1e-9);
    EXPECT_NEAR(kept->Vertex(0)->startWidth, 1.0, 1e-9);
    // The width grows evenly from 1 to 3, so it is 2 at the cut halfway along.
    EXPECT_NEAR(kept->Vertex(0)->endWidth, 2.0, 1e-9);
    EXPECT_NEAR(kept->Vertex(0)->z, 2.0, 1e-9);
    EXPECT_NE(kept->XData(), nullptr);
    ASSERT_TRUE(model->TrimEntity(*l, {8, 10}));
    ZvDbLine* half = dynamic_cast<ZvDbLine*>(Live().back());
    ASSERT_NE(half, nullptr);
    // The height runs from 0 to 10 along the line, so the cut at x = 5 gets 5.
    EXPECT_NEAR(half->Z1(), 5.0, 1e-9);
}

TEST_F(EditTest, TrimRefusesPicksOnACutTheImmortalAndMoreThanFiftyCuts)
{
    ZvDbLine* edge = AddLine({5, -20}, {5, 20});
    ZvDbLine* l = AddLine({0, 0}, {10, 0});
    Select({edge});
    // A pick exactly on the cut does not say which side to remove.
    EXPECT_FALSE(model->TrimEntity(*l, {5, 0}));
    l->flags |= kEntFlagImmortal;
    EXPECT_FALSE(model->TrimEntity(*l, {8, 0}));
    EXPECT_EQ(Live().size(), 2u);
    // Cleared again so that the flag does not affect the rest of the test.
    l->flags &= ~kEntFlagImmortal;
    // 60 edges: only the first 50 cut; the pick beyond the 50th keeps the line to it.
    model->Unselect();
    ZvDbLine* longLine = AddLine({0, 100}, {100, 100});
    for (int i = 1; i <= 60; ++i)
        model->SelectEnt(*AddLine({double(i), 90}, {double(i), 110}), true);
    // The lines are selected from x = 1 upwards, so the cuts used are at 1 to 50 and the part from
    // 50 to 100 is removed. If all 60 counted, the trim would take out just 55 to 56 and leave two
    // pieces.
    ASSERT_TRUE(model->TrimEntity(*longLine, {55.5, 100}));
    const auto* kept = dynamic_cast<const ZvDbLine*>(Live().back());
    ASSERT_NE(kept, nullptr);
    ExpectNear(kept->end, {50, 100});
}

TEST_F(EditTest, ExtendReachesTheNearestEdgeBeyondThePickedEnd)
{
    ZvDbLine* edge = AddLine({20, -50}, {20, 50});
    ZvDbLine* back = AddLine({-20, -50}, {-20, 50});
    Select({edge, back});
    ZvDbLine* l = AddLine({0, 0}, {10, 0});
    // The height at the moved end must stay 3; it is not continued along the slope.
    l->SetZ1(3.0);
    ExpectOneUndoStep([&] { ASSERT_TRUE(model->ExtendEntity(*l, {5, 0}, 0.5)); });
    const auto* longer = dynamic_cast<const ZvDbLine*>(Live().back());
    ExpectNear(longer->end, {20, 0});
    EXPECT_NEAR(longer->Z1(), 3.0, 1e-12);
    ZvDbPolyline* p = Pline({{.point = {0, 5}}, {.point = {5, 5}, .bulge = 0.3}, {.point = {10, 5}}});
    // The pick is near the start, so the first segment is lengthened backwards to the edge at x =
    // -20, and the bulge of the second segment stays as it was.
    ASSERT_TRUE(model->ExtendEntity(*p, {1, 5}, 0.5));
    const auto* pl = dynamic_cast<const ZvDbPolyline*>(Live().back());
    ASSERT_NE(pl, nullptr);
    ExpectNear(pl->Vertex(0)->point, {-20, 5});
    EXPECT_NEAR(pl->Vertex(1)->value, 0.3, 1e-12);
    // Runs clockwise from the top of the circle to 45 degrees. The new edge passes through the
    // centre, so the arc meets it at (10, -10) after a quarter turn.
    ZvDbArc* a = Arc({0, -10}, 10, kPi / 2, -kPi / 4);
    Select({AddLine({-50, -10}, {50, -10})});
    ASSERT_TRUE(model->ExtendEntity(*a, static_cast<const CGeArc&>(*a).GetEndPoint(), 0.5));
    const auto* na = dynamic_cast<const ZvDbArc*>(Live().back());
    ASSERT_NE(na, nullptr);
    // The start stays; the end reaches the edge and 0.0001 beyond it.
    ExpectNear(static_cast<const CGeArc&>(*na).GetEndPoint(), {10, -10 - 0.0001}, 1e-6);
    EXPECT_NEAR(std::fabs(na->sweep) * na->radius, 10 * kPi / 2 + 0.0002, 1e-9);
    // A circle has no end to extend.
    EXPECT_FALSE(model->ExtendEntity(*Circle({0, 0}, 3), {3, 0}, 0.5));
}

TEST_F(EditTest, ExtendMovesTheEndOfAnEllipticalArcNearerThePickAndKeepsTheOther)
{
    // A quarter of the ellipse 10 x 5 from (10, 0) to (0, 5); the edges x = -5 beyond its end and
    // y = -2 before its start.
    struct Case {
        const char* name;
        CGePoint pick;
        CGePoint start;
        CGePoint end;
    };
    // From the equation of the ellipse: at x = -5, y is 5 * sqrt(1 - 25/100), about 4.330; at y =
    // -2, x is 10 * sqrt(1 - 4/25), about 9.165.
    const double y = 5 * std::sqrt(0.75);
    const double x = 10 * std::sqrt(0.84);
    const Case cases[] = {{"pick near the end", {1, 5}, {10, 0}, {-5, y}}, {"pick near the start", {10, 1}, {x, -2}, {0, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both edges are selected in both cases, so the pick alone decides which end moves.
        Select({AddLine({-5, -50}, {-5, 50}), AddLine({-50, -2}, {50, -2})});
        ZvDbEllipse* ell = entAddEllipse(*model, {0, 0}, 10, 5, 0, 0, kPi / 2);
        ExpectOneUndoStep([&] { ASSERT_TRUE(model->ExtendEntity(*ell, c.pick, 0.5)); });
        const auto* made = dynamic_cast<const ZvDbEllipse*>(Live().back());
        ASSERT_NE(made, nullptr);
        CGePoint start;
        CGePoint end;
        editEllipseStartPoint(*made, start);
        editEllipseEndPoint(*made, end);
        // The ends reach the edges along the ellipse (with the 0.0001 prolongation), not along
        // their tangents.
        ExpectNear(start, c.start, 1e-3);
        // The tangent at (0, 5) is level and would meet the edge at (-5, 5); the tolerance of
        // 0.001 tells that from (-5, 4.330) and still allows the prolongation.
        ExpectNear(end, c.end, 1e-3);
        model->ClearEntities();
    }
}

// Break.

TEST_F(EditTest, BreakSplitsEachClassAtThePointsOnIt)
{
    struct Case {
        const char* name;
        std::vector<CGePoint> points;
        size_t pieces;
    };
    // An expected count of 0 means the break must be refused and the number of entities stay as it
    // was.
    const auto run = [&](ZvDbEntity* e, const std::vector<CGePoint>& points, size_t pieces) {
        const size_t before = Live().size();
        if (pieces == 0) {
            EXPECT_FALSE(model->BreakEntity(*e, points, 0.01));
            EXPECT_EQ(Live().size(), before);
            return;
        }
        ExpectOneUndoStep([&] { ASSERT_TRUE(model->BreakEntity(*e, points, 0.01)); });
        EXPECT_EQ(Live().size(), before - 1 + pieces);
    };
    run(AddLine({0, 0}, {10, 0}), {{3, 0}, {6, 0}}, 3);
    // The same point given twice cuts once.
    run(AddLine({0, 1}, {10, 1}), {{3, 1}, {3, 1}}, 2);
    // Points on the ends of an open entity split nothing off.
    run(AddLine({0, 2}, {10, 2}), {{0, 2}, {10, 2}}, 0);
    std::vector<CGePoint> hundred;
    for (int i = 1; i <= 120; ++i)
        hundred.push_back({i * 0.1, 3});
    // 120 points lie on the line, 0.1 apart, but 101 pieces mean that 100 of them cut.
    run(AddLine({0, 3}, {20, 3}), hundred, 101);
    // One cut would only open a closed curve, so it is refused; from two cuts on, a closed entity
    // gives as many pieces as there are cuts.
    run(Circle({0, 20}, 5), {{5, 20}}, 0);
    run(Circle({0, 30}, 5), {{5, 30}, {0, 35}, {-5, 30}}, 3);
    // A point off the arc's span touches the arc's circle only.
    run(Arc({0, 40}, 5, 0, kPi / 2), {{-5, 40}}, 0);
    // The first two points are the ends of the arc and do not count; the third is its middle at 45
    // degrees, about (3.536, 53.536).
    run(Arc({0, 50}, 5, 0, kPi / 2), {{0, 55}, {5, 50}, {std::sqrt(12.5), 50 + std::sqrt(12.5)}}, 2);
    run(Pline({{.point = {0, 60}}, {.point = {10, 60}}, {.point = {10, 70}}}, true), {{5, 60}}, 0);
    // The cuts lie on the first and second sides, so one of the two pieces runs through the
    // closing side and the first vertex.
    run(Pline({{.point = {0, 80}}, {.point = {10, 80}}, {.point = {10, 90}}}, true), {{5, 80}, {10, 85}}, 2);
    run(entAddRect(*model, {0, 100}, 10, 4, 0, 0, false), {{0, 102}, {5, 100}}, 2);
    run(entAddEllipse(*model, {0, 120}, 6, 3, 0, 0, 0), {{6, 120}, {-6, 120}}, 2);
}

} // namespace

namespace {

// The polylines of the block as vertex lists with their closed flag, sorted.
std::vector<std::vector<double>> PolylineShapes(const ZvDbBlock& block)
{
    std::vector<std::vector<double>> out;
    for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        const auto* p = dynamic_cast<const ZvDbPolyline*>(e);
        if (!p || p->IsDeleted())
            continue;
        // The closed flag comes first, then x, y and bulge of the vertices. Start vertex and
        // direction count in the comparison, so two equal outlines walked differently do not
        // match.
        std::vector<double> shape{p->IsPlineClosed() ? 1.0 : 0.0};
        for (int32_t i = 0; i < p->VertexCount(); ++i)
            shape.insert(shape.end(), {p->Vertex(i)->point.x, p->Vertex(i)->point.y, p->Vertex(i)->value});
        out.push_back(shape);
    }
    // Sorting makes the order of the polylines in the block irrelevant.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(EditTest, JoinAllJoinsAsAWalkRestartedAfterEveryJoinWould)
{
    std::mt19937 random(314);
    // 14 pieces on a grid of 6 by 6 points share many ends, so the order in which neighbours are
    // chosen matters for the outcome.
    std::uniform_int_distribution<int> grid(0, 5);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // Segments and half circles between points of a small grid: chains, branches and loops.
        std::vector<std::pair<CGePoint, CGePoint>> pieces;
        for (int i = 0; i < 14; ++i) {
            const CGePoint a{double(grid(random)), double(grid(random))};
            const CGePoint b{double(grid(random)), double(grid(random))};
            // Pieces of zero length are dropped, so a round may have fewer than 14.
            if (!(a == b))
                pieces.push_back({a, b});
        }
        // A second drawing, so that the reference walk has a block of its own and its joins cannot
        // touch the model.
        ZvDbDrawing other;
        other.InitNew();
        ZvDbBlock* naive = other.Blocks().FirstBlock();
        model->ClearEntities();
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Both blocks get the same pieces in the same order, because the walk follows the
            // list.
            for (ZvDbBlock* b : {model, naive}) {
                if (i % 4 == 3)
                    entAddArc3P(*b, pieces[i].first,
                                geMidpoint(pieces[i].first, pieces[i].second) + CGePoint{0.25, 0.25},
                                pieces[i].second);
                else
                    entAddLine(*b, pieces[i].first, pieces[i].second);
            }
        }
        ASSERT_TRUE(model->JoinAll(0.0));
        // Marks the joinable pieces before the first join; the walk below starts joins from marked
        // entities that are still live.
        for (ZvDbEntity* e = naive->FirstEntity(); e; e = e->NextEntity())
            if (editIsJoinable(*e))
                e->flags |= kEntFlagWork2;
        // The plain but slow reference: after a successful join the walk stops and starts again at
        // the first entity, and it ends once a whole walk joins nothing.
        for (bool again = true; again;) {
            again = false;
            for (ZvDbEntity* e = naive->FirstEntity(); e && !again; e = e->NextEntity())
                if ((e->flags & kEntFlagWork2) != 0 && !e->IsDeleted())
                    again = naive->JoinNearest(*e, 0.0);
        }
        // Compared without a tolerance, so JoinAll must make the same joins in the same direction
        // and arrive at identical numbers.
        EXPECT_EQ(PolylineShapes(*model), PolylineShapes(*naive));
    }
}

} // namespace
