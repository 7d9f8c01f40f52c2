// Point and line items and the functions on whole point and line lists.
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <limits>
#include <numbers>
#include <vector>

namespace {

// Gives the parameters in list order. The cast is unchecked, so the list must hold nothing but
// point items.
std::vector<double> ParametersOf(const CYqList& list)
{
    std::vector<double> values;
    for (const CYqObject* item = list.First(); item; item = item->Next())
        values.push_back(static_cast<const CItemPoint*>(item)->parameter);
    return values;
}

struct SortCase {
    std::vector<double> parameters;
    bool result;
    std::vector<double> kept;
};

TEST(GePointList, SortUniqueSortsByParameterAndDropsRepeats)
{
    // The result does not report dropped repeats: {1, 1, 2} loses an item and still gives false.
    // In these cases it is true where a list of more than two items was out of order.
    const SortCase cases[] = {
        {{3, 1, 2, 2}, true, {1, 2, 3}},
        {{1, 1, 2}, false, {1, 2}},
        {{2, 1}, false, {2, 1}}, // two items are left alone
        {{5, 5, 5, 5}, false, {5}},
        {{0.5, -1, 7, 0.5, -1, 3}, true, {-1, 0.5, 3, 7}},
    };
    for (const SortCase& c : cases) {
        CYqList list;
        // The x coordinate is derived from the parameter, so a sort that moved parameters without
        // their points would show up below.
        for (const double p : c.parameters)
            geAddItemPointXY(list, p * 10, 0, p);
        EXPECT_EQ(gePointListSortUnique(list), c.result);
        EXPECT_EQ(ParametersOf(list), c.kept);
        for (const CYqObject* item = list.First(); item; item = item->Next()) {
            const auto* point = static_cast<const CItemPoint*>(item);
            EXPECT_EQ(point->x, point->parameter * 10) << "each item keeps its point";
        }
    }
    // A parameter that is no number sorts last and is never taken for a repeat.
    CYqList odd;
    // Not-a-number compares unequal even to itself, which is why both copies survive the removal
    // of repeats and four items remain.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double p : {nan, 2.0, nan, 1.0})
        geAddItemPointXY(odd, 0, 0, p);
    EXPECT_TRUE(gePointListSortUnique(odd));
    const std::vector<double> kept = ParametersOf(odd);
    ASSERT_EQ(kept.size(), 4u);
    // Just the two real numbers are compared; an equality check on the remaining entries would
    // fail even when they are right.
    EXPECT_EQ(kept[0], 1.0);
    EXPECT_EQ(kept[1], 2.0);
}

TEST(GePointList, ItemsCarryTagAndParameter)
{
    CYqList list;
    // The two ways of adding fill different fields: this one sets the tag and leaves the parameter
    // 0, the one with separate coordinates does the reverse.
    const CItemPoint* a = geAddItemPoint({1, 2}, list, 7);
    const CItemPoint* b = geAddItemPointXY(list, 3, 4, 0.5);
    EXPECT_EQ(a->tag, 7);
    EXPECT_EQ(a->parameter, 0.0);
    EXPECT_EQ(b->tag, 0);
    EXPECT_EQ(b->parameter, 0.5);
    EXPECT_EQ(a->kind, 0);
    EXPECT_EQ(a->id, 0u);
    // A quarter turn counter-clockwise about the origin takes (x, y) to (-y, x), so (1, 2) becomes
    // (-2, 1). The items change in place, and the pointers taken above still reach them.
    gePointListRotate(list, std::numbers::pi / 2);
    EXPECT_TRUE(PointNear(*a, {-2, 1}, 1e-12));
    EXPECT_TRUE(PointNear(*b, {-4, 3}, 1e-12));
}

TEST(GePointList, ExtentsOfPointsAndOfVertices)
{
    CYqList points;
    // Starting from ones shows that an empty list overwrites the rectangle instead of leaving it
    // as it was.
    CGeRect r{1, 1, 1, 1};
    gePointListExtents(points, r);
    EXPECT_TRUE(r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0) << "empty: the zero rectangle";
    geAddItemPointXY(points, 3, -2, 0);
    geAddItemPointXY(points, -1, 5, 0);
    geAddItemPointXY(points, 2, 1, 0);
    gePointListExtents(points, r);
    EXPECT_TRUE(r.left == -1 && r.bottom == -2 && r.right == 3 && r.top == 5);

    CGePolyline pline;
    pline.AddPoint(4, 4, 0);
    gePointListExtents(pline.Vertices(), r);
    // The rectangle has to start from the first vertex: one grown from zero would wrongly reach
    // from 0 to 4.
    EXPECT_TRUE(r.left == 4 && r.bottom == 4 && r.right == 4 && r.top == 4) << "a single point";
    pline.AddPoint(-3, 6, 0);
    gePointListExtents(pline.Vertices(), r);
    EXPECT_TRUE(r.left == -3 && r.bottom == 4 && r.right == 4 && r.top == 6);
}

TEST(GeLineList, CopyRotateAndExtents)
{
    CYqList lines;
    CGeRect r{1, 1, 1, 1};
    geLineListExtents(lines, r);
    EXPECT_TRUE(r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0);
    geAddItemLine({0, 0}, {2, 1}, lines, 4);
    geAddItemLine({5, -1}, {3, 3}, lines, -2);
    geLineListExtents(lines, r);
    // Both ends of a line count: the right and bottom edges come from the second line's start, the
    // top edge from its end.
    EXPECT_TRUE(r.left == 0 && r.bottom == -1 && r.right == 5 && r.top == 3);

    // Copying a list onto itself copies each item once.
    EXPECT_EQ(geLineListCopy(lines, lines), 2);
    // The copy has to stop at the item that was last when it began, since each appended item makes
    // the list it is walking longer.
    EXPECT_EQ(lines.Count(), 4u);
    const auto* copy = static_cast<const CItemLine*>(lines.Last());
    EXPECT_EQ(copy->tag, -2);
    EXPECT_EQ(copy->start, (CGePoint{5, -1}));

    CYqList target;
    EXPECT_EQ(geLineListCopy(lines, target), 4);
    geLineListRotate(target, std::numbers::pi);
    const auto* first = static_cast<const CItemLine*>(target.First());
    EXPECT_TRUE(PointNear(first->end, {-2, -1}, 1e-12));
    EXPECT_EQ(first->tag, 4);
    geLineListExtents(target, r);
    // Half a turn negates both coordinates, so the extents 0 to 5 by -1 to 3 become -5 to 0 by -3
    // to 1.
    EXPECT_NEAR(r.left, -5, 1e-12);
    EXPECT_NEAR(r.top, 1, 1e-12);
}

} // namespace
