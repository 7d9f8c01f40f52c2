// The built-in vector fonts that the build makes from the Hershey stroke fonts: every printable
// ASCII character, the Latin-1 letters and the signs the engine writes are there, an accented
// letter is its letter with the mark above (or the cedilla below), capitals are one font height
// high, and monotxt keeps one pitch.
#include "zv_test_paths.h"
#include "engine/fonts/yqfont.h"

#include "glyph_ink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// ASCII's printable characters, the Latin-1 letters (with x and the division sign), the signs the
// engine writes in dimensions and texts (diameter, degrees, plus-minus) and the few others.
std::vector<char16_t> CodesHeld()
{
    std::vector<char16_t> codes;
    for (char16_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (char16_t c : u"\u00A0\u00A1\u00A2\u00A6\u00A8\u00AB\u00AC\u00AD\u00AF\u00B0\u00B1\u00B4\u00B5\u00B7\u00B8\u00BB\u00BF")
        if (c != 0)
            codes.push_back(c);
    for (char16_t c = 0xC0; c <= 0xFF; ++c)
        codes.push_back(c);
    codes.push_back(u'\u2205');
    return codes;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\u00A0';
}

std::u16string BuiltinFont(const char* name)
{
    return (std::filesystem::path(zvBuiltinFontDir) / (std::string(name) + ".xqf")).u16string();
}

class BuiltinFonts : public testing::TestWithParam<const char*> {};

TEST_P(BuiltinFonts, HaveAStrokeGlyphForAsciiLatin1AndTheEnginesSigns)
{
    CYqFont font(1);
    ASSERT_TRUE(font.LoadFile(BuiltinFont(GetParam()), true));
    EXPECT_EQ(font.Name(), std::u16string(GetParam(), GetParam() + std::char_traits<char>::length(GetParam())));
    const std::vector<char16_t> codes = CodesHeld();
    EXPECT_EQ(font.GlyphCount(), codes.size());
    EXPECT_EQ(font.LoadedGlyphs(), static_cast<int32_t>(codes.size()));
    EXPECT_FALSE(font.Filled());
    for (const char16_t c : codes) {
        const CYqGlyph* glyph = font.GetGlyph(c, false);
        ASSERT_NE(glyph, nullptr) << int(c);
        EXPECT_FALSE(glyph->HasFlags());
        EXPECT_GT(glyph->advance, 0.0) << int(c);
        EXPECT_EQ(glyph->ContourCount() == 0, IsBlank(c)) << int(c);
        for (uint32_t n : glyph->contourCounts)
            EXPECT_GE(n, 2u) << int(c);
    }
    // An accented letter is its letter and a mark: as wide, with ink above it (below for the cedilla).
    const struct {
        char16_t accented;
        char16_t letter;
        bool below;
    } marked[] = {{u'\u00C0', u'A', false}, {u'\u00C9', u'E', false}, {u'\u00D1', u'N', false},
                  {u'\u00D6', u'O', false}, {u'\u00E5', u'a', false}, {u'\u00CF', u'I', false},
                  {u'\u00FC', u'u', false}, {u'\u00FF', u'y', false}, {u'\u00C7', u'C', true},
                  {u'\u00E7', u'c', true}};
    for (const auto& m : marked) {
        SCOPED_TRACE(static_cast<int>(m.accented));
        const CYqGlyph& accented = *font.GetGlyph(m.accented, false);
        const GlyphInk ink = InkOf(accented);
        const GlyphInk letter = InkOf(*font.GetGlyph(m.letter, false));
        EXPECT_DOUBLE_EQ(accented.advance, font.GetGlyph(m.letter, false)->advance);
        if (m.below)
            EXPECT_LT(ink.bottom, letter.bottom);
        else
            EXPECT_GT(ink.top, letter.top + 0.05);
    }
    // The diameter sign is the O with a stroke through it, reaching past it.
    const GlyphInk diameter = InkOf(*font.GetGlyph(u'\u2205', false));
    const GlyphInk o = InkOf(*font.GetGlyph(u'O', false));
    EXPECT_GT(diameter.top, o.top);
    EXPECT_LT(diameter.bottom, o.bottom);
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
    for (const char16_t c : CodesHeld()) {
        const CYqGlyph& glyph = *font.GetGlyph(c, false);
        EXPECT_DOUBLE_EQ(glyph.advance, advance) << int(c);
        // The ligatures are wider than any one ASCII glyph and reach into their neighbours.
        if (c == u'\u00C6' || c == u'\u00E6')
            continue;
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
