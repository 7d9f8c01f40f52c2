// The needle machine in a drawing window under Wine: a drawing painted once per needle, with
// mirrored needles and with the overlap of a two-needle machine, an emulator frame in mid-run, and
// the emulator's parameters dialog opened by the frame's driver; each kept as a picture.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_pline.h"
#include "engine/features/emu_run.h"
#include "engine/features/ndl_plan.h"
#include "engine/features/ndl_window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

class WindowNeedles : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        yqLangAddDefaults();
        keptNeedleHooks = dbSetNeedleHooks({});
        keptPlanIo = dbSetNeedlePlanIo({});
        ndlInstallHooks();
        ndlInstallWindowHooks();
        emuInstallRunHooks();
    }
    void TearDown() override
    {
        WindowFrame::TearDown();
        dbSetNeedleHooks(keptNeedleHooks);
        dbSetNeedlePlanIo(keptPlanIo);
        yqLangInit();
    }
    ZVHANDLE Polyline(std::initializer_list<CGePoint> points, bool closed)
    {
        ZvDbPolyline* p = entAddPolyline(*model, 0, closed, nullptr);
        for (const CGePoint& pt : points)
            p->AddVertex(pt, 0.0, 0.0, 0.0);
        p->Update();
        p->InitNeedleData(true);
        return p->Handle();
    }
    DbNeedleHooks keptNeedleHooks;
    DbNeedlePlanIo keptPlanIo;
};

TEST_F(WindowNeedles, ADrawingIsPaintedOncePerNeedleMirroredWhereAskedAndOverlapsInRed)
{
    // Three needles 40 apart in three colours; the third may work mirrored.
    ASSERT_EQ(zvDrwNdlDefine(drawing, 1, 3, 0, 0, 0.0, 40.0), 1);
    ASSERT_EQ(zvDrwNdlSetColor(drawing, 0, 0, 0xFFFFFF), 1);
    ASSERT_EQ(zvDrwNdlSetColor(drawing, 0, 1, 0xC00000), 1);
    ASSERT_EQ(zvDrwNdlSetColor(drawing, 0, 2, 0x008000), 1);
    ndlPlanOf(*window->GetDrawing()).bars[0].needles[2].mirror = true;
    // An L-shaped contour: mirrored, its foot points the other way.
    const ZVHANDLE shape = Polyline({{10, 20}, {10, 90}, {35, 90}, {35, 70}, {20, 70}, {20, 20}}, true);
    ASSERT_EQ(zvEntNdlPutState(shape, 0, 2, 2), 1);
    window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
    KeepPicture("needles_mirrored.bmp");
    // The second needle's copy 40 to the right, and the mirrored third's foot pointing left.
    const std::optional<uint32_t> background = PixelAt({150, 110});
    ASSERT_TRUE(background.has_value());
    EXPECT_NE(PixelAt({50, 50}), background);
    EXPECT_NE(PixelAt({80, 90}), background);

    // A two-needle machine whose second needle comes within its minimal distance.
    ASSERT_EQ(zvDrwNdlDefine2M(drawing, 30.0, 8.0, 0xC00000), 1);
    ASSERT_EQ(zvDrwNdlSetColor(drawing, 0, 0, 0xFFFFFF), 1);
    const ZVHANDLE first = Polyline({{20, 20}, {50, 20}, {50, 30}, {30, 30}, {30, 60}, {20, 60}}, true);
    const ZVHANDLE second = Polyline({{90, 30}, {120, 30}, {120, 50}}, false);
    ndlPlanOf(*window->GetDrawing()).bars[0].needles[1].mirror = true;
    ndlDeriveTwoNeedle(ndlPlanOf(*window->GetDrawing()));
    // The L mirrored about 35 by the second needle: its corners at x 50 come to x 20, left of the
    // first needle's 50, and the overlap is drawn in red across them.
    ASSERT_EQ(zvEntNdlPutState(first, 0, 1, 2), 1);
    ASSERT_EQ(zvEntNdlPutState(second, 0, 1, 1), 1);
    // A reference to a 20 x 10 rectangle placed at (95, 75): mirrored about its own first point's
    // x + 15, the right side at 115 comes to 105, and the overlap shows where the reference puts it.
    ZvDbBlock* part = window->GetDrawing()->Blocks().AddBlock(u"part");
    ASSERT_NE(part, nullptr);
    ZvDbPolyline* rect = entAddPolyline(*part, 0, true, nullptr);
    for (const CGePoint pt : {CGePoint{0, 0}, CGePoint{20, 0}, CGePoint{20, 10}, CGePoint{0, 10}})
        rect->AddVertex(pt, 0.0, 0.0, 0.0);
    rect->Update();
    part->UpdateExtents(nullptr);
    ZvDbBlockRef* ref = model->AddBlockRefUniform(part, {95, 75}, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    ref->Update();
    ref->InitNeedleData(true);
    ASSERT_EQ(zvEntNdlPutState(ref->Handle(), 0, 1, 2), 1);
    KeepPicture("needles_overlap.bmp");
    EXPECT_TRUE(ndlCheckOverlap(*window->GetDrawing()));
    EXPECT_EQ(PixelAt({35, 20}), 0x0000FFu) << "red, as a COLORREF";
    EXPECT_EQ(PixelAt({110, 75}), 0x0000FFu) << "red inside the reference";
}

TEST_F(WindowNeedles, TheCursorCirclesANeedleAndADragShowsItsOutlinesOverTheStateImages)
{
    // Three needles 40 apart; the third works mirrored, the second is off in the entity.
    ASSERT_EQ(zvDrwNdlDefine(drawing, 1, 3, 0, 0, 0.0, 40.0), 1);
    ASSERT_EQ(zvDrwNdlSetColor(drawing, 0, 0, 0x00C0C0), 1);
    ASSERT_EQ(zvDrwNdlSetColor(drawing, 0, 1, 0xC00000), 1);
    ASSERT_EQ(zvDrwNdlSetColor(drawing, 0, 2, 0x008000), 1);
    ndlPlanOf(*window->GetDrawing()).bars[0].needles[2].mirror = true;
    const ZVHANDLE shape = Polyline({{10, 20}, {10, 70}, {30, 70}, {30, 55}, {20, 55}, {20, 20}}, true);
    ASSERT_EQ(zvEntNdlPutState(shape, 0, 1, 0), 1);
    ASSERT_EQ(zvEntNdlPutState(shape, 0, 2, 2), 1);
    model->SelectEnt(*Entities().back(), true);
    window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
    window->needle.mode = true;
    window->Focus();
    Drain();
    // The real cursor goes where the message says: a move Wine makes up when some window
    // appears or goes under the cursor then lands on the same point.
    const auto mouse = [&](UINT message, WPARAM keys, const CGePoint& at) {
        const WndPixel p = window->DrwToPixel(at);
        POINT screen{p.x, p.y};
        ClientToScreen(View(), &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageW(View(), message, keys, MAKELPARAM(p.x, p.y));
        Drain();
    };
    // Over the third needle (at 90, 20) a circle; Shift and a press there start its drag, and
    // the mirrored outline follows the cursor to 125.
    mouse(WM_MOUSEMOVE, 0, {90.3, 20.3});
    const ZvNeedlePlan& plan = ndlPlanOf(*window->GetDrawing());
    ASSERT_TRUE(plan.currentSet);
    EXPECT_EQ(plan.currentNeedle, 2);
    mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, {90.3, 20.3});
    ASSERT_TRUE(window->needle.dragging);
    mouse(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, {125.0, 20.0});
    UpdateWindow(View());
    Drain();
    const WndPixel cursor = window->DrwToPixel({125.0, 20.0});
    const int width = static_cast<int>(window->View().viewWidth);
    const int height = static_cast<int>(window->View().viewHeight);
    TestCanvas screen(width, height);
    {
        HDC dc = GetDC(View());
        BitBlt(screen.Dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
        ReleaseDC(View(), dc);
    }
    EXPECT_TRUE(screen.SaveBmp(std::filesystem::path(zvWindowShotDir) / "needles_drag.bmp"));
    const COLORREF background = screen.At(width - 3, 3);
    // The circle's rim 15 pixels right of the cursor, and the dragged outline's foot pointing left
    // from 125 (mirrored), at y 70.
    EXPECT_GT(screen.CountOther(background, cursor.x + 13, cursor.y - 2, cursor.x + 18, cursor.y + 3), 0);
    const WndPixel foot = window->DrwToPixel({120.0, 70.0});
    EXPECT_GT(screen.CountOther(background, foot.x - 2, foot.y - 2, foot.x + 3, foot.y + 3), 0);
    mouse(WM_LBUTTONUP, MK_SHIFT, {125.0, 20.0});
    EXPECT_FALSE(window->needle.dragging);
    NdlNeedleRecord moved;
    ASSERT_TRUE(ndlReadNeedleRecord(*Entities().back(), 0, 2, moved));
    EXPECT_NEAR(moved.x, 115.0, 1.0);
    window->needle.mode = false;
}

TEST_F(WindowNeedles, AnEmulatorFrameInMidRun)
{
    const ZVHANDLE square = Polyline({{20, 20}, {120, 20}, {120, 100}, {20, 100}}, true);
    ASSERT_NE(square, 0u);
    // The diagonal drawn with a pen of 2 units (5 pixels here); a small square filled with lines
    // 3 apart at 45 degrees, which the pen draws after its outline.
    zvBlockAddLine(model->Handle(), 30, 30, 110, 90);
    Entities().back()->StoreLineweight(2000);
    ZvDbFilling* lines = window->GetDrawing()->Fillings().Add(u"", kFillLines);
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->SetLine(0, 3.0, std::numbers::pi / 4.0, 0.0));
    lines->relativeAngle = false;
    ASSERT_NE(Polyline({{130, 60}, {155, 60}, {155, 100}, {130, 100}}, true), 0u);
    ZvDbEntity* filled = Entities().back();
    ASSERT_TRUE(filled->SetFilling(lines));
    window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
    ASSERT_EQ(zvWndEmulator(handle, CAD_EMUL_START), 1);
    ASSERT_TRUE(window->EmulatorMode());
    window->emuSpeed = 400.0;
    Sleep(600);
    // The picture is held where the wide diagonal is done and the filling half drawn: the speed
    // all but stopped, the head put past the diagonal.
    EmuHead& head = window->emuRun->heads.front();
    double diagonalDone = 0.0;
    for (const EmuElement& e : head.path)
        if (e.width == 2.0)
            diagonalDone = e.distance;
    window->emuSpeed = 1e-3;
    head.travelled = diagonalDone + 150.0;
    KeepPicture("emulator_frame.bmp");
    EXPECT_GT(head.travelled, diagonalDone);
    // The fill lines: drawn slanting moves within the small square.
    size_t fillLines = 0;
    double widest = 0.0;
    const auto inFilled = [](const CGePoint& p) {
        return p.x >= 129.99 && p.x <= 155.01 && p.y >= 59.99 && p.y <= 100.01;
    };
    for (size_t i = 1; i < head.path.size(); ++i) {
        const EmuElement& e = head.path[i];
        const CGePoint& from = head.path[i - 1].point;
        widest = std::max(widest, e.width);
        const bool slanting = std::abs(e.point.x - from.x) > 0.5 && std::abs(e.point.y - from.y) > 0.5;
        fillLines += e.lowered && slanting && inFilled(from) && inFilled(e.point) ? 1 : 0;
    }
    EXPECT_EQ(widest, 2.0);
    EXPECT_GT(fillLines, 5u);
    EXPECT_EQ(zvWndEmulator(handle, CAD_EMUL_STOP), 1);
    EXPECT_FALSE(window->EmulatorMode());
    EXPECT_EQ(zvWndEmulator(handle, 7), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

TEST_F(WindowNeedles, TheParametersDialogShowsAndTakesWhatIsTyped)
{
    zvBlockAddLine(model->Handle(), 30, 40, 110, 90);
    window->emuSpeed = 100.0;
    DialogsShow shown;
    YqAnswersScope scope(shown);
    std::wstring speedShown;
    std::wstring xAfterFirst;
    Drive drive;
    drive.find = ByTemplate(kDlgEmuParamsTemplate);
    drive.steps = {[&](HWND d) {
                       speedShown = Field(d, kDlgEmuSpeedId);
                       KeepDialogPicture(d, "emulator_params");
                       Press(d, kDlgEmuFirstId);
                       return true;
                   },
                   [&](HWND d) {
                       xAfterFirst = Field(d, kDlgEmuXId);
                       SetField(d, kDlgEmuYId, L"7.5");
                       SetField(d, kDlgEmuSpeedId, L"250");
                       Press(d, IDOK);
                       return true;
                   }};
    EXPECT_EQ(RunDriven(drive, [&] { return zvWndEmulator(handle, CAD_EMUL_PARAMS); }), 1);
    EXPECT_EQ(speedShown, L"100.0");
    EXPECT_EQ(xAfterFirst, L"30.0");
    EXPECT_EQ(window->emuSpeed, 250.0);
    EXPECT_EQ(window->GetDrawing()->jumpLineBaseX, 30.0);
    EXPECT_EQ(window->GetDrawing()->jumpLineBaseY, 7.5);
}

} // namespace
