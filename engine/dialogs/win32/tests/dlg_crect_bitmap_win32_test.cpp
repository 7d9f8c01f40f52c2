// The "_CR Bitmap" dialog under Wine, driven by the timer: the proposed file, the clip rectangle's
// size and the bitmap size that follows the typed dot size (a dot size not above 0 leaves it), OK
// writing a one bit a pixel file, Cancel and Escape writing nothing; its picture is kept.
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_crect_bitmap.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Prepares a drawing named site.zvd in an emptied folder, with one selected clip rectangle A5 of
// 20 by 10. The proposed file name, site_CRA5.bmp, is built from those two names. The dot size
// outlives the dialog, so it is set to its first value before and after each test.
class CRectBitmapWin32 : public DlgWin32Test {
protected:
    CRectBitmapWin32()
    {
        annRegisterClasses();
        // A folder of the test's own: the test program's shards run side by side.
        folder = fs::path(::testing::TempDir()) /
                 ("crect_bitmap_win32_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears an earlier run's output, so a bitmap found later was written by this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
        drw.InitNew();
        drw.SetFileName((folder / "site.zvd").u16string());
        model = drw.Blocks().FirstBlock();
        entAddLine(*model, {0, 0}, {100, 100});
        rect = annAddClipRect(*model, {50, 50}, 20, 10, 0.0);
        rect->SetName(u"A5");
        window->SetBlock(model, false);
        // The dialog is given just the window, so the rectangle reaches it through the window's
        // block, where it is selected.
        model->SelectEnt(*rect, true);
        dlgSetCRectBitmapDotSize(kDlgCrbDotSizeFirst);
    }
    ~CRectBitmapWin32() override { dlgSetCRectBitmapDotSize(kDlgCrbDotSizeFirst); }

    fs::path folder;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbClipRect* rect = nullptr;
};

TEST_F(CRectBitmapWin32, TheDialogFollowsTheTypedDotSizeAndOkWritesAOneBitBitmap)
{
    std::wstring caption, file, dot, rectSize, before, after, refused;
    Drive drive;
    drive.find = ByTemplate(kDlgCRectBitmapTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            file = Field(d, kDlgCrbFileId);
            dot = Field(d, kDlgCrbDotId);
            rectSize = Field(d, kDlgCrbRectSizeId);
            before = Field(d, kDlgCrbBitmapSizeId);
            // The typed value is judged in the next step, which expects the bitmap size to read as
            // it did before.
            SetField(d, kDlgCrbDotId, L"0");
            return true;
        },
        [&](HWND d) {
            refused = Field(d, kDlgCrbBitmapSizeId);
            SetField(d, kDlgCrbDotId, L"0.5");
            return true;
        },
        [&](HWND d) {
            after = Field(d, kDlgCrbBitmapSizeId);
            KeepDialogPicture(d, "crbitmap");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    // Answers the message box that follows the writing; its text must name the file.
    answers.script.ExpectMessageBox(kIdOk);
    EXPECT_EQ(RunDriven(drive, [&] { return dlgClipRectBitmap(*window) ? 1 : 0; }), 1);
    EXPECT_EQ(caption, L"ClipRect to bitmap");
    EXPECT_EQ(fs::path(file), folder / "site_CRA5.bmp");
    EXPECT_EQ(dot, L"0.1");
    EXPECT_NE(rectSize.find(L"20"), std::wstring::npos);
    // Size divided by dot size: 20 / 0.1 = 200 and 10 / 0.1 = 100. With the typed 0.5 it becomes
    // 20 / 0.5 = 40 and 10 / 0.5 = 20.
    EXPECT_EQ(before, L"Bitmap size = 200 x 100 pixels");
    EXPECT_EQ(refused, before);
    EXPECT_EQ(after, L"Bitmap size = 40 x 20 pixels");
    // OK keeps the typed dot size beyond the dialog, which is why the fixture has to reset it.
    EXPECT_EQ(dlgCRectBitmapDotSize(), 0.5);
    CYqDib back;
    // Reads the file back from disk. The size and bit checks mean nothing without a loaded bitmap,
    // so a failed load ends the test.
    ASSERT_TRUE(back.Load((folder / "site_CRA5.bmp").u16string()));
    EXPECT_EQ(back.Bits(), 1u);
    EXPECT_EQ(back.Width(), 40u);
    EXPECT_EQ(back.Height(), 20u);
    // Calling back() on an empty list is undefined, so this has to stop the test rather than just
    // report.
    ASSERT_FALSE(answers.script.Questions().empty());
    EXPECT_NE(answers.script.Questions().back().text.find(u"site_CRA5.bmp"), std::u16string::npos);
}

TEST_F(CRectBitmapWin32, CancelEscapeAndTheCloseBoxWriteNothing)
{
    const struct {
        const char* what;
        int how; // 0 Cancel, 1 Escape, 2 the close box
    } cases[] = {{"cancel", 0}, {"escape", 1}, {"close box", 2}};
    // The cases share one fixture. Each must drop the typed 2 and write no file, so the next one
    // starts from the same state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drive drive;
        drive.find = ByTemplate(kDlgCRectBitmapTemplate);
        drive.steps = {[&](HWND d) {
            SetField(d, kDlgCrbDotId, L"2");
            if (c.how == 0)
                Press(d, kDlgIdCancel);
            else if (c.how == 1)
                PressEscape(d);
            else
                PressCloseBox(d);
            return true;
        }};
        EXPECT_EQ(RunDriven(drive, [&] { return dlgClipRectBitmap(*window) ? 1 : 0; }), 0);
        // This is the path OK would have written to, as the test above shows.
        EXPECT_FALSE(fs::exists(folder / "site_CRA5.bmp"));
        EXPECT_EQ(dlgCRectBitmapDotSize(), kDlgCrbDotSizeFirst);
    }
}

} // namespace
