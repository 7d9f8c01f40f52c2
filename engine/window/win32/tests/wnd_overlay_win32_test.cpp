// The overlays on Win32, driven by posted messages: the crosshair and the pick box follow the
// mouse, a box dragged to the left is tinted green and one to the right blue, all on the screen
// and never in the painted picture; the grid's dots and the hover text are painted with the
// drawing. Pictures of each are kept in the build folder.
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_overlay.h"
#include "engine/window/wnd_state.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kOverlayWin32Width = 240;
constexpr int kOverlayWin32Height = 180;
constexpr YqColour kOverlayWin32Bg = 0x202020;
constexpr YqColour kOverlayWin32Cursor = 0x00FFFF;

class OverlayWin32 : public WndDrawingViewTest {
protected:
    OverlayWin32() : WndDrawingViewTest(kOverlayWin32Width, kOverlayWin32Height, {0.0, 0.0, 80.0, 60.0}) {}
    void SetUp() override
    {
        wndInstallOverlayLayers(wndHooks());
        OpenView(kOverlayWin32Bg);
        window->SetCursorColour(kOverlayWin32Cursor);
    }
    // Posts the message and delivers it alone: the mouse-leave notice that a cursor outside the
    // view posts would put the painted picture back over the overlay.
    void Post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        ASSERT_TRUE(PostMessageW(View(), message, wParam, lParam));
        MSG msg;
        ASSERT_TRUE(PeekMessageW(&msg, View(), message, message, PM_REMOVE));
        DispatchMessageW(&msg);
        GdiFlush();
    }

    const WndHooksScope keptHooks;
};

} // namespace

TEST_F(OverlayWin32, TheCrosshairAndPickBoxFollowTheMouseOnTheScreenOnly)
{
    Paint();
    ASSERT_FALSE(window->bitsCopy.empty());
    const std::vector<uint8_t> painted = window->bitsCopy;
    window->SetCursorSize(25);
    window->SetCoordsShown(true);
    window->StartPicking();
    SendMessageW(View(), WM_SETFOCUS, 0, 0);
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(100, 70));

    const WndTestScreen screen = Screen();
    const COLORREF cursor = wndTestRef(kOverlayWin32Cursor);
    const COLORREF bg = wndTestRef(kOverlayWin32Bg);
    // Size 25 of the larger side 240: arms of 30 pixels.
    EXPECT_EQ(screen.canvas.At(100 + 29, 70), cursor);
    EXPECT_EQ(screen.canvas.At(100, 70 - 29), cursor);
    EXPECT_EQ(screen.canvas.At(100 + 35, 70), bg) << "the arm ends at 30 pixels";
    const int p = wndState().pickBoxSize;
    EXPECT_EQ(screen.canvas.At(100 + p, 70 + p - 1), cursor) << "the pick box's right edge";
    EXPECT_EQ(window->bitsCopy, painted) << "the overlay never enters the picture";
    EXPECT_TRUE(screen.canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_overlay_crosshair.bmp"));
}

TEST_F(OverlayWin32, ABoxDraggedLeftIsTintedGreenAndOneDraggedRightBlue)
{
    Paint();
    const std::vector<uint8_t> painted = window->bitsCopy;
    SendMessageW(View(), WM_SETFOCUS, 0, 0);
    window->SetCoordsShown(false);
    struct Case {
        int anchorX;
        const char* picture;
        bool green;
    };
    const Case cases[] = {{200, "window_overlay_crossing_box.bmp", true}, {40, "window_overlay_window_box.bmp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        window->StartSelectBox(window->PixelToDrw(c.anchorX, 30));
        Post(WM_MOUSEMOVE, 0, MAKELPARAM(120, 140));
        const WndTestScreen screen = Screen();
        const COLORREF inside = screen.canvas.At(c.anchorX < 120 ? 80 : 160, 90);
        if (c.green) {
            EXPECT_GT(GetGValue(inside), GetBValue(inside));
            EXPECT_GT(GetGValue(inside), GetRValue(inside));
        } else {
            EXPECT_GT(GetBValue(inside), GetGValue(inside));
            EXPECT_GT(GetBValue(inside), GetRValue(inside));
        }
        EXPECT_NE(inside, wndTestRef(kOverlayWin32Bg));
        EXPECT_EQ(screen.canvas.At(c.anchorX < 120 ? 80 : 160, 20), wndTestRef(kOverlayWin32Bg))
            << "nothing above the box: no crosshair while a box is dragged";
        EXPECT_EQ(window->bitsCopy, painted);
        EXPECT_TRUE(screen.canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / c.picture));
    }
}

TEST_F(OverlayWin32, TheGridDotsAndTheHoverTextArePaintedWithTheDrawing)
{
    ZvGrid& grid = window->Grid();
    grid.shown = true;
    grid.baseX = grid.baseY = 0.0;
    grid.stepX = grid.stepY = 10.0;
    grid.boldX = grid.boldY = 5;
    grid.color = 0x606060;
    grid.color2 = 0xA0A0A0;
    window->SetInfoBg(0xC8FFFF);
    window->SetInfoText(0x000080);
    window->SetHoverText(u"Hover here", 120, 90, 6);
    Paint();
    GdiFlush();
    const WndTestScreen screen = Screen();
    // A fine node is a black dot on its grid lines; the bold node at (50, 50) is a black cross.
    const WndPixel fine = window->DrwToPixel(20, 10);
    EXPECT_EQ(screen.canvas.At(fine.x, fine.y), RGB(0, 0, 0));
    const WndPixel bold = window->DrwToPixel(50, 50);
    EXPECT_EQ(screen.canvas.At(bold.x + 1, bold.y), RGB(0, 0, 0));
    EXPECT_EQ(screen.canvas.At(bold.x, bold.y - 1), RGB(0, 0, 0));
    // Between the nodes: the grid's lines.
    EXPECT_EQ(screen.canvas.At(fine.x + 5, fine.y), wndTestRef(0x606060));
    // The hover text's opaque background hangs right of and below its pixel (top-left).
    int background = 0;
    for (int y = 90; y < 100; ++y)
        for (int x = 120; x < 150; ++x)
            background += screen.canvas.At(x, y) == wndTestRef(0xC8FFFF) ? 1 : 0;
    EXPECT_GT(background, 30);
    EXPECT_NE(screen.canvas.At(110, 95), wndTestRef(0xC8FFFF)) << "nothing left of it";
    EXPECT_TRUE(screen.canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_overlay_grid_hover.bmp"));
}
