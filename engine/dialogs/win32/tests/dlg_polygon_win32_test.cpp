// The Draw Polygon dialog's own window: it shows the record, returns the edited values on OK,
// stays open while a field holds no valid value, and returns nothing on Cancel; a picture of it is
// kept. A timer drives the open dialog.
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/win32/tests/dlg_win32_test_support.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct DlgPolygonDrive {
    HWND dialog = nullptr;
    std::wstring shownSides;
    std::wstring shownRadius;
    bool shownInscribed = false;
    bool shownPickCentre = false;
    // First typed into the sides (refused by OK), then the sides that OK takes.
    const wchar_t* badSides = nullptr;
    const wchar_t* sides = nullptr;
    bool circumscribe = false;
    bool dropCentrePick = false;
    WORD button = IDOK;
    bool stayedOpen = false;
    const char* picture = nullptr;
    bool pictureKept = false;
    int ticks = 0;
    int stage = 0;
};
DlgPolygonDrive* gDlgPolygonDrive = nullptr;

void CALLBACK DlgPolygonTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!gDlgPolygonDrive) {
        KillTimer(nullptr, timer);
        return;
    }
    DlgPolygonDrive& drive = *gDlgPolygonDrive;
    if (++drive.ticks > 150) {
        KillTimer(nullptr, timer);
        PostMessageW(testThreadDialog(0), WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND dialog = testThreadDialog(201);
    if (!dialog || !IsWindowVisible(dialog))
        return;
    drive.dialog = dialog;
    if (drive.stage == 0) {
        wchar_t text[64] = {};
        GetDlgItemTextW(dialog, 201, text, 64);
        drive.shownSides = text;
        GetDlgItemTextW(dialog, 204, text, 64);
        drive.shownRadius = text;
        drive.shownInscribed = IsDlgButtonChecked(dialog, 206) == BST_CHECKED;
        drive.shownPickCentre = IsDlgButtonChecked(dialog, 208) == BST_CHECKED;
        if (drive.picture)
            drive.pictureKept = DlgKeepPicture(dialog, std::filesystem::path(zvWindowShotDir) / drive.picture);
        if (drive.badSides) {
            SetDlgItemTextW(dialog, 201, drive.badSides);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            drive.stage = 1;
            return;
        }
        drive.stage = 2;
    }
    if (drive.stage == 1) {
        // OK with a bad field leaves the dialog open.
        drive.stayedOpen = true;
        drive.stage = 2;
        return;
    }
    KillTimer(nullptr, timer);
    if (drive.sides)
        SetDlgItemTextW(dialog, 201, drive.sides);
    if (drive.circumscribe)
        CheckRadioButton(dialog, 206, 207, 207);
    if (drive.dropCentrePick)
        CheckDlgButton(dialog, 208, BST_UNCHECKED);
    PostMessageW(dialog, WM_COMMAND, drive.button, 0);
}

} // namespace

TEST(DlgPolygonWin32, TheDialogShowsTheRecordAndReturnsItsEditsOnOkOnly)
{
    TestOwnerWindow parent(60, 80, 500, 400);
    auto window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
    const struct {
        const char* name;
        const wchar_t* badSides;
        const wchar_t* sides;
        WORD button;
        intptr_t result;
        int32_t sidesAfter;
        const char* picture;
    } cases[] = {
        {"edited and confirmed", L"2", L"7", IDOK, 1, 7, "dialog_polygon.bmp"},
        {"not a number, then confirmed as shown", L"many", L"5", IDOK, 1, 5, nullptr},
        {"cancelled", nullptr, L"9", IDCANCEL, 0, 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DlgPolygonDrive drive;
        drive.badSides = c.badSides;
        drive.sides = c.sides;
        drive.circumscribe = c.button == IDOK;
        drive.dropCentrePick = c.button == IDOK;
        drive.button = c.button;
        drive.picture = c.picture;
        gDlgPolygonDrive = &drive;
        ASSERT_NE(SetTimer(nullptr, 0, 30, DlgPolygonTick), 0u);
        CmdPolygonParams params;
        params.radius = 2.5;
        const intptr_t result = dlgShowPolygon(*window, params);
        gDlgPolygonDrive = nullptr;
        ASSERT_NE(drive.dialog, nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(drive.shownSides, L"5");
        EXPECT_EQ(drive.shownRadius, L"2.5");
        EXPECT_TRUE(drive.shownInscribed);
        EXPECT_TRUE(drive.shownPickCentre);
        EXPECT_EQ(drive.stayedOpen, c.badSides != nullptr);
        EXPECT_EQ(params.sides, c.sidesAfter);
        EXPECT_EQ(params.inscribed, c.result == 0);
        EXPECT_EQ(params.onScreen[0], c.result == 0);
        EXPECT_TRUE(params.onScreen[1]);
        if (c.picture) {
            EXPECT_TRUE(drive.pictureKept);
        }
    }
}
