// zvWndExeCommand on the display: a command registered in a window runs in the loop of the call,
// takes a click posted to the view at the pixel of a drawing point (through the view's window
// procedure and the window's button handler) and ends on a posted Esc. The messages are
// posted before the command starts; the idle guard ends it should the test go wrong.
#include "engine/api/api_frame.h"
#include "engine/base/win32/tests/idle_guard.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kCmdExportTestId = 30001;

ZvWindow* cmdExportWindow = nullptr;

class CmdExportClickCmd final : public CBaseCmd {
public:
    explicit CmdExportClickCmd(CBaseWnd* ownerWindow) : CBaseCmd(kCmdExportTestId, ownerWindow, u"CUSTOM", u"CMD_TEST") {}
    bool Start(int32_t param) override
    {
        startParam = param;
        return true;
    }
    void Finish() override { ++finished; }
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool, bool) override
    {
        clicks.push_back(point);
        pixels.push_back(pixel);
    }

    int32_t startParam = -1;
    int finished = 0;
    std::vector<CGePoint> clicks;
    std::vector<WndPixel> pixels;
};

// Should the posted Esc never reach the command, the idle guard ends it, so the test cannot hang.
void CmdExportEndStuckCommand()
{
    if (cmdExportWindow && cmdExportWindow->CurrentCmd())
        cmdExportWindow->CurrentCmd()->stop = true;
}

} // namespace

TEST(WindowCommandExport, ACommandTakesAPostedClickAtTheConvertedPointAndEndsOnEsc)
{
    const WndInstallScope<WndPump> pumpScope{wndMakePump()};
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZvCmdExportHost";
    RegisterClassExW(&wc);
    HWND parent = CreateWindowExW(0, L"ZvCmdExportHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    const ZVHANDLE handle = zvCreateWindow(parent, 0);
    ASSERT_NE(handle, 0u);
    ZvWindow* window = apiFindWindow(handle);
    ASSERT_NE(window, nullptr);
    auto* command =
        static_cast<CmdExportClickCmd*>(window->RegisterCommand(std::make_unique<CmdExportClickCmd>(window)));
    ASSERT_NE(command, nullptr);
    window->ZoomRect({0.0, 0.0, 320.0, 240.0}, true);

    const auto view = static_cast<HWND>(window->view);
    cmdExportWindow = window;
    // What is waiting (a paint stays until it is dispatched), within a bound.
    MSG stale;
    for (int i = 0; i < 1000 && PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&stale);
        DispatchMessageW(&stale);
    }

    const CGePoint target{100.25, 60.75};
    const WndPixel pixel = window->DrwToPixel(target);
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pixel.x, pixel.y));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(pixel.x, pixel.y));
    testPostKey(view, VK_ESCAPE);
    {
        const TestIdleGuard guard(CmdExportEndStuckCommand);
        EXPECT_TRUE(guard.Armed());
        EXPECT_EQ(zvWndExeCommand(handle, kCmdExportTestId, 12), 1);
        EXPECT_FALSE(guard.Fired());
    }
    EXPECT_EQ(command->startParam, 12);
    EXPECT_EQ(command->finished, 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    ASSERT_EQ(command->clicks.size(), 1u);
    EXPECT_EQ(command->pixels[0].x, pixel.x);
    EXPECT_EQ(command->pixels[0].y, pixel.y);
    EXPECT_NEAR(command->clicks[0].x, target.x, window->View().pixelSize / 2.0);
    EXPECT_NEAR(command->clicks[0].y, target.y, window->View().pixelSize / 2.0);
    // Refused: an identifier without a command, a handle that is no window.
    EXPECT_EQ(zvWndExeCommand(handle, 4711, 0), 0);
    EXPECT_EQ(zvWndExeCommand(0, kCmdExportTestId, 0), 0);

    cmdExportWindow = nullptr;
    EXPECT_EQ(zvDeleteWindow(handle), 1);
    DestroyWindow(parent);
}
