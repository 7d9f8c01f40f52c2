// The figure helpers on the entities of a drawing file: points, radius, direction, chaining.
#include "app/cam/cad_figures.h"
#include "app/cam/tests/cam_test_engine.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNone = CAD_INVALID_FLOAT_VALUE;

struct FigurePoints {
    int32_t id;
    double sx, sy, ex, ey, cx, cy, r;
};

TEST_F(CamFigureDrawing, PointsAndRadiusOfEachKind)
{
    const FigurePoints cases[] = {
        {kLine, 1, 2, 3, 4, kNone, kNone, kNone},
        {kArcCcw, 5, 0, 0, 5, 0, 0, 5},
        {kArcCw, 12, 0, 10, -2, 10, 0, 2},
        {kRect, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
        {kEllipse, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    };
    for (const FigurePoints& c : cases) {
        const ZVHANDLE e = Entity(c.id);
        ASSERT_NE(e, 0u) << c.id;
        EXPECT_NEAR(CAD_GetFigureSP_X(e), c.sx, 1e-9) << c.id;
        EXPECT_NEAR(CAD_GetFigureSP_Y(e), c.sy, 1e-9) << c.id;
        EXPECT_NEAR(CAD_GetFigureEP_X(e), c.ex, 1e-9) << c.id;
        EXPECT_NEAR(CAD_GetFigureEP_Y(e), c.ey, 1e-9) << c.id;
        EXPECT_NEAR(CAD_GetFigureCP_X(e), c.cx, 1e-9) << c.id;
        EXPECT_NEAR(CAD_GetFigureCP_Y(e), c.cy, 1e-9) << c.id;
        EXPECT_NEAR(CAD_GetFigureRadius(e), c.r, 1e-9) << c.id;
    }
    // A handle that is no entity has no points either.
    EXPECT_EQ(CAD_GetFigureSP_X(0), kNone);
    EXPECT_EQ(CAD_GetFigureRadius(0), kNone);
}

TEST_F(CamFigureDrawing, ACircleStartsAndEndsAtItsStartAngle)
{
    const ZVHANDLE circle = Entity(kCircle);
    ASSERT_EQ(zvPropPutFloat(circle, CAD_PROP_CIRCLE_X, 0.0), 1);
    ASSERT_EQ(zvPropPutFloat(circle, CAD_PROP_CIRCLE_Y, 0.0), 1);
    ASSERT_EQ(zvPropPutFloat(circle, CAD_PROP_CIRCLE_R, 5.0), 1);
    ASSERT_EQ(zvPropPutFloat(circle, CAD_PROP_CIRCLE_ANG0, 0.0), 1);
    EXPECT_NEAR(CAD_GetFigureSP_X(circle), 5.0, 1e-12);
    EXPECT_NEAR(CAD_GetFigureSP_Y(circle), 0.0, 1e-12);
    EXPECT_NEAR(CAD_GetFigureEP_X(circle), 5.0, 1e-12);
    EXPECT_NEAR(CAD_GetFigureEP_Y(circle), 0.0, 1e-12);
    EXPECT_NEAR(CAD_GetFigureRadius(circle), 5.0, 1e-12);

    ASSERT_EQ(zvPropPutFloat(circle, CAD_PROP_CIRCLE_X, 1.0), 1);
    ASSERT_EQ(zvPropPutFloat(circle, CAD_PROP_CIRCLE_ANG0, std::acos(-1.0) / 2), 1);
    EXPECT_NEAR(CAD_GetFigureSP_X(circle), 1.0, 1e-12);
    EXPECT_NEAR(CAD_GetFigureSP_Y(circle), 5.0, 1e-12);
    EXPECT_NEAR(CAD_GetFigureCP_X(circle), 1.0, 1e-12);
}

TEST_F(CamFigureDrawing, DirectionsFromTheEntitysOwnFlag)
{
    EXPECT_EQ(CAD_GetFigureDirection(Entity(kArcCcw)), edCCW);
    EXPECT_EQ(CAD_GetFigureDirection(Entity(kArcCw)), edCW);
    EXPECT_EQ(CAD_GetFigureDirection(Entity(kLine)), edNone);
    EXPECT_EQ(CAD_GetFigureDirection(0), edNone);

    struct Flag {
        int32_t id;
        int32_t property;
        TEntDirection whenSet, whenClear;
    };
    const Flag flags[] = {
        {kCircle, CAD_PROP_CIRCLE_DIRCW, edCW, edCCW},
        {kRect, CAD_PROP_RECT_DIRCW, edCW, edCCW},
    };
    for (const Flag& f : flags) {
        const ZVHANDLE e = Entity(f.id);
        ASSERT_EQ(zvPropPutBool(e, f.property, 1), 1) << f.id;
        EXPECT_EQ(CAD_GetFigureDirection(e), f.whenSet) << f.id;
        ASSERT_EQ(zvPropPutBool(e, f.property, 0), 1) << f.id;
        EXPECT_EQ(CAD_GetFigureDirection(e), f.whenClear) << f.id;
    }
    // The ellipse's flag can only be read.
    const ZVHANDLE ellipse = Entity(kEllipse);
    EXPECT_EQ(CAD_GetFigureDirection(ellipse), zvPropGetBool(ellipse, CAD_PROP_ELL_CCW) > 0 ? edCCW : edCW);
}

TEST_F(CamFigureDrawing, ChainingIsDirectedAndKeepsToTheTolerance)
{
    const ZVHANDLE a = Entity(kLineFrom1005); // starts at (10.05, 0)
    const ZVHANDLE b = Entity(kLineTo10);     // ends at (10, 0)
    EXPECT_TRUE(CAD_CombinedFigures(a, b, 0.1));
    EXPECT_TRUE(CAD_CombinedFigures(a, b, 0.0500001));
    EXPECT_FALSE(CAD_CombinedFigures(a, b, 0.0499999));
    EXPECT_FALSE(CAD_CombinedFigures(a, b, 0.0));
    // Swapped: B's start (0,0) against A's end (20,0).
    EXPECT_FALSE(CAD_CombinedFigures(b, a, 0.1));
    // A figure without points compares its sentinels: two of them meet.
    EXPECT_TRUE(CAD_CombinedFigures(Entity(kEllipse), Entity(kRect), 0.0));
    EXPECT_FALSE(CAD_CombinedFigures(a, Entity(kRect), 0.1));
}

TEST(CamFigurePoints, ADifferenceThatIsNoNumberNeverMeets)
{
    struct Case {
        double ax, ay, bx, by, tolerance;
        bool meet;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, true},
        {1, 1, 1.1, 0.9, 0.1 + 1e-12, true},
        {1, 1, 1.2, 1, 0.1, false},
        {kNaN, 0, 0, 0, 1e9, false},
        {0, kNaN, 0, 0, 1e9, false},
        {0, 0, kNaN, kNaN, 1e9, false},
        {0, 0, 0, 0, kNaN, false},
        {kInf, 0, kInf, 0, 1e9, false},
        {0, 0, 5, 5, kInf, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAD_PointsMeet(c.ax, c.ay, c.bx, c.by, c.tolerance), c.meet)
            << c.ax << " " << c.ay << " " << c.bx << " " << c.by << " " << c.tolerance;
}

TEST_F(CamFigureDrawing, WindowHelpersReachTheWindowAndItsDrawing)
{
#ifdef _WIN32
    GTEST_SKIP() << "a drawing window needs a real parent window there";
#endif
    static int parentTag = 0;
    const ZVHANDLE window = zvCreateWindow(&parentTag, CAD_WS_DEFAULT);
    ASSERT_NE(window, 0u);
    ASSERT_GT(zvDrwLoad(hDrw, cuStrToWChar(CamTestFile("figures.zvd")).get(), window), 0);
    ASSERT_NE(Entity(kLine), 0u);
    EXPECT_EQ(CAD_ZoomRect(window, 0, 0, 0, 0), 1);
    EXPECT_EQ(CAD_Reset(window), 1);
    CAD_Refresh(window);
    CAD_Clear(window);
    EXPECT_EQ(Entity(kLine), 0u);
    EXPECT_EQ(CamText(zvPropGetStr(hDrw, CAD_PROP_DRW_FILENAME)), u"");
    EXPECT_EQ(CAD_ZoomRect(0, 0, 0, 1, 1), 0);
    zvDeleteWindow(window);
}

} // namespace
