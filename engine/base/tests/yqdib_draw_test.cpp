// The plan of drawing an image: modes, own and given sizes, and the part a clip rectangle lets
// through.
#include "engine/base/yqdib_draw.h"

#include <gtest/gtest.h>

namespace {

TEST(YqDibDraw, ModesAndPlacementAtOwnAndGivenSize)
{
    CYqDib dib;
    YqDibDrawPlan plan;
    EXPECT_FALSE(yqDibPlanDraw(dib, {}, plan)) << "an empty image";
    // Create takes the height before the width, so this image is 20 wide and 10 high.
    ASSERT_TRUE(dib.Create(10, 20, 32, {}, false));
    YqDibPlace place;
    place.x = 100;
    place.y = 50;
    ASSERT_TRUE(yqDibPlanDraw(dib, place, plan));
    EXPECT_EQ(plan.mode, kDibDrawBlend) << "32 bits blend by their alpha";
    EXPECT_TRUE(plan.pixelAlpha);
    EXPECT_EQ(plan.constantAlpha, 255);
    EXPECT_TRUE(plan.whole);
    // Half the size comes off the point: 100 - 20 / 2 = 90 across, and 50 - 10 / 2 + 1 = 46 down.
    EXPECT_EQ(plan.x, 90) << "centred";
    EXPECT_EQ(plan.y, 46);
    EXPECT_EQ(plan.width, 20);
    EXPECT_EQ(plan.height, 10);
    place.corner = 1;
    ASSERT_TRUE(yqDibPlanDraw(dib, place, plan));
    EXPECT_EQ(plan.x, 100);
    EXPECT_EQ(plan.y, 40) << "the bottom edge on row 50, which stays free";
    place.width = 40;
    place.height = 30;
    ASSERT_TRUE(yqDibPlanDraw(dib, place, plan));
    // At a given size the last row is row 50 itself, as 50 - 30 + 1 = 21; at the image's own size
    // it was row 49.
    EXPECT_EQ(plan.y, 21);
    EXPECT_EQ(plan.width, 40);
    place.width = 1;
    EXPECT_FALSE(yqDibPlanDraw(dib, place, plan));

    CYqDib grey;
    ASSERT_TRUE(grey.Create(4, 4, 8, {}, false));
    grey.drawMode = kDibDrawBlend;
    // Only the low byte of the image's alpha reaches the plan. Pixels of 8 bits carry no alpha, so
    // one constant serves the whole image.
    grey.alpha = 0x1234;
    ASSERT_TRUE(yqDibPlanDraw(grey, {}, plan));
    EXPECT_EQ(plan.constantAlpha, 0x34);
    EXPECT_FALSE(plan.pixelAlpha);
}

TEST(YqDibDraw, ClipRectangleCutsTheVisiblePart)
{
    CYqDib dib;
    ASSERT_TRUE(dib.Create(10, 10, 8, {}, false));
    YqDibPlace place;
    place.x = 0;
    place.y = 10;
    place.corner = 1; // device rows 0 to 9, columns 0 to 9
    place.clip = 1;
    place.clipLeft = 5;
    place.clipRight = 20;
    place.clipTop = 3;
    place.clipBottom = 20;
    YqDibDrawPlan plan;
    // Columns 5 to 9 and rows 3 to 9 remain. The clip's far edges lie beyond the image and cut
    // nothing.
    ASSERT_TRUE(yqDibPlanDraw(dib, place, plan));
    EXPECT_FALSE(plan.whole);
    EXPECT_EQ(plan.column, 5u);
    EXPECT_EQ(plan.row, 3u);
    EXPECT_EQ(plan.columns, 5u);
    EXPECT_EQ(plan.rows, 7u);
    EXPECT_EQ(plan.x, 5);
    EXPECT_EQ(plan.y, 3);
    EXPECT_EQ(plan.width, 5);
    EXPECT_EQ(plan.height, 7);

    // 1 bit: the part starts at a whole byte.
    CYqDib mono;
    ASSERT_TRUE(mono.Create(10, 20, 1, {}, false));
    place.clipLeft = 11;
    // Column 11 lies inside the second byte, so the part goes back to column 8 and takes 20 - 8 =
    // 12 columns, three of them left of the clip.
    ASSERT_TRUE(yqDibPlanDraw(mono, place, plan));
    EXPECT_EQ(plan.column, 8u);
    EXPECT_EQ(plan.columns, 12u);

    // Wholly outside: nothing.
    place.clipLeft = 30;
    place.clipRight = 40;
    EXPECT_FALSE(yqDibPlanDraw(dib, place, plan));
    // Wholly inside: the whole image.
    place.clipLeft = -5;
    place.clipRight = 40;
    place.clipTop = -5;
    // The bottom of the clip is still 20 from above, so all four sides lie outside the image.
    ASSERT_TRUE(yqDibPlanDraw(dib, place, plan));
    EXPECT_TRUE(plan.whole);
}

} // namespace
