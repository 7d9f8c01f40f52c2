// ARC and ELL run through the window's command loop over the scripted pump: every mode, typed
// keywords and angles, refused input adding nothing, the continued arc after a line, and the
// ellipse menu whose closing click is a pick.
#include "engine/geometry/ge_tolerances.h"
#include "engine/commands/cmd_draw.h"
#include "engine/commands/cmd_draw_arcs.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_msg_input.h"
#include "include/zorvik.h"

#include <cmath>

namespace {


class CmdDrawArcs : public CmdDrawFixture {
protected:
    ZvDbArc* ArcAt(size_t i) const
    {
        const std::vector<ZvDbEntity*> all = Entities();
        return i < all.size() && all[i]->TypeCode() == kEntTypeArc ? static_cast<ZvDbArc*>(all[i]) : nullptr;
    }
    ZvDbEllipse* EllipseAt(size_t i) const
    {
        const std::vector<ZvDbEntity*> all = Entities();
        return i < all.size() && all[i]->TypeCode() == kEntTypeEllipse ? static_cast<ZvDbEllipse*>(all[i]) : nullptr;
    }
    void ExpectEnds(const CGeArc& arc, const CGePoint& s, const CGePoint& e) const
    {
        EXPECT_NEAR(geDistance(arc.GetStartPoint(), s), 0.0, kDrawTol);
        EXPECT_NEAR(geDistance(arc.GetEndPoint(), e), 0.0, kDrawTol);
    }
};

TEST_F(CmdDrawArcs, EveryArcModeBuildsItsArcWithItsOwnUndoStep)
{
    Listen(kEventAddEntity);
    // Start, middle, end.
    ClickThen({10, 50});
    ClickThen({30, 70});
    ClickThen({50, 50});
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartMiddleEnd));
    // Start, end, middle.
    ClickThen({10, 10});
    ClickThen({50, 10});
    ClickThen({30, 30});
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartEndMiddle));
    // Start, end, centre: a point on the right of the chord puts the centre there; Shift runs
    // clockwise.
    ClickThen({60, 10});
    ClickThen({80, 10});
    ClickThen({70, 5});
    ClickThen({60, 40});
    ClickThen({80, 40});
    ClickThen({70, 35}, kWndMkShift);
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartEndCentre));
    // Start, end, direction.
    ClickThen({10, 80});
    ClickThen({30, 80});
    ClickThen({10, 90});
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartEndDirection));
    // Centre, start, end.
    ClickThen({70, 70});
    ClickThen({80, 70});
    ClickThen({70, 90});
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcCentreStartEnd));

    ASSERT_EQ(Entities().size(), 6u);
    EXPECT_EQ(Seen().size(), 6u);
    const ZvDbArc* sie = ArcAt(0);
    ASSERT_NE(sie, nullptr);
    ExpectEnds(*sie, {10, 50}, {50, 50});
    EXPECT_NEAR(sie->radius, 20.0, kDrawTol);
    EXPECT_LT(sie->sweep, 0.0);
    const ZvDbArc* sei = ArcAt(1);
    ASSERT_NE(sei, nullptr);
    ExpectEnds(*sei, {10, 10}, {50, 10});
    EXPECT_NEAR(sei->centre.y, 10.0, kDrawTol);
    const ZvDbArc* sec = ArcAt(2);
    ASSERT_NE(sec, nullptr);
    ExpectEnds(*sec, {60, 10}, {80, 10});
    EXPECT_NEAR(sec->centre.y, 5.0, kDrawTol);
    EXPECT_GT(sec->sweep, 0.0);
    const ZvDbArc* secCw = ArcAt(3);
    ASSERT_NE(secCw, nullptr);
    EXPECT_LT(secCw->sweep, 0.0);
    const ZvDbArc* sed = ArcAt(4);
    ASSERT_NE(sed, nullptr);
    ExpectEnds(*sed, {10, 80}, {30, 80});
    EXPECT_NEAR(sed->centre.x, 20.0, kDrawTol);
    const ZvDbArc* cse = ArcAt(5);
    ASSERT_NE(cse, nullptr);
    EXPECT_NEAR(cse->sweep, kGePi / 2.0, kDrawTol);
    EXPECT_NEAR(cse->radius, 10.0, kDrawTol);
    // The last arc's end and direction are the window's: a continued arc starts there.
    EXPECT_NEAR(window->arcStartPoint.x, 70.0, kDrawTol);
    EXPECT_NEAR(window->arcStartPoint.y, 80.0, kDrawTol);
    EXPECT_NEAR(window->arcStartAngle, kGePi, kDrawTol);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(model->CountLiveEntities(), 5);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawArcs, KeywordsInTheCentreStepAndRefusedValuesAddNothing)
{
    // A chord of 30: R=10 is too small, "R=" and "A=" without numbers, "B=0" and a non-finite
    // angle add nothing; R=20 and R=-20 give the two arcs on either side.
    ClickThen({20, 20});
    ClickThen({50, 20});
    for (const char16_t* refused : {u"R=10", u"R=", u"A=x", u"B=0", u"a=1e999", u"H=0"})
        TypeThen(refused);
    TypeThen(u"R=20");
    ClickThen({20, 60});
    ClickThen({50, 60});
    TypeThen(u"r=-20");
    ClickThen({20, 90});
    ClickThen({50, 90});
    TypeThen(u"A=90");
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartEndCentre));
    ASSERT_EQ(Entities().size(), 3u);
    const ZvDbArc* first = ArcAt(0);
    const ZvDbArc* second = ArcAt(1);
    const ZvDbArc* third = ArcAt(2);
    ASSERT_TRUE(first && second && third);
    EXPECT_NEAR(first->radius, 20.0, kDrawTol);
    EXPECT_NEAR(second->radius, 20.0, kDrawTol);
    EXPECT_LT((first->centre.y - 20.0) * (second->centre.y - 60.0), 0.0);
    EXPECT_NEAR(third->sweep, kGePi / 2.0, kDrawTol);
}

TEST_F(CmdDrawArcs, TheIncludedAngleIsATurnWhateverTheDrawingsZeroDirection)
{
    drw.settings.baseAngle = kGePi / 2.0;
    ClickThen({20, 20});
    ClickThen({50, 20});
    TypeThen(u"A=90");
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartEndCentre));
    const ZvDbArc* arc = ArcAt(0);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->sweep, kGePi / 2.0, kDrawTol);
    ExpectEnds(*arc, {20, 20}, {50, 20});
}

TEST_F(CmdDrawArcs, AContinuedArcLeavesTheLastLineAlongItOrTurnedByTheKeys)
{
    ClickThen({10, 10});
    ClickThen({30, 10});
    ASSERT_TRUE(Run(CAD_CMD_LINE, kLineSeparate));
    EXPECT_NEAR(window->arcStartAngle, 0.0, kDrawTol);
    // Tangent to the line at its end, then a tangent chain from the arc's end; with Shift the
    // next one leaves backwards.
    ClickThen({40, 20});
    ClickThen({50, 40}, kWndMkShift);
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcContinue));
    const ZvDbArc* first = ArcAt(1);
    const ZvDbArc* second = ArcAt(2);
    ASSERT_TRUE(first && second);
    ExpectEnds(*first, {30, 10}, {40, 20});
    EXPECT_NEAR(first->centre.x, 30.0, kDrawTol);
    EXPECT_GT(first->sweep, 0.0);
    // The first arc ends going north; reversed, the second leaves southwards from (40,20).
    ExpectEnds(*second, {40, 20}, {50, 40});
    CGeArc check;
    ASSERT_TRUE(check.SetSDE({40, 20}, 1.5 * kGePi, {50, 40}));
    EXPECT_NEAR(second->centre.x, check.centre.x, kDrawTol);
    EXPECT_NEAR(second->radius, check.radius, kDrawTol);
    // Ctrl turns the tangent a quarter left, Ctrl and Shift a quarter right.
    window->arcStartPoint = {0, 0};
    window->arcStartAngle = 0.0;
    ClickThen({10, 10}, kWndMkControl);
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcContinue));
    const ZvDbArc* turned = ArcAt(3);
    ASSERT_NE(turned, nullptr);
    ASSERT_TRUE(check.SetSDE({0, 0}, kGePi / 2.0, {10, 10}));
    EXPECT_NEAR(turned->centre.x, check.centre.x, kDrawTol);
    EXPECT_NEAR(turned->centre.y, check.centre.y, kDrawTol);
}

TEST_F(CmdDrawArcs, EllipsesInEveryModeAndRefusedRadiiAddNothing)
{
    // Axis and end, with a typed second radius after a refused one.
    ClickThen({10, 10});
    ClickThen({30, 10});
    TypeThen(u"0");
    TypeThen(u"-2");
    TypeThen(u"4");
    ASSERT_TRUE(Run(CAD_CMD_ELLIPSE, kEllipseAxis));
    // Centre, radii and a typed rotation (a text that is no angle is ignored).
    ClickThen({50, 50});
    TypeThen(u"8");
    TypeThen(u"3");
    TypeThen(u"north");
    TypeThen(u"90");
    ASSERT_TRUE(Run(CAD_CMD_ELLIPSE, kEllipseCentre));
    // In a box; a box without width adds nothing.
    ClickThen({60, 10});
    ClickThen({60, 30});
    ClickThen({80, 20});
    ASSERT_TRUE(Run(CAD_CMD_ELLIPSE, kEllipseBox));
    ASSERT_EQ(Entities().size(), 3u);
    const ZvDbEllipse* axis = EllipseAt(0);
    const ZvDbEllipse* centred = EllipseAt(1);
    const ZvDbEllipse* boxed = EllipseAt(2);
    ASSERT_TRUE(axis && centred && boxed);
    EXPECT_NEAR(axis->centre.x, 20.0, kDrawTol);
    EXPECT_NEAR(axis->radius1, 10.0, kDrawTol);
    EXPECT_NEAR(axis->radius2, 4.0, kDrawTol);
    EXPECT_NEAR(centred->radius1, 8.0, kDrawTol);
    EXPECT_NEAR(centred->rotation, kGePi / 2.0, kDrawTol);
    // The box's first corner is the pick on the same x: (60,30) to (80,20).
    EXPECT_NEAR(boxed->centre.x, 70.0, kDrawTol);
    EXPECT_NEAR(boxed->radius1, 10.0, kDrawTol);
    EXPECT_NEAR(boxed->radius2, 5.0, kDrawTol);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawArcs, TheClickClosingTheEllipseMenuIsAPickAndTheArcMenusIsNot)
{
    answers.ExpectPopupMenu(0);
    RightClickThen({50, 50});
    ClickThen({10, 50});
    ClickThen({30, 50});
    ClickThen({20, 55});
    ASSERT_TRUE(Run(CAD_CMD_ELLIPSE, kEllipseAxis));
    EXPECT_EQ(Entities().size(), 1u);

    answers.ExpectPopupMenu(0);
    RightClickThen({50, 50});
    ClickThen({10, 80});
    ClickThen({30, 90});
    ClickThen({50, 80});
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartMiddleEnd));
    // The dismissing click was swallowed: two picks make no arc.
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(CmdDrawArcs, OneEntityModeEndsArcEllipseAndTheMenuSwitchesTheArcMode)
{
    window->cmdEnt1 = true;
    ClickThen({10, 50});
    ClickThen({30, 70});
    ClickThen({50, 50});
    ClickThen({10, 10});
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartMiddleEnd));
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(pump->Remaining(), 2u);
    FreshScript();
    window->cmdEnt1 = false;
    // The menu's fifth mode item (centre, start, end).
    answers.ExpectPopupMenu(kArcMenuFirstMode + kArcCentreStartEnd - 1);
    RightClickThen({50, 50});
    ClickThen({70, 70});
    ClickThen({80, 70});
    ClickThen({70, 90});
    ASSERT_TRUE(Run(CAD_CMD_ARC, kArcStartMiddleEnd));
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_NEAR(ArcAt(1)->radius, 10.0, kDrawTol);
    auto* arcCommand = dynamic_cast<CCmd_ARC*>(window->FindCommand(CAD_CMD_ARC));
    ASSERT_NE(arcCommand, nullptr);
    EXPECT_EQ(arcCommand->mode, kArcCentreStartEnd);
}

} // namespace
