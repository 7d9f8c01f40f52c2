// The Input dialog's own window: placed at the client point or centred over the owner, titled,
// showing the prompt and the text, returning what was typed (cut to its length) on OK and nothing
// on Cancel; a picture of it is kept. A timer drives the open dialog.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/win32/tests/dlg_win32_test_support.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// What the timer saw of the dialog and what it does to it.
struct DlgInputDrive {
    HWND dialog = nullptr;
    std::wstring title;
    std::wstring prompt;
    std::wstring shownText;
    RECT placement{};
    const wchar_t* typed = nullptr;
    WORD button = IDOK;
    const char* picture = nullptr;
    bool pictureKept = false;
    int ticks = 0;
};
DlgInputDrive* gDlgInputDrive = nullptr;

void CALLBACK DlgInputTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    DlgInputDrive& drive = *gDlgInputDrive;
    // Should the dialog never be found, Cancel to any dialog of this thread ends the modal loop.
    if (++drive.ticks > 100) {
        KillTimer(nullptr, timer);
        PostMessageW(testThreadDialog(0), WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND dialog = testThreadDialog(102);
    if (!dialog || !IsWindowVisible(dialog))
        return;
    KillTimer(nullptr, timer);
    drive.dialog = dialog;
    wchar_t text[300] = {};
    GetWindowTextW(dialog, text, 300);
    drive.title = text;
    GetDlgItemTextW(dialog, 101, text, 300);
    drive.prompt = text;
    GetDlgItemTextW(dialog, 102, text, 300);
    drive.shownText = text;
    GetWindowRect(dialog, &drive.placement);
    if (drive.typed)
        SetDlgItemTextW(dialog, 102, drive.typed);
    if (drive.picture)
        drive.pictureKept = DlgKeepPicture(dialog, std::filesystem::path(zvWindowShotDir) / drive.picture);
    PostMessageW(dialog, WM_COMMAND, drive.button, 0);
}

struct DlgInputCase {
    const char* name;
    int32_t x;
    int32_t y;
    const wchar_t* typed;
    WORD button;
    intptr_t result;
    std::u16string text;
    const char* picture;
};

} // namespace

TEST(DlgInputWin32, TheInputDialogOpensAtThePointOrCentredAndReturnsWhatWasTypedOnOk)
{
    TestOwnerWindow parent(60, 80, 500, 400);
    auto window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
    const auto view = static_cast<HWND>(window->view);
    ASSERT_TRUE(IsWindow(view));
    const DlgInputCase cases[] = {
        {"typed and confirmed at the point", 30, 40, L"12.75", IDOK, 1, u"12.75", "dialog_input_value.bmp"},
        {"confirmed as shown, centred", -1, -1, nullptr, IDOK, 1, u"2.5", nullptr},
        {"cancelled", 30, 40, L"77", IDCANCEL, 0, u"2.5", nullptr},
        {"longer than it keeps", -1, -1, L"1234567890123", IDOK, 1, u"12345678", nullptr},
    };
    for (const DlgInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        DlgInputDrive drive;
        drive.typed = c.typed;
        drive.button = c.button;
        drive.picture = c.picture;
        gDlgInputDrive = &drive;
        ASSERT_NE(SetTimer(nullptr, 0, 30, DlgInputTick), 0u);
        DlgInputValueData data{c.x, c.y, u"Fillet", u"Input radius", u"2.5", 8};
        const intptr_t result = dlgShowInputValue(*window, data);
        gDlgInputDrive = nullptr;
        ASSERT_NE(drive.dialog, nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(drive.title, L"Fillet");
        EXPECT_EQ(drive.prompt, L"Input radius");
        EXPECT_EQ(drive.shownText, L"2.5");
        const std::u16string text = result ? data.text : u"2.5";
        EXPECT_EQ(text, c.text);
        if (c.x >= 0) {
            POINT at{c.x, c.y};
            ClientToScreen(view, &at);
            EXPECT_EQ(drive.placement.left, at.x);
            EXPECT_EQ(drive.placement.top, at.y);
        } else {
            RECT over{};
            GetWindowRect(view, &over);
            const int middle = (over.left + over.right) / 2;
            EXPECT_LE(std::abs((drive.placement.left + drive.placement.right) / 2 - middle), 1);
            const int centre = (over.top + over.bottom) / 2;
            EXPECT_LE(std::abs((drive.placement.top + drive.placement.bottom) / 2 - centre), 1);
        }
        if (c.picture) {
            EXPECT_TRUE(drive.pictureKept);
        }
    }
}
