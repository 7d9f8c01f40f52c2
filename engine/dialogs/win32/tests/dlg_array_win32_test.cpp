// The array dialogs' own windows, driven by a timer: the record shown in the fields, refused
// fields answered with the error box while the dialog stays open, the buttons that act at once,
// the method enabling its fields, the pick buttons, the close box, the place kept between
// openings, and a picture of each dialog.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/dialogs/dlg_array.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Message boxes from the script; dialogs show themselves.
class DialogsShow final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override
    {
        return script.AskMessageBox(owner, text, caption, style);
    }
    int32_t AskPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y) override
    {
        return script.AskPopupMenu(owner, items, x, y);
    }
    std::optional<intptr_t> AskDialog(std::u16string_view, void*, intptr_t) override { return std::nullopt; }

    CYqScriptedAnswers script;
};

// Each tick runs the next step once the dialog is there; a step answers false to wait a tick.
struct Drive {
    int dialogControl = 0;
    std::vector<std::function<bool(HWND)>> steps;
    size_t next = 0;
    int ticks = 0;
    // A step that pumps messages must not run again from its own tick.
    bool inStep = false;
};
Drive* gDrive = nullptr;

void CALLBACK DriveTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    Drive& drive = *gDrive;
    if (drive.inStep)
        return;
    // Should the dialog never be found or a step never be done, Cancel ends the modal loop.
    if (++drive.ticks > 200 || drive.next >= drive.steps.size()) {
        KillTimer(nullptr, timer);
        if (HWND stuck = testThreadDialog(0))
            PostMessageW(stuck, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // A dialog is shown once its modal loop runs; steps wait for that, so its picture is taken.
    HWND dialog = testThreadDialog(drive.dialogControl);
    if (!dialog || !IsWindowVisible(dialog))
        return;
    drive.inStep = true;
    if (drive.steps[drive.next](dialog))
        ++drive.next;
    drive.inStep = false;
    if (drive.next >= drive.steps.size())
        KillTimer(nullptr, timer);
}

std::wstring Field(HWND dialog, int id)
{
    wchar_t text[100] = {};
    GetDlgItemTextW(dialog, id, text, 100);
    return text;
}

// The dialog as it shows on the screen, kept as a picture.
void KeepPicture(HWND dialog, const char* name)
{
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpMessages();
    RECT r{};
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    TestCanvas canvas(width, height);
    ASSERT_TRUE(canvas.Ok());
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.Dc(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / name));
    // Something was drawn: not one colour all over.
    EXPECT_GT(canvas.CountOther(canvas.At(width / 2, height - 3), 0, 0, width, height), 100);
}

void Press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class ArrayDialogsWin32 : public ::testing::Test {
protected:
    ArrayDialogsWin32()
    {
        yqLangAddDefaults();
        drw.InitNew();
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
        window->SetBlock(drw.Blocks().FirstBlock(), false);
    }
    ~ArrayDialogsWin32() override { yqLangInit(); }
    int32_t Run(Drive& drive, const std::function<int32_t()>& open)
    {
        gDrive = &drive;
        EXPECT_NE(SetTimer(nullptr, 0, 30, DriveTick), 0u);
        const int32_t answer = open();
        gDrive = nullptr;
        EXPECT_EQ(drive.next, drive.steps.size());
        return answer;
    }

    TestOwnerWindow parent{60, 80, 500, 400};
    ZvDbDrawing drw;
    std::unique_ptr<ZvWindow> window;
    DialogsShow answers;
    YqAnswersScope scope{answers};
};

TEST_F(ArrayDialogsWin32, TheArrayDialogRefusesAnArrayPastTheBoundThenTakesTheMendedFields)
{
    ZvArrayParams p;
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring shownColumns, shownSpacing;
    bool firstChecked = false;
    bool stayedOpen = false;
    Drive drive;
    drive.dialogControl = 113;
    drive.steps = {
        [&](HWND d) {
            shownColumns = Field(d, 103);
            shownSpacing = Field(d, 108);
            firstChecked = IsDlgButtonChecked(d, 121) == BST_CHECKED;
            KeepPicture(d, "dialog_array.bmp");
            SetDlgItemTextW(d, 103, L"1000");
            SetDlgItemTextW(d, 105, L"1000");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            // The error box was answered and the dialog is still there.
            if (answers.script.Questions().empty())
                return false;
            stayedOpen = IsWindow(d) != FALSE;
            SetDlgItemTextW(d, 103, L"3");
            SetDlgItemTextW(d, 105, L"2");
            SetDlgItemTextW(d, 110, L"-7.5");
            SendDlgItemMessageW(d, 125, BM_CLICK, 0, 0);
            SendDlgItemMessageW(d, 115, BM_CLICK, 0, 0);
            Press(d, IDOK);
            return true;
        },
    };
    EXPECT_EQ(Run(drive, [&] { return dlgArray(*window, p); }), kIdOk);
    EXPECT_EQ(shownColumns, L"2");
    EXPECT_EQ(shownSpacing, L"1.0");
    EXPECT_TRUE(firstChecked);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].style, kMbOk | kMbIconError);
    EXPECT_EQ(p.columns, 3);
    EXPECT_EQ(p.rows, 2);
    EXPECT_EQ(p.rowSpacing, -7.5);
    EXPECT_EQ(p.order, kArrayColumnsSerpentine);
    EXPECT_FALSE(p.rotateItems);

    // The angle's pick button reads the fields; the close box reads nothing.
    Drive pick;
    pick.dialogControl = 113;
    pick.steps = {[](HWND d) {
        SetDlgItemTextW(d, 113, L"45");
        Press(d, 114);
        return true;
    }};
    EXPECT_EQ(Run(pick, [&] { return dlgArray(*window, p); }), kDlgArrayPickAngle);
    EXPECT_NEAR(p.angle, std::numbers::pi / 4, 1e-12);
    Drive close;
    close.dialogControl = 113;
    close.steps = {[](HWND d) {
        SetDlgItemTextW(d, 103, L"9");
        PostMessageW(d, WM_CLOSE, 0, 0);
        return true;
    }};
    EXPECT_EQ(Run(close, [&] { return dlgArray(*window, p); }), 0);
    EXPECT_EQ(p.columns, 3);
}

TEST_F(ArrayDialogsWin32, TheCircArrayDialogEnablesByMethodPicksAndReopensWhereItWasLeft)
{
    ZvArrayParams p;
    p.objectPoint = {12.5, -3};
    bool itemsEnabled = false, stepEnabled = true, itemsAfter = true, stepAfter = false;
    std::wstring shownX, shownFill;
    RECT movedTo{};
    Drive drive;
    drive.dialogControl = 129;
    drive.steps = {[&](HWND d) {
        shownX = Field(d, 103);
        shownFill = Field(d, 126);
        itemsEnabled = IsWindowEnabled(GetDlgItem(d, 124)) != FALSE;
        stepEnabled = IsWindowEnabled(GetDlgItem(d, 129)) != FALSE;
        KeepPicture(d, "dialog_polar_array.bmp");
        SendDlgItemMessageW(d, 122, CB_SETCURSEL, 2, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(122, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 122)));
        itemsAfter = IsWindowEnabled(GetDlgItem(d, 124)) != FALSE;
        stepAfter = IsWindowEnabled(GetDlgItem(d, 129)) != FALSE;
        SetDlgItemTextW(d, 109, L"4");
        SetDlgItemTextW(d, 129, L"30");
        SendDlgItemMessageW(d, 131, BM_CLICK, 0, 0);
        SetWindowPos(d, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(d, &movedTo);
        Press(d, 112);
        return true;
    }};
    EXPECT_EQ(Run(drive, [&] { return dlgPolarArray(*window, p); }), kDlgArrayPickCentre);
    EXPECT_EQ(shownX, L"12.5");
    EXPECT_EQ(shownFill, L"360.00");
    EXPECT_TRUE(itemsEnabled);
    EXPECT_FALSE(stepEnabled);
    EXPECT_FALSE(itemsAfter);
    EXPECT_TRUE(stepAfter);
    EXPECT_EQ(p.method, kPolarFillAndStep);
    EXPECT_TRUE(p.clockwise);
    EXPECT_EQ(p.centre.x, 4.0);
    EXPECT_NEAR(p.stepAngle, std::numbers::pi / 6, 1e-12);

    // Opened again after the pick: where it was left, showing the picked values; Cancel.
    RECT reopened{};
    std::wstring shownCentre;
    Drive again;
    again.dialogControl = 129;
    again.steps = {[&](HWND d) {
        GetWindowRect(d, &reopened);
        shownCentre = Field(d, 109);
        Press(d, IDCANCEL);
        return true;
    }};
    EXPECT_EQ(Run(again, [&] { return dlgPolarArray(*window, p); }), kIdCancel);
    EXPECT_EQ(reopened.left, movedTo.left);
    EXPECT_EQ(reopened.top, movedTo.top);
    EXPECT_EQ(shownCentre, L"4.0");
}

} // namespace
