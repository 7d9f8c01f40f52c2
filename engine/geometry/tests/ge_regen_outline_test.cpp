// Tests of wide and tapered outlines in the regeneration buffer: quadrilaterals per segment, the
// two-pixel rule, closed outlines and outlines that do not fit.
#include "engine/geometry/ge_regen.h"
#include "ge_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class RegenOutlineTest : public ::testing::Test {
protected:
    RegenOutlineTest() { buffer.Alloc(); }

    // Puts the points into the fit buffer as a curve builder leaves them; returns their number.
    static int Fit(const std::vector<CGePoint>& points)
    {
        std::copy(points.begin(), points.end(), geState().geFitBuffer.points.begin());
        return static_cast<int>(points.size());
    }
    void ExpectPolygon(uint32_t i, const std::vector<CGePoint>& expected, uint8_t flags) const
    {
        const std::span<const CGePoint> polygon = buffer.PolygonPoints(i);
        ASSERT_EQ(polygon.size(), expected.size()) << "polygon " << i;
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_TRUE(PointNear(polygon[k], expected[k], 1e-9)) << "polygon " << i << " point " << k;
        EXPECT_EQ(buffer.polygonFlags[i], flags) << "polygon " << i;
    }

    CRegenBuffer buffer;
    CRegenContext context{.target = &buffer, .step = 0.0};
};

} // namespace

TEST_F(RegenOutlineTest, WideOutlineGivesAQuadrilateralPerSegmentWithMiteredCorners)
{
    const int n = Fit({{0, 0}, {10, 0}, {10, 10}});
    ASSERT_TRUE(CRegenBuffer::AddWideOutline(context, nullptr, false, 2.0, n));
    ASSERT_EQ(buffer.polygonCount, 2u);
    ExpectPolygon(0, {{0, -1}, {0, 1}, {9, 1}, {11, -1}}, 0x17);
    ExpectPolygon(1, {{11, -1}, {9, 1}, {9, 10}, {11, 10}}, 0x17);
}

TEST_F(RegenOutlineTest, ClosedWideOutlineAddsTheSegmentBackToTheFirstPoint)
{
    const int n = Fit({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(CRegenBuffer::AddWideOutline(context, nullptr, true, 2.0, n));
    ASSERT_EQ(buffer.polygonCount, 4u);
    ExpectPolygon(0, {{-1, -1}, {1, 1}, {9, 1}, {11, -1}}, 0x17);
    ExpectPolygon(3, {{-1, 11}, {1, 9}, {1, 1}, {-1, -1}}, 0x17);
}

TEST_F(RegenOutlineTest, WidthBelowTwoPixelsDrawsTheCentreLine)
{
    const int n = Fit({{0, 0}, {10, 0}, {10, 10}});
    context.step = 1.0;
    ASSERT_TRUE(CRegenBuffer::AddWideOutline(context, nullptr, true, 2.0, n)); // half-width one pixel
    ExpectPolygon(0, {{0, 0}, {10, 0}, {10, 10}}, 0x01);
    // Under a chain that doubles the size the same width comes to two pixels.
    const CGeXform doubled = CGeXform::Make({0, 0}, {0, 0}, 2, 2, 0);
    ASSERT_TRUE(CRegenBuffer::AddWideOutline(context, &doubled, false, 2.0, n));
    EXPECT_EQ(buffer.polygonCount, 3u);
    EXPECT_EQ(buffer.polygonFlags[2], 0x17);
}

TEST_F(RegenOutlineTest, TaperedOutlineFollowsTheWidthsOnBothSidesOfEveryPoint)
{
    Fit({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    // Arriving and leaving widths: 2 to 2 over the first segment, 4 to 0 over the second,
    // nothing over the third.
    const std::vector<CGeWidthPair> widths{{0, 2}, {2, 4}, {0, 0}, {0, 0}};
    ASSERT_TRUE(CRegenBuffer::AddTaperedOutline(context, widths, false, nullptr));
    ASSERT_EQ(buffer.polygonCount, 3u);
    ExpectPolygon(0, {{0, -1}, {0, 1}, {10, 1}, {10, -1}}, 0x17);
    ExpectPolygon(1, {{10, -2}, {10, 2}, {20, 0}, {20, 0}}, 0x17);
    ExpectPolygon(2, {{20, 0}, {30, 0}}, 0);
}

TEST_F(RegenOutlineTest, TaperedOutlineBelowTwoPixelsCollapsesToLines)
{
    Fit({{0, 0}, {10, 0}, {10, 10}});
    context.step = 1.0;
    // Half-widths of one pixel collapse; a point with one wide side keeps both offsets.
    const std::vector<CGeWidthPair> widths{{2, 2}, {2, 2}, {2, 6}};
    ASSERT_TRUE(CRegenBuffer::AddTaperedOutline(context, widths, true, nullptr));
    ASSERT_EQ(buffer.polygonCount, 3u);
    ExpectPolygon(0, {{0, 0}, {10, 0}}, 0);
    for (uint32_t i = 1; i < 3; ++i) {
        EXPECT_EQ(buffer.polygonCounts[i], 4u) << i;
        EXPECT_EQ(buffer.polygonFlags[i], 0x17) << i;
    }
    // Into (10, 10) the segment widens from the point to the offsets of half-width 1.
    const std::span<const CGePoint> into = buffer.PolygonPoints(1);
    EXPECT_TRUE(PointNear(into[0], {10, 0}));
    EXPECT_TRUE(PointNear(into[1], {10, 0}));
}

TEST_F(RegenOutlineTest, OutlinesThatDoNotFitOrHaveNoPointsAddNothing)
{
    const int n = Fit({{0, 0}, {10, 0}, {20, 0}});
    const std::vector<CGePoint> filler(kGeRegenMaxPoints - 7, CGePoint{});
    ASSERT_TRUE(buffer.AppendPolygon(filler, 0));
    EXPECT_FALSE(CRegenBuffer::AddWideOutline(context, nullptr, false, 2.0, n)); // eight points
    EXPECT_TRUE(buffer.cut);
    EXPECT_EQ(buffer.polygonCount, 1u);
    const std::vector<CGeWidthPair> widths{{2, 2}, {2, 0}, {0, 0}};
    EXPECT_TRUE(CRegenBuffer::AddTaperedOutline(context, widths, false, nullptr)); // four and two
    EXPECT_EQ(buffer.PointsLeft(), 1u);
    buffer.Reset();
    EXPECT_FALSE(CRegenBuffer::AddWideOutline(context, nullptr, false, 2.0, -1));
    EXPECT_FALSE(CRegenBuffer::AddWideOutline(context, nullptr, false, 2.0, kGeFitBufferPoints + 1));
    const std::vector<CGeWidthPair> tooMany(static_cast<size_t>(kGeFitBufferPoints) + 1);
    EXPECT_FALSE(CRegenBuffer::AddTaperedOutline(context, tooMany, false, nullptr));
    EXPECT_EQ(buffer.polygonCount, 0u);
    EXPECT_FALSE(CRegenBuffer::AddWideOutline({.target = nullptr}, nullptr, false, 2.0, n));
}
