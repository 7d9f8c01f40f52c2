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

} // namespace
