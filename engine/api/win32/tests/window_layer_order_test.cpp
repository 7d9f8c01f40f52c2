// The layer-order window under Wine, opened by LAYERORD: posted clicks on its icons switch layers
// off and on in the drawing window, and a posted drag of a name to the top row paints that layer's
// entity over the other's. Pictures of the list and of the drawing after the drop are kept.
#include "engine/api/win32/tests/window_frame_fixture.h"

#include "engine/api/api_layer_order.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_state.h"
#include "engine/window/wnd_layerwnd.h"

#include <utility>

namespace {

constexpr uint32_t kLayerOrderRed = 0x80000001u;  // colour index 1
constexpr uint32_t kLayerOrderBlue = 0x80000005u; // colour index 5

class WindowLayerOrder : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        if (HasFatalFailure())
            return;
        // The icons come from the engine library's resources.
        library = LoadLibraryW((std::filesystem::path(zvBinDir) / "Zorvik.dll").wstring().c_str());
        ASSERT_NE(library, nullptr);
        keptList = wndLayerWnd();
        wndLayerWnd().Init(library);
        keptNotify = std::exchange(dbState().layerOrderNotify, &apiLayerOrderNotify);
        // The engine is not started: the title's text joins the table by hand.
        yqLangAdd(u"LAYERS_ORDER", u"Layers Order");
        ZvDbLayerTable& layers = model->Drawing().Layers();
        layerA = layers.AddLayer(u"Across", kLayerOrderRed);
        layerB = layers.AddLayer(u"Upright", kLayerOrderBlue);
        ASSERT_NE(layerA, nullptr);
        ASSERT_NE(layerB, nullptr);
        // A's line first, so B's crosses over it until the order changes.
        ZvDbLine* across = entAddLine(*model, {20.0, 60.0}, {140.0, 60.0});
        ZvDbLine* upright = entAddLine(*model, {80.0, 10.0}, {80.0, 110.0});
        ASSERT_NE(across, nullptr);
        ASSERT_NE(upright, nullptr);
        ASSERT_TRUE(across->SetLayer(layerA));
        ASSERT_TRUE(upright->SetLayer(layerB));
        across->Update();
        upright->Update();
        model->UpdateExtents(nullptr);
    }
    void TearDown() override
    {
        wndLayerWnd().Close();
        wndLayerWnd() = keptList;
        dbState().layerOrderNotify = keptNotify;
        WindowFrame::TearDown();
        if (library)
            FreeLibrary(library);
    }

    HWND List() const { return static_cast<HWND>(wndLayerWnd().handle); }
    void PostToList(UINT message, WPARAM keys, int x, int y) const
    {
        PostMessageW(List(), message, keys, MAKELPARAM(x, y));
    }
    // The pixel of the drawing at the point, as the window painted it last.
    uint32_t Painted(const CGePoint& point)
    {
        EXPECT_EQ(zvWndRedraw(handle), 1);
        UpdateWindow(View());
        Drain();
        return PixelAt(OnPixel(point)).value_or(0xFFFFFFFFu);
    }
    COLORREF ListPixel(int x, int y) const
    {
        RedrawWindow(List(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const WindowDc dc(List());
        return GetPixel(dc.Get(), x, y);
    }
    // The whole window with its caption and scroll bar.
    void KeepList(const char* name) const
    {
        RECT outer{};
        GetWindowRect(List(), &outer);
        RedrawWindow(List(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        const HDC dc = GetWindowDC(List());
        ASSERT_NE(dc, nullptr);
        const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / name;
        EXPECT_TRUE(testSaveBmp(shot, outer.right - outer.left, outer.bottom - outer.top,
                                [&](int x, int y) { return GetPixel(dc, x, y); }));
        ReleaseDC(List(), dc);
    }

    HMODULE library = nullptr;
    ZvLayerWnd keptList;
    void (*keptNotify)(ZvDbDrawing&, int32_t, int32_t) = nullptr;
    ZvDbLayer* layerA = nullptr;
    ZvDbLayer* layerB = nullptr;
};

TEST_F(WindowLayerOrder, ClicksSwitchLayersAndADragPaintsTheMovedLayerOnTop)
{
    ASSERT_EQ(Run(CAD_CMD_LAYERORD, 0), 1);
    ASSERT_TRUE(IsWindow(List()));
    EXPECT_EQ(GetWindow(List(), GW_OWNER), GetAncestor(View(), GA_ROOT));
    // Top row first: Upright, Across, 0.
    ASSERT_EQ(wndLayerWnd().items.size(), 3u);
    ASSERT_EQ(wndLayerWnd().LayerOf(0), layerB);

    const CGePoint crossing{80.0, 60.0};
    const CGePoint onlyA{40.0, 60.0};
    const CGePoint onlyB{80.0, 100.0};
    const uint32_t background = Painted({150.0, 115.0});
    const uint32_t red = Painted(onlyA);
    const uint32_t blue = Painted(onlyB);
    ASSERT_NE(red, background);
    ASSERT_NE(blue, background);
    ASSERT_NE(red, blue);
    EXPECT_EQ(Painted(crossing), blue);
    // The lamp of a layer that is on, from the engine's bitmap 136.
    EXPECT_EQ(ListPixel(kLayerWndIconX + 6, kLayerWndTextY + 6), RGB(255, 210, 0));

    // A click on B's icon switches it off, and another on again.
    PostToList(WM_LBUTTONDOWN, MK_LBUTTON, 8, 10);
    PostToList(WM_LBUTTONUP, 0, 8, 10);
    Drain();
    EXPECT_FALSE(layerB->IsVisible());
    EXPECT_EQ(Painted(onlyB), background);
    EXPECT_EQ(Painted(crossing), red);
    // The lamp of a layer that is off, from bitmap 137.
    EXPECT_EQ(ListPixel(kLayerWndIconX + 6, kLayerWndTextY + 6), RGB(255, 255, 255));
    EXPECT_EQ(ListPixel(kLayerWndIconX + 1, kLayerWndTextY + 6), RGB(150, 150, 150));
    KeepList("layer_order_window.bmp");
    PostToList(WM_LBUTTONDOWN, MK_LBUTTON, 8, 10);
    PostToList(WM_LBUTTONUP, 0, 8, 10);
    Drain();
    EXPECT_TRUE(layerB->IsVisible());
    EXPECT_EQ(Painted(onlyB), blue);

    // Across's name dragged from the second row to the top one.
    PostToList(WM_LBUTTONDOWN, MK_LBUTTON, 60, 30);
    PostToList(WM_MOUSEMOVE, MK_LBUTTON, 60, 12);
    PostToList(WM_LBUTTONUP, 0, 60, 10);
    Drain();
    EXPECT_EQ(wndLayerWnd().LayerOf(0), layerA);
    EXPECT_EQ(model->Drawing().Layers().Last(), layerA);
    EXPECT_NE(GetCapture(), List());
    EXPECT_EQ(Painted(crossing), red);
    KeepList("layer_order_window_dropped.bmp");
    KeepPicture("layer_order_drawing.bmp");

    // Closing it through the command again leaves no window behind.
    const HWND closed = List();
    ASSERT_EQ(Run(CAD_CMD_LAYERORD, 0), 1);
    EXPECT_FALSE(IsWindow(closed));
    EXPECT_FALSE(wndLayerWnd().IsOpen());
}

TEST_F(WindowLayerOrder, AListDestroyedWithItsOwnerForgetsItsDrawingWindow)
{
    ASSERT_EQ(Run(CAD_CMD_LAYERORD, 0), 1);
    const HWND list = List();
    ASSERT_TRUE(IsWindow(list));
    DestroyWindow(list);
    EXPECT_FALSE(wndLayerWnd().IsOpen());
    EXPECT_EQ(wndLayerWnd().window, nullptr);
    // A layer change afterwards reaches no list and opens none.
    layerA->SetVisible(false);
    EXPECT_FALSE(wndLayerWnd().IsOpen());
    EXPECT_EQ(wndLayerWnd().window, nullptr);
}

} // namespace
