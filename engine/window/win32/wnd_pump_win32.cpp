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

    bool PeekWaiting(YqWindowHandle window, uint32_t message, uintptr_t& wParam) override
    {
        MSG msg{};
        if (!PeekMessageW(&msg, static_cast<HWND>(window), message, message, PM_NOREMOVE))
            return false;
        wParam = msg.wParam;
        return true;
    }
};

} // namespace

std::unique_ptr<WndPump> wndMakePump()
{
    return std::make_unique<WndWin32Pump>();
}
