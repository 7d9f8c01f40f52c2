// The open dialog's preview pane: added beside the common dialog's file list when it opens, it
// paints the selected file's preview and remembers where the dialog was at OK.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdib.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_open_pane.h"

#include <windows.h>

#include <memory>
#include <string>

namespace {

// Adds a picture preview to the system file dialog through the hook interface. Opened builds a
// sunken frame and a picture window beside the file list and widens the dialog to make room.
// Selected loads the chosen file into the preview bitmap and invalidates the picture, whose window
// procedure finds the hook through its user data and paints. That user data is a raw pointer, so
// the hook must outlive the picture window. Accepted stores the dialog's corner, which places the
// dialog at a later opening.
constexpr wchar_t kOpenPictureClass[] = L"ZvOpenPreview";

class OpenPreviewPane final : public IYqFileDialogHook {
public:
    void Opened(YqWindowRef ref) override
    {
        HWND dialog = reinterpret_cast<HWND>(ref);
        HWND list = GetDlgItem(dialog, kDlgOpenFileListId);
        // With no list to measure from, or no window class, the dialog stays as it is; picture
        // remains null, which Selected tests.
        if (!list || !RegisterPicture())
            return;
        RECT at{};
        GetWindowRect(list, &at);
        // A count of 2 treats the rectangle as two points, turning screen coordinates into the
        // dialog's client coordinates, in which the child windows are placed.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&at), 2);
        const DlgOpenPane pane = dlgOpenPaneOf({at.left, at.top, at.right, at.bottom}, FontHeight(dialog));
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
        const std::u16string caption(dlgKeyText(u"DG_OF_PREVIEW"));
        constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_CENTER | SS_SUNKEN;
        HWND frame = CreateWindowExW(0, L"STATIC", yqW(caption.c_str()), kFrameStyle,
                                     pane.frame.left, pane.frame.top, pane.frame.Width(), pane.frame.Height(), dialog,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDlgOpenPaneId)), instance, nullptr);
        SendMessageW(frame, WM_SETFONT, font, FALSE);
        picture = CreateWindowExW(0, kOpenPictureClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, pane.image.left,
                                  pane.image.top, pane.image.Width(), pane.image.Height(), dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDlgOpenPictureId)), instance, nullptr);
        // Set once the window exists, so messages sent during its creation find no pointer;
        // PictureProc has to allow for null.
        SetWindowLongPtrW(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Both children clip their siblings, so where frame and picture overlap the picture must
        // be the higher one to show.
        SetWindowPos(picture, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

        // Widened to end the margin right of the pane; where it was at the last OK, else centred.
        RECT window{}, client{};
        GetWindowRect(dialog, &window);
        GetClientRect(dialog, &client);
        // Outer width less client width is the border, to which the wanted client width is added:
        // 580 outer, 564 client and 760 wanted give 776.
        const int width = window.right - window.left + pane.clientWidth - client.right;
        const int height = window.bottom - window.top;
        const DlgPoint place = dlgOpenDialogAt({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                               width, height);
        SetWindowPos(dialog, nullptr, place.x, place.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Selected(YqWindowRef, std::u16string_view path) override
    {
        // The path is not kept; later paints draw from the bitmap filled here.
        dlgOpenPreviewOf(path, preview);
        if (picture)
            InvalidateRect(picture, nullptr, TRUE);
    }

    void TypeChanged(int32_t) override {}

    void Accepted(YqWindowRef ref) override
    {
        RECT window{};
        if (GetWindowRect(reinterpret_cast<HWND>(ref), &window))
            dlgOpenDialogPlace() = DlgPoint{window.left, window.top};
    }

private:
    // Height in pixels of the stock GUI font, or 0 when there is no device context or the metrics
    // fail. The old font is selected back before the context is released.
    static int32_t FontHeight(HWND dialog)
    {
        HDC dc = GetDC(dialog);
        if (!dc)
            return 0;
        const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        const bool measured = GetTextMetricsW(dc, &metrics) != FALSE;
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
        return measured ? metrics.tmHeight : 0;
    }

    // Button face, then the preview fitted and centred, stretched in half-tones.
    void Paint(HWND window) const
    {
        // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        if (!preview.Empty()) {
            const DlgRect fit = dlgFitPreview({client.left, client.top, client.right, client.bottom},
                                              static_cast<int32_t>(preview.Width()),
                                              static_cast<int32_t>(preview.Height()));
            SetStretchBltMode(dc, HALFTONE);
            // Windows asks for the brush origin to be set after HALFTONE is chosen, or the
            // half-tone pattern may be misaligned.
            SetBrushOrgEx(dc, 0, 0, nullptr);
            YqDibPlace place;
            place.dc = dc;
            place.x = fit.left;
            // The bottom edge is exclusive: a fit from 10 to 110 gives y = 109, and a height of
            // 100 reaches up to row 10.
            place.y = fit.bottom - 1; // the bottom-left pixel
            place.width = fit.Width();
            place.height = fit.Height();
            // A picture shrunk below 2 pixels either way is left out and just the button face
            // shows.
            if (place.width >= 2 && place.height >= 2)
                preview.Draw(place);
        }
        EndPaint(window, &paint);
    }

    static LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto* pane = reinterpret_cast<const OpenPreviewPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_PAINT && pane) {
            pane->Paint(window);
            return 0;
        }
        // Claims the background as erased, since Paint fills the whole client area itself; erasing
        // twice would flicker.
        if (message == WM_ERASEBKGND)
            return 1;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static bool RegisterPicture()
    {
        // Runs once per process and keeps its result, failure included. A class that already
        // exists counts as registered.
        static const bool registered = [] {
            WNDCLASSW type{};
            type.lpfnWndProc = &PictureProc;
            type.hInstance = GetModuleHandleW(nullptr);
            type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            type.lpszClassName = kOpenPictureClass;
            return RegisterClassW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        }();
        return registered;
    }

    HWND picture = nullptr;
    CYqDib preview;
};

} // namespace

std::unique_ptr<IYqFileDialogHook> dlgMakeOpenPreviewHook()
{
    return std::make_unique<OpenPreviewPane>();
}
