// The terrain model's interactive commands: each reaches the one model, holds what it picked by
// handle, and redraws its window after a change.
#include "engine/features/tin_interactive.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/features/tin_commands.h"
#include "engine/features/tin_dialogs.h"
#include "engine/features/tin_model.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_draw_marks.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>
#include <numbers>

namespace {

// Shows the text looked up under the key in an error box, then gives the focus back to the window,
// which the message box had taken.
void ErrorBox(CBaseWnd& window, std::u16string_view key)
{
    window.ShowMessage(kMbOk | kMbIconError, yqLangText(key));
    window.Focus();
}

// Draws the square from the same global pick size that tinPickBox turns into drawing units, so
// what the user sees around the cursor and what is searched stay in step.
void PickBoxAt(CBaseWnd& window, WndCanvas& canvas, const WndPixel& pixel)
{
    wndMarkSquare(canvas, wndState().pickBoxSize, false, pixel);
    (void)window;
}

// The model point strictly inside the pick box around the position, first in list order.
CTinPoint* PointAt(const CBaseWnd& window, const CGePoint& at)
{
    const CGeRect box = tinPickBox(window, at);
    return tinModel().FindPointInBox(box.left, box.bottom, box.right, box.top);
}

// Turns a handle kept since the last snap back into a point, or null. Zero means nothing was
// picked and is not looked up; a point that the handle still finds but the model no longer owns is
// refused too.
CTinPoint* PointOf(ApiHandle handle)
{
    CTinPoint* p = handle ? apiHandleGet<CTinPoint>(handle) : nullptr;
    return p && tinModel().OwnsPoint(p) ? p : nullptr;
}

} // namespace

CGeRect tinPickBox(const CBaseWnd& window, const CGePoint& point)
{
    // The pick size is in pixels and counts from the centre: size 5 at 0.2 units per pixel gives
    // 1.0, so around (10, 20) the box runs from 9 to 11 and from 19 to 21.
    const double half = wndState().pickBoxSize * window.View().pixelSize;
    return {point.x - half, point.y - half, point.x + half, point.y + half};
}

TinBndClick tinBndClick(const CGePolyline& path, const CGePoint& p, double pixelSize)
{
    const CGeVertex* first = path.FirstVertex();
    // Asked before the loop below, which also visits the first vertex and would turn the closing
    // click into an ignored one.
    if (first && geCoincide(p, first->point))
        return TinBndClick::Close;
    // A vertex counts as hit within one pixel on both axes. With a pixel size of 0.5 and a vertex
    // at (10, 10), a click at (10.4, 9.6) is ignored while (10.6, 10) goes on to the next tests.
    for (const CGeVertex* v = first; v; v = v->NextVertex())
        if (std::fabs(p.x - v->point.x) <= pixelSize && std::fabs(p.y - v->point.y) <= pixelSize)
            return TinBndClick::Ignore;
    // Both tests need a segment already drawn: with a single vertex there is no way back to
    // measure against and nothing to cross.
    if (path.Count() >= 2) {
        const CGePoint last = path.LastVertex()->point;
        const CGePoint before = path.LastVertex()->PreviousVertex()->point;
        // Straight on gives 180 degrees. For the path (0, 0), (10, 0) a click at (5, 0.5) turns
        // back at about 5.7 degrees, or 354.3 measured the other way round; both fall outside the
        // range.
        const double degrees = geAngleBetween(p, last, before) * 180.0 / std::numbers::pi;
        if (degrees < kTinBndAngleMin || degrees > kTinBndAngleMax)
            return TinBndClick::Ignore;
        CGeLine segment{last, p};
        // The new segment starts on the path's own last vertex, which would count as a crossing.
        // Its start is therefore moved forward, by 1.0 unit at a pixel size of 0.5, while the end
        // at p stays in place.
        segment.ExtendEnds(-kTinBndCrossSkip * pixelSize, 0.0);
        if (geIntersectLinePoly(segment, path, 0) > 0)
            return TinBndClick::Ignore;
    }
    return TinBndClick::Append;
}

// Add points.

CCmd_TIN_ADDPT::CCmd_TIN_ADDPT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_TIN_ADDPT::Start(int32_t)
{
    step = 1;
    window->SetPrompt(u"CMD_TIN_ADDPT");
    return true;
}

void CCmd_TIN_ADDPT::Finish()
{
    // The extents are brought up to date once as the command ends, however many points were added.
    tinModel().UpdateExtents();
    CBaseCmd::Finish();
}

void CCmd_TIN_ADDPT::OnText(std::u16string_view text)
{
    OnTextPoint(text);
}

void CCmd_TIN_ADDPT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    // A click has no height, so the point gets Z = 0.
    tinModel().AddPoint(point.x, point.y, 0.0);
    window->Redraw();
    window->SetLastPoint(&point);
}

void CCmd_TIN_ADDPT::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    if (TrackResumeExitMenu(pixel) == kCmdMenuExit)
        EndOnRButtonDown();
    else
        window->AcceptNextClick();
}

void CCmd_TIN_ADDPT::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    OnMouseMoveCoords(point);
}

// Edit and delete points.

CCmdTinPoint::CCmdTinPoint(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmdTinPoint::Start(int32_t)
{
    if (tinModel().PointCount() == 0) {
        ErrorBox(*window, u"TIN_NOPOINTS");
        return false;
    }
    // The handle is cleared so that a click before the first snap finds no point.
    step = 1;
    snapped = 0;
    window->SetPrompt(promptKey.c_str());
    return true;
}

void CCmdTinPoint::Finish()
{
    tinModel().UpdateExtents();
    CBaseCmd::Finish();
}

CTinPoint* CCmdTinPoint::Snapped() const
{
    return PointOf(snapped);
}

void CCmdTinPoint::OnMouseMove(WndCanvas& canvas, const CGePoint&, const WndPixel& pixel, bool, bool, YqColour)
{
    PickBoxAt(*window, canvas, pixel);
    window->SetCursorText(u"TIN_PICKPT");
}

bool CCmdTinPoint::OnSnap(const CGePoint& in, CGePoint& out, bool)
{
    CTinPoint* p = PointAt(*window, in);
    // Renewed at each call and zeroed on a miss, so a click on an empty place cannot act on the
    // point snapped before. On a miss the output position is left untouched.
    snapped = p ? p->Handle() : 0;
    if (!p)
        return false;
    out = {p->x, p->y};
    return true;
}

void CCmd_TIN_EDITPT::OnLButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    CTinPoint* p = Snapped();
    auto* drawingWindow = DrawingWindow();
    if (!p || !drawingWindow)
        return;
    // The dialog is placed by screen position, while the click arrives in pixels of the view.
    const WndPixel screen = wndPlatform().ClientToScreen(window->view, pixel.x, pixel.y);
    tinDlgPoint(tinModel(), *p, *drawingWindow, {screen.x, screen.y});
    window->Redraw();
    window->Focus();
}

void CCmd_TIN_DELPT::OnLButtonDown(const CGePoint&, const WndPixel&, bool, bool)
{
    CTinPoint* p = Snapped();
    if (!p)
        return;
    // Forgotten before the deletion, so a second click without a new snap does nothing.
    snapped = 0;
    tinModel().DeletePoint(p);
    window->Redraw();
}

// Delete and swap triangles.

CCmd_TIN_DELTR::CCmd_TIN_DELTR(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    // The click itself selects the triangle it falls in; snapping could pull it onto a corner
    // shared by several.
    osnapAllowed = false;
}

bool CCmd_TIN_DELTR::Start(int32_t)
{
    if (tinModel().TrianCount() < 1) {
        ErrorBox(*window, u"TIN_NOTRI");
        return false;
    }
    step = 1;
    window->SetPrompt(promptKey.c_str());
    return true;
}

void CCmd_TIN_DELTR::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (CTinTrian* t = tinModel().FindTriangle(point.x, point.y)) {
        tinModel().DeleteTriangle(t);
        window->Redraw();
    }
}

void CCmd_TIN_DELTR::OnMouseMove(WndCanvas&, const CGePoint&, const WndPixel&, bool, bool, YqColour)
{
    window->SetCursorText(u"TIN_PICKTR");
}

CCmd_TIN_SWAPTR::CCmd_TIN_SWAPTR(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    osnapAllowed = false;
}

bool CCmd_TIN_SWAPTR::Start(int32_t)
{
    // A diagonal can be swapped only between two triangles that share it.
    if (tinModel().TrianCount() < 2) {
        ErrorBox(*window, u"TIN_NOTRI");
        return false;
    }
    step = 1;
    window->SetPrompt(promptKey.c_str());
    return true;
}

void CCmd_TIN_SWAPTR::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    const CGeRect box = tinPickBox(*window, point);
    CTinPoint* from = nullptr;
    CTinPoint* to = nullptr;
    CTinTrian* first = nullptr;
    CTinTrian* second = nullptr;
    // An edge with a triangle on one side only leaves first or second null and is passed over
    // before SwapDiagonal is asked. The window is redrawn only after a swap that succeeded.
    if (tinModel().FindEdgeInBox(box.left, box.bottom, box.right, box.top, &from, &to, &first, &second) && first &&
        second && tinModel().SwapDiagonal(first, second))
        window->Redraw();
}

void CCmd_TIN_SWAPTR::OnMouseMove(WndCanvas& canvas, const CGePoint&, const WndPixel& pixel, bool, bool, YqColour)
{
    PickBoxAt(*window, canvas, pixel);
    window->SetCursorText(u"TIN_PICKTRE");
}

// Define the boundary.

CCmd_TIN_BND::CCmd_TIN_BND(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_TIN_BND::Start(int32_t)
{
    // Fewer than three points cannot enclose an area.
    if (tinModel().PointCount() < 3) {
        ErrorBox(*window, u"TIN_NOPOINTS");
        return false;
    }
    window->AcceptNextClick();
    snapped = 0;
    tinBndClear();
    step = 1;
    window->SetPrompt(promptKey.c_str());
    return true;
}

void CCmd_TIN_BND::Finish()
{
    // The path is only the drawing in progress: ending by the menu drops it, and after a closing
    // click BndFromPath has already been given it.
    tinBoundaryPath().Clear();
    CBaseCmd::Finish();
}

bool CCmd_TIN_BND::OnSnap(const CGePoint& in, CGePoint& out, bool)
{
    CTinPoint* p = PointAt(*window, in);
    snapped = p ? p->Handle() : 0;
    if (!p)
        return false;
    out = {p->x, p->y};
    return true;
}

void CCmd_TIN_BND::OnLButtonDown(const CGePoint&, const WndPixel&, bool, bool)
{
    // The clicked position itself is not used: vertices come from model points alone, so a click
    // with none snapped changes nothing.
    const CTinPoint* p = PointOf(snapped);
    if (!p)
        return;
    CGePolyline& path = tinBoundaryPath();
    switch (tinBndClick(path, {p->x, p->y}, window->View().pixelSize)) {
    case TinBndClick::Close:
        // Has to run before Finish, which empties the path.
        tinModel().BndFromPath(path);
        stop = true;
        window->AcceptNextClick();
        break;
    case TinBndClick::Ignore:
        break;
    case TinBndClick::Append:
        tinBndAddPoint(*p);
        break;
    }
    window->Redraw();
}

void CCmd_TIN_BND::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const std::vector<YqMenuItem> items{wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT")};
    if (TrackMenuItems(pixel, items) == kCmdMenuExit)
        EndOnRButtonDown();
    else
        window->AcceptNextClick();
}

void CCmd_TIN_BND::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool, bool, YqColour)
{
    const CGePolyline& path = tinBoundaryPath();
    // The preview grows with the path: a line to the cursor from one vertex on, the drawn segments
    // from two, and a circle round the first vertex, where a click closes the path, from three.
    if (path.Count() > 0) {
        if (path.Count() >= 2)
            wndDrawPtbuf(*window, canvas, path, false);
        if (path.Count() >= 3) {
            const WndPixel f = window->DrwToPixel(path.FirstVertex()->point);
            canvas.Ellipse({f.x - 5, f.y - 5, f.x + 6, f.y + 6});
        }
        wndDrawLine(*window, canvas, path.LastVertex()->point, point);
    }
    PickBoxAt(*window, canvas, pixel);
    window->SetCursorText(u"TIN_PICKPT");
}

// Pairs each command identifier with the function that makes its class; a command class added here
// needs its own entry.
void tinRegisterInteractiveCommands()
{
    wndSetCmdMaker(CAD_CMD_TIN_ADDPT, cmdMake<CCmd_TIN_ADDPT>);
    wndSetCmdMaker(CAD_CMD_TIN_EDITPT, cmdMake<CCmd_TIN_EDITPT>);
    wndSetCmdMaker(CAD_CMD_TIN_DELPT, cmdMake<CCmd_TIN_DELPT>);
    wndSetCmdMaker(CAD_CMD_TIN_DELTR, cmdMake<CCmd_TIN_DELTR>);
    wndSetCmdMaker(CAD_CMD_TIN_SWAPTR, cmdMake<CCmd_TIN_SWAPTR>);
    wndSetCmdMaker(CAD_CMD_TIN_BND, cmdMake<CCmd_TIN_BND>);
}
