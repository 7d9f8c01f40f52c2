// The progress box's window: opening over its owner, size, painting, the cancel click and closing.
#include "engine/base/win32/progressboxwindow.h"

#include "window_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a real progress box over a real owner window and reads the results back from Windows and
// from an off-screen canvas. The box takes over the ProgressBoxWindow made here, and window is a
// reference to that same object, got back through View(), so box has to be declared before window.
// The owner comes first among the members and so outlives the box when a test ends. Posted clicks
// wait in the queue until box.Paint() takes them, while sent messages are answered at once.
struct ProgressWindowFixture : ::testing::Test {
    ProgressWindowFixture()
        : owner(100, 80, 640, 480), box(std::make_unique<ProgressBoxWindow>()),
          window(static_cast<ProgressBoxWindow&>(box.View()))
    {
    }

    // WM_NCHITTEST and SetCursorPos take screen coordinates, while the corner is given in client
    // ones. A negative y reaches above the client area, into the caption.
    POINT ClientToScreenPoint(int x, int y) const
    {
        POINT p{x, y};
        ClientToScreen(window.Hwnd(), &p);
        return p;
    }

    // Pumps the box the way a busy operation does, until it is cancelled or the bound runs out.
    bool PaintUntilCancelled()
    {
        // The pauses bound the wait at about three seconds (300 x 10 ms). No time is slept once
        // the click has been seen.
        for (int i = 0; i < 300 && !box.Cancelled(); ++i) {
            box.Paint();
            if (!box.Cancelled())
                Sleep(10);
        }
        return box.Cancelled();
    }

    // Takes client coordinates. The messages are posted, so Cancelled() cannot change before the
    // next box.Paint().
    void PostClick(int x, int y)
    {
        PostMessageW(window.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(window.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    TestOwnerWindow owner;
    ProgressBox box;
    ProgressBoxWindow& window;
};

} // namespace

TEST_F(ProgressWindowFixture, CreateOpensAVisiblePopupCentredOverTheOwner)
{
    ASSERT_NE(owner.Get(), nullptr);
    // Create takes the height first and then the width: 90 high, 300 wide.
    ASSERT_TRUE(box.Create(90, 300, owner.Get(), u"Loading"));
    const HWND hwnd = window.Hwnd();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(box.Window(), hwnd);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner.Get());
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP);

    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    EXPECT_STREQ(className, L"ProgressBox");
    wchar_t title[32] = {};
    GetWindowTextW(hwnd, title, 32);
    EXPECT_STREQ(title, L"Loading");

    RECT o{}, r{};
    GetWindowRect(owner.Get(), &o);
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 90);
    // The + 1 rounds an odd remainder up. In an owner 640 wide the offset is (640 - 300 + 1) / 2 =
    // 170; in one 641 wide it is 342 / 2 = 171, where plain halving would give 170.
    EXPECT_EQ(r.left, o.left + (o.right - o.left - 300 + 1) / 2);
    EXPECT_EQ(r.top, o.top + (o.bottom - o.top - 90 + 1) / 2);
}

TEST_F(ProgressWindowFixture, WindowSizeIsKeptWithinItsBounds)
{
    // Asks for 600 high and 100 wide. The height is cut to 500 and the width raised to 150, so
    // this one call meets the upper bound of one side and the lower bound of the other.
    ASSERT_TRUE(box.Create(600, 100, owner.Get(), u"Size"));
    RECT r{};
    GetWindowRect(window.Hwnd(), &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 500);
}

TEST_F(ProgressWindowFixture, SecondCreateKeepsTheOpenWindow)
{
    ASSERT_TRUE(box.Create(90, 300, owner.Get(), u"First"));
    const HWND first = window.Hwnd();
    // A refused Create returns false and must not replace the handle, or the first window would
    // stay open with nothing referring to it.
    EXPECT_FALSE(box.Create(90, 300, owner.Get(), u"Second"));
    EXPECT_EQ(window.Hwnd(), first);
    EXPECT_TRUE(IsWindow(first));
}

TEST_F(ProgressWindowFixture, BoxWithoutOwnerOpensOnTheScreen)
{
    ASSERT_TRUE(box.Create(90, 300, nullptr, u"Alone"));
    EXPECT_TRUE(IsWindow(window.Hwnd()));
    EXPECT_EQ(GetWindow(window.Hwnd(), GW_OWNER), nullptr);
}

TEST_F(ProgressWindowFixture, PaintShowsBackgroundTextFrameBarAndLabel)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Paint"));
    // Fifty steps in a range of 0 to 99 are expected to fill half the bar, which the pixel
    // positions below rely on.
    box.SetRange(0, 99);
    for (int i = 0; i < 50; ++i)
        box.Step();
    box.SetText(u"Loading drawing");
    RECT client{};
    GetClientRect(window.Hwnd(), &client);
    const int w = client.right;
    const int h = client.bottom;
    // The probes below are measured from the bottom edge, up to h - 34. This height keeps them
    // inside the canvas and leaves some rows above the frame for the text.
    ASSERT_GT(h, 40);
    TestCanvas canvas(w, h);
    ASSERT_TRUE(canvas.Ok());
    // Painting straight into the canvas makes the pixels independent of what covers the window on
    // the screen.
    window.PaintInto(canvas.Dc());

    EXPECT_EQ(canvas.At(2, 2), RGB(200, 200, 200));
    EXPECT_EQ(canvas.At(w - 3, h - 3), RGB(200, 200, 200));
    // Glyph shapes depend on the font, so the test counts pixels that differ from the background
    // instead of probing fixed points.
    EXPECT_GT(canvas.CountOther(RGB(200, 200, 200), 0, 0, w, h - 34), 10) << "the text line";
    EXPECT_EQ(canvas.At(10, h - 20), RGB(128, 0, 0)) << "left edge of the frame";
    EXPECT_EQ(canvas.At(w / 3, h - 32), RGB(128, 0, 0)) << "top edge of the frame";
    EXPECT_EQ(canvas.At(11, h - 20), RGB(190, 190, 190)) << "frame fill left of the bar";
    EXPECT_EQ(canvas.At(13, h - 28), RGB(128, 255, 255)) << "the bar at 50 %";
    // The first column past the bar. The bar starts at column 12 and has w - 23 columns to fill,
    // rounded to the nearest: with w = 294, 271 * 0.5 + 0.5 = 136, plus 12 is 148, so column 147
    // is bar and column 148 is frame fill.
    const int barRight = static_cast<int>((w - 23) * 0.5 + 0.5) + 12;
    EXPECT_EQ(canvas.At(barRight - 1, h - 30), RGB(128, 255, 255));
    EXPECT_EQ(canvas.At(barRight, h - 30), RGB(190, 190, 190));
    // The label's red differs from the frame's (128, 0, 0), so frame pixels cannot add to this
    // count.
    EXPECT_GT(canvas.Count(RGB(200, 0, 0), w / 2 - 30, h - 32, w / 2 + 30, h - 10), 5) << "the label";
}

TEST_F(ProgressWindowFixture, CounterModePaintsNoBar)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Count"));
    // A range whose ends are equal has no proportion to show. The box then counts steps, painting
    // a label but no bar.
    box.SetRange(5, 5);
    box.Step();
    RECT client{};
    GetClientRect(window.Hwnd(), &client);
    TestCanvas canvas(client.right, client.bottom);
    window.PaintInto(canvas.Dc());
    EXPECT_EQ(canvas.Count(RGB(128, 255, 255), 0, 0, client.right, client.bottom), 0);
    EXPECT_GT(canvas.Count(RGB(200, 0, 0), 0, 0, client.right, client.bottom), 5);
}

TEST_F(ProgressWindowFixture, ClientAreaAnswersHitTestsSoTheCornerCanBeClicked)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Hit"));
    const POINT corner = ClientToScreenPoint(5, 5);
    EXPECT_EQ(SendMessageW(window.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTCLIENT);
    RECT r{};
    GetWindowRect(window.Hwnd(), &r);
    const POINT caption = ClientToScreenPoint(100, -5);
    // Makes sure the point still lies within the window. Above it, HTNOWHERE would say nothing
    // about the caption.
    ASSERT_GT(caption.y, r.top);
    EXPECT_EQ(SendMessageW(window.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTNOWHERE)
        << "the caption cannot be dragged";
}

TEST_F(ProgressWindowFixture, RealClickInTheCornerCancels)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Cancel"));
    box.SetRange(0, 1000);
    box.Paint();
    const POINT corner = ClientToScreenPoint(5, 5);
    // The injected click carries no position and lands where the cursor is, so the cursor is
    // really moved and the box must be the window under it.
    ASSERT_TRUE(SetCursorPos(corner.x, corner.y));
    INPUT input[2] = {};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, input, sizeof(INPUT)), 2u);
    // Injected input reaches the queue in its own time, so the box is painted repeatedly here, not
    // once as after a posted click.
    EXPECT_TRUE(PaintUntilCancelled());
    EXPECT_TRUE(IsWindow(window.Hwnd())) << "the click neither closes nor moves the box";
}

TEST_F(ProgressWindowFixture, ClicksOutsideTheCornerDoNotCancel)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Cancel"));
    RECT client{};
    GetClientRect(window.Hwnd(), &client);
    // The corner ends before 10 in both directions: (10, 5) and (5, 10) are outside it, while (1,
    // 9) further down still cancels. That last click also shows that posted clicks do reach the
    // box.
    PostClick(10, 5);
    PostClick(5, 10);
    PostClick(client.right / 2, client.bottom / 2);
    PostMessageW(window.Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    box.Paint();
    EXPECT_FALSE(box.Cancelled());
    PostClick(1, 9);
    box.Paint();
    EXPECT_TRUE(box.Cancelled());
}

TEST_F(ProgressWindowFixture, CloseDestroysTheWindowOnce)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Close"));
    // Kept aside because the box may drop its handle on closing, and IsWindow needs the old one.
    const HWND hwnd = window.Hwnd();
    box.SetText(u"Saving");
    EXPECT_TRUE(box.Close());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(box.Text().empty());
    EXPECT_FALSE(box.Close());
    EXPECT_FALSE(box.Step());
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Again"));
    EXPECT_TRUE(IsWindow(window.Hwnd()));
}

TEST_F(ProgressWindowFixture, OwnerTakingTheBoxDownLeavesAClosedBox)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Owned"));
    box.SetRange(0, 9);
    // Windows destroys owned windows together with their owner, so the box loses its window
    // without Close() being called. The calls after this must cope with that, and Close() reports
    // that nothing was left to close.
    owner.Destroy();
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(box.Step());
    box.Paint();
    EXPECT_FALSE(box.Close());
}

TEST_F(ProgressWindowFixture, WindowPaintMessageUsesTheBackBuffer)
{
    ASSERT_TRUE(box.Create(120, 300, owner.Get(), u"Repaint"));
    box.SetRange(0, 3);
    box.Step();
    EXPECT_TRUE(RedrawWindow(window.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
    // RDW_UPDATENOW has the window painted before RedrawWindow returns. An empty update region
    // afterwards shows that the handler validated it; otherwise Windows would keep asking for
    // paints.
    EXPECT_TRUE(GetUpdateRect(window.Hwnd(), nullptr, FALSE) == FALSE);
}

TEST(ProgressBoxWindow, ClassHasArrowCursorAndButtonFaceBackground)
{
    ProgressBox box(std::make_unique<ProgressBoxWindow>());
    // The class can be looked up only once it is registered, which Create has seen to by the time
    // it succeeds.
    ASSERT_TRUE(box.Create(90, 300, nullptr, u"Class"));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"ProgressBox", &wc));
    // LoadCursorW returns a shared handle for a system cursor, so comparing handles is enough.
    EXPECT_EQ(wc.hCursor, LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(wc.hIcon, nullptr);
}
