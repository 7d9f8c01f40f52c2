// The terrain model: start values, texts and attribute lines, duplicates, deletions, planes and
// the automatic and path boundaries.
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_polygon.h"
#include "engine/geometry/ge_polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

// Builds small terrain models point by point and checks what they store, refuse and drop. Order
// matters: points are numbered from zero as they are added, and the expected rings and list
// positions rest on that. Where a test triangulates, it first sets a boundary, either by BndAuto
// from the points or by BndFromPath from a path tagged with point numbers, and then counts or
// measures the triangles. The last test needs no model and holds TinPolygon against a search of
// the whole ring.
TEST(TinModel, ANewModelHasItsStartValues)
{
    CTinModel m;
    EXPECT_EQ(m.Validity(), kTinModelValidity);
    EXPECT_EQ(m.PointCount(), 0u);
    EXPECT_EQ(m.pointColourCount, 1u);
    EXPECT_EQ(m.GetPointColor(0), 0x0000FFu);
    EXPECT_EQ(m.bndDistance, 0.0);
    EXPECT_EQ(m.colours[kTinColIsoline], 0x009B00u);
    EXPECT_TRUE(m.view[kTinViewPoints]);
    EXPECT_FALSE(m.view[kTinViewFill]);
    EXPECT_EQ(m.isoBold, 5);
    EXPECT_EQ(m.storedInt, 10);
}

TEST(TinModel, ColourIndicesBeyondTheSlotsAreUnknownColours)
{
    CTinModel m;
    m.pointColours[1] = 0x123456;
    m.pointColourCount = 2;
    EXPECT_EQ(m.GetPointColor(1), 0x123456u);
    // Index 2 is the first past the count, 29 the last of the 30 slots and 30 the first past them;
    // 0xFFFFFFFF is what -1 becomes as an unsigned value.
    for (const uint32_t index : {2u, 29u, 30u, 255u, 0xFFFFFFFFu})
        EXPECT_EQ(m.GetPointColor(index), 0x0000FFu) << index;
    m.pointColourCount = 0;
    EXPECT_EQ(m.GetPointColor(0), 0x0000FFu);
}

TEST(TinModel, NamesAndAttributeLinesKeepTheirLimits)
{
    CTinModel m;
    CTinPoint* p = m.AddPoint(1, 2, 3);
    // 99 characters are the longest name kept. One more is not cut to length: it leaves the name
    // empty, and the earlier name is lost as well.
    p->SetName(std::u16string(99, u'a'));
    EXPECT_EQ(p->Name().size(), 99u);
    p->SetName(std::u16string(100, u'a'));
    EXPECT_TRUE(p->Name().empty());

    EXPECT_TRUE(p->SetAttribute(3, u"third"));
    EXPECT_EQ(std::count(p->Attributes().begin(), p->Attributes().end(), u'\n'), 9);
    EXPECT_EQ((*p->SplitAttributes())[3], u"third");
    // A line holds at most 31 characters; a longer one is refused, not shortened.
    EXPECT_FALSE(p->SetAttribute(0, std::u16string(32, u'x')));
    EXPECT_TRUE(p->SetAttribute(0, std::u16string(31, u'x')));

    // Ten lines of which the tenth ends with a line feed do not split.
    p->SetAttributeText(u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n");
    EXPECT_FALSE(p->SplitAttributes());
    // Writing one line needs the old text split first, so a text that does not split refuses the
    // write too.
    EXPECT_FALSE(p->SetAttribute(1, u"x"));
    p->SetAttributeText(std::u16string(32, u'y'));
    EXPECT_FALSE(p->SplitAttributes());
}

TEST(TinModel, DuplicatesGoAndTheEarlierPointStays)
{
    struct Case {
        double delta;
        size_t removed;
    };
    // Delta 0 removes the second (0,0) and the second (5,5). Delta 0.5 also takes (0.3,0.3), about
    // 0.42 from the origin, and delta 2 also takes (6.5,5), 1.5 from (5,5). Heights play no part,
    // as the repeated positions differ in z.
    for (const Case c : {Case{0.0, 2}, Case{0.5, 3}, Case{2.0, 4}}) {
        SCOPED_TRACE(c.delta);
        CTinModel m;
        TinFill(m, {{0, 0, 1}, {5, 5, 0}, {0, 0, 2}, {0.3, 0.3, 0}, {5, 5, 3}, {6.5, 5, 0}});
        EXPECT_EQ(m.DeleteDupPoints(c.delta), static_cast<int32_t>(c.removed));
        EXPECT_EQ(m.PointCount(), 6 - c.removed);
        // The two points at the origin have heights 1 and 2; reading 1 shows that the earlier one
        // survived.
        EXPECT_EQ(m.FirstPoint()->z, 1.0);
    }
}

TEST(TinModel, DeletingABoundaryPointEmptiesTheBoundary)
{
    CTinModel m;
    TinFill(m, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.5, 0.5, 0}});
    ASSERT_TRUE(m.BndAuto(0.0));
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    // The fifth point is the centre of the square. It is a corner of every triangle here, so
    // deleting it leaves none, while the ring of four corners is untouched.
    CTinPoint* inner = m.FirstPoint()->NextPoint()->NextPoint()->NextPoint()->NextPoint();
    EXPECT_TRUE(m.DeletePoint(inner));
    EXPECT_EQ(m.Boundary().size(), 4u);
    EXPECT_EQ(m.TrianCount(), 0u);
    // A corner belongs to the ring. The model drops the whole boundary instead of closing the gap
    // with the three that remain.
    EXPECT_TRUE(m.DeletePoint(m.FirstPoint()));
    EXPECT_TRUE(m.Boundary().empty());
    EXPECT_FALSE(m.BoundaryValid());
}

TEST(TinModel, ATriangleOfNoAreaHasAZeroNormal)
{
    CTinModel m;
    TinFill(m, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 3}});
    CTinPoint* a = m.FirstPoint();
    CTinPoint* b = a->NextPoint();
    CTinPoint* c = b->NextPoint();
    // The three points lie on one line in space, so the cross product of two sides is zero and has
    // no direction to scale to unit length. The plane must then hold zeros, not the result of a
    // division by zero.
    CTinTrian* line = m.AddTriangle(a, b, c, true);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Plane().c, 0.0);
    EXPECT_EQ(line->Plane().nx, 0.0);
    EXPECT_EQ(line->Plane().ny, 0.0);
    EXPECT_EQ(line->Plane().nz, 0.0);
    CTinTrian* point = m.AddTriangle(a, a, c, false);
    EXPECT_EQ(point->Plane().nz, 0.0);
    // Upright, it has an area and a level normal.
    CTinTrian* upright = m.AddTriangle(a, b, c->NextPoint(), true);
    EXPECT_EQ(upright->Plane().c, 0.0);
    EXPECT_NEAR(std::hypot(upright->Plane().nx, upright->Plane().ny), 1.0, 1e-12);
    // The same corners were accepted above with the last argument false; with true the call
    // returns null.
    EXPECT_FALSE(m.AddTriangle(a, a, c, true));
}

TEST(TinBoundary, AutomaticBoundaryOfConvexSetsIsTheirClockwiseHull)
{
    struct Case {
        const char* name;
        std::vector<TinXyz> points;
        std::vector<int32_t> ring;
    };
    const Case cases[] = {
        {"square and centre", {{0, 0, 0}, {1, 1, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 2, 3, 4}},
        {"hexagon", {{2, 0, 0}, {4, 0, 0}, {5, 2, 0}, {4, 4, 0}, {2, 4, 0}, {1, 2, 0}, {3, 2, 0}}, {5, 4, 3, 2, 1, 0}},
        {"triangle", {{0, 0, 0}, {3, 1, 0}, {1, 3, 0}, {1, 1, 0}}, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTinModel m;
        TinFill(m, c.points);
        // A distance of 0 sets no limit on the edge length, so the ring is the hull. In these
        // cases it starts at the leftmost point, the lower one on a tie: (0,0) before (0,2) in the
        // square.
        ASSERT_TRUE(m.BndAuto(0.0));
        std::vector<int32_t> ring;
        for (const CTinPoint* p : m.Boundary())
            ring.push_back(p->number);
        EXPECT_EQ(ring, c.ring);
        CGePolyline polygon;
        ASSERT_TRUE(m.BndPolygon(polygon));
        EXPECT_GT(polygon.Area(false), 0.0);
    }
}

TEST(TinBoundary, AutomaticBoundaryFollowsAConcaveSetWithinItsDistance)
{
    // An L of unit spacing: 5 x 2 along the bottom and 2 x 3 more up the left side.
    std::vector<TinXyz> l;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            if (j < 2 || i < 2)
                l.push_back({double(i), double(j), 0.0});
    struct Case {
        double d;
        bool found;
        size_t points;
    };
    // 1.1 takes neighbours only and walks round the L; 0.6 finds nothing within d but its
    // neighbours within 2d; 0.4 finds nothing within 2d either.
    for (const Case c : {Case{1.1, true, 16}, Case{0.6, true, 16}, Case{0.4, false, 0}}) {
        SCOPED_TRACE(c.d);
        CTinModel m;
        TinFill(m, l);
        EXPECT_EQ(m.BndAuto(c.d), c.found);
        EXPECT_EQ(m.BoundaryValid(), c.found);
        if (c.found) {
            EXPECT_EQ(m.Boundary().size(), c.points);
            EXPECT_FALSE(m.BndContains(3.5, 3.5));
            EXPECT_TRUE(m.BndContains(0.5, 3.5));
            ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
            double area = 0.0;
            // For these clockwise triangles c is minus twice the area in plan. Sixteen ring points
            // and no inner ones give 14 triangles of 0.5, together 7; the hull would cover 11.5,
            // so the sum shows that the notch stays empty.
            for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
                area += -t->Plane().c / 2.0;
            EXPECT_NEAR(area, 4.0 * 1.0 + 1.0 * 3.0, 1e-9);
        }
    }
}

TEST(TinBoundary, PathBoundariesNeedAClockwiseRingOfThreeKnownPoints)
{
    struct Case {
        const char* name;
        std::vector<int32_t> tags;
        bool set;
        size_t points;
    };
    // Unknown tags are skipped, not treated as errors. One leaves three points, which still make a
    // ring; two leave only two, which do not. A counter-clockwise path is refused, not turned
    // round.
    const Case cases[] = {
        {"clockwise", {0, 1, 2, 3}, true, 4},
        {"counter-clockwise", {0, 3, 2, 1}, false, 0},
        {"one unknown tag", {0, 1, 2, 77}, true, 3},
        {"two unknown tags", {0, 1, 66, 77}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTinModel m;
        TinFill(m, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        CGePolyline path;
        const std::vector<CGePoint> corners{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (size_t i = 0; i < c.tags.size(); ++i) {
            // An unknown tag still gets the position of a real corner, so the vertex can only be
            // dropped because its tag matches no point number.
            const size_t at = c.tags[i] < 4 ? static_cast<size_t>(c.tags[i]) : i;
            path.AddVertex(corners[at], c.tags[i], 0.0, 0.0);
        }
        EXPECT_EQ(m.BndFromPath(path), c.set);
        EXPECT_EQ(m.BoundaryValid(), c.set);
        EXPECT_EQ(m.Boundary().size(), c.points);
    }
}

TEST(TinBoundary, DeletingByBoundaryKeepsTheBoundaryPoints)
{
    CTinModel m;
    TinFill(m, {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, {1, 1, 0}, {2, 3, 0}, {9, 9, 0}});
    ASSERT_TRUE(m.BndAuto(0.0));
    // The far point makes the hull; a boundary of the square is set by path.
    CGePolyline path;
    // Adding by number gives 0, 1, 2, 3, the clockwise order that BndFromPath requires, whatever
    // the order of the point list.
    for (const int32_t n : {0, 1, 2, 3})
        for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
            if (p->number == n)
                path.AddVertex({p->x, p->y}, n, 0.0, 0.0);
    ASSERT_TRUE(m.BndFromPath(path));
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    // Four ring points and two inner ones give 2 x 2 + 4 - 2 = 6 triangles; (9,9) lies outside and
    // takes no part.
    EXPECT_EQ(m.TrianCount(), 6u);
    EXPECT_EQ(m.DeleteTrianglesInBoundary(), 6);
    // Only (1,1) and (2,3) go. The four ring points and the point outside remain, which makes
    // five.
    EXPECT_EQ(m.DeletePointsInBoundary(), 2);
    EXPECT_EQ(m.PointCount(), 5u);
    EXPECT_EQ(m.Boundary().size(), 4u);
}

TEST(TinBoundary, ThePolygonsBandsAnswerAsTheWholeRing)
{
    // Star-shaped rings of 3 to 3,000 points (spikes, flat runs, points on one height) and the
    // positions that matter: random ones, the vertices, the middles of edges and their heights.
    std::mt19937 random(21);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (const size_t n : {size_t{3}, size_t{4}, size_t{17}, size_t{200}, size_t{3000}}) {
        SCOPED_TRACE(n);
        std::vector<CGePoint> ring;
        for (size_t i = 0; i < n; ++i) {
            // The negative angle runs the ring clockwise. Every seventh point is pulled in to
            // radius 10, and every fifth is put on the height of the centre, so that many vertices
            // share one y.
            const double angle = -6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
            const double r = i % 7 == 3 ? 10.0 : 40.0 + 60.0 * u(random);
            ring.push_back({4.5e6 + r * std::cos(angle), i % 5 == 0 ? 5.5e6 : 5.5e6 + r * std::sin(angle)});
        }
        const TinPolygon polygon(ring);
        std::vector<CGePoint> asked;
        // The square reaches 110 from the centre and the ring at most 100, so some positions fall
        // outside the ring's box.
        for (int i = 0; i < 2000; ++i)
            asked.push_back({4.5e6 - 110.0 + 220.0 * u(random), 5.5e6 - 110.0 + 220.0 * u(random)});
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& a = ring[i];
            const CGePoint& b = ring[(i + 1) % n];
            asked.push_back(a);
            asked.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
            // One unit to either side at a vertex's own height: a horizontal line through such a
            // position passes exactly through the vertex, where crossings are easily counted twice
            // or missed.
            asked.push_back({a.x - 1.0, a.y});
            asked.push_back({a.x + 1.0, a.y});
        }
        double x0 = ring[0].x, x1 = x0, y0 = ring[0].y, y1 = y0;
        for (const CGePoint& p : ring) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        const double reach = 2.0 * geState().gePointTol;
        int inside = 0;
        for (const CGePoint& p : asked) {
            // The expected answer is outside beyond the box, even within the tolerance of an edge.
            // Only the left side has slack, of two tolerances; the other three sides are exact.
            const bool inBox = p.x <= x1 && p.x >= x0 - reach && p.y >= y0 && p.y <= y1;
            const int whole = inBox ? gePointInPolygon(p, ring) : kGeOutside;
            ASSERT_EQ(polygon.Contains(p.x, p.y), whole) << p.x << "," << p.y;
            inside += whole == kGeInside ? 1 : 0;
        }
        // Without this, two searches that both called everything outside would agree and pass.
        EXPECT_GT(inside, 0);
    }
}
