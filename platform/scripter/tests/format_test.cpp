// Number formatting: FloatToStr, FormatFloat and Format, and the process-wide decimal separator.
#include "sctest_util.h"

#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scrtl.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Checks number-to-text conversion both by calling the C++ functions directly and by running
// scripts that use them. Tables pair a value, and where needed a picture, with the exact expected
// text, so rounding, signs and the switch to an exponent are pinned to the character. The last
// test changes the process-wide decimal separator and runs one script before and after it.
TEST(ScriptFormat, FloatToStrGivesTheShortestFifteenDigitForm)
{
    // The digits are cut to fifteen, which hides the error in 0.1 + 0.2. The exponent form begins
    // at 1E15 upwards and between 0.0001 and 0.00001 downwards, so the neighbours on both sides
    // are listed.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"}, {1.0, "1"}, {-2.5, "-2.5"}, {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {1.5e20, "1.5E20"}, {0.0001, "0.0001"},
        {0.00001, "1E-5"}, {-1e-13, "-1E-13"}, {2.0 / 3.0, "0.666666666666667"}, {100.0, "100"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(Utf8(ScFloatToStr(v)), text) << v;
    EXPECT_EQ(Utf8(ScFloatToStr(std::nan(""))), "NAN");
    EXPECT_EQ(Utf8(ScFloatToStr(-INFINITY)), "-INF");
}

TEST(ScriptFormat, FormatFloatPictures)
{
    struct Case {
        const char16_t* format;
        double value;
        const char* text;
    };
    // Rounding goes by the stored binary value, with exact halves away from zero: 0.125 is exact
    // and gives 0.13, but 2.675 is stored slightly below the half and gives 2.67. A value that
    // rounds to zero loses its minus sign, and 0.01 under 0.0 takes the third section, zero.
    const Case cases[] = {
        {u"0.000", 1.23451, "1.235"}, {u"0.000", 1.2345, "1.234"}, {u"0.000", 0.125, "0.125"}, {u"0.00", 0.125, "0.13"},
        {u"0.00", 2.675, "2.67"}, {u"0.000", -0.0001, "0.000"}, {u"0.###", 2.5, "2.5"},
        {u"#.##", 0.5, ".5"}, {u"000", 7, "007"}, {u"#,##0.00", 1234567.891, "1,234,567.89"},
        {u"0.0;(0.0)", -3.25, "(3.3)"}, {u"0.0;-0.0;'zero'", 0.01, "zero"}, {u"'X'0.000", 10, "X10.000"},
        {u"0.00E+00", 12345.0, "1.23E+04"}, {u"", 2.5, "2.5"}, {u"0", 2.5, "3"}, {u"0", -2.5, "-3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(ScFormatFloat(c.format, c.value)), c.text) << Utf8(c.format) << " " << c.value;
}

TEST(ScriptFormat, FormatDirectives)
{
    const ScriptResult r = RunScript(uR"(uses TestOut;
begin
  Print(Format('%d|%5d|%-5d|%.3d|%x|%s|%.2s|%6.2f|%n|%e|%g|%%', [42, 7, 7, 5, 255, 'abc', 'abc', 3.14159, 1234.5, 1.5, 0.5]));
  Print(Format('%1:s %0:s', ['a', 'b']));
end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "42|    7|7    |005|FF|abc|ab|  3.14|1,234.50|1.50000000000000E+000|0.5|%\nb a\n");
    // One text argument fails both calls: %d does not accept a text, and the second %s finds no
    // argument left.
    std::vector<TScValue> args{TScValue::Text(u"x")};
    EXPECT_THROW(ScFormat(u"%d", args), TScError);
    EXPECT_THROW(ScFormat(u"%s %s", args), TScError);
}

TEST(ScriptFormat, DecimalSeparatorSwitchesEveryConversion)
{
    // The separator belongs to the whole process, so a comma left in place would change the
    // results of later tests. The guard has to exist before the separator is set.
    DecimalSeparatorGuard guard;
    // The second Print turns a number into text and back, so StrToFloat must read the same
    // separator that FloatToStr writes.
    const char16_t* source = uR"(uses TestOut;
begin
  Print(FloatToStr(2.5) + ' ' + FormatFloat('0.000', -1.25) + ' ' + Format('%.1f', [0.25]) + ' ' + FloatToStr(1.5E20));
  Print(FloatToStr(StrToFloat(FloatToStr(0.75))));
end.)";
    ScriptResult r = RunScript(source);
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "2.5 -1.250 0.3 1.5E20\n0.75\n");
    ScSetDecimalSeparator(u',');
    r = RunScript(source);
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "2,5 -1,250 0,3 1,5E20\n0,75\n");
    // The grouping character changes along with the separator: the comma in the picture comes out
    // as a point, so the two stay distinct in 1.234,5.
    EXPECT_EQ(Utf8(ScFormatFloat(u"#,##0.0", 1234.5)), "1.234,5");
}

}  // namespace
