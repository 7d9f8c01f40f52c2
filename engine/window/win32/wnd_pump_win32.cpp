// The command loop's pump on Win32: GetMessageW for every window of the thread.
#include "engine/window/wnd_pump.h"

#include <windows.h>

namespace {

class WndWin32Pump final : public WndPump {
public:
    WndPumpOutcome PumpOne() override
    {
        MSG msg{};
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return {WndPumpKind::Quit, static_cast<int32_t>(msg.wParam)};
        if (got == -1)
            return {WndPumpKind::Failed, 0};
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // A posted destroy message reaches its window's clean-up, then ends the loop.
        return {msg.message == WM_DESTROY ? WndPumpKind::Destroy : WndPumpKind::Dispatched, 0};
    }

    void PostQuit(int32_t exitCode) override { PostQuitMessage(exitCode); }

    bool ViewInputWaiting(YqWindowHandle window, const std::function<bool(uint32_t key)>& movesView) override
    {
        MSG msg{};
        const HWND view = static_cast<HWND>(window);
        if (PeekMessageW(&msg, view, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_NOREMOVE))
            return true;
        return PeekMessageW(&msg, view, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
               movesView(static_cast<uint32_t>(msg.wParam));
    }
};

} // namespace

std::unique_ptr<WndPump> wndMakePump()
{
    return std::make_unique<WndWin32Pump>();
}
