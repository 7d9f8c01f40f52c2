// POINT, LINE and CIRC run through the window's command loop over the scripted pump: the entities
// they add, one event and one undo step each, typed values, refused values adding nothing, and
// one-entity mode.
#include "engine/commands/cmd_draw.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_point.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Picks are compared at this tolerance; computed centres, radii and line ends further down get a
// looser 1e-6.
constexpr double kClickTol = 1e-9;

class CmdDrawBasic : public CmdDrawFixture {};

TEST_F(CmdDrawBasic, PointsAtEveryPickEachWithItsEventAndUndoStep)
{
    Listen(kEventAddEntity);
    ClickThen({10, 10});
    ClickThen({20, 30});
    // The clicks above are only queued; they play while the command's loop runs, and the Esc that
    // Run adds ends it.
    ASSERT_TRUE(Run(CAD_CMD_POINT, 0));
    const std::vector<ZvDbEntity*> points = Entities();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(static_cast<ZvDbPoint*>(points[1])->Position().x, 20, kClickTol);
    EXPECT_EQ(Seen().size(), 2u);
    // Consecutive ids show that nothing made between the two points, such as a preview, used one
    // up.
    EXPECT_EQ(points[1]->id, points[0]->id + 1);
    // One undo must take back the second point alone, so one of the two stays live.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(model->CountLiveEntities(), 1);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawBasic, LinesSerialAndSeparateAndEscLeavesNothing)
{
    // With no clicks queued, the command sees only Esc.
    ASSERT_TRUE(Run(CAD_CMD_LINE, kLineSerial));
    ExpectNothingBehind();

    Listen(kEventAddEntity);
    for (const CGePoint& p : {CGePoint{10, 10}, CGePoint{20, 10}, CGePoint{20, 20}})
        ClickThen(p);
    ASSERT_TRUE(Run(CAD_CMD_LINE, kLineSerial));
    std::vector<ZvDbEntity*> lines = Entities();
    ASSERT_EQ(lines.size(), 2u);
    // Compared exactly, without a tolerance: a chained line must start at the very point where the
    // one before it ended.
    EXPECT_EQ(static_cast<ZvDbLine*>(lines[1])->start, static_cast<ZvDbLine*>(lines[0])->end);
    EXPECT_EQ(drw.IdCounter(), startCounter + 2);
    EXPECT_EQ(Seen().size(), 2u);

    // Separate mode pairs the picks: (50,50) to (60,60) and (70,50) to (80,50). That makes two
    // more lines, four in all; a chain through the same picks would have made three.
    for (const CGePoint& p : {CGePoint{50, 50}, CGePoint{60, 60}, CGePoint{70, 50}, CGePoint{80, 50}})
        ClickThen(p);
    ASSERT_TRUE(Run(CAD_CMD_LINE, kLineSeparate));
    lines = Entities();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_LT(geDistance(static_cast<ZvDbLine*>(lines[3])->start, {70, 50}), kClickTol);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawBasic, SerialChosenFromTheMenuContinuesAPendingFirstPointAsAChain)
{
    // Separate mode, a first point, then Serial from the menu: the next picks chain from it.
    answers.ExpectPopupMenu(kCmdMenuFirstMode);
    ClickThen({10, 10});
    // The pixel is worked out when the step plays, not when it is queued, so it uses the view the
    // window has at that moment.
    pump->Then([this] {
        const WndPixel pixel = window->DrwToPixel(CGePoint{50, 50});
        window->WmRButtonDown(0, pixel.x, pixel.y);
    });
    ClickThen({30, 10});
    ClickThen({30, 30});
    ASSERT_TRUE(Run(CAD_CMD_LINE, kLineSeparate));
    // The chain is (10,10) to (30,10) to (30,30), two lines. Had the mode stayed separate, the
    // third pick would only have started a new line and there would be one.
    const std::vector<ZvDbEntity*> lines = Entities();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(geDistance(static_cast<ZvDbLine*>(lines[0])->start, {10, 10}), kClickTol);
    EXPECT_EQ(static_cast<ZvDbLine*>(lines[1])->start, static_cast<ZvDbLine*>(lines[0])->end);
    // The choice from the menu outlives the run: the command object keeps serial mode although it
    // was started as separate.
    EXPECT_EQ(static_cast<CCmd_LINE*>(window->FindCommand(CAD_CMD_LINE))->mode, kLineSerial);
}

TEST_F(CmdDrawBasic, ATypedLengthRunsTowardsTheCursorAndOthersAreIgnored)
{
    ClickThen({10, 10});
    // The cursor stands straight above the first point, so a typed length runs along +y: 25 from
    // (10,10) ends at (10,35).
    MoveThen({10, 40});
    // Zero, a negative, a text that is no number, and a number too large for a double. Each must
    // leave the first point pending, or the 25 after them would have nothing to run from.
    for (const char16_t* refused : {u"0", u"-5", u"abc", u"1e999"})
        TypeThen(refused);
    TypeThen(u"25");
    ASSERT_TRUE(Run(CAD_CMD_LINE, kLineSeparate));
    const std::vector<ZvDbEntity*> lines = Entities();
    ASSERT_EQ(lines.size(), 1u);
    const auto* line = static_cast<ZvDbLine*>(lines[0]);
    EXPECT_NEAR(line->end.x, 10, 1e-6);
    EXPECT_NEAR(line->end.y, 35, 1e-6);
}

TEST_F(CmdDrawBasic, CirclesInEveryMode)
{
    struct Case {
        int32_t mode;
        std::vector<CGePoint> picks;
        CGePoint centre;
        double radius;
    };
    // Two points span a diameter: (20,20) to (40,20) gives centre (30,20) and radius 10. The three
    // points each lie 10 from (50,50).
    const Case cases[] = {
        {kCircleCentreRadius, {{50, 50}, {50, 60}}, {50, 50}, 10},
        {kCircle2Points, {{20, 20}, {40, 20}}, {30, 20}, 10},
        {kCircle3Points, {{60, 50}, {50, 60}, {40, 50}}, {50, 50}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case counts exactly one entity, so the circle of the case before has to go first.
        while (ZvDbEntity* e = model->FirstEntity())
            model->RemoveEntity(*e);
        for (const CGePoint& p : c.picks)
            ClickThen(p);
        ASSERT_TRUE(Run(CAD_CMD_CIRCLE, c.mode));
        const std::vector<ZvDbEntity*> made = Entities();
        ASSERT_EQ(made.size(), 1u);
        const auto* circle = static_cast<ZvDbCircle*>(made[0]);
        EXPECT_NEAR(circle->centre.x, c.centre.x, 1e-6);
        EXPECT_NEAR(circle->centre.y, c.centre.y, 1e-6);
        EXPECT_NEAR(circle->radius, c.radius, 1e-6);
        EXPECT_FALSE(circle->IsHidden());
    }
}

TEST_F(CmdDrawBasic, RefusedCircleInputAddsNothing)
{
    // A radius the circle refuses, a typed point in the radius step, collinear third points and a
    // third pick on the first point: no circle, and the step stays.
    ClickThen({50, 50});
    MoveThen({50, 70});
    // 1e-7 is positive but still refused, so the lower limit for a radius lies above zero.
    for (const char16_t* refused : {u"0", u"1e-7", u"-3", u"10,10", u"x"})
        TypeThen(refused);
    ASSERT_TRUE(Run(CAD_CMD_CIRCLE, kCircleCentreRadius));
    ExpectNothingBehind();

    ClickThen({10, 10});
    ClickThen({20, 20});
    ClickThen({30, 30});
    // This pick can only be tried as a third point because the collinear (30,30) before it was
    // refused without leaving the step.
    ClickThen({10, 10});
    ASSERT_TRUE(Run(CAD_CMD_CIRCLE, kCircle3Points));
    ExpectNothingBehind();

    ClickThen({50, 50});
    TypeThen(u"12.5");
    ASSERT_TRUE(Run(CAD_CMD_CIRCLE, kCircleCentreRadius));
    const std::vector<ZvDbEntity*> made = Entities();
    ASSERT_EQ(made.size(), 1u);
    // The typed radius does not depend on a picked position, hence the much tighter tolerance.
    EXPECT_NEAR(static_cast<ZvDbCircle*>(made[0])->radius, 12.5, 1e-12);
}

TEST_F(CmdDrawBasic, OneEntityModeEndsEachCommandAfterItsEntity)
{
    window->cmdEnt1 = true;
    const struct {
        int32_t id;
        std::vector<CGePoint> picks;
    } cases[] = {
        {CAD_CMD_POINT, {{10, 10}, {20, 20}}},
        {CAD_CMD_LINE, {{10, 10}, {20, 20}, {30, 20}}},
        {CAD_CMD_CIRCLE, {{50, 50}, {50, 60}, {70, 70}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh script per command: the picks after the first entity must stay unplayed.
        FreshScript();
        // Entities of the earlier cases stay in the model, so the check is on growth by one.
        const size_t before = Entities().size();
        for (const CGePoint& p : c.picks)
            ClickThen(p);
        // A stop for the loop should the command fail to end by itself; otherwise it stays
        // unplayed.
        EscThen();
        ASSERT_TRUE(window->ExeCommand(c.id, 1));
        EXPECT_EQ(Entities().size(), before + 1);
        // The last pick and the Esc: a point needs one of its two picks, a line or circle two of
        // three.
        EXPECT_EQ(pump->Remaining(), 2u);
        EXPECT_FALSE(model->quiet);
    }
}

} // namespace

// Esc before the first pick: the preview each command made is gone, and the drawing is as
// unmodified as it was (closing it asks nothing).
TEST_F(CmdDrawBasic, ACommandCancelledBeforeItAddedAnythingLeavesTheDrawingUnmodified)
{
    const int32_t previewing[] = {CAD_CMD_LINE,   CAD_CMD_XLINE, CAD_CMD_PLINE,  CAD_CMD_SPLINE,
                                  CAD_CMD_RECT,   CAD_CMD_CIRCLE, CAD_CMD_ARC,   CAD_CMD_ELLIPSE,
                                  CAD_CMD_SPIRAL, CAD_CMD_ARROW, CAD_CMD_DIMLIN, CAD_CMD_DIMALI};
    // The checks in the loop mean something only if the drawing starts unmodified.
    ASSERT_FALSE(drw.modified);
    for (const int32_t id : previewing) {
        // Nothing is reset between commands, so after a failure the first id reported is the one
        // to look at.
        SCOPED_TRACE(id);
        ASSERT_TRUE(Run(id, 0));
        ExpectNothingBehind();
        EXPECT_FALSE(drw.modified);
    }
    // A command that added something leaves it modified.
    ClickThen({10, 10});
    ClickThen({20, 10});
    ASSERT_TRUE(Run(CAD_CMD_LINE, kLineSeparate));
    EXPECT_TRUE(drw.modified);
}
