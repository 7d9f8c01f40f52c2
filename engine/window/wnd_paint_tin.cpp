// The terrain painter: triangles (outlined or shaded, numbers and slope arrows of the large ones),
// contours, points with their labels, and the boundary or, while a triangulation runs, its work
// triangles and fronts. Only what touches the visible rectangle is drawn.
#include "engine/window/wnd_paint_tin.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqprintf.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_overlay.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Edges count as touching: a box whose right side is exactly view.left still passes. Tops are
// compared with bottoms for y growing upwards, so both rectangles need bottom <= top. A NaN side
// fails its comparison and the box counts as outside.
bool Touches(const CGeRect& box, const CGeRect& view)
{
    return box.left <= view.right && box.right >= view.left && box.top >= view.bottom && box.bottom <= view.top;
}

// Unlike Touches, a point lying exactly on the border of the view is left out.
bool StrictlyInside(double x, double y, const CGeRect& view)
{
    return x > view.left && x < view.right && y > view.bottom && y < view.top;
}

std::shared_ptr<WndPen> Pen(WndCanvas& canvas, int32_t width, YqColour colour)
{
    return canvas.MakePen(WndPenSpec{kWndPsSolid, width, colour});
}

std::shared_ptr<WndBrush> Brush(WndCanvas& canvas, YqColour colour)
{
    return canvas.MakeBrush(WndBrushSpec{kWndBrushSolid, colour});
}

// Both ends are converted to pixels, and the line takes whatever pen is selected, so the caller
// selects it first.
void DrawSegment(ZvWindow& window, WndCanvas& canvas, const CGePoint& a, const CGePoint& b)
{
    const std::array<WndPixel, 2> line{window.DrwToPixel(a), window.DrwToPixel(b)};
    canvas.Polyline(line);
}

} // namespace

// Maps z linearly onto 0..65535, rounding to the nearest step. With lo 0 and hi 10, z = 5 gives
// 32767.5 + 0.5 = 32768, and z = 10 gives 65535.5, truncated to 65535.
uint16_t wndTinGrey(double z, double lo, double hi)
{
    // The negated test also catches NaN limits and the inverted infinite range left when no height
    // was gathered. The second test catches a span too large for a double.
    if (!(hi > lo) || !std::isfinite(hi - lo))
        return kWndTinGreyFlat;
    const double v = std::trunc((z - lo) / (hi - lo) * 65535.0 + 0.5);
    // Written as a negation so that NaN goes to 0 together with heights below lo.
    if (!(v >= 0.0))
        return 0;
    // Clamped before the cast, because converting a double outside the range of uint16_t is
    // undefined.
    return v >= 65536.0 ? uint16_t{0xFFFF} : static_cast<uint16_t>(v);
}

// One visit draws the outlines at once and collects copies of the triangles for the later passes.
// Shading has to wait because its grey range is known only after the last visible triangle.
// Numbers and then arrows follow, so they lie on top. The selected pen, brush and text settings
// are not put back here; PaintTin's state scope does that.
void wndTinTriangles(ZvWindow& window, WndCanvas& canvas, WndTerrainModel& model, const WndTinDisplay& display)
{
    const CGeRect& view = window.View().visible;
    const double pixel = window.View().pixelSize;
    const auto edgePen = Pen(canvas, 1, display.edge);
    const auto arrowPen = Pen(canvas, 1, display.arrow);
    const auto arrowBrush = Brush(canvas, display.arrow);
    canvas.SelectPen(edgePen);
    // The range starts inverted, so the first height sets both limits. A NaN height leaves them
    // alone, since std::min and std::max keep their first argument when the comparison fails.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    std::vector<WndTinPaintTriangle> shaded;
    std::vector<WndTinPaintTriangle> arrows;
    std::vector<WndTinPaintTriangle> numbered;
    model.VisitTriangles(
        [&](WndTinPaintTriangle& t, const std::vector<WndTinContour>&) {
            // Cleared before the visibility test, so a triangle outside the view ends up with no
            // marks.
            t.marks = 0;
            if (!Touches(t.extents, view))
                return;
            t.marks |= kWndTinMarkVisible;
            for (const double z : t.z) {
                lo = std::min(lo, z);
                hi = std::max(hi, z);
            }
            // The shorter side of the extents decides, so a long sliver is not large. At pixel
            // size 0.5, extents of 20 by 40 units give 20 / 0.5 = 40 pixels, above the limit of
            // 30; 10 by 40 gives 20 and fails. The pixel > 0.0 test guards the division.
            const double side = std::min(t.extents.right - t.extents.left, t.extents.top - t.extents.bottom);
            const bool large = pixel > 0.0 && side / pixel > kWndTinLargePixels;
            // Numbers and arrows depend on the triangles switch, while shading below works without
            // it. Shaded triangles get no outline.
            if (display.triangles) {
                if (!display.shaded) {
                    const std::array<WndPixel, 4> outline{window.DrwToPixel(t.corners[0]), window.DrwToPixel(t.corners[1]),
                                                          window.DrwToPixel(t.corners[2]), window.DrwToPixel(t.corners[0])};
                    canvas.Polyline(outline);
                }
                if (display.arrows && large) {
                    t.marks |= kWndTinMarkArrow;
                    // The mark is set before the copy is taken, so the copy carries it too.
                    arrows.push_back(t);
                }
                if (display.triNumbers && large)
                    numbered.push_back(t);
            }
            if (display.shaded)
                shaded.push_back(t);
        },
        false);

    // The range covers the visible triangles alone, so the grey of a given height can change when
    // the view moves. The list is empty when shading is off.
    for (const WndTinPaintTriangle& t : shaded) {
        canvas.GradientTriangle({window.DrwToPixel(t.corners[0]), window.DrwToPixel(t.corners[1]),
                                 window.DrwToPixel(t.corners[2])},
                                {wndTinGrey(t.z[0], lo, hi), wndTinGrey(t.z[1], lo, hi), wndTinGrey(t.z[2], lo, hi)});
    }
    // The numbers after the shading, which would cover them.
    canvas.SetTextColor(display.triNumber);
    canvas.SetTextAlign(kWndTaCenter | kWndTaBaseline);
    for (const WndTinPaintTriangle& t : numbered) {
        const WndPixel at = window.DrwToPixel(t.centroid);
        canvas.PutText(at.x, at.y, yqFormatPrintf(u"%d", {t.number}));
    }

    canvas.SelectPen(arrowPen);
    canvas.SelectBrush(arrowBrush);
    for (const WndTinPaintTriangle& t : arrows) {
        // The minus sign points the arrow downhill: a gradient of (0.1, 0) with factor 1 gives dx
        // = -0.1, towards smaller x. As the direction is normalised below, the size of the factor
        // has no effect on the drawn length, but a negative one would turn the arrow uphill.
        const double dx = -t.gradient.x * display.arrowFactor;
        const double dy = -t.gradient.y * display.arrowFactor;
        const double length = std::hypot(dx, dy);
        // A level triangle has no direction, and dividing by its zero length would spoil the end
        // point.
        if (!(length > 0.0) || !std::isfinite(length))
            continue;
        // Pixels times pixel size gives drawing units, so arrows keep their screen length at any
        // zoom: 24 pixels at pixel size 0.5 are 12 units.
        const double reach = kWndTinArrowPixels * pixel;
        const CGePoint end{t.centroid.x + dx / length * reach, t.centroid.y + dy / length * reach};
        DrawSegment(window, canvas, t.centroid, end);
        wndDrawArrowHead(window, canvas, std::atan2(dy, dx), kWndTinArrowHeadPixels * pixel, end);
    }
}

void wndTinContours(ZvWindow& window, WndCanvas& canvas, WndTerrainModel& model, const WndTinDisplay& display)
{
    const CGeRect& view = window.View().visible;
    const auto pen = Pen(canvas, 1, display.contour);
    const auto majorPen = Pen(canvas, 1, display.contourMajor);
    model.VisitTriangles(
        [&](WndTinPaintTriangle& t, const std::vector<WndTinContour>& contours) {
            // The test is on the triangle and not on each segment, so a segment may be passed to
            // the canvas although it lies outside the view itself.
            if (!Touches(t.extents, view))
                return;
            for (const WndTinContour& c : contours) {
                // Major and minor contours can alternate within a triangle, so the pen is chosen
                // per segment.
                canvas.SelectPen(c.major ? majorPen : pen);
                DrawSegment(window, canvas, c.a, c.b);
            }
        },
        true);
}

void wndTinPoints(ZvWindow& window, WndCanvas& canvas, const WndTerrainModel& model, const WndTinDisplay& display)
{
    const CGeRect& view = window.View().visible;
    // At pixel size 0.5 a point is one pixel without labels; at 0.2 it is a small square and may
    // carry labels.
    const bool dots = window.View().pixelSize > kWndTinDotPixelSize;
    const bool labels = display.names || display.numbers || display.heights;
    // Caches colours for this call, so the model is asked once for each colour index among the
    // points in view.
    std::map<uint32_t, YqColour> colours;
    model.VisitPoints([&](const WndTinPaintPoint& p) {
        if (!StrictlyInside(p.x, p.y, view))
            return;
        auto found = colours.find(p.colourIndex);
        if (found == colours.end())
            found = colours.emplace(p.colourIndex, model.GetPointColor(p.colourIndex)).first;
        const YqColour colour = found->second;
        const WndPixel at = window.DrwToPixel(p.x, p.y);
        if (dots) {
            canvas.SetPixel(at.x, at.y, colour);
            return;
        }
        canvas.FillRect({at.x - 1, at.y - 1, at.x + 2, at.y + 2}, colour);
        if (!labels)
            return;
        canvas.SetTextColor(colour);
        // The three labels hang on different sides of the point so they can be shown together: the
        // name ends to its left, the number starts to its right and the height is centred below.
        if (display.names && !p.name.empty()) {
            canvas.SetTextAlign(kWndTaRight | kWndTaBottom);
            canvas.PutText(at.x - 5, at.y + 1, p.name);
        }
        if (display.numbers) {
            canvas.SetTextAlign(kWndTaLeft | kWndTaBottom);
            canvas.PutText(at.x + 4, at.y - 1, yqFormatPrintf(u"%d", {p.number}));
        }
        if (display.heights) {
            canvas.SetTextAlign(kWndTaCenter | kWndTaTop);
            canvas.PutText(at.x, at.y + 3, yqFormatRealTrim(p.z, 3));
        }
    });
}

// Draws the ring first and then the vertex boxes over it. The ring itself is not tested against
// the view here, but the boxes and numbers are.
void wndTinBoundary(ZvWindow& window, WndCanvas& canvas, const WndTerrainModel& model, const WndTinDisplay& display)
{
    const std::vector<CGePoint> ring = model.BoundaryRing();
    if (ring.empty())
        return;
    canvas.SelectPen(Pen(canvas, 2, display.bndLine));
    wndDrawPtbuf(window, canvas, std::span<const CGePoint>(ring), true);
    canvas.SelectPen(Pen(canvas, 1, display.bndVertex));
    canvas.SetTextColor(display.bndLine);
    canvas.SetTextAlign(kWndTaLeft | kWndTaTop);
    const CGeRect& view = window.View().visible;
    // Numbers are zero-based positions in the ring; vertices skipped as out of view still count,
    // so a number does not depend on the view.
    for (size_t i = 0; i < ring.size(); ++i) {
        if (!StrictlyInside(ring[i].x, ring[i].y, view))
            continue;
        const WndPixel at = window.DrwToPixel(ring[i]);
        canvas.FrameRect({at.x - 2, at.y - 2, at.x + 3, at.y + 3}, display.bndVertex, false);
        canvas.SetPixel(at.x, at.y, 0);
        if (display.bndNumbers)
            canvas.PutText(at.x + 3, at.y, yqFormatPrintf(u"%d", {static_cast<int32_t>(i)}));
    }
}

// Each triangle holds three indices into run.points. One bad index drops the whole triangle: with
// 10 points, valid indices are 0 to 9.
void wndTinWorkTriangles(ZvWindow& window, WndCanvas& canvas, const WndTinRun& run, const WndTinDisplay& display)
{
    const CGeRect& view = window.View().visible;
    canvas.SelectPen(Pen(canvas, 1, display.workEdge));
    canvas.SelectBrush(Brush(canvas, display.workFill));
    for (const auto& tri : run.triangles) {
        std::array<CGePoint, 3> c{};
        bool valid = true;
        for (size_t k = 0; k < 3; ++k) {
            const auto index = static_cast<size_t>(tri[k]);
            if (tri[k] < 0 || index >= run.points.size()) {
                valid = false;
                break;
            }
            c[k] = run.points[index];
        }
        if (!valid)
            continue;
        // CGeRect takes its sides in the order left, bottom, right, top.
        const CGeRect box{std::min({c[0].x, c[1].x, c[2].x}), std::min({c[0].y, c[1].y, c[2].y}),
                          std::max({c[0].x, c[1].x, c[2].x}), std::max({c[0].y, c[1].y, c[2].y})};
        if (!Touches(box, view))
            continue;
        const std::array<WndPixel, 3> polygon{window.DrwToPixel(c[0]), window.DrwToPixel(c[1]), window.DrwToPixel(c[2])};
        canvas.Polygon(polygon);
    }
}

// Draws each front as a line from its first point to its second, with an arrow head at the second
// if the line is long enough. The first entry of the list gets its own colour and a wider pen.
void wndTinFronts(ZvWindow& window, WndCanvas& canvas, const WndTinRun& run, const WndTinDisplay& display)
{
    const CGeRect& view = window.View().visible;
    const auto leadPen = Pen(canvas, 3, display.frontLead);
    const auto leadBrush = Brush(canvas, display.frontLead);
    const auto otherPen = Pen(canvas, 1, display.frontOther);
    const auto otherBrush = Brush(canvas, display.frontOther);
    bool first = true;
    for (const auto& front : run.fronts) {
        const bool lead = first;
        // Cleared before the checks that may skip this front; otherwise the second front would be
        // painted as the lead whenever the first was invalid or out of view.
        first = false;
        if (front[0] < 0 || front[1] < 0 || static_cast<size_t>(front[0]) >= run.points.size() ||
            static_cast<size_t>(front[1]) >= run.points.size())
            continue;
        const CGePoint& a = run.points[static_cast<size_t>(front[0])];
        const CGePoint& b = run.points[static_cast<size_t>(front[1])];
        const CGeRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (!Touches(box, view))
            continue;
        canvas.SelectPen(lead ? leadPen : otherPen);
        canvas.SelectBrush(lead ? leadBrush : otherBrush);
        const WndPixel pa = window.DrwToPixel(a);
        const WndPixel pb = window.DrwToPixel(b);
        const std::array<WndPixel, 2> line{pa, pb};
        canvas.Polyline(line);
        // Worked out in pixels, so the head has the same size at any zoom.
        const double dx = pb.x - pa.x;
        const double dy = pb.y - pa.y;
        const double length = std::hypot(dx, dy);
        // The limit is 2.5 * 15 = 37.5 pixels; shorter fronts stay plain lines. It also keeps a
        // zero length out of the divisions below.
        if (!(length > kWndTinFrontHeadMin))
            continue;
        const double ux = dx / length;
        const double uy = dy / length;
        // The base of the head lies 15 pixels back from the tip, and its corners 3.75 to either
        // side along the normal (-uy, ux). From (0, 0) to (50, 0) the base is (35, 0) and the head
        // is (35, 4), (35, -4), (50, 0).
        const double bx = pb.x - ux * kWndTinFrontHeadPixels;
        const double by = pb.y - uy * kWndTinFrontHeadPixels;
        const std::array<WndPixel, 3> head{
            WndPixel{static_cast<int32_t>(std::lround(bx - uy * kWndTinFrontHeadSide)),
                     static_cast<int32_t>(std::lround(by + ux * kWndTinFrontHeadSide))},
            WndPixel{static_cast<int32_t>(std::lround(bx + uy * kWndTinFrontHeadSide)),
                     static_cast<int32_t>(std::lround(by - ux * kWndTinFrontHeadSide))},
            pb};
        canvas.Polygon(head);
    }
}

// The order of the calls is the stacking order: triangles, contours, points, then the run or the
// boundary.
void ZvWindow::PaintTin(WndTerrainModel& model, WndCanvas& canvas)
{
    if (!wndTerrainValid(&model))
        return;
    // The part painters leave their own pens, brushes and text settings selected; this scope puts
    // the canvas back on return.
    const WndCanvasStateScope keep(canvas);
    canvas.SetBkTransparent(true);
    canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
    const WndTinDisplay display = model.Display();
    if (display.triangles || display.shaded)
        wndTinTriangles(*this, canvas, model, display);
    // Without a height range there are no contours to draw.
    if (display.contours && display.zmax > display.zmin)
        wndTinContours(*this, canvas, model, display);
    if (display.points)
        wndTinPoints(*this, canvas, model, display);
    // Both the running triangulation and the boundary need a build state above 2.
    if (display.buildState <= 2)
        return;
    const WndTinRun run = model.RunUnderWay();
    // The boundary is held back while a run is under way, even if its switch is on.
    if (run.running) {
        wndTinWorkTriangles(*this, canvas, run, display);
        wndTinFronts(*this, canvas, run, display);
        wndDrawCaptionBox(canvas, *this, 3, 3, true,
                          yqLangFormat(u"TIN_GENERATED", {u"di", u"di"},
                                       {static_cast<int32_t>(run.triangles.size()),
                                          static_cast<int32_t>(run.fronts.size())}));
    } else if (display.boundary) {
        wndTinBoundary(*this, canvas, model, display);
    }
}
