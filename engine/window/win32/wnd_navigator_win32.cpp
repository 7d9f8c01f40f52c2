// The navigator's window on Win32: its class, its procedure, which hands each message to the
// navigator in the window's user data, and its drawing outside a paint.
#include "engine/window/win32/wnd_navigator_win32.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/message_point.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"
#include "engine/runtime/api_exception.h"
#include "engine/window/win32/wnd_canvas_gdi.h"

#include <string>

namespace {

// Runs the navigator's popup window. The procedure takes the navigator from the window's user data
// and turns messages into calls on it, while the view class creates, measures, invalidates and
// closes the window. Create attaches the navigator after the window exists, so messages sent
// during creation get default handling. Painting goes through a GDI canvas, over the paint context
// for WM_PAINT and over the window's own context for WindowCanvas. A window can end in two ways:
// Close lets WM_DESTROY reach the navigator, whereas Destroy detaches it first.
constexpr const char16_t* kNavigatorClass = u"ZvNavigator";

// The left and top of a client rectangle are 0, so right and bottom serve as width and height; all
// stay 0 if the call fails.
RECT NavClientRect(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// The window's messages; false for those that go to the default procedure.
bool NavMessage(ZvNavigator& navigator, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int32_t x = yqLParamX(lParam);
    const int32_t y = yqLParamY(lParam);
    result = 0;
    switch (message) {
    case WM_SIZING: {
        // lParam points to the proposed window rectangle in screen coordinates, and wParam tells
        // which edge or corner is dragged. Writing the rectangle back and answering TRUE makes
        // Windows use the adjusted size.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        WndPixelRect sized{rect->left, rect->top, rect->right, rect->bottom};
        wndNavSizing(static_cast<int32_t>(wParam), sized);
        *rect = RECT{sized.left, sized.top, sized.right, sized.bottom};
        result = TRUE;
        return true;
    }
    case WM_SIZE:
        navigator.OnSize(static_cast<int32_t>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_MOVE:
        navigator.OnMove();
        return true;
    case WM_SETFOCUS:
        navigator.OnSetFocus();
        return true;
    case WM_PAINT: {
        // Constructed even if no context results, and its lifetime spans the canvas, which puts
        // its starting objects back before the paint ends.
        const PaintDc paint(hwnd);
        const RECT client = NavClientRect(hwnd);
        if (paint.Get()) {
            WndGdiCanvas canvas(paint.Get(), client.right, client.bottom);
            navigator.Paint(canvas);
        }
        return true;
    }
    case WM_MOUSEMOVE:
        navigator.OnMouseMove(x, y);
        return true;
    case WM_LBUTTONDOWN:
        navigator.OnLButtonDown(x, y);
        return true;
    case WM_LBUTTONUP:
        navigator.OnLButtonUp();
        return true;
    case WM_MOUSEWHEEL:
        // The delta is signed: one notch away from the user is 120, one towards the user -120.
        navigator.OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_CAPTURECHANGED:
        // Taking the capture again for this same window is not a loss; a null lParam, from a plain
        // release, is.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            navigator.OnCaptureLost();
        return true;
    case WM_DESTROY:
        // The navigator goes with its window; no later message finds it.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // The navigator must not be used after this call; the result was already set to 0 above.
        navigator.OnDestroy();
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK NavigatorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* navigator = reinterpret_cast<ZvNavigator*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Holds during creation, before Create stores the pointer, and again after WM_DESTROY or
    // Destroy has cleared it.
    if (!navigator)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    try {
        LRESULT result = 0;
        if (NavMessage(*navigator, hwnd, message, wParam, lParam, result))
            return result;
    } catch (...) {
        // The host's message loop called us: nothing may unwind into it.
        apiRecordException();
        // If painting threw, unwinding has already destroyed the PaintDc, so the message counts as
        // handled and is not passed to the default procedure.
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterNavigatorClass(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = NavigatorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = yqW(kNavigatorClass);
    return yqRegisterWindowClassEx(wc);
}

// A device context of the window's client area held for a canvas's lifetime, declared before the
// canvas so that the canvas puts its objects back while the context still exists.
struct NavWindowDcHolder {
    explicit NavWindowDcHolder(HWND window) : held(window) {}
    WindowDc held;
};

// Bases are built in the order written and destroyed in reverse, so swapping these two would
// construct the canvas from a context not yet obtained.
class NavWindowCanvas : private NavWindowDcHolder, public WndGdiCanvas {
public:
    explicit NavWindowCanvas(HWND window)
        : NavWindowDcHolder(window), WndGdiCanvas(held.Get(), NavClientRect(window).right, NavClientRect(window).bottom)
    {
    }
    ~NavWindowCanvas() override = default;
    NavWindowCanvas(const NavWindowCanvas&) = delete;
    NavWindowCanvas& operator=(const NavWindowCanvas&) = delete;
    // The canvas is constructed even over a null context, so this must be checked before drawing,
    // as WindowCanvas does.
    bool Ok() const { return held.Get() != nullptr; }
};

class WndWin32NavigatorView final : public WndNavigatorView {
public:
    explicit WndWin32NavigatorView(HINSTANCE module) : instance(module) {}

    bool Create(ZvNavigator& navigator, YqWindowHandle owner, const WndNavPlacement& at,
                std::u16string_view title) override
    {
        if (!RegisterNavigatorClass(instance))
            return false;
        const std::u16string caption(title);
        hwnd = CreateWindowExW(0, yqW(kNavigatorClass), yqW(caption.c_str()),
                               WS_POPUPWINDOW | WS_VISIBLE | WS_DLGFRAME | WS_THICKFRAME, at.left, at.top, at.width,
                               at.height, static_cast<HWND>(owner), nullptr, instance, nullptr);
        if (!hwnd)
            return false;
        // Size and move messages sent inside CreateWindowExW have passed by now without reaching
        // the navigator; the starting size can be read through ClientSize.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&navigator));
        ShowWindow(hwnd, SW_SHOW);
        return true;
    }

    YqWindowHandle Window() const override { return hwnd; }

    bool ClientSize(int32_t& width, int32_t& height) const override
    {
        RECT client{};
        if (!hwnd || !GetClientRect(hwnd, &client))
            return false;
        width = client.right;
        height = client.bottom;
        return true;
    }

    bool Placement(WndNavPlacement& at) const override
    {
        RECT outer{};
        if (!hwnd || !GetWindowRect(hwnd, &outer))
            return false;
        // Turns edges into a position and a size, the form Create takes: left 100 and right 340
        // give a width of 240.
        at = {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
        return true;
    }

    void Invalidate() override
    {
        if (hwnd)
            InvalidateRect(hwnd, nullptr, FALSE);
    }

    // The caller owns the canvas and holds the window's context for as long as it lives, so it
    // should be kept briefly. Null when there is no window or no context.
    std::unique_ptr<WndCanvas> WindowCanvas() override
    {
        if (!hwnd)
            return nullptr;
        auto canvas = std::make_unique<NavWindowCanvas>(hwnd);
        if (!canvas->Ok())
            return nullptr;
        return canvas;
    }

    void SetCursor(WndNativeHandle cursor) override
    {
        if (!hwnd || !cursor)
            return;
        // Changing the class cursor makes it last, because the default handling of WM_SETCURSOR
        // restores that one at each mouse move. The call after it changes the pointer at once,
        // without waiting for a move.
        SetClassLongPtrW(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
        ::SetCursor(static_cast<HCURSOR>(cursor));
    }

    void CaptureMouse() override
    {
        if (hwnd)
            SetCapture(hwnd);
    }

    void ReleaseMouse() override
    {
        // A capture that has passed to another window is left alone.
        if (hwnd && GetCapture() == hwnd)
            ReleaseCapture();
    }

    // WM_CLOSE gets default handling, which destroys the window, so the navigator hears of it
    // through OnDestroy.
    void Close() override
    {
        // The navigator, and this view with it, may be gone when the message returns.
        if (hwnd)
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
    }

    void Destroy() override
    {
        if (!hwnd)
            return;
        // The handle and the user data are both cleared before DestroyWindow, which sends its
        // messages synchronously. WM_DESTROY then finds no navigator, so OnDestroy is not called
        // on this path, and a nested Destroy returns at once.
        const HWND going = hwnd;
        hwnd = nullptr;
        SetWindowLongPtrW(going, GWLP_USERDATA, 0);
        DestroyWindow(going);
    }

private:
    HINSTANCE instance;
    // Null before Create succeeds and after Destroy.
    HWND hwnd = nullptr;
};

} // namespace

std::unique_ptr<WndNavigatorView> wndMakeNavigatorView(HINSTANCE instance)
{
    return std::make_unique<WndWin32NavigatorView>(instance);
}
