// The grip menu's continuations run the real drawing commands: "Continue" on a polyline's end
// vertex goes on from that polyline (not the block's last open one), reversed first when the
// first vertex was clicked, and one undo takes back the reversal with what the command added;
// "Continue Arc" draws an arc tangent to the line from the clicked end.
#include "engine/commands/cmd_draw_arcs.h"
#include "engine/commands/cmd_draw_polylines.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_menu_ids.h"
#include "include/zorvik.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

class CmdMenuContinue : public CmdDrawFixture {
protected:
    ZvDbPolyline* Open(const std::vector<CGePoint>& points, int32_t fit)
    {
        ZvDbPolyline* polyline = entAddPolyline(*model, fit, false, nullptr);
        EXPECT_NE(polyline, nullptr);
        for (const CGePoint& p : points)
            polyline->AddVertex(p, 0.0, 0.0, 0.0);
        polyline->EndConstruction();
        return polyline;
    }
    static std::vector<CGePoint> Points(const ZvDbPolyline& polyline)
    {
        std::vector<CGePoint> points;
        for (int32_t i = 0; i < polyline.VertexCount(); ++i)
            points.push_back(polyline.Vertex(i)->point);
        return points;
    }
    static void ExpectPoints(const ZvDbPolyline& polyline, const std::vector<CGePoint>& expected,
                             const std::string& label)
    {
        const std::vector<CGePoint> points = Points(polyline);
        ASSERT_EQ(points.size(), expected.size()) << label;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, expected[i].x, kDrawTol) << label << " " << i;
            EXPECT_NEAR(points[i].y, expected[i].y, kDrawTol) << label << " " << i;
        }
    }
    // The menu's row, with the command it starts ended by Esc after the script's steps.
    void RunRow(int32_t id, int32_t command)
    {
        runningId = command;
        EscThen();
        EXPECT_FALSE(window->RunMenuCommand(id));
    }
};

TEST_F(CmdMenuContinue, TheClickedPolylineGoesOnFromTheClickedEndAndOneUndoTakesAllBack)
{
    struct Case {
        const char* label;
        int32_t fit;
        int32_t vertex;
        int32_t command;
        std::vector<CGePoint> before;
        std::vector<CGePoint> continued;
    };
    const std::vector<CGePoint> points{{10, 10}, {30, 10}, {30, 30}};
    const std::vector<Case> cases{
        {"last vertex", kPlineFitBulge, 2, CAD_CMD_PLINE, points, {{10, 10}, {30, 10}, {30, 30}, {60, 60}}},
        {"first vertex", kPlineFitBulge, 0, CAD_CMD_PLINE, points, {{30, 30}, {30, 10}, {10, 10}, {60, 60}}},
        {"spline's first vertex", kPlineFitSpline, 0, CAD_CMD_SPLINE, points,
         {{30, 30}, {30, 10}, {10, 10}, {60, 60}}},
    };
    for (const Case& c : cases) {
        ZvDbPolyline* clicked = Open(c.before, c.fit);
        // The block's last open polyline is another one.
        ZvDbPolyline* last = Open({{70, 70}, {90, 70}}, kPlineFitBulge);
        drw.menuTargets.Clear();
        drw.menuTargets.pline = clicked->id;
        drw.menuTargets.plineVertex = c.vertex;
        ClickThen({60, 60});
        RunRow(kWndMiContinue, c.command);
        ExpectPoints(*clicked, c.continued, c.label);
        ExpectPoints(*last, {{70, 70}, {90, 70}}, c.label);
        EXPECT_FALSE(drw.UndoManager().IsOpen()) << c.label;
        ASSERT_TRUE(drw.UndoManager().Undo(*model)) << c.label;
        ExpectPoints(*clicked, c.before, std::string(c.label) + " undone");
        EXPECT_FALSE(model->quiet);
    }
}

TEST_F(CmdMenuContinue, AClickedPolylineThatIsGoneOrClosedIsNotContinued)
{
    ZvDbPolyline* clicked = Open({{10, 10}, {30, 10}}, kPlineFitBulge);
    ZvDbPolyline* last = Open({{70, 70}, {90, 70}}, kPlineFitBulge);
    drw.menuTargets.pline = clicked->id;
    clicked->SetClosed(true);
    for (const int32_t id : {CAD_CMD_PLINE, CAD_CMD_SPLINE}) {
        CBaseCmd* command = window->FindCommand(id);
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(command->Start(kPlineContinueChosen));
        command->Finish();
    }
    // Without a polyline of the menu the block's last open polyline is continued.
    drw.menuTargets.Clear();
    ClickThen({90, 90});
    runningId = CAD_CMD_PLINE;
    EscThen();
    ASSERT_TRUE(window->ExeCommand(CAD_CMD_PLINE, kPlineContinueChosen));
    ExpectPoints(*last, {{70, 70}, {90, 70}, {90, 90}}, "last open");
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdMenuContinue, AnArcContinuedFromALineLeavesTheClickedEndAlongTheLine)
{
    struct Case {
        int32_t grip;
        int32_t id;
        CGePoint from;
        double tangent;
    };
    const double pi = std::numbers::pi;
    const std::vector<Case> cases{
        {2, kWndMiContArc, {30, 10}, 0.0},
        {0, kWndMiContArc, {10, 10}, pi},
        {0, kWndMiContArc90, {10, 10}, 3 * pi / 2},
    };
    for (const Case& c : cases) {
        ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
        drw.menuTargets.Clear();
        drw.menuTargets.entity = line->id;
        drw.menuTargets.grip = c.grip;
        const size_t before = Entities().size();
        ClickThen({20, 40});
        RunRow(c.id, CAD_CMD_ARC);
        const std::vector<ZvDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), before + 1) << c.grip << " " << c.id;
        ASSERT_EQ(all.back()->TypeCode(), kEntTypeArc);
        const auto* arc = static_cast<const ZvDbArc*>(all.back());
        EXPECT_NEAR(geDistance(arc->GetStartPoint(), c.from), 0.0, kDrawTol) << c.grip << " " << c.id;
        // The arc leaves its start along the direction asked: the radius there stands across it.
        const double radial = geAngle(arc->centre, arc->GetStartPoint());
        const double turn = arc->IsClockwise() ? -pi / 2 : pi / 2;
        EXPECT_NEAR(std::cos(radial + turn - c.tangent), 1.0, 1e-9) << c.grip << " " << c.id;
    }
}

} // namespace
