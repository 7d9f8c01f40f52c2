// The drawing commands on the display, each started through zvWndExeCommand and driven by posted
// clicks, keys and Tab (the typed text answered through the seam), their menus and dialogs
// answered through the seam; the entities read back with the add-entity events, and a picture
// of each family kept: arcs and ellipses, rectangles and polygons, construction lines, polylines
// and splines.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_draw_arcs.h"
#include "engine/commands/cmd_draw_polylines.h"
#include "engine/commands/cmd_draw_rect.h"
#include "engine/commands/cmd_draw_xline.h"
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_xline.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>

namespace {

class WindowDraw : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        dlgInstallWindowHooks();
        frameAdded.clear();
        ASSERT_NE(zvEventSetProc(CAD_EVENT_ADDENTITY, FrameOnAddEntity, 0, 0), 0u);
        counter = window->GetDrawing()->IdCounter();
    }
    void TearDown() override
    {
        zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);
        WindowFrame::TearDown();
    }
    // Tab, and the text typed into the box it opens.
    void PostTyped(std::u16string text)
    {
        answers.ExpectDialog(1, [text](void* data) { static_cast<DlgTypedValueData*>(data)->text = text; });
        PostKey(VK_TAB);
    }
    // Every entity was reported once, in order, with consecutive identifiers, and none is hidden.
    std::vector<ZvDbEntity*> Checked() const
    {
        const std::vector<ZvDbEntity*> made = Entities();
        EXPECT_EQ(frameAdded.size(), made.size());
        for (size_t i = 0; i < made.size() && i < frameAdded.size(); ++i) {
            EXPECT_EQ(made[i]->id, counter + 1 + i) << i;
            EXPECT_EQ(frameAdded[i], made[i]->Handle()) << i;
            EXPECT_FALSE(made[i]->IsHidden()) << i;
        }
        EXPECT_EQ(window->GetDrawing()->IdCounter(), counter + made.size());
        EXPECT_FALSE(model->quiet);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        return made;
    }
    double Tol() const { return 2.0 * window->View().pixelSize; }

    uint64_t counter = 0;
};

TEST_F(WindowDraw, ArcsInEveryModeAndEllipsesWhoseMenuTakesItsClosingClick)
{
    // Start, middle, end.
    PostClick({10, 60});
    PostClick({25, 75});
    PostClick({40, 60});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ARC, kArcStartMiddleEnd), 1);
    // Start, end, middle.
    PostClick({50, 60});
    PostClick({80, 60});
    PostClick({65, 70});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ARC, kArcStartEndMiddle), 1);
    // Start, end, centre: a radius below half the chord adds nothing, R=20 does.
    PostClick({90, 60});
    PostClick({120, 60});
    PostTyped(u"R=10");
    PostTyped(u"R=20");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ARC, kArcStartEndCentre), 1);
    // Start, end, direction; centre, start, end.
    PostClick({130, 60});
    PostClick({150, 60});
    PostClick({130, 75});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ARC, kArcStartEndDirection), 1);
    PostClick({140, 100});
    PostClick({150, 100});
    PostClick({140, 110});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ARC, kArcCentreStartEnd), 1);
    // A line, then arcs continuing it, the second one reversed with Shift.
    PostClick({10, 100});
    PostClick({40, 100});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_LINE, kLineSeparate), 1);
    PostClick({50, 110});
    PostClick({70, 100}, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT);
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ARC, kArcContinue), 1);
    // Ellipses: the click that closes the menu is the first pick.
    answers.ExpectPopupMenu(0);
    PostRightClick({100, 20});
    PostClick({10, 20});
    PostClick({40, 20});
    PostClick({25, 28});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ELLIPSE, kEllipseAxis), 1);
    PostClick({60, 20});
    PostTyped(u"12");
    PostTyped(u"0");
    PostTyped(u"6");
    PostTyped(u"30");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ELLIPSE, kEllipseCentre), 1);
    PostClick({90, 10});
    PostClick({90, 30});
    PostClick({130, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ELLIPSE, kEllipseBox), 1);

    const std::vector<ZvDbEntity*> made = Checked();
    ASSERT_EQ(made.size(), 11u);
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 6u, 7u})
        EXPECT_EQ(made[i]->TypeCode(), kEntTypeArc) << i;
    EXPECT_NEAR(static_cast<ZvDbArc*>(made[2])->radius, 20.0, 1e-9);
    const auto* continued = static_cast<ZvDbArc*>(made[6]);
    EXPECT_NEAR(geDistance(continued->GetStartPoint(), static_cast<ZvDbLine*>(made[5])->end), 0.0, 1e-9);
    EXPECT_NEAR(geDistance(static_cast<ZvDbArc*>(made[7])->GetStartPoint(), continued->GetEndPoint()), 0.0, 1e-9);
    for (size_t i : {8u, 9u, 10u})
        EXPECT_EQ(made[i]->TypeCode(), kEntTypeEllipse) << i;
    EXPECT_NEAR(static_cast<ZvDbEllipse*>(made[8])->radius1, 15.0, Tol());
    EXPECT_NEAR(static_cast<ZvDbEllipse*>(made[9])->radius2, 6.0, 1e-9);
    EXPECT_NEAR(static_cast<ZvDbEllipse*>(made[9])->rotation, kGePi / 6.0, 1e-9);
    EXPECT_NEAR(static_cast<ZvDbEllipse*>(made[10])->radius1, 20.0, Tol());
    KeepPicture("window_draw_arcs_ellipses.bmp");
}

TEST_F(WindowDraw, RectanglesInEachModeAndPolygonsForEachOnScreenChoice)
{
    PostClick({10, 10});
    PostClick({40, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_RECT, CAD_RECT_2P), 1);
    PostClick({50, 10});
    PostClick({80, 10});
    PostTyped(u"-15");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_RECT, CAD_RECT_3P), 1);
    PostClick({110, 25});
    PostClick({120, 30});
    PostTyped(u"45");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_RECT, CAD_RECT_CSA), 1);
    // Polygons: the centre picked; radius and rotation picked; everything typed (added at once);
    // then Cancel ends. Cancel at the start runs nothing.
    const auto reply = [this](int32_t sides, CGePoint centre, double radius, bool inscribed,
                              std::array<bool, 3> onScreen) {
        answers.ExpectDialog(1, [=](void* data) {
            auto* p = static_cast<CmdPolygonParams*>(data);
            p->sides = sides;
            p->centre = centre;
            p->radius = radius;
            p->inscribed = inscribed;
            p->onScreen = onScreen;
        });
    };
    reply(6, {0, 0}, 12, true, {true, false, false});
    reply(5, {80, 80}, 1, false, {false, true, true});
    reply(8, {130, 80}, 14, true, {false, false, false});
    answers.ExpectDialog(0);
    PostClick({25, 80});
    PostClick({95, 80});
    EXPECT_EQ(Run(CAD_CMD_RPOLYGON, 0), 1);
    answers.ExpectDialog(0);
    Run(CAD_CMD_RPOLYGON, 0);

    const std::vector<ZvDbEntity*> made = Checked();
    ASSERT_EQ(made.size(), 6u);
    const auto* twoPoints = static_cast<ZvDbRect*>(made[0]);
    EXPECT_NEAR(twoPoints->Width(), 30.0, Tol());
    const auto* threePoints = static_cast<ZvDbRect*>(made[1]);
    EXPECT_NEAR(threePoints->Height(), 15.0, 1e-9);
    EXPECT_GT(threePoints->FrameToDrawing({0, 0}).y, 10.0);
    const auto* turned = static_cast<ZvDbRect*>(made[2]);
    EXPECT_NEAR(turned->Angle(), kGePi / 4.0, 1e-9);
    for (size_t i = 3; i < 6; ++i)
        ASSERT_EQ(made[i]->TypeCode(), kEntTypePolyline) << i;
    EXPECT_EQ(static_cast<ZvDbPolyline*>(made[3])->VertexCount(), 6);
    EXPECT_NEAR(geDistance(static_cast<ZvDbPolyline*>(made[3])->Vertex(0)->point, {25, 80}), 12.0, Tol());
    EXPECT_EQ(static_cast<ZvDbPolyline*>(made[4])->VertexCount(), 5);
    EXPECT_EQ(static_cast<ZvDbPolyline*>(made[5])->VertexCount(), 8);
    KeepPicture("window_draw_rects_polygons.bmp");
}

TEST_F(WindowDraw, ConstructionLinesAndRaysByBasePointByAngleAndSeparate)
{
    PostClick({40, 60});
    PostClick({60, 60});
    PostClick({40, 90});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_XLINE, kXlineRayChoice), 1);
    // Angle mode through the menu's angle dialog: parallels either side of the first.
    answers.ExpectPopupMenu(kXlineMenuAngle);
    answers.ExpectDialog(1, [](void* data) { static_cast<DlgInputValueData*>(data)->text = u"30"; });
    PostRightClick({80, 80});
    PostClick({100, 30});
    PostTyped(u"10");
    PostTyped(u"-20");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_XLINE, kXlineRayChoice + 1), 1);
    // Separate rays.
    PostClick({120, 100});
    PostClick({140, 110});
    PostClick({130, 10});
    PostTyped(u"135");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_XLINE, kXlineSeparate), 1);

    const std::vector<ZvDbEntity*> made = Checked();
    ASSERT_EQ(made.size(), 7u);
    const auto line = [&](size_t i) { return static_cast<ZvDbXline*>(made[i]); };
    EXPECT_FALSE(line(0)->IsRay());
    EXPECT_NEAR(line(1)->angle, kGePi / 2.0, 1e-9);
    for (size_t i = 2; i < 7; ++i)
        EXPECT_TRUE(line(i)->IsRay()) << i;
    for (size_t i = 2; i < 5; ++i)
        EXPECT_NEAR(line(i)->angle, kGePi / 6.0, 1e-9) << i;
    double right = 0.0;
    double left = 0.0;
    ASSERT_TRUE(line(2)->SignedDistance(line(3)->base, right));
    ASSERT_TRUE(line(2)->SignedDistance(line(4)->base, left));
    EXPECT_NEAR(right, 10.0, 1e-9);
    EXPECT_NEAR(left, -10.0, 1e-9);
    EXPECT_NEAR(line(6)->angle, 0.75 * kGePi, 1e-9);
    auto* command = dynamic_cast<CCmd_XLINE*>(window->FindCommand(CAD_CMD_XLINE));
    ASSERT_NE(command, nullptr);
    EXPECT_NEAR(zvPropGetFloat(handle, CAD_PROP_WND_XLINEANG), command->angle, 1e-12);
    KeepPicture("window_draw_xlines.bmp");
}

TEST_F(WindowDraw, PolylinesClosedWithArcsContinuedAskedAboutAndSplines)
{
    // Closed by the snap to the first vertex, with an arc segment and an undone vertex; the click
    // after a choice from the menu is a vertex again.
    answers.ExpectPopupMenu(kPlineMenuArc);
    answers.ExpectPopupMenu(kPlineMenuLine);
    answers.ExpectPopupMenu(kPlineMenuUndo);
    PostClick({10, 10});
    PostClick({30, 10});
    PostRightClick({80, 80});
    PostClick({30, 30});
    PostRightClick({80, 80});
    PostClick({5, 40});
    PostRightClick({80, 80});
    PostClick({10, 30});
    PostClick({10.4, 10.4});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_PLINE, 0), 1);
    // An open one, then continued: one undo takes back only the run's vertices.
    answers.ExpectPopupMenu(kPlineMenuEnter);
    PostClick({50, 10});
    PostClick({70, 10});
    PostRightClick({80, 80});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_PLINE, 0), 1);
    PostClick({70, 30});
    PostClick({90, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_PLINE, kPlineContinueLast), 1);
    // The continued polyline is reported again as it is completed.
    ASSERT_EQ(frameAdded.size(), 3u);
    EXPECT_EQ(frameAdded[2], frameAdded[1]);
    frameAdded.pop_back();
    // Five vertices, asked about at the end: No keeps it; Yes drops the next; four go unasked.
    answers.ExpectMessageBox(kIdNo);
    for (const CGePoint p : {CGePoint{100, 10}, {110, 20}, {120, 10}, {130, 20}, {140, 10}})
        PostClick(p);
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_PLINE, 0), 1);
    answers.ExpectMessageBox(kIdYes);
    for (const CGePoint p : {CGePoint{100, 40}, {110, 50}, {120, 40}, {130, 50}, {140, 40}})
        PostClick(p);
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_PLINE, 0), 1);
    for (const CGePoint p : {CGePoint{100, 60}, {110, 70}, {120, 60}, {130, 70}})
        PostClick(p);
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_PLINE, 0), 1);
    // Splines: open with typed tangents, closed by the menu, and Enter with too few fit points.
    answers.ExpectPopupMenu(kPlineMenuEnter);
    for (const CGePoint p : {CGePoint{10, 60}, {30, 80}, {50, 60}})
        PostClick(p);
    PostRightClick({80, 100});
    PostTyped(u"90");
    PostTyped(u"0");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_SPLINE, 0), 1);
    answers.ExpectPopupMenu(kPlineMenuClose);
    for (const CGePoint p : {CGePoint{10, 90}, {30, 110}, {50, 90}})
        PostClick(p);
    PostRightClick({80, 100});
    PostTyped(u"180");
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_SPLINE, 0), 1);
    answers.ExpectPopupMenu(kPlineMenuEnter);
    PostClick({60, 100});
    PostClick({70, 110});
    PostRightClick({80, 100});
    EXPECT_EQ(Run(CAD_CMD_SPLINE, 0), 1);

    const std::vector<ZvDbEntity*> made = Checked();
    ASSERT_EQ(made.size(), 5u);
    const auto pline = [&](size_t i) { return static_cast<ZvDbPolyline*>(made[i]); };
    EXPECT_TRUE(pline(0)->IsPlineClosed());
    EXPECT_EQ(pline(0)->VertexCount(), 4);
    EXPECT_NEAR(pline(0)->Vertex(1)->value, 1.0, 1e-9);
    EXPECT_EQ(pline(1)->VertexCount(), 4);
    EXPECT_EQ(pline(2)->VertexCount(), 5);
    EXPECT_EQ(pline(3)->Fit(), kPlineFitSpline);
    EXPECT_NEAR(pline(3)->StartAngle(), kGePi / 2.0, 1e-9);
    EXPECT_TRUE(pline(4)->IsPlineClosed());
    KeepPicture("window_draw_polylines.bmp");
    // Four undo steps back (two splines, the kept polyline, the continuation): the continued
    // polyline is there again with its own two vertices.
    for (int i = 0; i < 4; ++i)
        window->GetDrawing()->UndoManager().Undo(*model);
    EXPECT_FALSE(pline(1)->IsDeleted());
    EXPECT_EQ(pline(1)->VertexCount(), 2);
    EXPECT_TRUE(pline(2)->IsDeleted());
}

TEST_F(WindowDraw, OneEntityModeEndsEachCommandAfterItsEntity)
{
    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_CMDENT1, 1), 1);
    const struct {
        int32_t id;
        int32_t param;
        std::vector<CGePoint> picks;
    } cases[] = {
        {CAD_CMD_ARC, kArcStartMiddleEnd, {{10, 10}, {20, 20}, {30, 10}}},
        {CAD_CMD_ELLIPSE, kEllipseBox, {{40, 10}, {60, 20}}},
        {CAD_CMD_RECT, CAD_RECT_2P, {{70, 10}, {90, 20}}},
        {CAD_CMD_XLINE, kXlineBase, {{100, 10}, {110, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t before = Entities().size();
        for (const CGePoint& p : c.picks)
            PostClick(p);
        // A pick more: it stays unplayed by the command and is taken by no other.
        PostClick({150, 110});
        EXPECT_EQ(Run(c.id, c.param), 1);
        EXPECT_EQ(Entities().size(), before + 1);
        Drain();
    }
    answers.ExpectPopupMenu(kPlineMenuEnter);
    PostClick({10, 50});
    PostClick({30, 50});
    PostRightClick({80, 80});
    PostClick({150, 110});
    EXPECT_EQ(Run(CAD_CMD_PLINE, 0), 1);
    Drain();
    ASSERT_EQ(Checked().size(), 5u);
}

} // namespace
