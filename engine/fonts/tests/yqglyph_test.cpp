// Glyph outlines: the placeholder, copies and memory accounting.
#include "engine/fonts/yqglyph.h"

#include <gtest/gtest.h>

namespace {

// The placeholder replaces the outline and drops old flags, which would no longer match the
// points, but leaves the name alone. The second call rebuilds the glyph, with the frame's points
// in the same single contour of ten.
TEST(YqGlyph, PlaceholderIsABoxWithOrWithoutTheInnerFrame)
{
    CYqGlyph glyph;
    glyph.name = u"kept";
    glyph.flags = {1, 0};
    glyph.MakeMissing(false);
    EXPECT_EQ(glyph.points.size(), 5u);
    EXPECT_EQ(glyph.points.front(), glyph.points.back());
    EXPECT_FALSE(glyph.HasFlags());
    EXPECT_EQ(glyph.name, u"kept");
    EXPECT_DOUBLE_EQ(glyph.width, 0.8);
    EXPECT_DOUBLE_EQ(glyph.advance, 0.9);
    glyph.MakeMissing(true);
    EXPECT_EQ(glyph.contourCounts, (std::vector<uint32_t>{10}));
    EXPECT_DOUBLE_EQ(glyph.points[9].x, 0.05);
}

TEST(YqGlyph, CopyTakesTheOutlineButNotTheName)
{
    CYqGlyph source;
    source.MakeMissing(false);
    source.name = u"box";
    CYqGlyph flagged;
    flagged.points = {{1, 1}};
    flagged.flags = {0};
    flagged.contourCounts = {1};
    flagged.Copy(source);
    EXPECT_EQ(flagged.points.size(), 5u);
    // No flags are left over from before that would not match the points.
    EXPECT_FALSE(flagged.HasFlags());
    EXPECT_TRUE(flagged.name.empty());
}

// Each point counts 17 bytes even though this box has no flags, each contour 4, and 32 are added
// on top: 85 + 4 + 32 = 121. The three-character name adds 8, which equals 3 * 2 plus a two-byte
// terminator.
TEST(YqGlyph, MemorySizeCountsPointsContoursAndName)
{
    CYqGlyph glyph;
    glyph.MakeMissing(false);
    EXPECT_EQ(glyph.MemorySize(), 17 * 5 + 4 + 32);
    glyph.name = u"abc";
    EXPECT_EQ(glyph.MemorySize(), 17 * 5 + 4 + 32 + 8);
}

} // namespace
