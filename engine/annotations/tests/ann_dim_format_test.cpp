// The measurement text of a dimension: units, rounding, factors, separators, feet and inches of
// any size, the override with and without "<>", prefix and suffix, and the length limits of the
// override and of the composed text. The same table runs in both builds and gives the same text.
#include "ann_dim_support.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// The tests here change the shared style in place, and Google Test builds a fresh fixture for each
// test, so a setting made in one doesn't reach the next. Within a test a setting stays until it is
// overwritten.
class DimFormat : public DimDrawingTest {
protected:
    // A rotated dimension measuring m along x.
    ZvDbDimLin* Measuring(double m) { return AddLin({0, 0}, {m, 0}, {m / 2.0, 10.0}); }
};

// One row of the number table. The fields from units to factor go into the style, and value goes
// straight to the formatter, so no dimension geometry takes part. The decimal separator isn't a
// column: the commas in the texts come from the style as the fixture leaves it.
struct NumberCase {
    const char* what;
    int16_t units;
    int32_t decimals;
    uint8_t zin;
    // An increment of 0.0 leaves the value alone. With 0.25 the value goes to the nearest
    // multiple: 12.6 / 0.25 is 50.4, which rounds to 50, and 50 * 0.25 gives 12,5.
    double rounding;
    double factor;
    double value;
    std::u16string_view text;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const NumberCase kNumberCases[] = {
    {"decimal, trailing zeros dropped", 2, 2, 8, 0.0, 1.0, 12.5, u"12,5"},
    {"decimal, trailing zeros kept", 2, 2, 0, 0.0, 1.0, 12.5, u"12,50"},
    {"decimal, no places rounds half away from zero", 2, 0, 8, 0.0, 1.0, 12.5, u"13"},
    {"decimal, negative rounds away from zero", 2, 0, 8, 0.0, 1.0, -12.5, u"-13"},
    {"rounding increment", 2, 2, 8, 0.25, 1.0, 12.6, u"12,5"},
    {"linear factor", 2, 2, 8, 0.0, 2.0, 12.5, u"25"},
    {"decimal beyond 32 bits", 2, 0, 8, 0.0, 1.0, 1e13, u"10000000000000"},
    {"not a number", 2, 2, 8, 0.0, 1.0, kNaN, u"nan"},
    {"feet and inches", 3, 0, 8, 0.0, 1.0, 30.0, u"2'-6\""},
    {"inches alone", 3, 0, 8, 0.0, 1.0, 5.0, u"5\""},
    {"negative feet and inches", 3, 0, 8, 0.0, 1.0, -30.0, u"-2'-6\""},
    {"inches with places", 3, 2, 8, 0.0, 1.0, 30.25, u"2'-6,25\""},
    {"inches are truncated", 3, 0, 8, 0.0, 1.0, 11.99, u"11\""},
    {"feet past 32 bits", 3, 0, 8, 0.0, 1.0, 1.2e13, u"1000000000000'-0\""},
    {"feet past 32 bits with inches", 3, 0, 8, 0.0, 1.0, 1.2e13 + 6.0, u"1000000000000'-6\""},
    {"feet and inches of no number", 3, 0, 8, 0.0, 1.0, kNaN, u"nan"},
    {"scientific, exponent shortened", 1, 2, 8, 0.0, 1.0, 150.0, u"1,50E+02"},
    {"scientific of one", 1, 2, 8, 0.0, 1.0, 1.0, u"1,00E+00"},
    {"scientific, negative exponent kept", 1, 2, 8, 0.0, 1.0, 0.015, u"1,50E-002"},
    {"scientific, large exponent", 1, 2, 8, 0.0, 1.0, 1.5e10, u"1,50E+10"},
    {"scientific without places is a whole number", 1, 0, 8, 0.0, 1.0, 150.0, u"150"},
};

TEST_F(DimFormat, NumbersFollowTheStylesUnitsRoundingAndFactor)
{
    // Each row writes all five style fields, so no row depends on the one before it and rows can
    // be added or reordered freely.
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.what);
        standard->linearUnits = c.units;
        standard->decimals = c.decimals;
        standard->zeroSuppression = c.zin;
        standard->rounding = c.rounding;
        standard->linearScale = c.factor;
        EXPECT_EQ(ZvDbDim::FormatNumber(*standard, c.value), c.text);
    }
}

TEST_F(DimFormat, FeetOfAnyMagnitudeNeverOverflow)
{
    standard->linearUnits = 3;
    standard->decimals = 0;
    // Only a text that isn't empty is asked for here, because infinity and 1e300 have no useful
    // count of feet. The exact text is checked below with a value that has one.
    for (const double v : {1e300, -1e300, std::numeric_limits<double>::infinity(), 4.0e10})
        EXPECT_FALSE(ZvDbDim::FormatNumber(*standard, v).empty()) << v;
    // 4.8e11 inches are 4e10 feet, more than the 4294967295 an unsigned 32-bit count can hold.
    EXPECT_EQ(ZvDbDim::FormatNumber(*standard, 4.0e10 * 12.0), u"40000000000'-0\"");
}

struct ComposeCase {
    const char* what;
    std::u16string_view override_;
    std::u16string_view post;
    std::u16string_view defaultPrefix;
    std::u16string_view text;
};

const ComposeCase kComposeCases[] = {
    {"the override's <> takes the number", u"L=<> mm", u"", u"", u"L=12,5 mm"},
    {"an override without <> stands alone", u"ABC", u"", u"", u"ABC"},
    {"prefix and suffix of the style", u"", u"D<>mm", u"", u"D12,5mm"},
    {"a template without brackets is all prefix", u"", u"mm", u"", u"mm12,5"},
    {"what stands between the brackets is dropped", u"", u"a<x>b", u"", u"a12,5b"},
    {"the override leaves the style's prefix out", u"<>!", u"D<>mm", u"", u"12,5!"},
    {"the kind's default prefix without a style prefix", u"", u"", u"R", u"R12,5"},
    {"the style's prefix before the kind's", u"", u"r<>", u"R", u"r12,5"},
};

TEST_F(DimFormat, TheOverrideAndTheTemplateComposeTheText)
{
    ZvDbDimLin* dim = Measuring(12.5);
    // Both the template and the override are set in each row, empty ones too, which clears what
    // the previous row left behind.
    for (const ComposeCase& c : kComposeCases) {
        SCOPED_TRACE(c.what);
        standard->SetTemplate(c.post);
        dim->SetText(c.override_);
        EXPECT_EQ(dim->FormatMeasure(c.defaultPrefix), c.text);
    }
}

TEST_F(DimFormat, TheDiameterCodeBecomesItsSign)
{
    ZvDbDimLin* dim = Measuring(20.0);
    // Both cases of the letter are converted when the text is set, while <> stays in the stored
    // override and gives way to the number only when the text is composed.
    dim->SetText(u"%%c20 %%C<>");
    EXPECT_EQ(dim->Override(), u"\u220520 \u2205<>");
    dim->SetText(u"%%x");
    EXPECT_EQ(dim->Override(), u"%%x");
}

TEST_F(DimFormat, ALongOverrideIsCutOnAWholeCharacterToWhatTheReaderTakes)
{
    ZvDbDimLin* dim = Measuring(12.5);
    dim->SetText(std::u16string(400, u'x'));
    EXPECT_EQ(dim->Override().size(), kDimOverrideMax);
    // A pair of surrogates across the limit is left out whole.
    std::u16string pairs(kDimOverrideMax - 1, u'y');
    // This character takes two UTF-16 units, so the text is one unit over the limit. A plain cut
    // at the limit would keep the first half of the pair alone; the expected result is therefore
    // one unit shorter than the limit.
    pairs += u"\U0001F600";
    dim->SetText(pairs);
    EXPECT_EQ(dim->Override(), std::u16string(kDimOverrideMax - 1, u'y'));
}

TEST_F(DimFormat, ALongCompositionIsCutAtTheTextLimit)
{
    // Without decimals 1e300 has 301 digits, so the composed text would be 200 + 301 + 40 = 541
    // units. The override itself is only 242 long, which makes the number the cause of the cut.
    ZvDbDimLin* dim = Measuring(1e300);
    standard->decimals = 0;
    std::u16string text(200, u'a');
    text += u"<>";
    text += std::u16string(40, u'b');
    dim->SetText(text);
    const std::u16string made = dim->FormatMeasure(u"");
    EXPECT_EQ(made.size(), kDimMeasureTextMax);
    // The cut takes from the end: the 200 leading letters and the first digit of the number must
    // survive.
    EXPECT_EQ(made.substr(0, 201), std::u16string(200, u'a') + u"1");
}

} // namespace
