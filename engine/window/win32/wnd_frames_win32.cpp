// The window procedure of the frames beside the view: the rulers with their corner while they
// are shown, the plain frame otherwise.
#include "engine/window/win32/wnd_frames_win32.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/message_point.h"
#include "engine/runtime/api_exception.h"
#include "engine/window/wnd_rulers.h"
#include "engine/window/wnd_window.h"
#include "engine/window/win32/wnd_canvas_gdi.h"

namespace {

// The drawing window a frame belongs to, while it is whole.
ZvWindow* FrameOwner(HWND frame)
{
    auto* owner = reinterpret_cast<CBaseWnd*>(GetWindowLongPtrW(frame, GWLP_USERDATA));
    return owner && owner->IsValid() ? dynamic_cast<ZvWindow*>(owner) : nullptr;
}

// Messages of a ruler; false for those that go to the default procedure.
bool RulerMessage(ZvWindow& window, HWND frame, int32_t side, UINT message, LPARAM lParam)
{
    const int32_t x = yqLParamX(lParam);
    const int32_t y = yqLParamY(lParam);
    switch (message) {
    case WM_PAINT: {
        const PaintDc paint(frame);
        if (side == kWndFrameLeft)
            window.PaintRulerV();
        else
            window.PaintRulerH();
        return true;
    }
    case WM_MOUSEMOVE:
        if (x < kWndRulerWidth)
            wndRulerCornerCursor(window, y);
        return true;
    case WM_LBUTTONDOWN:
        if (side != kWndFrameLeft)
            return false;
        if (x < kWndRulerWidth && y < kWndRulerWidth)
            window.OnRulerCorner();
        return true;
    default:
        return false;
    }
}

} // namespace

void wndPaintFrame(YqWindowHandle frame, int32_t side)
{
    const auto hwnd = static_cast<HWND>(frame);
    const PaintDc paint(hwnd);
    if (!paint.Get())
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    WndGdiCanvas canvas(paint.Get(), client.right, client.bottom);
    const RECT& area = paint.Area();
    wndPaintFrameArea(canvas, {area.left, area.top, area.right, area.bottom}, side);
}

LRESULT wndFrameProc(HWND frame, int32_t side, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        ZvWindow* window = FrameOwner(frame);
        const bool ruler = window && window->rulers && (side == kWndFrameLeft || side == kWndFrameTop);
        if (ruler && RulerMessage(*window, frame, side, message, lParam))
            return message == WM_PAINT ? 0 : 1;
        if (!ruler && message == WM_PAINT) {
            wndPaintFrame(frame, side);
            return 0;
        }
    } catch (...) {
        // The host's message loop called us: nothing may unwind into it.
        apiRecordException();
        return 0;
    }
    return DefWindowProcW(frame, message, wParam, lParam);
}
