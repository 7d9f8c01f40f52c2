// The drawing-window fixture of the tests under Wine: a host window with a drawing window showing
// a new drawing, posted clicks and keys, a guard that ends a command that would hang, the
// add-entity events collected through the exports, and the window's picture kept.
#pragma once

#include "engine/api/api_frame.h"
#include "engine/base/win32/tests/idle_guard.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/commands/cmd_draw.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/tests/wnd_cmd_frame_test_support.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr UINT kFrameAskClose = WM_APP + 54;
inline const wchar_t* const kFrameHostClass = L"ZvFrameTestHost";

inline ZvWindow* frameWindow = nullptr;
inline ZVHANDLE frameHandle = 0;
inline int32_t frameCloseAnswer = -1;

// The entities the add-entity events named, through the event record's export.
inline std::vector<ZVHANDLE> frameAdded;

inline void ZVCALL FrameOnAddEntity(ZVHANDLE hEvent)
{
    frameAdded.push_back(zvPropGetHandle(hEvent, CAD_PROP_EVENT_ENT));
}

// Should the posted messages never end the command, the idle guard does this, so no test can hang.
inline void FrameEndStuckCommand()
{
    // A dialog the seam did not answer would hold the loop: it is cancelled.
    if (HWND dialog = testThreadDialog(0))
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (frameWindow && frameWindow->CurrentCmd())
        frameWindow->CurrentCmd()->stop = true;
}

// The host's window: its own message asks the drawing window whether it may close.
inline LRESULT CALLBACK FrameHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFrameAskClose) {
        frameCloseAnswer = zvWndOnClose(frameHandle);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine is not started here: the entity classes and the command classes join their
        // tables by hand, and the texts its boxes show are the built-in English ones.
        yqLangAddDefaults();
        annRegisterClasses();
        cmdRegisterCommands();
        pumpScope.emplace(wndMakePump());
        keptHooks.emplace();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = FrameHostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kFrameHostClass;
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, kFrameHostClass, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        handle = zvCreateWindow(parent, 0);
        ASSERT_NE(handle, 0u);
        drawing = zvCreateDrawing();
        ASSERT_EQ(zvWndSetBlock(handle, drawing), 1);
        ASSERT_EQ(zvWndResize(handle, 0, 0, 400, 300), 1);
        window = apiFindWindow(handle);
        ASSERT_NE(window, nullptr);
        model = window->Block();
        window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
        frameWindow = window;
        frameHandle = handle;
        Drain();
    }
    void TearDown() override
    {
        frameWindow = nullptr;
        frameHandle = 0;
        zvDeleteWindow(handle);
        zvDeleteDrawing(drawing);
        if (parent && IsWindow(parent))
            DestroyWindow(parent);
        pumpScope.reset();
        keptHooks.reset();
    }

    // What is waiting (a paint stays until it is dispatched), within a bound.
    static void Drain()
    {
        MSG stale;
        for (int i = 0; i < 1000 && PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&stale);
            DispatchMessageW(&stale);
        }
    }
    HWND View() const { return static_cast<HWND>(window->view); }
    // A click at the drawing point, with the keys held (MK_SHIFT, MK_CONTROL).
    void PostClick(const CGePoint& point, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP, WPARAM keys = 0) const
    {
        const WndPixel pixel = window->DrwToPixel(point);
        PostMessageW(View(), down, (down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON) | keys,
                     MAKELPARAM(pixel.x, pixel.y));
        PostMessageW(View(), up, keys, MAKELPARAM(pixel.x, pixel.y));
    }
    void PostRightClick(const CGePoint& point) const { PostClick(point, WM_RBUTTONDOWN, WM_RBUTTONUP); }
    void PostKey(WPARAM key) const { testPostKey(View(), key); }
    void PostEsc() const { PostKey(VK_ESCAPE); }
    // Runs the command with a guard against a hang.
    int32_t Run(int32_t id, int32_t param)
    {
        const TestIdleGuard guard(FrameEndStuckCommand);
        EXPECT_TRUE(guard.Armed());
        const int32_t result = zvWndExeCommand(handle, id, param);
        EXPECT_FALSE(guard.Fired()) << "command " << id << " (" << param << ") waited for input that never came";
        return result;
    }

    std::vector<ZvDbEntity*> Entities() const
    {
        std::vector<ZvDbEntity*> all;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            all.push_back(e);
        return all;
    }
    std::vector<ZvDbEntity*> Live() const
    {
        std::vector<ZvDbEntity*> live;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                live.push_back(e);
        return live;
    }
    // The drawing point a click at the point lands on: the point of its pixel.
    CGePoint OnPixel(const CGePoint& point) const
    {
        const WndPixel pixel = window->DrwToPixel(point);
        return window->PixelToDrw(pixel.x, pixel.y);
    }
    std::optional<uint32_t> PixelAt(const CGePoint& point) const
    {
        const WndPixel p = window->DrwToPixel(point);
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y);
    }
    // The window's picture, kept under the name.
    void KeepPicture(const char* name)
    {
        ASSERT_EQ(zvWndRedraw(handle), 1);
        UpdateWindow(View());
        Drain();
        ASSERT_FALSE(window->bitsCopy.empty());
        const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / name;
        EXPECT_TRUE(testSaveBmp(shot, static_cast<int>(window->View().viewWidth),
                                static_cast<int>(window->View().viewHeight), [this](int x, int y) {
                                    return static_cast<COLORREF>(
                                        wndBitsPixel(window->bitmapInfo, window->bitsCopy, x, y).value_or(0));
                                }));
    }

    std::optional<WndInstallScope<WndPump>> pumpScope;
    // The hooks and dialogs a test registers go with it.
    std::optional<WndHooksScope> keptHooks;
    const WndTypePaintersScope keptPainters;
    HWND parent = nullptr;
    ZVHANDLE handle = 0;
    ZVHANDLE drawing = 0;
    ZvWindow* window = nullptr;
    ZvDbBlock* model = nullptr;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

