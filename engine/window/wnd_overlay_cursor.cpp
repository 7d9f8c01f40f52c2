// The cursor overlay, drawn over a copy of the painted picture at every mouse move: the crosshair,
// the pick box or selection box, the grip drag and the command's rubber band, the prompt, the
// cursor text, the coordinates and the magnifier. Also the caption box and the selection box.
#include "engine/window/wnd_overlay.h"

#include "engine/base/yqformat.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The cursor text sits this far right of and below the cursor.
constexpr int32_t kOverlayCursorTextDx = 18;
constexpr int32_t kOverlayCursorTextDy = 16;
// The prompt's box hangs from here; the coordinates' box stands this far above the bottom.
constexpr int32_t kOverlayPromptAt = 3;
constexpr int32_t kOverlayCoordsAt = 3;
// The circle around the tracking point: from 2 pixels before to 3 after it.
constexpr int32_t kOverlayTrackBefore = 2;
constexpr int32_t kOverlayTrackAfter = 3;

// Cuts a fixed text buffer at its first null unit, or takes the whole buffer if there is none. The
// view points into the buffer, so it must not outlive the text.
std::u16string_view OverlayText(const WndText& text)
{
    const auto end = std::find(text.begin(), text.end(), u'\0');
    return {text.data(), static_cast<size_t>(end - text.begin())};
}

// The first corner is repeated at the end because a polyline does not close itself. The side is
// twice half: 5 gives corners 10 pixels apart.
void OverlayPickBox(WndCanvas& canvas, const WndPixel& at, int32_t half)
{
    const std::array<WndPixel, 5> square{{{at.x - half, at.y - half},
                                          {at.x + half, at.y - half},
                                          {at.x + half, at.y + half},
                                          {at.x - half, at.y + half},
                                          {at.x - half, at.y - half}}};
    canvas.Polyline(square);
}

// The limit is applied while the value is still unsigned, so a huge side cannot turn negative in
// the cast.
int32_t OverlaySide(uint32_t side)
{
    return static_cast<int32_t>(std::min<uint32_t>(side, kWndPixelLimit));
}

// The command's rubber band with the window as the host's paint target, over a transparent
// background, and the circle around the tracking point.
void OverlayRubberBand(ZvWindow& window, WndCanvas& canvas, const WndPixel& pixel, bool shift, bool ctrl,
                       YqColour colour)
{
    const WndHostPaintScope host(window, canvas);
    // The previous mode is kept and put back at the end, so the command's drawing does not change
    // the background mode for the prompt and texts that follow.
    const bool transparent = canvas.SetBkTransparent(true);
    window.CurrentCmd()->OnMouseMove(canvas, window.CursorPoint(), pixel, shift, ctrl, colour);
    if (window.LastPoint().set) {
        const WndPixel p = window.DrwToPixel(window.LastPoint().point);
        // Start and end are the same point on the right edge, which makes the arc a full circle. A
        // tracking point at (100, 50) gives the box 98, 48 to 103, 53 and the start (103, 50).
        const WndPixel start{p.x + kOverlayTrackAfter, p.y};
        canvas.Arc({p.x - kOverlayTrackBefore, p.y - kOverlayTrackBefore, p.x + kOverlayTrackAfter,
                    p.y + kOverlayTrackAfter},
                   start, start);
    }
    canvas.SetBkTransparent(transparent);
}

} // namespace

// For a client of 800 by 600, size 50 gives 50 * 800 / 200 = 200 pixels, size 1 or 100 gives 800,
// and size -30 gives 30.
int32_t wndCrosshairHalf(int32_t size, int32_t clientWidth, int32_t clientHeight)
{
    const int64_t larger = std::max(clientWidth, clientHeight);
    if (size == 0)
        return 0;
    // Negated in 64 bits because the lowest 32-bit value has no positive counterpart, then capped
    // before it is narrowed again.
    if (size < 0)
        return static_cast<int32_t>(std::min<int64_t>(-int64_t{size}, kWndPixelLimit));
    if (size == 1 || size >= 100)
        return static_cast<int32_t>(larger);
    // The divisor 200 joins the percentage and the halving in one step, and the 64-bit product
    // cannot overflow.
    return static_cast<int32_t>(int64_t{size} * larger / 200);
}

void wndDrawSelectionRect(const CGeRect& rect, const CBaseWnd& window, WndCanvas& canvas, bool crossing,
                          YqColour colour)
{
    const WndPixel a = window.DrwToPixel(rect.left, rect.top);
    const WndPixel b = window.DrwToPixel(rect.right, rect.bottom);
    // Drawing and pixel axes may run in opposite directions, so the corners are sorted after the
    // mapping. The frame and the inside size below rely on lo being the upper left.
    const WndPixel lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const WndPixel hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    const std::array<WndPixel, 5> frame{{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, lo}};
    {
        // The inner scope puts pen and background mode back before the tint is laid. A window box
        // selects nothing of its own and is framed in the pen the caller left selected.
        const WndCanvasStateScope kept(canvas);
        if (crossing) {
            canvas.SelectPen(canvas.MakePen({kWndPsDot, 1, colour}));
            canvas.SetBkTransparent(true);
        }
        canvas.Polyline(frame);
    }
    // The inside, frame excluded.
    const int64_t width = int64_t{hi.x} - lo.x - 1;
    // Corners at 10 and 20 leave 20 - 10 - 1 = 9 pixels between the frame lines. The subtraction
    // is done in 64 bits, so corners far outside the client do not overflow it.
    const int64_t height = int64_t{hi.y} - lo.y - 1;
    if (width <= kWndSelBoxTintMin || height <= kWndSelBoxTintMin)
        return;
    // The tint is optional: if no surface can be made, the box keeps its frame and stays untinted.
    const auto surface = canvas.MakeSurface(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!surface)
        return;
    const auto pixels = surface->Pixels();
    std::fill(pixels.begin(), pixels.end(), crossing ? kWndSelBoxCrossingTint : kWndSelBoxWindowTint);
    // The offset of one pixel starts the tint just inside the frame, matching the size computed
    // above.
    canvas.AlphaBlend(*surface, lo.x + 1, lo.y + 1, kWndSelBoxAlpha);
}

void wndDrawCaptionBox(WndCanvas& canvas, const CBaseWnd& window, int32_t x, int32_t y, bool hang,
                       std::u16string_view text)
{
    const WndCanvasStateScope kept(canvas);
    // The font has to be selected before TextExtent measures the text, or the box would be sized
    // for another font.
    canvas.SelectFont(canvas.MakeFont({}));
    canvas.SetBkTransparent(true);
    canvas.SetTextAlign(kWndTaLeft | kWndTaBottom);
    canvas.SetTextColor(window.InfoText());
    const WndPixel extent = canvas.TextExtent(text);
    const int32_t width = extent.x + kWndCaptionPadWidth;
    const int32_t height = extent.y + kWndCaptionPadHeight;
    // With text 16 pixels high the box is 20 high: hanging from y = 3 it covers 3 to 23, standing
    // on y = 597 it covers 577 to 597. The text is placed from the bottom edge in both cases.
    const int32_t top = hang ? y : y - height;
    const int32_t bottom = top + height;
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, window.InfoBorder()}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, window.InfoBg()}));
    const std::array<WndPixel, 4> box{{{x, top}, {x + width, top}, {x + width, bottom}, {x, bottom}}};
    canvas.Polygon(box);
    canvas.PutText(x + kWndCaptionTextLeft, bottom - kWndCaptionTextBottom, text);
}

std::u16string wndCoordText(double value)
{
    return yqFormatReal(value, 3, true, true, u'f', u'.');
}

std::u16string wndCoordsCaption(const CGePoint& point)
{
    return u" X=" + wndCoordText(point.x) + u"  Y=" + wndCoordText(point.y) + u" ";
}

// Draws with the pen PaintCursor has selected and picks none itself. TrackAlign may switch off
// either arm; a length of 0 then drops that line, as a cursor size of 0 drops both.
void ZvWindow::PaintCrosshair(WndCanvas& canvas)
{
    bool horizontal = true;
    bool vertical = true;
    TrackAlign(true, horizontal, vertical);
    const int32_t width = OverlaySide(viewWidth);
    const int32_t height = OverlaySide(viewHeight);
    const int32_t h = horizontal ? wndCrosshairHalf(CursorSize(), width, height) : 0;
    const int32_t v = vertical ? wndCrosshairHalf(CursorSize(), width, height) : 0;
    const WndPixel at = MousePos();
    if (h > 0) {
        const std::array<WndPixel, 2> across{{{at.x - h, at.y}, {at.x + h, at.y}}};
        canvas.Polyline(across);
    }
    if (v > 0) {
        const std::array<WndPixel, 2> down{{{at.x, at.y - v}, {at.x, at.y + v}}};
        canvas.Polyline(down);
    }
}

void ZvWindow::PaintCoords(WndCanvas& canvas)
{
    wndDrawCaptionBox(canvas, *this, kOverlayCoordsAt, OverlaySide(viewHeight) - kOverlayCoordsAt, false,
                      wndCoordsCaption(CursorPoint()));
}

// Draws the layers in a fixed order, and later ones cover earlier ones: cursor, crosshair,
// selection state, grip drag, rubber band, prompt, cursor text, then coordinates and magnifier. A
// frozen window draws nothing.
void ZvWindow::PaintCursor(WndCanvas& canvas, YqColour colour, uint32_t keyFlags, int32_t x, int32_t y)
{
    if (Frozen())
        return;
    const bool shift = (keyFlags & kWndMkShift) != 0;
    const bool ctrl = (keyFlags & kWndMkControl) != 0;
    const WndPixel pixel{x, y};
    const CGePoint point = CursorPoint();
    {
        // The pen and brush of the cursor colour, let go with the scope however it ends.
        const WndCanvasStateScope kept(canvas);
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, colour}));
        canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, colour}));
        // This call runs in every selection state and passes no command. The second one, with the
        // current command and true, is made only while nothing is being selected.
        DrawCursor(canvas, colour, point, pixel, nullptr, false);
        if (CursorCross() && SelectState() != kWndSelectBox)
            PaintCrosshair(canvas);
        if (SelectState() == kWndSelectNone) {
            DrawCursor(canvas, colour, point, pixel, CurrentCmd(), true);
        } else if (SelectState() == kWndSelectPick) {
            OverlayPickBox(canvas, pixel, wndState().pickBoxSize);
        } else if (SelectState() == kWndSelectBox) {
            const CGePoint& anchor = BoxAnchor();
            // The box is put in left, bottom, right, top order, which loses the direction of the
            // drag. That is why the crossing flag is passed separately.
            const CGeRect box{std::min(anchor.x, point.x), std::min(anchor.y, point.y), std::max(anchor.x, point.x),
                              std::max(anchor.y, point.y)};
            // A drag to the left, or straight up or down, makes a crossing box: with the anchor at
            // x = 10, a cursor at 4 or 10 is crossing and one at 15 is a window box.
            wndDrawSelectionRect(box, *this, canvas, point.x <= anchor.x, colour);
        }
        // The drag is drawn only once the cursor has moved beyond a threshold from the pick point,
        // so a plain click on a grip shows no dragged copy. The rubber band below has its own
        // threshold.
        if (GripDrag() && FartherFromPick(point, kWndGripDragPixels))
            GripDrawDrag(canvas, colour, point, shift, ctrl);
        if (CurrentCmd() && FartherFromPick(point, kWndRubberBandPixels))
            OverlayRubberBand(*this, canvas, pixel, shift, ctrl, colour);
        if (CurrentCmd() && Prompt()[0] != u'\0')
            wndDrawCaptionBox(canvas, *this, kOverlayPromptAt, kOverlayPromptAt, true, OverlayText(Prompt()));
        // Unlike the caption boxes, this text has no frame: the opaque background mode fills
        // behind the letters in the information colour.
        if (CursorText()[0] != u'\0') {
            canvas.SelectFont(canvas.MakeFont({}));
            canvas.SetTextAlign(kWndTaLeft | kWndTaTop);
            canvas.SetBkTransparent(false);
            canvas.SetTextColor(InfoText());
            canvas.SetBkColor(InfoBg());
            canvas.PutText(x + kOverlayCursorTextDx, y + kOverlayCursorTextDy, OverlayText(CursorText()));
        }
    }
    // Both come after the scope has put the canvas back, so they do not inherit the cursor's pen,
    // brush or font. The magnifier is last and lies over everything else.
    if (CoordsShown())
        PaintCoords(canvas);
    if (magnifier.shown)
        PaintMagnifier(canvas);
}
