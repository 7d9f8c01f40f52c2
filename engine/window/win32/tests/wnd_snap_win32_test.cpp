// Cursor snapping and keys on Win32: a mouse move near two crossing lines while a command runs
// snaps the cursor to their crossing and puts the aperture and the crossing's marker on the
// screen, never into the painted picture; F7 and Ctrl+E reach the shortcut table. Pictures of the
// screen and of every marker are kept in the build folder.
#include "engine/entities/ent_line.h"
#include "engine/runtime/api_state.h"
#include "engine/runtime/wnd_shortcuts.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_snap_draw.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kSnapWin32Width = 240;
constexpr int kSnapWin32Height = 180;
constexpr YqColour kSnapWin32Bg = 0x202020;

// A command that draws nothing of its own and allows object snap.
class SnapWin32Command : public CBaseCmd {
public:
    explicit SnapWin32Command(CBaseWnd* ownerWindow) : CBaseCmd(20011, ownerWindow, u"SNAPPY", u"SNAPPY_KEY") {}
};

class SnapWin32 : public WndDrawingViewTest {
protected:
    SnapWin32() : WndDrawingViewTest(kSnapWin32Width, kSnapWin32Height, {0.0, 0.0, 80.0, 60.0}) {}
    void SetUp() override { OpenView(kSnapWin32Bg); }
};

} // namespace

TEST_F(SnapWin32, AMoveNearACrossingSnapsToItAndShowsTheMarkerOverThePicture)
{
    entAddLine(*model, {10, 10}, {70, 50});
    entAddLine(*model, {10, 50}, {70, 10});
    Paint();
    ASSERT_FALSE(window->bitsCopy.empty());
    const std::vector<uint8_t> painted = window->bitsCopy;

    ZvOsnap& osnap = window->Osnap();
    osnap.running = true;
    osnap.modes = kOsnapInter | kOsnapEndpoint;
    SnapWin32Command command(window.get());
    CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
    window->StopSelecting();
    // The marker alone: no crosshair between its arms.
    window->SetCursorCross(false);
    SendMessageW(View(), WM_SETFOCUS, 0, 0);
    const WndPixel crossing = window->DrwToPixel(40, 30);
    SendMessageW(View(), WM_MOUSEMOVE, 0, MAKELPARAM(crossing.x + 3, crossing.y - 2));
    GdiFlush();
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);

    EXPECT_EQ(window->lastSnapKind, kOsnapInter);
    EXPECT_NEAR(window->CursorPoint().x, 40, 1e-9);
    EXPECT_NEAR(window->CursorPoint().y, 30, 1e-9);
    EXPECT_EQ(window->MousePos(), crossing) << "the cursor pixel follows the snapped point";
    EXPECT_EQ(window->drawnSnapPixel, crossing);
    EXPECT_EQ(window->bitsCopy, painted) << "the overlay never enters the picture";

    const WndTestScreen screen = Screen();
    const int m = wndState().osnapMarkSize;
    const COLORREF mark = wndTestRef(wndState().osnapMarkColour);
    // The X's arms reach the corners of its square.
    EXPECT_EQ(screen.canvas.At(crossing.x - m + 1, crossing.y - m + 1), mark);
    EXPECT_EQ(screen.canvas.At(crossing.x + m - 1, crossing.y + m - 1), mark);
    EXPECT_EQ(screen.canvas.At(crossing.x, crossing.y - m + 1), wndTestRef(kSnapWin32Bg)) << "between the arms";
    // The aperture's corners in the cursor colour.
    const int a = wndState().osnapAperSize;
    EXPECT_EQ(screen.canvas.At(crossing.x - a, crossing.y - a), wndTestRef(window->CursorColour()));
    EXPECT_TRUE(screen.canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_snap_crossing.bmp"));
}

TEST_F(SnapWin32, EveryMarkerKindOnTheOverlay)
{
    Paint();
    const int32_t kinds[] = {kOsnapNode,   kOsnapEndpoint, kOsnapMidpoint, kOsnapCenter,   kOsnapNearest,
                             kOsnapInter,  kOsnapPerpend,  kOsnapTangent,  kOsnapQuadrant, kOsnapInsert};
    const YqColour colour = wndState().osnapMarkColour;
    wndPlatform().ShowOverlay(*window, [&](WndCanvas& canvas) {
        for (size_t k = 0; k < std::size(kinds); ++k) {
            const WndPixel at{24 + static_cast<int32_t>(k % 5) * 44, 40 + static_cast<int32_t>(k / 5) * 50};
            wndDrawSnapMarker(at, canvas, kinds[k], 12, colour, false);
            wndDrawSnapMarker({at.x, at.y + 100 - 70}, canvas, kinds[k], 6, colour, true);
        }
        wndDrawAperture({120, 160}, canvas, 10);
    });
    GdiFlush();
    const WndTestScreen screen = Screen();
    // The square of the endpoint marker and its centre dot.
    EXPECT_EQ(screen.canvas.At(68 - 12, 40), wndTestRef(colour));
    EXPECT_EQ(screen.canvas.At(68, 40), wndTestRef(colour));
    EXPECT_EQ(screen.canvas.At(68 + 4, 40), wndTestRef(kSnapWin32Bg));
    EXPECT_TRUE(screen.canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_snap_markers.bmp"));
}

TEST_F(SnapWin32, F7FlipsTheGridAndCtrlEZoomsToTheExtents)
{
    const std::vector<WndShortcut> kept = apiState().wndShortcuts;
    wndShortcutClear();
    wndShortcutSet(VK_F7, false, CAD_CMD_SW_GRID);
    wndShortcutSetCtrl('E', CAD_CMD_ZOOM_EXT);
    entAddLine(*model, {300, 300}, {400, 350});
    model->Update();
    window->RecalcExtents();
    SendMessageW(View(), WM_SETFOCUS, 0, 0);

    const bool shown = window->Grid().shown;
    SendMessageW(View(), WM_KEYDOWN, VK_F7, 0);
    EXPECT_NE(window->Grid().shown, shown);
    SendMessageW(View(), WM_KEYDOWN, VK_F7, 0);
    EXPECT_EQ(window->Grid().shown, shown);

    BYTE saved[256] = {};
    ASSERT_TRUE(GetKeyboardState(saved));
    BYTE held[256] = {};
    std::memcpy(held, saved, sizeof held);
    held[VK_CONTROL] = 0x80;
    held[VK_SHIFT] = 0;
    ASSERT_TRUE(SetKeyboardState(held));
    SendMessageW(View(), WM_KEYDOWN, 'E', 0);
    SetKeyboardState(saved);
    EXPECT_LE(window->View().visible.left, 300);
    EXPECT_GE(window->View().visible.right, 400);
    apiState().wndShortcuts = kept;
}
