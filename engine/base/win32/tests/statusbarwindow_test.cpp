// The status bar's window: creation as a child, placement, cells and painting.
#include "engine/base/win32/statusbarwindow.h"

#include "window_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three plain colours that differ from one another, so that a pixel found in a painted bar can be
// put down to background, frame or text.
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(0, 0, 255);
constexpr COLORREF kText = RGB(0, 0, 0);

// Runs a status bar inside a real parent window, checking its placement through Windows and its
// painting on a canvas. The bar takes over the StatusBarWindow made here and window refers to that
// same object through View(), so bar must be declared before window. The parent, declared first,
// is destroyed last.
struct StatusBarWindowFixture : ::testing::Test {
    StatusBarWindowFixture()
        : parent(50, 50, 640, 400), bar(std::make_unique<StatusBarWindow>()),
          window(static_cast<StatusBarWindow&>(bar.View()))
    {
    }

    // A 400 x 23 bar with cells at 2, 100 and 250 and plain colours.
    void MakeThreeCells()
    {
        // ASSERT_NE returns from the function it stands in, which is why the helper is void. A
        // failure here leaves the helper but not the test that called it.
        ASSERT_NE(bar.Create(parent.Get()), nullptr);
        // The order is height, width, x, y.
        bar.Resize(23, 400, 0, 300);
        bar.SetBackColour(kBack);
        bar.SetFrameColour(kFrame);
        bar.SetTextColour(kText);
        // A cell is given by its left edge and its id, and runs up to the separator one pixel
        // before the next cell: the first from 2 to 99, the second from 100 to 249. The third runs
        // to the frame.
        bar.AddCell(2, 1);
        bar.AddCell(100, 2);
        bar.AddCell(250, 3);
    }

    TestOwnerWindow parent;
    CYqStatusBar bar;
    StatusBarWindow& window;
};

} // namespace

TEST_F(StatusBarWindowFixture, CreateMakesOneVisibleChildWindow)
{
    const YqWindowHandle made = bar.Create(parent.Get());
    ASSERT_NE(made, nullptr);
    const HWND hwnd = window.Hwnd();
    EXPECT_EQ(made, hwnd);
    EXPECT_EQ(GetParent(hwnd), parent.Get());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    EXPECT_STREQ(className, L"YQStatusBar");
    RECT r{};
    GetClientRect(hwnd, &r);
    // Until the first Resize the window is 100 x 100, although the bar already reports its height
    // as 23.
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 100);
    EXPECT_EQ(bar.Width(), 100);
    EXPECT_EQ(bar.Height(), 23);
    EXPECT_EQ(bar.Create(parent.Get()), made);
    EXPECT_EQ(bar.BackColour(), GetSysColor(COLOR_BTNFACE));
}

TEST_F(StatusBarWindowFixture, CreateWithoutParentFails)
{
    EXPECT_EQ(bar.Create(nullptr), nullptr);
    EXPECT_EQ(bar.Width(), 0);
}

TEST_F(StatusBarWindowFixture, ResizeMovesTheWindowAndRaisesLowHeights)
{
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    // A height of 3 is raised to 23, while the width and the position are taken as given.
    bar.Resize(3, 420, 10, 200);
    RECT r{};
    GetWindowRect(window.Hwnd(), &r);
    MapWindowPoints(HWND_DESKTOP, parent.Get(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 420);
    EXPECT_EQ(r.bottom - r.top, 23);
    EXPECT_EQ(bar.Height(), 23);
}

TEST_F(StatusBarWindowFixture, CellsTakeAndKeepTheirTexts)
{
    MakeThreeCells();
    EXPECT_TRUE(bar.SetCellText(2, u"X: 10.5"));
    // No cell has the id 9, so the text is refused and no cell is added for it.
    EXPECT_FALSE(bar.SetCellText(9, u"none"));
    ASSERT_NE(bar.FindCell(2)->Text(), nullptr);
    EXPECT_EQ(*bar.FindCell(2)->Text(), u"X: 10.5");
    // A cell that was given no text has a null pointer, not an empty string, so callers must test
    // it before reading.
    EXPECT_EQ(bar.FindCell(1)->Text(), nullptr);
}

TEST_F(StatusBarWindowFixture, PaintDrawsFrameSeparatorsAndClippedTexts)
{
    MakeThreeCells();
    // Both texts are far wider than their cells, so any fault in the clipping would show as pixels
    // next to the separator or the frame.
    bar.SetCellText(1, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    bar.SetCellText(3, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    TestCanvas canvas(400, 23);
    ASSERT_TRUE(canvas.Ok());
    window.PaintInto(canvas.Dc());

    EXPECT_EQ(canvas.At(0, 0), kBack);
    EXPECT_EQ(canvas.At(1, 1), kFrame);
    EXPECT_EQ(canvas.At(200, 1), kFrame);
    // The frame runs one pixel inside the bar: column 400 - 2 = 398 on the right, and row 20 at
    // the bottom.
    EXPECT_EQ(canvas.At(398, 10), kFrame);
    EXPECT_EQ(canvas.At(1, 20), kFrame);
    EXPECT_EQ(canvas.At(99, 10), kFrame) << "separator after the first cell";
    EXPECT_EQ(canvas.At(249, 10), kFrame) << "separator after the second cell";
    // Right and bottom limits are exclusive, so this area stops just short of the frame's column
    // 398 and row 20.
    EXPECT_EQ(canvas.Count(kFrame, 250, 2, 398, 20), 0) << "the last cell has no separator";
    EXPECT_EQ(canvas.Count(kFrame, 100, 2, 249, 20), 0);

    EXPECT_GT(canvas.Count(kText, 7, 2, 97, 20), 20) << "the first cell's text";
    // The clip ends at 99 - 2 = 97 here and at 398 - 2 = 396 in the last cell, which leaves two
    // columns of pure background.
    EXPECT_EQ(canvas.CountOther(kBack, 97, 2, 99, 20), 0) << "clipped two pixels before the separator";
    EXPECT_GT(canvas.Count(kText, 255, 2, 396, 20), 20);
    EXPECT_EQ(canvas.CountOther(kBack, 396, 2, 398, 20), 0) << "the last cell is clipped at 396";
    EXPECT_EQ(canvas.CountOther(kBack, 100, 2, 249, 20), 0) << "a cell without text";
}

TEST_F(StatusBarWindowFixture, FaceFontLowOnTheBarIsDrawnAtTheTop)
{
    MakeThreeCells();
    bar.SetCellText(1, u"Hello");
    bar.SetFontFace(u"Tahoma");
    bar.SetFontSize(15);
    bar.SetTextY(20);
    // The text position of 20 is so low that the text is expected at the top instead; the count
    // covers the rows inside the frame.
    TestCanvas canvas(400, 23);
    window.PaintInto(canvas.Dc());
    // At y 20 the clip (bottom 21) would leave at most one row of the text.
    EXPECT_GT(canvas.CountOther(kBack, 2, 2, 97, 20), 20);
}

TEST_F(StatusBarWindowFixture, ColoursAreThoseOfTheBar)
{
    MakeThreeCells();
    bar.SetBackColour(RGB(10, 20, 30));
    bar.SetFrameColour(RGB(200, 100, 50));
    TestCanvas canvas(400, 23);
    window.PaintInto(canvas.Dc());
    EXPECT_EQ(canvas.At(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(1, 1), RGB(200, 100, 50));
}

TEST_F(StatusBarWindowFixture, RedrawRepaintsThroughThePaintMessage)
{
    MakeThreeCells();
    bar.SetCellText(2, u"Ready");
    bar.Redraw();
    RECT update{};
    // Redraw() just marks the window as needing paint. UpdateWindow then has it painted before
    // returning, and the region must be empty afterwards.
    EXPECT_TRUE(GetUpdateRect(window.Hwnd(), &update, FALSE));
    UpdateWindow(window.Hwnd());
    EXPECT_FALSE(GetUpdateRect(window.Hwnd(), nullptr, FALSE));
    // From the left edge 2 to the separator at 99 is 97.
    EXPECT_EQ(bar.FindCell(1)->Width(), 97) << "painting settled the widths";
}

TEST_F(StatusBarWindowFixture, ParentTakingTheBarDownForgetsItsWindow)
{
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    parent.Destroy();
    EXPECT_EQ(bar.Window(), nullptr);
    // The parent took the child window with it, so these calls run on a bar that has no window and
    // must do nothing harmful. Pumping afterwards handles whatever is still queued while the bar
    // object exists.
    bar.Resize(30, 400, 0, 0);
    bar.Redraw();
    PumpMessages();
}
