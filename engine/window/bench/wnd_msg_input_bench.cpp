// The base window's handling of mouse moves: a cursor move with a command running (snap, overlay,
// rubber band, the window told) and a drag that pans the view, as every mouse message costs them
// before anything is painted.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int gMsgBenchParent = 0;

std::unique_ptr<ZvWindow> MsgBenchWindow()
{
    // One for the process: the windows handed out live on it.
    static const WndInstallScope<WndStandInPlatform> platformScope;
    auto window = std::make_unique<ZvWindow>(&gMsgBenchParent, nullptr, 0, 0, 1920, 1080, 0);
    window->UpdateTransform();
    window->OnSetFocus();
    return window;
}

void MsgMouseMoveWithCommand(benchmark::State& state)
{
    auto window = MsgBenchWindow();
    CBaseCmd command(20001, window.get(), u"BENCH", u"BENCH_KEY");
    CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
    int32_t x = 0;
    for (auto _ : state) {
        x = (x + 7) % 1920;
        window->WmMouseMove(0, x, 540, false);
    }
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    state.SetItemsProcessed(state.iterations());
}

void MsgPanDrag(benchmark::State& state)
{
    auto window = MsgBenchWindow();
    window->WmMButtonDown(0, 960, 540);
    int32_t step = 0;
    for (auto _ : state) {
        step = (step + 1) % 200;
        window->WmMouseMove(0, 860 + step, 540, false);
    }
    window->WmMButtonUp(0, 960, 540);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(MsgMouseMoveWithCommand);
BENCHMARK(MsgPanDrag);
