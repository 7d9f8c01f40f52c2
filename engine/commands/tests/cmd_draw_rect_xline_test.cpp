// RECT and XLINE run through the window's command loop over the scripted pump: the rectangle in
// each mode with its prompt, typed heights and angles, sides it cannot take; construction lines
// and rays by base point, by angle (parallels either side) and separate, the start parameters,
// and the window property that holds the command's angle.
#include "engine/geometry/ge_tolerances.h"
#include "engine/commands/cmd_draw_rect.h"
#include "engine/commands/cmd_draw_xline.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_xline.h"
#include "engine/database/db_format.h"
#include "include/zorvik.h"

#include <cmath>

namespace {


class CmdDrawRectXline : public CmdDrawFixture {
protected:
    template <class T> T* At(size_t i) const
    {
        const std::vector<ZvDbEntity*> all = Entities();
        return i < all.size() ? dynamic_cast<T*>(all[i]) : nullptr;
    }
    void ExpectNothingHidden() const
    {
        for (const ZvDbEntity* e : Entities())
            EXPECT_FALSE(e->IsHidden());
    }
    // The prompt as the window keeps it, between blanks.
    std::u16string promptSeen;
    void PromptThen()
    {
        pump->Then([this] { promptSeen = window->Prompt().data(); });
    }
};

TEST_F(CmdDrawRectXline, RectanglesInEachModeWithThePromptNamingIt)
{
    Listen(kEventAddEntity);
    PromptThen();
    ClickThen({10, 10});
    ClickThen({30, 20});
    ASSERT_TRUE(Run(CAD_CMD_RECT, CAD_RECT_2P));
    EXPECT_EQ(promptSeen, u" Rectangle (2 Points) ");
    // Three points: a typed height of -10 on a side from left to right lies above it.
    PromptThen();
    ClickThen({10, 50});
    ClickThen({30, 50});
    TypeThen(u"0");
    TypeThen(u"-10");
    ClickThen({50, 50});
    ClickThen({70, 50});
    ClickThen({60, 45});
    ASSERT_TRUE(Run(CAD_CMD_RECT, CAD_RECT_3P));
    EXPECT_EQ(promptSeen, u" Rectangle (3 Points) ");
    // Centre, size and angle: a size without width keeps the step; a typed angle that is no angle
    // adds nothing.
    PromptThen();
    ClickThen({80, 80});
    ClickThen({80, 90});
    ClickThen({85, 83});
    TypeThen(u"east");
    TypeThen(u"30");
    ASSERT_TRUE(Run(CAD_CMD_RECT, CAD_RECT_CSA));
    EXPECT_EQ(promptSeen, u" Rectangle (Center, Size, Angle) ");
    // A later run with parameter 0 keeps the mode.
    PromptThen();
    ASSERT_TRUE(Run(CAD_CMD_RECT, 0));
    EXPECT_EQ(promptSeen, u" Rectangle (Center, Size, Angle) ");

    ASSERT_EQ(Entities().size(), 4u);
    EXPECT_EQ(Seen().size(), 4u);
    const ZvDbRect* two = At<ZvDbRect>(0);
    ASSERT_NE(two, nullptr);
    EXPECT_NEAR(two->Width(), 20.0, kDrawTol);
    EXPECT_NEAR(two->Height(), 10.0, kDrawTol);
    const ZvDbRect* above = At<ZvDbRect>(1);
    const ZvDbRect* below = At<ZvDbRect>(2);
    ASSERT_TRUE(above && below);
    EXPECT_NEAR(above->Height(), 10.0, kDrawTol);
    EXPECT_NEAR(above->FrameToDrawing({0, 0}).y, 55.0, kDrawTol);
    EXPECT_NEAR(below->Height(), 5.0, kDrawTol);
    EXPECT_NEAR(below->FrameToDrawing({0, 0}).y, 47.5, kDrawTol);
    const ZvDbRect* turned = At<ZvDbRect>(3);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->Width(), 10.0, kDrawTol);
    EXPECT_NEAR(turned->Height(), 6.0, kDrawTol);
    EXPECT_NEAR(turned->Angle(), kGePi / 6.0, kDrawTol);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawRectXline, TheRectangleMenuSwitchesModesAndItsOtherItemsDoNothing)
{
    // The height item of the side step does nothing and its closing click is no pick; the mode
    // item of the first step switches to two points.
    answers.ExpectPopupMenu(kRectMenuHeight);
    answers.ExpectPopupMenu(kCmdMenuFirstMode);
    ClickThen({10, 10});
    ClickThen({30, 10});
    RightClickThen({50, 50});
    ClickThen({20, 5});
    ClickThen({20, 5});
    RightClickThen({50, 50});
    ClickThen({40, 40});
    ClickThen({60, 60});
    ASSERT_TRUE(Run(CAD_CMD_RECT, CAD_RECT_3P));
    ASSERT_EQ(answers.Questions().size(), 2u);
    ASSERT_EQ(Entities().size(), 2u);
    auto* command = dynamic_cast<CCmd_RECT*>(window->FindCommand(CAD_CMD_RECT));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->mode, CAD_RECT_2P);
    EXPECT_NEAR(At<ZvDbRect>(0)->Height(), 5.0, kDrawTol);
    EXPECT_NEAR(At<ZvDbRect>(1)->Height(), 20.0, kDrawTol);
    ExpectNothingHidden();
}

TEST_F(CmdDrawRectXline, OneEntityModeEndsTheRectangleAfterItsFirst)
{
    window->cmdEnt1 = true;
    ClickThen({10, 10});
    ClickThen({30, 20});
    ClickThen({40, 40});
    ASSERT_TRUE(Run(CAD_CMD_RECT, CAD_RECT_2P));
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(pump->Remaining(), 2u);
    FreshScript();
    ClickThen({10, 10});
    ClickThen({30, 20});
    ClickThen({40, 40});
    ASSERT_TRUE(Run(CAD_CMD_XLINE, kXlineBase));
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_EQ(pump->Remaining(), 2u);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawRectXline, ConstructionLinesByBasePointByAngleAndSeparate)
{
    Listen(kEventAddEntity);
    // Base mode, construction lines: two directions through one base point.
    ClickThen({50, 50});
    ClickThen({60, 50});
    ClickThen({50, 70});
    TypeThen(u"45");
    ASSERT_TRUE(Run(CAD_CMD_XLINE, kXlineRayChoice));
    // Separate, rays: each line its own base point; a typed angle in the direction step.
    auto* command = dynamic_cast<CCmd_XLINE*>(window->FindCommand(CAD_CMD_XLINE));
    ASSERT_NE(command, nullptr);
    command->mode = kXlineSeparate;
    ClickThen({10, 10});
    ClickThen({10, 30});
    ClickThen({20, 10});
    TypeThen(u"no angle");
    TypeThen(u"180");
    ASSERT_TRUE(Run(CAD_CMD_XLINE, kXlineRayChoice + 1));
    EXPECT_TRUE(command->ray);
    // Angle mode: parallels at the fixed angle, then typed distances either side.
    command->angle = 0.0;
    ClickThen({30, 30});
    TypeThen(u"10");
    TypeThen(u"-25");
    TypeThen(u"x");
    TypeThen(u"0");
    ASSERT_TRUE(Run(CAD_CMD_XLINE, kXlineAngle));

    const std::vector<ZvDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(Seen().size(), 8u);
    const auto angleOf = [&](size_t i) { return At<ZvDbXline>(i)->angle; };
    EXPECT_NEAR(angleOf(0), 0.0, kDrawTol);
    EXPECT_NEAR(angleOf(1), kGePi / 2.0, kDrawTol);
    EXPECT_NEAR(angleOf(2), kGePi / 4.0, kDrawTol);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(At<ZvDbXline>(i)->IsRay());
        EXPECT_NEAR(At<ZvDbXline>(i)->base.x, 50.0, kDrawTol);
    }
    EXPECT_TRUE(At<ZvDbXline>(3)->IsRay());
    EXPECT_NEAR(At<ZvDbXline>(3)->base.y, 10.0, kDrawTol);
    EXPECT_NEAR(angleOf(3), kGePi / 2.0, kDrawTol);
    EXPECT_NEAR(At<ZvDbXline>(4)->base.x, 20.0, kDrawTol);
    EXPECT_NEAR(angleOf(4), kGePi, kDrawTol);
    // Parallels: 10 to the right of east is below, -25 back above.
    EXPECT_NEAR(At<ZvDbXline>(5)->base.y, 30.0, kDrawTol);
    EXPECT_NEAR(At<ZvDbXline>(6)->base.y, 20.0, kDrawTol);
    EXPECT_NEAR(At<ZvDbXline>(7)->base.y, 45.0, kDrawTol);
    for (size_t i = 5; i < 8; ++i)
        EXPECT_NEAR(angleOf(i), 0.0, kDrawTol);
    EXPECT_NEAR(window->arcStartPoint.y, 45.0, kDrawTol);
    EXPECT_FALSE(command->crossHidden);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawRectXline, TheStartParametersChooseModeAndRay)
{
    auto* command = dynamic_cast<CCmd_XLINE*>(window->FindCommand(CAD_CMD_XLINE));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->ray);
    const struct {
        int32_t param;
        int32_t mode;
        bool ray;
    } cases[] = {
        {kXlineRayOff, kXlineBase, false}, {kXlineSeparate, kXlineSeparate, false}, {kXlineRayOn, kXlineSeparate, true},
        {kXlineRayChoice, kXlineSeparate, false}, {kXlineRayChoice + 7, kXlineSeparate, true},
        {kXlineBase, kXlineBase, true}, {99, kXlineBase, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        ASSERT_TRUE(Run(CAD_CMD_XLINE, c.param));
        EXPECT_EQ(command->mode, c.mode);
        EXPECT_EQ(command->ray, c.ray);
    }
    ExpectNothingBehind();
}

TEST_F(CmdDrawRectXline, TheAngleDialogAsksAgainAfterABadAngleAndCancelKeepsTheMode)
{
    // Degrees, minutes and seconds from a base angle of 90 degrees: 30_15_30 is 30.2583 degrees
    // from north; 400 degrees and a text that is no angle are refused with a warning.
    drw.settings.angleUnit = kAngleUnitDms;
    drw.settings.baseAngle = kGePi / 2.0;
    std::vector<std::u16string> prompts;
    std::vector<std::u16string> replies{u"400", u"east", u"30_15_30"};
    size_t next = 0;
    bool cancel = false;
    wndDialogs().Register<WndInputValueRecord>(kWndInputValueDialog, [&](CBaseWnd&, WndInputValueRecord& r) {
        prompts.push_back(r.prompt);
        if (cancel || next >= replies.size())
            return 0;
        r.text = replies[next++];
        return kIdOk;
    });
    answers.ExpectPopupMenu(kXlineMenuAngle);
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectMessageBox(kIdOk);
    // The restart clears the swallow flag: the next click is the first parallel's base point.
    RightClickThen({50, 50});
    ClickThen({20, 20});
    ASSERT_TRUE(Run(CAD_CMD_XLINE, kXlineBase));
    auto* command = dynamic_cast<CCmd_XLINE*>(window->FindCommand(CAD_CMD_XLINE));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->mode, kXlineAngle);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], u"Input angle (Deg/Min/Sec)");
    EXPECT_NEAR(command->angle, (90.0 + 30.0 + 15.0 / 60.0 + 30.0 / 3600.0) * kGePi / 180.0, 1e-9);
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_NEAR(At<ZvDbXline>(0)->angle, command->angle, 1e-12);
    // Cancelled: the mode stays.
    cancel = true;
    command->mode = kXlineBase;
    answers.ExpectPopupMenu(kXlineMenuAngle);
    RightClickThen({50, 50});
    ASSERT_TRUE(Run(CAD_CMD_XLINE, 0));
    EXPECT_EQ(command->mode, kXlineBase);
}

// The Draw Polygon dialog's answers, in turn; none left is Cancel.
class CmdDrawPolygon : public CmdDrawRectXline {
protected:
    CmdDrawPolygon()
    {
        wndDialogs().Register<CmdPolygonParams>(kCmdPolygonDialog, [this](CBaseWnd&, CmdPolygonParams& params) {
            ++asked;
            if (replies.empty())
                return 0;
            params = replies.front();
            replies.erase(replies.begin());
            return kIdOk;
        });
    }
    static CmdPolygonParams Typed(int32_t sides, CGePoint centre, double radius, bool inscribed,
                                  std::array<bool, 3> onScreen)
    {
        CmdPolygonParams p;
        p.sides = sides;
        p.centre = centre;
        p.radius = radius;
        p.inscribed = inscribed;
        p.onScreen = onScreen;
        return p;
    }
    std::vector<CmdPolygonParams> replies;
    int asked = 0;
};

TEST_F(CmdDrawPolygon, CancelAtStartRunsNothing)
{
    Run(CAD_CMD_RPOLYGON, 0);
    EXPECT_EQ(asked, 1);
    // The command did not run: its Esc is still waiting.
    EXPECT_EQ(pump->Remaining(), 1u);
    FreshScript();
    ExpectNothingBehind();
}

TEST_F(CmdDrawPolygon, EachOnScreenChoiceTakesItsPicksAndTheDialogComesAgain)
{
    Listen(kEventAddEntity);
    // The centre on screen: one click places the typed polygon there.
    replies.push_back(Typed(6, {0, 0}, 10, true, {true, false, false}));
    // Radius and rotation on screen about a typed centre, circumscribed.
    replies.push_back(Typed(4, {50, 50}, 1, false, {false, true, true}));
    // All three on screen: the centre, then radius and rotation from one more pick.
    replies.push_back(Typed(3, {0, 0}, 1, true, {true, true, true}));
    // Typed only: added at once, the dialog again, then Cancel ends.
    replies.push_back(Typed(5, {80, 20}, 5, true, {false, false, false}));
    ClickThen({20, 20});
    ClickThen({60, 50});
    ClickThen({20, 70});
    ClickThen({20, 80});
    ASSERT_TRUE(Run(CAD_CMD_RPOLYGON, 0));
    EXPECT_EQ(asked, 5);
    ASSERT_EQ(Entities().size(), 4u);
    EXPECT_EQ(Seen().size(), 4u);
    const auto vertexDistance = [](const ZvDbPolyline& p, const CGePoint& centre) {
        return geDistance(p.Vertex(0)->point, centre);
    };
    const auto* six = At<ZvDbPolyline>(0);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->VertexCount(), 6);
    EXPECT_TRUE(six->IsPlineClosed());
    EXPECT_NEAR(vertexDistance(*six, {20, 20}), 10.0, kDrawTol);
    // Circumscribed about a circle of radius 10: the corners lie at 10 / cos(pi / 4).
    const auto* square = At<ZvDbPolyline>(1);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->VertexCount(), 4);
    EXPECT_NEAR(vertexDistance(*square, {50, 50}), 10.0 / std::cos(kGePi / 4.0), kDrawTol);
    const auto* triangle = At<ZvDbPolyline>(2);
    ASSERT_NE(triangle, nullptr);
    EXPECT_NEAR(vertexDistance(*triangle, {20, 70}), 10.0, kDrawTol);
    EXPECT_NEAR(triangle->Vertex(0)->point.y, 80.0, kDrawTol);
    const auto* typed = At<ZvDbPolyline>(3);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->VertexCount(), 5);
    EXPECT_NEAR(vertexDistance(*typed, {80, 20}), 5.0, kDrawTol);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDrawPolygon, OneEntityModeEndsAfterThePolygonWithoutAskingAgain)
{
    window->cmdEnt1 = true;
    replies.push_back(Typed(5, {80, 20}, 5, true, {false, false, false}));
    replies.push_back(Typed(5, {20, 20}, 5, true, {false, false, false}));
    Run(CAD_CMD_RPOLYGON, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(pump->Remaining(), 1u);
    FreshScript();
    EXPECT_FALSE(model->quiet);
}

} // namespace
