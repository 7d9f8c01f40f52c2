// The command loop on the thread's message queue: a quit message taken during a command is
// queued again with its code once the command has ended, and a posted destroy message reaches its
// window before the command ends. The messages are posted before the loop runs; the idle guard
// ends the command should a test go wrong.
#include "engine/base/win32/tests/idle_guard.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>

namespace {

// Ends the window's command should the loop wait for a message that never comes.
class LoopWin32Guard {
public:
    explicit LoopWin32Guard(CBaseWnd& window)
        : idle([&window] {
              if (window.CurrentCmd())
                  window.CurrentCmd()->stop = true;
          })
    {
    }
    bool Armed() const { return idle.Armed(); }
    bool Fired() const { return idle.Fired(); }

private:
    TestIdleGuard idle;
};

class LoopWin32Cmd final : public CBaseCmd {
public:
    LoopWin32Cmd(CBaseWnd* ownerWindow, std::function<void()> atStart)
        : CBaseCmd(30001, ownerWindow, u"CUSTOM", u"CMD_TEST"), onStart(std::move(atStart))
    {
    }
    bool Start(int32_t) override
    {
        onStart();
        return true;
    }
    void Finish() override { ++finished; }

    std::function<void()> onStart;
    int finished = 0;
};

int loopWin32Destroys = 0;

LRESULT CALLBACK LoopWin32CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        ++loopWin32Destroys;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Handles what is waiting on the thread's queue (a paint stays until it is dispatched), within a
// bound.
void LoopWin32Drain()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class WndCmdLoopWin32 : public ::testing::Test {
protected:
    const WndInstallScope<WndPump> pumpScope{wndMakePump()};
};

} // namespace

TEST_F(WndCmdLoopWin32, AQuitPostedDuringACommandIsStillQueuedAfterIt)
{
    TestOwnerWindow parent(40, 40, 400, 300);
    ASSERT_NE(parent.Get(), nullptr);
    ZvWindow window(parent.Get(), nullptr, 0, 0, 320, 240, 0);
    ASSERT_TRUE(window.HasView());
    LoopWin32Drain();
    auto* command = window.RegisterCommand(std::make_unique<LoopWin32Cmd>(&window, [] { PostQuitMessage(5); }));
    ASSERT_NE(command, nullptr);

    {
        const LoopWin32Guard guard(window);
        EXPECT_TRUE(guard.Armed());
        EXPECT_TRUE(window.ExeCommand(30001, 0));
        EXPECT_FALSE(guard.Fired());
    }
    EXPECT_EQ(static_cast<LoopWin32Cmd*>(command)->finished, 1);
    EXPECT_EQ(window.CurrentCmd(), nullptr);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(WndCmdLoopWin32, APostedDestroyReachesItsWindowAndEndsTheCommand)
{
    TestOwnerWindow parent(40, 40, 400, 300);
    ZvWindow window(parent.Get(), nullptr, 0, 0, 320, 240, 0);
    ASSERT_TRUE(window.HasView());
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = LoopWin32CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZvLoopDestroyCounter";
    RegisterClassExW(&wc);
    HWND counted = CreateWindowExW(0, L"ZvLoopDestroyCounter", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(counted, nullptr);
    LoopWin32Drain();
    loopWin32Destroys = 0;
    auto* command = window.RegisterCommand(
        std::make_unique<LoopWin32Cmd>(&window, [counted] { PostMessageW(counted, WM_DESTROY, 0, 0); }));
    ASSERT_NE(command, nullptr);

    {
        const LoopWin32Guard guard(window);
        EXPECT_TRUE(guard.Armed());
        EXPECT_TRUE(window.ExeCommand(30001, 0));
        EXPECT_FALSE(guard.Fired());
    }
    EXPECT_EQ(loopWin32Destroys, 1);
    EXPECT_EQ(static_cast<LoopWin32Cmd*>(command)->finished, 1);
    DestroyWindow(counted);
}
