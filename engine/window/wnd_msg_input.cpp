// The base window's handling of focus, mouse, wheel, keys, scroll bars and timers. The window
// procedure (win32/) unpacks the messages; every decision is made here, on the platform calls.
#include "engine/window/wnd_msg_input.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool MsgShift(uint32_t keyFlags)
{
    return (keyFlags & kWndMkShift) != 0;
}

bool MsgCtrl(uint32_t keyFlags)
{
    return (keyFlags & kWndMkControl) != 0;
}

// The message handlers ask this before they touch any state. StartPan and EndPan do not, because
// the handlers here that reach them have asked already.
bool MsgFrozen(const CBaseWnd& window)
{
    return window.Frozen();
}

// The pixel lies in the view: from the pixel origin to origin + size - 1.
bool MsgInsideView(const CBaseWnd& window, int32_t x, int32_t y)
{
    // The sums run in 64 bits so that an origin near the 32-bit limit cannot overflow. With origin
    // 0 and width 800, pixel 799 is inside and 800 is not; a view of zero width or height holds no
    // pixel.
    const int64_t left = window.View().originX;
    const int64_t top = window.View().originY;
    return x >= left && x <= left + int64_t{window.View().viewWidth} - 1 && y >= top &&
           y <= top + int64_t{window.View().viewHeight} - 1;
}

// The pixel lies inside the view and on none of its edges' outer sides.
bool MsgStrictlyInsideView(const CBaseWnd& window, const WndPixel& pixel)
{
    // Unlike MsgInsideView, this refuses the first column and row: origin 0 and width 800 accept
    // pixels 1 to 799.
    const int64_t left = window.View().originX;
    const int64_t top = window.View().originY;
    return pixel.x > left && pixel.x < left + int64_t{window.View().viewWidth} && pixel.y > top &&
           pixel.y < top + int64_t{window.View().viewHeight};
}

// The result is 0 for a window that is not a drawing window, the same value that focusWindow holds
// when no drawing window has the focus.
ApiHandle MsgWindowHandle(const CBaseWnd& window)
{
    const auto* drawingWindow = dynamic_cast<const ZvWindow*>(&window);
    return drawingWindow ? drawingWindow->Handle() : 0;
}

// Snaps the cursor point: the running command first, the window when there is none or it did
// not snap. A snapped point moves the cursor pixel with it.
void MsgSnapCursor(CBaseWnd& window, bool click)
{
    CGePoint snapped;
    bool done = window.CurrentCmd() && window.CurrentCmd()->OnSnap(window.CursorPoint(), snapped, click);
    if (!done)
        done = window.SnapPoint(window.CursorPoint(), snapped, click);
    // A snapped point that is not finite is dropped, and the cursor stays on the unsnapped point.
    if (!done || !std::isfinite(snapped.x) || !std::isfinite(snapped.y))
        return;
    window.MoveCursorTo(snapped);
}

// The cursor point of a button message: the one the last mouse move snapped when the button
// went down where the mouse last was, else the pixel's drawing point.
void MsgButtonPoint(const CBaseWnd& window, int32_t x, int32_t y, CGePoint& point, WndPixel& pixel)
{
    // The pixel stays the message's own even when the point below is replaced by the snapped one.
    pixel = {x, y};
    point = window.PixelToDrw(x, y);
    const CGePoint& cursor = window.CursorPoint();
    if (window.MousePos().x == x && window.MousePos().y == y && std::isfinite(cursor.x) && std::isfinite(cursor.y))
        point = cursor;
}

CGeRect MsgBox(const CGePoint& a, const CGePoint& b)
{
    // The corners may come in any order: (10, 5) and (2, 9) give 2, 5, 10, 9. The direction of the
    // drag is lost here, so callers pass it to BoxSelect separately.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// What the overlay shows of the window's and the command's own drawing over the painted picture.
void MsgDrawOverlay(CBaseWnd& window, WndCanvas& canvas, bool shift, bool ctrl)
{
    const CGePoint point = window.CursorPoint();
    const WndPixel pixel = window.MousePos();
    const YqColour colour = window.CursorColour();
    // A drawing window paints its whole overlay in PaintCursor, which takes the modifiers as mouse
    // key flags, so they are packed again. The steps below serve other base windows.
    if (auto* drawingWindow = dynamic_cast<ZvWindow*>(&window)) {
        const uint32_t keyFlags = (shift ? kWndMkShift : 0u) | (ctrl ? kWndMkControl : 0u);
        drawingWindow->PaintCursor(canvas, colour, keyFlags, pixel.x, pixel.y);
        return;
    }
    window.DrawCursor(canvas, colour, point, pixel, nullptr, false);
    if (window.SelectState() == kWndSelectNone)
        window.DrawCursor(canvas, colour, point, pixel, window.CurrentCmd(), true);
    // The distance is measured from the last pick, so a drag that has hardly moved draws nothing.
    if (window.GripDrag() && window.FartherFromPick(point, kWndGripDragPixels))
        window.GripDrawDrag(canvas, colour, point, shift, ctrl);
    if (window.CurrentCmd() && window.FartherFromPick(point, kWndRubberBandPixels))
        window.CurrentCmd()->OnMouseMove(canvas, point, pixel, shift, ctrl, colour);
}

// The click of the left button when no command runs and the window left it to the base window.
void MsgSelectByClick(CBaseWnd& window, const CGePoint& point, int32_t x, int32_t y, bool shift, bool ctrl)
{
    const WndState& state = wndState();
    // With selection off, the left button drags the view instead; WmLButtonUp ends that pan.
    if (!window.SelectEnabled()) {
        window.StartPan(x, y);
    } else if (window.SelectState() == kWndSelectPick) {
        // The pick box size is in pixels and is turned into drawing units: size 3 at a pixel size
        // of 0.5 gives a half of 1.5, so the box is 3 units wide.
        const double half = state.pickBoxSize * window.View().pixelSize;
        const CGeRect box{point.x - half, point.y - half, point.x + half, point.y + half};
        // Grips are tried before entities, so a grip lying over an entity wins. Only when both
        // miss may the click start a selection box.
        if (window.GripHitTest(box, shift, ctrl)) {
            window.StartGripDrag();
        } else {
            window.EndGripDrag();
            if (!window.PickSelect(box, shift, ctrl) && state.pickByRect) {
                window.StartSelectBox(point);
                window.RestoreBackBuffer();
            }
        }
    } else if (window.SelectState() == kWndSelectBox && !state.pickDrag) {
        // This is the second click of a box made by two clicks. When pickDrag is on, the box ends
        // in WmLButtonUp instead. A second click at or left of the anchor counts as a leftward
        // box.
        const CGePoint anchor = window.BoxAnchor();
        window.BoxSelect(MsgBox(anchor, point), point.x <= anchor.x, shift, ctrl);
        window.StartPicking();
        window.RestoreBackBuffer();
    } else if (window.SelectState() == kWndSelectNone && window.GripDrag()) {
        window.GripApply(point, shift, ctrl);
        // Back to picking, the cursor text cleared and the window redrawn.
        window.ResetCursorText();
    }
}

std::u16string_view MsgText(const WndText& text)
{
    // Without a terminator the whole array is taken, so nothing past its end is read. The result
    // points into the array and must not outlive it.
    const auto end = std::find(text.begin(), text.end(), u'\0');
    return {text.data(), static_cast<size_t>(end - text.begin())};
}

// The typed-value dialog; false when cancelled or when no dialog is installed.
bool MsgAskTypedValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string& text)
{
    // The given text is what the dialog starts with. It is replaced only on confirmation and then
    // cut to the longest length allowed; a cancelled dialog leaves it as it was.
    WndTypedValueRecord asked{x, y, std::u16string(title), text};
    if (wndDialogs().Open(kWndTypedValueDialog, window, asked, 0) != kIdOk)
        return false;
    text = std::move(asked.text);
    if (text.size() > kWndTypedValueMax)
        text.resize(kWndTypedValueMax);
    return true;
}

// The view command of an arrow key or the keypad's + and -; 0 for any other key.
int32_t MsgViewKeyCommand(uint32_t key)
{
    switch (key) {
    case kWndVkLeft:
        return CAD_CMD_PAN_LEFT;
    case kWndVkRight:
        return CAD_CMD_PAN_RIGHT;
    case kWndVkUp:
        return CAD_CMD_PAN_UP;
    case kWndVkDown:
        return CAD_CMD_PAN_DOWN;
    case kWndVkAdd:
        return CAD_CMD_ZOOM_IN;
    case kWndVkSubtract:
        return CAD_CMD_ZOOM_OUT;
    default:
        return 0;
    }
}

void MsgShowVersionBox(CBaseWnd& window)
{
    if (auto* drawingWindow = dynamic_cast<ZvWindow*>(&window))
        drawingWindow->ShowVersionBox();
}

// Tab: a typed value for the running command, or a command typed by name. True when the key is
// done with; false to go on as with any other key.
bool MsgTabKey(CBaseWnd& window)
{
    WndPlatform& platform = wndPlatform();
    // In emulator mode Tab is swallowed and no dialog opens.
    if (window.EmulatorMode())
        return true;
    std::u16string text;
    // While a command runs, Tab is used up even if the dialog is cancelled; the command hears only
    // a confirmed text. The view gets the focus back in both cases.
    if (CBaseCmd* command = window.CurrentCmd()) {
        if (MsgAskTypedValue(window, window.MousePos().x + kWndTypedValueOffset,
                             window.MousePos().y + kWndTypedValueOffset, MsgText(window.CursorText()), text))
            command->OnText(text);
        platform.Focus(window.view);
        return true;
    }
    // With a last point set, Tab is left to the ordinary key handling.
    if (window.LastPoint().set)
        return false;
    const bool typed = MsgAskTypedValue(window, kWndTypedValueOffset, kWndTypedValueOffset, yqLangText(u"CMD_BYTAB"), text);
    platform.Focus(window.view);
    if (!typed)
        return false;
    // A name that matches no command runs nothing, yet the key still counts as handled.
    if (const CBaseCmd* found = window.FindCommandByName(text))
        window.ExeCommand(found->cmdId, 0);
    return true;
}

void MsgScroll(CBaseWnd& window, int32_t code, bool vertical, int32_t position)
{
    if (MsgFrozen(window))
        return;
    // Only the thumb codes carry an absolute position. It is replaced here by the distance to move
    // in pixels; for other codes the position goes to Scroll unchanged.
    if (code == kWndScrollThumbPosition || code == kWndScrollThumbTrack) {
        // The bars count in units halved to fit their 16-bit positions; the view moves in pixels.
        const int32_t halvings = (vertical ? window.vScrollValues : window.hScrollValues).halvings;
        // The difference is doubled once for each halving: from 100 to 130 with 2 halvings gives
        // 30 * 4 = 120 pixels.
        const double change =
            std::ldexp(static_cast<double>(int64_t{position} - (vertical ? window.scrollY : window.scrollX)), halvings);
        // The value is clamped before the cast, because converting a double outside the integer's
        // range is undefined.
        position = static_cast<int32_t>(std::clamp<double>(change, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
    }
    // The history entry is made before the view moves, so that it can keep the view being left.
    // The two bars use separate tags.
    window.PushZoomHistory(vertical ? kWndZoomTagVScroll : kWndZoomTagHScroll);
    window.Scroll(code, vertical, position);
    window.UpdateScrollBars();
    window.Redraw();
}

} // namespace

void CBaseWnd::OnSetFocus()
{
    if (MsgFrozen(*this))
        return;
    hasFocus = true;
    // A running command keeps its selection state; only an idle window goes back to what the
    // selection switch says.
    if (!currentCmd)
        FollowSelectSwitch();
    dbEventState().focusWindow = MsgWindowHandle(*this);
}

void CBaseWnd::OnKillFocus()
{
    if (MsgFrozen(*this))
        return;
    hasFocus = false;
    StopSelecting();
    // The focus may have gone to another drawing window already.
    ApiHandle& focused = dbEventState().focusWindow;
    // The handle is cleared only while it is still this window's, so a window that took the focus
    // first keeps its entry.
    if (focused == MsgWindowHandle(*this))
        focused = 0;
    RestoreBackBuffer();
}

void CBaseWnd::OnMouseLeave()
{
    if (MsgFrozen(*this))
        return;
    // The next WmMouseMove inside the view clears this flag and sets the cursor shape again.
    mouseOutside = true;
    RestoreBackBuffer();
}

void CBaseWnd::OnCaptureLost()
{
    if (MsgFrozen(*this))
        return;
    // This ends a pan as EndPan does, but without releasing the mouse, since the capture is
    // already gone.
    if (panning) {
        panning = false;
        UpdateScrollBars();
        Redraw();
        ApplyCursor();
    }
    // A half-made box or grip drag cannot be finished once the capture is lost, so it is dropped
    // without selecting or applying anything.
    if (selectState == kWndSelectBox || gripDrag) {
        gripDrag = false;
        if (!currentCmd)
            FollowSelectSwitch();
        RestoreBackBuffer();
    }
}

// The repaint flag marks a move made by WmLButtonUp rather than by the mouse. Its only effect is
// that a view without the focus keeps its cursor shape.
void CBaseWnd::WmMouseMove(uint32_t keyFlags, int32_t x, int32_t y, bool repaint)
{
    if (MsgFrozen(*this) || !MsgInsideView(*this, x, y))
        return;
    WndPlatform& platform = wndPlatform();
    mousePos = {x, y};
    // Without the focus only the pixel is remembered: nothing is snapped, drawn or reported to the
    // host.
    if (!hasFocus) {
        if (!repaint)
            platform.ShowCursorShape(arrowCursor);
        return;
    }
    if (mouseOutside) {
        mouseOutside = false;
        ApplyCursor();
    }
    if (panning) {
        const int64_t step = wndState().panStep;
        // The view moves against the mouse, and y is turned round because pixels count downwards.
        // From anchor (100, 100) to (110, 95) at a pixel size of 0.5, the steps are -10 and -5 and
        // Pan gets -5 and -2.5.
        const int64_t dx = int64_t{panAnchor.x} - x;
        const int64_t dy = int64_t{y} - panAnchor.y;
        // The anchor stays where it was, so small moves add up until they exceed the step on
        // either axis.
        if (std::llabs(dx) <= step && std::llabs(dy) <= step)
            return;
        PushZoomHistory(kWndZoomTagPan);
        Pan(static_cast<double>(dx) * pixelSize, static_cast<double>(dy) * pixelSize);
        UpdateScrollBars();
        Redraw();
        panAnchor = {x, y};
        return;
    }
    if (emulatorMode)
        return;

    const bool shift = MsgShift(keyFlags);
    const bool ctrl = MsgCtrl(keyFlags);
    // Snapping starts from the cursor point, so the unsnapped point must be stored first.
    cursorPoint = PixelToDrw(x, y);
    MsgSnapCursor(*this, false);
    platform.ShowOverlay(*this, [&](WndCanvas& canvas) { MsgDrawOverlay(*this, canvas, shift, ctrl); });
    panAnchor = {x, y};
    platform.TrackMouseLeave(view);
    // The members are passed rather than x and y, so the host gets the point after snapping.
    OnMouseMove(cursorPoint, mousePos, shift, ctrl);
}

void CBaseWnd::StartPan(int32_t x, int32_t y)
{
    panAnchor = {x, y};
    panning = true;
    // The capture keeps moves and the release coming to this view when the mouse leaves it during
    // the pan.
    wndPlatform().CaptureMouse(view);
    RestoreBackBuffer();
    wndPlatform().ShowCursorShape(HandCursor());
}

void CBaseWnd::EndPan()
{
    // The flag is cleared before the mouse is released, so that a loss of capture reported by that
    // release finds no pan to end again.
    panning = false;
    UpdateScrollBars();
    Redraw();
    wndPlatform().ReleaseMouse();
    ApplyCursor();
}

void CBaseWnd::WmMouseWheel(int32_t delta, int32_t screenX, int32_t screenY)
{
    if (MsgFrozen(*this))
        return;
    PushZoomHistory(kWndZoomTagWheel);
    // Wheel messages give screen coordinates, while the view test and the conversion need client
    // pixels.
    const WndPixel pixel = wndPlatform().ScreenToClient(view, screenX, screenY);
    if (!MsgInsideView(*this, pixel.x, pixel.y))
        return;
    const CGePoint at = PixelToDrw(pixel.x, pixel.y);
    // One message is one step, however far the wheel turned.
    if (delta >= 1)
        ZoomIn(true, at.x, at.y);
    else
        ZoomOut(true, at.x, at.y);
    UpdateScrollBars();
    Redraw();
}

void CBaseWnd::ZoomAtCentre(int32_t delta)
{
    if (MsgFrozen(*this))
        return;
    PushZoomHistory(kWndZoomTagWheel);
    // There is no mouse position to zoom about, so the middle of the visible part is used: 0 to
    // 100 gives 50. The navigator's wheel comes through here.
    const double x = (visible.left + visible.right) / 2.0;
    const double y = (visible.bottom + visible.top) / 2.0;
    if (delta >= 1)
        ZoomIn(true, x, y);
    else
        ZoomOut(true, x, y);
    UpdateScrollBars();
    Redraw();
}

void CBaseWnd::WmLButtonDown(uint32_t keyFlags, int32_t x, int32_t y)
{
    if (MsgFrozen(*this))
        return;
    // Taking the focus also resets the selection state, which would end a box begun by the
    // first of its two clicks: only a view without the focus takes it.
    if (!wndPlatform().HasFocus(view))
        Focus();
    // One press is swallowed and the flag is used up. The focus has already been taken by then.
    if (ignoreNextClick) {
        ignoreNextClick = false;
        return;
    }
    ApplyCursor();
    if (printPreview)
        return;

    const bool shift = MsgShift(keyFlags);
    const bool ctrl = MsgCtrl(keyFlags);
    mousePos = {x, y};
    cursorPoint = PixelToDrw(x, y);
    MsgSnapCursor(*this, true);
    // Copies are kept because the handlers below may move the cursor, while the last pick must
    // record where this click was.
    const CGePoint point = cursorPoint;
    const WndPixel pixel = mousePos;

    if (CBaseCmd* command = currentCmd) {
        // A second click on the same spot is not passed on.
        if (FartherFromPick(point, kWndPickRepeatPixels)) {
            // The command acts first and the host is told afterwards; the host's answer changes
            // nothing here.
            command->OnLButtonDown(point, pixel, shift, ctrl);
            OnLButtonDown(point, pixel, shift, ctrl);
        }
    } else if (!OnLButtonDown(point, pixel, shift, ctrl)) {
        MsgSelectByClick(*this, point, x, y, shift, ctrl);
    }
    // The pick is stored last because the handlers above still measure from the previous one. A
    // repeated click that was not passed on is stored too.
    lastPick = point;
    lastPickPixel = pixel;
}

void CBaseWnd::WmLButtonUp(uint32_t keyFlags, int32_t x, int32_t y)
{
    if (MsgFrozen(*this))
        return;
    const bool shift = MsgShift(keyFlags);
    const bool ctrl = MsgCtrl(keyFlags);
    // This comes before the command and the host, so neither sees the release. The corner covers
    // pixels below 7 on both axes.
    if (shift && ctrl && x < kWndVersionCorner && y < kWndVersionCorner) {
        MsgShowVersionBox(*this);
        return;
    }
    CGePoint point;
    WndPixel pixel;
    MsgButtonPoint(*this, x, y, point, pixel);
    if (CBaseCmd* command = currentCmd) {
        command->OnLButtonUp(point, pixel, shift, ctrl);
        return;
    }
    if (OnLButtonUp(point, pixel, shift, ctrl))
        return;
    // Only a pan begun by the left button with selection off ends here; with selection on, a
    // middle-button pan goes on.
    if (!selectEnabled && panning) {
        EndPan();
        return;
    }
    if (wndState().pickDrag && selectState == kWndSelectBox) {
        const WndPixel anchor = DrwToPixel(boxAnchor);
        // Only the width counts: with the anchor at pixel 100, a release at 102 selects nothing
        // and one at 103 selects. Picking resumes either way.
        if (std::llabs(int64_t{x} - anchor.x) > kWndDragBoxMinPixels)
            BoxSelect(MsgBox(boxAnchor, point), point.x < boxAnchor.x, shift, ctrl);
        StartPicking();
        RestoreBackBuffer();
        // A move is played at the release point so that snapping and the overlay catch up with the
        // restored picture.
        WmMouseMove(keyFlags, x, y, true);
    }
}

void CBaseWnd::WmLButtonDblClk(uint32_t keyFlags, int32_t x, int32_t y)
{
    if (MsgFrozen(*this))
        return;
    if (printPreview) {
        ExeCommand(CAD_CMD_PRINT, 0);
        return;
    }
    if (emulatorMode)
        return;
    CGePoint point;
    WndPixel pixel;
    MsgButtonPoint(*this, x, y, point, pixel);
    // The call stands first so that the window hears of the double click even when selection is on
    // and the magnifier stays untouched.
    if (OnLButtonDblClk(point, pixel, MsgShift(keyFlags), MsgCtrl(keyFlags)) || selectEnabled)
        return;
    if (magnifierOn)
        MagnifierOff();
    else
        MagnifierOn(kWndDblClkMagnifier, &point);
    UpdateScrollBars();
    Redraw();
}

void CBaseWnd::WmRButtonDown(uint32_t keyFlags, int32_t x, int32_t y)
{
    if (MsgFrozen(*this))
        return;
    if (printPreview) {
        ExeCommand(CAD_CMD_PRINT, 0);
        return;
    }
    const bool shift = MsgShift(keyFlags);
    const bool ctrl = MsgCtrl(keyFlags);
    // If the snap menu answers false, the press goes on as an ordinary right click.
    if (shift && osnapMenu && OsnapMenu(x, y))
        return;
    CGePoint point;
    WndPixel pixel;
    MsgButtonPoint(*this, x, y, point, pixel);
    // A running command takes the button in place of the window, so the window's context menu does
    // not open meanwhile.
    if (CBaseCmd* command = currentCmd)
        command->OnRButtonDown(point, pixel, shift, ctrl);
    else
        OnRButtonDown(point, pixel, shift, ctrl);
}

void CBaseWnd::WmRButtonUp(uint32_t keyFlags, int32_t /*x*/, int32_t /*y*/)
{
    if (MsgFrozen(*this))
        return;
    const bool shift = MsgShift(keyFlags);
    const bool ctrl = MsgCtrl(keyFlags);
    // The release reports the stored cursor point and pixel, not the position in the message.
    if (CBaseCmd* command = currentCmd)
        command->OnRButtonUp(cursorPoint, mousePos, shift, ctrl);
    else
        OnRButtonUp(cursorPoint, mousePos, shift, ctrl);
}

void CBaseWnd::WmMButtonDown(uint32_t /*keyFlags*/, int32_t x, int32_t y)
{
    if (MsgFrozen(*this))
        return;
    if (!wndPlatform().HasFocus(view))
        Focus();
    // Panning with the middle button does not depend on selection or on a running command.
    StartPan(x, y);
}

void CBaseWnd::WmMButtonUp(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/)
{
    if (MsgFrozen(*this) || !panning)
        return;
    EndPan();
}

void CBaseWnd::WmKeyDown(uint32_t key, uint32_t keyFlags)
{
    if (MsgFrozen(*this))
        return;
    const WndPlatform& platform = wndPlatform();
    // The key message's flags are not mouse key flags, so the state of Shift and Ctrl is asked of
    // the platform.
    const bool shift = platform.IsKeyHeld(kWndVkShift);
    const bool ctrl = platform.IsKeyHeld(kWndVkControl);

    if (key == kWndVkTab && MsgTabKey(*this))
        return;
    if (key == kWndVkSpace && currentCmd) {
        // Space acts as the right button.
        currentCmd->OnRButtonDown(cursorPoint, mousePos, false, false);
        return;
    }
    // Enter goes on to the window when the command does not accept it.
    if (key == kWndVkReturn && currentCmd && currentCmd->OnEnter())
        return;
    // The window's own key handler comes before the built-in keys and can take any key that
    // reaches this point.
    if (OnKeyDown(key, keyFlags, shift, ctrl) || !hasFocus)
        return;
    if (const int32_t id = MsgViewKeyCommand(key)) {
        if (printPreview)
            ShowMessage(kMbIconError, yqLangText(u"NOCMD_PRNPREVIEW"));
        else if (CanExecute(id))
            DoViewCommand(id);
        // A view key ends here even when its command was refused.
        return;
    }
    if (ctrl && shift && key == kWndVkV)
        MsgShowVersionBox(*this);
    else if (key == kWndVkEscape)
        Cancel(true);
    else if (key == kWndVkReturn && printPreview)
        ExeCommand(CAD_CMD_PRINT, 0);
}

void CBaseWnd::WmHScroll(int32_t code, int32_t position)
{
    MsgScroll(*this, code, false, position);
}

void CBaseWnd::WmVScroll(int32_t code, int32_t position)
{
    MsgScroll(*this, code, true, position);
}

bool CBaseWnd::WmTimer(uintptr_t id)
{
    if (MsgFrozen(*this))
        return false;
    if (id == kWndTimerPreview) {
        BlinkPreviewFrame();
        return true;
    }
    if (id == kWndTimerCmdInWnd) {
        WndPlatform& platform = wndPlatform();
        const WndPixel screen = platform.CursorScreenPos();
        // The timer keeps running until the mouse is found inside the view, and each earlier tick
        // counts as handled.
        if (!MsgStrictlyInsideView(*this, platform.ScreenToClient(view, screen.x, screen.y)))
            return true;
        // The timer is stopped before the event fires, so one start gives one event even if the
        // handler lets messages run.
        platform.StopTimer(view, kWndTimerCmdInWnd);
        ZvEventFiring firing(kEventCmdInWnd);
        if (firing.Active())
            firing.Payload().window = MsgWindowHandle(*this);
        firing.Fire();
        return true;
    }
    // Any other timer is passed on and reported as handled.
    OnTimer(id);
    return true;
}
