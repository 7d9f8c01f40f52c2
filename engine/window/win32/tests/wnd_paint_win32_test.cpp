// The view on Win32: what WM_PAINT leaves in the back buffer's bits and on the screen, the frames
// beside it, and which messages its dispatch takes. A picture of such a window is kept in the
// build folder.
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Tests a live window by sending it real messages and then reading pixels. The fixture builds the
// window inside a parent, unfreezes it, gives it a size and zooms to the drawing square from 0 to
// 100. A test then makes a command on its own stack the window's current one, forces a WM_PAINT
// and reads the window's copy of the back buffer. Expected pixels come from the window's own
// transform or from a second CCoordSpace zoomed alongside it. Further tests compare the screen and
// frame windows, call the dispatch directly, and let a paint throw.
constexpr YqColour kPaintWin32Bg = 0x336699;
constexpr YqColour kPaintWin32Line = 0x00FFFF;

// A command that paints one line between two drawing points.
class PaintWin32LineCmd : public CBaseCmd {
public:
    PaintWin32LineCmd(CBaseWnd* ownerWindow, CGePoint from, CGePoint to)
        : CBaseCmd(9001, ownerWindow, u"LINETEST", u"LINETEST"), a(from), b(to)
    {
    }
    // The end points are converted at paint time, so the same command follows a zoom without being
    // changed. The colour passed in is ignored, which lets the tests look for one fixed line
    // colour.
    void OnPaint(WndCanvas& canvas, YqColour /*colour*/) override
    {
        canvas.Line(window->DrwToPixel(a), window->DrwToPixel(b), kPaintWin32Line, 1);
    }
    CGePoint a;
    CGePoint b;
};

// A window with rulers and both scroll bars in a visible parent, placed and ready for messages.
class PaintWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, possibly without a
        // window.
        ASSERT_NE(parent.Get(), nullptr);
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 5, 6, 320, 240,
                                            kWndStyleRulers | kWndStyleHScroll | kWndStyleVScroll);
        ASSERT_TRUE(window->HasView());
        window->Freeze(false);
        window->SetColorBg(kPaintWin32Bg);
        ASSERT_TRUE(window->Resize(0, 0, 480, 360));
        // The tests index into the bits directly, so a missing buffer has to stop them here, after
        // the resize and before the first paint.
        ASSERT_NE(window->backBuffer.Get(), nullptr);
        ASSERT_FALSE(window->bitsCopy.empty());
        window->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
    }
    void TearDown() override
    {
        // An ASSERT can leave a test body before it clears its command, and that command is gone
        // by now. Clearing the pointer first keeps the window from being destroyed with a dangling
        // one. The window itself is null if SetUp failed early or the test already reset it.
        if (window)
            CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
        window.reset();
    }
    // This is the window handle that messages go to; window->View() is something else, the
    // transform's view with its size in pixels and its pixel size.
    HWND View() const { return static_cast<HWND>(window->view); }
    void Paint()
    {
        // UpdateWindow sends WM_PAINT straight to the window procedure, but only if there is an
        // update region. Invalidating first guarantees one, and the paint is finished when this
        // method returns.
        InvalidateRect(View(), nullptr, FALSE);
        UpdateWindow(View());
    }
    YqColour Bits(const WndPixel& p) const
    {
        // A pixel outside the bitmap reads as 0xFFFFFFFF, which equals neither test colour, so a
        // stray probe fails its comparison instead of passing by chance.
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y).value_or(0xFFFFFFFF);
    }

    // Declared before the window so that it is destroyed after it.
    TestOwnerWindow parent{40, 40, 560, 440};
    std::unique_ptr<ZvWindow> window;
};

// The parent's client area with the window in it, kept as a BMP file.
bool PaintWin32SaveShot(HWND parent, const std::filesystem::path& file)
{
    RECT client{};
    GetClientRect(parent, &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    const int width = client.right;
    const int height = client.bottom;
    // Children, scroll bars and frames included: the parent's context does not clip its children.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const WindowDc source(parent);
    TestCanvas shot(width, height);
    // The checks run from left to right: without a source context or a canvas nothing is copied,
    // and no file is written.
    if (!source || !shot.Ok() || !BitBlt(shot.Dc(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY))
        return false;
    return shot.SaveBmp(file);
}

} // namespace

TEST_F(PaintWin32, WithNoBlockThePaintLeavesTheBackgroundInTheBits)
{
    Paint();
    const auto w = static_cast<int32_t>(window->View().viewWidth);
    const auto h = static_cast<int32_t>(window->View().viewHeight);
    // The four corners and one inner point. The last column and row are w - 1 and h - 1, so a
    // background that stops one pixel short shows up.
    const WndPixel probes[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 3}};
    for (const WndPixel& p : probes)
        EXPECT_EQ(Bits(p), kPaintWin32Bg) << p.x << ", " << p.y;
}

TEST_F(PaintWin32, ACommandsLineLandsWhereTheTransformPutsItsPoints)
{
    struct Case {
        const char* what;
        CGePoint a;
        CGePoint b;
    };
    const Case cases[] = {
        {"across", {10.0, 50.0}, {90.0, 50.0}},
        {"upright", {30.0, 10.0}, {30.0, 90.0}},
        {"slanted", {20.0, 20.0}, {70.0, 70.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintWin32LineCmd command(window.get(), c.a, c.b);
        CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
        Paint();
        const WndPixel a = window->DrwToPixel(c.a);
        const WndPixel b = window->DrwToPixel(c.b);
        const WndPixel middle = window->DrwToPixel((c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2);
        EXPECT_EQ(Bits(a), kPaintWin32Line);
        EXPECT_EQ(Bits(b), kPaintWin32Line);
        EXPECT_EQ(Bits(middle), kPaintWin32Line);
        // Beside the line the background stays.
        EXPECT_EQ(Bits({middle.x - 5, middle.y - 5}), kPaintWin32Bg);
        // The command dies at the end of this pass, so the window must let go of it first.
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }
}

TEST_F(PaintWin32, AWheelMessageOverAPointMovesTheLineAsTheZoomAboutThatPointPredicts)
{
    struct Case {
        const char* what;
        CGePoint over; // the drawing point under the cursor
        // Only the sign decides the expected factor: 3 * WHEEL_DELTA, or 360, is expected to zoom
        // in by the same single step as 120.
        int16_t delta;
        double factor;
    };
    const double in = wndState().zoomFactor;
    const Case cases[] = {
        {"in, left of the middle", {40.0, 45.0}, WHEEL_DELTA, in},
        {"in, beside the line's end", {70.0, 60.0}, WHEEL_DELTA, in},
        {"in, however far the wheel turned", {55.0, 35.0}, 3 * WHEEL_DELTA, in},
        {"out, right of the middle", {60.0, 55.0}, -WHEEL_DELTA, 1.0 / kWndZoomFactorStart},
        {"out, near a corner", {15.0, 80.0}, -2 * WHEEL_DELTA, 1.0 / kWndZoomFactorStart},
    };
    const CGePoint a{30.0, 40.0};
    const CGePoint b{70.0, 70.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the view zoomed, so each case starts again from the same square.
        window->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
        PaintWin32LineCmd command(window.get(), a, b);
        CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
        Paint();
        const WndPixel oldA = window->DrwToPixel(a);
        ASSERT_EQ(Bits(oldA), kPaintWin32Line);

        const WndPixel cursor = window->DrwToPixel(c.over);
        // The message carries whole pixels, so the zoom centre is the drawing point of the rounded
        // pixel, not c.over itself. Using c.over would shift the prediction by a fraction of a
        // pixel.
        const CGePoint over = window->PixelToDrw(cursor.x, cursor.y);
        CCoordSpace expected;
        // The view has to be copied before the message is sent, since the window changes its own
        // view while handling it.
        expected.PutView(window->View());
        expected.ZoomScale(c.factor, true, over.x, over.y);

        // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, so the client
        // pixel is converted first.
        POINT screen{cursor.x, cursor.y};
        ASSERT_TRUE(ClientToScreen(View(), &screen));
        // The turn goes in the high word of wParam. The casts to WORD keep the low 16 bits, so
        // negative values survive: -120 travels as 0xFF88 and reads back as -120 when taken as
        // signed.
        SendMessageW(View(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)),
                     MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        Paint();

        // The tolerance is relative to the pixel size, so it stays equally strict at any zoom.
        EXPECT_NEAR(window->View().pixelSize, expected.View().pixelSize, 1e-12 * expected.View().pixelSize);
        const WndPixel newA = expected.DrwToPixel(a);
        const WndPixel newB = expected.DrwToPixel(b);
        const WndPixel newMiddle = expected.DrwToPixel((a.x + b.x) / 2, (a.y + b.y) / 2);
        EXPECT_EQ(Bits(newA), kPaintWin32Line) << newA.x << ", " << newA.y;
        EXPECT_EQ(Bits(newB), kPaintWin32Line) << newB.x << ", " << newB.y;
        // Between its ends the rasterised line may round a pixel aside of the exact point.
        bool nearMiddle = false;
        // One lit pixel in the 3 x 3 block around the exact middle is enough.
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                nearMiddle = nearMiddle || Bits({newMiddle.x + dx, newMiddle.y + dy}) == kPaintWin32Line;
        EXPECT_TRUE(nearMiddle) << newMiddle.x << ", " << newMiddle.y;
        // The cursor's drawing point stays under the cursor.
        const WndPixel still = window->DrwToPixel(over);
        EXPECT_NEAR(still.x, cursor.x, 1);
        EXPECT_NEAR(still.y, cursor.y, 1);
        // The line has left its old place: where its end was, the background shows again.
        EXPECT_GT(std::abs(newA.x - oldA.x) + std::abs(newA.y - oldA.y), 3);
        EXPECT_EQ(Bits(oldA), kPaintWin32Bg) << oldA.x << ", " << oldA.y;
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }
}

TEST_F(PaintWin32, TheScreenShowsWhatTheBitsHold)
{
    PaintWin32LineCmd command(window.get(), {10.0, 10.0}, {90.0, 60.0});
    CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros be ignored; the call only raises and shows the
    // parent. The messages this causes are handled before the paint, so they can't disturb the
    // copy.
    SetWindowPos(parent.Get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    PumpMessages();
    Paint();
    const auto w = static_cast<int32_t>(window->View().viewWidth);
    const auto h = static_cast<int32_t>(window->View().viewHeight);
    TestCanvas screen(w, h);
    ASSERT_TRUE(screen.Ok());
    {
        const WindowDc view(View());
        ASSERT_TRUE(BitBlt(screen.Dc(), 0, 0, w, h, view.Get(), 0, 0, SRCCOPY));
    }
    // Differences are counted and checked once, because an expectation per pixel could flood the
    // log.
    int differ = 0;
    int lined = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const YqColour bits = Bits({x, y});
            differ += screen.At(x, y) != bits ? 1 : 0;
            lined += bits == kPaintWin32Line ? 1 : 0;
        }
    EXPECT_EQ(differ, 0);
    // Without this, two surfaces that are both plain background would also agree. The line spans
    // 80 drawing units across.
    EXPECT_GT(lined, 80);

    const std::filesystem::path shot =
        std::filesystem::path(zvWindowShotDir) / "window_rulers_scrollbars.bmp";
    EXPECT_TRUE(PaintWin32SaveShot(parent.Get(), shot)) << shot.string();
}

TEST_F(PaintWin32, RulersTakeTheLeftAndTopFramesBesideTheView)
{
    // The size is the one SetUp passed to Resize; the two must change together.
    const WndLayout layout = wndLayoutOf(0, 0, 480, 360, true, false);
    const HWND left = static_cast<HWND>(window->frames[kWndFrameLeft]);
    const HWND top = static_cast<HWND>(window->frames[kWndFrameTop]);
    ASSERT_TRUE(IsWindow(left));
    ASSERT_TRUE(IsWindow(top));
    EXPECT_EQ(window->frames[kWndFrameRight], nullptr);
    const std::pair<HWND, WndPlace> placed[] = {{left, layout.frames[kWndFrameLeft]},
                                                {top, layout.frames[kWndFrameTop]},
                                                {View(), layout.view}};
    for (const auto& [hwnd, place] : placed) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        // GetWindowRect answers in screen coordinates, while the layout counts from the parent's
        // client area. The rectangle is passed as two points, its top left and bottom right
        // corners.
        MapWindowPoints(HWND_DESKTOP, parent.Get(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ((WndPlace{r.left, r.top, r.right - r.left, r.bottom - r.top}), place);
    }
    wchar_t name[32] = {};
    GetClassNameW(left, name, 32);
    EXPECT_EQ(std::wstring(name), L"BaseWndFrameL");

    // The frame windows must go with their owner. The handles were copied to locals above because
    // window->frames can't be read after this.
    window.reset();
    EXPECT_FALSE(IsWindow(left));
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(PaintWin32, FrozenOnlyPaintingIsTakenAndAnotherWindowsMessagesNever)
{
    HWND other = parent.Get();
    struct Case {
        const char* what;
        int32_t frozen;
        bool panning;
        // Null stands for the view under test, and is replaced in the loop.
        HWND target;
        UINT message;
        bool handled;
    };
    const Case cases[] = {
        {"paint while frozen", kWndFrozen, false, nullptr, WM_PAINT, true},
        {"focus while frozen", kWndFrozen, false, nullptr, WM_SETFOCUS, false},
        {"key while frozen", kWndFrozen, false, nullptr, WM_KEYDOWN, false},
        {"wheel while frozen", kWndFrozen, false, nullptr, WM_MOUSEWHEEL, false},
        {"click while frozen", kWndFrozen, false, nullptr, WM_LBUTTONDOWN, false},
        {"a move", kWndNotFrozen, false, nullptr, WM_MOUSEMOVE, true},
        {"the focus", kWndNotFrozen, false, nullptr, WM_SETFOCUS, true},
        {"a scroll", kWndNotFrozen, false, nullptr, WM_VSCROLL, true},
        {"middle release while panning", kWndNotFrozen, true, nullptr, WM_MBUTTONUP, true},
        {"middle release otherwise", kWndNotFrozen, false, nullptr, WM_MBUTTONUP, false},
        {"a message it does not know", kWndNotFrozen, false, nullptr, WM_USER + 17, false},
        {"another window's move", kWndNotFrozen, false, other, WM_MOUSEMOVE, false},
        {"another window's paint", kWndFrozen, false, other, WM_PAINT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both states are set anew for each case, so no row depends on the one before it.
        window->Freeze(c.frozen == kWndFrozen);
        CBaseWndTestAccess::StorePanning(*window, c.panning);
        const HWND target = c.target ? c.target : View();
        // Dispatch is called directly, without the window procedure, because its return value is
        // what tells whether the message was taken.
        EXPECT_EQ(window->Dispatch(target, c.message, 0, 0), c.handled);
    }
    CBaseWndTestAccess::StorePanning(*window, false);
    window->Freeze(false);
}

TEST_F(PaintWin32, APaintThroughTheProcedureCopiesTheBitsEvenWhileFrozen)
{
    window->Freeze(true);
    // Wiping the copy first means the background found below can only come from this paint, not
    // from an earlier one.
    std::fill(window->bitsCopy.begin(), window->bitsCopy.end(), uint8_t{0});
    Paint();
    EXPECT_EQ(Bits({3, 3}), kPaintWin32Bg);
}

namespace {

class PaintWin32ThrowingWindow : public ZvWindow {
public:
    using ZvWindow::ZvWindow;
    // With fail off it draws nothing, so whatever a good paint leaves in the bits is the
    // background alone.
    void PaintDrawing(WndCanvas& /*canvas*/, int32_t /*mode*/) override
    {
        if (fail)
            throw std::runtime_error("paint failed");
    }
    bool fail = true;
};

} // namespace

TEST(PaintWin32Failure, APaintThatThrowsStopsInTheProcedureAndLeavesNothingToPaint)
{
    TestOwnerWindow parent(60, 60, 400, 300);
    ASSERT_NE(parent.Get(), nullptr);
    PaintWin32ThrowingWindow window(parent.Get(), nullptr, 5, 6, 320, 240, 0);
    window.Freeze(false);
    window.SetColorBg(kPaintWin32Bg);
    ASSERT_TRUE(window.Resize(0, 0, 300, 200));
    const auto view = static_cast<HWND>(window.view);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    // An empty update region shows that the failed paint was still validated. Otherwise Windows
    // would keep producing WM_PAINT for the same area. The paint context must be cleared as well,
    // so that no later code uses a released one.
    EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE));
    EXPECT_EQ(window.cmdPaintDc, nullptr);

    // The same window must paint normally once the failure has passed.
    window.fail = false;
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    EXPECT_EQ(wndBitsPixel(window.bitmapInfo, window.bitsCopy, 2, 2), kPaintWin32Bg);
}
