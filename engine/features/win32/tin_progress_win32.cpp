// The triangulation's progress window on Win32: a caption pop-up of class "ProgressWnd", 300 x 150,
// centred over the drawing window, with three lines and a Cancel button (101) that sets the
// record's cancel flag. The run keeps it alive by dispatching one of its mouse messages and one
// paint message of the thread at a time.
#include "engine/features/tin_progress.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"
#include "engine/window/wnd_window.h"

#include <windows.h>

namespace {

// Builds the pop-up, paints it and pumps its messages, with the handles and the cancel flag kept
// in the caller's record; the view object itself holds no state. Create stores the record's
// address in the window, from where the window procedure reads the lines to paint and sets the
// flag. Invalidate only marks the window, so new lines appear at a later PumpSlice. Destroy cuts
// the link before the window goes, and the record has to stay at its address until then.
constexpr wchar_t kClassName[] = L"ProgressWnd";
constexpr int kButtonStrip = 32;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 24;
constexpr int kButtonBottom = 32;
constexpr std::array<int, 3> kLineY{8, 30, 52};

// Null until Create has stored the record and again once Destroy has cleared it, so callers test
// the result.
WndTinProgress* RecordOf(HWND window)
{
    return reinterpret_cast<WndTinProgress*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void OnPaint(HWND window)
{
    const PaintDc paint(window);
    WndTinProgress* record = RecordOf(window);
    RECT client{};
    GetClientRect(window, &client);
    RECT top = client;
    // The fill stops above the button strip, because the window does not clip its children and
    // would paint over the button. The maximum keeps the rectangle from turning over in a client
    // area lower than 32 pixels.
    top.bottom = std::max<LONG>(client.top, client.bottom - kButtonStrip);
    FillRect(paint.Get(), &top, GetSysColorBrush(COLOR_BTNFACE));
    if (!record)
        return;
    const SelectedObject font(paint.Get(), GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(paint.Get(), TRANSPARENT);
    SetTextColor(paint.Get(), RGB(0, 0, 0));
    SetTextAlign(paint.Get(), TA_CENTER | TA_TOP);
    const std::array<const WndText*, 3> lines{&record->points, &record->triangles, &record->elapsed};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string text = tinProgressLine(*lines[i]);
        // With TA_CENTER the x is the middle of the text, so half the client width centres the
        // line.
        TextOutW(paint.Get(), client.right / 2, kLineY[i], yqW(text.c_str()), static_cast<int>(text.size()));
    }
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_COMMAND:
        // Only raises the flag; the window stays until Destroy is called.
        if (LOWORD(wParam) == kTinProgressCancelId) {
            if (WndTinProgress* record = RecordOf(window))
                record->cancel = true;
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Win32ProgressView final : public TinProgressView {
public:
    bool Create(ZvWindow& owner, WndTinProgress& record, std::u16string_view caption,
                std::u16string_view cancelText) override
    {
        record.cancel = false;
        if (Exists(record))
            return false;
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        if (!yqRegisterWindowClass(instance, kClassName, ProgressProc, GetSysColorBrush(COLOR_BTNFACE)))
            return false;
        const auto ownerWindow = static_cast<HWND>(owner.view);
        RECT o{};
        if (ownerWindow)
            GetWindowRect(ownerWindow, &o);
        const std::wstring title(caption.begin(), caption.end());
        // The owner's midpoint less half the window: an owner from 100 to 1100 gives (1200 - 300)
        // / 2 = 450, so the window spans 450 to 750.
        const HWND window = CreateWindowExW(0, kClassName, title.c_str(), WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                            (o.left + o.right - kTinProgressWidth) / 2,
                                            (o.top + o.bottom - kTinProgressHeight) / 2, kTinProgressWidth,
                                            kTinProgressHeight, ownerWindow, nullptr, instance, nullptr);
        if (!window)
            return false;
        RECT client{};
        GetClientRect(window, &client);
        const std::wstring cancel(cancelText.begin(), cancelText.end());
        // A child window takes its id in the menu parameter and sends it back in WM_COMMAND. The
        // top lies 32 above the client's bottom and the height is 24, which leaves 8 pixels below.
        const HWND button = CreateWindowExW(
            0, L"BUTTON", cancel.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right / 2 - kButtonWidth / 2,
            client.bottom - kButtonBottom, kButtonWidth, kButtonHeight, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTinProgressCancelId)), instance, nullptr);
        if (button)
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        // Has to precede UpdateWindow, which sends WM_PAINT at once: without the record that first
        // paint would show no lines.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&record));
        record.window = window;
        record.button = button;
        record.values = {client.right, client.bottom};
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        return true;
    }

    bool Exists(const WndTinProgress& record) const override
    {
        return record.window && IsWindow(static_cast<HWND>(record.window));
    }

    void PumpSlice(WndTinProgress& record) override
    {
        MSG message{};
        // The window filter takes in the child button, so a click on Cancel gets through, one
        // message per call. Keys and caption drags lie outside the range.
        if (PeekMessageW(&message, static_cast<HWND>(record.window), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // A null window means the whole thread, so the drawing window can be repainted during the
        // run too.
        if (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageW(&message);
    }

    void Invalidate(WndTinProgress& record) override
    {
        // No erase is asked for, since OnPaint fills the background behind the lines itself.
        if (Exists(record))
            InvalidateRect(static_cast<HWND>(record.window), nullptr, FALSE);
    }

    void Destroy(WndTinProgress& record) override
    {
        if (record.button)
            DestroyWindow(static_cast<HWND>(record.button));
        if (Exists(record)) {
            // Messages sent during DestroyWindow then find no record.
            SetWindowLongPtrW(static_cast<HWND>(record.window), GWLP_USERDATA, 0);
            DestroyWindow(static_cast<HWND>(record.window));
        }
        record.window = nullptr;
        record.button = nullptr;
    }
};

} // namespace

std::unique_ptr<TinProgressView> tinPlatformProgressView()
{
    return std::make_unique<Win32ProgressView>();
}
