// TRIM on the display, driven by messages: a cutting edge and a line are drawn, the edge is
// picked, a right click goes to the second step, a click on the line trims it and Esc ends the
// command; the pieces are painted and a picture is kept; one undo gives the line back.
#include "engine/api/api_frame.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"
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

namespace {

// Runs one interactive command from start to end on a real window, with its input queued
// beforehand. SetUp registers the tables, swaps in a fresh pump, then creates parent, engine
// window and drawing in that order, and TearDown releases them and puts the old pump back. The
// test posts its clicks and keys first and then starts the command, which takes them from the
// queue before the call returns. A timer shares two globals with the test so that it can stop a
// command that never finishes.
constexpr UINT kTrimGuardMs = 5000;
// A timer callback receives no pointer of the caller's, so the guard finds the window here. It is
// set late in SetUp and cleared first in TearDown, so a late tick touches no deleted window.
ZvWindow* trimWindow = nullptr;
bool trimGuardFired = false;

// Should the posted messages never end the command, this guard does, so no test can hang.
void CALLBACK TrimGuard(HWND, UINT, UINT_PTR id, DWORD)
{
    // A Windows timer repeats until it is killed, so killing it first makes the guard fire once.
    KillTimer(nullptr, id);
    trimGuardFired = true;
    if (trimWindow && trimWindow->currentCmd)
        trimWindow->currentCmd->stop = true;
}

class WindowTrim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine is not started here: entity classes and commands join their tables by hand.
        entRegisterClasses();
        cmdRegisterCommands();
        keptPump = wndState().pump;
        wndState().pump = wndMakePump();
        parent = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        handle = zvCreateWindow(parent, 0);
        ASSERT_NE(handle, 0u);
        drawing = zvCreateDrawing();
        ASSERT_EQ(zvWndSetBlock(handle, drawing), 1);
        ASSERT_EQ(zvWndResize(handle, 0, 0, 400, 300), 1);
        window = apiFindWindow(handle);
        ASSERT_NE(window, nullptr);
        model = window->block;
        // The rectangle has the same 4:3 shape as the 400 by 300 window.
        window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
        trimWindow = window;
        // Messages left from creating and sizing the windows are handled now, so they do not run
        // ahead of the posted clicks.
        Drain();
    }
    void TearDown() override
    {
        trimWindow = nullptr;
        zvDeleteWindow(handle);
        zvDeleteDrawing(drawing);
        if (parent && IsWindow(parent))
            DestroyWindow(parent);
        wndState().pump = keptPump;
    }

    static void Drain()
    {
        MSG stale;
        // The bound of 1000 ends the loop even if handling messages keeps producing new ones.
        for (int i = 0; i < 1000 && PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&stale);
            DispatchMessageW(&stale);
        }
    }
    HWND View() const { return static_cast<HWND>(window->view); }
    void PostClick(const CGePoint& point, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) const
    {
        // The pixel is worked out when posting, not when the message is handled, so the zoom must
        // not change in between.
        const WndPixel pixel = window->DrwToPixel(point);
        PostMessageW(View(), down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(pixel.x, pixel.y));
        PostMessageW(View(), up, 0, MAKELPARAM(pixel.x, pixel.y));
    }
    std::optional<uint32_t> Pixel(const CGePoint& point) const
    {
        const WndPixel p = window->DrwToPixel(point);
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y);
    }

    std::shared_ptr<WndPump> keptPump;
    HWND parent = nullptr;
    ZVHANDLE handle = 0;
    ZVHANDLE drawing = 0;
    ZvWindow* window = nullptr;
    ZvDbBlock* model = nullptr;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it is destroyed before them.
    YqAnswersScope answersScope{answers};
};

TEST_F(WindowTrim, PostedClicksTrimALineAtItsCuttingEdgeAndThePieceIsPainted)
{
    model->AddLine({80, 10}, {80, 110});
    ZvDbLine* const line = model->AddLine({20, 60}, {140, 60});
    // This point lies on the edge, 40 units above the crossing at (80, 60), well away from the
    // other line.
    PostClick({80, 100});
    PostClick({80, 100}, WM_RBUTTONDOWN, WM_RBUTTONUP);
    // Right of the edge at x = 80, so the stretch from 80 to 140 goes and 20 to 80 stays.
    PostClick({120, 60});
    PostMessageW(View(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(View(), WM_KEYUP, VK_ESCAPE, 0);
    trimGuardFired = false;
    // With no window given, Windows picks the timer's id, and the returned value is the one to
    // kill.
    const UINT_PTR guard = SetTimer(nullptr, 0, kTrimGuardMs, TrimGuard);
    EXPECT_EQ(zvWndExeCommand(handle, CAD_CMD_TRIM, 0), 1);
    KillTimer(nullptr, guard);
    EXPECT_FALSE(trimGuardFired);
    EXPECT_EQ(window->currentCmd, nullptr);

    EXPECT_TRUE(line->IsDeleted());
    const ZvDbLine* piece = nullptr;
    // The cutting edge was added first and is skipped as the first entity. The trimmed line is
    // only marked deleted, so the live entity left over is the new piece.
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted() && e != model->FirstEntity())
            piece = static_cast<const ZvDbLine*>(e);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(piece->start.x, 20, 1e-9);
    EXPECT_NEAR(piece->end.x, 80, 1e-9);
    EXPECT_EQ(model->CountSelectedEntities(), 0);

    ASSERT_EQ(zvWndRedraw(handle), 1);
    UpdateWindow(View());
    Drain();
    ASSERT_FALSE(window->bitsCopy.empty());
    const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / "window_trim.bmp";
    EXPECT_TRUE(testSaveBmp(shot, static_cast<int>(window->viewWidth), static_cast<int>(window->viewHeight),
                            [this](int x, int y) {
                                return static_cast<COLORREF>(
                                    wndBitsPixel(window->bitmapInfo, window->bitsCopy, x, y).value_or(0));
                            }));
    // The kept piece is painted, the trimmed part is background.
    const auto kept = Pixel({50, 60});
    const auto cut = Pixel({120, 60});
    // Ten units above the line and clear of the edge, so nothing is drawn here.
    const auto background = Pixel({120, 70});
    ASSERT_TRUE(kept && cut && background);
    EXPECT_NE(*kept, *background);
    EXPECT_EQ(*cut, *background);

    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_FALSE(line->IsDeleted());
    // Either the piece is marked deleted or just the edge and the restored line count as live.
    EXPECT_TRUE(piece->IsDeleted() || model->CountLiveEntities() == 2);
}

} // namespace
