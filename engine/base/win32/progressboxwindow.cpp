// The progress box's pop-up window: opening over the owner, painting, message dispatch and the
// corner click that cancels.
#include "engine/base/win32/progressboxwindow.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/message_point.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"

#include <string>

namespace {

// Painting dispatches what waits for the box; a window that keeps asking must not hold it.
constexpr int kMaxDispatchPerPaint = 256;

// With no owner, or one whose rectangle cannot be read, the work area of the primary monitor
// stands in. If that query fails too, the whole primary screen does, so a 1920 by 1080 screen
// gives {0, 0, 1920, 1080}.
YqPixelRect OwnerRect(HWND owner)
{
    RECT r{};
    if (!owner || !GetWindowRect(owner, &r)) {
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
            r = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// The window holds a raw pointer to this object in GWLP_USERDATA, so it must be destroyed or
// unbound before the object's memory goes.
ProgressBoxWindow::~ProgressBoxWindow()
{
    Close();
}

bool ProgressBoxWindow::RegisterWindowClass() const
{
    // A system colour passed as a class brush has to be its index plus one.
    return yqRegisterWindowClass(instance, kClassName, yqBoundWindowProc<ProgressBoxWindow>,
                                 reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
}

bool ProgressBoxWindow::Open(ProgressBox& newBox, YqWindowHandle owner, std::u16string_view caption)
{
    // A second Open while the window exists fails and leaves the box already shown untouched.
    if (window || !RegisterWindowClass())
        return false;
    HWND ownerWindow = static_cast<HWND>(owner);
    // The box's width and height are the outer window size, caption included; PaintInto later lays
    // out within the smaller client area.
    const YqPixelPoint at = ProgressBox::Placement(OwnerRect(ownerWindow), newBox.Width(), newBox.Height());
    const std::u16string title(caption);
    // Set before creation because CreateWindowExW sends messages before it returns. The box is not
    // owned and must stay alive until Close.
    box = &newBox;
    const HWND made = CreateWindowExW(0, kClassName, yqW(title.c_str()), WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                      at.x, at.y, newBox.Width(), newBox.Height(), ownerWindow, nullptr, instance, this);
    if (!made) {
        window = nullptr;
        box = nullptr;
        return false;
    }
    window = made;
    return true;
}

void ProgressBoxWindow::Close()
{
    if (window) {
        // Copied first: DestroyWindow sends WM_NCDESTROY before it returns, and OnNcDestroy sets
        // window to null.
        const HWND closing = window;
        if (!DestroyWindow(closing))
            SetWindowLongPtrW(closing, GWLP_USERDATA, 0); // never reach this object again
    }
    window = nullptr;
    box = nullptr;
}

// Draws the box given to Open, not the parameter, then handles the window's waiting messages. That
// way a cancel click is noticed between paints even if the caller runs no message loop.
void ProgressBoxWindow::Paint(const ProgressBox&)
{
    if (!window)
        return;
    {
        const WindowDc dc(window);
        if (dc)
            PaintInto(dc.Get());
    }
    DispatchPending();
}

void ProgressBoxWindow::DispatchPending()
{
    MSG msg;
    // The window is tested on every round because a dispatched message may destroy it, and a null
    // handle would make PeekMessageW take messages of the thread's other windows too.
    for (int n = 0; n < kMaxDispatchPerPaint && window && PeekMessageW(&msg, window, 0, 0, PM_REMOVE); ++n) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ProgressBoxWindow::PaintInto(HDC target) const
{
    RECT client{};
    if (!box || !window || !GetClientRect(window, &client))
        return;
    const int w = client.right;
    const int h = client.bottom;
    const BackBuffer buffer(target, w, h);
    if (!buffer)
        return;
    const HDC dc = buffer.Dc();
    const ProgressPaintPlan plan = box->Plan(w, h);

    const GdiBrush back(CreateSolidBrush(kProgressBackColour));
    FillRect(dc, &client, back.Get());
    // Transparent text lets the label, drawn last, show the bar behind its letters.
    SetBkMode(dc, TRANSPARENT);

    const std::u16string& text = box->Text();
    if (!text.empty()) {
        const SelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, kProgressTextColour);
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOutW(dc, plan.textAnchor.x, plan.textAnchor.y, yqW(text.c_str()), static_cast<int>(text.size()));
    }
    {
        const GdiPen pen(CreatePen(PS_SOLID, 1, kProgressFrameColour));
        const GdiBrush fill(CreateSolidBrush(kProgressFrameFill));
        // Declared after the pen and brush, so the selections end first; GDI does not delete an
        // object that is still selected.
        const SelectedObject selectedPen(dc, pen.Get());
        const SelectedObject selectedBrush(dc, fill.Get());
        Rectangle(dc, plan.frame.left, plan.frame.top, plan.frame.right, plan.frame.bottom);
    }
    if (plan.hasBar) {
        const GdiBrush bar(CreateSolidBrush(kProgressBarColour));
        const RECT r{plan.bar.left, plan.bar.top, plan.bar.right, plan.bar.bottom};
        FillRect(dc, &r, bar.Get());
    }
    {
        const SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
        SetTextColor(dc, kProgressLabelColour);
        // This anchor lies on the label's baseline, whereas the anchor of the text above marks its
        // top edge.
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        TextOutW(dc, plan.labelAnchor.x, plan.labelAnchor.y, yqW(plan.label.c_str()),
                 static_cast<int>(plan.label.size()));
    }
    buffer.CopyTo(target);
}

LRESULT ProgressBoxWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return OnPaint();
    case WM_NCHITTEST:
        return OnNcHitTest(lParam);
    case WM_MOUSEACTIVATE:
        // Clicks reach the client area now; they still must not activate the box.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(lParam);
    // These stop here because the default handling would act on them, for instance by turning a
    // right-button release into WM_CONTEXTMENU.
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_MOUSELEAVE:
        return 0;
    case WM_NCDESTROY: {
        // OnNcDestroy clears window, but the default handling still needs the handle.
        const HWND destroyed = window;
        OnNcDestroy();
        return DefWindowProcW(destroyed, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ProgressBoxWindow::OnPaint()
{
    const PaintDc dc(window);
    if (dc.Get())
        PaintInto(dc.Get());
    return 0;
}

LRESULT ProgressBoxWindow::OnNcHitTest(LPARAM lParam) const
{
    // The client area must answer as client, or no press ever reaches the cancel corner; the
    // caption and borders answer "nowhere", so the box cannot be moved or sized.
    POINT p{yqLParamX(lParam), yqLParamY(lParam)};
    RECT client{};
    if (ScreenToClient(window, &p) && GetClientRect(window, &client) && PtInRect(&client, p))
        return HTCLIENT;
    return HTNOWHERE;
}

LRESULT ProgressBoxWindow::OnLButtonDown(LPARAM lParam)
{
    // Only marks the box as cancelled; the window stays open until Close or its destruction.
    if (box && ProgressBox::IsCancelPoint(yqLParamX(lParam), yqLParamY(lParam)))
        box->SetCancel();
    return 0;
}

void ProgressBoxWindow::OnNcDestroy()
{
    // Also reached when the owner window takes the box down with it.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // The box pointer stays set until Close, so PaintInto tests both; IsOpen is false from here
    // on.
    window = nullptr;
}
