// The rulers' scale, marks and painting, the plain frames and the corner cursor.
#include "engine/window/wnd_rulers.h"

#include "engine/base/base_state.h"
#include "engine/base/yqformat.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_layout.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The major steps, each ten times the one before.
constexpr std::array<double, kWndRulerStepPowers + 1> kRulerSteps = {0.001, 0.01, 0.1, 1.0, 10.0, 100.0, 1000.0,
                                                                       10000.0};
constexpr int32_t kRulerMinorsPerMajor = 10;
constexpr int32_t kRulerFifthMinor = 5;
constexpr int32_t kRulerDotsPerMinor = 9;
constexpr int32_t kRulerFontWeight = 400;
constexpr int32_t kRulerVerticalEscapement = 900;
// Majors beyond what the ruler's length shows at one per kWndRulerMajorPixels: the one before the
// first visible value and the one after the last.
constexpr double kRulerMajorsSpare = 3.0;

// The pixel position is worked out here, once, so the painter needs only the mark's pos. An
// unlabelled mark gets an empty string, which wndPaintRuler takes as "no text".
void RulerAddMark(std::vector<WndRulerMark>& marks, const WndRulerAxis& axis, WndRulerMarkKind kind, double value,
                  bool labelled)
{
    marks.push_back({kind, value, wndRulerPos(axis, value), labelled ? wndRulerLabel(value) : std::u16string()});
}

// The minor ticks and dots of the interval that ends at the major of index `major`.
void RulerAddMinors(std::vector<WndRulerMark>& marks, const WndRulerAxis& axis, double step, double major)
{
    const double minor = step / kRulerMinorsPerMajor;
    const double minorPixels = minor / axis.pixelSize;
    const double previous = (major - 1.0) * step;
    // With step 10 and major 3, previous is 20 and minor is 1, so j = 1 to 9 gives ticks 21 to 29.
    // At j = 10 the tick is 30, the major that wndRulerMarks has already added, so that pass lays
    // only its dots.
    for (int32_t j = 1; j <= kRulerMinorsPerMajor; ++j) {
        const double tick = previous + j * minor;
        if (j < kRulerMinorsPerMajor) {
            const bool fifth = j == kRulerFifthMinor;
            // Past the first width each minor tick has its label; the fifth one also gets it from
            // a limit of its own.
            const bool labelled =
                minorPixels > kWndRulerMinorLabelPixels || (fifth && minorPixels > kWndRulerFifthLabelPixels);
            RulerAddMark(marks, axis, fifth ? WndRulerMarkKind::Fifth : WndRulerMarkKind::Minor, tick, labelled);
        }
        if (minorPixels <= kWndRulerDotPixels)
            continue;
        // The dots follow the tick in the direction of growing pixels. For tick 21 and minor 1
        // they lie at 21.1 to 21.9 on the horizontal ruler, and at 20.9 to 20.1 on the vertical
        // one, where direction is -1.
        for (int32_t k = 1; k <= kRulerDotsPerMinor; ++k)
            RulerAddMark(marks, axis, WndRulerMarkKind::Dot, tick + axis.direction * k * minor / 10.0, false);
    }
}

// For a vertical ruler pos is a row and from and to are columns; for a horizontal one they swap,
// so callers give the same depths for both.
void RulerLine(WndCanvas& canvas, bool vertical, int32_t pos, int32_t from, int32_t to, YqColour colour)
{
    if (vertical)
        canvas.Line({from, pos}, {to, pos}, colour, 1);
    else
        canvas.Line({pos, from}, {pos, to}, colour, 1);
}

void RulerDot(WndCanvas& canvas, bool vertical, int32_t pos, int32_t offset)
{
    if (vertical)
        canvas.SetPixel(offset, pos, kWndRulerDotColour);
    else
        canvas.SetPixel(pos, offset, kWndRulerDotColour);
}

void RulerBorder(WndCanvas& canvas, const WndRulerSpec& spec)
{
    const int32_t right = spec.width - 1;
    const int32_t bottom = spec.height - 1;
    canvas.Line({0, 0}, {right, 0}, kWndRulerBorderColour, 1);
    if (!spec.vertical) {
        canvas.Line({right, 0}, {right, bottom}, kWndRulerBorderColour, 1);
        return;
    }
    canvas.Line({0, 0}, {0, bottom}, kWndRulerBorderColour, 1);
    if (!spec.tabStrip)
        canvas.Line({0, bottom}, {right, bottom}, kWndRulerBorderColour, 1);
}

// Must run after the marks and the border, because it wipes what labels and ticks left at the
// ruler's start. The horizontal strip begins at row 1, which keeps the border line in row 0.
void RulerFinish(WndCanvas& canvas, const WndRulerSpec& spec)
{
    if (!spec.vertical) {
        canvas.FillRect({0, 1, 2, kWndRulerWidth}, kWndRulerBackground);
        return;
    }
    canvas.FillRect({0, kWndRulerWidth, kWndRulerWidth, kWndRulerWidth + 2}, kWndRulerBackground);
    const int32_t at = spec.border ? kWndRulerCornerAt : 0;
    // The square is cleared before the corner picture goes on, so no tick or label shows through
    // the picture's keyed-out pixels.
    canvas.FillRect({at, at, kWndRulerWidth, kWndRulerWidth}, kWndRulerBackground);
    if (spec.corner)
        canvas.DrawBitmapKeyed(spec.corner, kWndRulerCornerSize, kWndRulerCornerSize,
                               {kWndRulerCornerAt, kWndRulerCornerAt}, kWndRulerCornerKey);
}

} // namespace

// Takes the smallest step whose majors lie at least kWndRulerMajorPixels apart, which relies on
// kRulerSteps rising. At a pixel size of 0.05, for example, step 1 spans 20 pixels and step 10
// spans 200.
double wndRulerMajorStep(double pixelSize)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(pixelSize > 0.0) || !std::isfinite(pixelSize))
        return 0.0;
    for (const double step : kRulerSteps)
        if (step / pixelSize >= kWndRulerMajorPixels)
            return step;
    // Even the largest step is too narrow: 0 tells wndRulerMarks to return no marks, and the ruler
    // is painted without a scale.
    return 0.0;
}

std::u16string wndRulerLabel(double value)
{
    return yqFormatReal(value, 3, true, false, u'f', u'.');
}

int32_t wndRulerPos(const WndRulerAxis& axis, double value)
{
    // The added half makes the truncation round to the nearest pixel for offsets from 0 up. With
    // reference 100, pixel size 0.5, direction 1 and base 1, value 110 gives 20.5, then 20, and
    // finally position 21.
    const double along = wndHeldTrunc(axis.direction * (value - axis.reference) / axis.pixelSize + 0.5);
    return wndHeldTrunc(along + axis.base);
}

std::vector<WndRulerMark> wndRulerMarks(const WndRulerAxis& axis)
{
    std::vector<WndRulerMark> marks;
    const double step = wndRulerMajorStep(axis.pixelSize);
    if (step == 0.0 || axis.length <= 0 || !std::isfinite(axis.first) || !std::isfinite(axis.last))
        return marks;
    // Rounding down puts the first major at or before the first visible value, also below zero: -3
    // with step 10 gives index -1, the major at -10.
    const double first = std::floor(axis.first / step);
    const double stepPixels = step / axis.pixelSize;
    // Bounds the loop by the ruler's length, however far away axis.last is: 400 pixels at 100 per
    // major allow 7 majors.
    const double most = std::floor(axis.length / stepPixels + kRulerMajorsSpare);
    for (double i = 0.0; i < most; i += 1.0) {
        const double major = first + i;
        // Multiplied afresh for each major rather than summed, so rounding errors do not build up
        // along the ruler.
        const double value = major * step;
        // One major past the end is kept, because the minors before it may still be visible. With
        // last 47 and step 10, 50 passes and 60 ends the loop.
        if (value > axis.last + step)
            break;
        RulerAddMark(marks, axis, WndRulerMarkKind::Major, value, true);
        // The interval before the first major lies wholly before the first visible value, so it
        // gets no minors.
        if (i > 0.0)
            RulerAddMinors(marks, axis, step, major);
    }
    return marks;
}

WndRulerSpec wndRulerSpecOf(const CBaseWnd& window, bool vertical)
{
    WndRulerSpec spec;
    spec.vertical = vertical;
    spec.border = window.border;
    spec.tabStrip = window.tabs != nullptr;
    spec.axis.pixelSize = window.View().pixelSize;
    if (!vertical) {
        spec.width = window.outerWidth - kWndRulerWidth;
        spec.height = kWndRulerWidth;
        spec.axis.first = window.View().visible.left;
        spec.axis.last = window.View().visible.right;
        spec.axis.reference = window.View().visible.left;
        spec.axis.direction = 1;
        spec.axis.base = window.border ? 1 : 0;
        spec.axis.length = spec.width;
        return spec;
    }
    spec.width = kWndRulerWidth;
    spec.height = window.outerHeight - (spec.tabStrip ? kWndTabStripHeight : 0);
    const bool hScroll = (window.windowStyle & kWndWsHScroll) != 0;
    // The ruler row level with the view's top edge, counted up from the bottom: height 600, view
    // height 560, a border and no scroll bar give 39. The sum is done in 64 bits so that it cannot
    // overflow.
    const int64_t row = int64_t{spec.height} - window.View().viewHeight - (hScroll ? kWndRulerHScrollHeight : 0) -
                        (window.border ? 1 : 0);
    spec.axis.first = window.View().visible.bottom;
    spec.axis.last = window.View().visible.top;
    // Drawing values grow upwards while rows grow downwards, so the scale is measured from the top
    // edge with direction -1.
    spec.axis.reference = window.View().visible.top;
    spec.axis.direction = -1;
    spec.axis.base = wndHeldTrunc(static_cast<double>(row));
    spec.axis.length = spec.height;
    spec.corner = baseState().cornerBitmap;
    return spec;
}

void wndPaintRuler(WndCanvas& canvas, const WndRulerSpec& spec)
{
    if (spec.width <= 0 || spec.height <= 0)
        return;
    const WndCanvasStateScope kept(canvas);
    canvas.FillRect({0, 0, spec.width, spec.height}, kWndRulerBackground);
    WndFontSpec font;
    font.height = -kWndRulerFontHeight;
    font.weight = kRulerFontWeight;
    // Escapement counts tenths of a degree, as in GDI, so the vertical ruler's labels read
    // upwards.
    font.escapement = spec.vertical ? kRulerVerticalEscapement : 0;
    font.face = u"Arial";
    canvas.SelectFont(canvas.MakeFont(font));
    canvas.SetTextColor(kWndRulerTextColour);
    canvas.SetBkTransparent(true);
    canvas.SetTextAlign(kWndTaRight | kWndTaTop);

    for (const WndRulerMark& mark : wndRulerMarks(spec.axis)) {
        switch (mark.kind) {
        case WndRulerMarkKind::Major:
            RulerLine(canvas, spec.vertical, mark.pos, kWndRulerInner, 0, kWndRulerTickColour);
            break;
        case WndRulerMarkKind::Minor:
            RulerLine(canvas, spec.vertical, mark.pos, kWndRulerInner, kWndRulerMinorEnd, kWndRulerTickColour);
            break;
        case WndRulerMarkKind::Fifth:
            RulerLine(canvas, spec.vertical, mark.pos, kWndRulerInner, kWndRulerFifthEnd, kWndRulerTickColour);
            break;
        case WndRulerMarkKind::Dot:
            RulerDot(canvas, spec.vertical, mark.pos, kWndRulerDotFirst);
            RulerDot(canvas, spec.vertical, mark.pos, kWndRulerDotSecond);
            break;
        }
        if (mark.label.empty())
            continue;
        // With right alignment the text ends at the point given: a horizontal label lies left of
        // its tick, a turned one below it.
        if (spec.vertical)
            canvas.PutText(0, mark.pos + 2, mark.label);
        else
            canvas.PutText(mark.pos - 1, 0, mark.label);
    }
    if (spec.border)
        RulerBorder(canvas, spec);
    RulerFinish(canvas, spec);
}

// Sides 0 and 1 get a top line and their outer edge, left or right; side 2 gets the right edge
// alone, and other values only the background.
void wndPaintFrameArea(WndCanvas& canvas, const WndPixelRect& area, int32_t side)
{
    canvas.FillRect(area, kWndRulerBackground);
    const int32_t right = area.right - 1;
    const int32_t bottom = area.bottom - 1;
    switch (side) {
    case 0:
        canvas.Line({right, area.top}, {area.left, area.top}, kWndRulerBorderColour, 1);
        canvas.Line({area.left, area.top}, {area.left, bottom}, kWndRulerBorderColour, 1);
        break;
    case 1:
        canvas.Line({area.left, area.top}, {right, area.top}, kWndRulerBorderColour, 1);
        canvas.Line({right, area.top}, {right, bottom}, kWndRulerBorderColour, 1);
        break;
    case 2:
        canvas.Line({right, area.top}, {right, bottom}, kWndRulerBorderColour, 1);
        break;
    default:
        break;
    }
}

void wndRulerCornerCursor(CBaseWnd& window, int32_t row)
{
    // Only the row is tested, so the caller must already know that the pointer is over the
    // vertical ruler's columns. Without a corner picture the cursor is left as it was.
    if (row < kWndRulerWidth && baseState().cornerBitmap)
        wndPlatform().ShowCursorShape(window.HandCursor());
}
