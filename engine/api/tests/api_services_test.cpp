// The hosts' small services: output lines, polar points, client sizes and the one progress box.
#include "engine/api/api_drawing.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_text.h"
#include "engine/base/base_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqstr.h"
#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Copies the result text into a string of its own, so the comparison does not depend on what later
// calls do to the shared result.
std::u16string ServicesResult()
{
    return std::u16string(apiResultText());
}

// Puts one line into the shared output buffer and hands it on. The buffer is zeroed first, so a
// short text ends in a zero and keeps no rest of a longer line before it. The text must be shorter
// than the buffer, since the copy does not check its length.
void ServicesAddLine(std::u16string_view text)
{
    auto& buffer = baseState().outLineBuffer;
    buffer.fill(0);
    std::copy(text.begin(), text.end(), buffer.begin());
    yqOutLineAdd();
}

// Output lines and the progress box are state shared by all tests of the process, so both are
// cleared before and after each test.
class ApiServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language table is set up before the one text is added that the progress test looks
        // up by key.
        yqLangInit();
        yqLangAdd(u"APP_NONAME", u"Noname");
        baseState().outLines.Clear();
        apiProgressBoxFree();
    }
    void TearDown() override
    {
        baseState().outLines.Clear();
        apiProgressBoxFree();
    }
};

} // namespace

TEST_F(ApiServices, OutputLinesAreWalkedFromTheFirstAndFreed)
{
    EXPECT_EQ(zvGetStr(0), 0);
    EXPECT_EQ(ServicesResult(), u"");
    ServicesAddLine(u"one");
    ServicesAddLine(u"two");
    // The argument 0 starts again at the first line and 1 goes on to the next. Past the last line
    // the call keeps returning 0 with an empty result until 0 restarts the walk.
    ASSERT_EQ(zvGetStr(0), 1);
    EXPECT_EQ(ServicesResult(), u"one");
    ASSERT_EQ(zvGetStr(1), 1);
    EXPECT_EQ(ServicesResult(), u"two");
    EXPECT_EQ(zvGetStr(1), 0);
    EXPECT_EQ(ServicesResult(), u"");
    EXPECT_EQ(zvGetStr(1), 0);
    ASSERT_EQ(zvGetStr(0), 1);
    EXPECT_EQ(ServicesResult(), u"one");
    EXPECT_EQ(zvGetStr(2), 0);
    // The argument -1 frees the lines, so the walk from the first one that follows finds nothing.
    EXPECT_EQ(zvGetStr(-1), 1);
    EXPECT_EQ(zvGetStr(0), 0);
}

TEST_F(ApiServices, PolarPointsAndParameters)
{
    struct Case {
        double x0, y0, x1, y1, angle, dist;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {{0, 0, 3, 4, std::atan2(4.0, 3.0), 5},
                          {1, 1, 1, 1, 0, 0},
                          {2, 0, 0, 0, pi, 2},
                          {0, 0, 0, -2, 1.5 * pi, 2},
                          {0, 0, 1, -1e-12, 2 * pi - 1e-12, 1}};
    for (const Case& c : cases) {
        // Both outputs start at -1, outside their valid ranges, so a value that was not written
        // fails the checks.
        double angle = -1;
        double dist = -1;
        ASSERT_EQ(zvGetPolarPrm(c.x0, c.y0, c.x1, c.y1, &angle, &dist), 1);
        EXPECT_GE(angle, 0.0);
        // The range is half open: a direction straight down has to come out as 1.5 pi and not as
        // the -pi / 2 that atan2 gives.
        EXPECT_LT(angle, 2 * pi);
        EXPECT_NEAR(dist, c.dist, 1e-12);
        // Back to the second point from the first by what the parameters say.
        double x = 0;
        double y = 0;
        ASSERT_EQ(zvGetPolarPoint(c.x0, c.y0, angle, dist, &x, &y), 1);
        EXPECT_NEAR(x, c.x1, 1e-9);
        EXPECT_NEAR(y, c.y1, 1e-9);
    }
    EXPECT_EQ(zvGetPolarPrm(0, 0, 1, 1, nullptr, nullptr), 1);
    double x = 0;
    double y = 0;
    // With distance 0 the angle has no effect, so the start point must come back exactly.
    ASSERT_EQ(zvGetPolarPoint(7, 8, 1.0, 0.0, &x, &y), 1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(ApiServices, TheHelpTargetIsTheEnginesHelpFileAtTheTopic)
{
    const std::u16string base = apiEngineFolder() + u"\\" + apiEngine().helpFile;
    EXPECT_EQ(apiHelpTarget(u"cmd_line.htm"), base + u"::/cmd_line.htm");
    // Without a topic the default page is appended with no slash after the colons, unlike a named
    // topic.
    EXPECT_EQ(apiHelpTarget(u""), base + u"::default.htm");
}

TEST_F(ApiServices, TheClientSizeOfNoWindowIsZero)
{
    int32_t width = -1;
    int32_t height = -1;
    // The call reports failure and still writes zeros over the -1 start values.
    EXPECT_EQ(zvGetClientSize(0, &width, &height), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(ApiServices, OneProgressBoxWithKeyedTextsAndItsRange)
{
    ASSERT_EQ(zvProgressCreate(0, 300, 100, reinterpret_cast<const ZVCHAR*>(u"#APP_NONAME")), 1);
    EXPECT_EQ(zvProgressCreate(0, 300, 100, reinterpret_cast<const ZVCHAR*>(u"second")), 0);
    EXPECT_EQ(zvProgressSetText(reinterpret_cast<const ZVCHAR*>(u"#APP_NONAME")), 1);
    // A leading # asks for the language text of the key. An unknown key comes back without its #,
    // and a text without # stays as it is.
    EXPECT_EQ(apiKeyedText(u"#APP_NONAME"), u"Noname");
    EXPECT_EQ(apiKeyedText(u"#NO_SUCH_KEY_HERE"), u"NO_SUCH_KEY_HERE");
    EXPECT_EQ(apiKeyedText(u"plain"), u"plain");

    ASSERT_EQ(zvProgressStart(0, 10), 1);
    // The upper bound is outside: only a repaint.
    EXPECT_EQ(zvProgressSetPos(10), 0);
    EXPECT_EQ(zvProgressSetPos(-1), 0);
    zvProgressSetPos(5);
    zvProgressInc();

    EXPECT_EQ(zvProgressDelete(), 1);
    // Deleting reports whether there was a box, which the last line of the test uses to show that
    // the refused create left none behind.
    EXPECT_EQ(zvProgressDelete(), 0);
    // A drawing window that is none: error code 1, no box.
    apiState().errorCode = 0;
    EXPECT_EQ(zvProgressCreate(12345, 300, 100, nullptr), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_EQ(zvProgressDelete(), 0);
}
