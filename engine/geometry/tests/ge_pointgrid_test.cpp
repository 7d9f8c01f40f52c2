// The point grid: cell layout from the cell size, bucketing, cell values and lookups.
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/tests/ge_test_support.h"

namespace {

// A grid whose points span (0,0) to (10,10).
class PointGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument becomes the point's parameter, so the tests below tell the four points
        // apart by the numbers 1 to 4.
        geAddItemPointXY(grid.points, 0, 0, 1);
        geAddItemPointXY(grid.points, 10, 10, 2);
        geAddItemPointXY(grid.points, 4, 6, 3);
        geAddItemPointXY(grid.points, 4.2, 6.1, 4);
        grid.CalcExtents();
    }
    CGePointGrid grid;
};

// The column count stands for the rows as well, because the extents are square. Both it and the
// rectangle are ignored where the grid is expected to be refused.
struct LayoutCase {
    double d;
    bool built;
    int columns;
    CGeRect rect;
};

TEST_F(PointGridTest, CellSizeDecidesTheLayout)
{
    // Four points give 3 here, while the last test gets 0 from an empty list and from a single
    // point alike, so this is not the number of points.
    EXPECT_EQ(grid.count, 3);
    // A width of 10 over cells of 3 needs 4 columns, 12 wide, and the surplus of 2 is split
    // between both sides, giving -1 to 11. With 3.3333 the quotient is 3.00003; the tiny fraction
    // adds no column, so the 9.9999 covered is centred and starts at 0.00005.
    const LayoutCase cases[] = {
        {2.5, true, 4, {0, 0, 10, 10}},
        {3, true, 4, {-1, -1, 11, 11}},
        {3.3333, true, 3, {0.00005, 0.00005, 9.99995, 9.99995}}, // the fraction is within the slack
        {4, false, 0, {}},
        {0, false, 0, {}},
        {-1, false, 0, {}},
    };
    for (const LayoutCase& c : cases) {
        CGePointGrid fresh;
        for (const CYqObject* item = grid.points.First(); item; item = item->Next()) {
            const auto* p = static_cast<const CItemPoint*>(item);
            geAddItemPointXY(fresh.points, p->x, p->y, p->parameter);
        }
        fresh.CalcExtents();
        EXPECT_EQ(fresh.Build(c.d), c.built) << c.d;
        EXPECT_EQ(fresh.Built(), c.built) << c.d;
        if (!c.built)
            continue;
        EXPECT_EQ(fresh.columns, c.columns) << c.d;
        EXPECT_EQ(fresh.rows, c.columns) << c.d;
        EXPECT_EQ(fresh.cellCount, c.columns * c.columns) << c.d;
        EXPECT_NEAR(fresh.grid.left, c.rect.left, 1e-9) << c.d;
        EXPECT_NEAR(fresh.grid.bottom, c.rect.bottom, 1e-9) << c.d;
        EXPECT_NEAR(fresh.grid.right, c.rect.right, 1e-9) << c.d;
        EXPECT_NEAR(fresh.grid.top, c.rect.top, 1e-9) << c.d;
        // Columns and rows count from 0, so this is the top-right cell, and its right edge has to
        // coincide with that of the whole grid.
        const CGePointGridCell* last = fresh.Cell(c.columns - 1, c.columns - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->column, c.columns - 1);
        EXPECT_NEAR(last->rect.right, c.rect.right, 1e-9);
    }
}

TEST_F(PointGridTest, EveryPointLandsInOneCellTheFarBorderInTheLastCell)
{
    ASSERT_TRUE(grid.Build(2.5));
    int total = 0;
    for (int j = 0; j < grid.rows; ++j)
        for (int i = 0; i < grid.columns; ++i)
            total += grid.Cell(i, j)->count;
    // The sum over all cells equals the number of points, so none is lost and none is bucketed
    // twice.
    EXPECT_EQ(total, 4);
    EXPECT_EQ(grid.Cell(0, 0)->count, 1);
    // 10 / 2.5 is 4, one past the last index, so a point on the far border has to be pulled back
    // into column and row 3.
    EXPECT_EQ(grid.Cell(3, 3)->count, 1) << "the top-right corner of the extents";
    // Both inner points share a cell: 4 / 2.5 = 1.6 and 4.2 / 2.5 = 1.68 give column 1, 6 / 2.5 =
    // 2.4 and 6.1 / 2.5 = 2.44 give row 2.
    EXPECT_EQ(grid.Cell(1, 2)->count, 2);
    EXPECT_EQ(grid.Cell(4, 0), nullptr);
}

TEST_F(PointGridTest, CellValueIsThePointNearestTheCentreWithinTheInnerHalf)
{
    ASSERT_TRUE(grid.Build(2.5));
    // Cell (1, 2) spans 2.5..5 by 5..7.5, centre (3.75, 6.25); its inner half 3.125..4.375 by
    // 5.625..6.875 holds both (4, 6) and (4.2, 6.1); (4, 6) is nearer the centre.
    EXPECT_EQ(grid.Cell(1, 2)->value, 3);
    EXPECT_TRUE(PointNear(grid.Cell(1, 2)->centre, {3.75, 6.25}));
    // The corner points lie outside their cells' inner halves.
    EXPECT_EQ(grid.Cell(0, 0)->value, 0);
    // This cell's inner half is 8.125 to 9.375 on both axes, which leaves out (10, 10). The value
    // stays 0 although the cell holds a point.
    EXPECT_EQ(grid.Cell(3, 3)->value, 0);
    EXPECT_EQ(grid.valuedCells, 1);
}

TEST_F(PointGridTest, FindNearSearchesTheCellHoldingThePosition)
{
    // Without a grid the whole list is searched.
    const CItemPoint* found = grid.FindNear(0.5, {4.1, 6.1});
    ASSERT_NE(found, nullptr);
    // Point 4 is nearer, 0.1 away on x alone, but point 3 is also within 0.5 and comes earlier in
    // the list. The search stops at the first match and does not look for the nearest.
    EXPECT_EQ(found->parameter, 3) << "the first in list order";
    // Point 3 lies just on the bound, 0.1 below the position, and point 4 is 0.2 to its right, so
    // neither qualifies.
    EXPECT_EQ(grid.FindNear(0.1, {4, 6.1}), nullptr) << "strict bounds";
    EXPECT_EQ(grid.FindNear(0.5, {10, 10})->parameter, 2);

    ASSERT_TRUE(grid.Build(2.5));
    found = grid.FindNear(0.5, {4.1, 6.1});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->parameter, 3);
    // The result has the parameter of the list's third item but another address, so results have
    // to be compared by content and not by pointer once a grid is built.
    EXPECT_NE(found, static_cast<const CItemPoint*>(grid.points.First()->Next()->Next())) << "a cell's own copy";
    EXPECT_EQ(grid.FindNear(0.5, {9.9, 9.9})->parameter, 2);
    // On a cell border no cell holds the position strictly; outside the grid none at all.
    EXPECT_EQ(grid.FindNear(3, {5, 6}), nullptr);
    // 7.5 is the border between rows 2 and 3, as 5 above is the one between columns 1 and 2.
    // Points 3 and 4 are within the search distance and still not found.
    EXPECT_EQ(grid.FindNear(3, {4, 7.5}), nullptr);
    EXPECT_EQ(grid.FindNear(3, {-20, 4}), nullptr);
    // Coordinates like these give cell indices far beyond an integer's range, so the position has
    // to be ruled out before it is used as an index.
    EXPECT_EQ(grid.FindNear(3, {1e300, -1e300}), nullptr);
    // A point of the neighbouring cell is not found from this one.
    EXPECT_EQ(grid.FindNear(1.5, {5.5, 6}), nullptr);

    grid.FreeCells();
    EXPECT_FALSE(grid.Built());
    // With the cells gone the whole list is searched again. Point 3 is exactly 1.5 away on x and
    // fails the strict bound; point 4, at 1.3, is found.
    EXPECT_EQ(grid.FindNear(1.5, {5.5, 6})->parameter, 4);
}

TEST(PointGrid, RefusesGridsItCannotHold)
{
    CGePointGrid empty;
    empty.CalcExtents();
    EXPECT_EQ(empty.count, 0);
    EXPECT_FALSE(empty.Build(1)) << "no extents";

    CGePointGrid single;
    geAddItemPointXY(single.points, 5, 5, 1);
    single.CalcExtents();
    EXPECT_EQ(single.count, 0);
    EXPECT_FALSE(single.Build(1)) << "a single point has no width";

    CGePointGrid huge;
    geAddItemPointXY(huge.points, 0, 0, 1);
    geAddItemPointXY(huge.points, 1e6, 1e6, 1);
    huge.CalcExtents();
    // A million units over cells of 0.001 would take 1e9 columns and as many rows, 1e18 cells,
    // more than a 32-bit count can hold.
    EXPECT_FALSE(huge.Build(1e-3)) << "far too many cells";
    EXPECT_FALSE(huge.Built());
    EXPECT_TRUE(huge.Build(1e4));
    EXPECT_EQ(huge.cellCount, 100 * 100);
    // Building again replaces the cells.
    EXPECT_TRUE(huge.Build(1e5));
    EXPECT_EQ(huge.cellCount, 100);
    // The far corner's cell holds one point and not two, so nothing of the previous build is
    // carried over.
    EXPECT_EQ(huge.Cell(9, 9)->count, 1);
}

} // namespace
