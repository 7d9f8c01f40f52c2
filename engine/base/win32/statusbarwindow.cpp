// The status bar's child window: creation, placement and painting of frame, separators and cells.
#include "engine/base/win32/statusbarwindow.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"

#include <algorithm>
#include <climits>

// Shows a status bar in a child window and repaints it as a whole from the bar's current state.
// Create ties the window to a bar it does not own, so the bar must outlive the painting; Move and
// Invalidate do nothing without a window. WM_PAINT leads to PaintInto, which settles the cell
// widths, asks the bar for a plan and draws it into a back buffer. The window can vanish with its
// parent, in which case WM_NCDESTROY clears the handle here.
StatusBarWindow::~StatusBarWindow()
{
    if (window) {
        const HWND closing = window;
        if (!DestroyWindow(closing))
            SetWindowLongPtrW(closing, GWLP_USERDATA, 0);
    }
}

bool StatusBarWindow::RegisterWindowClass() const
{
    // No background brush is given: PaintInto fills the whole bar, and a separate erase would only
    // flicker.
    return yqRegisterWindowClass(instance, kClassName, yqBoundWindowProc<StatusBarWindow>, nullptr);
}

YqWindowHandle StatusBarWindow::Create(CYqStatusBar& newBar, YqWindowHandle parent)
{
    if (window)
        return window;
    if (!RegisterWindowClass())
        return nullptr;
    // Set before creation, because messages can arrive before CreateWindowExW returns.
    bar = &newBar;
    const HWND made = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, kStatusBarCreateSize,
                                      kStatusBarCreateSize, static_cast<HWND>(parent), nullptr, instance, this);
    if (!made) {
        window = nullptr;
        bar = nullptr;
        return nullptr;
    }
    window = made;
    ShowWindow(made, SW_SHOW);
    return made;
}

void StatusBarWindow::Move(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (window)
        MoveWindow(window, x, y, width, height, TRUE);
}

void StatusBarWindow::Invalidate()
{
    // FALSE skips the background erase, as the next paint covers everything.
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

void StatusBarWindow::PaintInto(HDC target) const
{
    if (!bar)
        return;
    const int w = bar->Width();
    const int h = bar->Height();
    const BackBuffer buffer(target, w, h);
    if (!buffer)
        return;
    const HDC dc = buffer.Dc();
    // Changes the bar, so it must come before Plan for the plan to be taken from the settled
    // cells.
    bar->SettleCellWidths();
    const StatusBarPaintPlan plan = bar->Plan();

    const GdiBrush back(CreateSolidBrush(bar->BackColour()));
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, back.Get());
    {
        const GdiPen pen(CreatePen(PS_SOLID, 1, bar->FrameColour()));
        const SelectedObject selectedPen(dc, pen.Get());
        POINT frame[5];
        // The plan's outline has to have exactly five points: Polyline reads five and does not
        // close the shape by itself.
        for (size_t i = 0; i < plan.frame.size(); ++i)
            frame[i] = POINT{plan.frame[i].x, plan.frame[i].y};
        Polyline(dc, frame, 5);
        for (const YqPixelLine& line : plan.separators) {
            MoveToEx(dc, line.from.x, line.from.y, nullptr);
            LineTo(dc, line.to.x, line.to.y);
        }
    }

    // Declared outside the if and before the selection below, so the font outlives its use in the
    // device context.
    GdiFont face;
    if (plan.useFontFace)
        face = GdiFont(CreateFontW(bar->FontSize(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                   yqW(bar->FontFace().c_str())));
    // The stock font is used both when no face is wanted and when CreateFontW fails.
    const SelectedObject font(dc, face ? static_cast<HGDIOBJ>(face.Get()) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, bar->TextColour());
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    for (const StatusBarCellPaint& cell : plan.cells) {
        if (!cell.text)
            continue;
        const RECT clip{cell.clip.left, cell.clip.top, cell.clip.right, cell.clip.bottom};
        // Bounds the count before it narrows to 32 bits: a size of 3,000,000,000 becomes
        // 2,147,483,647.
        const UINT length = static_cast<UINT>(std::min<size_t>(cell.text->size(), INT_MAX));
        // Clipping cuts a long text at its cell's edge instead of letting it run into the next
        // cell.
        ExtTextOutW(dc, cell.origin.x, cell.origin.y, ETO_CLIPPED, &clip, yqW(cell.text->c_str()), length,
                    nullptr);
    }
    buffer.CopyTo(target);
}

LRESULT StatusBarWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return OnPaint();
    case WM_NCDESTROY: {
        // Kept for the default handling, since OnNcDestroy sets window to null.
        const HWND destroyed = window;
        OnNcDestroy();
        return DefWindowProcW(destroyed, message, wParam, lParam);
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT StatusBarWindow::OnPaint()
{
    const PaintDc dc(window);
    if (dc.Get())
        PaintInto(dc.Get());
    return 0;
}

void StatusBarWindow::OnNcDestroy()
{
    // Also reached when the parent window takes the bar down with it.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // The bar pointer is left alone; only the null handle tells the other methods that the window
    // is gone.
    window = nullptr;
}
