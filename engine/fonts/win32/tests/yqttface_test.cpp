// TrueType outlines through GDI, of a face that the test machines install (DejaVu Sans).
#include "engine/fonts/yqfont.h"

#include "engine/fonts/tests/glyph_ink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(YqTtFace, CapitalLIsOneStraightContourOneFontHeightHigh)
{
    CYqFont font(1);
    ASSERT_TRUE(font.CreateTrueType(u"DejaVu Sans", u"DejaVuSans.ttf"));
    EXPECT_TRUE(font.Filled());
    EXPECT_EQ(font.FileName(), u"DejaVuSans.ttf");
    EXPECT_EQ(font.MissingGlyph().points.size(), 10u);
    const CYqGlyph* l = font.GetGlyph(u'L', false);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->ContourCount(), 1u);
    ASSERT_TRUE(l->HasFlags());
    EXPECT_GE(l->GetPointCount(), 6u);
    EXPECT_LE(l->GetPointCount(), 7u);
    EXPECT_TRUE(std::all_of(l->flags.begin(), l->flags.end(), [](uint8_t f) { return f == 1; }));
    // The scale is the top of the capital I, which L shares; the foot sits on the base line.
    const GlyphInk e = InkOf(*l);
    EXPECT_NEAR(e.top, 1.0, 0.01);
    EXPECT_NEAR(e.bottom, 0.0, 0.01);
    EXPECT_GT(e.left, 0.0);
    EXPECT_NEAR(l->width, e.right, 0.02);
    EXPECT_GT(l->advance, l->width);
    // Read once, then served from the cache.
    EXPECT_EQ(font.GetGlyph(u'L', false), l);
    EXPECT_EQ(font.LoadedGlyphs(), 1);
}

TEST(YqTtFace, CapitalOHasTwoCurvedContours)
{
    CYqFont font(1);
    ASSERT_TRUE(font.CreateTrueType(u"DejaVu Sans"));
    const CYqGlyph* o = font.GetGlyph(u'O', false);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ContourCount(), 2u);
    EXPECT_TRUE(std::any_of(o->flags.begin(), o->flags.end(), [](uint8_t f) { return f == 0; }));
    EXPECT_GT(font.Memory(), 0);
}

} // namespace
