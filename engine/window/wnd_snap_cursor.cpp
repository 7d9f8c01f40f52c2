// The cursor overlay of snapping: the host's cursor event, the aperture box, the object-snap
// marker at the last snap point and the polar tracking line; and the shapes they are drawn with.
#include "engine/window/wnd_snap_draw.h"

#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Circles are drawn as closed polygons with this many sides, one vertex every 22.5 degrees.
constexpr int32_t kCursorCircleSteps = 16;
constexpr double kCursorNodeRadius = 0.9;
constexpr int32_t kCursorDotStep = 7;
// The aperture's corner marks reach this far beyond the corner: across, then up or down.
constexpr int32_t kCursorAperAcross = 2;
constexpr int32_t kCursorAperAlong = 3;
// The insertion marker: two overlapping squares as one outline, in units of the half size.
constexpr std::array<std::array<double, 2>, 9> kCursorInsertOutline{{{-1.0, -1.0},
                                                                      {0.2, -1.0},
                                                                      {0.2, -0.2},
                                                                      {1.0, -0.2},
                                                                      {1.0, 1.0},
                                                                      {-0.2, 1.0},
                                                                      {-0.2, 0.2},
                                                                      {-1.0, 0.2},
                                                                      {-1.0, -1.0}}};

// Halves round away from zero, so offsets on both sides of a centre stay symmetric: 2.5 gives 3
// and -2.5 gives -3.
int32_t CursorRound(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

void CursorCircle(WndCanvas& canvas, const WndPixel& at, double radius)
{
    // One point more than there are steps: the last one, at the full turn, falls on the first
    // again and closes the outline.
    std::array<WndPixel, kCursorCircleSteps + 1> points{};
    for (int32_t k = 0; k <= kCursorCircleSteps; ++k) {
        const double a = k * 2.0 * std::numbers::pi / kCursorCircleSteps;
        points[static_cast<size_t>(k)] = {at.x + CursorRound(radius * std::cos(a)),
                                          at.y + CursorRound(radius * std::sin(a))};
    }
    canvas.Polyline(points);
}

// Lets a shape be written as a list of points at the call. The span only views the list's array,
// which lives until the caller's whole call expression ends.
void CursorLines(WndCanvas& canvas, std::initializer_list<WndPixel> points)
{
    canvas.Polyline(std::span<const WndPixel>(points.begin(), points.size()));
}

// A plus of five pixels, set one by one, so its colour and size do not depend on the selected pen.
void CursorDot(WndCanvas& canvas, const WndPixel& at, YqColour colour)
{
    canvas.SetPixel(at.x, at.y, colour);
    canvas.SetPixel(at.x - 1, at.y, colour);
    canvas.SetPixel(at.x + 1, at.y, colour);
    canvas.SetPixel(at.x, at.y - 1, colour);
    canvas.SetPixel(at.x, at.y + 1, colour);
}

// The right and bottom edges are exclusive: with origin 0 and width 800, x from 0 to 799 is
// inside. The sums are made in 64 bits so that origin plus size cannot overflow.
bool CursorInClient(const CBaseWnd& window, int32_t x, int32_t y)
{
    const int64_t left = window.View().originX;
    const int64_t top = window.View().originY;
    return x >= left && x < left + int64_t{window.View().viewWidth} && y >= top &&
           y < top + int64_t{window.View().viewHeight};
}

// The host's cursor event, the canvas its paint target meanwhile; its return code.
int32_t CursorFireEvent(ZvWindow& window, WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel)
{
    ZvEventFiring firing(kEventDrawCursor);
    // An inactive firing answers 0, which DrawCursor takes as leave to draw its own overlay.
    if (!firing.Active())
        return 0;
    ZvEventPayload& p = firing.Payload();
    p.window = window.Handle();
    if (window.Block()) {
        p.block = window.Block()->Handle();
        p.drawing = window.Block()->Drawing().Handle();
    }
    // The payload carries handles as integers, so the native context goes through uintptr_t on its
    // way there.
    p.deviceContext = static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(canvas.NativeDc()));
    p.reals[0] = point.x;
    p.reals[1] = point.y;
    p.ints[0] = pixel.x;
    p.ints[1] = pixel.y;
    // It must be a named object: it then lives until Fire has returned, while an unnamed temporary
    // would end before the event is sent.
    const WndHostPaintScope painting(window, canvas);
    return firing.Fire();
}

} // namespace

// Pixel y grows downwards, so y - h is a shape's upper edge and y + h its lower one. The outlines
// are open polylines, and the closed ones repeat their first point at the end.
void wndDrawSnapMarker(const WndPixel& at, WndCanvas& canvas, int32_t kind, int32_t size, YqColour colour, bool black)
{
    // Taken before the pen is selected, so that the change of pen stays inside this function on
    // every path, the early return for an unknown kind included.
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, black ? 1 : 2, black ? YqColour{0} : colour}));
    const int32_t x = at.x;
    const int32_t y = at.y;
    const int32_t h = size;
    bool dot = false;
    switch (kind) {
    case kOsnapNode:
        // The circle is a little smaller than the cross, whose arms stick out of it: at size 6 the
        // radius is 5.4, so the circle reaches 5 pixels along the axes and the cross 6.
        CursorCircle(canvas, at, kCursorNodeRadius * h);
        CursorLines(canvas, {{x - h, y - h}, {x + h, y + h}});
        CursorLines(canvas, {{x - h, y + h}, {x + h, y - h}});
        break;
    case kOsnapEndpoint:
        CursorLines(canvas, {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}, {x - h, y - h}});
        dot = true;
        break;
    case kOsnapMidpoint:
        // A triangle with its tip up: at (100, 100) with size 6 it runs (94, 106), (106, 106),
        // (100, 94) and back.
        CursorLines(canvas, {{x - h, y + h}, {x + h, y + h}, {x, y - h}, {x - h, y + h}});
        dot = true;
        break;
    case kOsnapCenter:
        CursorCircle(canvas, at, h);
        dot = true;
        break;
    case kOsnapNearest:
        // An hourglass in one stroke: the upper edge, a diagonal, the lower edge, and the other
        // diagonal back through the centre.
        CursorLines(canvas, {{x - h, y - h}, {x + h, y - h}, {x - h, y + h}, {x + h, y + h}, {x - h, y - h}});
        break;
    case kOsnapInter:
        CursorLines(canvas, {{x - h, y - h}, {x + h, y + h}});
        CursorLines(canvas, {{x - h, y + h}, {x + h, y - h}});
        break;
    case kOsnapPerpend:
        // An open right angle with its corner at the lower left; the second stroke adds the small
        // square in it, whose free corner is the snap point itself.
        CursorLines(canvas, {{x - h, y - h}, {x - h, y + h}, {x + h, y + h}});
        CursorLines(canvas, {{x - h, y}, {x, y}, {x, y + h}});
        break;
    case kOsnapTangent:
        CursorCircle(canvas, at, h);
        // The line touches the circle at its top, at y - h.
        CursorLines(canvas, {{x - h, y - h}, {x + h, y - h}});
        dot = true;
        break;
    case kOsnapQuadrant:
        CursorLines(canvas, {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}, {x, y - h}});
        dot = true;
        break;
    case kOsnapInsert: {
        std::array<WndPixel, kCursorInsertOutline.size()> points{};
        // The outline table has y growing upwards, so y is subtracted here. At size 6 the corner
        // (0.2, -0.2) rounds to one pixel right of the point and one below it.
        for (size_t k = 0; k < points.size(); ++k)
            points[k] = {x + CursorRound(kCursorInsertOutline[k][0] * h), y - CursorRound(kCursorInsertOutline[k][1] * h)};
        canvas.Polyline(points);
        break;
    }
    default:
        return;
    }
    if (dot && !black)
        CursorDot(canvas, at, colour);
}

// Draws in whatever pen is selected on the canvas. The signs sx and sy point outwards from the
// centre: with half 8 at (100, 100) the lower right mark runs from (110, 108) over the corner
// (108, 108) to (108, 111).
void wndDrawAperture(const WndPixel& at, WndCanvas& canvas, int32_t half)
{
    for (const int32_t sx : {-1, 1}) {
        for (const int32_t sy : {-1, 1}) {
            const WndPixel corner{at.x + sx * half, at.y + sy * half};
            CursorLines(canvas, {{corner.x + sx * kCursorAperAcross, corner.y},
                                 corner,
                                 {corner.x, corner.y + sy * kCursorAperAlong}});
        }
    }
}

// The dots are counted from the first point even where they fall outside the client area, so
// clipping never shifts the pattern. From (0, 0) to (20, 0) the loop sets x = 0, 7 and 14, and the
// end adds 20.
void wndDrawDottedPixels(const CBaseWnd& window, WndCanvas& canvas, const WndPixel& from, const WndPixel& to,
                         YqColour colour)
{
    // Widened to double before subtracting, so that points far apart cannot overflow the integer
    // difference.
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double length = std::hypot(dx, dy);
    const auto dots = static_cast<int64_t>(std::floor(length / kCursorDotStep));
    for (int64_t k = 0; k <= dots; ++k) {
        // With both points equal the length is 0 and only k = 0 runs; the test keeps it from
        // dividing by zero.
        const double t = length > 0.0 ? static_cast<double>(k * kCursorDotStep) / length : 0.0;
        const int32_t x = from.x + CursorRound(t * dx);
        const int32_t y = from.y + CursorRound(t * dy);
        if (CursorInClient(window, x, y))
            canvas.SetPixel(x, y, colour);
    }
    // The last dot of the loop may fall short of the end by almost a whole step, so the end is set
    // by itself.
    if (CursorInClient(window, to.x, to.y))
        canvas.SetPixel(to.x, to.y, colour);
}

void wndDrawDottedSegment(const CBaseWnd& window, WndCanvas& canvas, const CGePoint& from, const CGePoint& to,
                          YqColour colour)
{
    // Converting to pixels first keeps the dots equally far apart on the screen at any zoom.
    wndDrawDottedPixels(window, canvas, window.DrwToPixel(from), window.DrwToPixel(to), colour);
}

void wndDrawTrackLine(const CBaseWnd& window, WndCanvas& canvas, const CGePoint& base, const CGePoint& tracked,
                      YqColour colour)
{
    const double dx = tracked.x - base.x;
    const double dy = tracked.y - base.y;
    const double length = std::hypot(dx, dy);
    // Equal points give no direction and would divide by zero below. Written as a negated
    // comparison, the test also turns away a length that is not a number.
    if (!(length > 0.0))
        return;
    const double diagonal = std::hypot(window.View().visible.right - window.View().visible.left,
                                       window.View().visible.top - window.View().visible.bottom);
    // No two points of the visible rectangle are further apart than its diagonal, so from a
    // tracked point inside it the line reaches the edge or passes it. With base (0, 0), tracked
    // (3, 4) and diagonal 10 the end is (9, 12).
    const CGePoint beyond{tracked.x + dx / length * diagonal, tracked.y + dy / length * diagonal};
    wndDrawDottedSegment(window, canvas, base, beyond, colour);
}

bool ZvWindow::DrawCursor(WndCanvas& canvas, YqColour colour, const CGePoint& point, const WndPixel& pixel,
                          CBaseCmd* command, bool full)
{
    // The taken active viewport's handle drag comes first, in both calls; the needle-entity
    // mode's marks once, in the first. The preview draws in the pen the caller selected.
    if (takenVport)
        DrawActiveViewportDrag(pixel, canvas);
    if (!full) {
        if (block && needle.mode && wndHooks().needleCursor)
            wndHooks().needleCursor(*this, canvas, point, pixel, colour);
        return false;
    }
    // A host that answers with anything but 0 replaces the whole overlay: aperture, marker and
    // tracking line are all skipped, and the drawn snap pixel and kind keep their former values.
    if (CursorFireEvent(*this, canvas, point, pixel) != 0)
        return true;
    const WndState& state = wndState();
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, colour}));
    // Without a command the snap's own state decides; a running command must also allow snapping.
    if (activeOsnap->IsActive() && (!command || command->osnapAllowed)) {
        if (state.osnapAperShown)
            wndDrawAperture(pixel, canvas, state.osnapAperSize);
        // FindOsnap sets the kind to 0 at the start of each search and fills it only on success,
        // so an old snap leaves no marker after a failed search. The marker sits at the snap
        // point, not at the cursor, and its pixel is worked out anew from the current view.
        if (state.osnapMarkShown && lastSnapKind != 0) {
            drawnSnapPixel = DrwToPixel(lastSnap);
            drawnSnapKind = lastSnapKind;
            wndDrawSnapMarker(drawnSnapPixel, canvas, lastSnapKind, state.osnapMarkSize, state.osnapMarkColour, false);
        }
    }
    CGePoint base;
    CGePoint tracked;
    // PolarTrack stores the base and the point it settled on when one of its rays takes the
    // cursor; they are fetched from there.
    if (activePtrack->on && activePtrack->GetTrackLine(base, tracked)) {
        wndDrawTrackLine(*this, canvas, base, tracked, colour);
        activePtrack->SetTrackLine();
    }
    return true;
}
