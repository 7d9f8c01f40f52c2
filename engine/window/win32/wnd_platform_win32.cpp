// The view windows on Win32: the "ClassBaseWnd" class, registered once per module, child
// windows carrying their drawing window in the user data, focus and timers.
#include "engine/window/wnd_platform.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_canvas.h"

#include <cstddef>
#include <cstring>

#include <windows.h>

static_assert(kWndWsChild == WS_CHILD && kWndWsVisible == WS_VISIBLE && kWndWsBorder == WS_BORDER);
static_assert(kWndWsVScroll == WS_VSCROLL && kWndWsHScroll == WS_HSCROLL);
static_assert(kWndWsExStaticEdge == WS_EX_STATICEDGE && kWndWsExClientEdge == WS_EX_CLIENTEDGE);

namespace {

constexpr const char16_t* kBaseWndClass = u"ClassBaseWnd";

// Binds the drawing window given to CreateWindowExW; until the message handling arrives the view
// only validates what it is asked to paint.
LRESULT CALLBACK BaseWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == WM_PAINT && GetWindowLongPtrW(hwnd, GWLP_USERDATA) != 0) {
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterBaseWndClass(HINSTANCE instance)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, yqW(kBaseWndClass), &existing))
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = BaseWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = yqW(kBaseWndClass);
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

class WndWin32Platform : public WndPlatform {
public:
    WndNativeHandle EngineModule() const override
    {
        // The module that holds this code: the engine library, or the program it is linked into.
        HMODULE module = nullptr;
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCWSTR>(&BaseWndProc), &module))
            return GetModuleHandleW(nullptr);
        return module;
    }

    YqWindowHandle CreateView(const WndViewCreate& params) override
    {
        auto* instance = static_cast<HINSTANCE>(params.module);
        if (!params.parent || !RegisterBaseWndClass(instance))
            return nullptr;
        HWND hwnd = CreateWindowExW(params.style.exStyle, yqW(kBaseWndClass), yqW(u""), params.style.style, params.x,
                                    params.y, params.width, params.height, static_cast<HWND>(params.parent), nullptr,
                                    instance, params.owner);
        if (hwnd)
            AllowSetForegroundWindow(ASFW_ANY);
        return hwnd;
    }

    bool IsWindow(YqWindowHandle window) const override
    {
        return window && ::IsWindow(static_cast<HWND>(window));
    }

    void DestroyView(YqWindowHandle window) override
    {
        if (!IsWindow(window))
            return;
        const auto hwnd = static_cast<HWND>(window);
        // No message reaches a drawing window while it is being taken apart.
        if (GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&BaseWndProc))
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }

    void Focus(YqWindowHandle window) override
    {
        if (IsWindow(window))
            SetFocus(static_cast<HWND>(window));
    }

    bool StartTimer(YqWindowHandle window, uintptr_t id, uint32_t periodMs) override
    {
        return IsWindow(window) && SetTimer(static_cast<HWND>(window), id, periodMs, nullptr) != 0;
    }

    void StopTimer(YqWindowHandle window, uintptr_t id) override
    {
        if (IsWindow(window))
            KillTimer(static_cast<HWND>(window), id);
    }

    // Message handling.
    void CaptureMouse(YqWindowHandle window) override;
    void ReleaseMouse() override;
    void ShowCursorShape(WndNativeHandle cursor) override;
    WndPixel ScreenToClient(YqWindowHandle window, int32_t x, int32_t y) const override;
    WndPixel CursorScreenPos() const override;
    bool IsKeyHeld(uint32_t key) const override;
    void TrackMouseLeave(YqWindowHandle window) override;
    void ShowOverlay(CBaseWnd& window, const std::function<void(WndCanvas&)>& draw) override;
};

} // namespace

std::unique_ptr<WndPlatform> wndMakePlatform()
{
    return std::make_unique<WndWin32Platform>();
}

// Message handling: capture, cursor, keyboard state, the mouse-leave notice and the overlay over a
// copy of the painted picture.
namespace {

static_assert(sizeof(BITMAPINFOHEADER) == 40 && offsetof(WndBitmapInfo, colours) == sizeof(BITMAPINFOHEADER));

// The overlay's device context as a canvas; every pen and brush is made and freed per call.
class WndOverlayGdiCanvas final : public WndCanvas {
public:
    explicit WndOverlayGdiCanvas(HDC context) : dc(context) {}

    void FillRect(const WndPixelRect& rect, YqColour colour) override
    {
        const GdiBrush brush(CreateSolidBrush(colour));
        if (!brush)
            return;
        const RECT r{rect.left, rect.top, rect.right, rect.bottom};
        ::FillRect(dc, &r, brush.Get());
    }

    void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) override
    {
        const GdiPen pen(CreatePen(PS_SOLID, width, colour));
        if (!pen)
            return;
        const SelectedObject selected(dc, pen.Get());
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
        // LineTo leaves the last pixel out.
        if (width <= 1)
            SetPixel(dc, b.x, b.y, colour);
        else
            LineTo(dc, b.x, b.y);
    }

    void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) override
    {
        const GdiPen pen(CreatePen(PS_SOLID, 1, colour));
        if (!pen)
            return;
        const SelectedObject selectedPen(dc, pen.Get());
        const SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
        const int oldRop = SetROP2(dc, invert ? R2_NOTXORPEN : R2_COPYPEN);
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        SetROP2(dc, oldRop);
    }

    WndNativeHandle NativeDc() const override { return dc; }

private:
    HDC dc;
};

// The bits copy holds every row the header describes.
bool WndOverlayBitsFit(const WndBitmapInfo& info, size_t size)
{
    if (info.width <= 0 || info.height == 0 || info.bitCount == 0)
        return false;
    const uint64_t stride = ((uint64_t(info.width) * info.bitCount + 31) / 32) * 4;
    const int64_t height = info.height;
    return stride * uint64_t(height < 0 ? -height : height) <= size;
}


void WndWin32Platform::CaptureMouse(YqWindowHandle window)
{
    if (IsWindow(window))
        SetCapture(static_cast<HWND>(window));
}

void WndWin32Platform::ReleaseMouse()
{
    ReleaseCapture();
}

void WndWin32Platform::ShowCursorShape(WndNativeHandle cursor)
{
    SetCursor(static_cast<HCURSOR>(cursor));
}

WndPixel WndWin32Platform::ScreenToClient(YqWindowHandle window, int32_t x, int32_t y) const
{
    POINT point{x, y};
    if (IsWindow(window))
        ::ScreenToClient(static_cast<HWND>(window), &point);
    return {point.x, point.y};
}

WndPixel WndWin32Platform::CursorScreenPos() const
{
    POINT point{};
    if (!GetCursorPos(&point))
        return {-1, -1};
    return {point.x, point.y};
}

bool WndWin32Platform::IsKeyHeld(uint32_t key) const
{
    return key <= 0xFF && GetKeyState(static_cast<int>(key)) < 0;
}

void WndWin32Platform::TrackMouseLeave(YqWindowHandle window)
{
    if (!IsWindow(window))
        return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = static_cast<HWND>(window);
    TrackMouseEvent(&track);
}

void WndWin32Platform::ShowOverlay(CBaseWnd& window, const std::function<void(WndCanvas&)>& draw)
{
    if (!IsWindow(window.view) || !window.overlayBitmap || !WndOverlayBitsFit(window.bitmapInfo, window.bitsCopy.size()))
        return;
    const WindowDc screen(static_cast<HWND>(window.view));
    if (!screen)
        return;
    const MemoryDc memoryDc(screen.Get());
    HDC memory = memoryDc.Get();
    if (!memory)
        return;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    static_assert(sizeof info == sizeof(WndBitmapInfo));
    std::memcpy(&info, &window.bitmapInfo, sizeof info);
    auto* overlay = static_cast<HBITMAP>(window.overlayBitmap);
    const int rows = window.bitmapInfo.height < 0 ? -window.bitmapInfo.height : window.bitmapInfo.height;
    SetDIBits(memory, overlay, 0, static_cast<UINT>(rows), window.bitsCopy.data(),
              reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    {
        const SelectedObject selected(memory, overlay);
        WndOverlayGdiCanvas canvas(memory);
        draw(canvas);
        BitBlt(screen.Get(), window.originX, window.originY, static_cast<int>(window.viewWidth),
               static_cast<int>(window.viewHeight), memory, window.originX, window.originY, SRCCOPY);
    }
}

} // namespace
