// The message pump of the command loop: waits for one message of the thread and handles it. The
// loop's decisions are portable; Win32 takes messages with GetMessageW (win32/), and a scripted
// stand-in plays a queue of actions in the portable tests.
#pragma once

#include "engine/base/yqpixel.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

enum class WndPumpKind {
    // A message was dispatched.
    Dispatched,
    // The quit message was taken off the queue (not dispatched); exitCode holds its code.
    Quit,
    // A posted destroy message was dispatched; the loop ends after it.
    Destroy,
    // No message can be taken (a failed wait, or a script that ran dry); the loop ends.
    Failed,
};

struct WndPumpOutcome {
    WndPumpKind kind = WndPumpKind::Dispatched;
    int32_t exitCode = 0;
};

// What may wait in a window's queue: a turn of the wheel, a key press (its parameter the key), a
// typed character.
enum class WndQueued { Wheel, KeyDown, Char };

class WndPump {
public:
    virtual ~WndPump() = default;
    // Blocks until one message arrives, then dispatches it (the quit message is not).
    virtual WndPumpOutcome PumpOne() = 0;
    // Puts a quit message with that code back on the thread's queue, for the loop outside.
    virtual void PostQuit(int32_t exitCode) = 0;

    // Painting: whether input that moves the view waits in the window's queue, left there: a turn
    // of the wheel, or a first waiting key press whose key movesView accepts. A pump without a
    // queue has none waiting.
    virtual bool ViewInputWaiting(YqWindowHandle /*window*/, const std::function<bool(uint32_t key)>& /*movesView*/)
    {
        return false;
    }
};

// The stand-in: each step runs one action of the script; PostQuit queues a quit step, as the
// thread's queue would. An empty script answers Failed, so a test never waits.
class WndScriptPump final : public WndPump {
public:
    // A dispatched message: the action calls the window's handlers or sets flags.
    WndScriptPump& Then(std::function<void()> action);
    WndScriptPump& ThenQuit(int32_t exitCode);
    // A posted destroy message: the action is its dispatch.
    WndScriptPump& ThenDestroy(std::function<void()> action = {});

    WndPumpOutcome PumpOne() override;
    void PostQuit(int32_t exitCode) override;

    size_t Remaining() const { return script.size(); }
    // The quit codes still queued, in order.
    std::vector<int32_t> QueuedQuits() const;
    int32_t pumped = 0;
    int32_t dryRuns = 0;

    // Painting: input that waits in the queue for ViewInputWaiting to see; it is never dispatched.
    WndScriptPump& Waiting(WndQueued kind, uintptr_t wParam);
    bool ViewInputWaiting(YqWindowHandle window, const std::function<bool(uint32_t key)>& movesView) override;
    int32_t peeks = 0;

private:
    struct Step {
        WndPumpKind kind;
        std::function<void()> action;
        int32_t exitCode;
    };
    std::deque<Step> script;
    std::vector<std::pair<WndQueued, uintptr_t>> waiting;
};

// The pump in use (wndState().pump), made by the build's platform folder on first use.
WndPump& wndPump();
std::unique_ptr<WndPump> wndMakePump();
