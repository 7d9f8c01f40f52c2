// Real numbers as text: rounding, decimals, trimming, separators and the exponent form, the same
// characters on every platform.
#include "engine/base/yqformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A character outside ASCII becomes a question mark. Cutting it to its low byte could turn a wrong
// character into one that looks right.
std::string Narrow(const std::u16string& s)
{
    std::string out;
    for (const char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The first six fields stand in the order of yqFormatReal's parameters.
struct FormatCase {
    double value;
    // Zero or less rounds to a whole number. The row that asks for 12 decimals of 1/3 gets 8.
    int decimals;
    bool trim;
    // Matters when trimming has removed every decimal: 2.0 with 3 decimals becomes 2.0 if set and
    // 2 if not. With no decimals asked for, nothing is added, so 0.5 gives 1.
    bool keepPointZero;
    // f gives fixed notation; e or E gives the exponent form and is written as passed. With no
    // decimals it has no effect: 1234.5 with E is 1235.
    char16_t letter;
    char16_t separator;
    const char* expected;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

const FormatCase kCases[] = {
    // No decimals: rounded half away from zero, of any size.
    {2.5, 0, false, false, u'f', u'.', "3"},
    {-2.5, 0, false, false, u'f', u'.', "-3"},
    {0.5, 0, true, true, u'f', u',', "1"},
    {-0.4, 0, false, false, u'f', u'.', "0"},
    {2147483647.5, 0, false, false, u'f', u'.', "2147483648"},
    {-2147483648.5, 0, false, false, u'f', u'.', "-2147483649"},
    {3e9, 0, false, false, u'f', u'.', "3000000000"},
    {1e20, 0, false, false, u'f', u'.', "100000000000000000000"},
    {4503599627370495.5, 0, false, false, u'f', u'.', "4503599627370496"},
    {1234.5, 0, false, false, u'E', u'.', "1235"},
    {2.5, -1, false, false, u'f', u'.', "3"},
    // Fixed notation rounds the exact binary value.
    {0.125, 2, false, false, u'f', u'.', "0.12"},
    {0.375, 2, false, false, u'f', u'.', "0.38"},
    {2.675, 2, false, false, u'f', u'.', "2.67"},
    {1.005, 2, false, false, u'f', u'.', "1.00"},
    {0.1, 8, false, false, u'f', u'.', "0.10000000"},
    {1.0 / 3.0, 12, false, false, u'f', u'.', "0.33333333"},
    {123456789.123456789, 8, false, false, u'f', u'.', "123456789.12345679"},
    {1e17, 2, false, false, u'f', u'.', "100000000000000000.00"},
    {-0.0001, 2, false, false, u'f', u'.', "-0.00"},
    {5e-324, 8, false, false, u'f', u'.', "0.00000000"},
    // Trimming.
    {1.5, 3, true, true, u'f', u'.', "1.5"},
    {2.0, 3, true, true, u'f', u'.', "2.0"},
    {2.0, 3, true, false, u'f', u'.', "2"},
    {2.0, 3, false, false, u'f', u'.', "2.000"},
    {100.0, 2, true, false, u'f', u'.', "100"},
    {0.0, 3, true, true, u'f', u'.', "0.0"},
    {-0.0001, 2, true, true, u'f', u'.', "-0.0"},
    {10.25, 4, true, true, u'f', u'.', "10.25"},
    // Separators.
    {1234.5, 2, false, false, u'f', u',', "1234,50"},
    {1.25, 3, true, true, u'f', u':', "1:25"},
    // Exponent form: three exponent digits, trailing zeros of the exponent never removed.
    {12345.678, 2, false, false, u'E', u'.', "1.23E+004"},
    {1e-5, 2, false, false, u'E', u'.', "1.00E-005"},
    {1e300, 2, false, false, u'E', u'.', "1.00E+300"},
    {-0.0001, 2, false, false, u'E', u',', "-1,00E-004"},
    {1.5e10, 3, true, true, u'E', u'.', "1.500E+010"},
    {1.5e10, 3, false, false, u'e', u'.', "1.500e+010"},
    // Values without digits.
    {std::nan(""), 0, false, false, u'f', u'.', "nan"},
    {std::nan(""), 3, true, true, u'f', u'.', "nan"},
    {kInf, 0, false, false, u'f', u'.', "inf"},
    {-kInf, 2, true, false, u'E', u'.', "-inf"},
};

} // namespace

TEST(YqFormatReal, TableOfValuesDecimalsAndFlags)
{
    for (const FormatCase& c : kCases) {
        const std::u16string text = yqFormatReal(c.value, c.decimals, c.trim, c.keepPointZero, c.letter, c.separator);
        EXPECT_EQ(Narrow(text), c.expected) << "value " << c.value << ", decimals " << c.decimals;
    }
}

TEST(YqFormatReal, RoundingToNoDecimalsWritesLargeValuesInFull)
{
    const std::string text = Narrow(yqFormatReal(1e300, 0, false, false, u'f', u'.'));
    ASSERT_EQ(text.size(), 301u);
    // The double nearest to 1e300 is not exactly that power of ten. The digits 525 show that its
    // exact value is written out, not 17 significant digits padded with zeros.
    EXPECT_EQ(text.substr(0, 20), "10000000000000000525");
    // The largest finite double has 309 digits before the point, and the minus sign makes 310.
    EXPECT_EQ(Narrow(yqFormatReal(-1.7976931348623157e308, 0, false, false, u'f', u'.')).size(), 310u);
}

TEST(YqFormatReal, TrimFormKeepsPointZeroWithPoint)
{
    EXPECT_EQ(Narrow(yqFormatRealTrim(3.0, 3)), "3.0");
    // Rounding comes before trimming: four decimals give -0.1250, and then the last zero goes.
    EXPECT_EQ(Narrow(yqFormatRealTrim(-0.1250001, 4)), "-0.125");
    EXPECT_EQ(Narrow(yqFormatRealTrim(7.5, 0)), "8");
}

TEST(YqFormatReal, EightBitFormMatchesTrimForm)
{
    EXPECT_EQ(yqFormatRealA(10.0, 3), "10.0");
    EXPECT_EQ(yqFormatRealA(1.25, 3), "1.25");
    EXPECT_EQ(yqFormatRealA(-3.14159265, 5), "-3.14159");
    EXPECT_EQ(yqFormatRealA(-2.5, 0), "-3");
    // The values include zero, one that vanishes at five decimals and one with no fraction, so
    // both forms must agree on the trimmed cases too.
    for (const double v : {0.0, 1e-9, 123.456789, -98765.4321, 1e15})
        EXPECT_EQ(yqFormatRealA(v, 5), Narrow(yqFormatRealTrim(v, 5)));
}

TEST(YqTrimRight, RemovesOnlyTrailingBlanks)
{
    // A blank here is the space alone. In the third case the last space goes, and the tab before
    // it stays and ends the trimming.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"ab  ", u"ab"}, {u"  ab", u"  ab"}, {u"a b\t ", u"a b\t"}, {u"   ", u""}, {u"", u""},
    };
    // The pair is taken by value because yqTrimRight changes its argument and the table is const.
    for (auto [text, expected] : cases) {
        yqTrimRight(text);
        EXPECT_EQ(text, expected);
    }
}
