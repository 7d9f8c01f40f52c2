// The layer-order window on Windows: the "ZvLayerWnd" tool window, its window procedure handing
// the messages to the record, the paint of the rows and the inverted drag marker.
#include "engine/window/wnd_layerwnd.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/message_point.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"
#include "engine/base/win32/yqgdi.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Shows a scrolling list of rows in a popup tool window and lets a row be dragged with an inverted
// marker. The window procedure finds its record in the window's user data, stored there from the
// creation parameter, and hands it size, scroll and mouse messages; painting asks the record for
// its rows and draws them off screen first. The view class works the other way, carrying out
// window operations such as creating, measuring and scrolling. RegisterWindowClass must run before
// Create, because it keeps the module that Create passes on. Between BeginDrag and EndDrag the
// view holds a device context, a pen and the mouse capture.
static_assert(kLayerWndLineUp == SB_LINEUP && kLayerWndLineDown == SB_LINEDOWN);
static_assert(kLayerWndPageUp == SB_PAGEUP && kLayerWndPageDown == SB_PAGEDOWN);
static_assert(kLayerWndThumbTrack == SB_THUMBTRACK);

namespace {

constexpr const char16_t* kLayerWndClass = u"ZvLayerWnd";
constexpr COLORREF kLayerWndMarkerColour = RGB(192, 192, 192);
constexpr int kLayerWndMarkerWidth = 2;
constexpr COLORREF kLayerWndDragText = RGB(255, 0, 0);
// The icons' size, and the colours of the stand-ins drawn when the bitmaps cannot be loaded.
constexpr int kLayerWndIconSize = 13;
constexpr COLORREF kLayerWndIconOn = RGB(255, 200, 0);
constexpr COLORREF kLayerWndIconOff = RGB(255, 255, 255);

// Null until WM_NCCREATE has stored the record, and again once WM_DESTROY has cleared it.
ZvLayerWnd* RecordOf(HWND hwnd)
{
    return reinterpret_cast<ZvLayerWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void DrawIcon(HDC dc, HINSTANCE module, bool on, int y)
{
    const int id = on ? kLayerWndBitmapOn : kLayerWndBitmapOff;
    if (module && yqDrawBitmapRes(dc, module, id, kLayerWndIconX, y, kLayerWndIconSize, kLayerWndIconSize,
                                  static_cast<int32_t>(RGB(255, 255, 255))))
        return;
    // Reached when there is no module or the bitmap could not be drawn: a filled circle takes the
    // icon's place. The brush is declared before its selection, so it is deselected before it is
    // deleted.
    const GdiBrush brush(CreateSolidBrush(on ? kLayerWndIconOn : kLayerWndIconOff));
    const SelectedObject selectedBrush(dc, brush.Get());
    const SelectedObject selectedPen(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, kLayerWndIconX, y, kLayerWndIconX + kLayerWndIconSize, y + kLayerWndIconSize);
}

void Paint(HWND hwnd, const ZvLayerWnd& record)
{
    // Made before anything can fail, so that the update region is validated even when there is no
    // back buffer; otherwise Windows would keep sending WM_PAINT.
    const PaintDc paint(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const BackBuffer buffer(paint.Get(), client.right, client.bottom);
    if (!buffer)
        return;
    const HDC dc = buffer.Dc();
    // The whole client area is filled here because the class has no background brush and
    // Invalidate asks for no erasing.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const SelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    for (const LayerWndRow& row : record.PaintRows()) {
        DrawIcon(dc, static_cast<HINSTANCE>(record.module), row.on, row.y);
        TextOutW(dc, kLayerWndNameX, row.y, yqW(row.name.c_str()), static_cast<int>(row.name.size()));
    }
    buffer.CopyTo(paint.Get());
}

LRESULT CALLBACK LayerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // CreateWindowExW sends this message before it returns, so the record is reachable while its
    // handle is still null. That is why the test below also accepts a null handle: the first size
    // and move messages arrive in that state.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    ZvLayerWnd* record = RecordOf(hwnd);
    // Messages of a window the record has let go of (or not yet taken) are the system's alone.
    if (record && (record->handle == hwnd || !record->handle)) {
        const int x = yqLParamX(lParam);
        const int y = yqLParamY(lParam);
        switch (message) {
        case WM_SIZE: {
            RECT outer{};
            GetWindowRect(hwnd, &outer);
            // The outer rectangle is in screen coordinates, while the two words of lParam are the
            // new client width and height.
            record->OnSize({outer.left, outer.top, outer.right, outer.bottom}, LOWORD(lParam), HIWORD(lParam));
            break;
        }
        case WM_MOVE: {
            RECT outer{};
            // WM_MOVE itself carries the client area's corner, so the outer corner has to be asked
            // for.
            GetWindowRect(hwnd, &outer);
            record->OnMove(outer.left, outer.top);
            break;
        }
        case WM_PAINT:
            Paint(hwnd, *record);
            return 0;
        case WM_VSCROLL:
            // The scroll code goes through untranslated, which the assertions at the top make
            // valid. The high word is the thumb's position when the code is a thumb one.
            record->OnVScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
            break;
        case WM_LBUTTONDOWN:
            record->OnLButtonDown(x, y);
            break;
        case WM_RBUTTONDOWN:
            record->OnRButtonDown(x, y);
            break;
        case WM_MOUSEMOVE:
            record->OnMouseMove(x, y);
            break;
        case WM_LBUTTONUP:
            record->OnLButtonUp(x, y);
            break;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining the capture, null on a plain release. ReleaseDrag's own
            // ReleaseCapture therefore also leads to OnCaptureLost.
            if (reinterpret_cast<HWND>(lParam) != hwnd)
                record->OnCaptureLost();
            break;
        case WM_DESTROY:
            // A window destroyed before the record took its handle is not reported. Clearing the
            // user data afterwards leaves the remaining messages, such as WM_NCDESTROY, to the
            // default procedure.
            if (record->handle == hwnd)
                record->OnDestroyed();
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class LayerWndWin32 final : public LayerWndView {
public:
    // A view destroyed in the middle of a drag still gives back the context and the capture.
    ~LayerWndWin32() override { ReleaseDrag(); }

    bool RegisterWindowClass(WndNativeHandle module) override
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // CS_OWNDC gives the window one lasting context whose pen and drawing mode survive
        // ReleaseDC, so whatever a drag changes must be put back by hand.
        wc.style = CS_BYTEALIGNCLIENT | CS_OWNDC;
        wc.lpfnWndProc = LayerWndProc;
        classModule = module;
        wc.hInstance = static_cast<HINSTANCE>(module);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = yqW(kLayerWndClass);
        return yqRegisterWindowClassEx(wc);
    }

    YqWindowHandle Create(ZvLayerWnd& record, YqWindowHandle owner, const YqPixelRect& outer,
                          std::u16string_view title) override
    {
        // A string view need not end in a null, which CreateWindowExW requires, hence the copy.
        const std::u16string caption(title);
        HWND made = CreateWindowExW(WS_EX_TOOLWINDOW, yqW(kLayerWndClass), yqW(caption.c_str()),
                                    WS_POPUPWINDOW | WS_VISIBLE | WS_DLGFRAME | WS_VSCROLL | WS_THICKFRAME, outer.left,
                                    outer.top, outer.Width(), outer.Height(), static_cast<HWND>(owner), nullptr,
                                    static_cast<HINSTANCE>(classModule), &record);
        if (!made)
            return nullptr;
        ShowWindow(made, SW_SHOW);
        // Paints at once, before the caller receives the handle.
        UpdateWindow(made);
        return made;
    }

    void Destroy(YqWindowHandle window) override
    {
        // A null handle or a window already destroyed is passed over.
        if (IsWindow(static_cast<HWND>(window)))
            DestroyWindow(static_cast<HWND>(window));
    }

    // On failure the outputs are left untouched. The client rectangle starts at 0,0, so its right
    // and bottom are the width and height.
    bool Measure(YqWindowHandle window, YqPixelRect& outer, int32_t& clientWidth, int32_t& clientHeight) const override
    {
        RECT placed{};
        RECT client{};
        const HWND hwnd = static_cast<HWND>(window);
        if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &placed) || !GetClientRect(hwnd, &client))
            return false;
        outer = {placed.left, placed.top, placed.right, placed.bottom};
        clientWidth = client.right;
        clientHeight = client.bottom;
        return true;
    }

    void ScreenSize(int32_t& width, int32_t& height) const override
    {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }

    void Invalidate(YqWindowHandle window) override { InvalidateRect(static_cast<HWND>(window), nullptr, FALSE); }

    void SetScrollBar(YqWindowHandle window, int32_t maximum, int32_t page, int32_t position) override
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = maximum;
        // Windows limits the position to maximum - page + 1: with maximum 9 and page 4 the last
        // position is 6. A page of 10 would cover the whole range and hide the bar. A negative
        // page counts as 0.
        info.nPage = static_cast<UINT>(std::max(page, 0));
        info.nPos = position;
        SetScrollInfo(static_cast<HWND>(window), SB_VERT, &info, TRUE);
    }

    void BeginDrag(YqWindowHandle window, std::u16string_view name, int32_t row) override
    {
        // Ends any drag still open, so its context and pen are not lost when the fields are
        // overwritten.
        ReleaseDrag();
        const HWND hwnd = static_cast<HWND>(window);
        SetCapture(hwnd);
        dragWindow = hwnd;
        dc = GetDC(hwnd);
        pen = GdiPen(CreatePen(PS_SOLID, kLayerWndMarkerWidth, kLayerWndMarkerColour));
        if (!dc)
            return;
        const std::u16string text(name);
        const SelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kLayerWndDragText);
        TextOutW(dc, kLayerWndNameX, row * kLayerWndRowHeight + kLayerWndTextY, yqW(text.c_str()),
                 static_cast<int>(text.size()));
        SetTextColor(dc, RGB(0, 0, 0));
        // With this mode, drawing the same marker twice restores the pixels. On white, a channel
        // of 255 combined with the pen's 192 gives 192, and a second pass gives 255 again. It is
        // set after the name has been written and stays until ReleaseDrag.
        previousRop = SetROP2(dc, R2_NOTXORPEN);
        previousPen = pen ? SelectObject(dc, pen.Get()) : nullptr;
    }

    void DrawMarker(YqWindowHandle window, const YqPixelRect& marker) override
    {
        // Does nothing outside a drag, when no context could be had, or for a window other than
        // the dragged one. The same call draws the marker and, repeated with the same rectangle,
        // erases it.
        if (!dc || static_cast<HWND>(window) != dragWindow)
            return;
        for (const std::vector<YqPixelPoint>& stroke : layerWndMarkerStrokes(marker)) {
            std::vector<POINT> points;
            for (const YqPixelPoint& p : stroke)
                points.push_back({p.x, p.y});
            Polyline(dc, points.data(), static_cast<int>(points.size()));
        }
    }

    void EndDrag(YqWindowHandle /*window*/) override { ReleaseDrag(); }

private:
    // The pen goes back (the window's own context keeps its selections), then the context, then
    // the capture while this window still holds it.
    void ReleaseDrag()
    {
        if (dc) {
            // Without a pen of its own the drag saved no previous one, so the stock black pen, a
            // context's default, is selected instead.
            SelectObject(dc, previousPen ? previousPen : GetStockObject(BLACK_PEN));
            if (previousRop)
                SetROP2(dc, previousRop);
            ReleaseDC(dragWindow, dc);
        }
        dc = nullptr;
        previousPen = nullptr;
        previousRop = 0;
        // Comes after the pen was deselected, since GDI does not delete a pen that is still
        // selected in a context.
        pen.Reset();
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The context fields are already
        // cleared by then, so a nested ReleaseDrag has nothing to release twice.
        if (dragWindow && GetCapture() == dragWindow)
            ReleaseCapture();
        dragWindow = nullptr;
    }

    HWND dragWindow = nullptr;
    HDC dc = nullptr;
    GdiPen pen;
    HGDIOBJ previousPen = nullptr;
    // Zero means the mode was not changed; the valid drawing modes start at 1.
    int previousRop = 0;
    WndNativeHandle classModule = nullptr;
};

} // namespace

std::unique_ptr<LayerWndView> wndMakeLayerWndView()
{
    return std::make_unique<LayerWndWin32>();
}
