// The figure helpers on the entities of a drawing file: points, radius, direction, chaining.
#include "app/cam/cad_figures.h"
#include "app/cam/tests/cam_test_engine.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The getters' answer for a point or radius that a figure lacks. The chaining test relies on it
// being finite: two of them differ by 0 and meet, whereas two infinities would not.
constexpr double kNone = CAD_INVALID_FLOAT_VALUE;

struct FigurePoints {
    int32_t id;
    double sx, sy, ex, ey, cx, cy, r;
};

// Compares every point getter with one row per kind of figure. A line has ends but no centre or
// radius, an arc has all of them, and a rectangle or ellipse has none. The clockwise arc runs a
// quarter turn about (10,0) with radius 2, from (12,0) down to (10,-2).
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
        // Handle 0 also answers kNone, so without this check a missing rectangle or ellipse would
        // pass its row unnoticed.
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

// A full circle has one point for both start and end: the centre plus the radius in the direction
// of its start angle. The test writes the circle's properties itself, so the expected numbers do
// not depend on the file.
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
    // The angle is in radians, here a quarter turn. With the centre at (1,0) and radius 5 the
    // start becomes (1 + 0, 0 + 5) = (1,5), which shows that the start follows both the centre and
    // the angle.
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

    // One figure whose direction flag can be written, with the direction expected for each state
    // of the flag.
    struct Flag {
        int32_t id;
        int32_t property;
        TEntDirection whenSet, whenClear;
    };
    const Flag flags[] = {
        {kCircle, CAD_PROP_CIRCLE_DIRCW, edCW, edCCW},
        {kRect, CAD_PROP_RECT_DIRCW, edCW, edCCW},
    };
    // Each flag is written both ways, so the result does not depend on the value stored in the
    // file.
    for (const Flag& f : flags) {
        const ZVHANDLE e = Entity(f.id);
        ASSERT_EQ(zvPropPutBool(e, f.property, 1), 1) << f.id;
        EXPECT_EQ(CAD_GetFigureDirection(e), f.whenSet) << f.id;
        ASSERT_EQ(zvPropPutBool(e, f.property, 0), 1) << f.id;
        EXPECT_EQ(CAD_GetFigureDirection(e), f.whenClear) << f.id;
    }
    // The ellipse's flag can only be read.
    const ZVHANDLE ellipse = Entity(kEllipse);
    // The expected direction is therefore read from the entity. The sense is opposite to the flags
    // above: a set flag means counter-clockwise here, clockwise there.
    EXPECT_EQ(CAD_GetFigureDirection(ellipse), zvPropGetBool(ellipse, CAD_PROP_ELL_CCW) > 0 ? edCCW : edCW);
}

// The first figure's start is compared with the second figure's end, so the order of the arguments
// matters. The gap is 0.05, and the tolerances lie 1e-7 to either side of it because 10.05 has no
// exact binary form.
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

// The tolerance holds for each axis by itself: (1,1) and (1.1,0.9) are about 0.141 apart yet meet
// at 0.1, with 1e-12 added for rounding. NaN in a coordinate or the tolerance never meets, nor
// does infinity minus infinity, which is NaN. An infinite tolerance still accepts a finite
// difference.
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
    // Loading with the window ties hDrw to it. The helpers below get only the window, and
    // CAD_Clear has to reach this drawing through it.
    ASSERT_GT(zvDrwLoad(hDrw, cuStrToWChar(CamTestFile("figures.zvd")).get(), window), 0);
    // Shows that the line is there before the clear, so that the failed look-up afterwards means
    // it was removed.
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

// A model space built through the block interface: L1 (0,0)-(10,0), L2 (10,0)-(10,10), L3 from
// (10.05,10) to (0,10), a rectangle (no points), L4 (0,10)-(0,0).
class CamContourBlock : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ksAttachEngine();
        zvInitialize();
    }
    void SetUp() override
    {
        // Every test gets a drawing of its own, so the entities erased in one test are still there
        // for the next.
        hDrw = zvCreateDrawing();
        hBlock = zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK);
        ASSERT_NE(hBlock, 0u);
        // The order of these calls is the order in the block, and the contour checks look at
        // neighbours in that order. The rectangle has to be added between L3 and L4 to break a
        // chain that would otherwise join at (0,10).
        l1 = zvBlockAddLine(hBlock, 0, 0, 10, 0);
        l2 = zvBlockAddLine(hBlock, 10, 0, 10, 10);
        l3 = zvBlockAddLine(hBlock, 10.05, 10, 0, 10);
        rect = zvBlockAddRect(hBlock, 50, 50, 4, 2, 0, 0);
        l4 = zvBlockAddLine(hBlock, 0, 10, 0, 0);
        ASSERT_TRUE(l1 && l2 && l3 && rect && l4);
        // The contour helpers get an entity and no block, so the entity itself has to lead to its
        // block.
        ASSERT_EQ(zvPropGetHandle(l3, CAD_PROP_ENT_BLOCK), hBlock);
    }
    void TearDown() override { zvDeleteDrawing(hDrw); }

    ZVHANDLE hDrw = 0, hBlock = 0, l1 = 0, l2 = 0, l3 = 0, rect = 0, l4 = 0;
};

// An entity starts a contour unless its start meets the end of the entity before it, and ends one
// unless its end meets the start of the entity after it. For L1 at 0.1 there is nothing before it,
// so it is a start; its end (10,0) meets L2's start, so it is no end.
TEST_F(CamContourBlock, StartsAndEndsFollowTheNeighboursInTheBlock)
{
    struct Case {
        const char* name;
        ZVHANDLE entity;
        double tolerance;
        bool start, end;
    };
    // A tolerance of 1e9 is wide enough to reach even the rectangle's sentinel points. That is why
    // L4 is no start in its huge row, though it is one at 0.1.
    const Case cases[] = {
        // The first entity starts a contour and the last ends one, whatever the tolerance.
        {"L1", l1, 0.1, true, false},
        {"L1 huge", l1, 1e9, true, false},
        {"L4 huge", l4, 1e9, false, true},
        {"L2", l2, 0.1, false, false},
        // L3 starts 0.05 away from L2's end.
        {"L2 tol 0", l2, 0.0, false, true},
        {"L2 just outside", l2, 0.0499999, false, true},
        {"L3 just within", l3, 0.0500001, false, true},
        {"L3 tol 0", l3, 0.0, true, true},
        // A figure without points stands alone, and its neighbours are not passed over: L4 starts
        // where L3 ends, yet the rectangle lies between them.
        {"rect", rect, 0.1, true, true},
        {"L4", l4, 0.1, true, true},
        // A tolerance that is no number chains nothing.
        {"L2 NaN", l2, std::numeric_limits<double>::quiet_NaN(), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAD_IsCounturStart(c.entity, c.tolerance), c.start) << c.name;
        EXPECT_EQ(CAD_IsCounturEnd(c.entity, c.tolerance), c.end) << c.name;
    }
}

TEST_F(CamContourBlock, AnErasedEntityIsNoNeighbour)
{
    // Erasing works on the block's selection, so the entity is selected first.
    ASSERT_EQ(zvBlockSelectEnt(hBlock, l2, 1), 1);
    ASSERT_EQ(zvBlockSelErase(hBlock), 1);
    // L3's neighbour before it is now L1, which ends at (10,0).
    EXPECT_TRUE(CAD_IsCounturStart(l3, 0.1));
    // L1 ends at (10,0) and L3 starts at (10.05,10): x is within the tolerance, but y is 10 off.
    EXPECT_TRUE(CAD_IsCounturEnd(l1, 0.1));
    // With the last entity erased, the one before it ends the block.
    ASSERT_EQ(zvBlockSelectEnt(hBlock, l4, 1), 1);
    ASSERT_EQ(zvBlockSelErase(hBlock), 1);
    // At 1e9 the rectangle would chain to L4 if L4 still counted, so only its absence can make the
    // rectangle an end.
    EXPECT_TRUE(CAD_IsCounturEnd(rect, 1e9));
}

} // namespace
