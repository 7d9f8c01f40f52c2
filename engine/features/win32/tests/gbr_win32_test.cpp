// The Gerber layers on Win32: a loaded file painted under the window's drawing (near and, through
// the cached bitmap, zoomed out), the one-bit BMP written through GDI, and the apertures dialog
// driven by the frame's driver; pictures of each are kept in the build folder.
#include "engine/base/yqdib.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/features/gbr_bitmap_dialog.h"
#include "engine/features/gbr_dialogs.h"
#include "engine/features/gbr_layers.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_layout.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Goes up three folders from the test data folder to the Gerber samples. The ".." parts are folded
// in the text alone, so the disk is not looked at here and a missing sample first shows when a
// layer is loaded.
std::u16string Fixture(const char* name)
{
    return (fs::path(zvTestDataDir) / "../../../tests/data/gerber" / name).lexically_normal().u16string();
}

// The view is 400 by 300 pixels over 10 by 7.5 units, the same proportion both ways, so a unit is
// 40 pixels and a pixel 0.025 units. The expected pixels and dot sizes of the tests rest on these
// numbers.
class GbrWin32 : public WndDrawingViewTest {
protected:
    GbrWin32() : WndDrawingViewTest(400, 300, {0.0, 0.0, 10.0, 7.5}) {}
    void SetUp() override
    {
        // A message box would wait for a person: every one is answered and shown in the failure.
        for (int i = 0; i < 4; ++i)
            answers.script.ExpectMessageBox(kIdOk);
        yqLangAddDefaults();
        gbrInstallWindowHooks(wndHooks());
        OpenView(0x000000);
    }
    // Reads the window's copy of its painted bits, so Paint has to run after each change before a
    // colour is asked for. A point outside the bits gives 0xFFFFFFFF, which no 24-bit colour
    // equals, so the comparison fails instead of passing by chance.
    YqColour At(const CGePoint& point) const
    {
        const WndPixel p = window->DrwToPixel(point);
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y).value_or(0xFFFFFFFF);
    }
    // The script answers a question so that the run can go on, but each one asked still fails the
    // test here. The text is narrowed character by character, so only its ASCII part reads right
    // in the failure.
    void TearDown() override
    {
        for (const YqQuestion& q : answers.script.Questions())
            ADD_FAILURE() << "asked: " << std::string(q.text.begin(), q.text.end());
        WndDrawingViewTest::TearDown();
    }
    void KeepView(const char* name)
    {
        // The picture comes from the same bits that At reads, so it shows what the checks saw. A
        // pixel that cannot be read is saved as black.
        EXPECT_TRUE(testSaveBmp(fs::path(zvWindowShotDir) / name, width, height, [this](int x, int y) {
            return static_cast<COLORREF>(wndBitsPixel(window->bitmapInfo, window->bitsCopy, x, y).value_or(0));
        }));
    }
    DialogsShow answers;
    // Declared after the answers it refers to: members are destroyed in reverse order, so the
    // scope ends while they still exist.
    YqAnswersScope answersScope{answers};
};

TEST_F(GbrWin32, ALoadedFileShowsUnderTheDrawingWithItsClearParts)
{
    CGbrLayerSet layers(*window->gerber);
    ASSERT_TRUE(layers.Load(Fixture("regions.gbr"), nullptr));
    // The line keeps clear of the points sampled below. At x = 5 it passes y = 3.5, half a unit or
    // about 20 pixels under the sample at (5, 4).
    entAddLine(*model, {0.5, 6.5}, {9.5, 0.5})->StoreColor(1);
    window->ZoomRect({0.0, 0.0, 10.0, 7.5}, true);
    Paint();
    KeepView("window_gerber_regions.bmp");
    EXPECT_EQ(At({2.0, 2.0}), 0xFFFFFFU) << "the dark region";
    // Clear parts and bare background are both black, so these checks mean something only beside
    // the white one above, which shows that the layer was painted at all.
    EXPECT_EQ(At({5.0, 4.0}), 0x000000U) << "the clear flash";
    EXPECT_EQ(At({3.5, 2.5}), 0x000000U) << "the clear square";
    EXPECT_EQ(At({0.5, 7.0}), 0x000000U) << "outside the region";

    // Zoomed out past the dot size, the cached bitmap stands for the shapes, in their place.
    window->ZoomRect({-20.0, -15.0, 30.0, 22.5}, true);
    // The cached bitmap is used only when a window pixel is larger than the viewer's dot. 50 units
    // over 400 pixels make 0.125 units a pixel, five times the first view; without this check the
    // test could pass on the shapes alone.
    ASSERT_GT(window->View().pixelSize, window->gerber->pixelSize);
    Paint();
    KeepView("window_gerber_cached.bmp");
    EXPECT_EQ(At({2.0, 2.0}), 0xFFFFFFU);
    // These two points lie in the wider view but outside the region, so a bitmap drawn shifted or
    // stretched over the window would show here.
    EXPECT_EQ(At({2.0, 10.0}), 0x000000U);
    EXPECT_EQ(At({20.0, 20.0}), 0x000000U);
}

TEST_F(GbrWin32, TheBitmapIsWrittenWithOneBitAPixel)
{
    CGbrLayerSet layers(*window->gerber);
    ASSERT_TRUE(layers.Load(Fixture("flashes.gbr"), nullptr));
    WndGerberViewer& v = *window->gerber;
    // Ten dots a unit over a rectangle of 12 by 8 units give the 120 by 80 pixels expected below.
    v.resolution = 10.0;
    v.outputRect = {0.0, 0.0, 12.0, 8.0};
    const std::u16string file = (fs::path(zvWindowShotDir) / "gerber_flashes_1bit.bmp").u16string();
    // The copy below writes no ending zero. Clearing the whole buffer first supplies it and leaves
    // nothing of a longer earlier name behind.
    std::fill(v.outputFile.begin(), v.outputFile.end(), u'\0');
    std::copy(file.begin(), file.end(), v.outputFile.begin());
    ASSERT_TRUE(layers.SaveBitmap(*layers.Image(0), nullptr));
    CYqDib dib;
    ASSERT_TRUE(dib.Load(file));
    EXPECT_EQ(dib.Bits(), 1U);
    EXPECT_EQ(dib.Width(), 120U);
    EXPECT_EQ(dib.Height(), 80U);
    // Neither 0 nor 1, so a read that reports success without storing a bit fails the comparison.
    uint8_t bit = 9;
    // The disc at (2, 2) is set; the hole of the disc at (6, 2) is not.
    ASSERT_TRUE(dib.GetPixelBit(20, 20, bit));
    EXPECT_EQ(bit, 1);
    ASSERT_TRUE(dib.GetPixelBit(60, 20, bit));
    EXPECT_EQ(bit, 0);
}

TEST_F(GbrWin32, TheAperturesDialogReopensWhereItWasLeftWithItsSizeAndColumnWidths)
{
    CGbrLayerSet layers(*window->gerber);
    ASSERT_TRUE(layers.Load(Fixture("flashes.gbr"), nullptr));
    // The kept layout outlives the dialog and is shared by the whole program. It is copied here,
    // emptied so that the first opening counts as the very first, and put back at the end.
    const DlgKeptLayout before = dlgSavedLayout(kDlgLayoutApertures);
    dlgSavedLayout(kDlgLayoutApertures) = DlgKeptLayout{};
    const auto open = [&](Drive& drive) {
        drive.find = ByTemplate(kGbrApersTemplate);
        RunDriven(drive, [&] { return static_cast<int32_t>(gbrDlgApertures(*window, *layers.Image(0))); });
    };
    // The grid's right edge and bottom in the client area, to see it follow the size.
    const auto gridGaps = [](HWND d) {
        RECT client{};
        RECT grid{};
        GetClientRect(d, &client);
        GetWindowRect(GetDlgItem(d, kGbrApersGridId), &grid);
        // The grid's rectangle comes in screen coordinates. It is mapped as two points, its
        // opposite corners, so that it can be subtracted from the client rectangle.
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&grid), 2);
        return POINT{client.right - grid.right, client.bottom - grid.bottom};
    };

    // First opening: centred at its start size; then moved, resized and a column widened.
    std::wstring caption;
    // A count no grid can have, so a step that never ran is not taken for an empty grid.
    int rows = -1;
    RECT first{};
    POINT gapsBefore{};
    POINT gapsAfter{};
    Drive drive;
    drive.steps = {[&](HWND d) {
                       caption = Caption(d);
                       rows = GridRowCount(d, kGbrApersGridId);
                       GetWindowRect(d, &first);
                       gapsBefore = gridGaps(d);
                       EXPECT_TRUE(SelectGridRow(d, kGbrApersGridId, 2));
                       KeepDialogPicture(d, "apertures");
                       return true;
                   },
                   [&](HWND d) {
                       // The size message is handled before this call returns, and the dialog fits
                       // its grid in that handler, so the gaps can be measured in the same step.
                       SetWindowPos(d, nullptr, 100, 80, 760, 450, SWP_NOZORDER);
                       ListView_SetColumnWidth(GridList(d, kGbrApersGridId), 1, 150);
                       gapsAfter = gridGaps(d);
                       KeepDialogPicture(d, "apertures-resized");
                       // This opening is left by the close box and the next by OK, so the layout
                       // is shown to be kept both ways.
                       PressCloseBox(d);
                       return true;
                   }};
    open(drive);
    EXPECT_EQ(caption, L"Aperture definitions  (6)");
    EXPECT_EQ(rows, 6);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(first.right - first.left, kGbrApersStartWidth);
    EXPECT_EQ(first.bottom - first.top, kGbrApersStartHeight);
    EXPECT_EQ(first.left, (screenWidth - kGbrApersStartWidth) >> 1);
    EXPECT_EQ(first.top, (screenHeight - kGbrApersStartHeight) >> 1);
    // The window changed size between the two measurements, so equal gaps mean that the grid
    // changed by just as much.
    EXPECT_EQ(gapsAfter.x, gapsBefore.x) << "the grid grows with the width";
    EXPECT_EQ(gapsAfter.y, gapsBefore.y) << "and with the height";
    // A copy, because the second opening writes its own size over the kept layout.
    const DlgKeptLayout left = dlgSavedLayout(kDlgLayoutApertures);
    EXPECT_EQ(left.x, 100);
    EXPECT_EQ(left.y, 80);
    EXPECT_EQ(left.width, 760);
    EXPECT_EQ(left.height, 450);
    EXPECT_EQ(left.columns[0], 60) << "the D-code column's default";
    EXPECT_EQ(left.columns[1], 150);
    EXPECT_EQ(left.columns[9], 60);

    // Reopened: the same place, size and widths; it cannot be made smaller than its least size.
    RECT again{};
    int typeWidth = 0;
    RECT shrunk{};
    Drive reopen;
    reopen.steps = {[&](HWND d) {
        GetWindowRect(d, &again);
        typeWidth = ListView_GetColumnWidth(GridList(d, kGbrApersGridId), 1);
        KeepDialogPicture(d, "apertures-reopened");
        // Asks for less than the least size; the position is ignored. The rectangle is read back
        // at once to see what size the frame really allowed.
        SetWindowPos(d, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(d, &shrunk);
        Press(d, kDlgIdOk);
        return true;
    }};
    open(reopen);
    EXPECT_EQ(again.left, 100);
    EXPECT_EQ(again.top, 80);
    EXPECT_EQ(again.right - again.left, 760);
    EXPECT_EQ(again.bottom - again.top, 450);
    EXPECT_EQ(typeWidth, 150);
    EXPECT_GE(shrunk.right - shrunk.left, kDlgMinWide.width);
    EXPECT_GE(shrunk.bottom - shrunk.top, kDlgMinWide.height);
    // What is kept is the size the window really had, not the 300 asked for.
    EXPECT_EQ(dlgSavedLayout(kDlgLayoutApertures).width, shrunk.right - shrunk.left);
    dlgSavedLayout(kDlgLayoutApertures) = before;
}

TEST_F(GbrWin32, MakeBitmapFollowsTheTypedDotSizeAndWritesTheFile)
{
    CGbrLayerSet layers(*window->gerber);
    ASSERT_TRUE(layers.Load(Fixture("flashes.gbr"), nullptr));
    // With no resolution set, the dialog has to take its first one from the window's zoom, which
    // the check on the opening values relies on.
    window->gerber->resolution = 0.0;
    const std::wstring file = (fs::path(zvWindowShotDir) / "gerber_make_bitmap.bmp").wstring();
    std::error_code ignored;
    // A file left by an earlier run would let the load below pass without anything written. The
    // error code keeps a missing file from throwing.
    fs::remove(fs::path(file), ignored);
    std::wstring opened, typedResolution, size, drawingSize;
    Drive drive;
    drive.find = ByTemplate(kGbrBitmapTemplate);
    drive.steps = {[&](HWND d) {
        opened = Field(d, kGbrBmpResId) + L" " + Field(d, kGbrBmpDotId);
        // Only the dot size is typed; the resolution read next must follow as its inverse, 1 /
        // 0.05 = 20.
        SetField(d, kGbrBmpDotId, L"0.05");
        typedResolution = Field(d, kGbrBmpResId);
        size = Field(d, kGbrBmpSizeId);
        drawingSize = Field(d, kGbrBmpDrawingId);
        SetField(d, kGbrBmpFileId, file.c_str());
        KeepDialogPicture(d, "make_bitmap");
        Press(d, kDlgIdOk);
        return true;
    }};
    const int32_t written = RunDriven(drive, [&] {
        return static_cast<int32_t>(gbrDlgBitmap(*window, *window->gerber, *layers.Image(0)));
    });
    // It opens at one dot a pixel of the window.
    const auto wide = [](const std::u16string& text) { return std::wstring(text.begin(), text.end()); };
    // At 0.025 units a pixel this is 40 dots a unit. Both boxes are compared as text made by the
    // dialog's own number format.
    const double perPixel = 1.0 / window->View().pixelSize;
    EXPECT_EQ(opened, wide(dlgNumberText(perPixel, kGbrBmpDecimals)) + L" " +
                          wide(dlgNumberText(window->View().pixelSize, kGbrBmpDecimals)));
    EXPECT_EQ(typedResolution, L"20.0");
    // A search held to position 0 tests the beginning only, so the numbers that follow are left
    // unchecked.
    EXPECT_EQ(size.rfind(L"Bitmap size = ", 0), 0U) << std::string(size.begin(), size.end());
    EXPECT_EQ(drawingSize.rfind(L"Drawing size = ", 0), 0U);
    EXPECT_EQ(written, 1);
    CYqDib dib;
    ASSERT_TRUE(dib.Load(std::u16string(file.begin(), file.end())));
    EXPECT_EQ(dib.Bits(), 1U);
    // After OK the viewer itself holds the resolution derived from the typed dot size.
    EXPECT_DOUBLE_EQ(window->gerber->resolution, 20.0);
}

} // namespace
