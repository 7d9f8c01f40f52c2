// Small operations of the window that its other parts share: focus and cursor, redraw and the
// back buffer, scroll bars, prompt and cursor texts, the last point, cancelling, message boxes,
// the magnifier.
#include "engine/window/wnd_basewnd.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqkeep.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The key's text, cut to its first characters (never inside a surrogate pair), between two
// blanks; none clears the text.
void utilKeyText(const char16_t* key, WndText& out)
{
    // Clearing first means no rest of a longer earlier text can remain behind the new one.
    out.fill(u'\0');
    if (!key)
        return;
    std::u16string_view text = yqLangText(key);
    if (text.size() > kWndTextKeyChars) {
        text = text.substr(0, kWndTextKeyChars);
        // A high surrogate at the cut has lost its partner, so it goes too and the text is one
        // unit shorter than the limit.
        if (text.back() >= 0xD800 && text.back() <= 0xDBFF)
            text.remove_suffix(1);
    }
    // The text AB fills positions 1 and 2, with blanks at 0 and 3. An empty text still gives two
    // blanks, unlike a null key, which gives none.
    out[0] = u' ';
    std::copy(text.begin(), text.end(), out.begin() + 1);
    out[text.size() + 1] = u' ';
}

int32_t utilClientSide(uint32_t side)
{
    // The platform calls take signed sides. A plain cast would turn 0x80000000 negative; here it
    // becomes 2147483647.
    return static_cast<int32_t>(std::min<uint32_t>(side, std::numeric_limits<int32_t>::max()));
}

bool utilMagnifierSideAllowed(int32_t side)
{
    return side >= kWndMagnifierSideMin && side <= kWndMagnifierSideMax;
}

} // namespace

void CBaseWnd::Focus()
{
    WndPlatform& platform = wndPlatform();
    // A view that already has the focus is left alone, which spares it another cursor change and
    // buffer copy.
    if (HasView() && !platform.HasFocus(view)) {
        platform.Focus(view);
        ApplyCursor();
        RestoreBackBuffer();
    }
    if (!currentCmd)
        FollowSelectSwitch();
}

void CBaseWnd::ApplyCursor()
{
    WndPlatform& platform = wndPlatform();
    // Panning outranks the arrow setting, and the window's own hand cursor outranks the
    // platform's.
    if (panning)
        platform.ShowCursorShape(handCursor ? handCursor : platform.HandCursor());
    else if (cursorArrow)
        platform.ShowCursorShape(arrowCursor);
    else
        platform.ShowCursorShape(nullptr);
}

bool CBaseWnd::SetCursorKind(intptr_t kind)
{
    // Refused kinds leave before anything is stored, so the previous cursor stays in force.
    if (kind >= kWndCursorRefusedFirst && kind <= kWndCursorRefusedLast)
        return false;
    WndPlatform& platform = wndPlatform();
    WndNativeHandle cursor = nullptr;
    if (kind == kWndCursorNone) {
        cursor = nullptr;
    } else if (kind >= kWndCursorEngineFirst && kind <= kWndCursorEngineLast) {
        // Without the hook the cursor stays null, but the kind is still recorded and the call
        // succeeds.
        if (const auto engineCursor = wndHooks().engineCursor)
            cursor = engineCursor(kind);
    } else if (kind == kWndCursorHand) {
        cursor = handCursor ? handCursor : platform.HandCursor();
    } else if (kind == kWndCursorArrow) {
        cursor = platform.ArrowCursor();
    } else {
        // A kind outside the named values is taken as the native handle itself, so this branch
        // must remain the last.
        cursor = reinterpret_cast<WndNativeHandle>(kind);
    }
    cursorKind = kind;
    arrowCursor = cursor;
    // The cursor changes at once only if the arrow is what is showing now; otherwise ApplyCursor
    // picks up the stored one later.
    if (!panning && cursorArrow)
        platform.ShowCursorShape(cursor);
    return true;
}

bool CBaseWnd::LoadBackImage(std::u16string_view path)
{
    bgImage.fileName.fill(u'\0');
    // The path must be shorter than the array so that a terminating zero remains. The checks run
    // left to right, so a refused path is never loaded; each refusal also drops the earlier image.
    if (path.empty() || path.size() >= bgImage.fileName.size() || !bgDib.Load(path)) {
        bgDib.Free();
        bgImageShown = false;
        return false;
    }
    std::copy(path.begin(), path.end(), bgImage.fileName.begin());
    return true;
}

void CBaseWnd::UpdateBackImageFlag(bool show)
{
    // The wish to show is granted only for a loaded image with a real area, so the flag can be
    // relied on when painting.
    bgImageShown = show && !bgDib.Empty() && bgDib.Width() > 0 && bgDib.Height() > 0;
}

void CBaseWnd::Redraw()
{
    WndPlatform& platform = wndPlatform();
    platform.Invalidate(view);
    for (const YqWindowHandle frame : frames)
        if (frame)
            platform.Invalidate(frame);
    // Both states go into one call, so a bar missing from the style is passed as false when the
    // other one is present.
    const bool horizontal = (windowStyle & kWndWsHScroll) != 0;
    const bool vertical = (windowStyle & kWndWsVScroll) != 0;
    if (horizontal || vertical)
        platform.ShowScrollBars(view, horizontal, vertical);
}

void CBaseWnd::RestoreBackBuffer()
{
    wndPlatform().CopyBackBuffer(view, backBuffer.Get(), utilClientSide(viewWidth), utilClientSide(viewHeight));
}

void CBaseWnd::UpdateScrollBars()
{
    const bool horizontal = (windowStyle & kWndWsHScroll) != 0;
    const bool vertical = (windowStyle & kWndWsVScroll) != 0;
    if (!HasView() || (!horizontal && !vertical))
        return;
    const WndScrollBarsValues values = wndScrollBarsValues(extents, visible, pixelSize);
    // Values that cannot be computed leave the bars and the stored positions as they were.
    if (!values.valid)
        return;
    WndPlatform& platform = wndPlatform();
    if (horizontal) {
        hScrollValues = values.horizontal;
        // The scroll position follows the value given to the bar, so the two agree after every
        // update.
        scrollX = values.horizontal.position;
        platform.SetScrollBar(view, false, values.horizontal, false);
    }
    if (vertical) {
        vScrollValues = values.vertical;
        scrollY = values.vertical.position;
        platform.SetScrollBar(view, true, values.vertical, false);
    }
}

void CBaseWnd::SetCursorText(const char16_t* key)
{
    utilKeyText(key, cursorText);
}

void CBaseWnd::SetPrompt(const char16_t* key)
{
    utilKeyText(key, prompt);
}

void CBaseWnd::GetCursorInfo(WndPixel& pixel, CGePoint& point) const
{
    pixel = mousePos;
    point = cursorPoint;
}

void CBaseWnd::MoveCursorTo(const CGePoint& point)
{
    cursorPoint = point;
    // The pixel is derived from the drawing point, keeping the pair that GetCursorInfo returns in
    // step.
    mousePos = DrwToPixel(point);
}

void CBaseWnd::StartSelectBox(const CGePoint& anchor)
{
    boxAnchor = anchor;
    selectState = kWndSelectBox;
}

void CBaseWnd::StartGripDrag()
{
    gripDrag = true;
    // A grip drag and a selection box exclude each other, so a box in progress is given up.
    selectState = kWndSelectNone;
}

void CBaseWnd::GetPickBox(CGeRect& box) const
{
    // The size counts pixels from the centre to a side. With size 5 and pixelSize 0.2, half is 1,
    // and a cursor at (10, 10) gives a box from 9 to 11 both ways.
    const double half = wndState().pickBoxSize * pixelSize;
    box = {cursorPoint.x - half, cursorPoint.y - half, cursorPoint.x + half, cursorPoint.y + half};
}

void CBaseWnd::Cancel(bool esc)
{
    gripDrag = false;
    FollowSelectSwitch();
    OnEscape(esc);
    // Read after OnEscape, so it reflects whatever that call left. A running command is only told
    // to stop; the print preview and the cursor text are left alone in that case.
    if (currentCmd) {
        currentCmd->stop = true;
        ignoreNextClick = false;
        return;
    }
    EndPrintPreview();
    cursorText.fill(u'\0');
}

int32_t CBaseWnd::AskMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t style)
{
    // The scope object lives until the function returns, so it covers the whole time the box is
    // open.
    const WndBusyScope busyScope(*this);
    return yqMessageBox(reinterpret_cast<YqWindowRef>(view), text, caption, style);
}

int32_t CBaseWnd::ShowMessage(uint32_t style, std::u16string_view text)
{
    const int32_t answer = AskMessageBox(text, wndState().messageCaption, style);
    // The view is checked after the answer, since it may have gone while the box was open.
    if (HasView())
        wndPlatform().Focus(view);
    return answer;
}

void CBaseWnd::ResetLastPick()
{
    lastPick = {kWndNoPick, kWndNoPick};
    lastPickPixel = {kWndNoPickPixel, kWndNoPickPixel};
}

bool CBaseWnd::FartherFromPick(const CGePoint& point, double pixels) const
{
    // Both coordinates must hold the marker; with no pick, any point counts as farther.
    if (lastPick.x == kWndNoPick && lastPick.y == kWndNoPick)
        return true;
    // The limit is turned into drawing units: 3 pixels at pixelSize 0.5 make 1.5. A point exactly
    // 1.5 away is not farther.
    return std::hypot(point.x - lastPick.x, point.y - lastPick.y) > pixels * pixelSize;
}

void CBaseWnd::SetLastPoint(const CGePoint* point)
{
    if (!point) {
        lastPoint = {};
        prevLastPoint = {};
        return;
    }
    // A point that is not finite would carry into every relative input after it.
    if (!std::isfinite(point->x) || !std::isfinite(point->y))
        return;
    // Only a set point moves back. After A, B and C the last point is C and the previous one B;
    // after A alone the previous one is still unset.
    if (lastPoint.set)
        prevLastPoint = lastPoint;
    lastPoint = {*point, true};
}

bool CBaseWnd::GetLastPoint(CGePoint& out) const
{
    // The output is written in either case, so callers must use the result to tell a real point
    // from the default one.
    out = lastPoint.set ? lastPoint.point : CGePoint{};
    return lastPoint.set;
}

void CBaseWnd::ResetCursorText()
{
    selectState = kWndSelectPick;
    gripDrag = false;
    cursorText.fill(u'\0');
    Redraw();
}

void CBaseWnd::SetMagnifier(bool shown, int32_t height, int32_t width, int32_t zoomIndex, int32_t flags)
{
    // Each setting is judged on its own: a value out of range, such as -1, keeps the old one while
    // the others still apply. Note that height comes before width in the parameters.
    magnifier.shown = shown;
    if (utilMagnifierSideAllowed(width) && utilMagnifierSideAllowed(height) &&
        (width != magnifier.width || height != magnifier.height)) {
        // The bitmap is replaced together with the stored sides, because PaintMagnifier draws it
        // with those sides.
        magnifierBitmap.Reset(wndPlatform().CreateScreenBitmap(width, height));
        magnifier.width = width;
        magnifier.height = height;
    }
    if (zoomIndex >= 0 && zoomIndex < static_cast<int32_t>(kWndMagnifierZoom.size()))
        magnifier.zoomIndex = zoomIndex;
    if (flags >= 0)
        magnifier.flags = flags;
}

void CBaseWnd::PaintMagnifier(WndCanvas& canvas)
{
    // The drawing painted into the magnifier would paint the magnifier again.
    if (!magnifier.shown || magnifierPainting)
        return;
    WndPlatform& platform = wndPlatform();
    const int32_t w = magnifier.width;
    const int32_t h = magnifier.height;
    // Covers a magnifier shown before any size change has made its bitmap, and tries again after a
    // failed creation.
    if (!magnifierBitmap)
        magnifierBitmap.Reset(platform.CreateScreenBitmap(w, h));
    if (!magnifierBitmap)
        return;
    const size_t index = static_cast<size_t>(std::clamp<int32_t>(magnifier.zoomIndex, 0, 5));
    const double factor = kWndMagnifierZoom[index];

    if (const std::unique_ptr<WndCanvas> inner = platform.BitmapCanvas(magnifierBitmap.Get(), w, h)) {
        inner->FillRect({0, 0, w, h}, colorBg);
        // The whole view part is put back by value: the saved copy of printing stays untouched,
        // and no view change reaches the host while the flag is set.
        const YqKeep keptPainting(magnifierPainting, true);
        // Declared after the painting flag and so destroyed before it: the view is back in place
        // while the flag is still set.
        const YqKeep keptView(static_cast<WndViewState&>(*this));
        // Taken from the main view's pixelSize before the view is changed below. A width of 200 at
        // pixelSize 0.5 and factor 4 gives 12.5, so 25 units are shown where the main view would
        // show 100.
        const double halfW = w * pixelSize / factor / 2.0;
        const double halfH = h * pixelSize / factor / 2.0;
        if (w > kWndMagnifierPixelRectMinWidth)
            SetWindowRect(0, 0, w, h, false);
        ZoomRect({cursorPoint.x - halfW, cursorPoint.y - halfH, cursorPoint.x + halfW, cursorPoint.y + halfH}, true);
        PaintDrawing(*inner, kWndPaintModeMagnifier);
    }

    const int32_t right = utilClientSide(viewWidth);
    const int32_t bottom = utilClientSide(viewHeight);
    // Sits in the lower right corner: a 200 by 150 magnifier in an 800 by 600 view starts at (600,
    // 450). Only its left and top edges need a line, as the others meet the view's border.
    const WndPixel at{right - w, bottom - h};
    canvas.DrawBitmap(magnifierBitmap.Get(), w, h, at);
    canvas.Line(at, {at.x, bottom - 1}, colorFore, 1);
    canvas.Line(at, {right - 1, at.y}, colorFore, 1);
    if (magnifier.flags & kWndMagnifierFlagCross) {
        // Four strokes run from the far to the near distance around the centre, leaving the middle
        // open so the point aimed at stays visible.
        const WndPixel c{at.x + w / 2, at.y + h / 2};
        constexpr int32_t n = kWndMagnifierCrossNear;
        constexpr int32_t f = kWndMagnifierCrossFar;
        canvas.Line({c.x - f, c.y}, {c.x - n, c.y}, colorFore, 1);
        canvas.Line({c.x + n, c.y}, {c.x + f, c.y}, colorFore, 1);
        canvas.Line({c.x, c.y - f}, {c.x, c.y - n}, colorFore, 1);
        canvas.Line({c.x, c.y + n}, {c.x, c.y + f}, colorFore, 1);
    }
}

bool CBaseWnd::HitMagnifier() const
{
    if (!magnifier.shown)
        return false;
    const int32_t right = utilClientSide(viewWidth);
    const int32_t bottom = utilClientSide(viewHeight);
    // Uses the same corner as the painting, with the edges left out: in an 800 by 600 view, a 200
    // by 150 magnifier is hit from x 601 to 799 and y 451 to 599.
    return mousePos.x > right - magnifier.width && mousePos.x < right && mousePos.y > bottom - magnifier.height &&
           mousePos.y < bottom;
}
