// The engine's conversions of values: the integer conversion of library arguments (reals round
// half to even, texts read with the first comma as decimal point, true is 1), and the others.
#include "sctest_util.h"

#include "platform/scripter/scnumfmt.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions from two sides: directly on TScValue objects built in C++, and through
// small scripts that RunScript runs, whose printed output or error is compared. The direct cases
// pin the exact results, and the script cases show that the same rules apply to arguments on their
// way into library routines. IntCase pairs a value with the integer it must give, for the table
// that the first test walks.
struct IntCase {
    TScValue value;
    int32_t expected;
};

TEST(ScriptConversion, IntegerConversionFollowsTheCallingConvention)
{
    // The neighbours 2.5 and 3.5 are both needed: adding a half and truncating would also give 4
    // for 3.5, but 3 instead of 2 for 2.5. 0.5000001 is no tie, so it goes up to 1.
    const IntCase cases[] = {
        {TScValue::Int(-17), -17},
        {TScValue::Int64Kind(42), 42},
        {TScValue::Real(2.5), 2},
        {TScValue::Real(3.5), 4},
        {TScValue::Real(-2.5), -2},
        {TScValue::Real(-3.5), -4},
        {TScValue::Real(2.4999), 2},
        {TScValue::Real(0.5000001), 1},
        {TScValue::Text(u"1,5"), 2},
        {TScValue::Text(u"2,5"), 2},
        {TScValue::Text(u" 12 "), 12},
        {TScValue::Text(u"3.5"), 4},
        {TScValue::Text(u"-7"), -7},
        {TScValue::Text(u"$1F"), 31},
        {TScValue::Bool(true), 1},
        {TScValue::Bool(false), 0},
        {TScValue(), 0},
        {TScValue::DateTime(1.5), 2},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(c.value.ToInteger(), c.expected) << Utf8(c.value.KindName()) << " " << Utf8(c.value.ToText());
}

TEST(ScriptConversion, ArgumentsReachWrappersConverted)
{
    const ScriptResult r = RunScript(uR"(uses TestOut;
begin
  Print(IntToStr(IntArg(2.5)) + IntToStr(IntArg(3.5)) + IntToStr(IntArg('1,5')) + IntToStr(IntArg(True)));
  Print(FloatToStr(RealArg('2,25')) + ' ' + FloatToStr(RealArg(3)) + ' ' + FloatToStr(RealArg(True)));
end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    // The four integers are printed without separators: 2, 4, 2 and 1 make 2421.
    EXPECT_EQ(r.output, "2421\n2.25 3 1\n");
}

TEST(ScriptConversion, UnreadableValuesAreErrors)
{
    EXPECT_THROW(TScValue::Text(u"abc").ToInteger(), TScError);
    EXPECT_THROW(TScValue::Text(u"").ToReal(), TScError);
    // 1e30 and 2^40 are readable numbers but exceed 32 bits, so the conversion must throw rather
    // than wrap.
    EXPECT_THROW(TScValue::Real(1e30).ToInteger(), TScError);
    EXPECT_THROW(TScValue::Int64Kind(1LL << 40).ToInteger(), TScError);
    const ScriptResult r = RunScript(u"uses TestOut;\nbegin\n  Print(IntToStr(IntArg('ten')));\nend.");
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(Utf8(r.error.message), "Could not convert variant of type (String) into type (Int64)");
    EXPECT_EQ(r.error.line, 3);
}

TEST(ScriptConversion, TextAndBooleanAndRealForms)
{
    EXPECT_EQ(Utf8(TScValue::Bool(true).ToText()), "True");
    EXPECT_EQ(Utf8(TScValue::Int64Kind(-111111111111111LL).ToText()), "-111111111111111");
    EXPECT_EQ(Utf8(TScValue::Real(0.1).ToText()), "0.1");
    // Day 45000 counted from 1899-12-30 is 2023-03-15, and the fraction .5 is noon.
    EXPECT_EQ(Utf8(TScValue::DateTime(45000.5).ToText()), "2023-03-15 12:00:00");
    EXPECT_TRUE(TScValue::Text(u"TRUE").ToBool());
    EXPECT_FALSE(TScValue::Text(u"0").ToBool());
    EXPECT_DOUBLE_EQ(TScValue::Bool(true).ToReal(), 1.0);
    // Int64 picks the kind by size: 5 fits 32 bits, 5000000000 does not.
    EXPECT_EQ(TScValue::Int64(5).Kind(), TScKind::Integer);
    EXPECT_EQ(TScValue::Int64(5000000000LL).Kind(), TScKind::Int64);
}

TEST(ScriptConversion, StrToIntAndStrToFloat)
{
    DecimalSeparatorGuard guard;
    const ScriptResult r = RunScript(uR"(uses TestOut;
begin
  Print(IntToStr(StrToInt(' 42 ')) + ' ' + IntToStr(StrToIntDef('x', -1)) + ' ' + FloatToStr(StrToFloat('2.75')));
  try StrToInt('4x'); except on E: Exception do Print(E.Message); end;
  try StrToFloat('2,5'); except on E: Exception do Print(E.Message); end;
end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    // StrToFloat is stricter than argument conversion: with the point as separator it refuses
    // '2,5', while RealArg reads '2,25'.
    EXPECT_EQ(r.output, "42 -1 2.75\n'4x' is not a valid integer value\n'2,5' is not a valid floating point value\n");
    ScSetDecimalSeparator(u',');
    double v = 0;
    EXPECT_TRUE(ScStrToFloat(u"2,5", v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    // Setting the comma replaces the point instead of adding to it.
    EXPECT_FALSE(ScStrToFloat(u"2.5", v));
}

}  // namespace
