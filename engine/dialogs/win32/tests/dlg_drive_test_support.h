// Test helpers for the engine's dialog windows: an answerer that scripts message boxes and lets
// dialogs show, a timer that drives an open dialog step by step (found by a control, by its
// template number or by its caption), what the steps do to it (read and set controls, find and
// select a row of a hosted grid, press buttons, Escape and the close box; Cancel when a step never ends)
// and the dialog's picture.
#pragma once

#include "engine/base/grid.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/tests/dlg_win32_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <cwchar>
#include <string>
#include <vector>

// Message boxes from the script; dialogs show themselves unless the test answers them.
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
    std::optional<intptr_t> AskDialog(std::u16string_view name, void* data, intptr_t) override
    {
        return dialogs ? dialogs(name, data) : std::nullopt;
    }

    CYqScriptedAnswers script;
    // Answers the dialogs a test answers itself; none: every dialog shows itself.
    std::function<std::optional<intptr_t>(std::u16string_view name, void* data)> dialogs;
};

// A dialog test's owner window and drawing window, with the built-in English texts loaded; the
// dialogs show themselves and message boxes come from the script.
class DlgWin32Test : public ::testing::Test {
protected:
    DlgWin32Test()
    {
        yqLangClear();
        yqLangAddDefaults();
    }
    ~DlgWin32Test() override { yqLangClear(); }

    TestOwnerWindow parent{60, 80, 500, 400};
    std::unique_ptr<ZvWindow> window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
    DialogsShow answers;
    YqAnswersScope scope{answers};
};

// Each tick runs the next step once the dialog is there; a step answers false to wait a tick.
struct Drive {
    int dialogControl = 0;
    // Finds the dialog instead of the control, when given.
    std::function<HWND()> find;
    std::vector<std::function<bool(HWND)>> steps;
    size_t next = 0;
    int ticks = 0;
    // A step that pumps messages must not run again from its own tick.
    bool inStep = false;
};
inline Drive* gDrive = nullptr;

inline void CALLBACK DriveTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    Drive& drive = *gDrive;
    if (drive.inStep)
        return;
    // Should the dialog never be found or a step never be done, Cancel ends the modal loop; a
    // minute of ticks, so that a busy machine that shows a dialog late fails nothing.
    if (++drive.ticks > 2000 || drive.next >= drive.steps.size()) {
        KillTimer(nullptr, timer);
        if (HWND stuck = testThreadDialog(0))
            PostMessageW(stuck, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // A dialog is shown once its modal loop runs; steps wait for that, so its picture is taken.
    HWND dialog = drive.find ? drive.find() : testThreadDialog(drive.dialogControl);
    if (!dialog || !IsWindowVisible(dialog))
        return;
    drive.inStep = true;
    if (drive.steps[drive.next](dialog))
        ++drive.next;
    drive.inStep = false;
    if (drive.next >= drive.steps.size())
        KillTimer(nullptr, timer);
}

inline std::wstring Field(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    std::wstring text(static_cast<size_t>(control ? GetWindowTextLengthW(control) : 0) + 1, L'\0');
    GetDlgItemTextW(dialog, id, text.data(), static_cast<int>(text.size()));
    text.resize(wcslen(text.c_str()));
    return text;
}

// The dialog as it shows on the screen, kept as a picture; something was drawn: not one colour
// all over.
inline void KeepPicture(HWND dialog, const char* name)
{
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpMessages();
    EXPECT_TRUE(DlgKeepPicture(dialog, std::filesystem::path(zvWindowShotDir) / name,
                               [](const TestCanvas& canvas, int width, int height) {
                                   EXPECT_GT(canvas.CountOther(canvas.At(width / 2, height - 3), 0, 0, width, height),
                                             100);
                               }));
}

// The open dialog of this thread that matches.
inline HWND FindDialog(const std::function<bool(HWND)>& matches)
{
    struct Search {
        const std::function<bool(HWND)>* matches;
        HWND found;
    } search{&matches, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (lstrcmpW(className, L"#32770") != 0 || !(*s.matches)(window))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
inline std::function<HWND()> ByTemplate(int32_t templateId)
{
    return [templateId] { return FindDialog([templateId](HWND w) { return dlgTemplateOf(w) == templateId; }); };
}
inline std::function<HWND()> ByCaption(std::wstring caption)
{
    return [caption] {
        return FindDialog([&caption](HWND w) {
            wchar_t text[256] = {};
            GetWindowTextW(w, text, 256);
            return caption == text;
        });
    };
}

inline std::wstring Caption(HWND dialog)
{
    wchar_t text[256] = {};
    GetWindowTextW(dialog, text, 256);
    return text;
}
inline void SetField(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
}
inline void SetCheck(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
// Selects and focuses a row of the grid window hosted as control gridId (its child list view)
// and tells the grid as a click would; false when there is no such row.
inline bool SelectGridRow(HWND dialog, int gridId, int row)
{
    HWND grid = GetDlgItem(dialog, gridId);
    HWND list = grid ? FindWindowExW(grid, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    if (!list || row < 0 || row >= ListView_GetItemCount(list))
        return false;
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return ListView_EnsureVisible(list, row, FALSE) != FALSE;
}
// The list view of the grid window hosted as control gridId; none without one.
inline HWND GridList(HWND dialog, int gridId)
{
    HWND grid = GetDlgItem(dialog, gridId);
    return grid ? FindWindowExW(grid, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}
// The grid's row (in the list's order) whose cell of the column shows the text; -1 for none.
inline int GridRowOf(HWND dialog, int gridId, int32_t column, std::u16string_view text)
{
    HWND list = GridList(dialog, gridId);
    const int count = list ? ListView_GetItemCount(list) : 0;
    for (int i = 0; i < count; ++i) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        std::u16string cell;
        if (ListView_GetItem(list, &item) && reinterpret_cast<CYqTRow*>(item.lParam)->GetCellText(nullptr, column, cell) &&
            cell == text)
            return i;
    }
    return -1;
}
// The row object of the grid's row, none outside the rows.
inline CYqTRow* GridRowObject(HWND dialog, int gridId, int row)
{
    HWND list = GridList(dialog, gridId);
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    return list && row >= 0 && ListView_GetItem(list, &item) ? reinterpret_cast<CYqTRow*>(item.lParam) : nullptr;
}
// A click on a cell of the grid (NM_CLICK; NM_RCLICK for the right button, NM_DBLCLK for a double
// click), told to the grid as its list view tells it: sent, or posted for a click that opens a
// dialog, which must not run inside the step (its own steps would wait for the step to end).
inline void ClickGridCell(HWND dialog, int gridId, int row, int column, UINT code = NM_CLICK, bool post = false)
{
    static std::array<NMITEMACTIVATE, 8> posted{};
    static size_t next = 0;
    HWND list = GridList(dialog, gridId);
    NMITEMACTIVATE& click = posted[next++ % posted.size()];
    click = {};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    click.hdr.code = code;
    click.iItem = row;
    click.iSubItem = column;
    if (post)
        PostMessageW(GetDlgItem(dialog, gridId), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    else
        SendMessageW(GetDlgItem(dialog, gridId), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
}
inline int GridRowCount(HWND dialog, int gridId)
{
    HWND list = GridList(dialog, gridId);
    return list ? ListView_GetItemCount(list) : -1;
}
inline int GridColumnCount(HWND dialog, int gridId)
{
    HWND list = GridList(dialog, gridId);
    HWND header = list ? ListView_GetHeader(list) : nullptr;
    return header ? Header_GetItemCount(header) : -1;
}
// Escape as the keyboard gives it: the dialog manager of the modal loop makes it Cancel.
inline void PressEscape(HWND dialog)
{
    HWND focus = GetFocus();
    PostMessageW(focus && IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
}
// The close box of the caption.
inline void PressCloseBox(HWND dialog)
{
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The picture of a dialog, kept as dialogs/<template>-<name>.bmp; the template is the frame's
// unless given (a dialog not yet on the frame).
inline void KeepDialogPicture(HWND dialog, const char* name, int32_t templateId = 0)
{
    const std::filesystem::path folder = std::filesystem::path(zvWindowShotDir) / "dialogs";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const int32_t number = templateId ? templateId : dlgTemplateOf(dialog);
    const std::string file = "dialogs/" + std::to_string(number) + "-" + name + ".bmp";
    KeepPicture(dialog, file.c_str());
}

inline void Press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Runs open with the timer driving the dialog it opens; every step was done.
inline int32_t RunDriven(Drive& drive, const std::function<int32_t()>& open)
{
    gDrive = &drive;
    EXPECT_NE(SetTimer(nullptr, 0, 30, DriveTick), 0u);
    const int32_t answer = open();
    gDrive = nullptr;
    EXPECT_EQ(drive.next, drive.steps.size());
    return answer;
}
