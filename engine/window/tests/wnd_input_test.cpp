// Typed input: points from texts in every form and angle unit, bare numbers, keys to characters,
// the box test.
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmd.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <string>

namespace {

// The tests check how typed text becomes a point or a number, how key codes become characters and
// whether a point lies in a box. The point tests share a fixture that shows the first block of a
// new drawing in a window and passes text to ParseInputPoint. The outcome also depends on state
// set beforehand: the last point, the cursor and the drawing's angle settings. The remaining tests
// call free functions that need no window.
constexpr double kInputTestTolerance = 1e-9;

// Each char becomes one char16_t without any decoding, which is right for the ASCII texts used
// here but would garble UTF-8.
std::u16string InputWide(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The shortest text that reads back as the same double.
std::u16string InputNumber(double value)
{
    // The shortest text of a double takes at most 24 characters, as in -1.7976931348623157e+308,
    // so 64 cannot run out. No terminating zero is written, hence the length taken from
    // result.ptr.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return InputWide(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

} // namespace

class WndInput : public WindowFixture {
protected:
    WndInput()
    {
        annRegisterClasses();
        drawing.InitNew();
        window = MakeWindow();
        window->SetWindowRect(0, 0, 400, 300, false);
        window->ZoomRect({0.0, 0.0, 400.0, 300.0}, true);
        // The block is the parser's link to the drawing: without it the angle settings are not
        // used. A constructor cannot hold a fatal ASSERT, so this is an EXPECT.
        EXPECT_TRUE(window->SetBlock(drawing.Blocks().FirstBlock(), false));
    }
    // The window shows a block of the drawing, so it has to go while the drawing still exists. The
    // order of the members below gives the same result and should be kept.
    ~WndInput() override { window.reset(); }

    void SetLast(const CGePoint& point)
    {
        window->SetLastPoint(&point);
    }
    // Gives the parsed point, or nothing when the text is refused. Both flags are off by default,
    // so a bare number then counts as a distance.
    std::optional<CGePoint> Parse(std::u16string_view text, bool numberNotAllowed = false, bool angleMode = false)
    {
        // An unlikely starting value reveals a parser that writes to the point before it refuses
        // the text.
        CGePoint out{-777.0, -777.0};
        if (!window->ParseInputPoint(text, out, numberNotAllowed, angleMode)) {
            EXPECT_EQ(out.x, -777.0) << "a refused text changed the point";
            return std::nullopt;
        }
        return out;
    }

    ZvDbDrawing drawing;
    std::unique_ptr<ZvWindow> window;
};

// A leading @ adds the last point, so "@3,4" from (10, 20) is (13, 24); without a last point it
// counts from the origin. The form "10<90" is a distance and an angle. Some near neighbours
// differ: ",4" takes x as 0 but "3," is refused, "3,4,5" drops the third number but "3,4," is
// refused, and "b" stands for the last point but "B" does not.
TEST_F(WndInput, PointTextsInEachFormRelativeToTheLastPoint)
{
    struct Case {
        const char* text;
        // False clears the last point, which makes "b" fail but leaves "@" forms valid.
        bool hasLast;
        std::optional<CGePoint> expected;
    };
    // The last point is (10, 20) when set.
    const Case cases[] = {
        {"b", true, CGePoint{10.0, 20.0}},
        {"b", false, std::nullopt},
        {"base", true, CGePoint{10.0, 20.0}},
        {"3,4", true, CGePoint{3.0, 4.0}},
        {" -3.5 , 4e1 ", true, CGePoint{-3.5, 40.0}},
        {"3,4,5", true, CGePoint{3.0, 4.0}},
        {",4", true, CGePoint{0.0, 4.0}},
        {"@3,4", true, CGePoint{13.0, 24.0}},
        {"@3,4", false, CGePoint{3.0, 4.0}},
        {"@10<90", true, CGePoint{10.0, 30.0}},
        {"@10<90", false, CGePoint{0.0, 10.0}},
        {"10<90", true, CGePoint{0.0, 10.0}},
        {"5<180", true, CGePoint{-5.0, 0.0}},
        {"@-5<0", true, CGePoint{5.0, 20.0}},
        // Malformed texts.
        {"3,", true, std::nullopt},
        {"3,4,", true, std::nullopt},
        {"3,x", true, std::nullopt},
        {"x,4", true, std::nullopt},
        {"@", true, std::nullopt},
        {"@10", true, std::nullopt},
        {"<90", true, std::nullopt},
        {"10<", true, std::nullopt},
        {"10<east", true, std::nullopt},
        {"ten<90", true, std::nullopt},
        {"", true, std::nullopt},
        {"B", true, std::nullopt},
        // Nothing non-finite reaches the drawing.
        {"nan,4", true, std::nullopt},
        {"3,inf", true, std::nullopt},
        {"@inf,0", true, std::nullopt},
        {"nan<90", true, std::nullopt},
        {"10<nan", true, std::nullopt},
        {"1e308,4", true, CGePoint{1e308, 4.0}},
        {"1e309,4", true, std::nullopt},
        {"@1e308,0", false, CGePoint{1e308, 0.0}},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The seed is one zero byte followed by the bytes of the text. The count constructor is
        // needed because a string built from the literal "\0" would be empty.
        wndWriteFuzzSeed("input", std::string(1, '\0') + wndSeedBytes(InputWide(c.text)), seed++);
        // The last point outlives a case, so it is cleared before each one and set again only
        // where the row asks for it.
        window->SetLastPoint(nullptr);
        if (c.hasLast)
            SetLast({10.0, 20.0});
        const std::optional<CGePoint> got = Parse(InputWide(c.text), true);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            // The tolerance grows with the coordinate, since a fixed 1e-9 means nothing near
            // 1e308, and it never falls below 1e-9.
            EXPECT_NEAR(got->x, c.expected->x, kInputTestTolerance * std::max(1.0, std::abs(c.expected->x)));
            EXPECT_NEAR(got->y, c.expected->y, kInputTestTolerance * std::max(1.0, std::abs(c.expected->y)));
        }
    }
    // A huge relative move that overflows is refused.
    SetLast({1.7e308, 0.0});
    // Both numbers are finite, but their sum of 3.4e308 is beyond a double's range of about
    // 1.8e308. Checking the typed values alone would miss this, so the finished point has to be
    // checked too.
    EXPECT_FALSE(Parse(u"@1.7e308,0"));
}

// The direction is the base angle plus the typed angle, or minus it when clockwise: 90 and 30 give
// 120 or 60. Unit 1 reads degrees, minutes and seconds, so 30d15'36" is 30 + 15/60 + 36/3600 =
// 30.26. Unit 2 has 100 to a right angle, and unit 3 is radians.
TEST_F(WndInput, PolarInputInEachAngleUnitWithBaseAngleAndDirection)
{
    struct Case {
        int32_t unit;
        double baseDegrees;
        bool clockwise;
        const char* angle;
        double expectedDegrees; // the direction of the point from the last point
    };
    const Case cases[] = {
        {0, 0.0, false, "30", 30.0},
        {0, 90.0, false, "30", 120.0},
        {0, 90.0, true, "30", 60.0},
        {4, 0.0, true, "45", -45.0},
        {1, 0.0, false, "30d15'36\"", 30.26},
        {1, 0.0, false, "30_15_36", 30.26},
        {1, 10.0, true, "20d30'", -10.5},
        {1, 0.0, false, "45", 45.0},
        {2, 0.0, false, "100", 90.0},
        {2, 0.0, false, "50g", 45.0},
        {2, 180.0, true, "100", 90.0},
        {3, 0.0, false, "1.5707963267948966", 90.0},
        {3, 90.0, false, "3.141592653589793r", 270.0},
    };
    // Set once for the whole loop, which relies on parsing not moving the last point.
    SetLast({10.0, 20.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.angle) + " unit " + std::to_string(c.unit));
        drawing.settings.angleUnit = c.unit;
        // The drawing stores its base angle in radians while the table gives degrees. The settings
        // are read at each parse, so changing them needs no new SetBlock.
        drawing.settings.baseAngle = c.baseDegrees * std::numbers::pi / 180.0;
        drawing.settings.clockwise = c.clockwise ? 1 : 0;
        const double expected = c.expectedDegrees * std::numbers::pi / 180.0;
        const std::optional<CGePoint> polar = Parse(u"@10<" + InputWide(c.angle));
        ASSERT_TRUE(polar.has_value());
        EXPECT_NEAR(polar->x, 10.0 + 10.0 * std::cos(expected), 1e-9);
        EXPECT_NEAR(polar->y, 20.0 + 10.0 * std::sin(expected), 1e-9);
        // A bare angle in angle mode: 1000 units from the last point in that direction.
        const std::optional<CGePoint> bare = Parse(InputWide(c.angle), false, true);
        ASSERT_TRUE(bare.has_value());
        // The tolerance is a hundred times wider than above because the distance is a hundred
        // times longer, 1000 against 10.
        EXPECT_NEAR(bare->x, 10.0 + 1000.0 * std::cos(expected), 1e-7);
        EXPECT_NEAR(bare->y, 20.0 + 1000.0 * std::sin(expected), 1e-7);
    }
    drawing.settings.angleUnit = 7;
    // An unknown unit refuses the angle and does not fall back to degrees.
    EXPECT_FALSE(Parse(u"@10<30"));
}

// A bare number is a distance from the last point towards the cursor, and a negative one leads
// away from it. The cursor must be more than 5 pixels off to give a direction: 5 is refused and 6
// taken. Angle mode needs no cursor, as the row with 0 pixels shows, but numberNotAllowed
// overrides it.
TEST_F(WndInput, BareNumbersAreDistancesTowardsTheCursorOrAnglesAndHaveTheirRefusals)
{
    struct Case {
        const char* what;
        const char* text;
        double cursorPixels; // the cursor's distance right of the last point, in pixels
        bool numberNotAllowed;
        bool angleMode;
        std::optional<CGePoint> expected;
    };
    // The last point is (100, 100); one pixel is one unit.
    const Case cases[] = {
        {"a distance towards the cursor", "10", 50.0, false, false, CGePoint{110.0, 100.0}},
        {"a negative distance", "-10", 50.0, false, false, CGePoint{90.0, 100.0}},
        {"blanks around it", " 10 ", 50.0, false, false, CGePoint{110.0, 100.0}},
        {"zero", "0", 50.0, false, false, std::nullopt},
        {"the cursor 3 pixels away", "10", 3.0, false, false, std::nullopt},
        {"the cursor 5 pixels away", "10", 5.0, false, false, std::nullopt},
        {"the cursor 6 pixels away", "10", 6.0, false, false, CGePoint{110.0, 100.0}},
        {"numbers not allowed", "10", 50.0, true, false, std::nullopt},
        {"numbers not allowed, angle mode", "10", 50.0, true, true, std::nullopt},
        {"an angle", "90", 0.0, false, true, CGePoint{100.0, 1100.0}},
        {"trailing text", "10m", 50.0, false, false, std::nullopt},
        {"not a number", "abc", 50.0, false, false, std::nullopt},
        {"nan", "nan", 50.0, false, false, std::nullopt},
        {"inf", "inf", 50.0, false, false, std::nullopt},
        {"inf as an angle", "inf", 50.0, false, true, std::nullopt},
        {"a distance too large", "1e400", 50.0, false, false, std::nullopt},
    };
    window->ZoomPos(200.0, 150.0, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLast({100.0, 100.0});
        // The limit is in pixels and the cursor is placed in drawing units, so the offset is
        // multiplied by the pixel size. The cursor lies due right, which leaves y at 100 for a
        // distance.
        window->MoveCursorTo({100.0 + c.cursorPixels * window->View().pixelSize, 100.0});
        const std::optional<CGePoint> got = Parse(InputWide(c.text), c.numberNotAllowed, c.angleMode);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-9);
            EXPECT_NEAR(got->y, c.expected->y, 1e-9);
        }
    }
}

TEST_F(WndInput, WithoutALastPointTextsMeasureFromTheOrigin)
{
    window->SetLastPoint(nullptr);
    // The cursor is straight above the origin, so 20 units towards it end at (0, 20).
    window->MoveCursorTo({0.0, 50.0});
    const std::optional<CGePoint> distance = Parse(u"20");
    ASSERT_TRUE(distance.has_value());
    EXPECT_NEAR(distance->x, 0.0, 1e-12);
    EXPECT_NEAR(distance->y, 20.0, 1e-12);
}

TEST_F(WndInput, WithoutABlockAnglesAreDecimalDegreesCounterClockwise)
{
    ASSERT_TRUE(window->SetBlock(nullptr, false));
    // This unit would read 90 as 81 degrees if it were still used. The expected point lies at a
    // full 90 degrees, which proves that the drawing's settings no longer count.
    drawing.settings.angleUnit = 2;
    SetLast({0.0, 0.0});
    const std::optional<CGePoint> got = Parse(u"@2<90");
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->x, 0.0, 1e-12);
    EXPECT_NEAR(got->y, 2.0, 1e-12);
}

// Formatting and parsing must be exact opposites in base angle, direction and unit, so the test
// writes an angle with the drawing's own settings and reads it back under the same ones.
TEST_F(WndInput, PolarTextsWrittenInTheDrawingsUnitsReadBackToTheirPoint)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<double> any(-1000.0, 1000.0);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * std::numbers::pi);
    const int32_t units[] = {0, 1, 2, 3, 4};
    for (int round = 0; round < 500; ++round) {
        ZvDrwSettings& s = drawing.settings;
        s.angleUnit = units[random() % 5];
        s.baseAngle = turn(random);
        s.clockwise = static_cast<int32_t>(random() % 2);
        s.anglePrecision = 8;
        const CGePoint last{any(random), any(random)};
        // The distance may be negative; the text then carries a minus sign and the point lies
        // opposite to the angle, as the expected values also give.
        const double distance = any(random);
        const double angle = turn(random);
        SetLast(last);
        const std::u16string text = u"@" + InputNumber(distance) + u"<" + dbFormatAngle(s, -1, angle, false);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const std::optional<CGePoint> got = Parse(text);
        ASSERT_TRUE(got.has_value());
        // Degrees, minutes and seconds keep four decimals of a second.
        const double tolerance = 1e-6 * std::max(1.0, std::abs(distance));
        EXPECT_NEAR(got->x, last.x + distance * std::cos(angle), tolerance);
        EXPECT_NEAR(got->y, last.y + distance * std::sin(angle), tolerance);
    }
}

TEST_F(WndInput, CoordinateTextsReadBackToTheirPoint)
{
    std::mt19937_64 random(5);
    // Exponents within 300 keep each coordinate finite and clear of the denormal range.
    std::uniform_real_distribution<double> exponent(-300.0, 300.0);
    for (int round = 0; round < 2000; ++round) {
        const CGePoint point{(random() % 2 ? -1.0 : 1.0) * std::pow(10.0, exponent(random)),
                             (random() % 2 ? -1.0 : 1.0) * std::pow(10.0, exponent(random))};
        const std::optional<CGePoint> got = Parse(InputNumber(point.x) + u"," + InputNumber(point.y));
        ASSERT_TRUE(got.has_value());
        // Exact equality is right here: the shortest text reads back to the same double, and
        // absolute coordinates have nothing added to them.
        EXPECT_EQ(got->x, point.x);
        EXPECT_EQ(got->y, point.y);
    }
}

// Reading stops at the first character that does not fit, so "12.5mm" gives 12.5 and "0x10" gives
// 0. The separators of point texts are the exception: "1,5" is refused and not read as 1, so that
// a point is never taken for a number.
TEST(WndParseNumberInput, ReadsTheLeadingNumberAndRefusesSeparatorsAndNonFiniteValues)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"12.5", 12.5},
        {"  -3e2", -300.0},
        {"+7", 7.0},
        {"12.5mm", 12.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"0x10", 0.0},
        {"1,5", std::nullopt},
        {"10<90", std::nullopt},
        {"@10", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"nan", std::nullopt},
        {"NAN", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"++1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Unlike ParseInputPoint, this function does write on failure: the output becomes 0.
        // Starting from -1 makes that visible.
        double out = -1.0;
        const bool read = wndParseNumberInput(InputWide(c.text), out);
        ASSERT_EQ(read, c.expected.has_value());
        if (read)
            EXPECT_EQ(out, *c.expected);
        else
            EXPECT_EQ(out, 0.0);
    }
}

TEST(WndParseNumberInput, EveryFiniteDoubleReadsBackFromItsShortestText)
{
    std::mt19937_64 random(99);
    int tried = 0;
    while (tried < 20000) {
        // Random bits, not random values, reach every exponent, including denormals, which a
        // uniform range of doubles would hardly touch.
        const uint64_t bits = random();
        double value = 0.0;
        static_assert(sizeof value == sizeof bits);
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaN are skipped without being counted, so the loop still tries 20000
        // finite values.
        if (!std::isfinite(value))
            continue;
        ++tried;
        double out = 0.0;
        ASSERT_TRUE(wndParseNumberInput(InputNumber(value), out)) << value;
        // Comparing bytes also tells -0.0 from 0.0, which == treats as equal.
        ASSERT_EQ(std::memcmp(&out, &value, sizeof value), 0) << value;
    }
}

// Shift and Caps Lock cancel out for letters, while digits and punctuation follow Shift alone and
// the number pad ignores both. Keys without a character give 0. The code 0x10000 + 'A' guards
// against cutting a key to 16 bits, which would turn it into a plain A.
TEST(WndVkToChar, KeysGiveTheCharactersOfTheUsLayout)
{
    struct Case {
        uint32_t key;
        char16_t plain;
        char16_t shifted;
        char16_t caps;        // Caps Lock
        char16_t capsShifted; // Caps Lock and Shift
    };
    const Case cases[] = {
        {'A', u'a', u'A', u'A', u'a'},     {'Z', u'z', u'Z', u'Z', u'z'},     {'0', u'0', u')', u'0', u')'},
        {'1', u'1', u'!', u'1', u'!'},     {'2', u'2', u'@', u'2', u'@'},     {'9', u'9', u'(', u'9', u'('},
        {0xBA, u';', u':', u';', u':'},    {0xBB, u'=', u'+', u'=', u'+'},    {0xBC, u',', u'<', u',', u'<'},
        {0xBD, u'-', u'_', u'-', u'_'},    {0xBE, u'.', u'>', u'.', u'>'},    {0xBF, u'/', u'?', u'/', u'?'},
        {0xC0, u'`', u'~', u'`', u'~'},    {0xDB, u'[', u'{', u'[', u'{'},    {0xDC, u'\\', u'|', u'\\', u'|'},
        {0xDD, u']', u'}', u']', u'}'},    {0xDE, u'\'', u'"', u'\'', u'"'},  {0x0D, 13, 13, 13, 13},
        {0x20, u' ', u' ', u' ', u' '},    {0x60, u'0', u'0', u'0', u'0'},    {0x69, u'9', u'9', u'9', u'9'},
        {0x6A, u'*', u'*', u'*', u'*'},    {0x6B, u'+', u'+', u'+', u'+'},    {0x6D, u'-', u'-', u'-', u'-'},
        {0x6E, u'.', u'.', u'.', u'.'},    {0x6F, u'/', u'/', u'/', u'/'},    {0x6C, 0, 0, 0, 0},
        {0x08, 0, 0, 0, 0},                {0x1B, 0, 0, 0, 0},                {0x70, 0, 0, 0, 0},
        {0x25, 0, 0, 0, 0},                {0xE2, 0, 0, 0, 0},                {0x10000 + 'A', 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(wndVkToChar(c.key, false, false), c.plain);
        EXPECT_EQ(wndVkToChar(c.key, true, false), c.shifted);
        EXPECT_EQ(wndVkToChar(c.key, false, true), c.caps);
        EXPECT_EQ(wndVkToChar(c.key, true, true), c.capsShifted);
    }
    // Every letter: Shift and Caps Lock cancel each other.
    for (uint32_t key = 'A'; key <= 'Z'; ++key) {
        EXPECT_EQ(wndVkToChar(key, true, true), wndVkToChar(key, false, false));
        // The virtual key code of a letter is its capital's ASCII code, so the shifted character
        // equals the key itself.
        EXPECT_EQ(wndVkToChar(key, true, false), static_cast<char16_t>(key));
    }
}

// The 2.0 passed below is half the side of the square. From the centre (10, -5) the corner (12,
// -3) is exactly 2 away on both axes and still inside, while 12.0001 is outside. One axis beyond
// the limit is enough.
TEST(WndIsOutsideBox, TheSquareWithItsEdgeIsInsideAndANaNPointOutside)
{
    struct Case {
        CGePoint point;
        bool outside;
    };
    const CGePoint centre{10.0, -5.0};
    const Case cases[] = {
        {{10.0, -5.0}, false}, {{12.0, -3.0}, false}, {{8.0, -7.0}, false},  {{12.0001, -5.0}, true},
        {{10.0, -7.0001}, true}, {{7.0, 0.0}, true},  {{13.0, -8.0}, true},
        // A point that is no number is nowhere: outside.
        {{std::nan(""), -5.0}, true}, {{10.0, std::nan("")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        // Comparisons with NaN are false, so a test that merely asks whether the distance exceeds
        // 2 would put such a point inside. These rows hold the function to the opposite answer.
        EXPECT_EQ(wndIsOutsideBox(c.point, centre, 2.0), c.outside);
    }
}
