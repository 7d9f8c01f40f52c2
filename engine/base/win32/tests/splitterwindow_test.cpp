// The splitter bar's window: size, painting, drags both ways, the posted message, the target kept
// positive and a lost capture ending the drag.
#include "engine/base/win32/splitterwindow.h"

#include "window_test_support.h"

#include <gtest/gtest.h>

namespace {

// Drags a real splitter bar inside a real parent window by sending it mouse messages. The bar is
// given a pointer to target in Create and changes the value there, so a test sees a drag's outcome
// in target and in the message posted to the parent. The parent is declared before the bar and so
// outlives it. Sent mouse messages act at once, but the posted ones stay in the queue until
// TakeDoneMessages() removes them.
struct SplitterFixture : ::testing::Test {
    SplitterFixture() : parent(40, 40, 640, 480) {}

    // Leaves an enabled bar of length 400 at (200, 10) in the parent. The handle is returned
    // unchecked, so the tests assert it themselves.
    HWND MakeBar(bool vertical)
    {
        const HWND made = bar.Create(GetModuleHandleW(nullptr), vertical, parent.Get(), &target);
        bar.SetEnabled(true);
        bar.Resize(400, 200, 10);
        return made;
    }

    // Coordinates are relative to the bar and may be negative: MAKELPARAM keeps the low 16 bits,
    // which the window has to read back as signed. The stop halfway shows that several moves still
    // add up to one distance.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        SendMessageW(bar.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, fromY));
        SendMessageW(bar.Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((fromX + toX) / 2, (fromY + toY) / 2));
        SendMessageW(bar.Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
        SendMessageW(bar.Window(), WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
    }

    // Takes the end-of-drag messages posted to the parent.
    int TakeDoneMessages()
    {
        int n = 0;
        MSG msg;
        // PeekMessageW returns when the queue has no more matches, where GetMessageW would wait.
        // Messages with other parameters are removed but not counted, and a second call starts
        // again from nothing.
        while (PeekMessageW(&msg, parent.Get(), WM_USER, WM_USER, PM_REMOVE))
            if (msg.wParam == kSplitterDoneMessage && msg.lParam == 0)
                ++n;
        return n;
    }

    TestOwnerWindow parent;
    CYqCtrlDiv bar;
    int32_t target = 200;
};

} // namespace

TEST_F(SplitterFixture, AVerticalBarResizedTo400IsThreeBy400)
{
    const HWND made = MakeBar(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(bar.Create(GetModuleHandleW(nullptr), true, parent.Get(), &target), made);
    wchar_t className[32] = {};
    GetClassNameW(made, className, 32);
    EXPECT_STREQ(className, L"CYqCtrlDivClass");
    RECT r{};
    GetWindowRect(made, &r);
    // GetWindowRect gives screen coordinates. Both corners are mapped into the parent's client
    // area, in which Resize placed the bar.
    MapWindowPoints(HWND_DESKTOP, parent.Get(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 3);
    EXPECT_EQ(r.bottom - r.top, 400);
}

TEST_F(SplitterFixture, PaintFillsTheFaceAndDrawsTheEdgeLine)
{
    ASSERT_NE(MakeBar(true), nullptr);
    bar.SetEdgeLine(true);
    TestCanvas canvas(3, 400);
    bar.PaintInto(canvas.Dc());
    // Two columns of 400 rows make 800 face pixels, and the edge line has the third column. Its
    // last row is left out of the check.
    EXPECT_EQ(canvas.Count(GetSysColor(COLOR_BTNFACE), 0, 0, 2, 400), 800);
    EXPECT_EQ(canvas.Count(GetSysColor(COLOR_3DDKSHADOW), 2, 0, 3, 399), 399);
}

TEST_F(SplitterFixture, DragsChangeTheTargetByTheirDistanceAndTellTheParent)
{
    struct Case {
        bool vertical;
        bool grow;
        int toX, toY;
        int32_t after;
    };
    // The press is at (1, 1), so the distance is the end point less 1: -19 gives -20, hence 200 -
    // 20 = 180, or 220 when grow is off and the sign turns. A horizontal bar goes by y and ignores
    // x: 26 gives 25, and without grow 200 - 25 = 175.
    const Case cases[] = {
        {true, true, -19, 50, 180},
        {true, false, -19, 50, 220},
        {true, true, 31, 50, 230},
        {false, true, 50, -9, 190},
        {false, false, 50, 26, 175},
    };
    for (const Case& c : cases) {
        CYqCtrlDiv one;
        target = 200;
        ASSERT_NE(one.Create(GetModuleHandleW(nullptr), c.vertical, parent.Get(), &target), nullptr);
        one.SetEnabled(true);
        one.SetGrow(c.grow);
        one.Resize(300, 100, 100);
        SendMessageW(one.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        EXPECT_TRUE(one.Dragging());
        EXPECT_EQ(GetCapture(), one.Window());
        SendMessageW(one.Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.toX, c.toY));
        SendMessageW(one.Window(), WM_LBUTTONUP, 0, MAKELPARAM(c.toX, c.toY));
        EXPECT_EQ(target, c.after) << c.vertical << c.grow << " " << c.toX << "," << c.toY;
        EXPECT_FALSE(one.Dragging());
        EXPECT_FALSE(one.HoldsScreenDc());
        EXPECT_NE(GetCapture(), one.Window());
        // Takes this case's message out of the queue too, so that the next case counts its own.
        EXPECT_EQ(TakeDoneMessages(), 1);
    }
}

TEST_F(SplitterFixture, ADisabledBarDoesNotDrag)
{
    ASSERT_NE(MakeBar(true), nullptr);
    bar.SetEnabled(false);
    Drag(1, 1, -30, 1);
    EXPECT_EQ(target, 200);
    EXPECT_EQ(TakeDoneMessages(), 0);
}

TEST_F(SplitterFixture, ADragLeavesTheTargetPositiveSoThatTheNextDragStillWorks)
{
    ASSERT_NE(MakeBar(true), nullptr);
    Drag(1, 1, -500, 1);
    // A distance of -501 would take 200 to -301; the bar stops at 1. From there the next drag adds
    // 59 and reaches 60.
    EXPECT_EQ(target, 1);
    Drag(1, 1, 60, 1);
    EXPECT_EQ(target, 60);
    target = 0;
    Drag(1, 1, 60, 1);
    EXPECT_EQ(target, 0) << "a target of 0 or less is left alone";
    // The third drag changed nothing yet posted its message, so the message means that a drag
    // ended, not that the target moved.
    EXPECT_EQ(TakeDoneMessages(), 3);
}

TEST_F(SplitterFixture, LosingTheCaptureEndsTheDragAndReleasesTheScreen)
{
    ASSERT_NE(MakeBar(true), nullptr);
    SendMessageW(bar.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageW(bar.Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-40, 1));
    ASSERT_TRUE(bar.Dragging());
    ASSERT_TRUE(bar.HoldsScreenDc());
    // Windows tells the bar that it lost the capture before SetCapture returns, so the state can
    // be checked at once. Had the drag counted, the target would be 200 - 41 = 159.
    SetCapture(parent.Get());
    EXPECT_FALSE(bar.Dragging());
    EXPECT_FALSE(bar.HoldsScreenDc());
    ReleaseCapture();
    SendMessageW(bar.Window(), WM_LBUTTONUP, 0, MAKELPARAM(-40, 1));
    EXPECT_EQ(target, 200) << "a release after the capture was lost changes nothing";
    EXPECT_EQ(TakeDoneMessages(), 0);
}

TEST_F(SplitterFixture, DestroyingTheParentInADragReleasesTheScreen)
{
    ASSERT_NE(MakeBar(false), nullptr);
    SendMessageW(bar.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // The bar is a child window and is destroyed with its parent, with no button release to end
    // the drag. The bar object lives on without a window, and Resize must accept that.
    parent.Destroy();
    EXPECT_EQ(bar.Window(), nullptr);
    EXPECT_FALSE(bar.Dragging());
    EXPECT_FALSE(bar.HoldsScreenDc());
    bar.Resize(100, 0, 0);
}
