// The needle machine in a drawing window under Wine: a drawing painted once per needle, with
// mirrored needles and with the overlap of a two-needle machine, an emulator frame in mid-run, and
// the emulator's parameters dialog opened by the frame's driver; each kept as a picture.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_pline.h"
#include "engine/features/emu_run.h"
#include "engine/features/ndl_plan.h"
#include "engine/features/ndl_window.h"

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
    KeepPicture("needles_overlap.bmp");
    EXPECT_TRUE(ndlCheckOverlap(*window->GetDrawing()));
    EXPECT_EQ(PixelAt({35, 20}), 0x0000FFu) << "red, as a COLORREF";
}

TEST_F(WindowNeedles, AnEmulatorFrameInMidRun)
{
    const ZVHANDLE square = Polyline({{20, 20}, {120, 20}, {120, 100}, {20, 100}}, true);
    ASSERT_NE(square, 0u);
    zvBlockAddLine(model->Handle(), 30, 30, 110, 90);
    window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
    ASSERT_EQ(zvWndEmulator(handle, CAD_EMUL_START), 1);
    ASSERT_TRUE(window->EmulatorMode());
    window->emuSpeed = 400.0;
    Sleep(600);
    KeepPicture("emulator_frame.bmp");
    const EmuHead& head = window->emuRun->heads.front();
    EXPECT_GT(head.travelled, 0.0);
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
