// Rulers and the navigator under Wine: the rulers switched on through their property, their ticks
// where the view's transform puts them at several zooms, a click in their corner with and without
// the host's handler; a navigator opened through its property, a posted drag in it panning the
// drawing window, and the drawing window deleted while it is open. Pictures of each are kept.
#include "window_frame_fixture.h"

#include "engine/base/base_state.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/yqkeep.h"
#include "engine/window/wnd_navigator.h"
#include "engine/window/wnd_rulers.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares what the ruler and navigator windows paint, and what the host is told, with the state
// of the view itself. One callback writes the events it is set for into a shared log, which SetUp
// empties and the tests count by kind. Pixel checks repaint a window, copy it to a canvas and look
// up colours at positions taken from the ruler's own marks. Posted messages take effect only once
// Drain has run, so it comes before the checks that depend on them.
struct RulersNavSeen {
    int32_t kind = 0;
    std::vector<int32_t> ints;
};

// The callback gets nothing but the event, so it reaches the log through this function; the vector
// is built at the first call and lives until the program ends.
std::vector<RulersNavSeen>& rulersNavLog()
{
    static std::vector<RulersNavSeen> log;
    return log;
}

void ZVCALL RulersNavLogEvent(ZVHANDLE hEvent)
{
    RulersNavSeen seen;
    seen.kind = zvPropGetInt(hEvent, CAD_PROP_EVENT_TYPE);
    // Relies on the five identifiers being consecutive. ints[0] then holds INT1 and ints[1] holds
    // INT2, which the navigator test reads.
    for (int32_t id = CAD_PROP_EVENT_INT1; id <= CAD_PROP_EVENT_INT5; ++id)
        seen.ints.push_back(zvPropGetInt(hEvent, id));
    rulersNavLog().push_back(seen);
}

// What a window shows now, copied from its device context.
std::unique_ptr<TestCanvas> rulersNavShot(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    auto shot = std::make_unique<TestCanvas>(client.right, client.bottom);
    // RDW_UPDATENOW has the window painted before the call returns; without it the copy could show
    // an older state.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    // GDI may batch drawing calls, so they are flushed before the pixels are read.
    GdiFlush();
    const WindowDc source(window);
    if (source && shot->Ok())
        BitBlt(shot->Dc(), 0, 0, client.right, client.bottom, source.Get(), 0, 0, SRCCOPY);
    // If the device context or the canvas failed, the canvas comes back without the copy; the
    // caller has to check what it got.
    return shot;
}

// The colour reference of an engine colour: both keep red in the low byte.
COLORREF rulersNavRef(YqColour colour)
{
    return static_cast<COLORREF>(colour);
}

std::filesystem::path rulersNavShotPath(const char* name)
{
    return std::filesystem::path(zvWindowShotDir) / name;
}

} // namespace

// Fills the model with two diagonals and two edges and shows a fixed area of 160 by 120, so that
// the zooms and pans start from the same view in each test.
class WindowRulersNav : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        rulersNavLog().clear();
        entAddLine(*model, {10, 10}, {150, 110});
        entAddLine(*model, {10, 110}, {150, 10});
        entAddLine(*model, {10, 10}, {150, 10});
        entAddLine(*model, {150, 10}, {150, 110});
        model->UpdateExtents();
        window->SetExtents({0.0, 0.0, 160.0, 120.0}, true);
        window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
    }
    void TearDown() override
    {
        // The handlers come off before the base fixture closes the window, so closing it adds
        // nothing to the log.
        for (const int32_t kind : {CAD_EVENT_WNDPROP, CAD_EVENT_RULERCORNER, CAD_EVENT_NAVIGATOR})
            zvEventSetProc(kind, nullptr, 0, 0);
        WindowFrame::TearDown();
    }
    size_t Count(int32_t kind) const
    {
        size_t n = 0;
        for (const RulersNavSeen& s : rulersNavLog())
            n += s.kind == kind ? 1 : 0;
        return n;
    }
    // Every major tick of the ruler lies in the tick colour where the transform puts it.
    void ExpectTicks(bool vertical)
    {
        const HWND frame = static_cast<HWND>(window->frames[vertical ? kWndFrameLeft : kWndFrameTop]);
        // The pointer owns the canvas and must outlive the reference made from it on the next
        // line.
        const std::unique_ptr<TestCanvas> shotMade = rulersNavShot(frame);
        const TestCanvas& shot = *shotMade;
        ASSERT_TRUE(shot.Ok());
        // The marks come from the same functions of the engine that describe the ruler for this
        // window, so the check is that the painted pixels agree with them.
        const WndRulerSpec spec = wndRulerSpecOf(*window, vertical);
        size_t checked = 0;
        for (const WndRulerMark& m : wndRulerMarks(spec.axis)) {
            // Minor marks are passed over, as are major ones under the corner or within two pixels
            // of the far end, where the pixel beside the tick is also read.
            if (m.kind != WndRulerMarkKind::Major || m.pos < kWndRulerWidth + 2 || m.pos >= spec.axis.length - 2)
                continue;
            // The left ruler has a fixed column and positions running down, the top one a fixed
            // row and positions running across. The pixel read is the last one inside the ruler's
            // inner part.
            const COLORREF at = vertical ? shot.At(kWndRulerInner - 1, m.pos) : shot.At(m.pos, kWndRulerInner - 1);
            EXPECT_EQ(at, rulersNavRef(kWndRulerTickColour)) << m.pos;
            // The pixels beside a tick are the background.
            const COLORREF beside =
                vertical ? shot.At(kWndRulerInner - 1, m.pos + 1) : shot.At(m.pos + 1, kWndRulerInner - 1);
            EXPECT_NE(beside, rulersNavRef(kWndRulerTickColour)) << m.pos;
            ++checked;
        }
        // Without this, a ruler with no major mark in range would pass with nothing looked at.
        EXPECT_GT(checked, 0u);
    }
};

TEST_F(WindowRulersNav, RulersSwitchedOnShowTicksWhereTheTransformSaysAndMoveWithAZoom)
{
    ASSERT_NE(zvEventSetProc(CAD_EVENT_WNDPROP, RulersNavLogEvent, 0, 0), 0u);
    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_RULERS, 1), 1);
    // Setting the same value again succeeds but changes nothing, so the host must have been told
    // once only.
    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_RULERS, 1), 1);
    EXPECT_EQ(Count(CAD_EVENT_WNDPROP), 1u);
    EXPECT_EQ(zvPropGetBool(handle, CAD_PROP_WND_RULERS), 1);
    ASSERT_TRUE(IsWindow(static_cast<HWND>(window->frames[kWndFrameLeft])));
    // The left ruler takes its width from the 400 pixels of the view; switching the rulers off
    // below gives them back.
    EXPECT_EQ(window->View().viewWidth, 400u - kWndRulerWidth);
    Drain();

    const struct {
        const char* picture;
        double factor;
    } zooms[] = {{"rulers_zoom_extents.bmp", 1.0}, {"rulers_zoom_in.bmp", 8.0}, {"rulers_zoom_out.bmp", 1.0 / 64.0}};
    // The factors are applied one after another to the same window, with no return to the first
    // view in between.
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.picture);
        window->ZoomScale(z.factor, false, 0, 0);
        // The repaints caused by the zoom are worked off before the rulers are examined.
        Drain();
        ExpectTicks(false);
        ExpectTicks(true);
        EXPECT_TRUE(rulersNavShot(parent)->SaveBmp(rulersNavShotPath(z.picture)));
    }

    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_RULERS, 0), 1);
    EXPECT_EQ(Count(CAD_EVENT_WNDPROP), 2u);
    EXPECT_EQ(window->View().viewWidth, 400u);
}

TEST_F(WindowRulersNav, ACornerClickTellsTheHandlerOrShowsTheVersionBoxWhenAPictureIsSet)
{
    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_RULERS, 1), 1);
    Drain();
    // The corner belongs to the left ruler's window, so the clicks are posted there in its own
    // client coordinates.
    const HWND left = static_cast<HWND>(window->frames[kWndFrameLeft]);

    // No handler and no corner picture: nothing.
    YqKeep<void*> corner(baseState().cornerBitmap, nullptr);
    PostMessageW(left, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Drain();
    EXPECT_TRUE(answers.Questions().empty());

    // A picture and no handler: the version box.
    const GdiBitmap picture(CreateBitmap(kWndRulerCornerSize, kWndRulerCornerSize, 1, 32, nullptr));
    // Only the raw handle is lent out; picture still owns the bitmap and deletes it at the end of
    // the test.
    baseState().cornerBitmap = picture.Get();
    answers.ExpectMessageBox(IDOK);
    PostMessageW(left, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Drain();
    EXPECT_EQ(answers.Questions().size(), 1u);

    // A handler takes the click; below the corner a click does nothing.
    ASSERT_NE(zvEventSetProc(CAD_EVENT_RULERCORNER, RulersNavLogEvent, 0, 0), 0u);
    PostMessageW(left, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Same column but 60 pixels down, which is below the corner: of the two clicks only the first
    // may be reported.
    PostMessageW(left, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 60));
    Drain();
    EXPECT_EQ(Count(CAD_EVENT_RULERCORNER), 1u);
    // The picture is still set, yet the count stays at 1: with a handler in place the version box
    // no longer appears.
    EXPECT_EQ(answers.Questions().size(), 1u);
    EXPECT_TRUE(rulersNavShot(parent)->SaveBmp(rulersNavShotPath("rulers_corner.bmp")));
    // Cleared by hand because picture is destroyed before corner, being declared after it; the
    // shared state would otherwise hold a deleted bitmap for a moment.
    baseState().cornerBitmap = nullptr;
}

TEST_F(WindowRulersNav, ANavigatorOpenedThroughItsPropertyPansTheWindowByAPostedDrag)
{
    // The hooks must be installed before the property is set, as they are what opens the
    // navigator.
    wndInstallNavigator(wndHooks());
    // Sets the shared placement for this test. Its first number, 420, is what the open event must
    // report in its second integer.
    YqKeep<WndNavPlacement> placement(wndNavPlacement(), WndNavPlacement{420, 40, 300, 220});
    ASSERT_NE(zvEventSetProc(CAD_EVENT_NAVIGATOR, RulersNavLogEvent, 0, 0), 0u);
    // Shows only a part of the drawing, which leaves room to drag the visible area inside the
    // navigator.
    window->ZoomRect({40, 30, 80, 60}, true);
    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_NAVIGATOR, 1), 1);
    ASSERT_NE(window->navigator, nullptr);
    ASSERT_NE(window->navigator->view, nullptr);
    EXPECT_EQ(zvPropGetBool(handle, CAD_PROP_WND_NAVIGATOR), 1);
    ASSERT_GE(Count(CAD_EVENT_NAVIGATOR), 1u);
    // The first integer is 1 when the navigator opens and 0 when it closes, as checked at the end.
    EXPECT_EQ(rulersNavLog().back().ints[0], 1);
    EXPECT_EQ(rulersNavLog().back().ints[1], 420);
    const HWND nav = static_cast<HWND>(window->navigator->view->Window());
    ASSERT_TRUE(IsWindow(nav));
    wchar_t className[32]{};
    GetClassNameW(nav, className, 32);
    EXPECT_EQ(std::wstring(className), L"ZvNavigator");
    Drain();
    ZvNavigator& navigator = *window->navigator;
    EXPECT_FALSE(navigator.overview.Empty());

    const CGeRect before = window->View().visible;
    // The middle of the visible area in the navigator's own pixels, so that the press falls inside
    // the area to be dragged.
    const WndPixel centre =
        navigator.DrwToPixel({(before.left + before.right) / 2.0, (before.bottom + before.top) / 2.0});
    const int32_t dx = 15;
    const int32_t dy = 10;
    PostMessageW(nav, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x + 1, centre.y + 1));
    // The same offset of 1 is in the press and in the move, so the drag is exactly 15 across and
    // 10 down.
    PostMessageW(nav, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(centre.x + 1 + dx, centre.y + 1 + dy));
    PostMessageW(nav, WM_LBUTTONUP, 0, MAKELPARAM(centre.x + 1 + dx, centre.y + 1 + dy));
    Drain();
    EXPECT_FALSE(navigator.dragging);
    // Drawing units per navigator pixel. Pixel rows count downwards while drawing y grows upwards,
    // so 10 pixels down lower the top by 10 * s; one pixel of rounding is allowed.
    const double s = navigator.pixelSize;
    EXPECT_NEAR(window->View().visible.left - before.left, dx * s, s);
    EXPECT_NEAR(window->View().visible.top - before.top, -dy * s, s);
    // The width must not change: the drag pans and does not zoom.
    EXPECT_NEAR(window->View().visible.right - window->View().visible.left, before.right - before.left, 1e-6);
    EXPECT_TRUE(rulersNavShot(nav)->SaveBmp(rulersNavShotPath("navigator.bmp")));

    // Closed through the property: gone, the host told.
    const size_t told = Count(CAD_EVENT_NAVIGATOR);
    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_NAVIGATOR, 0), 1);
    EXPECT_EQ(window->navigator, nullptr);
    EXPECT_FALSE(IsWindow(nav));
    EXPECT_GT(Count(CAD_EVENT_NAVIGATOR), told);
    EXPECT_EQ(rulersNavLog().back().ints[0], 0);
}

TEST_F(WindowRulersNav, DeletingTheWindowWithItsNavigatorOpenDestroysTheNavigatorWindow)
{
    wndInstallNavigator(wndHooks());
    ASSERT_EQ(zvPropPutBool(handle, CAD_PROP_WND_NAVIGATOR, 1), 1);
    ASSERT_NE(window->navigator, nullptr);
    // Copied out now, since the navigator object cannot be asked for its window once the drawing
    // window is deleted.
    const HWND nav = static_cast<HWND>(window->navigator->view->Window());
    ASSERT_TRUE(IsWindow(nav));
    // Messages already waiting for the navigator must find nothing freed.
    PostMessageW(nav, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    PostMessageW(nav, WM_PAINT, 0, 0);
    ASSERT_EQ(zvDeleteWindow(handle), 1);
    // Both are cleared so that nothing after this point reaches the deleted window through the
    // fixture.
    handle = 0;
    frameWindow = nullptr;
    EXPECT_FALSE(IsWindow(nav));
    // Runs the queue once more after the deletion, so that a late message to either window would
    // show itself within this test.
    Drain();
}
