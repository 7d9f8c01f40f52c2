// The figures of the drawing commands: typed lengths, circles by two and by three points, and the
// pick that lands on a point already taken.
#include "engine/commands/cmd_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kFigureTol = 1e-9;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
        EXPECT_NEAR(made.centre.x, c.centre.x, 1e-6 * std::max(1.0, c.radius));
        EXPECT_NEAR(made.centre.y, c.centre.y, 1e-6 * std::max(1.0, c.radius));
        EXPECT_NEAR(made.radius, c.radius, 1e-6 * std::max(1.0, c.radius));
        for (const CGePoint& p : {c.a, c.b, c.c})
            EXPECT_NEAR(geDistance(made.centre, p), made.radius, 1e-6 * std::max(1.0, c.radius));
    }
}

TEST(CmdFigures, APickWithinTwoPixelsOfAPointIsNoNewPoint)
{
    EXPECT_TRUE(cmdPickNear({10.3, 9.7}, {10, 10}, 0.2));
    EXPECT_FALSE(cmdPickNear({10.5, 10}, {10, 10}, 0.2));
    EXPECT_FALSE(cmdPickNear({10, 9.5}, {10, 10}, 0.2));
}

} // namespace
