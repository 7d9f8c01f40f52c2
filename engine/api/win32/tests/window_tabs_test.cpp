// The layout tab strip of a window under Wine: a posted click on a layout's tab shows that
// layout, and a picture of the window with its strip is kept (the layout shows model space through
// a viewport).
#include "engine/api/win32/tests/window_frame_fixture.h"

#include "engine/annotations/ann_vport.h"
#include "engine/base/win32/tabbarwindow.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/window/wnd_hooks.h"

#include <array>

namespace {

// Builds a second window with a tab strip beside the base fixture's own, attaches the shared
// drawing, whose model space and two sheets give the strip its tabs, and drives it with posted
// mouse messages. SetUp lays the tab hook before creating the window and adds both sheets before
// attaching the drawing. Clicks reach the strip only once Drain dispatches them, after which the
// test compares the window's block with the current tab. The picture helper joins two sources, the
// strip painted afresh into memory and the view's copied bits.
class WindowTabs : public WindowFrame {
protected:
    static constexpr int32_t kTabsWidth = 480;
    static constexpr int32_t kTabsHeight = 320;

    void SetUp() override
    {
        WindowFrame::SetUp();
        if (HasFatalFailure())
            return;
        // The engine is not started here: the strips follow their blocks once this hook is laid.
        wndInstallLayoutTabs(wndHooks());
        tabbedHandle = zvCreateWindow(parent, CAD_WS_VIEWTABS);
        ASSERT_NE(tabbedHandle, 0u);
        tabbed = apiFindWindow(tabbedHandle);
        ASSERT_NE(tabbed, nullptr);
        ZvDbDrawing& d = model->Drawing();
        sheetA = d.Blocks().AddLayout(u"Sheet A");
        sheetB = d.Blocks().AddLayout(u"Sheet B");
        ASSERT_NE(sheetA, nullptr);
        ASSERT_NE(sheetB, nullptr);
        sheetA->SetName(u"Sheet A");
        sheetB->SetName(u"Sheet B");
        ASSERT_NE(entAddLine(*model, {10.0, 10.0}, {150.0, 110.0}), nullptr);
        ZvDbCircle* circle = entNewCircle(*model);
        ASSERT_NE(circle, nullptr);
        circle->centre = {80.0, 60.0};
        circle->radius = 30.0;
        circle->Update();
        ASSERT_NE(entAddLine(*sheetA, {0.0, 0.0}, {200.0, 100.0}), nullptr);
        // The point {80, 60} is the circle's centre and also the midpoint of the model line, (10 +
        // 150) / 2 and (10 + 110) / 2.
        ASSERT_NE(annAddViewport(*sheetA, {20.0, 10.0, 180.0, 95.0}, {80.0, 60.0}, 1.0, 0.0), nullptr);
        ASSERT_EQ(zvWndSetBlock(tabbedHandle, drawing), 1);
        ASSERT_EQ(zvWndResize(tabbedHandle, 0, 0, kTabsWidth, kTabsHeight), 1);
        Drain();
    }
    void TearDown() override
    {
        // The handle is still 0 when SetUp returned before creating the window, and then there is
        // nothing to delete.
        if (tabbedHandle)
            zvDeleteWindow(tabbedHandle);
        WindowFrame::TearDown();
    }

    TabBarWindow& StripWindow() const { return static_cast<TabBarWindow&>(tabbed->tabs->View()); }
    // The strip's pixel in the middle of the tab.
    LPARAM TabCentre(const CYqBaseTab& tab) const
    {
        const CWndTabs& strip = *tabbed->tabs;
        // Tab edges are measured along the unscrolled strip, so the scroll offset is taken off.
        // Edges 60 and 120 with a scroll of 20 give 90 - 20 = 70.
        const int32_t x = (tab.Left() + tab.Right()) / 2 - strip.Scroll();
        const int32_t y = strip.Metrics().margin + strip.Metrics().tabHeight / 2;
        return MAKELPARAM(x, y);
    }
    // The view's picture above the strip's, as the host shows them, kept under the name.
    void KeepStripPicture(const char* name)
    {
        ASSERT_EQ(zvWndRedraw(tabbedHandle), 1);
        UpdateWindow(static_cast<HWND>(tabbed->view));
        Drain();
        ASSERT_FALSE(tabbed->bitsCopy.empty());
        const WndLayout layout = wndLayoutOf(0, 0, kTabsWidth, kTabsHeight, false, true);
        const WindowDc screen(nullptr);
        const MemoryDc memory(screen.Get());
        const GdiBitmap bitmap(CreateCompatibleBitmap(screen.Get(), layout.tabStrip.width, layout.tabStrip.height));
        // Declared last, so it is destroyed first and the bitmap is no longer selected when it and
        // the memory DC are deleted.
        const SelectedObject selected(memory.Get(), bitmap.Get());
        StripWindow().PaintInto(memory.Get());
        const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / name;
        // Rows from the strip's top downwards come from the memory DC and the rows above from the
        // view's bits, each shifted to its own origin. Points beside the view become white.
        EXPECT_TRUE(testSaveBmp(shot, kTabsWidth, kTabsHeight, [&](int x, int y) -> COLORREF {
            if (y >= layout.tabStrip.y)
                return GetPixel(memory.Get(), x - layout.tabStrip.x, y - layout.tabStrip.y);
            const int vx = x - layout.view.x;
            const int vy = y - layout.view.y;
            if (vx < 0 || vy < 0 || vx >= layout.view.width || vy >= layout.view.height)
                return RGB(255, 255, 255);
            return static_cast<COLORREF>(wndBitsPixel(tabbed->bitmapInfo, tabbed->bitsCopy, vx, vy).value_or(0));
        }));
    }

    ZVHANDLE tabbedHandle = 0;
    ZvWindow* tabbed = nullptr;
    ZvDbBlock* sheetA = nullptr;
    ZvDbBlock* sheetB = nullptr;
};

TEST_F(WindowTabs, APostedClickOnALayoutsTabShowsThatLayout)
{
    ASSERT_NE(tabbed->tabs, nullptr);
    const HWND strip = StripWindow().Hwnd();
    ASSERT_TRUE(IsWindow(strip));
    EXPECT_EQ(GetParent(strip), parent);
    RECT placed{};
    ASSERT_TRUE(GetWindowRect(strip, &placed));
    // GetWindowRect answers in screen coordinates. The rectangle is mapped as two points into the
    // parent's client area, where the strip should start at 320 less its own height.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.top, kTabsHeight - kWndTabStripHeight);
    EXPECT_EQ(placed.right - placed.left, kTabsWidth);
    // One tab for model space and one for each of the two sheets.
    ASSERT_EQ(tabbed->tabs->TabCount(), 3u);
    EXPECT_EQ(tabbed->tabs->CurrentTab(), tabbed->tabs->FindTab(model->id));

    const CYqBaseTab* tabA = tabbed->tabs->FindTab(sheetA->id);
    ASSERT_NE(tabA, nullptr);
    // Both messages wait in the queue until Drain, which dispatches the press before the release.
    PostMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, TabCentre(*tabA));
    PostMessageW(strip, WM_LBUTTONUP, 0, TabCentre(*tabA));
    Drain();
    EXPECT_EQ(tabbed->Block(), sheetA);
    EXPECT_EQ(tabbed->tabs->CurrentTab(), tabA);
    KeepStripPicture("window_layout_tabs.bmp");

    // Back to model space by its tab.
    const CYqBaseTab* tabModel = tabbed->tabs->FindTab(model->id);
    ASSERT_NE(tabModel, nullptr);
    PostMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, TabCentre(*tabModel));
    PostMessageW(strip, WM_LBUTTONUP, 0, TabCentre(*tabModel));
    Drain();
    EXPECT_EQ(tabbed->Block(), model);
    KeepStripPicture("window_model_tab.bmp");
}

} // namespace
