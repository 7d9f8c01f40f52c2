// A host's handler of the paint event draws with the paint exports into the window's back buffer
// through WM_PAINT, over the drawing the window painted.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace {

// Puts one line into a drawing, lets a host handler draw a second one across it during the
// window's paint, and reads single pixels back from the window's copy of its bits. The three
// colours differ, so a pixel tells whether the background, the drawing or the handler was there
// last.
constexpr YqColour kPaintEventBg = 0x202020;
constexpr YqColour kPaintEventEntity = 0x0000FF;
constexpr YqColour kPaintEventHost = 0x00FF00;

void ZVCALL PaintEventWin32Handler(ZVHANDLE hEvent)
{
    // The event can arrive in other modes, and drawing is done in mode 1 alone.
    if (zvPropGetInt(hEvent, CAD_PROP_EVENT_MODE) != 1)
        return;
    const ZVHANDLE hWnd = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    zvPaint_PenCreate(hWnd, 3, kPaintEventHost, 0.0, CAD_PS_SOLID);
    zvPaint_PenSelectID(hWnd, 3);
    zvPaint_DrawLine(hWnd, 50.0, 10.0, 50.0, 90.0);
}

class PaintEventWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        annRegisterClasses();
        ASSERT_NE(parent.Get(), nullptr);
        drawing.InitNew();
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 300, 300, 0);
        ASSERT_TRUE(window->HasView());
        window->Freeze(false);
        ASSERT_TRUE(window->Resize(0, 0, 300, 300));
        ASSERT_TRUE(window->SetBlock(drawing.Blocks().FirstBlock(), false));
        window->SetColorBg(kPaintEventBg);
        // The test's coordinates all lie in this square, so they fall inside the view.
        window->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
    }
    void TearDown() override
    {
        // The handler is registered apart from the window, so it is taken off before the window
        // goes.
        zvEventSetProc(CAD_EVENT_PAINT, nullptr, 0, 0);
        window.reset();
    }
    YqColour Bits(double x, double y) const
    {
        const WndPixel p = window->DrwToPixel(x, y);
        // A point outside the bitmap gives 0xFFFFFFFF, which is none of the three colours and so
        // fails the comparison.
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y).value_or(0xFFFFFFFF);
    }

    // The window lives in the parent and shows the drawing's block, so it is declared last and
    // goes first.
    TestOwnerWindow parent{60, 60, 380, 380};
    ZvDbDrawing drawing;
    std::unique_ptr<ZvWindow> window;
};

} // namespace

TEST_F(PaintEventWin32, AHostHandlerDrawsWithThePaintExportsOverTheDrawing)
{
    ZvDbLine* line = entAddLine(*drawing.Blocks().FirstBlock(), {10.0, 50.0}, {90.0, 50.0});
    ASSERT_NE(line, nullptr);
    line->StoreColor(kPaintEventEntity);
    line->StoreLineweight(0);
    zvEventSetProc(CAD_EVENT_PAINT, PaintEventWin32Handler, 0, 0);
    const HWND view = static_cast<HWND>(window->view);
    InvalidateRect(view, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the window and returns after it is handled, so the
    // pixels can be read at once.
    UpdateWindow(view);
    EXPECT_EQ(Bits(30.0, 50.0), kPaintEventEntity);
    EXPECT_EQ(Bits(50.0, 30.0), kPaintEventHost);
    // Where they cross the host's line lies over the drawing's.
    EXPECT_EQ(Bits(50.0, 50.0), kPaintEventHost);
    EXPECT_EQ(Bits(30.0, 30.0), kPaintEventBg);
}
