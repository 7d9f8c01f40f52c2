// PLINE and SPLINE run through the window's command loop over the scripted pump: closing by the
// snap to the first vertex, tangent arcs and Shift on the tangent line, undo vertex, continuing a
// polyline (one undo takes back only what the run appended), the question at the end of long ones
// and the short ones dropped; splines open and closed with their tangents, and Enter with too few
// fit points.
#include "engine/geometry/ge_tolerances.h"
#include "engine/commands/cmd_draw_polylines.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_msg_input.h"
#include "include/zorvik.h"

#include <cmath>

namespace {


class CmdDrawPolylines : public CmdDrawFixture {
protected:
    ZvDbPolyline* PolylineAt(size_t i) const
    {
        const std::vector<ZvDbEntity*> all = Entities();
        return i < all.size() && all[i]->TypeCode() == kEntTypePolyline ? static_cast<ZvDbPolyline*>(all[i]) : nullptr;
    }
    // The move before a click runs the command's snap, as the window does.
    void SnapClickThen(const CGePoint& point)
    {
        pump->Then([this, point] {
            const WndPixel pixel = window->DrwToPixel(point);
            window->WmMouseMove(0, pixel.x, pixel.y, false);
            window->WmLButtonDown(0, pixel.x, pixel.y);
        });
    }
};

TEST_F(CmdDrawPolylines, AClickSnappedToTheFirstVertexClosesThePolyline)
{
    Listen(kEventAddEntity);
    ClickThen({10, 10});
    ClickThen({50, 10});
    ClickThen({50, 50});
    // A pixel off the first vertex: the snap puts it there and closes.
    SnapClickThen({10 + window->View().pixelSize, 10 - window->View().pixelSize});
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    ASSERT_EQ(Entities().size(), 1u);
    const ZvDbPolyline* made = PolylineAt(0);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsPlineClosed());
    EXPECT_EQ(made->VertexCount(), 3);
    EXPECT_FALSE(made->IsHidden());
    EXPECT_EQ(Seen().size(), 1u);
    // The last direction: from (50,10) to (50,50).
    EXPECT_NEAR(window->arcStartAngle, kGePi / 2.0, kDrawTol);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawPolylines, TangentArcsShiftOnTheTangentAndUndoVertex)
{
    auto* command = dynamic_cast<CCmd_PLINE*>(window->FindCommand(CAD_CMD_PLINE));
    ASSERT_NE(command, nullptr);
    // A first arc of a new polyline leaves eastwards; the menu switches arc mode on and off;
    // Undo vertex takes the last one back; Enter finishes.
    answers.ExpectPopupMenu(kPlineMenuArc);
    answers.ExpectPopupMenu(kPlineMenuLine);
    answers.ExpectPopupMenu(kPlineMenuUndo);
    answers.ExpectPopupMenu(kPlineMenuEnter);
    RightClickThen({90, 90});
    ClickThen({10, 10});
    ClickThen({10, 30});
    RightClickThen({90, 90});
    ClickThen({5, 50}, kWndMkShift);
    ClickThen({70, 70});
    RightClickThen({90, 90});
    RightClickThen({90, 90});
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    EXPECT_FALSE(command->arcMode);
    ASSERT_EQ(Entities().size(), 1u);
    const ZvDbPolyline* made = PolylineAt(0);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->VertexCount(), 3);
    // The half turn from (10,10) leaving east to (10,30): bulge 1.
    EXPECT_NEAR(made->Vertex(0)->value, 1.0, kDrawTol);
    // The arc ends going west; the clicks after a choice from the menu are vertices; Shift puts
    // (5,50) on the westward tangent at its distance; (70,70) went with Undo vertex.
    const CGePoint shifted = made->Vertex(2)->point;
    EXPECT_NEAR(shifted.y, 30.0, kDrawTol);
    EXPECT_NEAR(shifted.x, 10.0 - std::hypot(5.0, 20.0), kDrawTol);
    EXPECT_NEAR(made->Vertex(1)->value, 0.0, kDrawTol);
}

TEST_F(CmdDrawPolylines, LongPolylinesAreAskedAboutBothWaysAndShortOnesDropped)
{
    const auto clicks = [this](int n) {
        for (int i = 0; i < n; ++i)
            ClickThen({10.0 + 10.0 * i, 10.0 + 5.0 * (i % 2)});
    };
    clicks(4);
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    ExpectNothingBehind();
    EXPECT_TRUE(answers.Questions().empty());
    answers.ExpectMessageBox(kIdYes);
    clicks(5);
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    ExpectNothingBehind();
    answers.ExpectMessageBox(kIdNo);
    clicks(5);
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].kind, YqAskKind::Message);
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_EQ(PolylineAt(0)->VertexCount(), 5);
    EXPECT_FALSE(PolylineAt(0)->IsHidden());
}

TEST_F(CmdDrawPolylines, AContinuedPolylineIsUndoneToWhatItWas)
{
    ClickThen({10, 10});
    ClickThen({30, 10});
    answers.ExpectPopupMenu(kPlineMenuEnter);
    RightClickThen({90, 90});
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    ASSERT_EQ(Entities().size(), 1u);
    ZvDbPolyline* old = PolylineAt(0);
    const uint64_t counter = drw.IdCounter();

    Listen(kEventAddEntity);
    ClickThen({30, 30});
    ClickThen({50, 30});
    ASSERT_TRUE(Run(CAD_CMD_PLINE, kPlineContinueLast));
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_EQ(old->VertexCount(), 4);
    EXPECT_EQ(Seen().size(), 1u);
    EXPECT_EQ(drw.IdCounter(), counter);
    // One undo gives back the two-vertex polyline, which stays.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    ASSERT_EQ(model->CountLiveEntities(), 1);
    EXPECT_EQ(old->VertexCount(), 2);
    EXPECT_NEAR(old->LastVertex()->point.x, 30.0, kDrawTol);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawPolylines, ContinuingWithoutAnOpenPolylineDoesNotStart)
{
    // A closed polyline is no polyline to continue.
    ZvDbPolyline* closed = entAddPolyline(*model, kPlineFitBulge, true, nullptr);
    ASSERT_NE(closed, nullptr);
    closed->AddVertex({0, 0}, 0.0, 0.0, 0.0);
    closed->AddVertex({10, 0}, 0.0, 0.0, 0.0);
    closed->AddVertex({10, 10}, 0.0, 0.0, 0.0);
    closed->EndConstruction();
    for (const int32_t id : {CAD_CMD_PLINE, CAD_CMD_SPLINE}) {
        CBaseCmd* command = window->FindCommand(id);
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(command->Start(kPlineContinueLast));
        command->Finish();
    }
    EXPECT_EQ(model->CountLiveEntities(), 1);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawPolylines, SplinesOpenAndClosedWithTheirTangents)
{
    Listen(kEventAddEntity);
    // Open: three fit points, Enter, a typed start tangent of 90 degrees, an end tangent picked.
    answers.ExpectPopupMenu(kPlineMenuEnter);
    ClickThen({10, 10});
    ClickThen({30, 20});
    ClickThen({50, 10});
    RightClickThen({90, 90});
    TypeThen(u"north");
    TypeThen(u"90");
    ClickThen({60, 10});
    ASSERT_TRUE(Run(CAD_CMD_SPLINE, 0));
    // Closed by the menu, its tangent picked.
    answers.ExpectPopupMenu(kPlineMenuClose);
    ClickThen({10, 50});
    ClickThen({30, 70});
    ClickThen({50, 50});
    RightClickThen({90, 90});
    ClickThen({10, 40});
    ASSERT_TRUE(Run(CAD_CMD_SPLINE, 0));
    // Enter with two fit points ends the command and adds nothing.
    answers.ExpectPopupMenu(kPlineMenuEnter);
    ClickThen({10, 80});
    ClickThen({30, 80});
    RightClickThen({90, 90});
    ASSERT_TRUE(Run(CAD_CMD_SPLINE, 0));

    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_EQ(Seen().size(), 2u);
    const ZvDbPolyline* open = PolylineAt(0);
    const ZvDbPolyline* closed = PolylineAt(1);
    ASSERT_TRUE(open && closed);
    EXPECT_EQ(open->Fit(), kPlineFitSpline);
    EXPECT_FALSE(open->IsPlineClosed());
    EXPECT_NE(open->PlineFlags() & kPlineHasStartAngle, 0u);
    EXPECT_NE(open->PlineFlags() & kPlineHasEndAngle, 0u);
    EXPECT_NEAR(open->StartAngle(), kGePi / 2.0, kDrawTol);
    EXPECT_NEAR(open->EndAngle(), 0.0, kDrawTol);
    EXPECT_TRUE(closed->IsPlineClosed());
    EXPECT_NEAR(closed->StartAngle(), kGePi / 2.0, kDrawTol);
    EXPECT_NEAR(closed->EndAngle(), kGePi / 2.0, kDrawTol);
    EXPECT_EQ(drw.IdCounter(), startCounter + 2);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawPolylines, EnterEndsThePolylineOpenAndSpaceOpensItsMenu)
{
    const auto keyThen = [this](uint32_t key) { pump->Then([this, key] { window->WmKeyDown(key, 0); }); };
    Listen(kEventAddEntity);
    // Enter with one vertex has nothing to end; with two it ends the polyline open.
    ClickThen({10, 10});
    keyThen(kWndVkReturn);
    ClickThen({30, 10});
    keyThen(kWndVkReturn);
    // Space acts as the right button: its menu's Enter ends the next one.
    answers.ExpectPopupMenu(kPlineMenuEnter);
    ClickThen({10, 30});
    ClickThen({30, 30});
    ClickThen({30, 50});
    keyThen(kWndVkSpace);
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_EQ(Seen().size(), 2u);
    ASSERT_TRUE(PolylineAt(0) && PolylineAt(1));
    EXPECT_EQ(PolylineAt(0)->VertexCount(), 2);
    EXPECT_FALSE(PolylineAt(0)->IsPlineClosed());
    EXPECT_EQ(PolylineAt(1)->VertexCount(), 3);
    EXPECT_FALSE(PolylineAt(1)->IsPlineClosed());
    EXPECT_EQ(answers.Questions().size(), 1u);
}

// A slot: a straight side, a half turn, the straight side back, then closed in arc mode by the
// menu and by the snap to the first vertex: the closing segment is the second half turn.
TEST_F(CmdDrawPolylines, ClosingInArcModeClosesWithTheTangentArc)
{
    for (const bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "Enter closed" : "a pick on the first vertex");
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, false);
        FreshScript();
        answers.ExpectPopupMenu(kPlineMenuArc);
        answers.ExpectPopupMenu(kPlineMenuLine);
        answers.ExpectPopupMenu(kPlineMenuArc);
        if (byMenu)
            answers.ExpectPopupMenu(kPlineMenuClose);
        ClickThen({20, 40});
        ClickThen({60, 40});
        RightClickThen({90, 90});
        ClickThen({60, 60});
        RightClickThen({90, 90});
        ClickThen({20, 60});
        RightClickThen({90, 90});
        if (byMenu) {
            RightClickThen({90, 90});
        } else {
            SnapClickThen({20, 40});
        }
        ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
        ASSERT_EQ(Entities().size(), 1u);
        const ZvDbPolyline* slot = PolylineAt(0);
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->VertexCount(), 4);
        EXPECT_TRUE(slot->IsPlineClosed());
        EXPECT_NEAR(slot->Vertex(1)->value, 1.0, kDrawTol);
        EXPECT_NEAR(slot->Vertex(3)->value, 1.0, kDrawTol) << "the closing half turn";
        EXPECT_EQ(answers.PendingAnswers(), 0u);
    }
}

// A menu dismissed by a click in the drawing: that click is no vertex. An item chosen: the next
// click is one.
TEST_F(CmdDrawPolylines, OnlyADismissedMenuSwallowsTheNextClick)
{
    answers.ExpectPopupMenu(0);
    answers.ExpectPopupMenu(kPlineMenuLine);
    answers.ExpectPopupMenu(kPlineMenuEnter);
    ClickThen({10, 10});
    RightClickThen({90, 90});
    ClickThen({50, 50});
    ClickThen({30, 10});
    RightClickThen({90, 90});
    ClickThen({30, 30});
    RightClickThen({90, 90});
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    ASSERT_EQ(Entities().size(), 1u);
    ASSERT_NE(PolylineAt(0), nullptr);
    ASSERT_EQ(PolylineAt(0)->VertexCount(), 3);
    EXPECT_NEAR(PolylineAt(0)->Vertex(1)->point.x, 30.0, kDrawTol);
    EXPECT_NEAR(PolylineAt(0)->Vertex(2)->point.y, 30.0, kDrawTol);
}

TEST_F(CmdDrawPolylines, OneEntityModeEndsThePolylineAfterItsFirst)
{
    window->cmdEnt1 = true;
    answers.ExpectPopupMenu(kPlineMenuEnter);
    ClickThen({10, 10});
    ClickThen({30, 10});
    RightClickThen({90, 90});
    ClickThen({50, 50});
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(pump->Remaining(), 2u);
    EXPECT_FALSE(model->quiet);
}

} // namespace
