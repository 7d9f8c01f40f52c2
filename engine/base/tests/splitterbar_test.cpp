// The splitter bar's arithmetic: place, drag distance, feedback and the pane size it leaves.
#include "engine/base/splitterbar.h"

#include <gtest/gtest.h>

#include <random>

// The rectangle is left, top, right, bottom. The flag picks the axis: a vertical bar is 10 + 3 =
// 13 at its right and 20 + 400 = 420 at its bottom, the other kind swaps the two sums.
TEST(SplitterBar, PlaceIsThreePixelsAcrossItsAxis)
{
    EXPECT_EQ(yqSplitterPlace(true, 400, 10, 20), (YqPixelRect{10, 20, 13, 420}));
    EXPECT_EQ(yqSplitterPlace(false, 400, 10, 20), (YqPixelRect{10, 20, 410, 23}));
}

TEST(SplitterBar, DistanceFollowsTheAxisAsASigned16BitValue)
{
    struct Case {
        bool vertical;
        int32_t pressX, pressY, x, y, distance;
    };
    // A vertical bar takes x - pressX, as in -19 - 1 = -20, and the other takes y - pressY. The
    // result keeps its low 16 bits as a signed number: 0x8000 becomes -32768 and 0x10005 becomes
    // 5.
    const Case cases[] = {
        {true, 1, 50, -19, 80, -20},  {true, 1, 50, 31, 0, 30},    {false, 1, 1, 90, -9, -10},
        {false, 1, 1, -90, 41, 40},   {true, 0, 0, 0x8000, 0, -32768}, {true, 0, 0, 0x10005, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yqSplitterDistance(c.vertical, c.pressX, c.pressY, c.x, c.y), c.distance)
            << c.vertical << " " << c.x << "," << c.y;
}

// Both edges along the axis move by the same amount, so the bar keeps its thickness: 100 and 103
// less 20 give 80 and 83.
TEST(SplitterBar, FeedbackMovesThePlaceAlongTheAxis)
{
    const YqPixelRect place{100, 0, 103, 300};
    EXPECT_EQ(yqSplitterFeedback(true, place, -20), (YqPixelRect{80, 0, 83, 300}));
    EXPECT_EQ(yqSplitterFeedback(false, place, 7), (YqPixelRect{100, 7, 103, 307}));
}

TEST(SplitterBar, DragChangesAPositiveTargetByTheDistance)
{
    struct Case {
        int32_t target, distance;
        bool grow;
        int32_t after;
        bool changed;
    };
    // Growing adds the distance and the other direction subtracts it, so 200 - (-20) = 220. A
    // target of 0 or less is left alone. A positive one stops at 1, and 1 - 1 ends at 1 again,
    // which counts as unchanged.
    const Case cases[] = {
        {200, -20, true, 180, true}, {200, -20, false, 220, true}, {200, 0, true, 200, false},
        {0, 50, true, 0, false},     {-5, 50, true, -5, false},    {30, -30, true, 1, true},
        {30, 500, false, 1, true},   {1, -1, true, 1, false},
    };
    for (const Case& c : cases) {
        int32_t target = c.target;
        EXPECT_EQ(yqSplitterApplyDrag(target, c.distance, c.grow), c.changed) << c.target << " " << c.distance;
        EXPECT_EQ(target, c.after) << c.target << " " << c.distance;
    }
}

TEST(SplitterBar, EveryDragLeavesAPositiveTargetThatLaterDragsStillChange)
{
    // The fixed seed repeats the same drags on each run.
    std::mt19937 random(28);
    std::uniform_int_distribution<int32_t> distance(-32768, 32767);
    int32_t target = 250;
    for (int i = 0; i < 10000; ++i) {
        const bool grow = (i & 1) != 0;
        const int32_t d = distance(random);
        const int32_t before = target;
        yqSplitterApplyDrag(target, d, grow);
        ASSERT_GT(target, 0);
        // A drag that would end below 1 is covered by the check above; the others must land
        // exactly on the sum.
        if (d != 0 && before + (grow ? d : -d) >= 1) {
            ASSERT_EQ(target, before + (grow ? d : -d));
        }
    }
}
