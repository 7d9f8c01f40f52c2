// The image copy of a quadrilateral area: the whole image, a part reaching outside, and corners
// that the quad mapping refuses.
#include "engine/geometry/ge_dibquad.h"
#include "engine/geometry/tests/ge_test_support.h"

namespace {

// A 24-bit 8 x 6 source whose pixel (c, r) holds c, r and 7.
void Source(CYqDib& dib)
{
    ASSERT_TRUE(dib.Create(6, 8, 24, {}, false));
    for (uint32_t r = 0; r < 6; ++r)
        for (uint32_t c = 0; c < 8; ++c)
            dib.SetPixelRgb(c, r, uint8_t(c), uint8_t(r), 7);
}

TEST(GeDibQuad, TheWholeSourceCopiesPixelForPixel)
{
    CYqDib source, copy;
    Source(source);
    ASSERT_TRUE(geDibCopyQuad(copy, {CGePoint{0, 0}, {8, 0}, {8, 6}, {0, 6}}, source, 8, 6));
    EXPECT_EQ(copy.Bits(), 24u);
    for (uint32_t r = 0; r < 6; ++r)
        for (uint32_t c = 0; c < 8; ++c) {
            uint8_t red = 0, green = 0, blue = 0;
            ASSERT_TRUE(copy.GetPixelRgb(c, r, red, green, blue));
            EXPECT_EQ(red, c);
            EXPECT_EQ(green, r);
            EXPECT_EQ(blue, 7);
        }
}

TEST(GeDibQuad, PartsOutsideTheSourceAreWhite)
{
    CYqDib source, copy;
    Source(source);
    // The left half of the quad lies left of the source.
    ASSERT_TRUE(geDibCopyQuad(copy, {CGePoint{-8, 0}, {8, 0}, {8, 6}, {-8, 6}}, source, 16, 6));
    uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(copy.GetPixelRgb(7, 2, red, green, blue));
    EXPECT_EQ(red, 255);
    EXPECT_EQ(blue, 255);
    ASSERT_TRUE(copy.GetPixelRgb(8, 2, red, green, blue));
    EXPECT_EQ(red, 0);
    EXPECT_EQ(green, 2);
}

TEST(GeDibQuad, RefusedCornersAndSourcesFail)
{
    CYqDib source, copy;
    Source(source);
    ASSERT_TRUE(copy.Create(2, 2, 24, {}, false));
    EXPECT_FALSE(geDibCopyQuad(copy, {CGePoint{0, 0}, {8, 6}, {8, 0}, {0, 6}}, source, 4, 4)) << "a bow tie";
    EXPECT_TRUE(copy.Empty());
    EXPECT_FALSE(geDibCopyQuad(copy, {CGePoint{0, 0}, {8, 0}, {8, 0}, {0, 6}}, source, 4, 4));
    EXPECT_FALSE(geDibCopyQuad(copy, {CGePoint{0, 0}, {8, 0}, {8, 6}, {0, 6}}, source, 1, 4));
    CYqDib grey;
    ASSERT_TRUE(grey.Create(4, 4, 8, {}, false));
    EXPECT_FALSE(geDibCopyQuad(copy, {CGePoint{0, 0}, {4, 0}, {4, 4}, {0, 4}}, grey, 4, 4));
}

} // namespace
