// Drawing windows through the interface: zooms, repaint, focus, extents, the cursor, the
// conversions between pixels and drawing units, and the window's message box.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/api/api_window.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>

namespace {

// The window tested (code 1, result 0 on failure), then the action.
template <class Act> int32_t OnViewOf(ZVHANDLE hZvWnd, Act act)
{
    // The action's return value becomes the result of the whole call, so an action returns 1 for
    // success unless, like the message box, it has an answer to give. It doesn't run without a
    // window.
    ZvWindow* window = apiCheckWindow(hZvWnd);
    return window ? act(*window) : 0;
}

// A null pointer is skipped, so a caller can ask for only some of the results. T is deduced from
// both arguments, so the pointer's type and the value's type must match exactly.
template <class T> void Put(T* out, T value)
{
    if (out)
        *out = value;
}

// Called after each zoom or pan, so that the scroll bars and the picture both follow the new view.
void ShowNewView(ZvWindow& window)
{
    window.UpdateScrollBars();
    window.Redraw();
}

} // namespace

// The corners may come in any order: Left 10 and Right 2 give a rectangle from 2 to 10. The update
// from the block comes first, so either kind of zoom works on the updated window. Only four exact
// zeros select the extents; an empty rectangle elsewhere still goes to ZoomRect.
extern "C" ZVAPI int32_t ZVCALL zvWndZoomRect(ZVHANDLE hZvWnd, double Left, double Bottom, double Right, double Top)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            w.UpdateFromBlock(nullptr);
            // An all-zero rectangle stands for the extents.
            if (Left == 0.0 && Bottom == 0.0 && Right == 0.0 && Top == 0.0)
                w.ZoomExtents();
            else
                w.ZoomRect({std::min(Left, Right), std::min(Bottom, Top), std::max(Left, Right), std::max(Bottom, Top)},
                           true);
            ShowNewView(w);
            return 1;
        });
    });
}

// The factor is passed on as given. The result 1 says that the window was found, not that the view
// changed.
extern "C" ZVAPI int32_t ZVCALL zvWndZoomScale(ZVHANDLE hZvWnd, double Scal)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            w.ZoomScale(Scal, false, 0.0, 0.0);
            ShowNewView(w);
            return 1;
        });
    });
}

// Moves the view by the two offsets; unlike zvWndZoomRect, it doesn't update the window from its
// block first.
extern "C" ZVAPI int32_t ZVCALL zvWndZoomMove(ZVHANDLE hZvWnd, double DX, double DY)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            w.Pan(DX, DY);
            ShowNewView(w);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndZoomPos(ZVHANDLE hZvWnd, double Xc, double Yc, double PixSize)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            w.ZoomPos(Xc, Yc, PixSize);
            ShowNewView(w);
            return 1;
        });
    });
}

// The update comes before the repaint, so that the repaint draws the updated state. The view stays
// as it is, so the scroll bars aren't updated here.
extern "C" ZVAPI int32_t ZVCALL zvWndRedraw(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            w.UpdateFromBlock(nullptr);
            w.Redraw();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndSetFocus(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            w.Focus();
            return 1;
        });
    });
}

// The limits are sorted for each axis, so Xmin 8 with Xmax 3 is stored as 3 to 8. No zoom or
// redraw is requested here; a host that wants the view to follow makes that call itself.
extern "C" ZVAPI int32_t ZVCALL zvWndSetExtents(ZVHANDLE hZvWnd, double Xmin, double Ymin, double Xmax, double Ymax)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            w.SetExtents({std::min(Xmin, Xmax), std::min(Ymin, Ymax), std::max(Xmin, Xmax), std::max(Ymin, Ymax)}, false);
            return 1;
        });
    });
}

// One query fills both the pixel and the drawing point, so the two pairs describe the same cursor
// position. Any of the four pointers may be null.
extern "C" ZVAPI int32_t ZVCALL zvWndGetCursorCoord(ZVHANDLE hZvWnd, int32_t* Xwin, int32_t* Ywin, double* X,
                                                    double* Y)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            WndPixel pixel;
            CGePoint point;
            w.GetCursorInfo(pixel, point);
            Put(Xwin, pixel.x);
            Put(Ywin, pixel.y);
            Put(X, point.x);
            Put(Y, point.y);
            return 1;
        });
    });
}

// Pixels are whole numbers, so converting a point to a pixel and back through zvWndCoordToDrw need
// not return the same coordinates.
extern "C" ZVAPI int32_t ZVCALL zvWndCoordFromDrw(ZVHANDLE hZvWnd, double X, double Y, int32_t* Xwin, int32_t* Ywin)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            const WndPixel pixel = w.DrwToPixel(X, Y);
            Put(Xwin, pixel.x);
            Put(Ywin, pixel.y);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndCoordToDrw(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin, double* X, double* Y)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            const CGePoint point = w.PixelToDrw(Xwin, Ywin);
            Put(X, point.x);
            Put(Y, point.y);
            return 1;
        });
    });
}

// Another name for zvWndCoordFromDrw, with the same arguments and result; a change to the
// conversion belongs there.
extern "C" ZVAPI int32_t ZVCALL zvCoordDrwToWnd(ZVHANDLE hZvWnd, double X, double Y, int32_t* Xwin, int32_t* Ywin)
{
    return apiGuard(0, [&] { return zvWndCoordFromDrw(hZvWnd, X, Y, Xwin, Ywin); });
}

extern "C" ZVAPI int32_t ZVCALL zvCoordWndToDrw(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin, double* X, double* Y)
{
    return apiGuard(0, [&] { return zvWndCoordToDrw(hZvWnd, Xwin, Ywin, X, Y); });
}

// Returns the box's answer, or 0 when the window isn't found. The text is held in a local string
// for as long as the box is up.
extern "C" ZVAPI int32_t ZVCALL zvWndMessage(ZVHANDLE hZvWnd, const ZVCHAR* szText, int32_t Type)
{
    return apiGuard(0, [&] {
        return OnViewOf(hZvWnd, [&](ZvWindow& w) {
            const std::u16string text(apiText(szText));
            const int32_t answer = w.AskMessageBox(text, wndState().messageCaption, static_cast<uint32_t>(Type));
            // The host may have deleted the window from inside the box; it refuses while the box is
            // up, so the window is still there.
            w.Focus();
            return answer;
        });
    });
}
