// Test helpers for the engine's dialog windows: an answerer that scripts message boxes and lets
// dialogs show, a timer that drives an open dialog step by step, and the dialog's picture.
#pragma once

#include "engine/base/win32/tests/window_test_support.h"
#include "engine/dialogs/win32/tests/dlg_win32_test_support.h"
#include "engine/base/yqanswer.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
inline Drive* gDrive = nullptr;

inline void CALLBACK DriveTick(HWND, UINT, UINT_PTR timer, DWORD)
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

inline std::wstring Field(HWND dialog, int id)
{
    wchar_t text[100] = {};
    GetDlgItemTextW(dialog, id, text, 100);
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
