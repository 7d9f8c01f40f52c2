// The arrangement the Win32 window tests share: a new drawing's model space shown in a drawing
// window on a test owner window, with helpers to paint it, place the mouse and copy the screen.
#pragma once

#include "engine/base/win32/tests/window_test_support.h"

#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The colour reference of an engine colour (red in the low byte).
inline COLORREF wndTestRef(YqColour colour)
{
    return RGB(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// What a view shows now, copied from its device context.
class WndTestScreen {
public:
    WndTestScreen(HWND view, int width, int height) : canvas(width, height)
    {
        HDC dc = GetDC(view);
        BitBlt(canvas.Dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
        ReleaseDC(view, dc);
    }
    TestCanvas canvas;
};

// A view of width x height pixels on model space, showing the area; the owner window leaves a
// margin around it.
class WndDrawingViewTest : public ::testing::Test {
protected:
    WndDrawingViewTest(int viewWidth, int viewHeight, const CGeRect& shownArea)
        : width(viewWidth), height(viewHeight), area(shownArea), parent{40, 40, viewWidth + 60, viewHeight + 80}
    {
    }

    // Makes the window; a background given is set after the block, which brings the drawing's
    // colours.
    void OpenView(std::optional<YqColour> background = std::nullopt)
    {
        annRegisterClasses();
        ASSERT_NE(parent.Get(), nullptr);
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, width, height, 0);
        ASSERT_TRUE(window->HasView());
        window->Freeze(false);
        ASSERT_TRUE(window->Resize(0, 0, width, height));
        ASSERT_TRUE(window->SetBlock(model, false));
        if (background)
            window->SetColorBg(*background);
        window->ZoomRect(area, true);
    }
    void TearDown() override { window.reset(); }

    HWND View() const { return static_cast<HWND>(window->view); }
    void Paint()
    {
        InvalidateRect(View(), nullptr, FALSE);
        UpdateWindow(View());
        GdiFlush();
    }
    // The mouse position of a drawing point, as a mouse message carries it.
    LPARAM At(const CGePoint& point) const
    {
        const WndPixel p = window->DrwToPixel(point);
        return MAKELPARAM(p.x, p.y);
    }
    // Takes the keyboard focus for the view; a press in a view without it takes it, which ends a
    // box or a grip drag. Other programs on the display may take it at any moment.
    void TakeFocus()
    {
        window->Focus();
        PumpMessages();
        ASSERT_TRUE(testTakeFocus(View()));
    }
    WndTestScreen Screen() const { return WndTestScreen(View(), width, height); }

    const int width;
    const int height;
    const CGeRect area;
    TestOwnerWindow parent;
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    const WndTypePaintersScope painters;
};
