// The built-in vector fonts that the build makes from the Hershey stroke fonts: every printable
// ASCII character is there, capitals are one font height high, and monotxt keeps one pitch.
#include "zv_test_paths.h"
#include "engine/fonts/yqfont.h"

#include "glyph_ink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

std::u16string BuiltinFont(const char* name)
{
    return (std::filesystem::path(zvBuiltinFontDir) / (std::string(name) + ".xqf")).u16string();
}

class BuiltinFonts : public testing::TestWithParam<const char*> {};

TEST_P(BuiltinFonts, HaveAStrokeGlyphForEveryPrintableAsciiCharacter)
{
    CYqFont font(1);
    ASSERT_TRUE(font.LoadFile(BuiltinFont(GetParam()), true));
    EXPECT_EQ(font.Name(), std::u16string(GetParam(), GetParam() + std::char_traits<char>::length(GetParam())));
    EXPECT_EQ(font.GlyphCount(), 95u);
    EXPECT_EQ(font.LoadedGlyphs(), 95);
    EXPECT_FALSE(font.Filled());
    for (char16_t c = 32; c <= 126; ++c) {
        const CYqGlyph* glyph = font.GetGlyph(c, false);
        ASSERT_NE(glyph, nullptr) << int(c);
        EXPECT_FALSE(glyph->HasFlags());
        EXPECT_GT(glyph->advance, 0.0) << int(c);
        EXPECT_EQ(glyph->ContourCount() == 0, c == u' ') << int(c);
        for (uint32_t n : glyph->contourCounts)
            EXPECT_GE(n, 2u) << int(c);
    }
    const GlyphInk h = InkOf(*font.GetGlyph(u'H', false));
    EXPECT_DOUBLE_EQ(h.bottom, 0.0);
    EXPECT_DOUBLE_EQ(h.top, 1.0);
    EXPECT_GT(h.left, 0.0);
}

INSTANTIATE_TEST_SUITE_P(EachFont, BuiltinFonts, testing::Values("simplex", "complex", "monotxt"),
                         [](const testing::TestParamInfo<const char*>& font) { return std::string(font.param); });

TEST(BuiltinFonts, MonotxtCentresEveryGlyphInOneAdvance)
{
    CYqFont font(1);
    ASSERT_TRUE(font.LoadFile(BuiltinFont("monotxt"), true));
    const double advance = font.GetGlyph(u'i', false)->advance;
    for (char16_t c = 32; c <= 126; ++c) {
        const CYqGlyph& glyph = *font.GetGlyph(c, false);
        EXPECT_DOUBLE_EQ(glyph.advance, advance) << int(c);
        if (glyph.points.empty())
            continue;
        const GlyphInk ink = InkOf(glyph);
        EXPECT_GE(ink.left, 0.0) << int(c);
        EXPECT_LE(ink.right, advance) << int(c);
    }
    const GlyphInk h = InkOf(*font.GetGlyph(u'H', false));
    EXPECT_DOUBLE_EQ((h.left + h.right) / 2, advance / 2);
}

TEST(BuiltinFonts, SimplexIsProportionalAndComplexDrawsDoubleStrokes)
{
    CYqFont simplex(1);
    CYqFont complex(2);
    ASSERT_TRUE(simplex.LoadFile(BuiltinFont("simplex"), true));
    ASSERT_TRUE(complex.LoadFile(BuiltinFont("complex"), true));
    EXPECT_LT(simplex.GetGlyph(u'i', false)->advance, simplex.GetGlyph(u'W', false)->advance);
    EXPECT_GT(complex.GetGlyph(u'A', false)->ContourCount(), simplex.GetGlyph(u'A', false)->ContourCount());
}

} // namespace
