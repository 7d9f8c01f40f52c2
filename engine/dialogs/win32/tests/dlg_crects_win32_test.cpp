// The Divide dialog under Wine, driven by the timer: the cell sizes follow the typed counts, a
// count outside 1 to 100 leaves the one before, OK divides the block's extents and keeps the
// settings, Cancel changes nothing; its picture is kept.
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DivideWin32 : public DlgWin32Test {
protected:
    DivideWin32()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        entAddLine(*model, {0, 0}, {300, 100});
        annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
        model->UpdateExtents();
        window->SetBlock(model, false);
        dlgDivideSettings() = {};
    }
    int32_t Live() const
    {
        int32_t n = 0;
        for (const ZvDbClipRect* r = annGetFirstClipRect(*model); r; r = r->GetNext())
            ++n;
        return n;
    }

    const YqKeep<DlgDivideSettings> kept{dlgDivideSettings()};
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

TEST_F(DivideWin32, TheCellSizesFollowTheCountsAndOkDividesTheExtents)
{
    std::wstring caption, firstWidth, width, height, refusedWidth;
    Drive drive;
    drive.find = ByTemplate(kDlgDivideTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            firstWidth = Field(d, kDlgDivWidthId);
            SetField(d, kDlgDivColumnsId, L"3");
            return true;
        },
        [&](HWND d) {
            width = Field(d, kDlgDivWidthId);
            height = Field(d, kDlgDivHeightId);
            SetField(d, kDlgDivRowsId, L"101");
            return true;
        },
        [&](HWND d) {
            refusedWidth = Field(d, kDlgDivHeightId);
            KeepDialogPicture(d, "divide");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgDivide(*window); }), 6);
    EXPECT_EQ(caption, L"Divide...");
    EXPECT_EQ(firstWidth.substr(0, 12), L"Width  = 150");
    EXPECT_EQ(width.substr(0, 12), L"Width  = 100");
    EXPECT_EQ(height.substr(0, 11), L"Height = 50");
    EXPECT_EQ(refusedWidth, height);
    EXPECT_EQ(dlgDivideSettings().columns, 3);
    EXPECT_EQ(dlgDivideSettings().rows, 2);
    EXPECT_EQ(Live(), 6);
}

TEST_F(DivideWin32, CancelAndEscapeChangeNothing)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "cancel");
        Drive drive;
        drive.find = ByTemplate(kDlgDivideTemplate);
        drive.steps = {[&](HWND d) {
            SetField(d, kDlgDivColumnsId, L"5");
            if (escape)
                PressEscape(d);
            else
                Press(d, kDlgIdCancel);
            return true;
        }};
        EXPECT_EQ(RunDriven(drive, [&] { return dlgDivide(*window); }), 0);
        EXPECT_EQ(dlgDivideSettings().columns, 2);
        EXPECT_EQ(Live(), 1);
    }
}

TEST_F(DivideWin32, TheEditDialogRefusesAWidthThatIsNoNumberAndTakesTheTypedValues)
{
    CRectRow row{3, u"A5", {10, 20}, 30, 40, 0.0};
    std::wstring caption, name, width;
    bool stayedOpen = false;
    Drive drive;
    drive.find = ByTemplate(kDlgEditCRectTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            name = Field(d, kDlgEcrNameId);
            width = Field(d, kDlgEcrWidthId);
            KeepDialogPicture(d, "editcrect");
            SetField(d, kDlgEcrWidthId, L"wide");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            stayedOpen = IsWindow(d) != FALSE;
            SetField(d, kDlgEcrWidthId, L"12.5");
            SetField(d, kDlgEcrNameId, L"B6");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    answers.script.ExpectMessageBox(kIdOk);
    EXPECT_EQ(RunDriven(drive, [&] { return dlgEditClipRect(*window, row) ? 1 : 0; }), 1);
    EXPECT_EQ(caption, L"Clipping Rectangle");
    EXPECT_EQ(name, L"A5");
    EXPECT_EQ(width.substr(0, 2), L"30");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(row.name, u"B6");
    EXPECT_DOUBLE_EQ(row.width, 12.5);
    EXPECT_DOUBLE_EQ(row.height, 40.0);
    EXPECT_EQ(answers.script.PendingAnswers(), 0u);
    // The rectangle itself changes only when the manager applies the rows.
    EXPECT_EQ(annGetFirstClipRect(*model)->Width(), 10.0);
}

} // namespace
