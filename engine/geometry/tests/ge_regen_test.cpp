// Tests of the regeneration buffer: the adders and their polygon flags, capacity edges, reversal,
// transforms and measures.
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"
#include "ge_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gives each test a freshly allocated, empty buffer; regenTarget is the same buffer in the pointer
// form that the static adders take.
class RegenBufferTest : public ::testing::Test {
protected:
    RegenBufferTest() { buffer.Alloc(); }

    // Copies just the first polygonCount entries, because the storage behind them is larger than
    // what is in use.
    std::vector<uint8_t> Flags() const
    {
        return {buffer.polygonFlags.get(), buffer.polygonFlags.get() + buffer.polygonCount};
    }
    std::vector<uint32_t> Counts() const
    {
        return {buffer.polygonCounts.get(), buffer.polygonCounts.get() + buffer.polygonCount};
    }
    // Fills the buffer up to the given numbers of points and polygons left.
    void FillLeaving(uint32_t pointsLeft, uint32_t polygonsLeft)
    {
        // One polygon is held back for the filler that takes up the remaining points. The sum
        // starts from the full capacity, so the buffer must be empty on entry. The subtractions
        // are unsigned: asking for more points left than remain after the one-point polygons would
        // wrap round.
        const uint32_t polygons = kGeRegenMaxPolygons - polygonsLeft - 1;
        // A failing ASSERT in this helper returns from the helper alone; the calling test runs on.
        for (uint32_t i = 0; i < polygons; ++i)
            ASSERT_TRUE(CRegenBuffer::AddPoint(regenTarget, {1.0 * i, 0.0}));
        const std::vector<CGePoint> rest(kGeRegenMaxPoints - pointsLeft - buffer.pointCount, CGePoint{});
        ASSERT_TRUE(buffer.AppendPolygon(rest, 0));
        ASSERT_EQ(buffer.PointsLeft(), pointsLeft);
        ASSERT_EQ(buffer.PolygonsLeft(), polygonsLeft);
    }

    CRegenBuffer buffer;
    CRegenBuffer* const regenTarget = &buffer;
};

void AddSquare(CYqList& list, double x, double y, double size, bool clockwise)
{
    // The corners run anticlockwise from (x, y), which gives a positive area; reversing them gives
    // the same square with a negative one.
    std::vector<CGePoint> square{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (clockwise)
        std::reverse(square.begin(), square.end());
    gePlineListAddPoints(list, square, true, 0);
}

} // namespace

TEST_F(RegenBufferTest, AddersWritePolygonsWithTheirFlags)
{
    ASSERT_TRUE(CRegenBuffer::AddPoint(regenTarget, {1, 2}));
    ASSERT_TRUE(CRegenBuffer::AddSegment(regenTarget, {0, 0}, {3, 0}));
    ASSERT_TRUE(CRegenBuffer::AddWideSegment(regenTarget, {0, 0}, {4, 0}, 2.0));
    // A width of 0 succeeds but adds nothing: five adding calls leave four polygons, and 1 + 2 + 4
    // + 3 points make the 10 checked below.
    ASSERT_TRUE(CRegenBuffer::AddWideSegment(regenTarget, {0, 0}, {4, 0}, 0.0));
    CGePolyline pline;
    pline.SetPoints(std::vector<CGePoint>{{0, 0}, {1, 0}, {1, 1}}, true);
    ASSERT_TRUE(CRegenBuffer::AddPolyline(pline, buffer, 0x21));
    EXPECT_EQ(Counts(), (std::vector<uint32_t>{1, 2, 4, 3}));
    EXPECT_EQ(Flags(), (std::vector<uint8_t>{0, 0, 0x17, 0x21}));
    // The band runs right of the start, left of the start, left of the end, right of the end, each
    // half the width (1) from the centre line.
    const std::span<const CGePoint> band = buffer.PolygonPoints(2);
    EXPECT_TRUE(PointNear(band[0], {0, -1}));
    EXPECT_TRUE(PointNear(band[1], {0, 1}));
    EXPECT_TRUE(PointNear(band[2], {4, 1}));
    EXPECT_TRUE(PointNear(band[3], {4, -1}));
    EXPECT_TRUE(PointNear(buffer.PolygonPoints(3)[2], {1, 1}));
    EXPECT_EQ(buffer.pointCount, 10u);
}

TEST_F(RegenBufferTest, PolylineListsTakeFillGroupOrClosedFlags)
{
    CYqList three;
    for (int i = 0; i < 3; ++i)
        AddSquare(three, 2.0 * i, 0, 1, false);
    CYqList one;
    AddSquare(one, 0, 0, 1, false);
    struct Case {
        uint8_t flags;
        const CYqList* list;
        std::vector<uint8_t> expected;
    };
    // With 0x10 the list is written as one group: 0x02 is added to its first polygon and 0x04 to
    // its last, each also carrying 0x01. A single polygon is both first and last, hence 0x17.
    // Without 0x10 just 0x01 is passed on, so 0x06 from the caller comes out as 0.
    const Case cases[] = {
        {0x10, &three, {0x13, 0x11, 0x15}},
        {0x11, &one, {0x17}},
        {0x01, &three, {0x01, 0x01, 0x01}},
        {0x06, &three, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        buffer.Reset();
        // The list stays with the caller and is left intact: the same three squares go in again
        // for later cases, and the test destroys them itself.
        ASSERT_TRUE(CRegenBuffer::AddPlines(regenTarget, c.flags, *c.list));
        EXPECT_EQ(Flags(), c.expected) << int(c.flags);
        EXPECT_EQ(buffer.pointCount, 4u * c.expected.size());
    }
    gePlineListDestroy(three);
    gePlineListDestroy(one);
}

TEST_F(RegenBufferTest, OutputThatDoesNotFitIsLeftOutWholeAndReported)
{
    // Both limits are brought close together, so that points run out first in the refusals and
    // both reach zero at the end.
    FillLeaving(3, 2);
    // Three points fit exactly; a polygon of four does not, and leaves nothing behind.
    const std::vector<CGePoint> four(4, CGePoint{});
    EXPECT_FALSE(buffer.AppendPolygon(four, 1));
    EXPECT_TRUE(buffer.cut);
    EXPECT_EQ(buffer.PointsLeft(), 3u);
    EXPECT_EQ(buffer.PolygonsLeft(), 2u);
    // A wide segment needs four points, so it is refused with three left although two polygons are
    // still free.
    EXPECT_FALSE(CRegenBuffer::AddWideSegment(regenTarget, {0, 0}, {1, 0}, 1.0));
    // A list whose polygons fit one by one but not together goes in not at all.
    CYqList two;
    // Two segments of two points need four places where three are left; the room has to be checked
    // for the whole list before the first polygon is written.
    gePlineListAddSegment(two, {0, 0}, {1, 0});
    gePlineListAddSegment(two, {0, 1}, {1, 1});
    EXPECT_FALSE(CRegenBuffer::AddPlines(regenTarget, 0x10, two));
    EXPECT_EQ(buffer.PolygonsLeft(), 2u);
    // Two points and then one use up the three points and the two polygons exactly, so a count
    // equal to the limit must still be accepted.
    ASSERT_TRUE(CRegenBuffer::AddSegment(regenTarget, {0, 0}, {1, 0}));
    ASSERT_TRUE(CRegenBuffer::AddPoint(regenTarget, {5, 5}));
    EXPECT_EQ(buffer.PointsLeft(), 0u);
    EXPECT_EQ(buffer.PolygonsLeft(), 0u);
    EXPECT_FALSE(CRegenBuffer::AddPoint(regenTarget, {6, 6}));
    CGePoint last;
    // The refused point (6, 6) must not have been stored, so the last point is still (5, 5).
    ASSERT_TRUE(CRegenBuffer::GetLastPoint(regenTarget, last));
    EXPECT_TRUE(PointNear(last, {5, 5}));
    buffer.Reset();
    EXPECT_FALSE(buffer.cut);
    // The list refused before goes in after Reset, which frees the room and clears the cut mark.
    EXPECT_TRUE(CRegenBuffer::AddPlines(regenTarget, 0x10, two));
    gePlineListDestroy(two);
}

TEST_F(RegenBufferTest, PolygonLimitHoldsWhilePointsAreLeft)
{
    // With 100 points free, the refusal can come from the polygon limit alone.
    FillLeaving(100, 0);
    EXPECT_FALSE(CRegenBuffer::AddPoint(regenTarget, {0, 0}));
    EXPECT_TRUE(buffer.cut);
    EXPECT_EQ(buffer.polygonCount, kGeRegenMaxPolygons);
}

TEST_F(RegenBufferTest, AppendingTheCurrentBufferIsAllOrNothing)
{
    ASSERT_TRUE(CRegenBuffer::AddSegment(regenTarget, {0, 0}, {1, 0}));
    // Device points have a count of their own and are not part of pointCount, but AppendCurrent
    // carries them along.
    buffer.devicePoints[0] = {7, 8};
    buffer.devicePointCount = 1;
    CRegenBuffer other;
    other.Alloc();
    ASSERT_TRUE(other.AppendPolygon(std::vector<CGePoint>{{9, 9}}, 0x01));
    // The first argument is read and the second is extended. The segment lands behind the one
    // point already there, so its end (1, 0) is at index 2.
    ASSERT_TRUE(CRegenBuffer::AppendCurrent(regenTarget, other));
    EXPECT_EQ(other.polygonCount, 2u);
    EXPECT_EQ(other.pointCount, 3u);
    EXPECT_EQ(other.polygonFlags[0], 0x01);
    EXPECT_TRUE(PointNear(other.points[2], {1, 0}));
    EXPECT_EQ(other.devicePointCount, 1);
    EXPECT_EQ(other.devicePoints[0].y, 8);
    // Into itself: the counts double.
    ASSERT_TRUE(CRegenBuffer::AppendCurrent(regenTarget, buffer));
    // Source and destination are one buffer here, so the copy has to go by the counts from before
    // the call: one polygon becomes two, two points become four, and index 3 repeats index 1.
    EXPECT_EQ(buffer.polygonCount, 2u);
    EXPECT_TRUE(PointNear(buffer.points[3], {1, 0}));
    // Setting the count alone is enough to make the device points full. Polygons and points still
    // have room, yet they must not go in without the device points.
    other.devicePointCount = kGeRegenMaxDevicePoints;
    EXPECT_FALSE(CRegenBuffer::AppendCurrent(regenTarget, other));
    EXPECT_TRUE(other.cut);
    EXPECT_EQ(other.polygonCount, 2u);
}

// A suite name of its own is needed, since GoogleTest does not allow TEST and TEST_F to share one.
TEST(RegenBuffer, AddersWithoutATargetOrStorageAddNothing)
{
    EXPECT_FALSE(CRegenBuffer::AddPoint(nullptr, {0, 0}));
    EXPECT_FALSE(CRegenBuffer::AddWideSegment(nullptr, {0, 0}, {1, 0}, 1.0));
    CGePoint last;
    EXPECT_FALSE(CRegenBuffer::GetLastPoint(nullptr, last));
    EXPECT_EQ(CRegenBuffer::Length(nullptr), 0.0);
    // Without Alloc there is no storage, and an adder reports that like a full buffer: it returns
    // false and sets cut.
    CRegenBuffer unallocated;
    EXPECT_FALSE(CRegenBuffer::AddSegment(&unallocated, {0, 0}, {1, 0}));
    EXPECT_TRUE(unallocated.cut);
    // These two return nothing to check; the test is that they come back without touching storage
    // that is not there.
    CRegenBuffer::Reverse(&unallocated);
    CRegenBuffer::Transform(&unallocated, nullptr);
    // Starts away from zero, to show that the extents of an empty buffer are written as zeros and
    // not left untouched.
    CGeRect r{1, 1, 2, 2};
    CRegenBuffer::GetExtents(unallocated, r);
    EXPECT_EQ(r.right, 0.0);
}

TEST_F(RegenBufferTest, ReverseTurnsPointsAndPolygonOrder)
{
    ASSERT_TRUE(CRegenBuffer::AddPoint(regenTarget, {1, 1}));
    ASSERT_TRUE(buffer.AppendPolygon(std::vector<CGePoint>{{2, 0}, {3, 0}, {4, 0}}, 0x01));
    // The point array is reversed as a whole, so the last polygon comes first with its points
    // backwards, and counts and flags have to move with their polygons.
    CRegenBuffer::Reverse(regenTarget);
    EXPECT_EQ(Counts(), (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(Flags(), (std::vector<uint8_t>{0x01, 0}));
    EXPECT_TRUE(PointNear(buffer.points[0], {4, 0}));
    EXPECT_TRUE(PointNear(buffer.points[3], {1, 1}));
}

TEST_F(RegenBufferTest, TransformMapsThroughTheChainInnerLinkFirst)
{
    ASSERT_TRUE(CRegenBuffer::AddSegment(regenTarget, {1, 0}, {0, 0}));
    const CGeXform outer = CGeXform::Make({0, 0}, {10, 0}, 1, 1, 0);
    // (1, 0) is doubled to (2, 0), turned to (0, 2), then moved by the outer link to (10, 2).
    // Taking the outer link first would give (11, 0) and then (0, 22).
    const CGeXform inner = CGeXform::Make({0, 0}, {0, 0}, 2, 2, kGeHalfPi, &outer);
    CRegenBuffer::Transform(regenTarget, &inner);
    EXPECT_TRUE(PointNear(buffer.points[0], {10, 2}, 1e-12));
    EXPECT_TRUE(PointNear(buffer.points[1], {10, 0}, 1e-12));
}

TEST_F(RegenBufferTest, MeasuresFollowTheClosedFlagAndOrientation)
{
    CGeRect r{1, 2, 3, 4};
    CRegenBuffer::GetExtents(buffer, r);
    EXPECT_TRUE(r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0);
    CYqList squares;
    AddSquare(squares, 0, 0, 2, false);
    // The clockwise square counts -4 against the +4 of the first, so the areas cancel while the
    // lengths add up to 8 + 8.
    AddSquare(squares, 5, 1, 2, true);
    ASSERT_TRUE(CRegenBuffer::AddPlines(regenTarget, 0x01, squares));
    EXPECT_NEAR(CRegenBuffer::Area(regenTarget), 0.0, 1e-12);
    EXPECT_NEAR(CRegenBuffer::Length(regenTarget), 16.0, 1e-12);
    // A single point adds no length but does widen the extents, to left -1 and top 9.
    ASSERT_TRUE(CRegenBuffer::AddPoint(regenTarget, {-1, 9}));
    buffer.polygonFlags[1] = 0; // the second square open: three sides
    EXPECT_NEAR(CRegenBuffer::Length(regenTarget), 14.0, 1e-12);
    CRegenBuffer::GetExtents(buffer, r);
    EXPECT_TRUE(r.left == -1 && r.bottom == 0 && r.right == 7 && r.top == 9);
    buffer.Reset();
    AddSquare(squares, 0, 0, 3, false);
    // The list still holds the first two squares. Flags of 0 leave the polygons open, yet Area
    // measures them as if closed.
    ASSERT_TRUE(CRegenBuffer::AddPlines(regenTarget, 0, squares));
    EXPECT_NEAR(CRegenBuffer::Area(regenTarget), 4.0 - 4.0 + 9.0, 1e-12);
    gePlineListDestroy(squares);
}

TEST_F(RegenBufferTest, RectangleCrossingCountsTheClosingSegmentOnlyWhenClosed)
{
    // An L of two sides; its closing segment runs through the rectangle.
    ASSERT_TRUE(buffer.AppendPolygon(std::vector<CGePoint>{{0, 10}, {0, 0}, {10, 0}}, 0));
    const CGeRect inner{4, 4, 6, 6};
    EXPECT_FALSE(CRegenBuffer::CrossesRect(buffer, inner));
    // The closing segment from (10, 0) to (0, 10) passes through (5, 5), inside the rectangle; the
    // two drawn sides stay outside it.
    buffer.polygonFlags[0] = kRegenClosed;
    EXPECT_TRUE(CRegenBuffer::CrossesRect(buffer, inner));
    // The side along x = 0 crosses this one, without any help from the closing segment.
    EXPECT_TRUE(CRegenBuffer::CrossesRect(buffer, {-1, 3, 1, 4}));
}

TEST_F(RegenBufferTest, ContainmentIsEvenOddOverThePolygons)
{
    CYqList frame;
    AddSquare(frame, 0, 0, 4, false);
    AddSquare(frame, 1, 1, 2, true);
    ASSERT_TRUE(CRegenBuffer::AddPlines(regenTarget, 0x10, frame));
    // The segment runs straight through the test point (0.5, 2), so counting it as an area or a
    // border would upset the first case.
    ASSERT_TRUE(CRegenBuffer::AddSegment(regenTarget, {0.5, 0.5}, {0.5, 3.5})); // two points: not an area
    struct Case {
        CGePoint p;
        bool boundary;
        int expected;
    };
    // (0.5, 2) is in the outer square alone, an odd count; (2, 2) is in both, an even one. (1, 2)
    // lies on the left side of the inner square: 2 when borders are asked for, otherwise 1, since
    // it is then inside the outer square alone.
    const Case cases[] = {
        {{0.5, 2}, false, 1}, {{2, 2}, false, 0}, {{5, 2}, false, 0},
        {{1, 2}, true, 2},    {{1, 2}, false, 1}, {{0, 2}, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRegenBuffer::ContainsPoint(buffer, c.p, c.boundary), c.expected) << c.p;
    buffer.Reset();
    EXPECT_EQ(CRegenBuffer::ContainsPoint(buffer, {2, 2}, true), 0);
    gePlineListDestroy(frame);
}

TEST_F(RegenBufferTest, PolylineTakesTheFirstPolygonUnderItsOwnTolerance)
{
    // The second point is 0.05 from the first, so a tolerance of 0.1 drops it and three of the
    // four remain.
    ASSERT_TRUE(buffer.AppendPolygon(std::vector<CGePoint>{{0, 0}, {0.05, 0}, {1, 0}, {1, 1}}, 0));
    ASSERT_TRUE(CRegenBuffer::AddPoint(regenTarget, {9, 9}));
    // The tolerance is shared global state, so a call given its own value must leave the standing
    // one as it was.
    const double tolerance = geState().gePointTol;
    CGePolyline pline;
    EXPECT_EQ(pline.AppendRegenPoints(regenTarget, 0.1), 3);
    EXPECT_EQ(geState().gePointTol, tolerance);
    EXPECT_TRUE(PointNear(pline.LastVertex()->point, {1, 1}));
    // Under the standing tolerance all four come in.
    EXPECT_EQ(pline.AppendRegenPoints(regenTarget, -1.0), 4);
    // Points are appended to those already there: 3 from the first call and 4 from the second.
    EXPECT_EQ(pline.Count(), 7);
    buffer.Reset();
    EXPECT_EQ(pline.AppendRegenPoints(regenTarget, 0.0), 0);
}
