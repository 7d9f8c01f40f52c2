// Typed angles read back in every angle unit, from the base angle in either direction, with the
// degree-minute-second forms and their marks; and every angle text the drawing writes reads back
// to its angle within the last place it shows.
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/tests/db_text_test_support.h"
#include "engine/geometry/ge_angle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <string>

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// A seed of the typed-text fuzz target, which takes the unit from the input's size modulo 6: the
// text in UTF-16 padded with blanks and one odd byte so that the size picks the unit.
void WriteAngleSeed(std::u16string text, int32_t unit, int index)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus || unit < 0 || unit > kAngleUnitSurvey)
        return;
    while ((text.size() * 2 + 1) % 6 != static_cast<size_t>(unit) && (text.size() * 2) % 6 != static_cast<size_t>(unit))
        text.push_back(u' ');
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    if (bytes.size() % 6 != static_cast<size_t>(unit))
        bytes.push_back(' ');
    const std::filesystem::path folder = std::filesystem::path(corpus) / "text";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ("angle-" + std::to_string(index)), std::ios::binary | std::ios::trunc) << bytes;
}

struct ParseCase {
    int32_t unit;
    std::u16string text;
    std::optional<double> degrees; // none: the text is refused
    bool clockwise = false;
    double baseDegrees = 0.0;
};

TEST(DbParseAngle, ReadsEachUnitFromTheBaseAngleInTheDrawingsDirection)
{
    const std::u16string padded = u"45" + std::u16string(kAngleTextMax - 2, u' ') + u"x";
    const ParseCase cases[] = {
        // Decimal degrees and surveyor angles.
        {kAngleUnitDegree, u"45", 45.0},
        {kAngleUnitDegree, u" 45.5 ", 45.5},
        {kAngleUnitDegree, u"-30", -30.0},
        {kAngleUnitDegree, u"+30", 30.0},
        {kAngleUnitDegree, u"400", 400.0},
        {kAngleUnitSurvey, u"12.5", 12.5},
        {kAngleUnitDegree, u"45d", std::nullopt},
        {kAngleUnitDegree, u"abc", std::nullopt},
        {kAngleUnitDegree, u"", std::nullopt},
        {kAngleUnitDegree, u"1e400", std::nullopt},
        // Only the first characters count: what stands after them is not read.
        {kAngleUnitDegree, padded, 45.0},
        // Grads and radians, with or without their mark.
        {kAngleUnitGrad, u"100g", 90.0},
        {kAngleUnitGrad, u"100", 90.0},
        {kAngleUnitGrad, u"50 g", 45.0},
        {kAngleUnitGrad, u"100r", std::nullopt},
        {kAngleUnitGrad, u"g", std::nullopt},
        {kAngleUnitRadian, u"3.141592653589793r", 180.0},
        {kAngleUnitRadian, u"1", 180.0 / std::numbers::pi},
        {kAngleUnitRadian, u"1g", std::nullopt},
        // Unknown units read nothing.
        {5, u"45", std::nullopt},
        {-1, u"45", std::nullopt},
        // Direction and base angle.
        {kAngleUnitDegree, u"45", 135.0, false, 90.0},
        {kAngleUnitDegree, u"45", 45.0, true, 90.0},
        {kAngleUnitDegree, u"30", -30.0, true, 0.0},
        {kAngleUnitGrad, u"100g", 0.0, true, 90.0},
        {kAngleUnitDms, u"10d30'", 100.5, false, 90.0},
        {kAngleUnitDms, u"10d30'", 79.5, true, 90.0},
    };
    for (const ParseCase& c : cases) {
        ZvDbDrawing drw;
        drw.settings.angleUnit = c.unit;
        drw.settings.clockwise = c.clockwise ? 1 : 0;
        drw.settings.baseAngle = Radians(c.baseDegrees);
        double out = -7.0;
        const bool read = dbParseAngle(c.text, drw, out);
        ASSERT_EQ(read, c.degrees.has_value()) << "unit " << c.unit << " '" << NarrowForMessage(c.text) << "'";
        if (read) {
            EXPECT_NEAR(out, Radians(*c.degrees), 1e-12) << "unit " << c.unit << " '" << NarrowForMessage(c.text) << "'";
        } else {
            EXPECT_EQ(out, -7.0) << "a refused text leaves the value";
        }
    }
}

TEST(DbParseAngle, DegreesMinutesAndSecondsSplitAtTheirMarksOrUnderscores)
{
    const double dms = 45.0 + 30.0 / 60.0 + 36.0 / 3600.0;
    const ParseCase cases[] = {
        {kAngleUnitDms, u"45", 45.0},
        {kAngleUnitDms, u"45d", 45.0},
        {kAngleUnitDms, u"45d30", 45.5},
        {kAngleUnitDms, u"45d30'", 45.5},
        {kAngleUnitDms, u"45d30'36\"", dms},
        {kAngleUnitDms, u"45d30'36", dms},
        {kAngleUnitDms, u"45_30_36", dms},
        {kAngleUnitDms, u"45_30", 45.5},
        {kAngleUnitDms, u"45d30_36", dms},
        {kAngleUnitDms, u"45_30'36\"", dms},
        {kAngleUnitDms, u" 45d 30' 36\" ", dms},
        {kAngleUnitDms, u"10d30'15.5\"", 10.0 + 0.5 + 15.5 / 3600.0},
        {kAngleUnitDms, u"0d00'05.5\"", 5.5 / 3600.0},
        {kAngleUnitDms, u"d30'", 0.5},
        {kAngleUnitDms, u"10d75'", 11.25},
        // A sign stands for the whole angle.
        {kAngleUnitDms, u"-10d30'", -10.5},
        {kAngleUnitDms, u"+10d30'", 10.5},
        {kAngleUnitDms, u"-0d30'", -0.5},
        // Degrees and minutes are whole; parts carry no sign; nothing else may follow.
        {kAngleUnitDms, u"45.5", std::nullopt},
        {kAngleUnitDms, u"10d5.5'", std::nullopt},
        {kAngleUnitDms, u"10d-5'", std::nullopt},
        {kAngleUnitDms, u"10d5'-3\"", std::nullopt},
        {kAngleUnitDms, u"--10", std::nullopt},
        {kAngleUnitDms, u"10dx", std::nullopt},
        {kAngleUnitDms, u"10d30'15\"x", std::nullopt},
        {kAngleUnitDms, u"", std::nullopt},
        {kAngleUnitDms, u"-", std::nullopt},
        {kAngleUnitDms, u"99999999999d", std::nullopt},
    };
    int seed = 0;
    for (const ParseCase& c : cases)
        WriteAngleSeed(c.text, c.unit, seed++);
    for (const ParseCase& c : cases) {
        ZvDrwSettings s;
        s.angleUnit = c.unit;
        double out = -7.0;
        const bool read = dbParseAngle(c.text, s, out);
        ASSERT_EQ(read, c.degrees.has_value()) << "'" << NarrowForMessage(c.text) << "'";
        if (read) {
            EXPECT_NEAR(out, Radians(*c.degrees), 1e-12) << "'" << NarrowForMessage(c.text) << "'";
        }
    }
}

TEST(DbParseAngle, TheDrawingsOwnDegreeMinuteAndSecondCharactersSplitTheText)
{
    struct Case {
        std::u16string text;
        std::optional<double> degrees;
    } const cases[] = {
        {u"12\u00B030m00s", 12.5},
        {u"12\u00B030m", 12.5},
        {u"12_30_36", 12.51},
        // The usual marks are plain characters now.
        {u"12d30'", std::nullopt},
    };
    ZvDrwSettings s;
    s.angleUnit = kAngleUnitDms;
    s.angleSymbols = {u'\u00B0', u'm', u's'};
    for (const Case& c : cases) {
        double out = 0.0;
        ASSERT_EQ(dbParseAngle(c.text, s, out), c.degrees.has_value()) << NarrowForMessage(c.text);
        if (c.degrees) {
            EXPECT_NEAR(out, Radians(*c.degrees), 1e-12) << NarrowForMessage(c.text);
        }
    }
}

// Half of the last place the angle text shows, in radians.
double HalfLastPlace(int32_t unit, int32_t precision)
{
    const auto half = [](int32_t decimals) { return 0.5 * std::pow(10.0, -std::clamp(decimals, 0, 8)); };
    switch (unit) {
    case kAngleUnitGrad:
        return half(precision) * std::numbers::pi / 200.0;
    case kAngleUnitRadian:
        return half(precision);
    case kAngleUnitDms:
        if (precision < kDmsMinutesPrecision)
            return Radians(0.5);
        if (precision < kDmsSecondsPrecision)
            return Radians(0.5 / 60.0);
        return Radians(half(std::min(precision - kDmsSecondsPrecision - 1, kDmsSecondsDecimalsMax)) / 3600.0);
    default:
        return Radians(half(precision));
    }
}

TEST(DbParseAngle, EveryAngleTextTheDrawingWritesReadsBackWithinItsLastPlace)
{
    std::mt19937_64 random(4101);
    std::uniform_int_distribution<int32_t> unit(kAngleUnitDegree, kAngleUnitSurvey);
    std::uniform_int_distribution<int32_t> precision(-1, 9);
    std::uniform_int_distribution<int32_t> coin(0, 1);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * std::numbers::pi);
    std::uniform_real_distribution<double> angle(-4.0 * std::numbers::pi, 4.0 * std::numbers::pi);
    for (int i = 0; i < 20000; ++i) {
        ZvDrwSettings s;
        s.angleUnit = unit(random);
        s.anglePrecision = precision(random);
        s.clockwise = coin(random);
        s.baseAngle = turn(random);
        const bool normalise = coin(random) != 0;
        const double a = angle(random);
        const std::u16string text = dbFormatAngle(s, kAngleUnitDrawing, a, normalise);
        double back = 0.0;
        ASSERT_TRUE(dbParseAngle(text, s, back)) << NarrowForMessage(text);
        // The same direction on the circle: a carry may write a full turn as 0.
        const double diff = std::remainder(back - a, 2.0 * std::numbers::pi);
        EXPECT_LE(std::fabs(diff), HalfLastPlace(s.angleUnit, s.anglePrecision) * (1 + 1e-9) + 1e-9)
            << "unit " << s.angleUnit << " precision " << s.anglePrecision << " '" << NarrowForMessage(text) << "' angle " << a;
    }
}

} // namespace
