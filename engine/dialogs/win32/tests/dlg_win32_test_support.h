// What the tests of the dialogs' own windows share: a picture of an open dialog.
#pragma once

#include "engine/base/win32/tests/window_test_support.h"

#include <windows.h>

#include <filesystem>
#include <functional>

// The dialog's pixels as the screen shows them, its controls painted first; the copy is handed to
// inspect (when given) before it is kept.
inline bool DlgKeepPicture(HWND dialog, const std::filesystem::path& file,
                           const std::function<void(const TestCanvas&, int width, int height)>& inspect = {})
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
    if (copied && inspect)
        inspect(canvas, width, height);
    return copied && canvas.SaveBmp(file);
}

