// printf-style formatting over typed arguments and the strict one-value reader: tables of
// formats, a comparison with the C library's own printf where it is the standard one, and round
// trips of random values through both.
#include "engine/base/yqprintf.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// Units from 0x80 up become '?', which none of the expected texts contains, so a stray one shows
// as a mismatch and not as a wrongly narrowed letter.
std::string NarrowText(const std::u16string& s)
{
    std::string out;
    for (const char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

struct PrintfCase {
    const char16_t* format;
    // An initializer_list does not own its elements. They live as long as the table only because
    // PrintfCase is an aggregate filled in place; with a constructor they would be gone before the
    // loop runs.
    std::initializer_list<YqFmtArg> args;
    const char* expected;
};

TEST(YqFormatPrintf, ConversionsFlagsWidthsAndPrecisions)
{
    const std::u16string name = u"plan";
    // The argument's own type settles its width: an int32_t of -1 gives 4294967295 under %u, and
    // an int64_t is written whole under a plain %d. An h still narrows, so -1 becomes 65535. Reals
    // are rounded from their exact binary value: 2.675 is stored slightly below that and gives
    // 2.67, and the true tie 2.5 goes to the even 2. A zero with precision 0 writes no digit at
    // all.
    const PrintfCase cases[] = {
        {u"%d items", {int32_t{42}}, "42 items"},
        {u"%5d|%-5d|%05d", {int32_t{-42}, int32_t{7}, int32_t{-42}}, "  -42|7    |-0042"},
        {u"%+d % d %+d", {int32_t{3}, int32_t{3}, int32_t{-3}}, "+3  3 -3"},
        {u"%.3d %.0d|", {int32_t{7}, int32_t{0}}, "007 |"},
        {u"%x %X %#x %#o %o", {uint32_t{255}, uint32_t{255}, uint32_t{255}, uint32_t{8}, uint32_t{8}}, "ff FF 0xff 010 10"},
        {u"%u", {int32_t{-1}}, "4294967295"},
        {u"%llu %I64d", {int64_t{-1}, int64_t{-9000000000}}, "18446744073709551615 -9000000000"},
        {u"%hu", {int32_t{-1}}, "65535"},
        {u"%d", {int64_t{std::numeric_limits<int64_t>::min()}}, "-9223372036854775808"},
        {u"%08.3f", {-3.14159}, "-003.142"},
        {u"%.2f %.0f %#.0f", {2.675, 2.5, 3.0}, "2.67 2 3."},
        {u"%e %E", {1234.5, 0.000125}, "1.234500e+03 1.250000E-04"},
        {u"%g %g %g %G", {100000.0, 1000000.0, 0.0001, 1e-5}, "100000 1e+06 0.0001 1E-05"},
        {u"%f %F %5.1f", {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()},
         "inf -INF   nan"},
        {u"%s/%.2s/%6s/%-6s|", {name, name, name, name}, "plan/pl/  plan/plan  |"},
        {u"%c%c", {char16_t{u'A'}, int32_t{66}}, "AB"},
        {u"%*d|%-*d|%.*f", {int32_t{4}, int32_t{9}, int32_t{3}, int32_t{9}, int32_t{1}, 2.25}, "   9|9  |2.2"},
        {u"100%% sure", {}, "100% sure"},
        // Arguments that are missing or of another kind write nothing, unknown conversions stand.
        {u"[%d][%s][%f]", {2.5, int32_t{1}}, "[][][]"},
        {u"%d and %d", {int32_t{1}}, "1 and "},
        {u"%q %", {int32_t{1}}, "%q %"},
        {u"%", {}, "%"},
    };
    for (const PrintfCase& c : cases)
        EXPECT_EQ(NarrowText(yqFormatPrintf(c.format, c.args)), c.expected) << NarrowText(c.format);
}

TEST(YqFormatPrintf, HugeWidthsArePinnedAndTextIsKeptWhole)
{
    // The width does not fit 32 bits, so it has to be held at the limit while its digits are being
    // read.
    EXPECT_EQ(yqFormatPrintf(u"%99999999999d", {int32_t{1}}).size(), size_t(kPrintfMaxWidth));
    // The 2 stands for the "1" and the point; the decimals fill the rest up to the pinned
    // precision.
    EXPECT_EQ(yqFormatPrintf(u"%.99999f", {1.0}).size(), size_t(2 + kPrintfMaxPrecision));
    // The last character is a surrogate pair. Text is passed on unit by unit, so both halves must
    // arrive, in order.
    const std::u16string text(u"\u00e4\u20ac\xd83d\xde00");
    EXPECT_EQ(yqFormatPrintf(u"<%s>", {text}), u"<" + text + u">");
}

#ifndef _WIN32
std::u16string Wide(std::string_view s)
{
    // Each char is widened on its own, which is right only for ASCII, and the formats below are
    // ASCII.
    return std::u16string(s.begin(), s.end());
}

// The C library of this system rounds and pads by the standard; ours must write the same text.
TEST(YqFormatPrintf, WritesWhatTheStandardPrintfWrites)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_int_distribution<int64_t> integer(std::numeric_limits<int64_t>::min(),
                                                   std::numeric_limits<int64_t>::max());
    const char* realFormats[] = {"%f", "%.3f", "%12.4e", "%-10.2E", "%g", "%.9g", "%+08.2f", "% .1e", "%G"};
    const char* integerFormats[] = {"%lld", "%+20lld", "%-8lld|", "%.12lld", "%020lld"};
    std::array<char, 512> expected{};
    for (int i = 0; i < 2000; ++i) {
        // Choosing the exponent separately spreads the values from tiny ones up to about 1e13, so
        // %g is tried in both its fixed and its exponent style.
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        for (const char* f : realFormats) {
            std::snprintf(expected.data(), expected.size(), f, value);
            ASSERT_EQ(NarrowText(yqFormatPrintf(Wide(f), {value})), expected.data()) << f << " " << value;
        }
        // The shift varies the length of the numbers: with 0 all 64 bits are kept, with 63 only 0
        // or -1 remains. The sign survives, as the shift is arithmetic.
        const int64_t n = integer(random) >> (i % 64);
        for (const char* f : integerFormats) {
            // The cast is needed because %lld takes a long long, while int64_t is plain long on
            // some systems.
            std::snprintf(expected.data(), expected.size(), f, static_cast<long long>(n));
            ASSERT_EQ(NarrowText(yqFormatPrintf(Wide(f), {n})), expected.data()) << f << " " << n;
        }
    }
}
#endif

// The value is 64 bits wide so that one table type serves both negative numbers and 4294967295.
struct ScanCase {
    const char16_t* text;
    const char16_t* format;
    bool read;
    int64_t value; // what the target holds after the reading
};

TEST(YqScanValue, IntegersAreReadWholeOrRefused)
{
    // Blanks may surround the number but not split it from its sign. %i takes the base from the
    // prefix, so "010" is 8 and "09" is refused for its 9. The size in the format limits the range
    // even if the target could hold more: 32768 fails under %hd. A width does not cut the text
    // either: "12345" under %4d is refused, not read as 1234.
    const ScanCase cases[] = {
        {u"42", u"%d", true, 42},
        {u"  -17\t", u"%d", true, -17},
        {u"+5", u"%d", true, 5},
        {u"2147483647", u"%d", true, 2147483647},
        {u"-2147483648", u"%d", true, -2147483648LL},
        {u"2147483648", u"%d", false, 0},
        {u"12abc", u"%d", false, 0},
        {u"abc", u"%d", false, 0},
        {u"1 2", u"%d", false, 0},
        {u"", u"%d", false, 0},
        {u"--1", u"%d", false, 0},
        {u"- 1", u"%d", false, 0},
        {u"1.5", u"%d", false, 0},
        {u"0x1F", u"%i", true, 31},
        {u"010", u"%i", true, 8},
        {u"-0x10", u"%i", true, -16},
        {u"09", u"%i", false, 0},
        {u"32767", u"%hd", true, 32767},
        {u"32768", u"%hd", false, 0},
        {u"\u0661", u"%d", false, 0}, // an Arabic-Indic digit is no digit of ours
        {u"12345", u"%4d", false, 0},
        {u"1234", u"%4d", true, 1234},
    };
    for (const ScanCase& c : cases) {
        // 99 occurs nowhere in the table, so the zeros expected in the refused rows prove that bad
        // text sets the target to 0.
        int32_t target = 99;
        const YqScanResult result = yqScanValue(c.text, c.format, YqScanTarget(&target));
        EXPECT_EQ(result, c.read ? YqScanResult::Read : YqScanResult::BadText) << NarrowText(c.text);
        EXPECT_EQ(target, c.value) << NarrowText(c.text);
    }
}

TEST(YqScanValue, UnsignedAndWideIntegers)
{
    // "-1" is refused here, whereas the C library's scanf would wrap it to 4294967295. The 0x
    // prefix is optional for %x, but it needs at least one digit after it.
    const ScanCase cases[] = {
        {u"4294967295", u"%u", true, 4294967295LL},
        {u"4294967296", u"%u", false, 0},
        {u"-1", u"%u", false, 0},
        {u"ff", u"%x", true, 255},
        {u"0XfF", u"%X", true, 255},
        {u"0x", u"%x", false, 0},
        {u"17", u"%o", true, 15},
        {u"8", u"%o", false, 0},
    };
    for (const ScanCase& c : cases) {
        uint32_t target = 99;
        EXPECT_EQ(yqScanValue(c.text, c.format, YqScanTarget(&target)) == YqScanResult::Read, c.read)
            << NarrowText(c.text);
        EXPECT_EQ(target, uint32_t(c.value)) << NarrowText(c.text);
    }
    int64_t wide = 0;
    EXPECT_EQ(yqScanValue(u"-9223372036854775808", u"%lld", YqScanTarget(&wide)), YqScanResult::Read);
    EXPECT_EQ(wide, std::numeric_limits<int64_t>::min());
    // One more than the largest int64_t is an error; it is not clamped to the limit as strtoll
    // does.
    EXPECT_EQ(yqScanValue(u"9223372036854775808", u"%I64d", YqScanTarget(&wide)), YqScanResult::BadText);
    uint64_t wideUnsigned = 0;
    EXPECT_EQ(yqScanValue(u"18446744073709551615", u"%llu", YqScanTarget(&wideUnsigned)), YqScanResult::Read);
    EXPECT_EQ(wideUnsigned, std::numeric_limits<uint64_t>::max());
}

TEST(YqScanValue, RealsAreReadWithTheirExponentAndWithoutALocale)
{
    struct RealCase {
        const char16_t* text;
        bool read;
        double value;
    };
    // The point is the decimal sign whatever the locale, so "2,5" fails. Digits may be missing
    // before or after the point, but not on both sides. "nan", "inf" and hexadecimal text, which
    // strtod accepts, are refused, and so is a value too large for a double.
    const RealCase cases[] = {
        {u"2.5", true, 2.5},       {u" -0.125 ", true, -0.125}, {u"1e3", true, 1000.0},
        {u"+.5E-1", true, 0.05},   {u"5.", true, 5.0},          {u"2,5", false, 0.0},
        {u"1e", false, 0.0},       {u"nan", false, 0.0},        {u"inf", false, 0.0},
        {u"1e999", false, 0.0},    {u"0x10", false, 0.0},       {u"1.5mm", false, 0.0},
        {u".", false, 0.0},        {u"+-1", false, 0.0},
    };
    for (const RealCase& c : cases) {
        double target = 99.0;
        EXPECT_EQ(yqScanValue(c.text, u"%lf", YqScanTarget(&target)) == YqScanResult::Read, c.read) << NarrowText(c.text);
        EXPECT_EQ(target, c.value) << NarrowText(c.text);
    }
    float single = 1.0f;
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the range is
    // that of the target and not of the parsing.
    EXPECT_EQ(yqScanValue(u"1e39", u"%f", YqScanTarget(&single)), YqScanResult::BadText) << "beyond a float";
    EXPECT_EQ(single, 0.0f);
    EXPECT_EQ(yqScanValue(u"0.25", u"%g", YqScanTarget(&single)), YqScanResult::Read);
    EXPECT_EQ(single, 0.25f);
}

TEST(YqScanValue, FormatsThatDoNotFitTheTargetLeaveItAlone)
{
    int32_t small = 5;
    double real = 5.0;
    std::u16string text = u"kept";
    // The text "1" suits nearly any conversion, so the format alone is to blame. It must be
    // exactly one conversion of the target's type and size, with nothing around it: %f does not
    // fit a double, nor %lld an int32_t. A null target is reported the same way.
    const struct {
        const char16_t* format;
        YqScanTarget target;
    } cases[] = {
        {u"%lf", YqScanTarget(&small)}, {u"%d", YqScanTarget(&real)}, {u"%f", YqScanTarget(&real)},
        {u"%lld", YqScanTarget(&small)}, {u"%d", YqScanTarget(&text)}, {u"x=%d", YqScanTarget(&small)},
        {u"%d%d", YqScanTarget(&small)}, {u"%", YqScanTarget(&small)}, {u"", YqScanTarget(&small)},
        {u"%c", YqScanTarget(&small)},  {u"%d", YqScanTarget(static_cast<int32_t*>(nullptr))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(yqScanValue(u"1", c.format, c.target), YqScanResult::BadFormat) << NarrowText(c.format);
    // This is the difference from bad text: a bad format leaves the target's old value, bad text
    // replaces it with 0.
    EXPECT_EQ(small, 5);
    EXPECT_EQ(real, 5.0);
    EXPECT_EQ(text, u"kept");
    // %s takes the whole text with its blanks, where scanf would skip the first ones and stop at
    // the next.
    EXPECT_EQ(yqScanValue(u" any text ", u"%s", YqScanTarget(&text)), YqScanResult::Read);
    EXPECT_EQ(text, u" any text ");
}

TEST(YqScanValue, WhatIsPrintedReadsBackAsTheSameValue)
{
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int32_t> integer(std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max());
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 5000; ++i) {
        const int32_t n = integer(random);
        int32_t back = 0;
        ASSERT_EQ(yqScanValue(yqFormatPrintf(u"%d", {n}), u"%d", YqScanTarget(&back)), YqScanResult::Read);
        ASSERT_EQ(back, n);
        uint32_t hex = 0;
        // The # flag writes a 0x before any value but zero, so the %x reader has to take both
        // forms.
        ASSERT_EQ(yqScanValue(yqFormatPrintf(u"%#x", {uint32_t(n)}), u"%x", YqScanTarget(&hex)), YqScanResult::Read);
        ASSERT_EQ(hex, uint32_t(n));
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        double real = 0.0;
        // Seventeen significant digits identify every double, which is why the values can be
        // compared exactly. With fewer, a neighbouring double could come back.
        ASSERT_EQ(yqScanValue(yqFormatPrintf(u"%.17g", {value}), u"%lf", YqScanTarget(&real)), YqScanResult::Read);
        ASSERT_EQ(real, value);
    }
}

} // namespace

TEST(YqFormatPrintf, AFormatTakesExactlyTheConversionsAskedForInTheirOrder)
{
    struct Case {
        std::u16string_view format;
        bool twoIntegers;
        bool oneText;
    };
    // A "%%" is no conversion, and text around the conversions does not matter. A star is refused
    // because it takes an argument of its own: "%*d %d" has two conversions but needs three
    // arguments. A lone '%' at the end spoils a format that would otherwise fit, as in "%d %d %".
    const auto cases = std::to_array<Case>({
        {u"%d of %d", true, false},
        {u"%-5i/%05d", true, false},
        {u"%ld %I64d %lld", false, false},
        {u"100%% %d %d", true, false},
        {u"%s", false, true},
        {u"file\n%ls", false, true},
        {u"%d", false, false},
        {u"%d %s", false, false},
        {u"%*d %d", false, false},
        {u"%.*s", false, false},
        {u"%n %d", false, false},
        {u"%d %d %", false, false},
        {u"", false, false},
        {u"%%", false, false},
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format.begin(), c.format.end()));
        // Each string in the list belongs to one conversion, in order, and holds the letters
        // allowed for it, so "di" accepts %d as well as %i.
        EXPECT_EQ(yqFormatTakes(c.format, {u"di", u"di"}), c.twoIntegers);
        EXPECT_EQ(yqFormatTakes(c.format, {u"s"}), c.oneText);
        // The short form must give the same answer as a list with a single entry.
        EXPECT_EQ(yqFormatTakesOne(c.format, u"s"), c.oneText);
    }
    // An empty list asks for a format without conversions, so plain text passes and a single %d
    // does not.
    EXPECT_TRUE(yqFormatTakes(u"no conversion", {}));
    EXPECT_FALSE(yqFormatTakes(u"%d", {}));
}
