// The grip and vertex menu's commands on what the menu left in the drawing: each polyline,
// road-plan, line and arc row with its undo, the rows that start a command (through the command
// loop, with their parameters and the arc-continuation start), the dialogs and value boxes answered
// or cancelled, the terrain, block and shape rows, and targets that are gone.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/runtime/api_state.h"
#include "engine/window/tests/wnd_cmdloop_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu_ids.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// An absolute tolerance in drawing units, also used for angles in radians; it takes up the
// rounding of sines and cosines at coordinates of about 100.
constexpr double kMenuTol = 1e-9;
constexpr double kMenuPi = std::numbers::pi;

// Each coordinate is compared on its own, so this is a small square around the point and not a
// distance.
bool MenuNear(const CGePoint& a, const CGePoint& b)
{
    return std::fabs(a.x - b.x) < kMenuTol && std::fabs(a.y - b.y) < kMenuTol;
}

// The points are copied, so a list taken before a command still holds the old shape after the
// polyline is edited or undone.
std::vector<CGePoint> MenuPoints(const ZvDbPolyline& polyline)
{
    std::vector<CGePoint> points;
    for (int32_t i = 0; i < polyline.VertexCount(); ++i)
        points.push_back(polyline.Vertex(i)->point);
    return points;
}

// The size is checked first, so a wrong count cannot lead to reading past the shorter list. The
// assertion leaves only this helper; the calling test goes on.
void MenuExpectPoints(const ZvDbPolyline& polyline, const std::vector<CGePoint>& expected, const std::string& label)
{
    const std::vector<CGePoint> points = MenuPoints(polyline);
    ASSERT_EQ(points.size(), expected.size()) << label;
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(MenuNear(points[i], expected[i]))
            << label << " vertex " << i << ": " << points[i].x << ", " << points[i].y;
}

// The tests follow one pattern: build entities in model space, write the menu's targets into the
// drawing, run a row by its id, then compare geometry and undo records. The window has no real
// menu open, since the targets are all that the rows need from it.
class WindowMenuCommands : public LoopFixture {
protected:
    // The order counts: the drawing has to be initialised before its first block is fetched, and
    // the window must exist before it can show that block.
    WindowMenuCommands()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeLoopWindow();
        window->SetBlock(model, false);
        // A fixed zoom gives a fixed pixel size, from which the distance of inserted vertices is
        // derived.
        window->ZoomRect({0, 0, 100, 100}, false);
    }

    // The polyline is made in the model and stays there, so the rows of one test add up. Update
    // runs last, after the fit, the vertices and the closed flag are set, since it works from all
    // of them.
    ZvDbPolyline* Pline(const std::vector<CGePoint>& points, int32_t fit = kPlineFitBulge, bool closed = false)
    {
        ZvDbPolyline* polyline = entNewPolyline(*model);
        EXPECT_NE(polyline, nullptr);
        polyline->SetFit(fit);
        for (const CGePoint& p : points)
            polyline->AddVertex(p, 0.0, 0.0, 0.0);
        polyline->SetClosed(closed);
        polyline->Update();
        return polyline;
    }
    // The targets are part of the drawing and not of the window, so they can be set here without
    // opening a menu.
    ZvMenuTargets& Targets() { return drw.menuTargets; }
    // Clearing first leaves a single kind of target, so a row cannot act on an entity or road plan
    // left from an earlier aim. The vertex is not checked here, which lets tests pass one out of
    // range.
    void AimAtVertex(const ZvDbPolyline& polyline, int32_t vertex)
    {
        Targets().Clear();
        Targets().pline = polyline.id;
        Targets().plineVertex = vertex;
    }
    // On the lines and arcs used here grip 0 is the start, 1 the middle and 2 the end.
    void AimAtGrip(const ZvDbEntity& entity, int32_t grip)
    {
        Targets().Clear();
        Targets().entity = entity.id;
        Targets().grip = grip;
    }
    // Entities are named by id and not by pointer, as with the other two kinds of target.
    void AimAtRPlan(const ZvDbRPlan& plan, int32_t vertex)
    {
        Targets().Clear();
        Targets().rplan = plan.id;
        Targets().rplanVertex = vertex;
    }
    // Runs the row; the window's ignore-next-click flag is cleared whatever the row does.
    void Run(int32_t id)
    {
        // The flag is set on purpose before the row runs; without this the check after it would
        // pass even if the row never touched the flag.
        window->IgnoreNextClick();
        EXPECT_FALSE(window->RunMenuCommand(id)) << id;
        EXPECT_FALSE(window->NextClickIgnored()) << id;
    }
    // This counts the records of the whole drawing, so it is only useful as a comparison of before
    // and after.
    size_t UndoRecords() const { return drw.UndoManager().Records().Count(); }
    bool Undo() { return drw.UndoManager().Undo(*model); }
    bool Redo() { return drw.UndoManager().Redo(*model); }

    // Declared before the window, so it is destroyed after it; the window shows a block of this
    // drawing.
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<LoopWindow> window;
    CYqScriptedAnswers answers;
    // The scope refers to the answers, so it must follow them in this list: members are built in
    // order and destroyed in reverse.
    YqAnswersScope answersScope{answers};
};

// The vertex edits, each one undo step that gives back the polyline as it was.
TEST_F(WindowMenuCommands, EachVertexEditIsOneUndoStep)
{
    // A new vertex lands 50 pixels from the clicked one; multiplied by the pixel size this is its
    // distance in drawing units.
    const double d = 50.0 * window->View().pixelSize;
    // The expected points below use d as it is, which holds only while it is less than half of the
    // 100-unit segments.
    ASSERT_LT(d, 50.0) << "the new vertices land nearer than half a segment";
    const std::vector<CGePoint> open{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<CGePoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        const char* label;
        int32_t id;
        std::vector<CGePoint> points;
        bool closed;
        int32_t vertex;
        std::vector<CGePoint> after;
        bool closedAfter;
    };
    // An insertion goes toward the neighbour: before vertex 1 at (100, 0) gives (100 - d, 0). At
    // an open end the end segment is prolonged, giving (-d, 0) or (100, 100 + d). After the last
    // vertex of the closed square the new one lies on the closing segment, at (0, 100 - d).
    // Choosing start vertex 2 turns the list round without moving a point.
    const std::vector<Case> cases{
        {"insert before", kWndMiInsertBefore, open, false, 1, {{0, 0}, {100 - d, 0}, {100, 0}, {100, 100}}, false},
        {"insert after", kWndMiInsertAfter, open, false, 1, {{0, 0}, {100, 0}, {100, d}, {100, 100}}, false},
        {"insert before the first", kWndMiInsertBefore, open, false, 0, {{-d, 0}, {0, 0}, {100, 0}, {100, 100}}, false},
        {"insert after the last", kWndMiInsertAfter, open, false, 2, {{0, 0}, {100, 0}, {100, 100}, {100, 100 + d}},
         false},
        {"insert after the closing vertex", kWndMiInsertAfter, square, true, 3,
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 100 - d}}, true},
        {"start vertex", kWndMiStartVertex, square, true, 2, {{100, 100}, {0, 100}, {0, 0}, {100, 0}}, true},
        {"delete", kWndMiDeleteVertex, open, false, 1, {{0, 0}, {100, 100}}, false},
        {"reverse", kWndMiReverse, open, false, 0, {{100, 100}, {100, 0}, {0, 0}}, false},
        {"close", kWndMiClose, open, false, 2, open, true},
        {"unclose", kWndMiUnclose, square, true, 0, square, false},
    };
    // The polylines of earlier rows stay in the model, so each row selects its own and drops the
    // selection at the end.
    for (const Case& c : cases) {
        ZvDbPolyline* polyline = Pline(c.points, kPlineFitBulge, c.closed);
        model->SelectEnt(*polyline, true);
        AimAtVertex(*polyline, c.vertex);
        const size_t records = UndoRecords();
        Run(c.id);
        MenuExpectPoints(*polyline, c.after, c.label);
        EXPECT_EQ(polyline->IsPlineClosed(), c.closedAfter) << c.label;
        // The number of records is left open, since one row may write several; that a single undo
        // restores the whole polyline is what shows they form one step.
        EXPECT_GT(UndoRecords(), records) << c.label;
        ASSERT_TRUE(Undo()) << c.label;
        MenuExpectPoints(*polyline, c.points, std::string(c.label) + " undone");
        EXPECT_EQ(polyline->IsPlineClosed(), c.closed) << c.label;
        // Redo must bring back the edited shape from the records alone, as the row is not run
        // again.
        ASSERT_TRUE(Redo()) << c.label;
        MenuExpectPoints(*polyline, c.after, std::string(c.label) + " redone");
        model->Unselect();
    }
}

// The insertion makes its own vertex current, and the grips of a selected polyline are built anew
// to match its vertices.
TEST_F(WindowMenuCommands, AnInsertedVertexBecomesCurrentAndTheGripsFollow)
{
    ZvDbPolyline* polyline = Pline({{0, 0}, {100, 0}, {100, 100}});
    model->SelectEnt(*polyline, true);
    // The selected polyline has one grip for each vertex, so the count goes from 3 to 4 with the
    // insertion.
    ASSERT_EQ(model->Selection().GripCount(), 3);
    AimAtVertex(*polyline, 1);
    Run(kWndMiInsertAfter);
    // The row was aimed at vertex 1 and inserts after it, so the new vertex has index 2.
    EXPECT_EQ(polyline->CurrentVertex(), polyline->Vertex(2));
    EXPECT_EQ(model->Selection().GripCount(), 4);
    AimAtVertex(*polyline, 0);
    Run(kWndMiCurVertex);
    // Aiming alone does not change the current vertex; the row does, and it leaves the points as
    // they are.
    EXPECT_EQ(polyline->CurrentVertex(), polyline->Vertex(0));
}

// Rows whose condition does not hold change nothing and record nothing.
TEST_F(WindowMenuCommands, RowsOutsideTheirConditionsLeaveThePolyline)
{
    struct Case {
        const char* label;
        int32_t id;
        std::vector<CGePoint> points;
        int32_t fit;
        bool closed;
        int32_t vertex;
    };
    const std::vector<CGePoint> two{{0, 0}, {50, 0}};
    const std::vector<CGePoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Each row misses a condition: deleting needs more than two vertices, a new start vertex needs
    // a closed polyline and a vertex that is not already first, and fixing needs a suitable fit.
    // On the four-vertex square the valid indices are 0 to 3, so 4 and -1 are both out of range.
    // The road plan rows find only a polyline target, and the last two ids belong to no row.
    const std::vector<Case> cases{
        {"delete of two vertices", kWndMiDeleteVertex, two, kPlineFitBulge, false, 0},
        {"start vertex of an open polyline", kWndMiStartVertex, square, kPlineFitBulge, false, 2},
        {"start vertex that is first", kWndMiStartVertex, square, kPlineFitBulge, true, 0},
        {"fix of a bulge polyline", kWndMiFixVertex, square, kPlineFitBulge, false, 1},
        {"unfix of a rounded polyline", kWndMiUnfixVertex, square, kPlineFitRound, false, 1},
        {"vertex past the end", kWndMiDeleteVertex, square, kPlineFitBulge, false, 4},
        {"negative vertex", kWndMiReverse, square, kPlineFitBulge, false, -1},
        {"continue a closed polyline", kWndMiContinue, square, kPlineFitBulge, true, 0},
        {"road plan row on a polyline", kWndMiRPlanDelete, square, kPlineFitBulge, false, 1},
        {"continuation of a road plan", kWndMiRPlanContinue, square, kPlineFitBulge, false, 3},
        {"no row", 32120, square, kPlineFitBulge, false, 1},
        {"no row", 32199, square, kPlineFitBulge, false, 1},
    };
    // The polyline command is registered so that a continuation started by mistake would leave an
    // entry in the log.
    AddCmd(*window, CAD_CMD_PLINE, true);
    for (const Case& c : cases) {
        ZvDbPolyline* polyline = Pline(c.points, c.fit, c.closed);
        AimAtVertex(*polyline, c.vertex);
        const size_t records = UndoRecords();
        // Vertex 1 exists in all these shapes, the shortest having two vertices; its value is what
        // the fix and unfix rows would change.
        const double value = polyline->Vertex(1)->value;
        Run(c.id);
        MenuExpectPoints(*polyline, c.points, c.label);
        EXPECT_EQ(polyline->IsPlineClosed(), c.closed) << c.label;
        EXPECT_EQ(polyline->Vertex(1)->value, value) << c.label;
        // The count must be equal, not just the shape: an empty undo step would make the user's
        // next undo appear to do nothing.
        EXPECT_EQ(UndoRecords(), records) << c.label;
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
}

// With this fit the fix row sets the vertex value to 0 and the unfix row sets it to 1, so the
// value tells which of them ran last.
TEST_F(WindowMenuCommands, FixAndRadiusValuesAreUndoneWithTheVertices)
{
    ZvDbPolyline* quad = Pline({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, kPlineFitLinQuad);
    // Written directly, outside undo, as the starting point that the second undo has to reach.
    quad->Vertex(1)->value = 1.0;
    AimAtVertex(*quad, 1);
    Run(kWndMiFixVertex);
    EXPECT_EQ(quad->Vertex(1)->value, 0.0);
    Run(kWndMiUnfixVertex);
    EXPECT_EQ(quad->Vertex(1)->value, 1.0);
    // The value went from 1 to 0 and back to 1. The first undo takes back the unfix and gives 0,
    // the second takes back the fix and gives 1, so the two rows are separate steps.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(quad->Vertex(1)->value, 0.0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(quad->Vertex(1)->value, 1.0);
}

// The value boxes answer "cancelled" here: nothing changes, the values they edit are kept.
TEST_F(WindowMenuCommands, CancelledValueBoxesChangeNothing)
{
    // Two polylines are needed because the fillet and bulge rows are run on a bulge fit and the
    // two radius rows on a rounded one.
    ZvDbPolyline* corner = Pline({{0, 0}, {50, 0}, {50, 50}});
    ZvDbPolyline* round = Pline({{0, 0}, {50, 0}, {50, 50}}, kPlineFitRound);
    // A default radius is set so that a change by the row for the total radius would show.
    round->SetDefaultRadius(2.0);
    const double fillet = apiState().wndFilletRadius;
    wndState().menuBulge = 0.25;
    struct Case {
        ZvDbPolyline* polyline;
        int32_t id;
    };
    // All four rows aim at vertex 1, the only one here with a segment on either side.
    for (const Case c : {Case{corner, kWndMiFillet}, Case{corner, kWndMiBulge}, Case{round, kWndMiRadius},
                         Case{round, kWndMiRadiusTotal}}) {
        AimAtVertex(*c.polyline, 1);
        const size_t records = UndoRecords();
        const std::vector<CGePoint> before = MenuPoints(*c.polyline);
        const double value = c.polyline->Vertex(1)->value;
        Run(c.id);
        MenuExpectPoints(*c.polyline, before, std::to_string(c.id));
        EXPECT_EQ(c.polyline->Vertex(1)->value, value) << c.id;
        // A cancelled box must not leave an empty undo step behind.
        EXPECT_EQ(UndoRecords(), records) << c.id;
    }
    // These values live outside the vertices, in the polyline, the API state and the window state,
    // so the comparison in the loop does not cover them.
    EXPECT_EQ(round->DefaultRadius(), 2.0);
    EXPECT_EQ(apiState().wndFilletRadius, fillet);
    EXPECT_EQ(wndState().menuBulge, 0.25);
    EXPECT_EQ(apiState().wndGripMenuVertex, 0u) << "the fillet's vertex is only named while it runs";
}

// "Continue" reverses at the first vertex inside the undo group the started command adds to.
TEST_F(WindowMenuCommands, ContinueStartsThePolylineCommandInsideOneUndoGroup)
{
    // The field reversed tells whether the points must be turned round before the command starts.
    struct Case {
        int32_t fit;
        int32_t vertex;
        int32_t command;
        bool reversed;
    };
    const std::vector<CGePoint> points{{0, 0}, {50, 0}, {50, 50}};
    // At the last vertex the points are already in the right order, so only vertex 0 calls for a
    // reversal. The fit decides which command is started, the spline fit taking the spline
    // command.
    for (const Case c : {Case{kPlineFitBulge, 2, CAD_CMD_PLINE, false}, Case{kPlineFitBulge, 0, CAD_CMD_PLINE, true},
                         Case{kPlineFitSpline, 0, CAD_CMD_SPLINE, true}}) {
        ZvDbPolyline* polyline = Pline(points, c.fit);
        AimAtVertex(*polyline, c.vertex);
        std::vector<CGePoint> atStart;
        bool groupOpen = false;
        // Both commands are registered for each row, so that starting the wrong one is logged too
        // instead of going unseen.
        for (const int32_t id : {CAD_CMD_PLINE, CAD_CMD_SPLINE}) {
            LoopCmd& command = AddCmd(*window, id, false);
            // The callback looks at the polyline and the undo manager from inside the start. That
            // the group is open can be seen only at this moment, since it is closed again when the
            // row returns. The captured variables belong to this pass of the loop, so the callback
            // is set afresh for each row.
            command.onStart = [&](LoopCmd&) {
                atStart = MenuPoints(*polyline);
                groupOpen = drw.UndoManager().IsOpen();
            };
        }
        // Entries of the previous row would otherwise be taken for the start of this one.
        log.clear();
        Run(kWndMiContinue);
        ASSERT_FALSE(log.empty());
        // A log entry is the word start, the command id and its parameter; the parameter tells the
        // command to go on with the polyline instead of beginning a new one.
        EXPECT_EQ(log.front(), "start " + std::to_string(c.command) + " " + std::to_string(kWndMenuPlineContinue));
        EXPECT_TRUE(groupOpen);
        EXPECT_FALSE(drw.UndoManager().IsOpen());
        MenuExpectPoints(*polyline, c.reversed ? std::vector<CGePoint>{{50, 50}, {50, 0}, {0, 0}} : points, "at start");
        EXPECT_EQ(MenuPoints(*polyline).size(), atStart.size());
        // Only the reversed rows changed the polyline, so only they have an edit to take back.
        if (c.reversed) {
            ASSERT_TRUE(Undo());
            MenuExpectPoints(*polyline, points, "undone");
        }
    }
}

// The rows that start a command go through the command loop with their parameters.
TEST_F(WindowMenuCommands, RowsStartTheirCommandsWithTheirParameters)
{
    // The line runs along +x, so its direction is 0. Both arcs cover the same quarter of one
    // circle: the first goes from (60, 50) to (50, 60), the second, with a negative sweep, from
    // (50, 60) to (60, 50).
    ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
    ZvDbArc* ccw = entAddArc(*model, {50, 50}, 10, 0, kMenuPi / 2);
    ZvDbArc* cw = entAddArc(*model, {50, 50}, 10, kMenuPi / 2, -kMenuPi / 2);
    for (const int32_t id : {CAD_CMD_ARC, CAD_CMD_AKAGRIP, CAD_CMD_BPLACE})
        AddCmd(*window, id, false);
    struct Case {
        const char* label;
        const ZvDbEntity* entity;
        int32_t grip;
        int32_t id;
        int32_t command;
        int32_t param;
        CGePoint from;
        double direction;
    };
    // The direction leads out of the entity at the clicked end. The first arc arrives at (50, 60)
    // heading along -x, which is pi. At its start (60, 50) it sets off upward, so leaving it
    // backward means downward, 3 * pi / 2. For the clockwise arc the two points change roles. The
    // rows for a 90-degree arc add a quarter turn to the line's direction at the end, 0 + pi / 2.
    const std::vector<Case> cases{
        {"extend", line, 0, kWndMiExtend, CAD_CMD_AKAGRIP, kWndMiExtend, {}, 0},
        {"rotate", line, 1, kWndMiRotate, CAD_CMD_AKAGRIP, kWndMiRotate, {}, 0},
        {"arc at the end", line, 2, kWndMiContArc, CAD_CMD_ARC, kWndMenuArcContinue, {30, 10}, 0},
        {"arc at the start", line, 0, kWndMiContArc, CAD_CMD_ARC, kWndMenuArcContinue, {10, 10}, kMenuPi},
        {"arc 90 at the end", line, 2, kWndMiContArc90, CAD_CMD_ARC, kWndMenuArcContinue, {30, 10}, kMenuPi / 2},
        // (end - start) turned by -pi/2.
        {"arc 90 at the start", line, 0, kWndMiContArc90, CAD_CMD_ARC, kWndMenuArcContinue, {10, 10}, 3 * kMenuPi / 2},
        {"counter-clockwise arc at its end", ccw, 2, kWndMiArcContinue, CAD_CMD_ARC, kWndMenuArcContinue, {50, 60},
         kMenuPi},
        {"counter-clockwise arc at its start", ccw, 0, kWndMiArcContinue, CAD_CMD_ARC, kWndMenuArcContinue, {60, 50},
         3 * kMenuPi / 2},
        {"clockwise arc at its end", cw, 2, kWndMiArcContinue, CAD_CMD_ARC, kWndMenuArcContinue, {60, 50},
         3 * kMenuPi / 2},
        {"clockwise arc at its start", cw, 0, kWndMiArcContinue, CAD_CMD_ARC, kWndMenuArcContinue, {50, 60}, kMenuPi},
        {"block place", nullptr, 0, kWndMiBlockPlace, CAD_CMD_BPLACE, 0, {}, 0},
    };
    for (const Case& c : cases) {
        // Placing a block needs no clicked entity, so its row runs with empty targets.
        if (c.entity)
            AimAtGrip(*c.entity, c.grip);
        else
            Targets().Clear();
        window->arcStartPoint = {};
        // No row expects -1, so an angle left from the previous row cannot pass for one that this
        // row has set.
        window->arcStartAngle = -1.0;
        log.clear();
        Run(c.id);
        ASSERT_FALSE(log.empty()) << c.label;
        EXPECT_EQ(log.front(), "start " + std::to_string(c.command) + " " + std::to_string(c.param)) << c.label;
        // The extend, rotate and block rows do not set an arc start, so the point and angle are
        // compared for the arc command only.
        if (c.command == CAD_CMD_ARC) {
            EXPECT_TRUE(MenuNear(window->arcStartPoint, c.from)) << c.label;
            EXPECT_NEAR(window->arcStartAngle, c.direction, kMenuTol) << c.label;
        }
    }
}

// The clicked grip is the fixed point of the turn, and positive angles run counter-clockwise.
TEST_F(WindowMenuCommands, ALineTurnsAboutItsClickedGripAsOneUndoStep)
{
    struct Case {
        int32_t grip;
        int32_t id;
        CGePoint start;
        CGePoint end;
    };
    // About the middle (20, 10) the start lies at (-10, 0); a quarter turn makes that (0, -10), so
    // it lands on (20, 0). About the end (30, 10) the start at (-20, 0) goes to (30, -10). A half
    // turn about the middle swaps the ends. At 45 degrees the length of 20 gives 20 / sqrt(2),
    // which is sqrt(200), on both axes.
    const std::vector<Case> cases{
        {0, kWndMiRotate90, {10, 10}, {10, 30}},
        {1, kWndMiRotate90, {20, 0}, {20, 20}},
        {2, kWndMiRotate90, {30, -10}, {30, 10}},
        {1, kWndMiRotate180, {30, 10}, {10, 10}},
        {0, kWndMiRotate45, {10, 10}, {10 + std::sqrt(200.0), 10 + std::sqrt(200.0)}},
    };
    for (const Case& c : cases) {
        ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
        // The line is selected because grips exist only for selected entities, and the check below
        // needs one.
        model->SelectEnt(*line, true);
        AimAtGrip(*line, c.grip);
        Run(c.id);
        EXPECT_TRUE(MenuNear(line->start, c.start)) << c.grip << " " << c.id;
        EXPECT_TRUE(MenuNear(line->end, c.end)) << c.grip << " " << c.id;
        // The grips were built again where the line lies now.
        const ZvGrip* first = model->Selection().FirstGrip();
        // A missing grip has to stop the test here, as the next check dereferences it.
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(MenuNear(first->base, c.start) || MenuNear(first->position, c.start));
        ASSERT_TRUE(Undo());
        // One undo must bring back both ends, even the one that did not move.
        EXPECT_TRUE(MenuNear(line->start, {10, 10}));
        EXPECT_TRUE(MenuNear(line->end, {30, 10}));
        // Without this the next row's first grip could still belong to this row's line.
        model->Unselect();
    }
}

// Reversing keeps the drawn curve and runs it the other way. Inverting keeps the direction and
// draws the other part of the circle. In both cases the new start is the old end.
TEST_F(WindowMenuCommands, AnArcIsReversedOrTurnedIntoTheRestOfItsCircle)
{
    struct Case {
        int32_t id;
        double start;
        double sweep;
        double startAfter;
        double sweepAfter;
    };
    // The new start angle is start + sweep brought into 0 to 2 * pi: 0.5 + 1.0 = 1.5, and 0.5 -
    // 1.0 = -0.5 becomes 2 * pi - 0.5. Reversing negates the sweep. Inverting keeps its sign and
    // takes the rest of the circle, so 1.0 becomes 2 * pi - 1.0 and -1.0 becomes 1.0 - 2 * pi.
    const std::vector<Case> cases{
        {kWndMiArcReverse, 0.5, 1.0, 1.5, -1.0},
        {kWndMiArcReverse, 0.5, -1.0, 2 * kMenuPi - 0.5, 1.0},
        {kWndMiArcInverse, 0.5, 1.0, 1.5, 2 * kMenuPi - 1.0},
        {kWndMiArcInverse, 0.5, -1.0, 2 * kMenuPi - 0.5, 1.0 - 2 * kMenuPi},
    };
    for (const Case& c : cases) {
        ZvDbArc* arc = entAddArc(*model, {50, 50}, 10, c.start, c.sweep);
        // Both end points are taken before the row runs, as they are computed from the angles that
        // the row changes.
        const CGePoint startPoint = arc->GetStartPoint();
        const CGePoint endPoint = arc->GetEndPoint();
        AimAtGrip(*arc, 1);
        Run(c.id);
        EXPECT_NEAR(arc->startAngle, c.startAfter, kMenuTol) << c.id << " " << c.sweep;
        EXPECT_NEAR(arc->sweep, c.sweepAfter, kMenuTol) << c.id << " " << c.sweep;
        // Both keep the circle and swap the ends.
        EXPECT_TRUE(MenuNear(arc->GetStartPoint(), endPoint));
        EXPECT_TRUE(MenuNear(arc->GetEndPoint(), startPoint));
        ASSERT_TRUE(Undo());
        // The angles are compared with the row's own start values, so a result that differs by a
        // full turn would fail here.
        EXPECT_NEAR(arc->startAngle, c.start, kMenuTol);
        EXPECT_NEAR(arc->sweep, c.sweep, kMenuTol);
    }
}

// The same row runs twice, first cancelled and then confirmed, so the one undo at the end must
// belong to the confirmed run.
TEST_F(WindowMenuCommands, TheArcRadiusDialogsAnswerIsOneUndoStep)
{
    ZvDbArc* arc = entAddArc(*model, {50, 50}, 10, 0, 1);
    std::vector<double> asked;
    bool confirm = false;
    wndDialogs().Register<WndArcRadiusRecord>(kWndArcRadiusDialog, [&](CBaseWnd&, WndArcRadiusRecord& shown) {
        asked.push_back(shown.arc.radius);
        if (!confirm)
            return 0;
        // The answer is written into the record's arc; the drawing's arc is checked only after the
        // row has finished.
        shown.arc.radius = 25.0;
        return kIdOk;
    });
    AimAtGrip(*arc, 1);
    Run(kWndMiArcRadius);
    EXPECT_EQ(arc->radius, 10.0);
    confirm = true;
    Run(kWndMiArcRadius);
    // Being shown 10 both times means that the cancelled dialog left the arc as it was.
    EXPECT_EQ(asked, (std::vector<double>{10.0, 10.0}));
    EXPECT_EQ(arc->radius, 25.0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(arc->radius, 10.0);
}

// Adds road plans to the menu fixture; targets, rows and undo work as they do for polylines.
class WindowMenuRPlan : public WindowMenuCommands {
protected:
    // Update follows the last vertex, so the plan is complete before a row is aimed at it.
    ZvDbRPlan* Plan(const std::vector<CGePoint>& points)
    {
        ZvDbRPlan* plan = annNewRPlan(*model);
        EXPECT_NE(plan, nullptr);
        for (const CGePoint& p : points)
            plan->AddVertex(p, 0, 0, 0);
        plan->Update();
        return plan;
    }
    // Road plan vertices form a linked list, walked from the first record until there is no next
    // one. The points are copied, so the result outlives later edits.
    static std::vector<CGePoint> Points(const ZvDbRPlan& plan)
    {
        std::vector<CGePoint> points;
        for (const ZvRPlanRec* v = plan.FirstVertex(); v; v = v->NextRec())
            points.push_back(v->point);
        return points;
    }
};

// The row needs two things from the menu: the vertex at which the clicked straight begins, and the
// point clicked on it.
TEST_F(WindowMenuRPlan, AVertexGoesOnTheClickedStraightAndComesOutWithOneUndo)
{
    ZvDbRPlan* plan = Plan({{0, 0}, {100, 0}, {100, 100}});
    const std::vector<CGePoint> before = Points(*plan);
    AimAtRPlan(*plan, 1);
    // The point lies on the straight from vertex 1 at (100, 0) to vertex 2 at (100, 100), so the
    // new vertex belongs between them, at index 2.
    Targets().segmentPoint = {100, 40};
    // The flag is separate from the point because any coordinates, (0, 0) too, can be a real
    // click.
    Targets().hasSegmentPoint = true;
    Run(kWndMiRPlanInsert);
    const std::vector<CGePoint> after = Points(*plan);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(MenuNear(after[2], {100, 40}));
    // The inserted vertex becomes the current one, as with polylines.
    EXPECT_EQ(plan->GetCurrentIndex(), 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Points(*plan).size(), before.size());
    // No point recorded, or the last vertex (no straight after it): nothing.
    for (const int32_t vertex : {1, 2}) {
        // The plan is back to three vertices here. Vertex 1 has a straight after it but no
        // recorded point, and vertex 2 has a point but is the last, so each pass lacks one of the
        // two conditions.
        AimAtRPlan(*plan, vertex);
        Targets().hasSegmentPoint = vertex == 2;
        Targets().segmentPoint = {100, 140};
        Run(kWndMiRPlanInsert);
        EXPECT_EQ(Points(*plan).size(), before.size()) << vertex;
    }
}

// The first row changes only which vertex is current, the second removes one until two are left.
TEST_F(WindowMenuRPlan, DeletingKeepsTwoVerticesAndTheCurrentVertexFollowsTheMenu)
{
    ZvDbRPlan* plan = Plan({{0, 0}, {100, 0}, {100, 100}});
    AimAtRPlan(*plan, 2);
    Run(kWndMiRPlanCurVertex);
    EXPECT_EQ(plan->GetCurrentIndex(), 2);
    AimAtRPlan(*plan, 1);
    Run(kWndMiRPlanDelete);
    EXPECT_EQ(plan->VertexCount(), 2);
    // The target still names vertex 1, which exists in the shortened plan; it is the minimum of
    // two vertices that stops the row.
    Run(kWndMiRPlanDelete);
    EXPECT_EQ(plan->VertexCount(), 2) << "a road plan keeps two vertices";
    // One undo gives the third vertex back, so the refused second deletion left no step of its own
    // in front of the first.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(plan->VertexCount(), 3);
}

// The row makes the clicked vertex current, opens the dialog on it and keeps the dialog's change
// as one undo step.
TEST_F(WindowMenuRPlan, TheVertexDialogOpensOnTheVertexMadeCurrent)
{
    ZvDbRPlan* plan = Plan({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    std::vector<WndRPlanVertexRecord> asked;
    // This dialog edits the plan itself through SetCurve instead of handing values back, and it
    // confirms only if the plan accepts the curve.
    wndDialogs().Register<WndRPlanVertexRecord>(kWndRPlanVertexDialog, [&](CBaseWnd&, WndRPlanVertexRecord& r) {
        asked.push_back(r);
        return r.plan->SetCurve(r.vertex, 20, 0, 0) ? kIdOk : 0;
    });
    AimAtRPlan(*plan, 1);
    Run(kWndMiRPlanParams);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].plan, plan);
    // The record points at the plan's own vertex, so the edit goes straight into the drawing.
    EXPECT_EQ(asked[0].vertex, plan->GetVertexAt(1));
    EXPECT_EQ(plan->GetCurrentIndex(), 1);
    EXPECT_EQ(plan->GetVertexAt(1)->radius, 20.0);
    ASSERT_TRUE(Undo());
    // The dialog changes the plan while it is open, so undo can return the radius to 0 only if the
    // old state was kept before that.
    EXPECT_EQ(plan->GetVertexAt(1)->radius, 0.0);
}

// A target deleted since the menu opened, or never set, makes every row do nothing.
TEST_F(WindowMenuCommands, TargetsThatAreGoneDoNothing)
{
    ZvDbPolyline* polyline = Pline({{0, 0}, {50, 0}, {50, 50}});
    ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
    ZvDbRPlan* plan = annNewRPlan(*model);
    plan->AddVertex({0, 0}, 0, 0, 0);
    plan->AddVertex({10, 0}, 0, 0, 0);
    plan->AddVertex({10, 10}, 0, 0, 0);
    plan->Update();
    // These are the commands that the polyline, line and arc rows would start; a start in spite of
    // a missing target would show in the log.
    for (const int32_t id : {CAD_CMD_PLINE, CAD_CMD_SPLINE, CAD_CMD_ARC, CAD_CMD_AKAGRIP})
        AddCmd(*window, id, false);
    // All kinds of target are filled in at once with valid indices, so a row that does nothing is
    // stopped by the deleted mark and not by an unset field.
    const ZvMenuTargets gone{.entity = line->id, .grip = 1, .pline = polyline->id, .plineVertex = 1,
                             .rplan = plan->id, .rplanVertex = 1, .segmentPoint = {5, 0}, .hasSegmentPoint = true};
    // Marking them deleted leaves the objects in memory, so they can still be read after the rows
    // have run.
    for (ZvDbEntity* e : {static_cast<ZvDbEntity*>(polyline), static_cast<ZvDbEntity*>(line),
                          static_cast<ZvDbEntity*>(plan)})
        e->flags |= kEntFlagDeleted;
    // The first pass uses ids of deleted entities, the second no targets at all.
    for (const bool cleared : {false, true}) {
        for (int32_t id = kWndMiFirst; id <= kWndMiLast; ++id) {
            // These rows do not depend on the menu's targets: block placing starts without one,
            // the terrain rows go to a hook, and block editing takes the drawing's current block.
            if (id == kWndMiBlockPlace || (id >= kWndMiTinTriangulate && id <= kWndMiTinSave) || id == kWndMiEditBlock)
                continue;
            // The targets are written again for each id, so a row that cleared or changed them
            // cannot make the following ones pass.
            Targets() = cleared ? ZvMenuTargets{} : gone;
            const size_t records = UndoRecords();
            // The shown block is compared as well, since a row may switch the window to another
            // block without an undo record.
            const ZvDbBlock* shown = window->Block();
            Run(id);
            EXPECT_EQ(UndoRecords(), records) << id;
            EXPECT_EQ(window->Block(), shown) << id;
        }
    }
    EXPECT_TRUE(log.empty()) << log.front();
    MenuExpectPoints(*polyline, {{0, 0}, {50, 0}, {50, 50}}, "deleted polyline");
    EXPECT_TRUE(MenuNear(line->end, {30, 10}));
    EXPECT_EQ(plan->VertexCount(), 3);
}

// These rows hold no terrain logic of their own; each one hands a command id to the hook together
// with the window it was run in.
TEST_F(WindowMenuCommands, TheTerrainRowsGoToTheTerrainModelsCommands)
{
    std::vector<int32_t> run;
    wndHooks().terrainCommand = [&](ZvWindow& w, int32_t command) {
        EXPECT_EQ(&w, window.get());
        run.push_back(command);
        return true;
    };
    // The loop relies on the five row ids being consecutive and in the order of the command list
    // below.
    for (int32_t id = kWndMiTinTriangulate; id <= kWndMiTinSave; ++id)
        Run(id);
    EXPECT_EQ(run, (std::vector<int32_t>{CAD_CMD_TIN_BNDTRANG, CAD_CMD_TIN_BNDDELTR, CAD_CMD_TIN_BNDDELPT,
                                         CAD_CMD_TIN_BNDCLEAR, CAD_CMD_TIN_BNDSAVE}));
    // Without a terrain model nothing is there to run.
    wndHooks().terrainCommand = nullptr;
    // With the hook empty the row must test it before the call, since calling an empty
    // std::function throws.
    Run(kWndMiTinTriangulate);
}

// The block comes from the block table's current entry and not from the menu's targets, so the
// test sets no target.
TEST_F(WindowMenuCommands, TheChosenBlockIsEditedInPlaceButNeverModelSpace)
{
    ZvDbBlock* part = drw.Blocks().AddBlock(u"part");
    ASSERT_NE(part, nullptr);
    entAddLine(*part, {0, 0}, {5, 5});
    // With model space as the current block the row must leave the window where it is.
    drw.Blocks().SetCurrent(model);
    Run(kWndMiEditBlock);
    EXPECT_EQ(window->Block(), model);
    drw.Blocks().SetCurrent(part);
    Run(kWndMiEditBlock);
    EXPECT_EQ(window->Block(), part);
    // The window remembers the block it came from, which is model space here.
    EXPECT_EQ(window->PrevBlock(), model);
}

} // namespace
