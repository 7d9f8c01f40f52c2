// Intersections of entities through the values they hand over, and of entities that hand over
// none.
#include "engine/database/db_intersect.h"
#include "engine/database/tests/db_entity_test_support.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"

#include <cmath>
#include <vector>

namespace {

// An entity that hands over a fixed value; a polyline or rectangle gives its points as the
// outline.
class ShapeEnt : public ZvDbEntity {
public:
    ShapeEnt(uint16_t typeCode, const CGeInterShape& value, std::vector<CGePoint> outlinePoints = {},
             bool closedOutline = false)
        : ZvDbEntity(typeCode, nullptr), shape(value), points(std::move(outlinePoints)), closed(closedOutline)
    {
    }

    std::u16string_view GetTypeName() const override { return u"Shape"; }
    ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
    // This is no override of the base class. It is reached through the interShape entry that
    // ShapeClasses registers, so an entity whose type code has no such entry is never asked.
    bool GetInterShape(CGeInterShape& out, CGePolyline& outline) const
    {
        out = shape;
        if (shape.kind == GeShapeKind::Polyline || shape.kind == GeShapeKind::Rect) {
            // The points go into the outline the caller supplied, and the shape then points at it.
            // The caller must therefore keep that outline alive for as long as it uses the shape.
            outline.SetPoints(points, closed);
            out.outline = &outline;
        }
        return true;
    }

private:
    CGeInterShape shape;
    std::vector<CGePoint> points;
    bool closed;
};

// The class records of the codes the shapes take, with their intersection entry; the text code
// (110) has none.
class ShapeClasses : public ::testing::Test {
    DbClassRecordScope classes{{101, 102, 103, 109, 118}, {.interShape = dbInterShapeOf<ShapeEnt>}};
};

ShapeEnt LineEnt(const CGePoint& a, const CGePoint& b)
{
    CGeInterShape s;
    s.kind = GeShapeKind::Line;
    s.line = {a, b};
    return ShapeEnt(101, s);
}

ShapeEnt CircleEnt(double r, const CGePoint& c)
{
    CGeInterShape s;
    s.kind = GeShapeKind::Circle;
    s.circle = {r, c};
    return ShapeEnt(103, s);
}

// Reads the intersection buffer that the last call filled. A missing point fails the test but
// still returns a default point, so the comparison after it runs.
CGePoint BufferPoint(int n)
{
    CGePoint p;
    EXPECT_TRUE(geInterGetPoint(n, p));
    return p;
}

// The tolerance is absolute, which suits the small coordinates used here; values in the millions
// could not be held to 1e-12 in a double.
bool Near(const CGePoint& a, const CGePoint& b)
{
    return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12;
}

using DbEntIntersect = ShapeClasses;
using DbEntIntersectNearest = ShapeClasses;
using DbSegmentEntIntersectInRect = ShapeClasses;

} // namespace

TEST_F(DbEntIntersect, EntitiesMeetThroughTheValuesTheyHandOver)
{
    const ShapeEnt shortLine = LineEnt({0, 0}, {3, 0});
    const ShapeEnt circle = CircleEnt(1, {5, 0});
    EXPECT_EQ(geEntIntersect(&shortLine, 0, &circle), 0);
    // The line ends at x = 3 and the circle spans 4 to 6, so they meet only once the line is
    // extended.
    ASSERT_EQ(geEntIntersect(&shortLine, kDbExtendFirst, &circle), 2);
    EXPECT_TRUE(Near(BufferPoint(0), {4, 0}));
    EXPECT_TRUE(Near(BufferPoint(1), {6, 0}));
    // The arguments are swapped, and the flag with them: it names a position in the call, not an
    // entity.
    ASSERT_EQ(geEntIntersect(&circle, kDbExtendSecond, &shortLine), 2);

    CGeInterShape open;
    open.kind = GeShapeKind::Polyline;
    const ShapeEnt polyline(102, open, {{3, 0}, {10, 0}});
    EXPECT_EQ(geEntIntersect(&polyline, 0, &circle), 2);
    CGeInterShape box;
    box.kind = GeShapeKind::Rect;
    // The sides at x = 4.5 and x = 5.5 each cut the circle at y = ±0.866, giving four points. The
    // sides at y = ±2 pass clear of it.
    const ShapeEnt rect(118, box, {{4.5, -2}, {4.5, 2}, {5.5, 2}, {5.5, -2}}, true);
    EXPECT_EQ(geEntIntersect(&rect, 0, &circle), 4);
    // A rectangle is never extended.
    EXPECT_EQ(geEntIntersect(&rect, kDbExtendFirst | kDbExtendSecond, &polyline), 2);
    EXPECT_EQ(geEntIntersect(&polyline, kDbExtendFirst | kDbExtendSecond, &rect), 2);
}

TEST_F(DbEntIntersect, EntityThatHandsOverNothingTakesNoPartAndLeavesTheBuffer)
{
    const ShapeEnt line = LineEnt({0, 0}, {10, 0});
    const ShapeEnt circle = CircleEnt(1, {5, 0});
    // Fills the buffer with (4, 0) and (6, 0), so that the calls below can be shown to leave it
    // alone.
    ASSERT_EQ(geEntIntersect(&line, 0, &circle), 2);
    const TestEnt text(nullptr, 110);
    EXPECT_EQ(geEntIntersect(&line, 0, &text), 0);
    EXPECT_EQ(geEntIntersect(&text, kDbExtendFirst, &circle), 0);
    EXPECT_EQ(geEntIntersect(nullptr, 0, &circle), 0);
    EXPECT_EQ(geEntIntersect(&line, 0, nullptr), 0);
    EXPECT_TRUE(Near(BufferPoint(1), {6, 0}));

    // A polyline whose curve came out empty meets nothing.
    CGeInterShape empty;
    empty.kind = GeShapeKind::Polyline;
    const ShapeEnt noCurve(102, empty);
    // Unlike the entities above, an empty polyline does hand over a shape. The intersection is
    // carried out and the buffer ends up empty.
    EXPECT_EQ(geEntIntersect(&noCurve, kDbExtendFirst, &circle), 0);
    CGePoint p;
    EXPECT_FALSE(geInterGetPoint(0, p));
}

TEST_F(DbEntIntersectNearest, NearestTheCentreStrictlyInsideTheRectangle)
{
    const ShapeEnt line = LineEnt({0, 0}, {10, 0});
    const ShapeEnt circle = CircleEnt(1, {5, 0});
    CGePoint p;
    // The rectangle's centre is at x = 6.5, so (6, 0) is 0.5 away and (4, 0) is 2.5 away.
    ASSERT_TRUE(geEntIntersectNearest(&line, &circle, {3, -1, 10, 1}, p));
    EXPECT_TRUE(Near(p, {6, 0}));
    // Both points now lie exactly on the rectangle's edges, and an edge does not count as inside.
    EXPECT_FALSE(geEntIntersectNearest(&line, &circle, {4, -1, 6, 1}, p));
    const TestEnt other(nullptr);
    EXPECT_FALSE(geEntIntersectNearest(&line, &other, {-100, -100, 100, 100}, p));
}

TEST_F(DbSegmentEntIntersectInRect, OnlyLinesPolylinesCirclesArcsAndConstructionLines)
{
    const CGeLine segment{{0, 0}, {10, 0}};
    const ShapeEnt circle = CircleEnt(1, {5, 0});
    CGePoint p;
    ASSERT_TRUE(geSegmentEntIntersectInRect(segment, &circle, {0, -1, 10, 1}, p));
    // Both points are 1 away from the centre (5, 0), so the distance does not decide. The test
    // fixes the answer as the one nearer the segment's start.
    EXPECT_TRUE(Near(p, {4, 0}));
    CGeInterShape ellipse;
    ellipse.kind = GeShapeKind::Ellipse;
    // The ellipse is centred on the segment and would be crossed by it, so the refusal comes from
    // the kind of shape and not from a miss.
    ellipse.ellipse.Set({5, 0}, 2, 1, 0, 0, 0);
    const ShapeEnt ellipseEnt(109, ellipse);
    EXPECT_FALSE(geSegmentEntIntersectInRect(segment, &ellipseEnt, {0, -1, 10, 1}, p));
    const TestEnt other(nullptr);
    EXPECT_FALSE(geSegmentEntIntersectInRect(segment, &other, {0, -1, 10, 1}, p));
    EXPECT_FALSE(geSegmentEntIntersectInRect(segment, nullptr, {0, -1, 10, 1}, p));
}
