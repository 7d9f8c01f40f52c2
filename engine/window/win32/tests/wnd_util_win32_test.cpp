// The window utilities on Win32: the scroll bars a huge drawing gets, the screen bitmaps of the
// magnifier, the cursor and focus, and the engine's file path for the version box.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

SCROLLINFO utilWin32ScrollInfo(HWND view, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(view, bar, &info);
    return info;
}

} // namespace

TEST(WndUtilWin32, TheBarsOfAHugeDrawingGetTheHalvedValues)
{
    TestOwnerWindow parent(50, 50, 640, 480);
    ASSERT_NE(parent.Get(), nullptr);
    auto window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 5, 6, 320, 240,
                                             kWndStyleHScroll | kWndStyleVScroll);
    const auto view = static_cast<HWND>(window->view);
    ASSERT_TRUE(IsWindow(view));
    // A drawing a million units wide at two thousandths of a unit per pixel: half a billion
    // pixels, far beyond a 16-bit thumb.
    window->StoreExtents({0, 0, 1e6, 1e6});
    ASSERT_TRUE(window->SetPixelSize(2e-3));
    window->UpdateScrollBars();
    const SCROLLINFO h = utilWin32ScrollInfo(view, SB_HORZ);
    const SCROLLINFO v = utilWin32ScrollInfo(view, SB_VERT);
    EXPECT_EQ(h.nMin, kWndScrollMin);
    EXPECT_EQ(h.nMax, window->hScrollValues.range);
    EXPECT_EQ(static_cast<int32_t>(h.nPage), window->hScrollValues.page);
    EXPECT_EQ(v.nMax, window->vScrollValues.range);
    EXPECT_GT(h.nMax, kWndScrollRangeLimit / 2);
    EXPECT_LT(h.nMax, kWndScrollRangeLimit);
    EXPECT_LE(h.nPos, h.nMax);
}

TEST(WndUtilWin32, FocusCursorBitmapsAndTheModulePath)
{
    TestOwnerWindow parent(50, 50, 640, 480);
    ASSERT_NE(parent.Get(), nullptr);
    auto window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 5, 6, 320, 240, 0);
    WndPlatform& platform = wndPlatform();
    window->Focus();
    EXPECT_TRUE(platform.HasFocus(window->view));
    EXPECT_EQ(GetFocus(), static_cast<HWND>(window->view));

    EXPECT_TRUE(window->SetCursorKind(kWndCursorArrow));
    EXPECT_EQ(window->ArrowCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));

    window->SetMagnifier(true, 120, 160, 2, 1);
    const auto bitmap = static_cast<HBITMAP>(window->magnifierBitmap.Get());
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 160);
    EXPECT_EQ(info.bmHeight, 120);

    const std::u16string path = platform.ModuleFileName(platform.EngineModule());
    ASSERT_GT(path.size(), 4u);
    EXPECT_EQ(path.substr(path.size() - 4), u".exe");
    EXPECT_NE(path.find(u'\\'), std::u16string::npos);

    // Redrawing and restoring the back buffer of a window without one are harmless.
    window->Redraw();
    window->RestoreBackBuffer();
}

namespace {

// Paints a square of its own colour at the top left of whatever it paints into.
class UtilWin32MagWindow final : public ZvWindow {
public:
    explicit UtilWin32MagWindow(HWND parent) : ZvWindow(parent, nullptr, 5, 6, 400, 300, 0) {}
    void PaintDrawing(WndCanvas& canvas, int32_t /*mode*/) override
    {
        ++paints;
        canvas.FillRect({0, 0, 40, 40}, kSquare);
    }
    static constexpr YqColour kSquare = 0x0000FF;
    int32_t paints = 0;
};

} // namespace

TEST(WndUtilWin32, TheMagnifierPaintsThroughItsBitmapIntoTheCorner)
{
    TestOwnerWindow parent(50, 50, 640, 480);
    ASSERT_NE(parent.Get(), nullptr);
    UtilWin32MagWindow window(parent.Get());
    ASSERT_TRUE(window.ZoomRect({0, 0, 400, 300}, true));
    window.SetColorBg(0x204060);
    window.SetColorFore(0xFFFFFF);
    window.SetMagnifier(true, 100, 120, 2, 0);

    const WindowDc screen(nullptr);
    ASSERT_TRUE(screen);
    const MemoryDc memory(screen.Get());
    const GdiBitmap target(CreateCompatibleBitmap(screen.Get(), 400, 300));
    ASSERT_TRUE(memory.Get() && target);
    const SelectedObject selected(memory.Get(), target.Get());
    WndGdiCanvas canvas(memory.Get(), 400, 300);
    canvas.FillRect({0, 0, 400, 300}, 0x000000);
    window.PaintMagnifier(canvas);

    EXPECT_EQ(window.paints, 1);
    // The magnifier's box is 120 x 100 at the bottom right: the drawing's square at its top left,
    // the background beyond, its left and top edges in the foreground colour.
    EXPECT_EQ(GetPixel(memory.Get(), 280 + 20, 200 + 20), COLORREF{UtilWin32MagWindow::kSquare});
    EXPECT_EQ(GetPixel(memory.Get(), 280 + 100, 200 + 80), COLORREF{0x204060});
    EXPECT_EQ(GetPixel(memory.Get(), 280, 250), COLORREF{0xFFFFFF});
    EXPECT_EQ(GetPixel(memory.Get(), 340, 200), COLORREF{0xFFFFFF});
    // Outside it nothing was touched.
    EXPECT_EQ(GetPixel(memory.Get(), 279, 250), COLORREF{0});
    EXPECT_EQ(GetPixel(memory.Get(), 100, 100), COLORREF{0});
}
