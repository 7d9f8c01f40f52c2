// Polyline editing: vertex search, reversing and the start vertex, duplicate removal, closing,
// thinning, regular polygons, arrows and rectangles, vertex insertion, corner fillets and the
// two-line fillet construction.
#include "ent_test_support.h"

#include "engine/base/yqxmltran.h"
#include "engine/entities/ent_fillet.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace {

// Exercises polyline editing by building small polylines in a scratch drawing, applying an
// operation and comparing vertices, length, area or closed state with worked values. The fixture
// supplies the cycle: Make builds and clears what construction recorded, Of takes a snapshot,
// ExpectVertices compares, and Step with UndoStep wraps a change in one undo group and takes it
// back. Some operations take no arguments for their tolerance, radius or target vertex and read
// them from the shared apiState(), so a test must set these before the call and put the tolerance
// or radius back afterwards.
struct PlEditV {
    double x;
    double y;
    double value = 0.0;
    double w0 = 0.0;
    double w1 = 0.0;
};

// Holds the helpers shared by the polyline tests on top of the drawing fixture. Tests store the
// raw address of a vertex in wndGripMenuVertex, so the destructor zeroes it; otherwise the next
// test would start with the address of a vertex from this test's drawing.
class PlineEdit : public EntDrawingTest {
protected:
    ~PlineEdit() override { apiState().wndGripMenuVertex = 0; }

    // Builds a polyline from plain records. Forget runs last, so later checks of drw.modified or
    // SeenProps see the edit under test and not the construction. The null check is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value.
    ZvDbPolyline* Make(int32_t fit, bool closed, const std::vector<PlEditV>& points)
    {
        ZvDbPolyline* p = entAddPolyline(*model, fit, closed, nullptr);
        EXPECT_NE(p, nullptr);
        for (const PlEditV& v : points)
            p->AddVertex({v.x, v.y}, v.value, v.w0, v.w1);
        p->EndConstruction();
        Forget();
        return p;
    }

    // Copies the vertex data by value, so a snapshot taken before an edit stays usable after
    // vertices are removed or reordered. It leaves out z, which a test has to check by itself.
    static std::vector<PlEditV> Of(const ZvDbPolyline& p)
    {
        std::vector<PlEditV> out;
        for (int32_t i = 0; i < p.VertexCount(); ++i) {
            const ZvVertex* v = p.Vertex(i);
            out.push_back({v->point.x, v->point.y, v->value, v->startWidth, v->endWidth});
        }
        return out;
    }

    static void ExpectVertices(const ZvDbPolyline& p, const std::vector<PlEditV>& want)
    {
        const std::vector<PlEditV> got = Of(p);
        // A size mismatch leaves only this helper, which keeps the loop below from indexing past
        // the shorter list; the calling test carries on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
            EXPECT_NEAR(got[i].value, want[i].value, 1e-9);
            EXPECT_NEAR(got[i].w0, want[i].w0, 1e-9);
            EXPECT_NEAR(got[i].w1, want[i].w1, 1e-9);
        }
    }

    // Puts whatever the change records into one undo group, so a single UndoStep has to bring back
    // the state before it, however many vertices were touched.
    void Step(const std::function<void()>& change)
    {
        drw.UndoManager().BeginGroup();
        change();
        drw.UndoManager().EndGroup();
    }

    bool UndoStep() { return drw.UndoManager().Undo(*model); }
};

TEST_F(PlineEdit, VertexSearchIsStrictlyInsideTheSquare)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {5, 0}, {5, 5}});
    ZvVertex* found = nullptr;
    // The point is exactly 1.0 away from (5, 0) in x, which does not count as a hit; the next one,
    // 0.5 away on both axes, does.
    EXPECT_FALSE(p->FindVertexAt({4, 0}, &found, 1.0));
    EXPECT_TRUE(p->FindVertexAt({4.5, 0.5}, &found, 1.0));
    EXPECT_EQ(found, p->Vertex(1));
}

TEST_F(PlineEdit, ReversingAnOpenBulgePolylineTwiceGivesItBack)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0, 1.0}, {2, 0}, {4, 0}});
    p->Reverse();
    // The value belongs to the segment that starts at its vertex. The half circle from (0, 0) to
    // (2, 0) now runs from (2, 0) to (0, 0), so its value moves to the middle vertex and changes
    // sign with the direction.
    ExpectVertices(*p, {{4, 0}, {2, 0, -1.0}, {0, 0}});
    p->Reverse();
    ExpectVertices(*p, {{0, 0, 1.0}, {2, 0}, {4, 0}});
}

TEST_F(PlineEdit, ReversalKeepsTheCurveAndSwapsWidthsForEveryKind)
{
    struct Case {
        const char* name;
        int32_t fit;
        bool closed;
    };
    const Case cases[] = {{"open bulge", kPlineFitBulge, false},
                          {"closed bulge", kPlineFitBulge, true},
                          {"closed rounded", kPlineFitRound, true},
                          {"open linear-quadratic", kPlineFitLinQuad, false}};
    // The fixed seed gives the same shapes on each run, so a failure can be reproduced from the
    // case name.
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    std::uniform_real_distribution<double> value(-0.9, 0.9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 20; ++round) {
            std::vector<PlEditV> points;
            for (int i = 0; i < 6; ++i) {
                // Only the bulge kind gets signed values, where the sign picks the side of the
                // arc; the other kinds get magnitudes.
                const double v = c.fit == kPlineFitBulge ? value(rng) : std::fabs(value(rng));
                points.push_back({coord(rng), coord(rng), v, 0.1 * i, 0.1 * i + 0.05});
            }
            // No segment leaves the last vertex of an open polyline, so a value there would belong
            // to nothing and could not follow a segment through the reversal.
            if (!c.closed)
                points.back().value = 0.0;
            ZvDbPolyline* p = Make(c.fit, c.closed, points);
            // Despite its name the variable holds the curve's length, which reversing must not
            // change.
            const double area = p->CalcLength();
            const std::vector<PlEditV> before = Of(*p);
            p->Reverse();
            const std::vector<PlEditV> after = Of(*p);
            // The corner values of the rounded kinds stay with their vertices; the segments'
            // widths come from the segment that now starts at the vertex, ends exchanged.
            const size_t n = before.size();
            for (size_t k = 0; k < n; ++k) {
                const size_t j = n - 1 - k;
                EXPECT_EQ(after[k].x, before[j].x);
                if (c.fit != kPlineFitBulge) {
                    EXPECT_EQ(after[k].value, before[j].value);
                }
                // With six vertices, k = 0 gives j = 5: the new first segment is the old one from
                // 4 to 5, whose widths 0.4 and 0.45 must come back as 0.45 and 0.4. For j = 0
                // there is no preceding index, so the last vertex's widths are not compared.
                if (j > 0) {
                    EXPECT_EQ(after[k].w0, before[j - 1].w1);
                    EXPECT_EQ(after[k].w1, before[j - 1].w0);
                }
            }
            EXPECT_NEAR(p->CalcLength(), area, 1e-6 * (1.0 + area));
            p->Reverse();
            const std::vector<PlEditV> twice = Of(*p);
            // The last vertex is left out because in an open polyline its widths describe no
            // segment. For closed ones its value is checked separately below, since the closing
            // segment uses it.
            for (size_t i = 0; i + 1 < n; ++i) {
                EXPECT_EQ(twice[i].x, before[i].x);
                EXPECT_EQ(twice[i].value, before[i].value);
                EXPECT_EQ(twice[i].w0, before[i].w0);
            }
            if (c.closed) {
                EXPECT_EQ(twice[n - 1].value, before[n - 1].value);
            }
        }
    }
}

TEST_F(PlineEdit, ReversingAClosedBulgePolylineKeepsTheClosingArcOnItsSide)
{
    // The only arc lies on the closing segment from (10, 10) to (0, 0). If reversal put it on
    // another side or kept its sign, the enclosed area would change, so equal area with the
    // opposite direction flag proves it stayed in place.
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0}, {10, 0}, {10, 10, 0.5}});
    bool cw = false;
    const double area = p->CalcArea(cw);
    p->Reverse();
    bool cwAfter = false;
    EXPECT_NEAR(p->CalcArea(cwAfter), area, 1e-9);
    EXPECT_NE(cw, cwAfter);
}

TEST_F(PlineEdit, UndoOfReverseAndStartVertexRestoresTheVertices)
{
    // Values and width pairs differ from vertex to vertex, so data that ends up on the wrong
    // vertex cannot pass unnoticed.
    const std::vector<PlEditV> square{{0, 0, 0.2, 1, 2}, {10, 0, 0, 2, 3}, {10, 10, -0.3, 3, 4}, {0, 10, 0.4, 4, 1}};
    ZvDbPolyline* p = Make(kPlineFitBulge, true, square);
    Step([&] { p->Reverse(); });
    ASSERT_TRUE(UndoStep());
    ExpectVertices(*p, square);

    Step([&] { EXPECT_TRUE(p->SetStartVertex(*p->Vertex(2))); });
    // Choosing index 2 rotates the list to 2, 3, 0, 1. Values and widths travel with their
    // vertices, because the segments still start where they did.
    ExpectVertices(*p, {square[2], square[3], square[0], square[1]});
    ASSERT_TRUE(UndoStep());
    ExpectVertices(*p, square);
}

TEST_F(PlineEdit, StartVertexNeedsAClosedPolylineAndItsOwnVertex)
{
    ZvDbPolyline* open = Make(kPlineFitBulge, false, {{0, 0}, {1, 0}, {1, 1}});
    ZvDbPolyline* closed = Make(kPlineFitBulge, true, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_FALSE(open->SetStartVertex(*open->Vertex(1)));
    // The foreign vertex has the same coordinates as the closed polyline's own vertex 1, so the
    // refusal has to come from identity and not from position.
    EXPECT_FALSE(closed->SetStartVertex(*open->Vertex(1)));
    EXPECT_EQ(closed->FirstVertex()->point, (CGePoint{0, 0}));
}

TEST_F(PlineEdit, DuplicateRemovalKeepsAxisParallelSegmentsAndIsOneUndoStep)
{
    // The third vertex is 0.00001 from the second and goes. (10, 0) and (10, 10) share their x but
    // are 10 apart in y, so matching on one coordinate must not be enough to drop a vertex.
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {10, 0}, {10, 0.00001}, {10, 10}, {0, 10}});
    const std::vector<PlEditV> before = Of(*p);
    Step([&] { EXPECT_EQ(p->DeleteDuplicateVertices(0.001), 1); });
    EXPECT_TRUE(drw.modified);
    ExpectVertices(*p, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // A later vertex record of the same polyline lands on its own vertex when both are undone.
    Step([&] { EXPECT_TRUE(ZvVertex::SetX(*p, *p->Vertex(3), 3, -5.0)); });
    // Undo runs backwards: first x of index 3 returns to 0, then the removed vertex comes back and
    // moves that vertex to index 4. The vertex record is only right while the list still has four
    // entries.
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(p->Vertex(3)->point.x, 0.0);
    ASSERT_TRUE(UndoStep());
    ExpectVertices(*p, before);
}

TEST_F(PlineEdit, DuplicateRemovalDropsTheClosingRepeatsOfAClosedPolyline)
{
    // The last two vertices are near (0, 0) and repeat the start across the closing segment, so
    // comparing neighbours within the list alone would not be enough to remove both.
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0}, {10, 0}, {10, 10}, {0, 0.0001}, {0.0001, 0}});
    EXPECT_EQ(p->DeleteDuplicateVertices(0.001), 2);
    EXPECT_EQ(p->VertexCount(), 3);
    EXPECT_TRUE(p->IsPlineClosed());
    // Clears the modified flag left by the first removal, so the check below shows that a run
    // which finds nothing leaves the drawing unmarked.
    Forget();
    EXPECT_EQ(p->DeleteDuplicateVertices(0.001), 0);
    EXPECT_FALSE(drw.modified);
}

TEST_F(PlineEdit, EndsThatMeetCloseThePolyline)
{
    struct Case {
        double gap;
        bool closes;
    };
    // The gap is applied to x and y alike. An end at (0.5, 0.5) is about 0.707 from the start in a
    // straight line and still closes with tolerance 0.5, so the tolerance is not a straight
    // distance and a gap equal to it counts as meeting.
    for (const Case c : {Case{0.5, true}, Case{0.6, false}}) {
        SCOPED_TRACE(c.gap);
        ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {10, 0}, {10, 10}, {c.gap, c.gap}});
        EXPECT_EQ(p->CloseIfEndsMeet(0.5), c.closes);
        EXPECT_EQ(p->IsPlineClosed(), c.closes);
        // Closing drops the last vertex, because the closing segment itself now leads back to the
        // first; keeping it would leave a tiny extra side.
        EXPECT_EQ(p->VertexCount(), c.closes ? 3 : 4);
    }
}

TEST_F(PlineEdit, ThinningStaysWithinItsToleranceAndIsUndone)
{
    // A half circle of many short chords and a long straight run.
    std::vector<PlEditV> points;
    // These 201 points lie on a radius of 10, and the loop after them adds 50 more straight down
    // from (-10, 0) to (-10, -10), 251 in all.
    for (int i = 0; i <= 200; ++i) {
        const double a = std::numbers::pi * i / 200.0;
        points.push_back({10.0 * std::cos(a), 10.0 * std::sin(a)});
    }
    for (int i = 1; i <= 50; ++i)
        points.push_back({-10.0, -0.2 * i});
    ZvDbPolyline* p = Make(kPlineFitBulge, false, points);
    const std::vector<PlEditV> before = Of(*p);
    apiState().wndReduceTol = 0.05;
    int32_t made = 0;
    Step([&] { made = p->Reduce(); });
    // The tolerance is shared by the whole process, so it goes back before a fatal assertion can
    // leave the test.
    apiState().wndReduceTol = kWndReduceTolStart;
    EXPECT_EQ(made, p->VertexCount());
    // A chord that strays 0.05 from a circle of radius 10 spans about 0.2 radians, so the half
    // circle needs roughly 16 chords and the straight run very few more. The bound of 60 leaves
    // ample room.
    EXPECT_LT(made, 60);
    EXPECT_GT(made, 3);
    // Measures from the old vertices to the thinned polyline, the direction that matters: a
    // dropped vertex must still have some remaining segment within the tolerance. The small addend
    // only absorbs rounding.
    for (const PlEditV& v : before) {
        double best = 1e9;
        for (int32_t i = 0; i + 1 < p->VertexCount(); ++i)
            best = std::min(best, geDistPointToSegment({p->Vertex(i)->point, p->Vertex(i + 1)->point}, {v.x, v.y}, nullptr));
        EXPECT_LE(best, 0.05 + 1e-9);
    }
    ASSERT_TRUE(UndoStep());
    ExpectVertices(*p, before);
}

TEST_F(PlineEdit, ThinnedRoundedCornersKeepTheirShapeWithoutADefaultRadius)
{
    ZvDbPolyline* p = Make(kPlineFitRound, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The vertices carry no values of their own, so the rounding comes from the default radius
    // alone. Update must run before Length is read: four straights of 6 plus a full circle of
    // radius 2 give about 36.57.
    p->SetHasDefaultRadius(true);
    p->SetDefaultRadius(2.0);
    p->Update();
    const double length = p->Length();
    apiState().wndReduceTol = 0.001;
    p->Reduce();
    apiState().wndReduceTol = kWndReduceTolStart;
    p->Update();
    // The eight tangent points alone would make eight vertices, so more than eight shows that the
    // arcs were broken into chords.
    EXPECT_GT(p->VertexCount(), 8);
    for (int32_t i = 0; i < p->VertexCount(); ++i)
        EXPECT_EQ(p->Vertex(i)->value, 0.0);
    // If the default radius still applied after thinning, the new chord corners would be rounded
    // again; zero vertex values and an unchanged length together rule that out. The 0.01 covers
    // what chords lose against arcs.
    EXPECT_NEAR(p->Length(), length, 0.01);
}

// The thinning rule written plainly: from the anchor, the candidate advances while every point
// between lies within the tolerance of the line through anchor and candidate.
std::vector<CGePoint> PlEditThinReference(const std::vector<CGePoint>& curve, double tol)
{
    // Expects at least two points, since the first and the last are both put out unconditionally.
    std::vector<CGePoint> out{curve[0]};
    size_t anchor = 0;
    size_t good = 1;
    // At the top of the loop good is the index just before c. With (0, 0), (1, 0), (2, 0), (2, 1)
    // and tolerance 0.1, candidate 2 fits; candidate 3 leaves (1, 0) about 0.447 off the line, so
    // (2, 0) is kept and becomes the anchor, and (2, 1) ends the result.
    for (size_t c = 2; c < curve.size(); ++c) {
        bool fits = true;
        for (size_t m = anchor + 1; m < c && fits; ++m)
            fits = std::fabs(geSignedDistToLine({curve[anchor], curve[c]}, curve[m])) <= tol;
        if (fits) {
            good = c;
            continue;
        }
        out.push_back(curve[good]);
        anchor = good;
        // The failed candidate directly follows the new anchor, with no point between them to
        // test, so it can be taken as good at once.
        good = c;
    }
    out.push_back(curve.back());
    return out;
}

TEST_F(PlineEdit, ThinningKeepsTheVerticesThePlainRuleKeeps)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> turn(-0.3, 0.3);
    std::uniform_real_distribution<double> spike(-3.0, 3.0);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int round = 0; round < 30; ++round) {
        std::vector<PlEditV> points;
        std::vector<CGePoint> curve;
        double x = 0.0;
        double y = 0.0;
        double heading = 0.0;
        for (int i = 0; i < 400; ++i) {
            // Kind 0 turns the path back on itself, 1 and 2 bend it slightly, 8 adds a sideways
            // jump and 9 repeats the previous point. Doubling back and repeated points are where a
            // faster thinning method is most likely to differ from the plain rule.
            const int k = kind(rng);
            if (k == 0)
                heading += std::numbers::pi; // doubling back
            else if (k < 3)
                heading += turn(rng);
            const double step = k == 9 ? 0.0 : 0.05;
            x += step * std::cos(heading);
            // The jump is at most 0.03, in the same range as the tolerances of 0.01 to 0.05 used
            // below, so some jumps survive thinning and others do not.
            y += step * std::sin(heading) + (k == 8 ? spike(rng) * 0.01 : 0.0);
            points.push_back({x, y});
            curve.push_back({x, y});
        }
        ZvDbPolyline* p = Make(kPlineFitBulge, false, points);
        apiState().wndReduceTol = 0.01 * (1 + round % 5);
        const std::vector<CGePoint> want = PlEditThinReference(curve, apiState().wndReduceTol);
        p->Reduce();
        apiState().wndReduceTol = kWndReduceTolStart;
        ASSERT_EQ(p->VertexCount(), static_cast<int32_t>(want.size()));
        // Exact comparison is right here because thinning selects existing vertices and computes
        // no new ones.
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(p->Vertex(static_cast<int32_t>(i))->point, want[i]);
    }
}

TEST_F(PlineEdit, RegularPolygonsAndTheirRefusals)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{7, 7}, {8, 8}});
    // With false the radius reaches the middle of the sides. For a triangle the corners then lie
    // at 1 / cos(60 degrees) = 2, and the first is turned by half a sector, 60 degrees. The two
    // old vertices are replaced and the polyline becomes closed.
    EXPECT_TRUE(p->MakeRegularPolygon({0, 0}, false, 1.0, 0.0, 3));
    ASSERT_EQ(p->VertexCount(), 3);
    EXPECT_TRUE(p->IsPlineClosed());
    const CGePoint first = p->FirstVertex()->point;
    EXPECT_NEAR(std::hypot(first.x, first.y), 2.0, 1e-12);
    EXPECT_NEAR(std::atan2(first.y, first.x), std::numbers::pi / 3.0, 1e-12);
    // With true the corners lie on the circle itself, so the first is at x = 1 + 2 = 3. One
    // hundred sides is the largest count accepted.
    EXPECT_TRUE(p->MakeRegularPolygon({1, 1}, true, 2.0, 0.0, 100));
    EXPECT_EQ(p->VertexCount(), 100);
    EXPECT_NEAR(p->FirstVertex()->point.x, 3.0, 1e-12);
    struct Bad {
        double radius;
        int32_t sides;
    };
    // Just outside the limits of 3 and 100 sides, and radii that are not positive. A refusal must
    // leave the hundred vertices of the last polygon in place.
    for (const Bad b : {Bad{1.0, 2}, Bad{1.0, 101}, Bad{0.0, 5}, Bad{-1.0, 5}}) {
        EXPECT_FALSE(p->MakeRegularPolygon({0, 0}, true, b.radius, 0.0, b.sides));
        EXPECT_EQ(p->VertexCount(), 100);
    }
}

TEST_F(PlineEdit, ArrowsFromThreePointsOnALine)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {2, 0}, {10, 0}});
    EXPECT_TRUE(p->MakeArrow(1.0, 3.0));
    // The three points are read as tip, base of the head and end of the shaft. Shaft width 1 and
    // head width 3 are spread evenly, giving offsets of 0.5 and 1.5 to both sides of the axis.
    ExpectVertices(*p, {{0, 0}, {2, 1.5}, {2, 0.5}, {10, 0.5}, {10, -0.5}, {2, -0.5}, {2, -1.5}});
    EXPECT_TRUE(p->IsPlineClosed());
    // Two points, four points and three points off a common line; after a refusal the polyline
    // must still hold its original vertices.
    const std::vector<std::vector<PlEditV>> refused{
        {{0, 0}, {10, 0}}, {{0, 0}, {2, 0}, {5, 0}, {10, 0}}, {{0, 0}, {2, 1}, {10, 0}}};
    for (const auto& points : refused) {
        ZvDbPolyline* q = Make(kPlineFitBulge, false, points);
        EXPECT_FALSE(q->MakeArrow(1.0, 3.0));
        ExpectVertices(*q, points);
    }
}

TEST_F(PlineEdit, RectanglesAreRecognisedByTheirCorners)
{
    ZvDbPolyline* rotated = Make(kPlineFitBulge, true, {{0, 0}, {3, 4}, {-1, 7}, {-4, 3}});
    CGePoint centre;
    double width = 0;
    double height = 0;
    double angle = 0;
    // Starting radius and flag at -1 shows that the zeros checked later were written by the call.
    double radius = -1;
    int32_t flag = -1;
    ASSERT_TRUE(rotated->GetRectangle(centre, width, height, angle, radius, flag));
    EXPECT_NEAR(centre.x, -0.5, 1e-12);
    EXPECT_NEAR(centre.y, 3.5, 1e-12);
    EXPECT_NEAR(width, 5.0, 1e-12);
    EXPECT_NEAR(height, 5.0, 1e-12);
    // The angle is that of the side from the first corner to the last, (-4, 3), and not of the
    // first side, (3, 4).
    EXPECT_NEAR(angle, std::atan2(3.0, -4.0), 1e-12);
    EXPECT_EQ(radius, 0.0);
    EXPECT_EQ(flag, 0);
    // An open outline, a leaning parallelogram and a five-cornered shape. The width is preset to
    // -7 before the call to show that a refusal does not touch it.
    const struct {
        bool closed;
        std::vector<PlEditV> points;
    } refused[] = {{false, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
                   {true, {{0, 0}, {4, 0}, {5, 2}, {1, 2}}},
                   {true, {{0, 0}, {4, 0}, {4, 2}, {2, 3}, {0, 2}}}};
    for (const auto& r : refused) {
        ZvDbPolyline* p = Make(kPlineFitBulge, r.closed, r.points);
        width = -7;
        EXPECT_FALSE(p->GetRectangle(centre, width, height, angle, radius, flag));
        EXPECT_EQ(width, -7);
    }
}

TEST_F(PlineEdit, InsertionNearAVertexLandsFiftyPixelsAwayOrHalfWay)
{
    struct Case {
        const char* name;
        bool closed;
        int32_t at;
        bool towardsNext;
        CGePoint want;
        int32_t wantIndex;
    };
    // Length of the closing side from (10, 4) to (0, 0), about 10.77. At 0.1 units per pixel fifty
    // pixels are 5 units, so a step along it moves 50 / diagonal in x and 20 / diagonal in y.
    const double diagonal = std::hypot(10.0, 4.0);
    const Case cases[] = {
        {"towards the previous", false, 1, false, {5, 0}, 1},
        {"before the first of an open one", false, 0, false, {-5, 0}, 0},
        {"before the first of a closed one", true, 0, false, {50.0 / diagonal, 20.0 / diagonal}, 0},
        {"towards a near next", false, 1, true, {10, 2}, 2},
        {"after the last of an open one", false, 2, true, {10, 9}, 3},
        {"after the last of a closed one", true, 2, true, {10.0 - 50.0 / diagonal, 4.0 - 20.0 / diagonal}, 3},
    };
    // The side from (10, 0) to (10, 4) is shorter than 5 units, so the new vertex goes half way,
    // to (10, 2). Beyond an open end the adjoining segment is extended by 5 units instead, which
    // gives (-5, 0) and (10, 9).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbPolyline* p = Make(kPlineFitBulge, c.closed, {{0, 0}, {10, 0}, {10, 4}});
        ZvVertex* made = p->InsertVertexNear(c.towardsNext, 0.1, *p->Vertex(c.at));
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(made->point.x, c.want.x, 1e-12);
        EXPECT_NEAR(made->point.y, c.want.y, 1e-12);
        EXPECT_EQ(made->GetIndex(), c.wantIndex);
        EXPECT_EQ(p->VertexCount(), 4);
    }
    ZvDbPolyline* single = Make(kPlineFitBulge, false, {{1, 1}});
    ZvDbPolyline* other = Make(kPlineFitBulge, false, {{1, 1}, {2, 2}});
    // The other polyline's vertex sits on the same point, yet it is refused because it does not
    // belong to this one.
    EXPECT_EQ(single->InsertVertexNear(true, 0.1, *other->Vertex(0)), nullptr);
    ZvVertex* made = single->InsertVertexNear(true, 0.1, *single->Vertex(0));
    ASSERT_NE(made, nullptr);
    // A lone vertex has no neighbour to give a direction, so the new one goes 5 units along
    // positive x.
    EXPECT_EQ(made->point, (CGePoint{6, 1}));
}

TEST_F(PlineEdit, EndVerticesMoveToTheFilletsTangentPoint)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {10, 0}, {10, 10}});
    // True moves the last vertex to the second point, false moves the first vertex to the first
    // point; the other point is ignored in both cases.
    p->FilletMoveEnd(true, {3, 3}, {10, 8});
    EXPECT_EQ(p->LastVertex()->point, (CGePoint{10, 8}));
    p->FilletMoveEnd(false, {2, 0}, {1, 1});
    EXPECT_EQ(p->FirstVertex()->point, (CGePoint{2, 0}));
    // The last vertex changed only in y and the first only in x, so one property is reported for
    // each move, in call order.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kVerPropY, kVerPropX}));
    p->MoveEndVertexTo({-1, -1}, false);
    EXPECT_EQ(p->FirstVertex()->point, (CGePoint{-1, -1}));
    EXPECT_NEAR(p->Length(), std::hypot(11, 1) + 8.0, 1e-9);
}

TEST_F(PlineEdit, FilletAtTheGripMenuVertexIsTangentToBothLegs)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0, 0, 0, 0.5}, {10, 0, 0, 0.25, 0}, {10, 10}});
    // FilletAtVertex has no parameters: it finds its corner through this address and its size
    // through wndFilletRadius, so both must be set beforehand.
    apiState().wndGripMenuVertex = reinterpret_cast<uintptr_t>(p->Vertex(1));
    apiState().wndFilletRadius = 2.0;
    const bool rounded = p->FilletAtVertex();
    apiState().wndFilletRadius = kWndFilletRadiusStart;
    ASSERT_TRUE(rounded);
    ASSERT_EQ(p->VertexCount(), 4);
    const ZvVertex* start = p->Vertex(1);
    const ZvVertex* end = p->Vertex(2);
    // At a right angle the tangent points lie one radius from the corner, so (10, 0) is replaced
    // by (8, 0) and (10, 2).
    EXPECT_NEAR(start->point.x, 8.0, 1e-9);
    EXPECT_NEAR(start->point.y, 0.0, 1e-9);
    EXPECT_NEAR(end->point.x, 10.0, 1e-9);
    EXPECT_NEAR(end->point.y, 2.0, 1e-9);
    // The arc joins the widths that met at the old corner, going from 0.5, where the arriving
    // segment ended, to 0.25, where the leaving one began.
    EXPECT_EQ(start->startWidth, 0.5);
    EXPECT_EQ(start->endWidth, 0.25);
    CGeArc arc;
    // Rebuilding the arc from the stored value also checks its sign: the opposite sign would put
    // the centre on the other side of the chord, not at (8, 2).
    ASSERT_TRUE(arc.SetSEB(start->point, end->point, start->value));
    EXPECT_NEAR(arc.radius, 2.0, 1e-9);
    EXPECT_NEAR(arc.centre.x, 8.0, 1e-9);
    EXPECT_NEAR(arc.centre.y, 2.0, 1e-9);

    // The corner is no longer straight on both sides; an end has no corner at all.
    apiState().wndGripMenuVertex = reinterpret_cast<uintptr_t>(p->Vertex(2));
    EXPECT_FALSE(p->FilletAtVertex());
    apiState().wndGripMenuVertex = reinterpret_cast<uintptr_t>(p->Vertex(3));
    EXPECT_FALSE(p->FilletAtVertex());
    EXPECT_EQ(p->VertexCount(), 4);
}

TEST_F(PlineEdit, LargestCornerRadiusUsesMostOfTheShorterLeg)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{0, 0}, {10, 0}, {10, 4}, {10, 8}});
    double r = -1.0;
    apiState().wndGripMenuVertex = reinterpret_cast<uintptr_t>(p->Vertex(1));
    ASSERT_TRUE(p->MaxCornerRadius(r));
    // The legs are 10 and 4 long and meet at a right angle, where radius and tangent length are
    // equal, so 95 percent of the shorter leg gives 3.8.
    EXPECT_NEAR(r, 0.95 * 4.0, 1e-9);
    r = -1.0;
    // Index 2 lies in the middle of a straight run and index 0 is an open end; neither has a
    // corner to round, and r must keep its preset value.
    apiState().wndGripMenuVertex = reinterpret_cast<uintptr_t>(p->Vertex(2));
    EXPECT_FALSE(p->MaxCornerRadius(r));
    apiState().wndGripMenuVertex = reinterpret_cast<uintptr_t>(p->Vertex(0));
    EXPECT_FALSE(p->MaxCornerRadius(r));
    EXPECT_EQ(r, -1.0);
}

TEST_F(PlineEdit, RoundParametersNeedARoundedInnerCorner)
{
    ZvDbPolyline* p = Make(kPlineFitRound, false, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}});
    CGePoint p1;
    CGePoint p2;
    double bulge = 9.0;
    // An end has no corner even though its value is 1. The outputs are still written: both points
    // become the vertex itself and the bulge turns from 9 to 0.
    EXPECT_FALSE(p->GetRoundParams(*p->Vertex(0), p1, bulge, p2));
    EXPECT_EQ(p1, (CGePoint{0, 0}));
    EXPECT_EQ(p2, (CGePoint{0, 0}));
    EXPECT_EQ(bulge, 0.0);
    ASSERT_TRUE(p->GetRoundParams(*p->Vertex(1), p1, bulge, p2));
    EXPECT_NEAR(p1.x, 9.0, 1e-9);
    EXPECT_NEAR(p2.y, 1.0, 1e-9);
    // A bulge is the tangent of a quarter of the arc's angle, and a right-angled corner turns
    // through 90 degrees, hence pi / 8. The sign is not checked here.
    EXPECT_NEAR(std::fabs(bulge), std::tan(std::numbers::pi / 8.0), 1e-9);
}

TEST_F(PlineEdit, SegmentSearchMapsArcsAndCurvesToTheirVertex)
{
    ZvDbPolyline* arcs = Make(kPlineFitBulge, true, {{0, 0, 1.0}, {10, 0}, {10, 10}});
    CGePoint mid;
    ASSERT_TRUE(ZvVertex::GetArcMid(*arcs->Vertex(0), *arcs, mid));
    ZvVertex* found = nullptr;
    ASSERT_TRUE(arcs->GetSegmentAt(mid, &found, 0.05));
    EXPECT_EQ(found, arcs->Vertex(0));
    ASSERT_TRUE(arcs->GetSegmentAt({10, 5}, &found, 0.05));
    EXPECT_EQ(found, arcs->Vertex(1));
    // (5, 5) lies on the closing segment, which belongs to the last vertex, where it starts.
    ASSERT_TRUE(arcs->GetSegmentAt({5, 5}, &found, 0.05));
    EXPECT_EQ(found, arcs->Vertex(2));
    EXPECT_FALSE(arcs->GetSegmentAt({5, 2}, &found, 0.05));

    ZvDbPolyline* curve = Make(kPlineFitQuad, false, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    CGePolyline shape;
    curve->GetCurve(shape, kRegenStepNone);
    ASSERT_GT(shape.Count(), 4);
    // Takes the last but one point of the generated curve. The curve has more points than the
    // polyline has vertices, so the search must translate a curve position back to the vertex
    // whose segment it lies on, here index 2.
    const CGePoint late = shape.LastVertex()->PreviousVertex()->point;
    ASSERT_TRUE(curve->GetSegmentAt(late, &found, 0.01));
    EXPECT_EQ(found, curve->Vertex(2));
    EXPECT_EQ(drw.settings.arcResolution, 128);
}

TEST_F(PlineEdit, StraightSegmentsMeetAtInnerVerticesOnly)
{
    ZvDbPolyline* open = Make(kPlineFitBulge, false, {{0, 0}, {1, 0}, {1, 1, 0.5}, {2, 2}});
    ZvDbPolyline* closed = Make(kPlineFitBulge, true, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_FALSE(open->HasStraightSegmentsAt(*open->Vertex(0)));
    EXPECT_TRUE(open->HasStraightSegmentsAt(*open->Vertex(1)));
    // The arriving segment is straight but the value 0.5 makes the leaving one an arc, and both
    // have to be straight.
    EXPECT_FALSE(open->HasStraightSegmentsAt(*open->Vertex(2)));
    // In a closed polyline the closing segment arrives at the first vertex, so that counts as an
    // inner one.
    EXPECT_TRUE(closed->HasStraightSegmentsAt(*closed->Vertex(0)));
    EXPECT_FALSE(closed->HasStraightSegmentsAt(*open->Vertex(1)));
}

TEST_F(PlineEdit, ReplacementsTakeTheirSourcesVertices)
{
    ZvDbPolyline* source = Make(kPlineFitBulge, true, {{0, 0, 0.5, 1, 2}, {4, 0}, {4, 4}});
    // Set separately because ExpectVertices does not compare z.
    source->Vertex(1)->z = 3.0;
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{9, 9}, {8, 8}});
    EXPECT_TRUE(p->ReplaceVertices(*source));
    ExpectVertices(*p, Of(*source));
    // ReplaceVertices takes the vertices but keeps the target's own open state, while
    // CopyVerticesFrom below also takes over that the source is closed.
    EXPECT_FALSE(p->IsPlineClosed());
    EXPECT_EQ(p->Vertex(1)->z, 3.0);
    ZvDbPolyline* empty = Make(kPlineFitBulge, false, {});
    // An empty source is refused before anything is removed, so the three vertices survive.
    EXPECT_FALSE(p->CopyVerticesFrom(*empty));
    EXPECT_EQ(p->VertexCount(), 3);
    EXPECT_TRUE(p->CopyVerticesFrom(*source));
    EXPECT_TRUE(p->IsPlineClosed());

    const CGePoint two[] = {{1, 1}, {2, 1}};
    EXPECT_FALSE(p->SetPointArray(std::span(two, 1), false));
    EXPECT_TRUE(p->SetPointArray(two, false));
    ExpectVertices(*p, {{1, 1}, {2, 1}});
    CGePolyline kernel;
    EXPECT_FALSE(p->SetPoints(kernel));
    kernel.AddVertex({0, 0}, 0, 0, 0);
    kernel.AddVertex({5, 0}, 0, 0, 0);
    kernel.AddVertex({5, 5}, 0, 0, 0);
    kernel.SetClosed(true);
    EXPECT_TRUE(p->SetPoints(kernel));
    ExpectVertices(*p, {{0, 0}, {5, 0}, {5, 5}});
    EXPECT_TRUE(p->IsPlineClosed());
}

TEST_F(PlineEdit, PointItemsAreAppendedAndTransformsMoveOnlyThePoints)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{1, 1, 0.5, 1, 1}});
    CYqList items;
    (void)items.Append(std::make_unique<CItemPoint>(CGePoint{2, 2}, 0, 0.0));
    (void)items.Append(std::make_unique<CXmlTran>(CXmlTran::kTranslate, 0, 0, 0, 0, 0, 0));
    (void)items.Append(std::make_unique<CItemPoint>(CGePoint{3, 1}, 0, 0.0));
    // The transform between the two points is passed over and not counted.
    EXPECT_EQ(p->AddPoints(items), 2);
    ExpectVertices(*p, {{1, 1, 0.5, 1, 1}, {2, 2}, {3, 1}});

    CYqList transforms;
    (void)transforms.Append(std::make_unique<CXmlTran>(CXmlTran::kMatrix, 2, 0, 0, 3, 1, -1));
    p->TransformVertices(transforms);
    // The matrix maps x to 2x + 1 and y to 3y - 1, so (1, 1) becomes (3, 2). Value and widths stay
    // as they were despite the uneven scale.
    ExpectVertices(*p, {{3, 2, 0.5, 1, 1}, {5, 5}, {7, 2}});
}

TEST_F(PlineEdit, TheFilletConstructionOfTwoLines)
{
    CGePoint out{42, 42};
    // Parallel lines have no corner. After this refusal the later calls must fail too, and out
    // must keep its 42s.
    EXPECT_FALSE(entFilletSetLines({{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}));
    EXPECT_FALSE(entFilletGetPoint(0, out));
    EXPECT_FALSE(entFillet(1.0, 0.0, 0.0));
    EXPECT_EQ(out, (CGePoint{42, 42}));

    struct Case {
        const char* name;
        double radius;
        double bisector;
        double tangent;
        double wantTangentLength;
    };
    // Sine of half the right angle. The arc's middle lies r / s - r from the corner; setting that
    // to 1 gives r = s / (1 - s), about 2.414.
    const double s = std::sin(std::numbers::pi / 4.0);
    const Case cases[] = {{"radius", 1.0, 0.0, 0.0, 1.0},
                          {"tangent length", 0.0, 0.0, 2.0, 2.0},
                          {"bisector", 0.0, 1.0, 0.0, s / (1.0 - s)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Line 2 is given from the corner outwards: its far end is its end.
        ASSERT_TRUE(entFilletSetLines({{-10, 0}, {-5, 0}}, {{0, 0}, {0, 10}}));
        ASSERT_TRUE(entFilletGetPoint(0, out));
        EXPECT_EQ(out, (CGePoint{-10, 0}));
        ASSERT_TRUE(entFilletGetPoint(4, out));
        EXPECT_EQ(out, (CGePoint{0, 10}));
        ASSERT_TRUE(entFillet(c.radius, c.bisector, c.tangent));
        CGePoint t1;
        CGePoint mid;
        CGePoint t3;
        ASSERT_TRUE(entFilletGetPoint(1, t1));
        ASSERT_TRUE(entFilletGetPoint(2, mid));
        ASSERT_TRUE(entFilletGetPoint(3, t3));
        EXPECT_NEAR(geDistance(t1, {0, 0}), c.wantTangentLength, 1e-9);
        EXPECT_NEAR(geDistance(t3, {0, 0}), c.wantTangentLength, 1e-9);
        EXPECT_NEAR(t1.y, 0.0, 1e-12);
        EXPECT_NEAR(t3.x, 0.0, 1e-12);
        // The radius equals the tangent length because the lines meet at a right angle, and the
        // centre lies between them at (-r, r).
        const double r = c.wantTangentLength;
        EXPECT_NEAR(geDistance(mid, {-r, r}), r, 1e-9);
    }
    // A radius of 100 needs tangent points 100 from the corner, but the lines reach only 10. The
    // corner can still be read afterwards through point 6.
    EXPECT_FALSE(entFillet(100.0, 0.0, 0.0));
    EXPECT_FALSE(entFilletGetPoint(7, out));
    ASSERT_TRUE(entFilletGetPoint(6, out));
    EXPECT_EQ(out, (CGePoint{0, 0}));
    // Nothing to fillet by: no answer, and the last fillet's points are not read as this one's.
    EXPECT_FALSE(entFillet(0.0, 0.0, 0.0));
    EXPECT_FALSE(entFilletGetPoint(1, out));
    // The same radius succeeded in the first case, right after the lines were set; here it is
    // refused, so a caller should set the lines again after a call without any size.
    EXPECT_FALSE(entFillet(1.0, 0.0, 0.0));
}

} // namespace
