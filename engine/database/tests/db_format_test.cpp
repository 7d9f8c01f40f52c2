// Lengths, angles and lineweights as text, and the parsers that read numbers, lineweights and RGB
// colours back.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_layer.h"
#include "engine/geometry/ge_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <string>

namespace {

// The tables give angles in degrees while the formatter takes radians, so inputs pass through here
// first.
double Rad(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Copies character by character without decoding, so it is right for ASCII only. That is enough
// for the digits and marks DmsByCounting builds.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

TEST(DbFormat, LengthsTakeTheLinearPrecisionAsDecimals)
{
    // Precision is held to 0 to 8: 12 still gives eight decimals and -2 gives none. Halves round
    // away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A negative value that rounds to zero
    // keeps its sign, as -0.04 at one decimal shows.
    struct Case {
        int32_t precision;
        double x;
        std::u16string_view text;
    } const cases[] = {
        {3, 1.0, u"1.000"},      {0, 2.5, u"3"},           {0, -2.5, u"-3"},         {2, 1234.5678, u"1234.57"},
        {8, 0.1, u"0.10000000"}, {12, 0.1, u"0.10000000"}, {-2, 7.6, u"8"},          {1, -0.04, u"-0.0"},
        {4, 1e9, u"1000000000.0000"}, {3, 0.0005, u"0.001"}, {3, 0.0015, u"0.002"}, {3, std::nan(""), u"nan"},
    };
    for (const Case& c : cases) {
        ZvDrwSettings s;
        s.linearPrecision = c.precision;
        EXPECT_EQ(dbFormatLength(s, c.x), c.text) << c.precision << " " << c.x;
        ZvDbDrawing drw;
        drw.settings = s;
        std::u16string text;
        drw.FormatLength(text, c.x);
        EXPECT_EQ(text, c.text);
        // The string still holds the text of the call before, so this also shows that the function
        // replaces the content and does not append to it.
        ZvDbDrawing::FormatReal(text, s, c.x);
        EXPECT_EQ(text, c.text);
    }
}

TEST(DbFormat, LengthReadBackLiesWithinHalfTheLastDecimal)
{
    // A fixed seed repeats the same sequence on each run, so a failing value can be found again.
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    std::uniform_int_distribution<int32_t> precision(0, 8);
    for (int i = 0; i < 20000; ++i) {
        ZvDrwSettings s;
        s.linearPrecision = precision(random);
        const double x = value(random);
        const std::u16string text = dbFormatLength(s, x);
        double back = 0.0;
        ASSERT_TRUE(dbParseNumber(text, back)) << std::string(text.begin(), text.end());
        // At precision 2 half the last decimal is 0.005. The small additions in the check allow
        // for floating-point error, since doubles near 1e6 lie about 1e-10 apart.
        const double half = 0.5 * std::pow(10.0, -s.linearPrecision);
        EXPECT_LE(std::fabs(back - x), half * (1 + 1e-9) + 1e-9) << x;
        // Precision 0 must write no point at all, which counts as zero decimals. For "12.50" the
        // point is at index 2 of 5 characters, giving 5 - 2 - 1 = 2.
        const size_t point = text.find(u'.');
        const size_t decimals = point == std::u16string::npos ? 0 : text.size() - point - 1;
        EXPECT_EQ(decimals, static_cast<size_t>(s.linearPrecision)) << x;
    }
}

// One row of the angle table. The unit goes to the formatter as an argument, and the members with
// defaults stand last so that a row can leave them out.
struct AngleCase {
    int32_t unit;
    int32_t precision;
    double degrees;
    std::u16string_view text;
    bool normalise = true;
    bool clockwise = false;
    double baseDegrees = 0.0;
};

TEST(DbFormat, AnglesInEveryUnitWithTheirPrecisionCarriesAndDirection)
{
    // For unit 1 the precision picks the parts: 0 or less degrees, 1 and 2 minutes, 3 and 4 whole
    // seconds, and from 5 on seconds with precision - 4 decimals, at most four. With base angle
    // 90, an angle of 45 reads 45 - 90 = -45 counter-clockwise, or 315 when normalised, and 90 -
    // 45 = 45 clockwise. Unlike a length, an angle that rounds to zero loses its minus: -0.2 gives
    // "0d".
    const AngleCase cases[] = {
        // Decimal degrees, surveyor, grads and radians.
        {0, 2, 45.0, u"45.00"},
        {0, 0, 45.6, u"46"},
        {4, 1, 45.0, u"45.0"},
        {2, 2, 90.0, u"100.00g"},
        {3, 3, 180.0, u"3.142r"},
        {3, 0, 180.0, u"3r"},
        // Degrees only.
        {1, 0, 45.4, u"45d"},
        {1, 0, 45.6, u"46d"},
        {1, -1, 12.2, u"12d"},
        {1, 0, 359.7, u"0d"},
        // Degrees and minutes.
        {1, 1, 12.5, u"12d30'"},
        {1, 2, 10.0 + 59.7 / 60.0, u"11d00'"},
        {1, 1, 359.995, u"0d00'"},
        {1, 2, 7.0 + 5.0 / 60.0, u"7d05'"},
        // Degrees, minutes and seconds.
        {1, 3, 30.5125, u"30d30'45\""},
        {1, 3, 359.9999, u"0d00'00\""},
        {1, 4, 1.0 + 59.0 / 60.0 + 59.7 / 3600.0, u"2d00'00\""},
        {1, 3, 0.0, u"0d00'00\""},
        // Seconds with decimals, trailing zeros dropped, a leading zero below 10.
        {1, 5, 30.0 + 30.0 / 60.0 + 45.24 / 3600.0, u"30d30'45.2\""},
        {1, 6, 5.5 / 3600.0, u"0d00'05.5\""},
        {1, 6, 10.0 + 12.0 / 3600.0, u"10d00'12.0\""},
        {1, 5, 10.0 + 59.96 / 3600.0, u"10d01'00.0\""},
        {1, 5, 9.99 / 3600.0 , u"0d00'10.0\""},
        {1, 9, 1.23456 / 3600.0, u"0d00'01.2346\""},
        {1, 8, 359.0 + 59.0 / 60.0 + 59.99999 / 3600.0, u"0d00'00.0\""},
        // Unknown units give nothing.
        {5, 2, 45.0, u""},
        {-2, 2, 45.0, u""},
        // Direction and base angle.
        {0, 2, 45.0, u"45.00", true, true, 90.0},
        {0, 2, 45.0, u"315.00", true, false, 90.0},
        {0, 2, 45.0, u"-45.00", false, false, 90.0},
        {0, 1, -30.0, u"330.0"},
        {0, 1, 400.0, u"40.0"},
        {0, 1, 400.0, u"400.0", false},
        // Negative angles keep their size and take a sign.
        {1, 1, -0.5, u"-0d30'", false},
        {1, 3, -10.25, u"-10d15'00\"", false},
        {1, 0, -0.2, u"0d", false},
        {1, 3, 719.99999, u"720d00'00\"", false},
    };
    for (const AngleCase& c : cases) {
        // A new drawing for each row keeps the base angle and direction of one case out of the
        // next.
        ZvDbDrawing drw;
        drw.settings.anglePrecision = c.precision;
        drw.settings.clockwise = c.clockwise ? 1 : 0;
        drw.settings.baseAngle = Rad(c.baseDegrees);
        std::u16string text;
        drw.FormatAngle(text, c.unit, Rad(c.degrees), c.normalise);
        EXPECT_EQ(text, c.text) << "unit " << c.unit << " precision " << c.precision << " angle " << c.degrees;
    }
}

TEST(DbFormat, AngleOfTheDrawingsOwnUnitWithItsMarks)
{
    ZvDbDrawing drw;
    drw.settings.angleUnit = kAngleUnitDms;
    drw.settings.anglePrecision = 3;
    drw.settings.angleSymbols = {u'\u00B0', u'm', u's'};
    std::u16string text;
    // kAngleUnitDrawing makes the formatter take the unit from the settings, here degrees, minutes
    // and seconds. The half degree becomes 30 minutes, and the zero seconds are still written
    // because precision 3 asks for them.
    drw.FormatAngle(text, kAngleUnitDrawing, Rad(12.5), false);
    EXPECT_EQ(text, u"12\u00B030m00s");
}

// The same degrees-minutes-seconds text built in whole numbers of the smallest part shown.
std::optional<std::u16string> DmsByCounting(double d, int32_t precision)
{
    // How many of the smallest shown parts make one degree: 1, 60, 3600, or 3600 times a power of
    // ten. Precision 6 has two decimals, hence 360000.
    int64_t perDegree = 1;
    int32_t decimals = 0;
    if (precision >= 3) {
        // Precisions 3 and 4 both give whole seconds, and more than four decimals are not shown.
        // This must follow the formatter's own rule or the comparison fails.
        decimals = std::min(std::max(precision - 4, 0), 4);
        perDegree = 3600;
        for (int32_t i = 0; i < decimals; ++i)
            perDegree *= 10;
    } else if (precision >= 1) {
        perDegree = 60;
    }
    // Expects degrees from 0 to 360; negative angles and further turns are not handled here.
    const double scaled = d * static_cast<double>(perDegree);
    if (std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3)
        return std::nullopt; // too close to a rounding boundary to tell
    // Rounding once, on the total, lets the carries fall out of the divisions below. At minutes,
    // 10.995 degrees is 659.7 parts, rounded to 660, which splits into 11 degrees and 0 minutes.
    // 64 bits are needed, as a full turn at four decimals is about 1.3e10 parts.
    int64_t total = std::llround(scaled);
    // Only an angle rounded up to the full turn arrives here as 360 degrees, and it is written as
    // 0.
    if (total == 360 * perDegree)
        total = 0;
    const int64_t degrees = total / perDegree;
    std::string text = std::to_string(degrees) + "d";
    if (perDegree == 1)
        return Wide(text);
    const int64_t rest = total % perDegree;
    const auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (perDegree == 60)
        return Wide(text + two(rest) + "'");
    const int64_t perMinute = perDegree / 60;
    text += two(rest / perMinute) + "'";
    // Seconds still in the smallest part. For 5.5 seconds at two decimals this is 550, and with
    // 100 parts to a second it splits into 5 and 50, written as 05.5.
    const int64_t secondsScaled = rest % perMinute;
    if (decimals == 0)
        return Wide(text + two(secondsScaled) + "\"");
    const int64_t unit = perMinute / 60;
    std::string fraction = std::to_string(secondsScaled % unit);
    // Restores the leading zeros the number lost: 5.05 seconds leaves the remainder 5, which must
    // read "05" and not "5". The remainder is below 10 to the power of decimals, so the
    // subtraction cannot go below zero.
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    // One digit stays even when it is zero, so 12 seconds reads 12.0.
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return Wide(text + two(secondsScaled / unit) + "." + fraction + "\"");
}

TEST(DbFormat, DegreesMinutesSecondsAgreeWithCountingInTheSmallestPart)
{
    std::mt19937_64 random(360);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * std::numbers::pi);
    std::uniform_int_distribution<int32_t> precision(0, 8);
    ZvDbDrawing drw;
    drw.settings.angleUnit = kAngleUnitDms;
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const double angle = turn(random);
        drw.settings.anglePrecision = precision(random);
        // The count knows neither base angle nor direction, so the drawing keeps its defaults for
        // both and only the angle is brought into one turn, as the formatter is asked to do below.
        const double d = geNormAngle(angle) / std::numbers::pi * 180.0;
        const std::optional<std::u16string> expected = DmsByCounting(d, drw.settings.anglePrecision);
        if (!expected)
            continue;
        ++compared;
        std::u16string text;
        drw.FormatAngle(text, kAngleUnitDrawing, angle, true);
        ASSERT_EQ(text, *expected) << "angle " << angle << " precision " << drw.settings.anglePrecision;
    }
    // Guards against a test that passes by skipping. The skipped band is 0.002 of a part wide, so
    // about 40 of the 20000 angles should drop out.
    EXPECT_GT(compared, 19000);
}

TEST(DbFormat, AnglesJustBelowAFullTurnWrapToZeroAtEveryPrecision)
{
    ZvDbDrawing drw;
    drw.settings.angleUnit = kAngleUnitDms;
    for (int32_t precision = 0; precision <= 8; ++precision) {
        drw.settings.anglePrecision = precision;
        std::u16string text;
        drw.FormatAngle(text, kAngleUnitDrawing, Rad(359.999999), true);
        // Comparing just the start lets one check serve the degree, minute and second forms alike.
        EXPECT_EQ(text.substr(0, 2), u"0d") << precision;
        EXPECT_EQ(text.find(u"360"), std::u16string::npos) << precision;
    }
}

TEST(DbFormat, LineweightsByLayerByBlockDefaultAndMillimetres)
{
    ZvDbDrawing drw;
    std::u16string text;
    drw.FormatLineweight(text, -1);
    EXPECT_EQ(text, u"ByLayer (?)"); // no current layer
    ZvDbLayer* layer = drw.Layers().AddLayer(u"0");
    ASSERT_NE(layer, nullptr);
    // Lineweights are whole thousandths of a millimetre, so 350 reads 0.350, with -1, -2 and -3
    // for ByLayer, ByBlock and Default. ByLayer adds the current layer's own weight in brackets,
    // and a layer set to -2 has none to show, hence the question mark.
    struct Case {
        int32_t layerValue;
        int32_t value;
        std::u16string_view text;
    } const cases[] = {
        {350, -1, u"ByLayer (0.350)"}, {-3, -1, u"ByLayer (default)"}, {-2, -1, u"ByLayer (?)"},
        {0, -1, u"ByLayer (0.000)"},   {350, -2, u"ByBlock"},          {350, -3, u"Default (0.250)"},
        {350, 500, u"0.500"},          {350, 32500, u"32.500"},        {350, 0, u"0.000"},
    };
    for (const Case& c : cases) {
        // Several rows want the 350 the layer may already hold, so a refused call is accepted when
        // the layer has the wanted value.
        ASSERT_TRUE(layer->SetLineweight(c.layerValue) || layer->Lineweight() == c.layerValue);
        drw.FormatLineweight(text, c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
    // The bracketed value of Default comes from the drawing, so changing its default changes the
    // text.
    ASSERT_TRUE(drw.SetLwDefault(1000));
    drw.FormatLineweight(text, -3);
    EXPECT_EQ(text, u"Default (1.000)");
}

TEST(DbFormat, EveryLineweightTextReadsBackAsItsValue)
{
    ZvDbDrawing drw;
    drw.Layers().AddLayer(u"0");
    // Starts at -3 so that the three named values are covered too; for those the parser has to get
    // past the bracketed part. The start value -100 lies outside the range and cannot pass for a
    // result.
    for (int32_t value = -3; value <= 32500; ++value) {
        std::u16string text;
        drw.FormatLineweight(text, value);
        int32_t back = -100;
        ASSERT_TRUE(dbParseLineweight(text, back)) << value;
        ASSERT_EQ(back, value);
    }
}

TEST(DbFormat, LineweightTextsAndTheRefusedForms)
{
    // Names are read in either case and may be shortened, as "DEF" is, but "by" fits two names and
    // is refused. The numbers -1 and -2 are taken as codes, while -3 is not. Millimetres round to
    // thousandths, so 0.0004 gives 0, and anything above 32.5 is refused.
    struct Case {
        std::u16string_view text;
        std::optional<int32_t> value;
    } const cases[] = {
        {u"0.25", 250},     {u"byblock", -2},    {u"BYLAYER", -1},  {u"Default (0.250)", -3}, {u"DEF", -3},
        {u"32.5", 32500},   {u" 0.3 ", 300},     {u"1e-3", 1},      {u"0", 0},                {u"-1", -1},
        {u"-2", -2},        {u"0.0004", 0},      {u"40", {}},       {u"32.6", {}},            {u"32.75", {}},
        {u"-3", {}},        {u"-0.5", {}},       {u"abc", {}},      {u"", {}},                {u"by", {}},
        {u"0,25", {}},
    };
    for (const Case& c : cases) {
        int32_t out = 12345;
        EXPECT_EQ(dbParseLineweight(c.text, out), c.value.has_value()) << std::string(c.text.begin(), c.text.end());
        // A refused text must leave the output as it was, so the start value is expected back.
        EXPECT_EQ(out, c.value.value_or(12345));
    }
}

TEST(DbFormat, NumbersAreReadWholeOrNotAtAll)
{
    // Blanks around a number are skipped, tabs and line ends included, but not blanks inside it. A
    // decimal comma, hexadecimal, infinity, an overflowing exponent and digits outside ASCII are
    // refused.
    struct Case {
        std::u16string_view text;
        std::optional<double> value;
    } const cases[] = {
        {u"1.5", 1.5},   {u"  -2 ", -2.0}, {u"+3", 3.0},      {u".5", 0.5},     {u"5.", 5.0},    {u"1e3", 1000.0},
        {u"-0", 0.0},    {u"\t7\n", 7.0},  {u"", {}},         {u"   ", {}},     {u"abc", {}},    {u"1,5", {}},
        {u"12abc", {}},  {u"1 2", {}},     {u"inf", {}},      {u"nan", {}},     {u"1e400", {}},  {u"--1", {}},
        {u"+-1", {}},    {u"0x10", {}},    {u"\u0663", {}},   {u"1e", {}},      {u"-", {}},      {u".", {}},
    };
    for (const Case& c : cases) {
        double out = 99.0;
        EXPECT_EQ(dbParseNumber(c.text, out), c.value.has_value()) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(out, c.value.value_or(99.0));
    }
}

TEST(DbFormat, IntegersAreReadWholeAndWithinThirtyTwoBits)
{
    // Both ends of the 32-bit range are read and one above the top is refused, not wrapped. A
    // fraction is refused, not cut off.
    struct Case {
        std::u16string_view text;
        std::optional<int32_t> value;
    } const cases[] = {
        {u"12", 12},          {u" -7 ", -7}, {u"+3", 3},   {u"2147483647", 2147483647}, {u"-2147483648", INT32_MIN},
        {u"2147483648", {}},  {u"12.7", {}}, {u"", {}},    {u"x", {}},                  {u"1e3", {}},
    };
    for (const Case& c : cases) {
        int32_t out = 99;
        EXPECT_EQ(dbParseInteger(c.text, out), c.value.has_value()) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(out, c.value.value_or(99));
    }
}

TEST(DbFormat, RgbColoursThroughTheTextRegister)
{
    // Red is the lowest byte, then green, then blue: 0x80FF8000 gives 0x00, 0x80 and 0xFF, written
    // 0, 128, 255. The top byte does not show in the text.
    dbColorToRgbText(0x80FF8000u);
    EXPECT_EQ(apiResultText(), u"0, 128, 255");
    dbColorToRgbText(0x000000FFu);
    EXPECT_EQ(apiResultText(), u"255, 0, 0");

    struct Case {
        std::u16string_view text;
        std::optional<uint32_t> rgb;
    } const cases[] = {
        {u"255, 0, 0", 0x0000FFu}, {u"0,128,255", 0xFF8000u}, {u"ByLayer", {}}, {u"ByBlock", {}},
        {u"red", {}},              {u"12", {}},               {u"junk", {}},    {u"256, 0, 0", {}},
    };
    for (const Case& c : cases) {
        // dbRgbFromText takes its input from the shared text register, so the text has to be
        // placed there before each call.
        apiSetResultText(c.text);
        uint32_t out = 0xABCDEFu;
        EXPECT_EQ(dbRgbFromText(out), c.rgb.has_value()) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(out, c.rgb.value_or(0xABCDEFu));
    }
}

} // namespace
