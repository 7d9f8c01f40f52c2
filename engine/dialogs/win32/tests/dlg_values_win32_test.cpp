// The dialogs' own windows: the Input dialog placed at the client point or centred over the
// owner, the Value dialog at the client point, each titled, showing its prompt and text, returning
// what was typed (cut to its length) on OK and nothing on Cancel, with a picture of the Input
// dialog kept; the magnifier parameters shown and returned edited. A timer drives each open dialog.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/win32/tests/dlg_win32_test_support.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// What the timer saw of the dialog and what it does to it.
struct DlgValueDrive {
    // The edit box that tells the dialog apart.
    int editId = 101;
    // Null until the dialog is first seen. It also marks that the readings and the typing are
    // done, so later ticks skip them, and a test that finds it still null knows the timer gave up.
    HWND dialog = nullptr;
    std::wstring title;
    std::wstring prompt;
    std::wstring shownText;
    // In screen coordinates, as GetWindowRect gives them, so the tests convert their client points
    // before comparing.
    RECT placement{};
    // Null leaves the text as the dialog showed it.
    const wchar_t* typed = nullptr;
    WORD button = IDOK;
    // The file the dialog's picture goes to, when one is kept.
    const char* picture = nullptr;
    bool pictureKept = false;
    int waited = 0;
    // Counts all ticks, including those before the dialog appears, and so bounds the wait: 100
    // ticks of 30 ms are about three seconds.
    int ticks = 0;
};
// The tick that first sees the dialog counts as the first, so the picture is taken five ticks
// later, about 150 ms at the 30 ms the tests use.
constexpr int kDlgPictureTicks = 6;
// A timer procedure gets no pointer of its own, so the running case is reached through this
// global. It must be set before the timer starts, as the tick uses it unchecked.
DlgValueDrive* gDlgValueDrive = nullptr;

// Runs on the test's own thread, dispatched by the modal loop of the open dialog, so the test and
// the tick share the drive without locking.
void CALLBACK DlgValueTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    DlgValueDrive& drive = *gDlgValueDrive;
    // Should the dialog never be found, Cancel to any dialog of this thread ends the modal loop.
    if (++drive.ticks > 100) {
        KillTimer(nullptr, timer);
        PostMessageW(testThreadDialog(0), WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND dialog = testThreadDialog(drive.editId);
    // Not there or not visible yet: the timer keeps running and the next tick tries again.
    if (!dialog || !IsWindowVisible(dialog))
        return;
    // First sight: what it shows, then the typed text.
    if (!drive.dialog) {
        drive.dialog = dialog;
        wchar_t text[300] = {};
        GetWindowTextW(dialog, text, 300);
        drive.title = text;
        // In the Input dialog 101 is the prompt and 102 the edit box. In the Value dialog 101 is
        // the edit box itself, so there the prompt merely repeats the shown text.
        GetDlgItemTextW(dialog, 101, text, 300);
        drive.prompt = text;
        GetDlgItemTextW(dialog, drive.editId, text, 300);
        drive.shownText = text;
        GetWindowRect(dialog, &drive.placement);
        // Text set this way is not held to an edit control's typing limit, so an overlong string
        // reaches the box whole and the cut has to come from the dialog's handling of it.
        if (drive.typed)
            SetDlgItemTextW(dialog, drive.editId, drive.typed);
    }
    // A picture waits some ticks, so that the dialog's controls have reached the screen.
    if (drive.picture && ++drive.waited < kDlgPictureTicks)
        return;
    // Stopped before the button is pressed, so that no further tick can reach the drive once the
    // dialog has closed and the test has moved on.
    KillTimer(nullptr, timer);
    if (drive.picture)
        drive.pictureKept = DlgKeepPicture(dialog, std::filesystem::path(zvWindowShotDir) / drive.picture);
    // Posted, not sent: the callback returns first and the dialog closes from its own loop.
    PostMessageW(dialog, WM_COMMAND, drive.button, 0);
}

struct DlgValueCase {
    const char* name;
    const wchar_t* typed;
    WORD button;
    intptr_t result;
    std::u16string text;
};

} // namespace

TEST(DlgValuesWin32, TheValueDialogOpensAtThePointAndReturnsWhatWasTypedOnOk)
{
    TestOwnerWindow parent(60, 80, 500, 400);
    auto window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
    const auto view = static_cast<HWND>(window->view);
    ASSERT_TRUE(IsWindow(view));
    // The cases keep a bare pointer into this string, so it must outlive them. The cast in the
    // table works because wchar_t is 16 bits wide on Windows.
    const std::u16string longText(300, u'9');
    const DlgValueCase cases[] = {
        {"typed and confirmed", L"@10<90", IDOK, 1, u"@10<90"},
        {"confirmed as shown", nullptr, IDOK, 1, u"25,40"},
        {"cancelled", L"77", IDCANCEL, 0, u"25,40"},
        {"longer than the box holds", reinterpret_cast<const wchar_t*>(longText.c_str()), IDOK, 1,
         std::u16string(kWndTypedValueMax, u'9')},
    };
    for (const DlgValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        DlgValueDrive drive;
        drive.typed = c.typed;
        drive.button = c.button;
        gDlgValueDrive = &drive;
        // Zero means no timer. The test must stop there, because the modal dialog would otherwise
        // open with nothing to close it.
        ASSERT_NE(SetTimer(nullptr, 0, 30, DlgValueTick), 0u);
        DlgTypedValueData data{30, 40, u"Length", u"25,40"};
        const intptr_t result = dlgShowTypedValue(*window, data);
        // The drive is local to this pass of the loop, so the global must not keep its address.
        gDlgValueDrive = nullptr;
        ASSERT_NE(drive.dialog, nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(drive.title, L"Length");
        EXPECT_EQ(drive.shownText, L"25,40");
        // The data's text is looked at after OK alone. For a cancelled call the starting string
        // takes its place, and the zero result is what tells the case apart.
        const std::u16string text = result ? data.text : u"25,40";
        EXPECT_EQ(text, c.text);
        POINT at{30, 40};
        ClientToScreen(view, &at);
        EXPECT_EQ(drive.placement.left, at.x);
        EXPECT_EQ(drive.placement.top, at.y);
    }
}

namespace {

// A negative x marks a case where the dialog is to be centred; otherwise x and y are a client
// point of the view.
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
        DlgValueDrive drive;
        drive.editId = 102;
        drive.typed = c.typed;
        drive.button = c.button;
        drive.picture = c.picture;
        gDlgValueDrive = &drive;
        ASSERT_NE(SetTimer(nullptr, 0, 30, DlgValueTick), 0u);
        // The last value is the longest text kept: with 8, the thirteen typed characters
        // 1234567890123 come back as 12345678.
        DlgInputValueData data{c.x, c.y, u"Fillet", u"Input radius", u"2.5", 8};
        const intptr_t result = dlgShowInputValue(*window, data);
        gDlgValueDrive = nullptr;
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
            // One pixel of slack covers the halving of odd sizes. A dialog 201 wide centred over 0
            // to 400 starts at 99 and ends at 300, so its middle comes out as 199 against 200.
            EXPECT_LE(std::abs((drive.placement.left + drive.placement.right) / 2 - middle), 1);
            const int centre = (over.top + over.bottom) / 2;
            EXPECT_LE(std::abs((drive.placement.top + drive.placement.bottom) / 2 - centre), 1);
        }
        if (c.picture) {
            EXPECT_TRUE(drive.pictureKept);
        }
    }
}

namespace {

// What the timer saw of the magnifier dialog and what it changes before pressing the button.
struct DlgMagDrive {
    HWND dialog = nullptr;
    bool shownChecked = false;
    // Starts at -1, which is also what CB_GETCURSEL answers when no row is chosen, so it cannot
    // pass for a real row.
    LRESULT zoom = -1;
    UINT width = 0;
    UINT height = 0;
    bool centreChecked = false;
    WORD button = IDOK;
    int ticks = 0;
};
DlgMagDrive* gDlgMagDrive = nullptr;

// Does all its work in the one tick that finds the dialog. The shown values must be read before
// the new ones are written, or the test would see its own edits.
void CALLBACK DlgMagTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    DlgMagDrive& drive = *gDlgMagDrive;
    if (++drive.ticks > 100) {
        KillTimer(nullptr, timer);
        PostMessageW(testThreadDialog(0), WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND dialog = testThreadDialog(kDlgMagZoomId);
    if (!dialog)
        return;
    KillTimer(nullptr, timer);
    drive.dialog = dialog;
    drive.shownChecked = IsDlgButtonChecked(dialog, kDlgMagShownId) == BST_CHECKED;
    drive.zoom = SendDlgItemMessageW(dialog, kDlgMagZoomId, CB_GETCURSEL, 0, 0);
    drive.width = GetDlgItemInt(dialog, kDlgMagWidthId, nullptr, FALSE);
    drive.height = GetDlgItemInt(dialog, kDlgMagHeightId, nullptr, FALSE);
    drive.centreChecked = IsDlgButtonChecked(dialog, kDlgMagCentreId) == BST_CHECKED;
    CheckDlgButton(dialog, kDlgMagShownId, BST_CHECKED);
    // Setting the row sends the dialog no notification, so on OK it has to read the list itself to
    // return row 4.
    SendDlgItemMessageW(dialog, kDlgMagZoomId, CB_SETCURSEL, 4, 0);
    SetDlgItemInt(dialog, kDlgMagWidthId, 320, FALSE);
    SetDlgItemInt(dialog, kDlgMagHeightId, 240, FALSE);
    CheckDlgButton(dialog, kDlgMagCentreId, BST_UNCHECKED);
    PostMessageW(dialog, WM_COMMAND, drive.button, 0);
}

} // namespace

TEST(DlgValuesWin32, TheMagnifierDialogShowsTheValuesAndReturnsTheEditedOnesOnOk)
{
    TestOwnerWindow parent(60, 80, 500, 400);
    auto window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
    // The same edits are made under both buttons, so the two passes differ in nothing but how the
    // dialog is closed.
    for (const WORD button : {WORD{IDOK}, WORD{IDCANCEL}}) {
        SCOPED_TRACE(button);
        DlgMagDrive drive;
        drive.button = button;
        gDlgMagDrive = &drive;
        ASSERT_NE(SetTimer(nullptr, 0, 30, DlgMagTick), 0u);
        // Made anew for each pass, so edits returned by OK do not become the starting values of
        // the Cancel pass. The edited values all differ from these, so a field that was not taken
        // over would show.
        DlgMagnifierData data{false, 200, 150, 2, 1};
        const intptr_t result = dlgShowMagnifier(*window, data);
        gDlgMagDrive = nullptr;
        ASSERT_NE(drive.dialog, nullptr);
        EXPECT_FALSE(drive.shownChecked);
        EXPECT_EQ(drive.zoom, 2);
        EXPECT_EQ(drive.width, 200u);
        EXPECT_EQ(drive.height, 150u);
        EXPECT_TRUE(drive.centreChecked);
        EXPECT_EQ(result, button == IDOK ? 1 : 0);
        if (result) {
            EXPECT_TRUE(data.shown);
            EXPECT_EQ(data.zoomIndex, 4);
            EXPECT_EQ(data.width, 320);
            EXPECT_EQ(data.height, 240);
            // The flags began as 1 with the centre box ticked; clearing that box must bring them
            // to 0.
            EXPECT_EQ(data.flags, 0);
        }
    }
}
