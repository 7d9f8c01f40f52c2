// The needle machine in a drawing window on the scripted answerer: loading and removing a plan,
// the needle-entity mode, the needle states of the selection, toggles and drags, outer contours,
// joins, the overlap check over the whole drawing, saving contours and the painting per needle;
// references past the cells of a walk and chains deeper than the walks follow.
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/tests/db_blockref_bounds_support.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/features/ndl_icons.h"
#include "engine/features/ndl_nmd.h"
#include "engine/features/ndl_paint.h"
#include "engine/features/ndl_plan.h"
#include "engine/features/ndl_window.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

class NdlWindow : public WindowFixture {
protected:
    NdlWindow()
    {
        annRegisterClasses();
        hooks = dbSetNeedleHooks({});
        io = dbSetNeedlePlanIo({});
        ndlInstallHooks();
        wndInstallOneShotCommands();
        ndlInstallWindowHooks();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
    }
    ~NdlWindow() override
    {
        window.reset();
        dbSetNeedleHooks(hooks);
        dbSetNeedlePlanIo(io);
    }
    ZvDbPolyline* Rect(double x0, double y0, double x1, double y1)
    {
        ZvDbPolyline* p = entAddPolyline(*model, 0, true, nullptr);
        for (const CGePoint pt : {CGePoint{x0, y0}, CGePoint{x1, y0}, CGePoint{x1, y1}, CGePoint{x0, y1}})
            p->AddVertex(pt, 0.0, 0.0, 0.0);
        p->Update();
        return p;
    }
    // A two-needle machine 30 apart with the minimal distance 5.
    void TwoNeedles()
    {
        ZvNeedlePlan& plan = ndlPlanOf(drw);
        ASSERT_TRUE(ndlDefinePlan(plan, 1, 2, 0, 0, 0.0, 30.0));
        plan.bars[0].needles[1].mirror = true;
        plan.minDist = 5.0;
        ndlDeriveTwoNeedle(plan);
    }
    static void SetOffset(ZvDbEntity& e, int32_t bar, int32_t needle, float x, uint8_t state)
    {
        std::array<uint8_t, 12> item{};
        ASSERT_TRUE(e.GetNeedleItem(bar, needle, item));
        std::memcpy(item.data(), &x, sizeof x);
        item[8] = state;
        ASSERT_TRUE(e.SetNeedleItem(bar, needle, item));
    }
    static float Offset(const ZvDbEntity& e, int32_t bar, int32_t needle)
    {
        std::array<uint8_t, 12> item{};
        EXPECT_TRUE(e.GetNeedleItem(bar, needle, item));
        float x = 0.0f;
        std::memcpy(&x, item.data(), sizeof x);
        return x;
    }
    static uint8_t State(const ZvDbEntity& e, int32_t bar, int32_t needle)
    {
        uint8_t s = 9;
        EXPECT_TRUE(e.GetNeedleState(bar, needle, s));
        return s;
    }

    DbNeedleHooks hooks;
    DbNeedlePlanIo io;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(NdlWindow, NdlLoadsAPlanOrSwitchesTheNeedleEntityMode)
{
    const ScratchFolder folder("ndlwnd");
    const std::u16string file = folder.File("m.nmd");
    std::ofstream(folder.Path() / "m.nmd") << "<needle plan>\nBAR 0\nN 0 red MASTER\nN 10 blue\n";
    answers.ExpectDialog(1, [&](void* data) { static_cast<YqFileDialogData*>(data)->fileName = file; });
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_NDL, 0));
    ASSERT_TRUE(dbHasNeedlePlan(drw));
    EXPECT_EQ(answers.Questions().back().text, yqLangText(u"NDL_LOADED"));
    EXPECT_FALSE(window->needle.mode);
    // With a plan it only switches the mode, asking nothing.
    const size_t asked = answers.Questions().size();
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_NDL, 0));
    EXPECT_TRUE(window->needle.mode);
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_NDL, 0));
    EXPECT_FALSE(window->needle.mode);
    EXPECT_EQ(answers.Questions().size(), asked);

    // NDLOFF asks; No keeps the plan, Yes removes it with the entities' needle data.
    ZvDbLine* line = entAddLine(*model, {0, 0}, {10, 0});
    line->InitNeedleData(true);
    answers.ExpectMessageBox(kIdNo);
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_NDLOFF, 0));
    EXPECT_TRUE(dbHasNeedlePlan(drw));
    answers.ExpectMessageBox(kIdYes);
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_NDLOFF, 0));
    EXPECT_FALSE(dbHasNeedlePlan(drw));
    EXPECT_FALSE(line->HasNeedleData());
}

TEST_F(NdlWindow, AFileThatIsNoPlanIsReportedAndACancelLoadsNothing)
{
    const ScratchFolder folder("ndlwnd");
    std::ofstream(folder.Path() / "bad.nmd") << "no header\n";
    answers.ExpectDialog(1, [&](void* data) {
        static_cast<YqFileDialogData*>(data)->fileName = folder.File("bad.nmd");
    });
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_NDL, 0));
    EXPECT_EQ(answers.Questions().back().text, yqLangText(u"NDL_NOTLOADED"));
    answers.ExpectDialog(0);
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_NDL, 0));
    EXPECT_FALSE(dbHasNeedlePlan(drw));
}

TEST_F(NdlWindow, SettingAllNeedlesKeepsTheMasterActive)
{
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 2, 3, 1, 2, 10.0, 5.0));
    ZvDbLine* line = entAddLine(*model, {0, 0}, {10, 0});
    ZvDbLine* other = entAddLine(*model, {0, 5}, {10, 5});
    line->InitNeedleData(true);
    other->InitNeedleData(true);
    model->SelectEnt(*line, true);
    struct Case {
        int32_t command;
        uint8_t others;
    };
    for (const Case c : {Case{kWndCmdNeedleMirror, 2}, Case{kWndCmdNeedlesOff, 0}, Case{kWndCmdNeedlesOn, 1}}) {
        EXPECT_TRUE(window->ExeBuiltinCmd(c.command, 0));
        EXPECT_EQ(State(*line, 1, 2), 1) << c.command;
        EXPECT_EQ(State(*line, 0, 0), c.others) << c.command;
        EXPECT_EQ(State(*line, 1, 1), c.others) << c.command;
        EXPECT_EQ(State(*other, 0, 0), 1) << "an entity not selected keeps its needles";
    }
}

TEST_F(NdlWindow, ToggleCyclesAndTheMasterNeverMirrors)
{
    struct Case {
        uint8_t state;
        bool mirror, master;
        uint8_t next;
    };
    for (const Case c : {Case{0, false, false, 1}, Case{1, false, false, 0}, Case{1, true, false, 2},
                         Case{2, true, false, 0}, Case{1, true, true, 0}, Case{0, true, true, 1}})
        EXPECT_EQ(ndlNextState(c.state, c.mirror, c.master), c.next);

    ZvNeedlePlan& plan = ndlPlanOf(drw);
    ASSERT_TRUE(ndlDefinePlan(plan, 1, 3, 0, 0, 0.0, 10.0));
    plan.bars[0].needles[0].mirror = true;
    plan.bars[0].needles[1].mirror = true;
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 0});
    ZvDbLine* b = entAddLine(*model, {0, 5}, {10, 5});
    a->InitNeedleData(true);
    b->InitNeedleData(true);
    model->SelectEnt(*a, true);
    model->SelectEnt(*b, true);
    b->SetNeedleState(0, 1, 0);
    // The first selected entity's state decides for every selected one.
    std::vector<uint8_t> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ndlToggleNeedle(*model, 0, 1));
        seen.push_back(State(*a, 0, 1));
        EXPECT_EQ(State(*b, 0, 1), seen.back());
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{2, 0, 1}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ndlToggleNeedle(*model, 0, 0));
        seen.push_back(State(*a, 0, 0));
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_FALSE(ndlToggleNeedle(*model, 0, 3));
}

TEST_F(NdlWindow, ADraggedNeedleStaysRightOfTheOneBefore)
{
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 3, 0, 0, 0.0, 10.0));
    ZvDbLine* line = entAddLine(*model, {100, 0}, {110, 0});
    line->InitNeedleData(true);
    model->SelectEnt(*line, true);
    ASSERT_TRUE(ndlMoveNeedle(*model, 0, 2, 95.0));
    EXPECT_EQ(Offset(*line, 0, 2), 11.0f);
    ASSERT_TRUE(ndlMoveNeedle(*model, 0, 2, 140.0));
    EXPECT_EQ(Offset(*line, 0, 2), 40.0f);
    EXPECT_EQ(State(*line, 0, 2), 1);
}

TEST_F(NdlWindow, TheNeedleModeTogglesOnAClickAndDragsWithShift)
{
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 3, 0, 0, 0.0, 10.0));
    ZvDbLine* line = entAddLine(*model, {100, 0}, {110, 0});
    line->InitNeedleData(true);
    model->SelectEnt(*line, true);
    window->ZoomRect({50, -50, 200, 50}, false);
    window->needle.mode = true;
    const auto pressAt = [&](const CGePoint& at, bool shift) {
        CGePoint snapped;
        EXPECT_TRUE(window->SnapPoint(at, snapped, true));
        EXPECT_TRUE(window->OnLButtonDown(snapped, window->DrwToPixel(snapped), shift, false));
        return snapped;
    };
    // A click near the second needle (at 110) switches it off and on again.
    EXPECT_EQ(pressAt({110.2, 0.1}, false).x, 110.0);
    EXPECT_EQ(State(*line, 0, 1), 0);
    pressAt({110.2, 0.1}, false);
    EXPECT_EQ(State(*line, 0, 1), 1);
    // Shift on the third needle drags it; dropped left of the second, it stays 1.0 right of it.
    pressAt({119.9, -0.1}, true);
    EXPECT_TRUE(window->needle.dragging);
    EXPECT_TRUE(window->OnLButtonUp({105, 0}, window->DrwToPixel({105, 0}), false, false));
    EXPECT_FALSE(window->needle.dragging);
    EXPECT_EQ(Offset(*line, 0, 2), 11.0f);
    // Shift on the master drags nothing; away from every needle nothing snaps to one.
    pressAt({100.1, 0.1}, true);
    EXPECT_FALSE(window->needle.dragging);
    CGePoint snapped;
    EXPECT_FALSE(ndlPickNeedle(*window, {140, 20, 141, 21}, snapped));
    EXPECT_FALSE(ndlFindPlan(drw)->currentSet);
}

TEST_F(NdlWindow, ADraggedNeedleStaysOnItsBarAndSnapsToTheNearestCrossingOfAnEntityTheBoxTouches)
{
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 3, 0, 0, 0.0, 10.0));
    ZvDbLine* line = entAddLine(*model, {100, 0}, {110, 0});
    line->InitNeedleData(true);
    model->SelectEnt(*line, true);
    // A post upright at 122.5, a slope crossing the bar line at 123, a post far off at 160 and a
    // hidden post at 121.9 that would be nearest of all.
    entAddLine(*model, {122.5, -5}, {122.5, 5});
    entAddLine(*model, {127, -2}, {119, 2});
    entAddLine(*model, {160, -5}, {160, 5});
    entAddLine(*model, {121.9, -5}, {121.9, 5})->SetHidden(true);
    window->ZoomRect({50, -50, 200, 50}, false);
    window->needle.mode = true;
    struct Case {
        const char* what;
        CGeRect box;
        double x;
    };
    const Case cases[] = {
        {"the post inside the box, nearer than the slope", {121, 0.5, 123, 1.5}, 122.5},
        {"only the slope touched: its crossing lies outside the box", {119.6, 1.2, 120.6, 2.2}, 123.0},
        {"the far post within reach but not touched", {139, 3, 141, 4}, 140.0},
        {"nothing touched", {140, 20, 142, 21}, 141.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGePoint snapped;
        ASSERT_TRUE(window->SnapPoint({119.9, -0.1}, snapped, true));
        ASSERT_TRUE(window->OnLButtonDown(snapped, window->DrwToPixel(snapped), true, false));
        ASSERT_TRUE(window->needle.dragging);
        ASSERT_TRUE(ndlPickNeedle(*window, c.box, snapped));
        EXPECT_DOUBLE_EQ(snapped.x, c.x);
        EXPECT_EQ(snapped.y, 0.0);
        EXPECT_TRUE(window->OnLButtonUp(snapped, window->DrwToPixel(snapped), false, false));
        EXPECT_FLOAT_EQ(Offset(*line, 0, 2), static_cast<float>(c.x - 100.0));
        // Back to the needle's own place for the next drag.
        SetOffset(*line, 0, 2, 20.0f, 1);
    }
}

TEST_F(NdlWindow, TheCursorCirclesACurrentNeedleAndShowsTheDraggedOutlines)
{
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 3, 0, 0, 0.0, 10.0));
    ndlPlanOf(drw).bars[0].needles[2].mirror = true;
    // An L: its first point (100, 0), the foot reaching right to 104.
    ZvDbPolyline* shape = entAddPolyline(*model, 0, false, nullptr);
    for (const CGePoint pt : {CGePoint{100, 0}, CGePoint{100, 8}, CGePoint{104, 8}})
        shape->AddVertex(pt, 0.0, 0.0, 0.0);
    shape->Update();
    shape->InitNeedleData(true);
    model->SelectEnt(*shape, true);
    window->ZoomRect({50, -50, 200, 50}, false);
    window->needle.mode = true;
    constexpr YqColour kCursor = 0x123456;
    // What the cursor's first call draws at a point: ellipses, and the polylines in drawing units.
    struct Drawn {
        std::vector<WndPixelRect> circles;
        std::vector<std::vector<CGePoint>> outlines;
    };
    const auto cursorAt = [&](const CGePoint& at) {
        WndRecordingCanvas canvas;
        window->DrawCursor(canvas, kCursor, at, window->DrwToPixel(at), nullptr, false);
        Drawn drawn;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Ellipse)) {
            EXPECT_EQ(op->pen.colour, kCursor);
            EXPECT_EQ(op->brush.hatch, kWndBrushHollow);
            drawn.circles.push_back(op->rect);
        }
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline)) {
            std::vector<CGePoint> points;
            for (const WndPixel& px : op->points)
                points.push_back(window->PixelToDrw(px.x, px.y));
            drawn.outlines.push_back(points);
        }
        return drawn;
    };
    const auto near = [&](const CGePoint& a, const CGePoint& b) {
        const double tolerance = 2.0 * window->View().pixelSize;
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
    };
    // No needle current: nothing; over the third needle (at 120): a circle 31 pixels across.
    EXPECT_TRUE(cursorAt({130, 0}).circles.empty());
    CGePoint snapped;
    ASSERT_TRUE(window->SnapPoint({120.2, 0.1}, snapped, true));
    const WndPixel centre = window->DrwToPixel(snapped);
    const Drawn over = cursorAt(snapped);
    ASSERT_EQ(over.circles.size(), 1u);
    EXPECT_EQ(over.circles[0].right - over.circles[0].left, kNdlCursorCircle);
    EXPECT_EQ(over.circles[0].bottom - over.circles[0].top, kNdlCursorCircle);
    EXPECT_EQ((over.circles[0].left + over.circles[0].right - 1) / 2, centre.x);
    EXPECT_TRUE(over.outlines.empty());

    struct Case {
        const char* what;
        uint8_t state;
        std::vector<CGePoint> expected; // the outline with the cursor 15 right of the needle
    };
    const Case cases[] = {
        {"working", 1, {{135, 0}, {135, 8}, {139, 8}}},
        {"mirrored", 2, {{135, 0}, {135, 8}, {131, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOffset(*shape, 0, 2, 20.0f, c.state);
        ASSERT_TRUE(window->SnapPoint({120.2, 0.1}, snapped, true));
        ASSERT_TRUE(window->OnLButtonDown(snapped, window->DrwToPixel(snapped), true, false));
        ASSERT_TRUE(window->needle.dragging);
        // The dragged needle keeps to its bar's line wherever the cursor goes.
        ASSERT_TRUE(window->SnapPoint({135.0, 3.0}, snapped, false));
        EXPECT_DOUBLE_EQ(snapped.y, 0.0);
        const Drawn dragged = cursorAt({135.0, 0.0});
        EXPECT_EQ(dragged.circles.size(), 1u);
        ASSERT_EQ(dragged.outlines.size(), 1u);
        ASSERT_EQ(dragged.outlines[0].size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(near(dragged.outlines[0][i], c.expected[i]))
                << i << ": " << dragged.outlines[0][i].x << ", " << dragged.outlines[0][i].y;
        ASSERT_TRUE(window->OnLButtonUp({135.0, 0.0}, window->DrwToPixel({135.0, 0.0}), false, false));
        EXPECT_TRUE(window->needle.outlines.Empty());
        EXPECT_EQ(Offset(*shape, 0, 2), 35.0f);
        SetOffset(*shape, 0, 2, 20.0f, c.state);
    }
    // A needle that is off in every selected entity drags no outline.
    SetOffset(*shape, 0, 2, 20.0f, 0);
    ASSERT_TRUE(window->SnapPoint({120.2, 0.1}, snapped, true));
    ASSERT_TRUE(window->OnLButtonDown(snapped, window->DrwToPixel(snapped), true, false));
    EXPECT_TRUE(cursorAt({135.0, 0.0}).outlines.empty());
    window->OnLButtonUp({135.0, 0.0}, window->DrwToPixel({135.0, 0.0}), false, false);
}

TEST_F(NdlWindow, TheStateImagesTellActiveInactiveAndDifferingNeedles)
{
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 3, 0, 0, 0.0, 10.0));
    ZvNeedlePlan& plan = ndlPlanOf(drw);
    plan.bars[0].needles[0].colour = 0x0000C0;
    plan.bars[0].needles[1].colour = 0x00C000;
    plan.bars[0].needles[2].colour = 0xC00000;
    ZvDbLine* a = entAddLine(*model, {100, 0}, {105, 0});
    ZvDbLine* b = entAddLine(*model, {100, 20}, {105, 20});
    for (ZvDbLine* l : {a, b}) {
        l->InitNeedleData(true);
        model->SelectEnt(*l, true);
    }
    // Needle 0 works in both, needle 1 only in the first, needle 2 in neither.
    SetOffset(*b, 0, 1, 10.0f, 0);
    SetOffset(*a, 0, 2, 20.0f, 0);
    SetOffset(*b, 0, 2, 20.0f, 0);
    window->ZoomRect({50, -50, 200, 50}, false);
    window->needle.mode = true;
    WndRecordingCanvas canvas;
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    // The last pixel painted at a place (the images come after the drawing).
    const auto pixelAt = [&](const WndPixel& at) -> std::optional<YqColour> {
        std::optional<YqColour> found;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Pixel))
            if (op->a.x == at.x && op->a.y == at.y)
                found = op->colour;
        return found;
    };
    struct Case {
        const char* what;
        double x;
        YqColour left; // two pixels left of the centre
        YqColour right; // two pixels right of it
    };
    const Case cases[] = {
        {"active in both", 100, 0x0000C0, 0x0000C0},
        {"active in one", 110, 0x00C000, 0xFFFFFF},
        {"active in none", 120, 0xFFFFFF, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WndPixel centre = window->DrwToPixel({c.x, 0});
        EXPECT_EQ(pixelAt({centre.x - 2, centre.y}), c.left);
        EXPECT_EQ(pixelAt({centre.x + 2, centre.y}), c.right);
        // The black rim at the left and right, the corners left out.
        EXPECT_EQ(pixelAt({centre.x - kNdlIconSize / 2, centre.y}), 0u);
        EXPECT_EQ(pixelAt({centre.x + kNdlIconSize / 2, centre.y}), 0u);
        EXPECT_FALSE(pixelAt({centre.x - kNdlIconSize / 2, centre.y - kNdlIconSize / 2}).has_value());
    }
    // Off in the plan: no image at all.
    plan.bars[0].needles[2].off = true;
    WndRecordingCanvas again;
    window->PaintDrawing(again, kWndPaintModeWindow);
    const WndPixel offCentre = window->DrwToPixel({120, 0});
    for (const WndCanvasOp* op : again.Of(WndCanvasOpKind::Pixel))
        EXPECT_FALSE(std::abs(op->a.x - offCentre.x) <= kNdlIconSize / 2 && std::abs(op->a.y - offCentre.y) <= 1);
}

TEST_F(NdlWindow, AsdfDeletesTheOuterOfATightPairOnly)
{
    struct Case {
        double outer;
        int32_t deleted;
    };
    for (const Case c : {Case{12.0, 1}, Case{40.0, 0}}) {
        model->ClearEntities();
        Rect(0, 0, 10, 10);
        const double d = (c.outer - 10.0) / 2.0;
        Rect(-d, -d, 10 + d, 10 + d);
        answers.ExpectMessageBox(kIdOk);
        window->ExeBuiltinCmd(CAD_CMD_ASDF, 0);
        EXPECT_EQ(model->CountLiveEntities(), 2 - c.deleted) << c.outer;
        EXPECT_EQ(answers.Questions().back().text,
                  wndDelOuterMessage(yqLangText(u"VARGO_DELOUTER"), c.deleted));
    }
}

TEST_F(NdlWindow, JoinAllJoinsTouchingLinesIntoOne)
{
    entAddLine(*model, {0, 0}, {10, 0});
    entAddLine(*model, {10, 0}, {10, 10});
    entAddLine(*model, {50, 50}, {60, 50});
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_JOINALL, 0));
    EXPECT_EQ(model->CountLiveEntities(), 2);
    for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        EXPECT_EQ(e->flags & (kEntFlagMarked | kEntFlagWork2), 0u);
}

TEST_F(NdlWindow, AnOverlapAnywhereInTheDrawingStopsTheExport)
{
    TwoNeedles();
    // Three entities: the overlap sits in the first, the last, or one far off the view.
    for (const int where : {0, 2, 3}) {
        SCOPED_TRACE(where);
        model->ClearEntities();
        std::vector<ZvDbLine*> lines;
        for (int i = 0; i < 3; ++i)
            lines.push_back(entAddLine(*model, {0, 10.0 * i}, {10, 10.0 * i}));
        if (where == 3)
            lines.push_back(entAddLine(*model, {1e6, 1e6}, {1e6 + 10, 1e6}));
        for (ZvDbLine* l : lines)
            l->InitNeedleData(true);
        EXPECT_FALSE(ndlCheckOverlap(drw));
        SetOffset(*lines[static_cast<size_t>(where)], 0, 1, 3.0f, 1);
        EXPECT_TRUE(ndlCheckOverlap(drw));
        EXPECT_EQ(drw.needleOverlap, 1);
        answers.ExpectMessageBox(kIdOk);
        EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_SAVECONT, 1));
        EXPECT_EQ(answers.Questions().back().text, yqLangText(u"NDL_ERR_DIST"));
    }
    // A mirrored second needle that crosses the first overlaps too; mended, the flag clears.
    model->ClearEntities();
    ZvDbLine* line = entAddLine(*model, {0, 0}, {40, 0});
    line->InitNeedleData(true);
    SetOffset(*line, 0, 1, 30.0f, 2);
    // Mirrored about 15, the end at 40 comes to -10, left of the first needle's 40.
    EXPECT_EQ(ndlEntityOverlaps(*line).size(), 1u);
    SetOffset(*line, 0, 1, 30.0f, 1);
    EXPECT_FALSE(ndlCheckOverlap(drw));
    EXPECT_EQ(drw.needleOverlap, 0);
}

TEST_F(NdlWindow, OverlapsInsideABlockReferenceAreWhereTheReferencePutsItsContents)
{
    TwoNeedles();
    ZvDbBlock* inner = drw.Blocks().AddBlock(u"part");
    ASSERT_NE(inner, nullptr);
    ZvDbPolyline* part = entAddPolyline(*inner, 0, false, nullptr);
    part->AddVertex({0, 0}, 0.0, 0.0, 0.0);
    part->AddVertex({10, 0}, 0.0, 0.0, 0.0);
    part->Update();
    inner->UpdateExtents(nullptr);
    // A reference of the part held by another block, so the contents sit two references deep.
    ZvDbBlock* outer = drw.Blocks().AddBlock(u"holder");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->AddBlockRefUniform(inner, {0, 0}, 1.0, 0.0), nullptr);
    outer->UpdateExtents(nullptr);
    struct Case {
        const char* what;
        ZvDbBlock* shown;
        float offset;
        uint8_t state;
        std::vector<double> fromX; // where the overlap segments start, all at y 50
    };
    // Placed at (100, 50), scaled 2, in two columns 40 apart: the part's line runs 100-120 and
    // 140-160. Mirrored about each cell's own first point (axis 115 and 155), only the far ends
    // come left of the first needle; an axis of the whole reference would catch three.
    const Case cases[] = {
        {"shifted too little", inner, 3.0f, 1, {100, 120, 140, 160}},
        {"mirrored", inner, 30.0f, 2, {120, 160}},
        {"far enough", inner, 30.0f, 1, {}},
        {"nested", outer, 3.0f, 1, {100, 120, 140, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->ClearEntities();
        ZvDbBlockRef* ref = model->AddBlockRefUniform(c.shown, {100, 50}, 2.0, 0.0);
        ASSERT_NE(ref, nullptr);
        ref->SetArrayColumns(2);
        ref->SetArrayColDist(40.0);
        ref->Update();
        ref->InitNeedleData(true);
        SetOffset(*ref, 0, 1, c.offset, c.state);
        std::vector<double> fromX;
        for (const NdlOverlap& o : ndlEntityOverlaps(*ref)) {
            EXPECT_DOUBLE_EQ(o.from.y, 50.0);
            EXPECT_DOUBLE_EQ(o.to.y, 50.0);
            fromX.push_back(o.from.x);
        }
        std::sort(fromX.begin(), fromX.end());
        EXPECT_EQ(fromX, c.fromX);
        EXPECT_EQ(ndlCheckOverlap(drw), !c.fromX.empty());

        // The window paints the same segments in red where the reference shows its contents.
        window->ZoomRect({80, 0, 200, 100}, false);
        WndRecordingCanvas canvas;
        window->PaintDrawing(canvas, kWndPaintModeWindow);
        std::vector<int32_t> redFrom;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline))
            if (op->pen.width == 3 && op->pen.colour == kNdlOverlapColour && !op->points.empty())
                redFrom.push_back(op->points.front().x);
        std::sort(redFrom.begin(), redFrom.end());
        std::vector<int32_t> expected;
        for (const double x : c.fromX)
            expected.push_back(window->DrwToPixel({x, 50}).x);
        EXPECT_EQ(redFrom, expected);
    }
}

TEST_F(NdlWindow, SaveContoursToTheListAndThroughTheListToAFile)
{
    entAddLine(*model, {0, 0}, {10, 0});
    const ScratchFolder folder("ndlsave");
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_SAVECONT, 1));
    for (const int32_t param : {0, 2}) {
        const std::u16string file = folder.File(param == 0 ? "direct.txt" : "listed.txt");
        answers.ExpectDialog(1, [&](void* data) { static_cast<YqFileDialogData*>(data)->fileName = file; });
        answers.ExpectMessageBox(kIdOk);
        EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_SAVECONT, param));
        EXPECT_EQ(answers.Questions().back().text, yqFormatPrintf(yqLangText(u"VARGO_SAVED"), {file}));
    }
    const auto read = [&](const char* name) {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::erase(text, '\r');
        return text;
    };
    EXPECT_EQ(read("direct.txt"), read("listed.txt"));
    EXPECT_EQ(read("direct.txt"), "\nSTART CONTOUR\nLINE START 0.0 0.0 0.0 END 10.0 0.0 0.0\nEND CONTOUR\n");
}

TEST_F(NdlWindow, AnEntityIsPaintedOncePerActiveNeedleWithTheOverlapInRed)
{
    TwoNeedles();
    ZvDbLine* line = entAddLine(*model, {0, 0}, {10, 0});
    line->InitNeedleData(true);
    window->ZoomRect({-10, -20, 60, 20}, false);
    // The polylines painted, and how many of them are the red overlap.
    const auto paint = [&] {
        WndRecordingCanvas canvas;
        window->PaintDrawing(canvas, kWndPaintModeWindow);
        std::pair<size_t, size_t> counts{0, 0};
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline)) {
            ++counts.first;
            counts.second += op->pen.width == 3 && op->pen.colour == kNdlOverlapColour ? 1 : 0;
        }
        return counts;
    };
    const auto [polylines, red] = paint();
    EXPECT_GE(polylines, 2u);
    EXPECT_EQ(red, 0u);
    // The second needle off: one path less.
    SetOffset(*line, 0, 1, 30.0f, 0);
    EXPECT_EQ(paint().first, polylines - 1);
    // Too close: the overlap segments in red, three pixels wide.
    SetOffset(*line, 0, 1, 2.0f, 1);
    EXPECT_GT(paint().second, 0u);
}

} // namespace

namespace {

// A polyline from (0, y) to (10, y): a needle shifted by less than the minimal distance overlaps
// it from either end.
void NdlWindowTestStroke(ZvDbBlock& block, double y)
{
    ZvDbPolyline* p = entAddPolyline(block, 0, false, nullptr);
    p->AddVertex({0, y}, 0.0, 0.0, 0.0);
    p->AddVertex({10, y}, 0.0, 0.0, 0.0);
    p->Update();
}

} // namespace

TEST_F(NdlWindow, ArraysPastTheCellsOfAWalkKeepTheOverlapsFoundAndTheirContoursAreNotSaved)
{
    TwoNeedles();
    ZvDbBlockRef* arrays = dbTestAddArraysPastTheCells(*model, [](ZvDbBlock& b) { NdlWindowTestStroke(b, 0.0); });
    ASSERT_NE(arrays, nullptr);
    arrays->InitNeedleData(true);

    // The first cell's overlaps are real ones: the check finds them.
    SetOffset(*arrays, 0, 1, 3.0f, 1);
    EXPECT_EQ(ndlEntityOverlaps(*arrays).size(), 2u);
    EXPECT_TRUE(dbBlockRefWalkFailed());
    EXPECT_TRUE(ndlCheckOverlap(drw));

    // None found: the check passes, and the contours, which cannot be written whole, are refused
    // with the error of a file not written.
    SetOffset(*arrays, 0, 1, 30.0f, 1);
    const ScratchFolder folder("ndlcutsave");
    const std::u16string file = folder.File("contours.txt");
    answers.ExpectDialog(1, [&](void* data) { static_cast<YqFileDialogData*>(data)->fileName = file; });
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_SAVECONT, 0));
    EXPECT_EQ(answers.Questions().back().text, yqLangText(u"VARGO_ERR"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "contours.txt"));
    EXPECT_EQ(drw.needleOverlap, 0);
}

TEST_F(NdlWindow, AChainDeeperThanTheBoundIsCheckedDownToTheBound)
{
    TwoNeedles();
    ZvDbBlockRef* top = dbTestAddChainPastTheBound(*model, [](ZvDbBlock& b, int32_t level) {
        NdlWindowTestStroke(b, 2.0 * level);
    });
    ASSERT_NE(top, nullptr);
    top->InitNeedleData(true);
    SetOffset(*top, 0, 1, 3.0f, 1);
    std::vector<double> levels;
    for (const NdlOverlap& o : ndlEntityOverlaps(*top))
        if (o.from.x == 0.0)
            levels.push_back(o.from.y);
    EXPECT_FALSE(dbBlockRefWalkFailed());
    std::vector<double> expected;
    for (int32_t i = 0; i < kBlockRefNestingMax; ++i)
        expected.push_back(2.0 * i);
    EXPECT_EQ(levels, expected);
}
