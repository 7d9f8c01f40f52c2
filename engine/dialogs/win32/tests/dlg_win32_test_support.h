// What the tests of the dialogs' own windows share: a picture of an open dialog.
#pragma once

#include "engine/base/win32/tests/window_test_support.h"

#include <windows.h>

#include <filesystem>

// The dialog's pixels as the screen shows them, its controls painted first.
inline bool DlgKeepPicture(HWND dialog, const std::filesystem::path& file)
{
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    RECT rect{};
    GetWindowRect(dialog, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    TestCanvas canvas(width, height);
    const HDC screen = GetDC(nullptr);
    const bool copied = canvas.Ok() && BitBlt(canvas.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return copied && canvas.SaveBmp(file);
}

