// The arc table and tabulation from it.
#include "engine/geometry/ge_arctable.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>
#include <numbers>

namespace {


using TablePoints = std::array<CGePoint, kGeArcBufferPoints>;

TEST(GeArcTable, EntriesHoldTheirRoundedAngles)
{
    const CGeSinCosTable& table = geState().geSinCosTable;
    EXPECT_EQ(table.entries[63].nextRadians, 0.7853981633974);
    EXPECT_LT(table.entries[63].nextRadians, kGePi / 4);
    EXPECT_EQ(table.entries[127].nextRadians, 1.5707963267949);
    EXPECT_GT(table.entries[127].nextRadians, kGePi / 2);
    EXPECT_EQ(table.entries[127].nextDegrees, 90.0);
    EXPECT_EQ(table.entries[0].next, 1);
    EXPECT_EQ(table.entries[511].next, 512);
    EXPECT_EQ(table.entries[511].nextDegrees, 360.1);
    EXPECT_EQ(table.entries[511].nextRadians, 6.284);
    EXPECT_EQ(table.entries[128].cosine, 0.0) << "cosines are rounded to 14 places";
    EXPECT_EQ(table.entries[128].sine, 1.0);
    EXPECT_EQ(table.entries[64].sine, 0.70710678118655);
    EXPECT_TRUE(PointNear(table.closing, {1, 0}, 0));
}

struct CountCase {
    double travel;
    int exponent;
    int count;
};

TEST(GeArcTable, PointCountsFollowTheStoredAngles)
{
    const CountCase cases[] = {
        {0.0, 6, 9},                  // a full turn of 8 steps and the closing point
        {0.0, 4, 33},                 //
        {-1.0, 0, 513},               // a negative travel is a full turn
        {6.2831, 0, 513},             // beyond the full-turn limit
        {kGePi / 2, 7, 129},            // exponent 7 takes every entry; entry 128 lies above pi/2
        {kGePi / 4, 0, 66},             // entry 64 lies below pi/4: it and the exact end
        {kGePi / 2, 3, 17},             // 16 steps and the exact end
        {1.5707963267949, 3, 17},     // the stored angle itself ends on the table point
        {6.28, 0, 513},               // the last inner entry and the exact end
        {0.001, 0, 2},                // the start and the exact end
    };
    for (const CountCase& c : cases) {
        TablePoints out;
        EXPECT_EQ(geArcTable({0, 0}, 1, 0, 0, c.travel, false, 0, c.exponent, out), c.count)
            << "travel " << c.travel << ", exponent " << c.exponent;
    }
}

TEST(GeArcTable, ArcEndsOnTheExactEndPoint)
{
    TablePoints out;
    // Taken at run time, as the table takes it: a cosine folded by the compiler may differ
    // from the run-time library's in the last bits.
    volatile double quarter = kGePi / 2;
    const double travel = quarter;
    const int n = geArcTable({0, 0}, 1, 0, 0, travel, false, 0, 0, out);
    ASSERT_EQ(n, 129);
    EXPECT_EQ(out[128].x, std::cos(travel));
    EXPECT_EQ(out[128].y, std::sin(travel));
    EXPECT_EQ(out[127].y, geState().geSinCosTable.entries[127].sine);

    volatile double one = 1.0;
    const double radian = one;
    const int cw = geArcTable({0, 0}, 1, 0, 0, radian, true, 0, 0, out);
    EXPECT_EQ(out[static_cast<size_t>(cw - 1)].x, std::cos(radian));
    EXPECT_EQ(out[static_cast<size_t>(cw - 1)].y, -std::sin(radian)) << "clockwise negates the sines";
}

TEST(GeArcTable, StoredAngleEqualToTheTravelEndsOnTheTablePoint)
{
    TablePoints out;
    const int n = geArcTable({0, 0}, 1, 0, 0, 1.5707963267949, false, 0, 3, out);
    ASSERT_EQ(n, 17);
    EXPECT_EQ(out[16].x, 0.0);
    EXPECT_EQ(out[16].y, 1.0);
}

TEST(GeArcTable, FullTurnClosesOnItsFirstPoint)
{
    TablePoints out;
    const CGePoint c{3, -2};
    const int n = geArcTable(c, 2, 0, 0, 0, false, 0, 4, out);
    ASSERT_EQ(n, 33);
    EXPECT_TRUE(PointNear(out[0], {5, -2}, 0));
    EXPECT_TRUE(PointNear(out[32], out[0], 0));
    EXPECT_TRUE(PointNear(out[8], {3, 0}, 1e-13)) << "a quarter turn at 8 of 32 steps";
    EXPECT_TRUE(PointNear(out[1], {3 + 2 * std::cos(kGePi / 16), -2 + 2 * std::sin(kGePi / 16)}, 1e-13));
}

TEST(GeArcTable, StartSecondAxisAndRotationPlaceThePoints)
{
    TablePoints out;
    const CGePoint c{10, 20};
    // An ellipse of radii 4 and 2, from parametric angle pi/2, its first axis turned by pi/2.
    const int n = geArcTable(c, 4, 0.5, kGePi / 2, kGePi / 2, false, kGePi / 2, 0, out);
    ASSERT_EQ(n, 129);
    // Unit point (0, 1) -> stretched (0, 2) -> turned (-2, 0).
    EXPECT_TRUE(PointNear(out[0], {8, 20}, 1e-12));
    // Unit point (-1, 0) -> (-4, 0) -> (0, -4).
    EXPECT_TRUE(PointNear(out[128], {10, 16}, 1e-12));

    // Factors of 0 and of 1000 or more draw a circle of the first radius.
    for (const double f : {0.0, 1000.0, -1.0}) {
        geArcTable(c, 4, f, kGePi / 2, 0, false, 0, 6, out);
        EXPECT_TRUE(PointNear(out[0], {10, 24}, 1e-12)) << "factor " << f;
    }
}

TEST(GeArcTable, WritesNoMoreThanTheRoomGiven)
{
    std::array<CGePoint, 5> small;
    small.fill({-7, -7});
    EXPECT_EQ(geArcTable({0, 0}, 1, 0, 0, 0, false, 0, 0, std::span<CGePoint>(small).first(4)), 4);
    EXPECT_TRUE(PointNear(small[4], {-7, -7}, 0));
    EXPECT_EQ(geArcTable({0, 0}, 1, 0, 0, 1.0, false, 0, 0, std::span<CGePoint>()), 0);
}

} // namespace
