// A guard for tests that run a message loop on posted messages: it ends a loop that waits for a
// message that never comes, and never one that is slow but still taking its messages.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

// The loop must have taken nothing but timer ticks and paints for this long before the guard
// fires. Only the loop's waiting counts: the guard's clock is a tick that the loop takes when it
// has nothing else to do, so time spent working (or waiting for the processor on a busy machine)
// never adds to it.
inline constexpr UINT kTestIdleTickMs = 100;
inline constexpr int kTestIdleTicks = 100;
// The caret's blink, a tick of the system's own.
inline constexpr UINT kTestWmSysTimer = 0x0118;

// While it lives, counts the ticks the thread's loop takes with no other message between them;
// after kTestIdleTicks of them (or the number given) it calls its action (which ends what the loop
// runs) once.
class TestIdleGuard {
public:
    explicit TestIdleGuard(std::function<void()> onIdle, int ticks = kTestIdleTicks)
        : action(std::move(onIdle)), bound(ticks)
    {
        active = this;
        hook = SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId());
        timer = SetTimer(nullptr, 0, kTestIdleTickMs, OnTick);
    }
    ~TestIdleGuard()
    {
        if (timer)
            KillTimer(nullptr, timer);
        if (hook)
            UnhookWindowsHookEx(hook);
        active = nullptr;
    }
    TestIdleGuard(const TestIdleGuard&) = delete;
    TestIdleGuard& operator=(const TestIdleGuard&) = delete;

    // Whether the guard found the loop waiting for nothing (and ended it).
    bool Fired() const { return fired; }
    // Whether the guard is in place (its hook and its tick); without them it cannot fire.
    bool Armed() const { return hook && timer; }

private:
    // A message taken from the queue other than a tick or a paint is progress.
    static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM lParam)
    {
        if (code == HC_ACTION && (removal & PM_REMOVE) && active) {
            const UINT message = reinterpret_cast<const MSG*>(lParam)->message;
            if (message != WM_TIMER && message != kTestWmSysTimer && message != WM_PAINT)
                active->idleTicks = 0;
        }
        return CallNextHookEx(nullptr, code, removal, lParam);
    }
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
    {
        TestIdleGuard* guard = active;
        if (!guard || guard->fired || ++guard->idleTicks < guard->bound)
            return;
        guard->fired = true;
        KillTimer(nullptr, guard->timer);
        guard->timer = 0;
        guard->action();
    }

    static inline TestIdleGuard* active = nullptr;
    std::function<void()> action;
    int bound;
    HHOOK hook = nullptr;
    UINT_PTR timer = 0;
    int idleTicks = 0;
    bool fired = false;
};
