// A host's paint-event handler draws the scratch geometry, texts and a paint image into a window
// under Wine: a point buffer, a filled multipolygon, a text in each alignment about its anchor,
// a text along an arc, the human-readable line of an EAN-13 symbol and a paint image. The picture
// is kept as paint_shapes.bmp among the artefacts.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/annotations/ann_register.h"
#include "engine/barcodes/bc_barcode.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Has a paint handler draw with objects that the test prepared beforehand, then checks a few
// pixels and saves the whole picture. The handler receives just an event handle, so the objects
// reach it through one shared structure, which must be filled before the handler is registered. A
// stand-alone encoder replaces the engine's EAN-13 encoder during the test, which keeps the bars
// independent of the real coding.
constexpr YqColour kShapesBg = 0xFFFFFF;
constexpr YqColour kShapesBuffer = 0x0000C0;
constexpr YqColour kShapesFill = 0xC08000;
constexpr YqColour kShapesText = 0x000000;

// Handles made by the test body, used by the handler and deleted in TearDown. The paint count
// shows that the handler got past its mode check.
struct ShapesWin32Objects {
    ZVHANDLE buffer = 0;
    ZVHANDLE mpgon = 0;
    ZVHANDLE font = 0;
    ZVHANDLE image = 0;
    int paints = 0;
};
ShapesWin32Objects shapesWin32;

// Reinterprets the literal without converting or copying it, which relies on ZVCHAR being a 16-bit
// unit.
const ZVCHAR* ShapesZ(const char16_t* s)
{
    return reinterpret_cast<const ZVCHAR*>(s);
}

// EAN-13 bars of the test's own: 95 modules, every other one a bar, the digit groups where the
// standard symbol has them.
bool ShapesEanEncoder(CGeBarcode& value, CYqList& out, int32_t mode)
{
    // A measuring call is answered without adding bars or changing the value.
    if (mode == kBcGenerateMeasure)
        return true;
    // The 95 modules are 3 + 42 + 5 + 42 + 3: guard, six digits of 7 modules, middle guard, six
    // digits, guard. For a symbol 30 wide a module is about 0.316.
    const double m = value.symbolWidth / 95.0;
    value.moduleWidth = m;
    // Start and end of the two digit groups: modules 3 to 45 and 50 to 92, between the guards.
    value.digitGroups = {3 * m, 45 * m, 50 * m, 92 * m, 0, 0, 0, 0};
    for (int i = 0; i < 95; i += 2) {
        // The guard bars at modules 0, 2, 46, 48, 92 and 94 take the full height. The others hang
        // from the same top edge and end 15 percent short, which leaves room for the digits below.
        const double h = (i < 3 || (i >= 45 && i < 50) || i >= 92) ? value.symbolHeight : value.symbolHeight * 0.85;
        const double top = value.symbolHeight;
        const std::array<CGePoint, 4> bar{{{i * m, top - h}, {(i + 1) * m, top - h}, {(i + 1) * m, top}, {i * m, top}}};
        gePlineListAddPoints(out, bar, true, 0);
    }
    return true;
}

void ZVCALL ShapesWin32Handler(ZVHANDLE hEvent)
{
    if (zvPropGetInt(hEvent, CAD_PROP_EVENT_MODE) != 1)
        return;
    ++shapesWin32.paints;
    const ZVHANDLE hWnd = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    zvPaint_PenCreate(hWnd, 1, kShapesBuffer, -2.0, CAD_PS_SOLID);
    zvPaint_PenCreate(hWnd, 2, kShapesText, 0.0, CAD_PS_SOLID);
    zvPaint_BrushCreate(hWnd, 3, kShapesFill, CAD_FILL_SOLID, 255);
    zvPaint_BrushCreate(hWnd, 4, kShapesText, CAD_FILL_SOLID, 255);
    // The point buffer and the multipolygon.
    zvPaint_PenSelectID(hWnd, 1);
    zvPaint_DrawPtbuf(hWnd, shapesWin32.buffer, 1);
    zvPaint_BrushSelectID(hWnd, 3);
    zvPaint_PenSelectID(hWnd, 2);
    zvPaint_DrawMpgon(hWnd, shapesWin32.mpgon, 1, 1);
    // Texts in each alignment about their anchors, marked by small crosses.
    zvPaint_FontSelect(hWnd, shapesWin32.font);
    zvPaint_BrushSelectID(hWnd, 4);
    zvPropPutBool(0, CAD_PROP_G_TEXT_FILL, 1);
    zvPropPutFloat(0, CAD_PROP_G_TEXT_H, 3.0);
    for (int32_t align = 0; align <= 8; ++align) {
        // Three columns and three rows: alignment 5 has its anchor at x = 75 + 30 * 2 = 135 and y
        // = 90 - 12 * 1 = 78.
        const double x = 75.0 + 30.0 * (align % 3);
        const double y = 90.0 - 12.0 * (align / 3);
        zvPaint_PenSelectID(hWnd, 1);
        zvPaint_DrawLine(hWnd, x - 1, y, x + 1, y);
        zvPaint_DrawLine(hWnd, x, y - 1, x, y + 1);
        zvPaint_PenSelectID(hWnd, 2);
        zvPropPutInt(0, CAD_PROP_G_TEXT_ALIGN, align);
        zvPaint_DrawText(hWnd, x, y, ShapesZ(u"Align"));
    }
    // The text settings are made on handle 0, not on the window, so they outlast the handler. The
    // loop leaves the alignment at 8, which would also shift the texts that follow.
    zvPropPutInt(0, CAD_PROP_G_TEXT_ALIGN, 0);
    // The angle is half of pi, a quarter turn in radians.
    zvPaint_DrawArcText(hWnd, ShapesZ(u"TEXT ALONG AN ARC"), 40.0, 30.0, 18.0, 1.5707963267948966, 1, 3.0, 1.0, 1);
    zvPaint_DrawTextBC(hWnd, 0, 0.2, 3.0, 0, ShapesZ(u"4006381333931"));
    zvPaint_DrawImage2(hWnd, shapesWin32.image, 120.0, 10.0, 30.0, 0.0, 0, 0, 0);
    zvPropPutBool(0, CAD_PROP_G_TEXT_FILL, 0);
}

class PaintShapesWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        annRegisterClasses();
        ASSERT_NE(parent.Get(), nullptr);
        drawing.InitNew();
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 640, 400, 0);
        ASSERT_TRUE(window->HasView());
        window->Freeze(false);
        ASSERT_TRUE(window->Resize(0, 0, 640, 400));
        ASSERT_TRUE(window->SetBlock(drawing.Blocks().FirstBlock(), false));
        window->SetColorBg(kShapesBg);
        window->ZoomRect({0.0, 0.0, 160.0, 100.0}, true);
        // The encoder table is shared by the process, so the former entry is kept for TearDown to
        // put back.
        previousEncoder = bcSetEncoder(kBcEan13, ShapesEanEncoder);
    }
    void TearDown() override
    {
        // The handler goes first, because it uses the objects that are deleted below.
        zvEventSetProc(CAD_EVENT_PAINT, nullptr, 0, 0);
        bcSetEncoder(kBcEan13, previousEncoder);
        window.reset();
        zvPaint_DeletePtbuf(shapesWin32.buffer);
        zvPaint_DeleteMpgon(shapesWin32.mpgon);
        zvPaint_FontClose(shapesWin32.font);
        zvPaint_ImageDelete(shapesWin32.image);
    }
    YqColour Bits(double x, double y) const
    {
        const WndPixel p = window->DrwToPixel(x, y);
        // No pixel at that place gives 0xFFFFFFFF, which is none of the colours used here.
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y).value_or(0xFFFFFFFF);
    }

    TestOwnerWindow parent{40, 40, 700, 460};
    ZvDbDrawing drawing;
    std::unique_ptr<ZvWindow> window;
    BcEncoder previousEncoder = nullptr;
};

} // namespace

TEST_F(PaintShapesWin32, AHostHandlerPaintsScratchGeometryTextsAndAnImage)
{
    ShapesWin32Objects& o = shapesWin32;
    o.buffer = zvPaint_CreatePtbuf();
    ASSERT_EQ(zvPaint_PtbufAddRect(o.buffer, 20.0, 80.0, 30.0, 16.0, 0.2, 4.0, 32), 1);
    o.mpgon = zvPaint_CreateMpgon();
    const ZVHANDLE ring = zvPaint_CreatePtbuf();
    zvPaint_PtbufAddCircle(ring, 20.0, 55.0, 9.0, 64);
    zvPaint_MpgonAddPgon(o.mpgon, ring);
    // The same buffer serves for both circles. The multipolygon keeps the outer one after the
    // clearing, as the fill checked below shows, so the buffer can also be deleted once both are
    // added.
    zvPaint_PtbufClear(ring);
    zvPaint_PtbufAddCircle(ring, 20.0, 55.0, 4.0, 64);
    zvPaint_MpgonAddPgon(o.mpgon, ring);
    zvPaint_DeletePtbuf(ring);
    // The EAN-13 symbol that the human-readable line is written for, its bars in the multipolygon.
    ASSERT_EQ(zvPaint_MpgonAddBarcode(o.mpgon, CAD_BARTYPE_EAN13, 80.0, 15.0, 30.0, 12.0,
                                      ShapesZ(u"4006381333931")),
              1);
    o.font = zvPaint_FontOpenTT(ShapesZ(u"DejaVu Sans"), 0, 0);
    ASSERT_NE(o.font, 0u);
    o.image = zvPaint_ImageAdd(5);
    ASSERT_EQ(zvPaint_ImageCreate(o.image, 40, 30), 1);
    // A colour ramp that stays within a byte: the largest values are 39 * 6 = 234 and 29 * 8 =
    // 232.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            zvPaint_ImageSetPixel(o.image, x, y, x * 6, y * 8, 160);
    // Registered once the objects exist, since any paint from here on may call the handler.
    zvEventSetProc(CAD_EVENT_PAINT, ShapesWin32Handler, 0, 0);
    const HWND view = static_cast<HWND>(window->view);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    // Without a run of the handler the pixel checks below would say nothing about its drawing.
    ASSERT_GT(o.paints, 0);
    ASSERT_FALSE(window->bitsCopy.empty());
    const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / "paint_shapes.bmp";
    EXPECT_TRUE(testSaveBmp(shot, static_cast<int>(window->View().viewWidth),
                            static_cast<int>(window->View().viewHeight), [this](int x, int y) {
                                return static_cast<COLORREF>(
                                    wndBitsPixel(window->bitmapInfo, window->bitsCopy, x, y).value_or(0));
                            }));
    // The ring is filled between its circles and open in its hole; the image lies where it was put.
    EXPECT_EQ(Bits(20.0 + 6.5, 55.0), kShapesFill);
    // The centre lies within the inner radius of 4, while the filled point above, 6.5 from it, is
    // midway between the radii 4 and 9.
    EXPECT_EQ(Bits(20.0, 55.0), kShapesBg);
    // This point is half-way across an image put at x = 120 with a width of 30. The ramp has no
    // single colour, so the check asks just for something other than the background.
    EXPECT_NE(Bits(135.0, 20.0), kShapesBg);
    EXPECT_EQ(Bits(60.0, 5.0), kShapesBg);
}
