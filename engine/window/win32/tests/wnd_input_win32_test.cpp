// The platform calls of the base window's input handlers on Win32: screen to client pixels, the
// keyboard state, mouse capture and cursor, and the cursor overlay painted over a copy of the
// picture and read back from the screen.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_event.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Checks the Win32 side of a window's input on real windows: a test builds a view inside an owner
// window, calls wndPlatform() or sends the view a message, and reads the result back through
// Win32, from screen pixels or from the window's own state. The overlay works from the picture in
// the window's bitsCopy and bitmapInfo, filled by hand through InputWin32Picture or by a real
// paint. Commands given to a window live on the test's stack and are taken out before they end.
// The keyboard table, event callback and error state are shared beyond one test, so the tests set
// or restore them.
constexpr int kInputWin32Width = 160;
constexpr int kInputWin32Height = 120;

// The caller owns the result. Tests declare the owner window first, so the view's object is
// destroyed before the window it sits in.
std::unique_ptr<ZvWindow> inputWin32Make(HWND parent)
{
    auto window = std::make_unique<ZvWindow>(parent, nullptr, 0, 0, kInputWin32Width, kInputWin32Height, 0);
    window->UpdateTransform();
    return window;
}

// A picture of one colour in the window's bits copy and an overlay bitmap to copy it into.
class InputWin32Picture {
public:
    // Keeps a reference to the window, so a picture must be declared after its window and end
    // before it.
    InputWin32Picture(CBaseWnd& newWindow, COLORREF colour) : window(newWindow)
    {
        HDC screen = GetDC(nullptr);
        overlay = CreateCompatibleBitmap(screen, kInputWin32Width, kInputWin32Height);
        ReleaseDC(nullptr, screen);
        WndBitmapInfo& info = window.bitmapInfo;
        info = {};
        info.width = kInputWin32Width;
        info.height = kInputWin32Height;
        info.planes = 1;
        // At 32 bits a row is 160 * 4 = 640 bytes and needs no padding, which is why the buffer
        // below is simply width * height * 4 = 76800 bytes.
        info.bitCount = 32;
        // COLORREF keeps red in the low byte, a 32-bit bitmap pixel keeps blue there, so the
        // channels are swapped: RGB(0x10, 0x20, 0x30) is 0x00302010 as a COLORREF and 0x00102030
        // here.
        const uint32_t pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        window.bitsCopy.resize(size_t{kInputWin32Width} * kInputWin32Height * 4);
        // One colour everywhere means the test need not care whether rows run top-down or
        // bottom-up.
        for (size_t i = 0; i < window.bitsCopy.size(); i += 4)
            std::memcpy(&window.bitsCopy[i], &pixel, 4);
        window.overlayBitmap.Reset(overlay);
    }
    ~InputWin32Picture()
    {
        // The window's holder lets go of the bitmap first, because this object deletes it on the
        // next line.
        window.overlayBitmap.Release();
        DeleteObject(overlay);
    }
    // A copy would delete the same bitmap a second time.
    InputWin32Picture(const InputWin32Picture&) = delete;
    InputWin32Picture& operator=(const InputWin32Picture&) = delete;

private:
    CBaseWnd& window;
    HBITMAP overlay = nullptr;
};

// Takes client pixels of the view and reads what the screen shows there. GetPixel answers
// CLR_INVALID for a point outside the clipping region, which matches no colour a test expects.
COLORREF inputWin32ScreenPixel(HWND view, int x, int y)
{
    HDC dc = GetDC(view);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(view, dc);
    return pixel;
}

} // namespace

TEST(WndInputWin32, ScreenPixelsBecomeClientPixelsOfTheView)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    const auto view = static_cast<HWND>(window->view);
    ASSERT_TRUE(IsWindow(view));
    POINT origin{0, 0};
    // Asking Windows for the origin keeps the expected (5, 7) independent of where the owner
    // window ends up and how thick its frame is.
    ASSERT_TRUE(ClientToScreen(view, &origin));
    const WndPixel pixel = wndPlatform().ScreenToClient(view, origin.x + 5, origin.y + 7);
    EXPECT_EQ(pixel.x, 5);
    EXPECT_EQ(pixel.y, 7);
}

TEST(WndInputWin32, TheKeyStateIsTheThreadsKeyboardState)
{
    // The table belongs to the calling thread and would carry over into later tests, so it is
    // saved here and put back at the end.
    BYTE saved[256] = {};
    ASSERT_TRUE(GetKeyboardState(saved));
    BYTE state[256] = {};
    std::memcpy(state, saved, sizeof state);
    // The high bit of an entry means the key is down; 0 means it is up.
    state[VK_SHIFT] = 0x80;
    state[VK_CONTROL] = 0;
    ASSERT_TRUE(SetKeyboardState(state));
    EXPECT_TRUE(wndPlatform().IsKeyHeld(VK_SHIFT));
    EXPECT_FALSE(wndPlatform().IsKeyHeld(VK_CONTROL));
    // 0x1FF is 511, past the 256 entries. Cut down to a byte it would read entry 255 instead of
    // being refused.
    EXPECT_FALSE(wndPlatform().IsKeyHeld(0x1FF)) << "no key beyond the table";
    SetKeyboardState(saved);
}

TEST(WndInputWin32, CaptureAndCursorGoToTheView)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    WndPlatform& platform = wndPlatform();
    platform.CaptureMouse(window->view);
    EXPECT_EQ(GetCapture(), static_cast<HWND>(window->view));
    platform.ReleaseMouse();
    EXPECT_EQ(GetCapture(), nullptr);

    // With a null instance this is a shared system cursor, which nobody has to destroy.
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    platform.ShowCursorShape(hand);
    EXPECT_EQ(GetCursor(), hand);
    platform.TrackMouseLeave(window->view);
    // Capture is already free from ReleaseMouse above, so any capture found after this call would
    // come from the null view.
    platform.CaptureMouse(nullptr);
    EXPECT_EQ(GetCapture(), nullptr) << "no window, no capture";
}

TEST(WndInputWin32, TheOverlayShowsThePictureWithWhatWasDrawnOverIt)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    const auto view = static_cast<HWND>(window->view);
    // Paints the owner at once instead of leaving it to a later message; the test itself pumps
    // none.
    UpdateWindow(parent.Get());
    const COLORREF background = RGB(0x10, 0x20, 0x30);
    const COLORREF red = RGB(0xFF, 0, 0);
    const COLORREF green = RGB(0, 0xFF, 0);
    InputWin32Picture picture(*window, background);

    // Set inside the callback, so that the test fails if the callback, and the check in it, never
    // ran.
    bool drawn = false;
    wndPlatform().ShowOverlay(*window, [&](WndCanvas& canvas) {
        drawn = true;
        EXPECT_NE(canvas.NativeDc(), nullptr);
        canvas.FillRect({10, 10, 20, 20}, red);
        canvas.Line({30, 40}, {50, 40}, green, 1);
        // Inverted twice, the frame leaves the picture as it was.
        canvas.FrameRect({60, 60, 80, 80}, red, true);
        canvas.FrameRect({60, 60, 80, 80}, red, true);
    });
    ASSERT_TRUE(drawn);
    // GDI may hold back a thread's drawing calls in a batch; they have to be carried out before
    // the screen is read.
    GdiFlush();
    struct Probe {
        int x;
        int y;
        COLORREF expected;
    };
    // Rectangles leave out their right and bottom edges: {10, 10, 20, 20} colours 19 but not 20.
    // The line includes its end pixel, so 50 is green and 51 is not. The last two probes lie on
    // the frame that was inverted twice.
    const Probe probes[] = {
        {5, 5, background}, {10, 10, red},  {19, 19, red},         {20, 20, background}, {30, 40, green},
        {50, 40, green},    {51, 40, background}, {60, 60, background}, {79, 70, background},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(inputWin32ScreenPixel(view, p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(WndInputWin32, WithoutAWholePictureTheOverlayDrawsNothing)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    InputWin32Picture picture(*window, RGB(1, 2, 3));
    // One byte short, 76799 instead of 76800: copying whole rows would read past the end of the
    // buffer.
    window->bitsCopy.resize(window->bitsCopy.size() - 1);
    bool drawn = false;
    wndPlatform().ShowOverlay(*window, [&](WndCanvas&) { drawn = true; });
    EXPECT_FALSE(drawn);
    // An empty copy with height 0 agrees in size, 0 bytes needed and 0 present, so comparing sizes
    // alone would let it through; the empty picture has to be refused as well.
    window->bitsCopy.clear();
    window->bitmapInfo.height = 0;
    wndPlatform().ShowOverlay(*window, [&](WndCanvas&) { drawn = true; });
    EXPECT_FALSE(drawn);
}

namespace {

// The callback is a free function that receives only a record handle, so it leaves its findings in
// these globals. The test resets the count before it starts.
int gInputWin32CursorEvents = 0;
ApiHandle gInputWin32CursorWindow = 0;

void InputWin32CursorProc(ApiHandle record)
{
    // Counted before the handle is looked up, so an event whose record is not found still shows in
    // the count.
    ++gInputWin32CursorEvents;
    if (const ZvEventRec* rec = dbEventRecordFromHandle(record))
        gInputWin32CursorWindow = rec->payload.window;
}

} // namespace

// Moves the real mouse: runs alone.
TEST(WndInputWin32RealCursor, TheCommandTimerRaisesItsEventOnceTheCursorIsInsideTheView)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    const auto view = static_cast<HWND>(window->view);
    ZvEventRec* rec = dbGetEventRecord(kEventCmdInWnd);
    ASSERT_NE(rec, nullptr);
    rec->SetProc(InputWin32CursorProc, 0, 0);
    gInputWin32CursorEvents = 0;
    POINT origin{0, 0};
    ClientToScreen(view, &origin);
    // The test calls WmTimer itself and pumps no messages, so the result does not depend on when
    // real ticks arrive. The timer is started so that there is one for the handler to stop.
    ASSERT_TRUE(wndPlatform().StartTimer(window->view, kWndTimerCmdInWnd, kWndTimerCmdInWndMs));

    ASSERT_TRUE(SetCursorPos(origin.x - 30, origin.y + 20));
    EXPECT_TRUE(window->WmTimer(kWndTimerCmdInWnd));
    EXPECT_EQ(gInputWin32CursorEvents, 0) << "outside the view";
    ASSERT_TRUE(SetCursorPos(origin.x + 40, origin.y + 30));
    EXPECT_TRUE(window->WmTimer(kWndTimerCmdInWnd));
    EXPECT_EQ(gInputWin32CursorEvents, 1);
    EXPECT_EQ(gInputWin32CursorWindow, window->Handle());
    // The timer stopped itself: KillTimer finds nothing left to stop.
    EXPECT_FALSE(KillTimer(view, kWndTimerCmdInWnd));
    // Takes the callback out again, so that later events do not reach it.
    rec->SetProc(nullptr, 0, 0);
}

TEST(WndInputWin32, TheViewsMessagesReachTheInputHandlers)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    const auto view = static_cast<HWND>(window->view);
    // A frozen window ignores the keys, as the end of the test shows, so the steps before that
    // need it unfrozen. SendMessageW returns only after the window procedure has run, which lets
    // each result be checked at once.
    ASSERT_FALSE(window->Frozen());
    SendMessageW(view, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(window->Focused());

    const CGeRect before = window->View().visible;
    const double width = before.right - before.left;
    SendMessageW(view, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_NEAR(window->View().visible.left - before.left, kWndPanFractionStart * width, 1e-9);

    POINT centre{kInputWin32Width / 2, kInputWin32Height / 2};
    // Wheel messages carry screen pixels, while the button messages below carry client pixels.
    ClientToScreen(view, &centre);
    const double pixelSize = window->View().pixelSize;
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    EXPECT_NEAR(window->View().pixelSize, pixelSize / kWndZoomFactorStart, 1e-12);
    // The delta sits in the high word as a signed 16-bit value, hence the cast of the negative
    // notch. The pixel size must still be the one left by the first notch.
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(-5, -5));
    EXPECT_NEAR(window->View().pixelSize, pixelSize / kWndZoomFactorStart, 1e-12) << "outside the view nothing zooms";

    SendMessageW(view, WM_MBUTTONDOWN, 0, MAKELPARAM(50, 50));
    EXPECT_TRUE(window->Panning());
    EXPECT_EQ(GetCapture(), view);
    SendMessageW(view, WM_MBUTTONUP, 0, MAKELPARAM(50, 50));
    EXPECT_FALSE(window->Panning());
    EXPECT_EQ(GetCapture(), nullptr);

    window->Freeze(true);
    const CGeRect frozenView = window->View().visible;
    SendMessageW(view, WM_KEYDOWN, VK_LEFT, 0);
    // Compared exactly: a frozen view must not move at all, not even by a rounding error.
    EXPECT_EQ(window->View().visible.left, frozenView.left);
    window->Freeze(false);
}

namespace {

// A command whose rubber band is a short red line through the cursor.
class InputWin32BandCommand : public CBaseCmd {
public:
    explicit InputWin32BandCommand(CBaseWnd* ownerWindow) : CBaseCmd(20002, ownerWindow, u"BAND", u"BAND_KEY") {}
    void OnMouseMove(WndCanvas& canvas, const CGePoint& /*point*/, const WndPixel& pixel, bool /*shift*/,
                     bool /*ctrl*/, YqColour /*colour*/) override
    {
        // Reaches 10 pixels to each side: with the cursor at (60, 50) it runs from 50 to 70, so a
        // probe at 55 hits it and one at (60, 60) misses it.
        canvas.Line({pixel.x - 10, pixel.y}, {pixel.x + 10, pixel.y}, RGB(0xFF, 0, 0), 1);
    }
};

} // namespace

TEST(WndInputWin32, AMouseMoveDrawsTheRubberBandOnTheScreenAndLeavesThePaintedPictureAlone)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    const auto view = static_cast<HWND>(window->view);
    ASSERT_TRUE(window->Resize(0, 0, kInputWin32Width, kInputWin32Height));
    // UpdateWindow paints only if some part of the view is marked invalid, so the whole view is
    // marked first.
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    ASSERT_FALSE(window->bitsCopy.empty()) << "the paint keeps a copy of its bits";
    // A copy of the bytes, to be compared in full after the overlay has been drawn.
    const std::vector<uint8_t> painted = window->bitsCopy;
    const COLORREF background = inputWin32ScreenPixel(view, 60, 50);

    InputWin32BandCommand command(window.get());
    CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
    window->StopSelecting();
    // The band alone: no crosshair through the pixels looked at.
    window->SetCursorCross(false);
    SendMessageW(view, WM_SETFOCUS, 0, 0);
    SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(60, 50));
    GdiFlush();
    EXPECT_EQ(inputWin32ScreenPixel(view, 55, 50), RGB(0xFF, 0, 0));
    EXPECT_EQ(inputWin32ScreenPixel(view, 60, 60), background);
    EXPECT_EQ(window->bitsCopy, painted) << "the overlay never enters the picture";

    // The second band runs from 90 to 110 on row 80. The first one can only vanish if the overlay
    // starts again from the painted picture on each move.
    SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(100, 80));
    GdiFlush();
    EXPECT_EQ(inputWin32ScreenPixel(view, 95, 80), RGB(0xFF, 0, 0));
    EXPECT_EQ(inputWin32ScreenPixel(view, 55, 50), background) << "the last band is gone";
    // The window holds a plain pointer to the command, which is destroyed before the window when
    // the test ends.
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
}

namespace {

// A command whose rubber band runs out of memory.
class InputWin32ThrowingCommand : public CBaseCmd {
public:
    explicit InputWin32ThrowingCommand(CBaseWnd* ownerWindow) : CBaseCmd(20003, ownerWindow, u"FAIL", u"FAIL_KEY") {}
    void OnMouseMove(WndCanvas& /*canvas*/, const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/,
                     bool /*ctrl*/, YqColour /*colour*/) override
    {
        throw std::bad_alloc();
    }
};

} // namespace

TEST(WndInputWin32, AnExceptionUnderAMessageStopsAtTheWindowProcedureAndIsRecordedAsTheError)
{
    TestOwnerWindow parent(70, 90, 400, 300);
    auto window = inputWin32Make(parent.Get());
    const auto view = static_cast<HWND>(window->view);
    ASSERT_TRUE(window->Resize(0, 0, kInputWin32Width, kInputWin32Height));
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    InputWin32ThrowingCommand command(window.get());
    CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
    window->StopSelecting();
    SendMessageW(view, WM_SETFOCUS, 0, 0);
    // Cleared first, so that the code and text read below can only come from this mouse move.
    apiState().errorCode = 0;
    apiState().customErrorText.clear();
    // The window procedure is called from within Windows, and a C++ exception must not unwind
    // through those frames. It is caught before that, and the sender gets 0.
    EXPECT_EQ(SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(60, 50)), 0);
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    EXPECT_EQ(apiState().errorCode, CAD_ERR_INTERNAL);
    EXPECT_EQ(apiState().customErrorText, u"Out of memory");
    EXPECT_TRUE(IsWindow(view)) << "the window lives on";
}
