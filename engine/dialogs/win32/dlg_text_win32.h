// The engine's one-text dialogs on Win32 (the Input and the Value dialog): one dialog procedure
// that places the dialog, shows a prompt when there is one and returns the edited text on OK.
#pragma once

#include "engine/dialogs/win32/dlg_template_win32.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr WORD kDlgTextPromptId = 101;

struct DlgTextDialog {
    // The text shown, replaced on OK by at most maxLength characters of the edit.
    std::u16string* text = nullptr;
    size_t maxLength = 0;
    // Shown in control kDlgTextPromptId when the template has it.
    std::u16string_view prompt;
    WORD editId = 0;
    // The top-left corner in the owner's client coordinates; with centring allowed, both
    // coordinates negative centre the dialog over the owner (over the screen without one).
    int32_t x = 0;
    int32_t y = 0;
    bool centreWhenNegative = false;
    HWND owner = nullptr;
};

// Runs the template with the shared procedure: 1 when confirmed, 0 when cancelled.
intptr_t dlgRunTextDialog(const DlgTemplate& layout, DlgTextDialog& dialog);
