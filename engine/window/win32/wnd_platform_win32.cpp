// The view windows on Win32: the "ClassBaseWnd" class, registered once per module, child
// windows carrying their drawing window in the user data, focus and timers.
#include "engine/window/wnd_platform.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/window/wnd_canvas.h"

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

    // Window utilities.
    bool HasFocus(YqWindowHandle window) const override
    {
        return IsWindow(window) && GetFocus() == static_cast<HWND>(window);
    }

    void ShowCursor(WndNativeHandle cursor) override { SetCursor(static_cast<HCURSOR>(cursor)); }

    WndNativeHandle HandCursor() override { return LoadCursorW(nullptr, IDC_HAND); }

    WndNativeHandle ArrowCursor() override { return LoadCursorW(nullptr, IDC_ARROW); }

    void Invalidate(YqWindowHandle window, bool erase) override
    {
        if (IsWindow(window))
            InvalidateRect(static_cast<HWND>(window), nullptr, erase ? TRUE : FALSE);
    }

    void ShowScrollBars(YqWindowHandle window, bool horizontal, bool vertical) override
    {
        if (!IsWindow(window))
            return;
        if (horizontal)
            ShowScrollBar(static_cast<HWND>(window), SB_HORZ, TRUE);
        if (vertical)
            ShowScrollBar(static_cast<HWND>(window), SB_VERT, TRUE);
    }

    void SetScrollBar(YqWindowHandle window, bool vertical, const WndScrollValues& values, bool keepArrows) override
    {
        if (!IsWindow(window))
            return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keepArrows ? SIF_DISABLENOSCROLL : 0u);
        info.nMin = kWndScrollMin;
        info.nMax = values.range;
        info.nPage = static_cast<UINT>(values.page);
        info.nPos = values.position;
        SetScrollInfo(static_cast<HWND>(window), vertical ? SB_VERT : SB_HORZ, &info, TRUE);
    }

    void CopyBackBuffer(YqWindowHandle window, WndNativeHandle backBuffer, int32_t width, int32_t height) override
    {
        if (!IsWindow(window) || !backBuffer || width <= 0 || height <= 0)
            return;
        const auto hwnd = static_cast<HWND>(window);
        HDC screen = GetDC(hwnd);
        if (!screen)
            return;
        if (HDC memory = CreateCompatibleDC(screen)) {
            const HGDIOBJ old = SelectObject(memory, static_cast<HBITMAP>(backBuffer));
            BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        ReleaseDC(hwnd, screen);
    }

    WndNativeHandle CreateScreenBitmap(int32_t width, int32_t height) override
    {
        if (width <= 0 || height <= 0)
            return nullptr;
        HDC screen = GetDC(nullptr);
        if (!screen)
            return nullptr;
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        return bitmap;
    }

    void DeleteBitmap(WndNativeHandle bitmap) override
    {
        if (bitmap)
            DeleteObject(static_cast<HBITMAP>(bitmap));
    }

    // The device-context canvas comes with the window's painting; until then nothing paints into
    // a bitmap.
    std::unique_ptr<WndCanvas> BitmapCanvas(WndNativeHandle /*bitmap*/, int32_t /*width*/,
                                            int32_t /*height*/) override
    {
        return nullptr;
    }

    std::u16string ModuleFileName(WndNativeHandle module) const override
    {
        std::u16string path(MAX_PATH, u'\0');
        for (;;) {
            const DWORD size = static_cast<DWORD>(path.size());
            const DWORD got = GetModuleFileNameW(static_cast<HMODULE>(module), yqW(path.data()), size);
            if (got == 0)
                return {};
            if (got < size) {
                path.resize(got);
                return path;
            }
            if (size >= 32768)
                return {};
            path.resize(size_t{size} * 2);
        }
    }
};

} // namespace

std::unique_ptr<WndPlatform> wndMakePlatform()
{
    return std::make_unique<WndWin32Platform>();
}
