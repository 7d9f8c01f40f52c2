// The view windows on Win32: the "ClassBaseWnd" class, registered once per module, child
// windows carrying their drawing window in the user data, focus and timers.
#include "engine/window/wnd_platform.h"

#include "engine/base/win32/wide_cast.h"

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
};

} // namespace

std::unique_ptr<WndPlatform> wndMakePlatform()
{
    return std::make_unique<WndWin32Platform>();
}
