// What the tests of the dialogs' own windows share: a picture of an open dialog.
#pragma once

#include "engine/base/win32/tests/window_test_support.h"

#include <windows.h>

#include <filesystem>
#include <functional>

// The dialog's pixels with its frame and controls, painted first; the copy is handed to inspect
// (when given) before it is kept. They are read from the dialog's own window, not from the screen:
// under Wine a window's paint reaches the screen later, so a copy of the screen could miss the
// controls painted last.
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
    const HDC own = GetWindowDC(dialog);
    const bool copied = canvas.Ok() && own && BitBlt(canvas.Dc(), 0, 0, width, height, own, 0, 0, SRCCOPY);
    if (own)
        ReleaseDC(dialog, own);
    if (copied && inspect)
        inspect(canvas, width, height);
    return copied && canvas.SaveBmp(file);
}

