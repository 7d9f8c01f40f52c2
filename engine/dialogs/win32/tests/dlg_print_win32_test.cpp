// The Print, Raster Mode and Export to Raster Image dialogs under Wine with no printer installed,
// driven by the timer: texts and values shown, fit and centring, the scale and copies typed, the
// area list ending for a pick, a resolution that is no number refused while the dialog stays
// open, Cancel and Escape; each leaves its picture.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqkeep.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_print.h"
#include "engine/dialogs/dlg_print_layouts.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The dialogs run on a printer set-up marked as having no printer, so the expected paper sizes and
// margins do not depend on the machine. Steps work the controls and copy texts and enabled states
// into locals, and the checks follow once the dialog has returned its result code. The Print and
// export dialogs edit a parameter struct owned by the test, while the raster mode dialog works
// directly on the shared set-up. Where one action has to be handled before the next makes sense,
// the two are put in separate steps.
std::wstring PrnText(HWND dialog, int id)
{
    // wchar_t and char16_t are both 16 bits wide on Windows, so the text can be read through the
    // other type; it is copied into the result before any temporary ends.
    return reinterpret_cast<const wchar_t*>(dlgItemText(dialog, id).c_str());
}

bool PrnEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Selecting by message raises no CBN_SELCHANGE, so the notification is added here. It is posted
// rather than sent, so the step can return before the dialog handles the choice and ends.
void PrnChooseArea(HWND dialog, int index)
{
    HWND list = GetDlgItem(dialog, kDlgPrnAreaId);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kDlgPrnAreaId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

class PrintWin32 : public DlgWin32Test {
protected:
    PrintWin32()
    {
        // No printer: the dialog shows the set-up's own paper, A4 portrait without margins.
        wndPrintInit();
        // Set after the initialisation, so it holds whatever that left in the flag.
        wndPrinterSetup().noPrinter = true;
    }

    // Members are initialised before the constructor's body runs, so this is built from the set-up
    // as it was before noPrinter is changed.
    const YqKeep<ZvPrinterSetup> keptPrinter{wndPrinterSetup()};
};

TEST_F(PrintWin32, ThePrintDialogFitsCentresAndTakesTheTypedScaleAndCopies)
{
    ZvPrintParams params;
    // A drawing of 420 x 297 on paper of 210 x 297 is limited by its width: 210 / 420 = 0.5, shown
    // as 1 to 2. The plot is then 148.5 high, and centring leaves (297 - 148.5) / 2 = 74.25 in Y
    // and 0 in X.
    params.rect = {0, 0, 420, 297};
    params.area = kPrintAreaWindow;
    std::wstring caption, name, paper, printable, margins, scaleP, scaleD, offX, offY, copies;
    bool scaleOnWhileFit = true;
    bool offsetOnWhileCentred = true;
    bool pickOn = false;
    Drive drive;
    drive.find = ByTemplate(kDlgPrintTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            name = PrnText(d, kDlgPrnNameId);
            paper = PrnText(d, kDlgPrnPaperId);
            printable = PrnText(d, kDlgPrnPrintableId);
            margins = PrnText(d, kDlgPrnMarginsId);
            // Fit and centring are on when the dialog opens, so the scale and offset edits cannot
            // be used yet; Pick can, because the area is a window.
            scaleOnWhileFit = PrnEnabled(d, kDlgPrnScalePaperId);
            offsetOnWhileCentred = PrnEnabled(d, kDlgPrnOffsetXId);
            pickOn = PrnEnabled(d, kDlgPrnPickId);
            // Fit on again computes the example's scale.
            SetCheck(d, kDlgPrnFitId, false);
            return true;
        },
        [&](HWND d) {
            SetCheck(d, kDlgPrnFitId, true);
            return true;
        },
        [&](HWND d) {
            scaleP = PrnText(d, kDlgPrnScalePaperId);
            scaleD = PrnText(d, kDlgPrnScaleDrawingId);
            offX = PrnText(d, kDlgPrnOffsetXId);
            offY = PrnText(d, kDlgPrnOffsetYId);
            KeepDialogPicture(d, "print");
            // Fit has to be off before the next step types a scale, since the scale edits are
            // disabled while it is on.
            SetCheck(d, kDlgPrnFitId, false);
            return true;
        },
        [&](HWND d) {
            SetField(d, kDlgPrnScalePaperId, L"3");
            SetField(d, kDlgPrnScaleDrawingId, L"2");
            SetField(d, kDlgPrnCopiesId, L"25");
            copies = PrnText(d, kDlgPrnCopiesId);
            Press(d, kDlgIdOk);
            return true;
        },
    };
    const int32_t result = RunDriven(drive, [&] { return static_cast<int32_t>(dlgPrint(*window, params)); });
    EXPECT_EQ(result, kDlgPrintPrint);
    EXPECT_EQ(caption, L"Print");
    EXPECT_EQ(name, L"");
    EXPECT_EQ(paper, L"210.00 x 297.00 mm,  Portrait");
    EXPECT_EQ(printable, L"210.00 x 297.00 mm");
    EXPECT_EQ(margins, L"L=0.00  T=0.00  R=0.00  B=0.00");
    EXPECT_FALSE(scaleOnWhileFit);
    EXPECT_FALSE(offsetOnWhileCentred);
    EXPECT_TRUE(pickOn);
    EXPECT_EQ(scaleP, L"1");
    EXPECT_EQ(scaleD, L"2");
    EXPECT_EQ(offX, L"0.00");
    EXPECT_EQ(offY, L"74.25");
    EXPECT_EQ(copies, L"25");
    EXPECT_FALSE(params.fitToPaper);
    // 3 on paper to 2 in the drawing is 3 / 2 = 1.5. The plot is then 445.5 high, more than the
    // 297 of the paper, so the centred offset turns negative: (297 - 445.5) / 2 = -74.25.
    EXPECT_DOUBLE_EQ(params.scale, 1.5);
    EXPECT_EQ(params.copies, 25);
    // Centred at the typed scale.
    EXPECT_DOUBLE_EQ(params.offsetY, (297.0 - 1.5 * 297.0) / 2.0);
}

TEST_F(PrintWin32, ThePrintDialogEndsForAPickOfTheWindowAndOnCancelAndEscape)
{
    // Each case makes a single action in its only step, so that action alone has to end the
    // dialog.
    const struct {
        const char* what;
        int step; // 0 the area list's Window, 1 Cancel, 2 Escape, 3 Preview
        intptr_t result;
    } cases[] = {
        {"window chosen", 0, kDlgPrintPick},
        {"cancel", 1, kDlgPrintCancel},
        {"escape", 2, kDlgPrintCancel},
        {"preview", 3, kDlgPrintPreview},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZvPrintParams params;
        int areaItems = 0;
        Drive drive;
        drive.find = ByTemplate(kDlgPrintTemplate);
        drive.steps = {[&](HWND d) {
            areaItems = static_cast<int>(SendDlgItemMessageW(d, kDlgPrnAreaId, CB_GETCOUNT, 0, 0));
            if (c.step == 0)
                PrnChooseArea(d, 2);
            else if (c.step == 1)
                Press(d, kDlgIdCancel);
            else if (c.step == 2)
                PressEscape(d);
            else
                Press(d, kDlgPrnPreviewId);
            return true;
        }};
        const int32_t result = RunDriven(drive, [&] { return static_cast<int32_t>(dlgPrint(*window, params)); });
        EXPECT_EQ(result, c.result);
        // Model space: Display, Extents and Window; the area shown first is Extents.
        EXPECT_EQ(areaItems, 3);
        // The chosen area is written back even though the dialog ended for a pick and not for
        // printing, so the caller finds it there.
        EXPECT_EQ(params.area, c.step == 0 ? kPrintAreaWindow : kPrintAreaExtents);
    }
}

TEST_F(PrintWin32, TheRasterModeDialogEnablesTheFileOnlyWithBothOptions)
{
    // A reference to the shared set-up, so the checks below read what the dialog itself wrote.
    ZvPrinterSetup& setup = wndPrinterSetup();
    setup.rasterPrint = true;
    // Raster printing is on and saving to a file is off, so the name box starts disabled although
    // a name is already stored. Ticking the second option is what enables it.
    setup.saveRasterFile = false;
    setup.rasterFile = u"C:\\raster.bmp";
    bool fileBoxOn = true;
    bool fileBoxOnLater = false;
    std::wstring caption;
    Drive drive;
    drive.find = ByTemplate(kDlgPrintRasterTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            fileBoxOn = PrnEnabled(d, kDlgPrrNameId);
            SetCheck(d, kDlgPrrFileId, true);
            return true;
        },
        [&](HWND d) {
            fileBoxOnLater = PrnEnabled(d, kDlgPrrNameId);
            KeepDialogPicture(d, "print-raster");
            SetField(d, kDlgPrrNameId, L"C:\\out.png");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    const int32_t result = RunDriven(drive, [&] { return dlgPrintRaster(*window) ? 1 : 0; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(caption, L"Printer Raster Mode");
    EXPECT_FALSE(fileBoxOn);
    EXPECT_TRUE(fileBoxOnLater);
    EXPECT_TRUE(setup.saveRasterFile);
    EXPECT_EQ(setup.rasterFile, u"C:\\out.png");

    Drive cancel;
    cancel.find = ByTemplate(kDlgPrintRasterTemplate);
    cancel.steps = {[&](HWND d) {
        // The untick is dropped with the close box: rasterPrint stays true, as the edits reach the
        // set-up only through OK.
        SetCheck(d, kDlgPrrOnId, false);
        PressCloseBox(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(cancel, [&] { return dlgPrintRaster(*window) ? 1 : 0; }), 0);
    EXPECT_TRUE(setup.rasterPrint);
}

TEST_F(PrintWin32, TheRasterExportRefusesAResolutionThatIsNoNumberAndStaysOpen)
{
    ZvRasterParams params;
    params.region = kRasterRegionWindow;
    // 254 x 127 mm is 10 x 5 inches, so 300 dpi gives 3000 x 1500 pixels.
    params.area = {0, 0, 254, 127};
    // The struct keeps dots per mm and the dialog shows dpi, so this value appears as 100.0.
    params.resolution = wndRasterDotsPerMm(100.0);
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring caption, resolution, size, badSize;
    bool openAfterRefusal = false;
    bool pickOn = false;
    Drive drive;
    drive.find = ByTemplate(kDlgRasterTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            resolution = PrnText(d, kDlgBmpResId);
            pickOn = PrnEnabled(d, kDlgBmpPickId);
            SetField(d, kDlgBmpResId, L"300");
            // Read in the same step as the typing: the size text follows the edit at once, without
            // waiting for OK.
            size = PrnText(d, kDlgBmpSizeId);
            SetField(d, kDlgBmpFileId, L"C:\\picture.png");
            KeepDialogPicture(d, "raster-export");
            // Text that is no number counts as 0 in the size line and raises no box there; the one
            // box comes from OK.
            SetField(d, kDlgBmpResId, L"abc");
            badSize = PrnText(d, kDlgBmpSizeId);
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Waits for the refusal to be recorded before correcting the text, so the second OK
            // reads 300 and closes the dialog.
            if (answers.script.Questions().empty())
                return false;
            openAfterRefusal = IsWindow(d) != FALSE;
            SetField(d, kDlgBmpResId, L"300");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    const int32_t result = RunDriven(drive, [&] { return static_cast<int32_t>(dlgRasterExport(*window, params)); });
    EXPECT_EQ(result, kDlgRasterOk);
    EXPECT_EQ(caption, L"Export to Raster Image");
    EXPECT_EQ(resolution, L"100.0");
    EXPECT_TRUE(pickOn);
    EXPECT_EQ(size, L"Size = 3000 x 1500 pixels");
    EXPECT_EQ(badSize, L"Size = 0 x 0 pixels");
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"Not a valid value: Resolution (dpi)");
    // The typed 300 was turned into dots per mm and is turned back here, so it is compared with a
    // tolerance.
    EXPECT_NEAR(wndRasterDpi(params.resolution), 300.0, 1e-9);
    // The name was typed before the refused OK and not again, so it has to survive the refusal.
    EXPECT_EQ(std::u16string(params.fileName.data()), u"C:\\picture.png");
}

TEST_F(PrintWin32, TheRasterExportPicksOnlyForARectangleAndCancels)
{
    ZvRasterParams params;
    bool pickOnForExtents = true;
    Drive drive;
    drive.find = ByTemplate(kDlgRasterTemplate);
    drive.steps = {
        [&](HWND d) {
            pickOnForExtents = PrnEnabled(d, kDlgBmpPickId);
            // CheckRadioButton only moves the mark and notifies nobody; the press that follows is
            // what makes the dialog react to the new region.
            CheckRadioButton(d, kDlgBmpExtentsId, kDlgBmpWindowId, kDlgBmpWindowId);
            Press(d, kDlgBmpWindowId);
            return true;
        },
        [&](HWND d) {
            // Pick becomes enabled once the dialog has handled the choice of Window, so the step
            // comes back until then.
            if (!PrnEnabled(d, kDlgBmpPickId))
                return false;
            Press(d, kDlgBmpPickId);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgRasterExport(*window, params)); }),
              kDlgRasterPick);
    EXPECT_FALSE(pickOnForExtents);
    EXPECT_EQ(params.region, kRasterRegionWindow);
    // The window's resolution was taken on opening and stays for the next.
    EXPECT_GT(params.resolution, 0.0);

    // Runs on the struct left by the pick; Escape has its own result code, distinct from the
    // pick's.
    Drive cancel;
    cancel.find = ByTemplate(kDlgRasterTemplate);
    cancel.steps = {[&](HWND d) {
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(cancel, [&] { return static_cast<int32_t>(dlgRasterExport(*window, params)); }),
              kDlgRasterCancel);
}

} // namespace
