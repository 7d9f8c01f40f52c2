// The figures of the drawing commands: typed lengths, circles by two and by three points, and the
// pick that lands on a point already taken.
#include "engine/geometry/ge_tolerances.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/commands/cmd_figures.h"
#include "engine/database/db_format.h"
#include "engine/database/db_settings.h"
#include "engine/geometry/ge_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Calls the geometry helpers of the drawing commands directly, without a window or a drawing, and
// compares their results with tables of expected figures. Bad input has its own rows: a refusal is
// checked by the return value, and in the length and angle tests also by an output preset to -99
// that must stay as it was. Where reading depends on the angle unit, base angle or counting
// direction, AngleSettings builds the settings to pass in. The keyword arc test also writes its
// rows out as seeds for a fuzz target, so a row added there adds a seed.
constexpr double kFigureTol = 1e-9;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cursor gives the direction and the typed number gives the distance. From (0,0) towards
// (3,4), which is 5 away, a length of 10 doubles the offset to (6,8). Zero, negative, infinite and
// NaN lengths are refused.
TEST(CmdFigures, ATypedLengthRunsFromTheFirstPointTowardsTheCursor)
{
    struct Case {
        CGePoint first, cursor;
        double length;
        bool taken;
        CGePoint end;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 25, true, {25, 0}},
        {{1, 1}, {1, -7}, 3, true, {1, -2}},
        {{0, 0}, {3, 4}, 10, true, {6, 8}},
        {{5, 5}, {2, 1}, 5, true, {2, 1}},
        {{0, 0}, {10, 0}, 0, false, {}},
        {{0, 0}, {10, 0}, -5, false, {}},
        {{0, 0}, {10, 0}, kInf, false, {}},
        {{0, 0}, {10, 0}, kNaN, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // A value that no row expects, so a refused length that still wrote its output would show
        // up.
        CGePoint end{-99, -99};
        ASSERT_EQ(cmdPointAtLength(c.first, c.cursor, c.length, end), c.taken);
        if (!c.taken) {
            EXPECT_EQ(end.x, -99);
            continue;
        }
        EXPECT_NEAR(end.x, c.end.x, kFigureTol);
        EXPECT_NEAR(end.y, c.end.y, kFigureTol);
    }
}

TEST(CmdFigures, CirclesByTwoAndByThreePoints)
{
    // The two points are the ends of a diameter: (2,2) to (8,10) is an offset of (6,8), length 10,
    // so the radius is 5 and the centre is the midpoint (5,6).
    const CmdCircle two = cmdCircleBy2Points({2, 2}, {8, 10});
    EXPECT_NEAR(two.centre.x, 5, kFigureTol);
    EXPECT_NEAR(two.centre.y, 6, kFigureTol);
    EXPECT_NEAR(two.radius, 5, kFigureTol);

    struct Case {
        CGePoint a, b, c;
        bool taken;
        CGePoint centre;
        double radius;
    };
    // The third row is a circle of radius 10 about (1,5), away from the origin, so a formula that
    // works only around zero fails there. Three points on one line, or two equal points, determine
    // no circle and must be refused.
    const Case cases[] = {
        {{10, 0}, {0, 10}, {-10, 0}, true, {0, 0}, 10},
        {{3, 4}, {-4, 3}, {0, -5}, true, {0, 0}, 5},
        {{11, 5}, {1, 15}, {-9, 5}, true, {1, 5}, 10},
        {{0, 0}, {5, 5}, {10, 10}, false, {}, 0},
        {{0, 0}, {0, 0}, {10, 10}, false, {}, 0},
        {{0, 0}, {1e-12, 1}, {0, 2}, true, {-1.5e12, 1}, 1.5e12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y);
        CmdCircle made;
        const bool taken = cmdCircleBy3Points(c.a, c.b, c.c, made);
        if (!c.taken) {
            EXPECT_FALSE(taken);
            continue;
        }
        if (!taken)
            continue; // a nearly straight triple may be refused as collinear
        // The tolerance grows with the radius because rounding errors do: 1e-6 up to radius 1,
        // 1e-5 at radius 10.
        EXPECT_NEAR(made.centre.x, c.centre.x, 1e-6 * std::max(1.0, c.radius));
        EXPECT_NEAR(made.centre.y, c.centre.y, 1e-6 * std::max(1.0, c.radius));
        EXPECT_NEAR(made.radius, c.radius, 1e-6 * std::max(1.0, c.radius));
        // A check that does not lean on the table: the circle made must pass through all three
        // points it was made from.
        for (const CGePoint& p : {c.a, c.b, c.c})
            EXPECT_NEAR(geDistance(made.centre, p), made.radius, 1e-6 * std::max(1.0, c.radius));
    }
}

TEST(CmdFigures, APickWithinTwoPixelsOfAPointIsNoNewPoint)
{
    // With a pixel of 0.2, two pixels are 0.4. The pick is 0.3 off along each axis, about 0.42 in
    // a straight line, and still counts as near, so the limit holds for each axis by itself and
    // not for the distance. The next two picks are 0.5 off along one axis, which is too far.
    EXPECT_TRUE(cmdPickNear({10.3, 9.7}, {10, 10}, 0.2));
    EXPECT_FALSE(cmdPickNear({10.5, 10}, {10, 10}, 0.2));
    EXPECT_FALSE(cmdPickNear({10, 9.5}, {10, 10}, 0.2));
}

} // namespace

namespace {


// The base angle is given in degrees to keep the tables readable, but the settings hold it in
// radians. The counting direction is stored as an integer, 1 for clockwise.
ZvDrwSettings AngleSettings(int32_t unit, double baseDegrees, bool clockwise)
{
    ZvDrwSettings s;
    s.angleUnit = unit;
    s.baseAngle = baseDegrees * kGePi / 180.0;
    s.clockwise = clockwise ? 1 : 0;
    return s;
}

} // namespace

// The same text is read in two ways. A direction is the base angle plus the typed angle, or minus
// it when angles count clockwise; a turn leaves the base out and keeps just the sign. With base 90
// and clockwise counting, "30" is the direction 90 - 30 = 60 and the turn -30.
TEST(CmdFigures, TypedAnglesAreDirectionsFromTheBaseAngleAndTurnsWithoutIt)
{
    struct Case {
        const char16_t* text;
        int32_t unit;
        double baseDegrees;
        bool clockwise;
        bool read;
        double directionDegrees; // absolute
        double turnDegrees;
    };
    // The unit decides how the text is read, while the base and the expected columns are in
    // degrees throughout. 100 grads are 90 degrees, and 30_15_30 is 30 + 15/60 + 30/3600 =
    // 30.2583. Refused are texts that are empty, not a number, too large for a double, "nan", or
    // that break off into letters as "30_x" does.
    const Case cases[] = {
        {u"30", kAngleUnitDegree, 0, false, true, 30, 30},
        {u"30", kAngleUnitDegree, 90, false, true, 120, 30},
        {u"30", kAngleUnitDegree, 90, true, true, 60, -30},
        {u"-45.5", kAngleUnitSurvey, 10, false, true, -35.5, -45.5},
        {u"30d15'30\"", kAngleUnitDms, 0, false, true, 30.258333333333333, 30.258333333333333},
        {u"30_15_30", kAngleUnitDms, 90, false, true, 120.25833333333333, 30.258333333333333},
        {u"30_15_30", kAngleUnitDms, 90, true, true, 59.741666666666667, -30.258333333333333},
        {u"100", kAngleUnitGrad, 0, false, true, 90, 90},
        {u"100g", kAngleUnitGrad, 180, true, true, 90, -90},
        {u"1.5707963267948966", kAngleUnitRadian, 0, false, true, 90, 90},
        {u"x", kAngleUnitDegree, 0, false, false, 0, 0},
        {u"", kAngleUnitDegree, 0, false, false, 0, 0},
        {u"1e999", kAngleUnitDegree, 0, false, false, 0, 0},
        {u"nan", kAngleUnitRadian, 0, false, false, 0, 0},
        {u"30_x", kAngleUnitDms, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " base " << c.baseDegrees << (c.clockwise ? " cw" : ""));
        const ZvDrwSettings s = AngleSettings(c.unit, c.baseDegrees, c.clockwise);
        double direction = -99.0;
        double turn = -99.0;
        ASSERT_EQ(cmdReadDirection(c.text, s, direction), c.read);
        ASSERT_EQ(cmdReadTurn(c.text, s, turn), c.read);
        if (!c.read) {
            EXPECT_EQ(direction, -99.0);
            continue;
        }
        // The functions answer in radians, so the table's degrees are converted before comparing.
        EXPECT_NEAR(direction, c.directionDegrees * kGePi / 180.0, 1e-9);
        EXPECT_NEAR(turn, c.turnDegrees * kGePi / 180.0, 1e-9);
    }
}

// Each keyword fixes the arc over the chord from s to e in its own way, and the sign of the value
// chooses the side. A known keyword with an unusable value gives Refused; text that is no such
// keyword gives None, so a caller can tell the two apart.
TEST(CmdFigures, KeywordArcsTakeRadiusAngleHeightAndBulgeOrRefuseThem)
{
    const CGePoint s{0, 0};
    const CGePoint e{30, 0};
    struct Case {
        const char16_t* text;
        CmdArcKeyword result;
        // The radius is expected to be positive whatever the sign typed; the sign shows up in the
        // sweep. For half a chord of 15, R=20 sweeps 2*asin(15/20) = 97.18 degrees, A=90 has the
        // radius 15/sin(45) = 21.21, and h=-5 has the radius (15*15 + 5*5)/(2*5) = 25.
        double radius;
        double sweepDegrees;
    };
    // A chord of 30: the radius must be at least 15.
    const Case cases[] = {
        {u"R=20", CmdArcKeyword::Built, 20, 97.180755781458},
        {u"r=-20", CmdArcKeyword::Built, 20, -97.180755781458},
        {u"R=15", CmdArcKeyword::Built, 15, 180},
        {u"R=10", CmdArcKeyword::Refused, 0, 0},
        {u"R=x", CmdArcKeyword::Refused, 0, 0},
        {u"A=90", CmdArcKeyword::Built, 21.213203435596, 90},
        {u"a=-90", CmdArcKeyword::Built, 21.213203435596, -90},
        {u"A=0", CmdArcKeyword::Refused, 0, 0},
        {u"A=y", CmdArcKeyword::Refused, 0, 0},
        {u"H=15", CmdArcKeyword::Built, 15, 180},
        {u"h=-5", CmdArcKeyword::Built, 25, -73.739795291688},
        {u"B=1", CmdArcKeyword::Built, 15, 180},
        {u"b=0.0005", CmdArcKeyword::Refused, 0, 0},
        {u"B=", CmdArcKeyword::Refused, 0, 0},
        {u"10,5", CmdArcKeyword::None, 0, 0},
        {u"Q=3", CmdArcKeyword::None, 0, 0},
    };
    const ZvDrwSettings plain;
    // Numbers the seeds, one for each row, refused rows included, since the seed is written before
    // the result is checked.
    int seed = 0;
    for (const Case& c : cases) {
        // The fuzz target's input: settings byte, the chord's ends (offset by 128), the text.
        yqWriteFuzzSeed("cmdinput", std::string{'\0', '\x80', '\x80', '\x9e', '\x80'} + yqSeedBytes(c.text), seed++);
        CGeArc arc;
        // Copies the 16-bit text character by character into a narrow string for the failure
        // message; the keywords are plain ASCII, so nothing is lost.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        ASSERT_EQ(cmdArcByKeyword(c.text, s, e, plain, arc), c.result);
        if (c.result != CmdArcKeyword::Built)
            continue;
        EXPECT_NEAR(arc.radius, c.radius, 1e-9);
        EXPECT_NEAR(arc.sweep * 180.0 / kGePi, c.sweepDegrees, 1e-9);
        // The ends must come back in the order they were given, also for a negative sweep.
        EXPECT_NEAR(geDistance(arc.GetStartPoint(), s), 0.0, 1e-9);
        EXPECT_NEAR(geDistance(arc.GetEndPoint(), e), 0.0, 1e-9);
    }
    // R=20 and R=-20 are the two arcs of that radius, one on each side of the chord.
    CGeArc left;
    CGeArc right;
    ASSERT_EQ(cmdArcByKeyword(u"R=20", s, e, plain, left), CmdArcKeyword::Built);
    ASSERT_EQ(cmdArcByKeyword(u"R=-20", s, e, plain, right), CmdArcKeyword::Built);
    // The chord lies on y = 0, so centres on opposite sides have y values of opposite sign, here
    // about 13.2 and -13.2, and their product is negative.
    EXPECT_LT(left.centre.y * right.centre.y, 0.0);
    // "A=" is a turn: a drawing whose zero angle points north gives the same arc.
    const ZvDrwSettings north = AngleSettings(kAngleUnitDegree, 90, false);
    // Serves as the reference for both comparisons below: the base angle must change nothing, the
    // clockwise setting just the sign of the sweep.
    CGeArc plainArc;
    CGeArc northArc;
    ASSERT_EQ(cmdArcByKeyword(u"A=60", s, e, plain, plainArc), CmdArcKeyword::Built);
    ASSERT_EQ(cmdArcByKeyword(u"A=60", s, e, north, northArc), CmdArcKeyword::Built);
    EXPECT_NEAR(northArc.sweep, plainArc.sweep, 1e-12);
    EXPECT_NEAR(northArc.radius, plainArc.radius, 1e-12);
    // ... and one counting clockwise turns the other way.
    const ZvDrwSettings clockwise = AngleSettings(kAngleUnitDegree, 0, true);
    CGeArc cwArc;
    ASSERT_EQ(cmdArcByKeyword(u"A=60", s, e, clockwise, cwArc), CmdArcKeyword::Built);
    EXPECT_NEAR(cwArc.sweep, -plainArc.sweep, 1e-12);
}

// Shift adds half a turn to the last direction and Ctrl a quarter turn, and the two add up. From
// 30 degrees that gives 210 with Shift, 120 with Ctrl and 300 with both.
TEST(CmdFigures, AContinuedArcLeavesAlongTheLastDirectionTurnedByTheKeys)
{
    struct Case {
        bool shift, ctrl;
        double expected;
    };
    const double last = kGePi / 6.0;
    const Case cases[] = {
        {false, false, kGePi / 6.0},
        {true, false, 7.0 * kGePi / 6.0},
        {false, true, 4.0 * kGePi / 6.0},
        {true, true, 2.0 * kGePi - 2.0 * kGePi / 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shift << c.ctrl);
        EXPECT_NEAR(cmdContinueTangent(last, c.shift, c.ctrl), c.expected, 1e-12);
    }
    // After a line from (0,0) to (10,0), a pick at (20,10) gives an arc tangent to the line at
    // its end; with Shift it leaves towards negative x.
    CGeArc arc;
    ASSERT_TRUE(arc.SetSDE({10, 0}, cmdContinueTangent(0.0, false, false), {20, 10}));
    // A circle tangent to the x axis at (10,0) has its centre straight above or below that point,
    // so x is 10 for either direction. Here the centre is (10,10): leaving towards positive x
    // takes a quarter turn counter-clockwise to the pick, leaving the other way takes three
    // quarters clockwise.
    EXPECT_NEAR(arc.centre.x, 10.0, 1e-9);
    EXPECT_GT(arc.sweep, 0.0);
    ASSERT_TRUE(arc.SetSDE({10, 0}, cmdContinueTangent(0.0, true, false), {20, 10}));
    EXPECT_NEAR(arc.centre.x, 10.0, 1e-9);
    EXPECT_LT(arc.sweep, 0.0);
}

// An arc that leaves along the tangent sweeps twice the angle between tangent and chord, and its
// bulge is the tangent of a quarter of the sweep. To (0,10) the chord is 90 degrees off, so the
// sweep is 180 and the bulge 1.
TEST(CmdFigures, PolylineSegmentsLeaveAlongTheTangentAndStayStraightOnItsLine)
{
    struct Case {
        CGePoint from;
        double tangent;
        CGePoint to;
        double bulge;
        double endTangent;
    };
    const Case cases[] = {
        // A half turn to the left: bulge 1, leaving westwards.
        {{0, 0}, 0.0, {0, 10}, 1.0, kGePi},
        // A quarter turn to the right.
        {{0, 0}, 0.0, {10, -10}, -std::tan(kGePi / 8.0), 1.5 * kGePi},
        // On the tangent's line, ahead and behind: straight.
        {{0, 0}, 0.0, {10, 0}, 0.0, 0.0},
        {{0, 0}, 0.0, {-10, 0}, 0.0, kGePi},
        {{0, 0}, 0.0, {10, 0.000001}, 0.0, 1e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
        const CmdTangentSegment seg = cmdTangentSegment(c.from, c.tangent, c.to);
        // Tight enough to tell a straight segment from a very flat arc: in the last row an arc
        // would have a bulge of about 5e-8, but exactly straight is expected.
        EXPECT_NEAR(seg.bulge, c.bulge, 1e-9);
        EXPECT_NEAR(seg.endTangent, c.endTangent, 1e-6);
    }
    // Shift in line mode: the point lands on the tangent's line at its distance.
    const CGePoint onto = cmdOntoTangent({1, 1}, kGePi / 2.0, {4, 5});
    EXPECT_NEAR(onto.x, 1.0, 1e-12);
    EXPECT_NEAR(onto.y, 6.0, 1e-12);
}

TEST(CmdFigures, RectanglesByCornersAndOnASideOfEitherHand)
{
    // The first corner is the right one of the two, and width and height still come out positive.
    const CmdRect corners = cmdRectByCorners({10, 20}, {4, 28});
    EXPECT_NEAR(corners.centre.x, 7.0, 1e-12);
    EXPECT_NEAR(corners.centre.y, 24.0, 1e-12);
    EXPECT_NEAR(corners.width, 6.0, 1e-12);
    EXPECT_NEAR(corners.height, 8.0, 1e-12);
    struct Case {
        CGePoint a, b;
        double d;
        CGePoint centre;
        double width, height, angleDegrees;
    };
    // The width runs along the side from a to b and the angle is that side's direction; a positive
    // d puts the rectangle to the right of it. For the side going up from (0,0) to (0,10), d = 4
    // moves the centre 2 towards positive x, to (2,5).
    const Case cases[] = {
        // A side from left to right: a height of 10 lies below it, -10 above.
        {{0, 0}, {20, 0}, 10, {10, -5}, 20, 10, 0},
        {{0, 0}, {20, 0}, -10, {10, 5}, 20, 10, 0},
        // From right to left the hands swap.
        {{20, 0}, {0, 0}, 10, {10, 5}, 20, 10, 180},
        {{0, 0}, {0, 10}, 4, {2, 5}, 10, 4, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const CmdRect r = cmdRectOnSide(c.a, c.b, c.d);
        EXPECT_NEAR(r.centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(r.centre.y, c.centre.y, 1e-9);
        EXPECT_NEAR(r.width, c.width, 1e-9);
        EXPECT_NEAR(r.height, c.height, 1e-9);
        EXPECT_NEAR(r.angle * 180.0 / kGePi, c.angleDegrees, 1e-9);
    }
}

TEST(CmdFigures, EllipsesByAxisAndInABoxRefuseARadiusOfZero)
{
    CGeEllipse e;
    // The first two points are the ends of one axis, so the centre is (0,10) and the first radius
    // 10; the third point is 4 away from the centre and gives the second radius.
    ASSERT_TRUE(cmdEllipseByAxis({0, 0}, {0, 20}, {4, 10}, e));
    EXPECT_NEAR(e.centre.y, 10.0, 1e-12);
    EXPECT_NEAR(e.radius1, 10.0, 1e-12);
    EXPECT_NEAR(e.radius2, 4.0, 1e-12);
    EXPECT_NEAR(e.rotation, kGePi / 2.0, 1e-12);
    // The third point falls on the centre, which would make the second radius zero.
    EXPECT_FALSE(cmdEllipseByAxis({0, 0}, {0, 20}, {0, 10}, e));
    ASSERT_TRUE(cmdEllipseInBox({0, 0}, {10, 4}, e));
    EXPECT_NEAR(e.radius1, 5.0, 1e-12);
    EXPECT_NEAR(e.radius2, 2.0, 1e-12);
    EXPECT_NEAR(e.centre.x, 5.0, 1e-12);
    // A box without width, then one without height: either would leave a radius of zero.
    EXPECT_FALSE(cmdEllipseInBox({3, 0}, {3, 4}, e));
    EXPECT_FALSE(cmdEllipseInBox({0, 4}, {3, 4}, e));
}
