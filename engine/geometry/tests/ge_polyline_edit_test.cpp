// CGePolyline operations that change the outline: inserting along, starting elsewhere,
// trimming, copying ranges, offset, reduction, equal pieces and transforms.
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/tests/ge_polyline_support.h"
#include "engine/geometry/ge_tolerances.h"

#include <numbers>

namespace {


// The lengths are computed after the points are in, so the vertices carry their distance along the
// outline for the tests that insert, cut or copy by distance.
std::unique_ptr<CGePolyline> Measured(std::initializer_list<CGePoint> points, bool closed = false)
{
    auto pline = MakePline(points, closed);
    pline->CalcLengths();
    return pline;
}

TEST(GePolylineEdit, InsertAtDistanceFindsOrInsertsTheVertex)
{
    auto pline = Measured({{0, 0}, {10, 0}, {10, 5}});
    // The second vertex sits at distance 10 already, so it is returned itself and no duplicate is
    // inserted.
    EXPECT_EQ(pline->InsertAtDistance(10), pline->FirstVertex()->NextVertex());
    EXPECT_EQ(pline->InsertAtDistance(0), pline->FirstVertex());
    CGeVertex* inserted = pline->InsertAtDistance(12);
    ASSERT_NE(inserted, nullptr);
    // The new vertex gets its distance at once: 12 is 2 beyond the corner at 10, which puts it at
    // (10, 2).
    EXPECT_EQ(inserted->distance, 12);
    EXPECT_TRUE(PointsNear(*pline, {{0, 0}, {10, 0}, {10, 2}, {10, 5}}));
    EXPECT_EQ(pline->InsertAtDistance(15.5), nullptr) << "past the end of an open polyline";

    auto closed = Measured({{0, 0}, {10, 0}, {10, 5}}, true);
    const double closing = std::hypot(10, 5);
    // The drawn segments end at 15 and the closing one runs on from (10, 5) back to (0, 0), so its
    // middle is (5, 2.5). Having no vertex after it, the new one becomes the last.
    inserted = closed->InsertAtDistance(15 + closing / 2);
    ASSERT_NE(inserted, nullptr);
    EXPECT_TRUE(PointNear(inserted->point, {5, 2.5}, 1e-12));
    EXPECT_EQ(inserted, closed->LastVertex()) << "inserted on the closing segment";
    EXPECT_EQ(closed->Count(), 4);
    // The full length of a closed outline is its start again, so the first vertex is returned and
    // none is added.
    EXPECT_EQ(closed->InsertAtDistance(15 + closing), closed->FirstVertex());
}

TEST(GePolylineEdit, StartAtMovesTheLeadingVerticesBehind)
{
    auto square = MakePline({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    CGeVertex* third = square->FirstVertex()->NextVertex()->NextVertex();
    EXPECT_TRUE(square->StartAt(third));
    EXPECT_TRUE(PointsNear(*square, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}));
    // A vertex that is already first leaves nothing to move and gives false, and so does one that
    // belongs to another outline or to none.
    EXPECT_FALSE(square->StartAt(square->FirstVertex()));
    CGeVertex stranger(0, 0, 0);
    EXPECT_FALSE(square->StartAt(&stranger));

    // An explicitly closed outline keeps one copy of the old start under the merge rule.
    for (const bool merge : {true, false}) {
        const MergeGuard guard(merge);
        // Closed by repeating the first point, not by the closed flag.
        auto explicitly = MakePline({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
        // Starting at (4, 4) moves (0, 0) and (4, 0) behind the final (0, 0), which brings the two
        // equal points next to each other. They become one when merging is on and stay two when it
        // is off.
        EXPECT_TRUE(explicitly->StartAt(explicitly->LastVertex()->PreviousVertex()));
        if (merge)
            EXPECT_TRUE(PointsNear(*explicitly, {{4, 4}, {0, 0}, {4, 0}}));
        else
            EXPECT_TRUE(PointsNear(*explicitly, {{4, 4}, {0, 0}, {0, 0}, {4, 0}}));
    }
}

// Where the cut is refused, the result is the unchanged outline.
struct CutCase {
    const char* what;
    double s;
    bool done;
    std::vector<CGePoint> result;
};

TEST(GePolylineEdit, CutStartAndCutEndTrimAtADistance)
{
    // The mark lies off the outline, so it shows that the new end takes the given point and not
    // the one computed at the distance.
    const CGePoint mark{-7, -7};
    // The vertices lie at 0, 10, 15 and 25. A cut at 5 drops just the first vertex; a cut at 10
    // drops the vertex found there too, and the mark replaces it. Cuts at either end or beyond are
    // refused.
    const CutCase starts[] = {
        {"inside the first segment", 5, true, {mark, {10, 0}, {10, 5}, {20, 5}}},
        {"on a vertex", 10, true, {mark, {10, 5}, {20, 5}}},
        {"inside the last segment", 18, true, {mark, {20, 5}}},
        {"at the start", 0, false, {{0, 0}, {10, 0}, {10, 5}, {20, 5}}},
        {"at the end", 25, false, {{0, 0}, {10, 0}, {10, 5}, {20, 5}}},
        {"beyond the end", 30, false, {{0, 0}, {10, 0}, {10, 5}, {20, 5}}},
    };
    for (const CutCase& c : starts) {
        auto pline = Measured({{0, 0}, {10, 0}, {10, 5}, {20, 5}});
        EXPECT_EQ(pline->CutStart(c.s, mark), c.done) << c.what;
        EXPECT_TRUE(PointsNear(*pline, c.result)) << c.what;
    }
    // The mirror image of the cases above: at 15 the vertex (10, 5) goes together with the end
    // behind it, and the mark takes its place.
    const CutCase ends[] = {
        {"inside the last segment", 20, true, {{0, 0}, {10, 0}, {10, 5}, mark}},
        {"on a vertex", 15, true, {{0, 0}, {10, 0}, mark}},
        {"inside the first segment", 3, true, {{0, 0}, mark}},
        {"at the end", 25, false, {{0, 0}, {10, 0}, {10, 5}, {20, 5}}},
        {"at the start", 0, false, {{0, 0}, {10, 0}, {10, 5}, {20, 5}}},
        {"before the start", -1, false, {{0, 0}, {10, 0}, {10, 5}, {20, 5}}},
    };
    for (const CutCase& c : ends) {
        auto pline = Measured({{0, 0}, {10, 0}, {10, 5}, {20, 5}});
        EXPECT_EQ(pline->CutEnd(c.s, mark), c.done) << c.what;
        EXPECT_TRUE(PointsNear(*pline, c.result)) << c.what;
    }
}

// The flag tells whether the source covers the range up to its second distance; when it does not,
// whatever part exists is still copied.
struct RangeCase {
    const char* what;
    double s1;
    double s2;
    bool whole;
    std::vector<CGePoint> result;
};

TEST(GePolylineEdit, CopyRangeTakesThePartBetweenTwoDistances)
{
    const auto source = Measured({{0, 0}, {10, 0}, {10, 5}, {20, 5}});
    // From 5 to 18 the copy starts at (5, 0), takes both corners and ends 3 beyond the vertex at
    // 15, at (13, 5). From 12 to 40 it starts at (10, 2) and stops at the end of the source.
    const RangeCase cases[] = {
        {"inside one segment", 2, 7, true, {{2, 0}, {7, 0}}},
        {"across vertices", 5, 18, true, {{5, 0}, {10, 0}, {10, 5}, {13, 5}}},
        {"vertex to vertex", 10, 15, true, {{10, 0}, {10, 5}}},
        {"the whole", 0, 25, true, {{0, 0}, {10, 0}, {10, 5}, {20, 5}}},
        {"past the end", 12, 40, false, {{10, 2}, {10, 5}, {20, 5}}},
        {"starting past the end", 30, 40, false, {}},
    };
    for (const RangeCase& c : cases) {
        CGePolyline part;
        // The target starts with a foreign point and the closed flag set. Both must be gone
        // afterwards, even where the range gives no points at all.
        part.AddPoint(9, 9, 0);
        part.SetClosed(true);
        EXPECT_EQ(part.CopyRange(*source, c.s1, c.s2), c.whole) << c.what;
        EXPECT_TRUE(PointsNear(part, c.result)) << c.what;
        EXPECT_FALSE(part.IsClosed()) << c.what;
    }
}

TEST(GePolylineEdit, OffsetMovesTheOutlineToTheRightOfTravel)
{
    auto line = MakePline({{0, 0}, {10, 0}});
    // Travelling along positive x the right-hand side is negative y, so a positive distance moves
    // the line down.
    EXPECT_TRUE(line->Offset(1));
    EXPECT_TRUE(PointsNear(*line, {{0, -1}, {10, -1}}));

    // Counter-clockwise the right is outside: a unit square grows to 3 x 3.
    auto ccw = MakePline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    EXPECT_TRUE(ccw->Offset(1));
    EXPECT_TRUE(ccw->IsClosed());
    // Passing true gives a positive area for both directions of travel, as this outline and the
    // clockwise one below show, so it measures size and not orientation.
    EXPECT_NEAR(ccw->Area(true), 9, 1e-12);
    EXPECT_TRUE(PointsNear(*ccw, {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}}, 1e-12));
    // Clockwise it is inside; an outward offset of the other sign.
    auto cw = MakePline({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
    EXPECT_TRUE(cw->Offset(1));
    EXPECT_NEAR(cw->Area(true), 4, 1e-12);
    // This works on the square already shrunk to a side of 2; moving its sides out by 2 gives a
    // side of 6 and an area of 36.
    EXPECT_TRUE(cw->Offset(-2));
    EXPECT_NEAR(cw->Area(true), 36, 1e-12);

    // An open corner: the corner vertex moves along the bisector by d sqrt 2.
    auto corner = MakePline({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(corner->Offset(1));
    // The two ends have a single neighbouring segment and move straight along its normal, by 1 and
    // not by the root of 2.
    EXPECT_TRUE(PointsNear(*corner, {{0, -1}, {11, -1}, {11, 10}}, 1e-12));

    auto single = MakePline({{1, 1}, {1, 1}});
    // The two equal points merge into one vertex, which leaves no direction to offset along.
    EXPECT_FALSE(single->Offset(1));
    EXPECT_EQ(single->Count(), 1);
}

TEST(GePolylineEdit, OffsetOfAHairpinFallsBackToTheIncomingNormal)
{
    // A turn of nearly 180 degrees: the miter factor passes the cut-off.
    auto hairpin = MakePline({{0, 0}, {10, 0}, {0, 0.01}});
    EXPECT_TRUE(hairpin->Offset(1));
    // The two segments enclose about 0.001 radians, which would call for a factor near 2000. The
    // vertex takes the plain normal of the segment that arrives there, one unit down.
    EXPECT_TRUE(PointNear(hairpin->FirstVertex()->NextVertex()->point, {10, -1}, 1e-12));
    // A sharp corner with a factor between cap and cut-off is capped at 10 d.
    auto sharp = MakePline({{0, 0}, {10, 0}, {0, 1}});
    EXPECT_TRUE(sharp->Offset(1));
    const CGePoint moved = sharp->FirstVertex()->NextVertex()->point;
    // Here the segments enclose about 0.1 radians and the factor would be about 20, so the cap
    // holds the vertex at 10 times the offset distance.
    EXPECT_NEAR(std::hypot(moved.x - 10, moved.y), 10, 1e-9);
}

TEST(GePolylineEdit, ReduceKeepsTheVerticesThatChordsCannotSkip)
{
    const auto pline = MakePline({{0, 0}, {1, 0.05}, {2, 0}, {3, 1}});
    CGePolyline reduced;
    // (1, 0.05) lies 0.05 off the chord from (0, 0) to (2, 0) and can go. (2, 0) lies about 0.63
    // off the chord from (0, 0) to (3, 1), well over the tolerance, and stays.
    EXPECT_EQ(pline->Reduce(reduced, 0.1), 3);
    EXPECT_TRUE(PointsNear(reduced, {{0, 0}, {2, 0}, {3, 1}}));

    // A straight run of many vertices becomes its two ends; a zigzag keeps every vertex.
    CGePolyline straight;
    CGePolyline zigzag;
    for (int i = 0; i <= 1000; ++i) {
        // The straight run wobbles by 0.001 against a tolerance of 0.01, the zigzag by 1 against
        // 0.1.
        straight.AddPoint(i, 0.001 * (i % 2), 0);
        zigzag.AddPoint(i, i % 2, 0);
    }
    CGePolyline out;
    EXPECT_EQ(straight.Reduce(out, 0.01), 2);
    EXPECT_TRUE(PointsNear(out, {{0, 0}, {1000, 0}}));
    CGePolyline kept;
    EXPECT_EQ(zigzag.Reduce(kept, 0.1), 1001);

    // Appended points merge into the target's last vertex, and are counted all the same.
    CGePolyline tiny;
    {
        // Merging is off just inside this block, so the two points 5e-8 apart stay separate
        // vertices. It applies again when the reduced points are appended below.
        const MergeGuard off(false);
        tiny.AddPoint(1, 0, 0);
        tiny.AddPoint(1 + 5e-8, 0, 0);
    }
    CGePolyline target;
    target.AddPoint(1, 0, 0);
    EXPECT_EQ(MakePline({{1, 0}})->Reduce(target, 0.1), 0) << "a single vertex";
    // The target still holds one vertex after this, so the result must not be used as its vertex
    // count.
    EXPECT_EQ(tiny.Reduce(target, 0.1), 2);
    EXPECT_TRUE(PointsNear(target, {{1, 0}}));
}

struct SplitCase {
    const char* what;
    std::vector<CGePoint> points;
    bool closed;
    int n;
};

double PieceLength(const CGePolyline& piece)
{
    return piece.Length();
}

TEST(GePolylineEdit, SplitEqualMakesNPiecesThatCoverTheOutline)
{
    const SplitCase cases[] = {
        {"open straight line", {{0, 0}, {10, 0}}, false, 4},
        {"open corner", {{0, 0}, {10, 0}, {10, 5}}, false, 3},
        {"closed square into four", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, 4},
        {"closed square into three", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, 3},
        {"closed triangle into seven", {{0, 0}, {3, 0}, {0, 4}}, true, 7},
        {"closed irregular outline into many", {{0, 0}, {3.3, 0.7}, {5.1, 4.9}, {-1.3, 2.2}}, true, 997},
        {"open into the most pieces", {{0, 0}, {0.1, 0}, {0.1, 0.3}}, false, 1000},
    };
    for (const SplitCase& c : cases) {
        CGePolyline pline;
        pline.SetPoints(c.points, c.closed);
        CYqList pieces;
        EXPECT_EQ(pline.SplitEqual(c.n, pieces), c.n) << c.what;
        ASSERT_EQ(pieces.Count(), static_cast<size_t>(c.n)) << c.what;
        // The triangle's sides are 3, 5 and 4, so its seven pieces are 12 / 7 long each. The open
        // corner is 15 long, and its second piece starts at 5 and ends on the vertex at 10.
        const double expected = pline.Length() / c.n;
        // Starting from the outline's first point makes the loop check where the first piece
        // begins in the same way as the later joints.
        CGePoint previousEnd = c.points.front();
        for (const CYqObject* item = pieces.First(); item; item = item->Next()) {
            const auto& piece = static_cast<const CItemPline&>(*item);
            EXPECT_EQ(piece.tag, 0) << c.what;
            // Pieces of a closed outline are open too, the last one running along the closing
            // segment back to the start.
            EXPECT_FALSE(piece.IsClosed()) << c.what;
            EXPECT_NEAR(PieceLength(piece), expected, 1e-9) << c.what;
            EXPECT_TRUE(PointNear(piece.FirstVertex()->point, previousEnd, 1e-12)) << c.what << ": pieces meet";
            previousEnd = piece.LastVertex()->point;
        }
        // A closed outline's last piece has to come back to the first point, an open one's to stop
        // at the last.
        const CGePoint end = c.closed ? c.points.front() : c.points.back();
        EXPECT_TRUE(PointNear(previousEnd, end, 1e-12)) << c.what << ": the last piece reaches the end";
    }
}

TEST(GePolylineEdit, SplitEqualRefusesOtherCounts)
{
    const auto line = MakePline({{0, 0}, {10, 0}});
    CYqList pieces;
    // One piece would be the outline itself and is refused. The cases above show that 1000 is
    // still accepted, so the limit lies between it and 1001.
    for (const int n : {-1, 0, 1, 1001})
        EXPECT_EQ(line->SplitEqual(n, pieces), 0) << n;
    EXPECT_EQ(MakePline({{1, 1}, {1, 1}})->SplitEqual(2, pieces), 0) << "no length";
    // None of the refused calls left a piece in the list, so the split below starts from an empty
    // one.
    EXPECT_TRUE(pieces.Empty());
    // A cut on a vertex gives the piece that vertex once.
    EXPECT_EQ(MakePline({{0, 0}, {5, 0}, {10, 0}})->SplitEqual(2, pieces), 2);
    const auto& first = static_cast<const CItemPline&>(*pieces.First());
    EXPECT_TRUE(PointsNear(first, {{0, 0}, {5, 0}}));
}

TEST(GePolylineEdit, TransformsMoveEveryVertex)
{
    auto square = MakePline({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true);
    square->Move(1, -1);
    EXPECT_TRUE(PointsNear(*square, {{1, -1}, {1, 1}, {3, 1}, {3, -1}}));
    // A quarter turn counter-clockwise about (2, 0): (1, -1) lies 1 to the left and 1 below, and
    // goes to (3, -1).
    square->Rotate({2, 0}, kGePi / 2);
    EXPECT_TRUE(PointsNear(*square, {{3, -1}, {1, -1}, {1, 1}, {3, 1}}, 1e-12));
    // This outline runs clockwise and its signed area is positive, so a negative sign means
    // counter-clockwise.
    EXPECT_NEAR(square->Area(false), 4, 1e-12) << "a rotation keeps the orientation";
    // The second point is a shift and not the new place of the centre: (3, -1) turns about (1, -1)
    // to (-1, -1), and adding (10, 20) gives (9, 19).
    square->RotateMove({1, -1}, {10, 20}, kGePi);
    EXPECT_TRUE(PointsNear(*square, {{9, 19}, {11, 19}, {11, 17}, {9, 17}}, 1e-12));
    // Distances from the fixed point (9, 17) double on x, and halve and flip on y, so (11, 19)
    // goes to (13, 16). The area keeps its size, as 2 times 0.5 is 1.
    square->Scale({9, 17}, 2, -0.5);
    EXPECT_TRUE(PointsNear(*square, {{9, 16}, {13, 16}, {13, 17}, {9, 17}}, 1e-12));
    EXPECT_NEAR(square->Area(false), -4, 1e-12) << "a mirroring scale turns the orientation";

    const CGeXform outer = CGeXform::Make({0, 0}, {5, 5}, 1, 1, 0);
    // The inner step carries its base point (1, 1) to (0, 0), and the outer one then moves that to
    // (5, 5).
    const CGeXform chain = CGeXform::Make({1, 1}, {0, 0}, 2, 3, kGePi / 2, &outer);
    auto pline = MakePline({{1, 1}, {2, 1}, {2, 3}});
    pline->Transform(&chain);
    std::vector<CGePoint> expected{{1, 1}, {2, 1}, {2, 3}};
    for (CGePoint& p : expected)
        geXformPoint(p, &chain);
    EXPECT_TRUE(PointsNear(*pline, expected, 1e-12));
    // The loop above shows that the outline and single points transform alike; this fixed value
    // also catches an error that both share.
    EXPECT_TRUE(PointNear(pline->FirstVertex()->point, {5, 5}, 1e-12));
}

} // namespace
