// The exact tests against integer arithmetic of 128 bits on whole coordinates below 2^28, on
// points placed on one line or one circle and then moved by one unit, where a plain
// floating-point determinant often answers wrong; and the classic nearly collinear points of
// tiny offsets around (0.5, 0.5).
#include "engine/geometry/ge_exact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

__extension__ typedef __int128 Wide;

int SignOf(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int WideOrient(Wide ax, Wide ay, Wide bx, Wide by, Wide cx, Wide cy)
{
    return SignOf((ax - cx) * (by - cy) - (ay - cy) * (bx - cx));
}

int WideInCircle(Wide ax, Wide ay, Wide bx, Wide by, Wide cx, Wide cy, Wide dx, Wide dy)
{
    const Wide adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
    return SignOf((adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                  (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady));
}

} // namespace

TEST(GeExact, SignsAgreeWithWholeNumberArithmeticNearDegenerateCases)
{
    std::mt19937_64 random(5);
    const int64_t span = int64_t{1} << 27;
    std::uniform_int_distribution<int64_t> coordinate(-span, span), nudge(-1, 1);
    size_t zeros = 0;
    for (int i = 0; i < 20000; ++i) {
        // Three points on one line through whole steps, the third moved by at most one unit.
        const int64_t ax = coordinate(random), ay = coordinate(random);
        const int64_t sx = coordinate(random) / 4096, sy = coordinate(random) / 4096;
        const int64_t k = 1 + static_cast<int64_t>(random() % 2000);
        const int64_t bx = ax + sx, by = ay + sy, cx = ax + k * sx + nudge(random), cy = ay + k * sy + nudge(random);
        const int want = WideOrient(ax, ay, bx, by, cx, cy);
        zeros += want == 0 ? 1 : 0;
        ASSERT_EQ(geOrientExact(static_cast<double>(ax), static_cast<double>(ay), static_cast<double>(bx),
                                static_cast<double>(by), static_cast<double>(cx), static_cast<double>(cy)),
                  want);
        // Four points of a circle with whole coordinates (from Pythagorean triples around a
        // whole centre), the fourth moved by at most one unit.
        const int64_t m = 1 + static_cast<int64_t>(random() % 60), n = static_cast<int64_t>(random() % m);
        const int64_t u = m * m - n * n, v = 2 * m * n, r = m * m + n * n;
        const int64_t ox = coordinate(random) / 2, oy = coordinate(random) / 2;
        const int64_t px[4] = {ox + r, ox + u, ox - v, ox - u};
        const int64_t py[4] = {oy, oy + v, oy + u, oy - v};
        const int64_t dx = px[3] + nudge(random), dy = py[3] + nudge(random);
        const int circle = WideInCircle(px[0], py[0], px[1], py[1], px[2], py[2], dx, dy);
        zeros += circle == 0 ? 1 : 0;
        ASSERT_EQ(geInCircleExact(static_cast<double>(px[0]), static_cast<double>(py[0]), static_cast<double>(px[1]),
                                  static_cast<double>(py[1]), static_cast<double>(px[2]), static_cast<double>(py[2]),
                                  static_cast<double>(dx), static_cast<double>(dy)),
                  circle);
    }
    EXPECT_GT(zeros, 1000u) << "the cases must reach the ties";
}

TEST(GeExact, NearlyCollinearPointsAroundOneHalfAreSettledExactly)
{
    // (0.5 + i ulp, 0.5 + j ulp) against the line through (12, 12) and (24, 24): left exactly when
    // j > i, on it when j = i.
    const double ulp = std::ldexp(1.0, -53);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const int want = j > i ? 1 : (j < i ? -1 : 0);
            EXPECT_EQ(geOrientExact(12.0, 12.0, 24.0, 24.0, 0.5 + i * ulp, 0.5 + j * ulp), want) << i << " " << j;
        }
}
