// The marks' pixel figures: what a device context sets for them, as strokes leave their last
// pixel out.
#include "engine/base/yqmarks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <utility>

namespace {

using MarkPixels = std::set<std::pair<int32_t, int32_t>>;

// The pixels of straight, diagonal or axis strokes, the end left out.
void MarkRaster(const YqMarkStroke& s, MarkPixels& out)
{
    const int32_t dx = s.to.x > s.from.x ? 1 : (s.to.x < s.from.x ? -1 : 0);
    const int32_t dy = s.to.y > s.from.y ? 1 : (s.to.y < s.from.y ? -1 : 0);
    // The loop ends only on meeting s.to exactly, so a stroke must run along an axis or at 45
    // degrees; with another slope it would step past its end and go on. From (0, 0) to (3, 3) it
    // sets (0, 0), (1, 1) and (2, 2), and a stroke of no length sets nothing.
    for (YqPixelPoint p = s.from; !(p == s.to); p = {p.x + dx, p.y + dy})
        out.insert({p.x, p.y});
}

} // namespace

TEST(YqMarks, CrossesCoverTheirArmsToTheHalfSizeBothWays)
{
    // The seed is fixed, so a round that fails comes back on the next run.
    std::mt19937 random(17);
    std::uniform_int_distribution<int32_t> at(-5000, 5000);
    // Zero is part of the range: the cross is then the single pixel (x, y), which the strokes
    // still have to set.
    std::uniform_int_distribution<int32_t> half(0, 40);
    for (int round = 0; round < 200; ++round) {
        const int32_t s = half(random);
        const int32_t x = at(random);
        const int32_t y = at(random);
        MarkPixels plus;
        MarkPixels diagonal;
        MarkPixels plusWanted;
        MarkPixels diagonalWanted;
        for (const YqMarkStroke& stroke : yqCrossStrokes(s, x, y))
            MarkRaster(stroke, plus);
        for (const YqMarkStroke& stroke : yqXCrossStrokes(s, x, y))
            MarkRaster(stroke, diagonal);
        // Both ends are included, so an arm line has 2 * s + 1 pixels, five for s = 2. As a stroke
        // leaves its end out, it has to aim one pixel past the arm to fill this set. The centre is
        // inserted repeatedly, which a set ignores.
        for (int32_t d = -s; d <= s; ++d) {
            plusWanted.insert({x + d, y});
            plusWanted.insert({x, y + d});
            diagonalWanted.insert({x + d, y + d});
            diagonalWanted.insert({x + d, y - d});
        }
        ASSERT_EQ(plus, plusWanted) << s;
        ASSERT_EQ(diagonal, diagonalWanted) << s;
    }
}

TEST(YqMarks, SquareDiamondAndCircleSpanTheHalfSize)
{
    for (const int32_t s : {0, 1, 4, 33}) {
        const auto square = yqSquareCorners(s, 10, 20);
        const auto diamond = yqDiamondCorners(s, 10, 20);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(std::abs(square[i].x - 10), s);
            EXPECT_EQ(std::abs(square[i].y - 20), s);
            EXPECT_EQ(std::abs(diamond[i].x - 10) + std::abs(diamond[i].y - 20), s);
            // Neighbouring corners share one coordinate of the square: its sides are axis lines.
            const auto& next = square[(i + 1) % 4];
            EXPECT_TRUE(square[i].x == next.x || square[i].y == next.y);
        }
        // The box counts the centre pixel and s pixels on either side: for s = 4 it starts at (6,
        // 16) and is 9 wide and high.
        const YqPixelRect box = yqCircleBox(s, 10, 20);
        EXPECT_EQ(box.Width(), 2 * s + 1);
        EXPECT_EQ(box.Height(), 2 * s + 1);
        EXPECT_EQ(box.left + s, 10);
        EXPECT_EQ(box.top + s, 20);
    }
}
