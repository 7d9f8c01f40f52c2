// The scripted stand-in of the command loop's message pump, and the pump in use.
#include "engine/window/wnd_pump.h"

#include "engine/window/wnd_state.h"

#include <utility>

// Stands in for the thread's message queue with a script of steps. Then, ThenQuit, ThenDestroy and
// PostQuit add at the back and PumpOne takes from the front, so a posted quit comes after the
// steps already queued. Waiting input lives in a separate list that ViewInputWaiting reads without
// removing anything.
WndScriptPump& WndScriptPump::Then(std::function<void()> action)
{
    script.push_back({WndPumpKind::Dispatched, std::move(action), 0});
    return *this;
}

WndScriptPump& WndScriptPump::ThenQuit(int32_t exitCode)
{
    script.push_back({WndPumpKind::Quit, {}, exitCode});
    return *this;
}

WndScriptPump& WndScriptPump::ThenDestroy(std::function<void()> action)
{
    script.push_back({WndPumpKind::Destroy, std::move(action), 0});
    return *this;
}

WndPumpOutcome WndScriptPump::PumpOne()
{
    if (script.empty()) {
        ++dryRuns;
        return {WndPumpKind::Failed, 0};
    }
    // Taken off first: the action may run a nested loop on the same script.
    Step step = std::move(script.front());
    script.pop_front();
    ++pumped;
    // Quit steps carry no action, and calling an empty std::function would throw.
    if (step.action)
        step.action();
    return {step.kind, step.exitCode};
}

void WndScriptPump::PostQuit(int32_t exitCode)
{
    ThenQuit(exitCode);
}

std::vector<int32_t> WndScriptPump::QueuedQuits() const
{
    std::vector<int32_t> codes;
    for (const Step& step : script)
        if (step.kind == WndPumpKind::Quit)
            codes.push_back(step.exitCode);
    return codes;
}

WndScriptPump& WndScriptPump::Waiting(WndQueued kind, uintptr_t wParam)
{
    waiting.emplace_back(kind, wParam);
    return *this;
}

bool WndScriptPump::ViewInputWaiting(YqWindowHandle /*window*/, const std::function<bool(uint32_t key)>& movesView)
{
    ++peeks;
    for (const auto& [kind, param] : waiting)
        if (kind == WndQueued::Wheel)
            return true;
    // Only the first key press is judged: if movesView turns it down, later ones are not asked
    // about.
    for (const auto& [kind, param] : waiting)
        if (kind == WndQueued::KeyDown)
            return movesView(static_cast<uint32_t>(param));
    return false;
}

WndPump& wndPump()
{
    // Bound by reference, so a pump made here stays in the window state for later calls.
    auto& pump = wndState().pump;
    if (!pump)
        pump = wndMakePump();
    return *pump;
}
