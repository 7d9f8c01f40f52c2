// Walking a prepared linetype pattern along a polyline.
#include "engine/window/wnd_ltpattern.h"

#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Lays dashes, gaps, dots and shape strokes along a polyline. Once the elements are filled, Finish
// must run, because VisibleSpan widens the view by the reach it measures. Start then sets the
// point, scale and phase, and each LaySegment call carries last, current and remaining over to the
// next segment. Without a canvas, dots and dashes go to the emulator hooks and shapes are dropped.
constexpr double kLtWalkInf = std::numeric_limits<double>::infinity();
// Dots reach one pixel right and down of their point; the view test allows two.
constexpr double kLtWalkMarginPixels = 2.0;
} // namespace

// Goes through the whole array, not just the first count entries, so no stroke of a longer former
// pattern stays behind. The walk's position and scale are left for Start to set.
void ZvLtPattern::Clear()
{
    for (ZvLtPatElem& e : elements) {
        e.kind = kLtPatDot;
        e.length = 0.0;
        FreeShapePoints(e);
    }
    count = 0;
    total = 0.0;
    shapeReach = 0.0;
}

bool ZvLtPattern::SetShapePoints(ZvLtPatElem& element, size_t pointCount)
{
    element.points.assign(pointCount, CGePoint{});
    return true;
}

void ZvLtPattern::FreeShapePoints(ZvLtPatElem& element)
{
    element.points.clear();
    // Clearing alone keeps the capacity; this asks for the memory to be given back.
    element.points.shrink_to_fit();
}

void ZvLtPattern::Finish()
{
    total = 0.0;
    shapeReach = 0.0;
    // Keeps a count outside 0 to 15 from indexing past the array.
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(kLtPatternElemMax)));
    for (size_t i = 0; i < n; ++i) {
        total += elements[i].length;
        for (const CGePoint& p : elements[i].points) {
            const double reach = std::hypot(p.x, p.y);
            // An infinite reach would make the view margin infinite, and VisibleSpan would then
            // give up clipping.
            if (reach > shapeReach && std::isfinite(reach))
                shapeReach = reach;
        }
    }
}

// Adds up the scaled lengths: at scale 2, a dash of 3, a gap of 1 and a dot give 8. LaySegment
// divides by the result and its loop advances only by these lengths, so 0 must send it to the
// solid line.
double ZvLtPattern::Period() const
{
    if (count <= 0 || count > static_cast<int32_t>(kLtPatternElemMax) || !(scale > 0.0))
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        const double step = scale * elements[i].length;
        if (std::isnan(step))
            return 0.0;
        // A negative length is walked as none, as the walk does.
        if (step > 0.0)
            sum += step;
    }
    return std::isfinite(sum) && sum > 0.0 ? sum : 0.0;
}

bool ZvLtPattern::CanAdvance() const
{
    return Period() > 0.0;
}

// Puts the walk at the beginning of element 0. Calling it between the segments of one polyline
// would restart the pattern at that vertex.
void ZvLtPattern::Start(const CGePoint& point, double walkScale)
{
    last = point;
    scale = walkScale;
    current = 0;
    remaining = count > 0 ? scale * elements[0].length : 0.0;
}

void ZvLtPattern::VisibleSpan(const WndCanvas* canvas, const ZvWindow& window, double ux, double uy, double length,
                              double& from, double& to) const
{
    from = -kLtWalkInf;
    to = kLtWalkInf;
    if (!canvas)
        return;
    const double px = window.View().pixelSize;
    const double margin = kLtWalkMarginPixels * px + shapeReach * std::fabs(scale);
    // The view: its pixels start at the origin, where the drawing shows its left and top.
    const double x0 = window.View().left - margin;
    const double x1 = window.View().left + static_cast<double>(window.View().viewWidth) * px + margin;
    const double y0 = window.View().top - static_cast<double>(window.View().viewHeight) * px - margin;
    const double y1 = window.View().top + margin;
    // With no usable view the span stays unbounded, so the segment is walked without clipping.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) || !std::isfinite(margin))
        return;
    double lo = -kLtWalkInf;
    double hi = kLtWalkInf;
    bool missed = false;
    // Narrows lo and hi to the distances where one coordinate lies between a and b: start 0, u 0.5
    // and bounds 10 and 20 give 20 to 40. A segment parallel to the bounds would divide by 0, so
    // it is only tested for lying outside them.
    const auto slab = [&](double start, double u, double a, double b) {
        if (u == 0.0) {
            missed = missed || start < a || start > b;
            return;
        }
        double t1 = (a - start) / u;
        double t2 = (b - start) / u;
        if (t1 > t2)
            std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
    };
    slab(last.x, ux, x0, x1);
    slab(last.y, uy, y0, y1);
    if (missed || !(lo <= hi) || hi < 0.0 || lo > length) {
        // A reversed infinite span matches no piece, so LaySegment draws nothing but still moves
        // the phase on.
        from = kLtWalkInf;
        to = -kLtWalkInf;
        return;
    }
    from = lo;
    to = hi;
}

void ZvLtPattern::LaySegment(WndCanvas* canvas, ZvWindow& window, const CGePoint& end, bool final)
{
    const double dx = end.x - last.x;
    const double dy = end.y - last.y;
    const double length = std::hypot(dx, dy);
    // last stays where it is, so a run of tiny segments adds up until the distance from it reaches
    // the minimum.
    if (!(length >= kLtPatMinSegment))
        return;
    const double period = Period();
    // The negated comparisons also catch NaN. current and remaining are not touched, so the next
    // segment goes on from the same phase.
    if (!(period > 0.0) || !std::isfinite(length) || !(length / period <= kLtPatPeriodsPrecise)) {
        DrawDash(canvas, window, last, end);
        last = end;
        return;
    }
    if (current < 0 || current >= count)
        current = 0;
    const double angle = std::atan2(dy, dx);
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    const double ux = dx / length;
    const double uy = dy / length;

    // Distances along the segment: the walk draws only what lies between from and to, and skips
    // whole periods before and after that stretch, which leaves the phase as it was.
    double from = 0.0;
    double to = 0.0;
    VisibleSpan(canvas, window, ux, uy, length, from, to);
    const double shown = std::min(to, length) - std::max(from, 0.0);
    // The solid line replaces the pieces; the emptied span then lets the loop run only to bring
    // the phase to the segment's end.
    if (shown / period > kLtPatWalkPeriodsMax) {
        DrawDash(canvas, window, last, end);
        from = kLtWalkInf;
        to = -kLtWalkInf;
    }
    const CGePoint start = last;
    const auto at = [&](double s) { return CGePoint{start.x + s * ux, start.y + s * uy}; };

    double along = 0.0;
    bool endHit = false;
    for (;;) {
        const double target = along < from ? std::min(from, length) : (along > to ? length : along);
        // Stops at least one period short of the target: with period 10, along 0 and from 95, skip
        // is 8 and the walk resumes at 80. Whole periods leave current and remaining valid.
        const double skip = std::floor((target - along) / period) - 1.0;
        if (skip >= 1.0)
            along += skip * period;
        const CGePoint pieceStart = at(along);
        double pieceTo = along;
        // Dots and shapes have no length, so they are drawn in place and the walk moves to the
        // next element without advancing.
        if (remaining > 0.0) {
            pieceTo = along + remaining;
            if (pieceTo > length) {
                endHit = true;
                // Carries the rest of the element past the vertex: at 7 with 5 remaining on a
                // segment of 10, 3 are laid here and 2 are left for the next segment.
                remaining = pieceTo - length;
                pieceTo = length;
            }
        }
        // Uses the given vertex itself, so rounding in at() cannot open a small break between
        // segments.
        const CGePoint pieceEnd = endHit ? end : at(pieceTo);
        if (pieceTo >= from && along <= to) {
            const ZvLtPatElem& element = elements[static_cast<size_t>(current)];
            switch (element.kind) {
            case kLtPatDot:
                DrawDot(canvas, window, pieceStart);
                break;
            case kLtPatGap:
                // A gap running into the closing vertex would leave the figure open, so it is
                // filled with a dot if the pattern begins with one, otherwise with a dash.
                if (endHit && final) {
                    if (elements[0].kind == kLtPatDot)
                        DrawDot(canvas, window, pieceStart);
                    else
                        DrawDash(canvas, window, pieceStart, end);
                }
                break;
            case kLtPatDash:
                DrawDash(canvas, window, pieceStart, pieceEnd);
                break;
            default:
                DrawShape(canvas, window, element, pieceStart, sine, cosine);
                break;
            }
        }
        if (endHit)
            break;
        current = current + 1 < count ? current + 1 : 0;
        remaining = scale * elements[static_cast<size_t>(current)].length;
        along = pieceTo;
    }
    last = end;
}

void ZvLtPattern::DrawDot(WndCanvas* canvas, ZvWindow& window, const CGePoint& at)
{
    if (!canvas) {
        if (wndHooks().emulatorPoint)
            wndHooks().emulatorPoint(window.emuPath, at);
        return;
    }
    wndDrawDot(window, *canvas, at.x, at.y);
}

void ZvLtPattern::DrawDash(WndCanvas* canvas, ZvWindow& window, const CGePoint& from, const CGePoint& to)
{
    if (!canvas) {
        if (wndHooks().emulatorSegment)
            wndHooks().emulatorSegment(window.emuPath, from, to);
        return;
    }
    wndDrawLine(window, *canvas, from, to);
}

// Turns the stroke to the segment's direction and scales it: at scale 2 on a segment pointing
// straight up, the point (3, 0) lands 6 above the origin. A stroke longer than the pixel buffer
// loses its tail.
void ZvLtPattern::DrawShape(WndCanvas* canvas, ZvWindow& window, const ZvLtPatElem& element, const CGePoint& origin,
                            double sine, double cosine)
{
    if (!canvas || element.points.size() < 2)
        return;
    auto& buffer = canvas->Scratch().pointBuffer;
    const size_t n = std::min(element.points.size(), static_cast<size_t>(kWndPointBufferMax));
    const double c = cosine * scale;
    const double s = sine * scale;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& p = element.points[i];
        buffer[i] = window.DrwToPixel(origin.x + c * p.x - s * p.y, origin.y + s * p.x + c * p.y);
    }
    canvas->Polyline(std::span<const WndPixel>(buffer.data(), n));
}
