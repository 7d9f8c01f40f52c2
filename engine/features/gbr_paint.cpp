// Painting the Gerber images under the drawing: cached bitmaps while the view is coarser than
// their dot size, else every visible shape as closed figures filled by the even-odd rule, with
// the polarity of its level.
#include "engine/base/progressbox.h"
#include "engine/features/gbr_layers.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace {

constexpr double kFigurePi = std::numbers::pi;

// More sides for larger radii keep the polygon close to the circle. At a radius of 50 pixels, 16
// sides leave the true curve by about 0.96 pixel at most; at 100 pixels, 32 sides leave it by
// about 0.48.
int32_t CircleSegments(double pixels)
{
    if (pixels <= 10.0)
        return 8;
    if (pixels <= 50.0)
        return 16;
    if (pixels <= 100.0)
        return 32;
    if (pixels <= 200.0)
        return 64;
    if (pixels <= 500.0)
        return 128;
    return 256;
}

// The count depends on the radius alone; AddArc spreads it over whatever sweep the arc has, so a
// short arc gets finer steps than a long one.
int32_t ArcSegments(double pixels)
{
    if (pixels <= 50.0)
        return 16;
    if (pixels <= 100.0)
        return 32;
    if (pixels <= 200.0)
        return 64;
    if (pixels <= 400.0)
        return 128;
    return 256;
}

// Collects one figure in window pixels.
class FigureBuilder {
public:
    // The pixel size is read once here, so the window's view must not change while a builder is in
    // use.
    explicit FigureBuilder(const ZvWindow& shown) : window(shown), pixelSize(shown.View().pixelSize) {}

    // Neighbouring points that fall on the same pixel are merged, which keeps small shapes short.
    // The limit is one below kGbrFigurePointsMax because Flush appends the closing point: 16349
    // collected points plus one make 16350.
    void Add(double x, double y)
    {
        const WndPixel p = window.DrwToPixel(x, y);
        if (!points.empty() && points.back() == p)
            return;
        if (points.size() < kGbrFigurePointsMax - 1)
            points.push_back(p);
    }

    // The loop stops before the full turn, since Flush repeats the first point to close the
    // circle.
    void AddCircle(const CGePoint& c, double r)
    {
        const int32_t n = CircleSegments(r / pixelSize);
        for (int32_t k = 0; k < n; ++k)
            Add(c.x + r * std::cos(2.0 * kFigurePi * k / n), c.y + r * std::sin(2.0 * kFigurePi * k / n));
    }

    // Adds the arc from a through m to b. The centre is that of the circle through the three
    // points, and the middle point decides which way round the arc runs.
    void AddArc(const CGePoint& a, const CGePoint& m, const CGePoint& b)
    {
        // Four times the signed area of the triangle a, m, b. It is zero when the points lie on
        // one line; the radius then stays 0 and the branch below joins them with straight
        // segments.
        const double d = 2.0 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
        const double r = [&] {
            if (d == 0.0)
                return 0.0;
            const double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
            centre = {(a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d,
                      (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d};
            return geDistance(centre, a);
        }();
        // An arc of 6 pixels radius or less looks the same as its three points. The negated test
        // also catches a NaN radius, and an infinite one is refused separately.
        if (!(r / pixelSize > 6.0) || !std::isfinite(r)) {
            Add(a.x, a.y);
            Add(m.x, m.y);
            Add(b.x, b.y);
            return;
        }
        // Both angles are measured counter-clockwise from the start point. With a at 0, m at 90
        // and b at 180 degrees the sweep is +180; with m at 270 degrees the middle lies beyond the
        // end, so the sweep becomes 180 - 360 = -180.
        const double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
        double ccwToEnd = std::atan2(b.y - centre.y, b.x - centre.x) - a0;
        double ccwToMid = std::atan2(m.y - centre.y, m.x - centre.x) - a0;
        while (ccwToEnd <= 0.0)
            ccwToEnd += 2.0 * kFigurePi;
        while (ccwToMid < 0.0)
            ccwToMid += 2.0 * kFigurePi;
        // The sweep that passes the middle point.
        const double sweep = ccwToMid < ccwToEnd ? ccwToEnd : ccwToEnd - 2.0 * kFigurePi;
        const int32_t n = ArcSegments(r / pixelSize);
        // Both ends are included, so the arc joins the items before and after it in a composite
        // figure.
        for (int32_t k = 0; k <= n; ++k)
            Add(centre.x + r * std::cos(a0 + sweep * k / n), centre.y + r * std::sin(a0 + sweep * k / n));
    }

    // Closes the figure and adds it to the canvas's path.
    void Flush(WndCanvas& canvas)
    {
        // Fewer than three distinct pixels enclose no area, so such a figure is dropped.
        if (points.size() >= 3) {
            points.push_back(points.front());
            canvas.Polygon(points);
        }
        points.clear();
    }

private:
    const ZvWindow& window;
    double pixelSize;
    CGePoint centre;
    std::vector<WndPixel> points;
};

// All figures of a shape go into one path that is filled once at the end. This is what lets an
// inner figure cut a hole in an outer one under the even-odd rule; filling them one by one would
// cover the hole.
void PaintShape(const CGbrShape& shape, const ZvWindow& window, WndCanvas& canvas)
{
    FigureBuilder figure(window);
    canvas.BeginPath();
    bool composite = false;
    // The items share the coordinate arrays, and this is where the current item's points start. It
    // advances by the item's point count even when the item drew nothing, so that the next item
    // reads its own points.
    size_t at = 0;
    const std::span<const float> xs = shape.Xs();
    const std::span<const float> ys = shape.Ys();
    for (const GbrShapeItem& item : shape.items) {
        const uint32_t n = item.points;
        const auto x = [&](size_t k) { return double(xs[at + k]); };
        const auto y = [&](size_t k) { return double(ys[at + k]); };
        switch (item.kind) {
        // Between a begin and an end item the points of several items, such as lines and arcs, run
        // together into a single outline.
        case kGbrItemBegin: composite = true; break;
        case kGbrItemEnd:
            composite = false;
            figure.Flush(canvas);
            break;
        // A circle is stored as its centre and a point to the right of it: x values 5 and 7 give a
        // radius of 2. A radius of zero or less adds nothing.
        case kGbrItemCircle:
            if (n >= 2 && x(1) - x(0) > 0.0)
                figure.AddCircle({x(0), y(0)}, x(1) - x(0));
            break;
        case kGbrItemArc:
            if (n >= 3)
                figure.AddArc({x(0), y(0)}, {x(1), y(1)}, {x(2), y(2)});
            break;
        default:
            for (size_t k = 0; k < n; ++k)
                figure.Add(x(k), y(k));
            break;
        }
        if (!composite)
            figure.Flush(canvas);
        at += n;
    }
    // Closes a composite whose end item is absent; otherwise the builder is already empty.
    figure.Flush(canvas);
    canvas.EndPath();
    canvas.FillPath();
}

} // namespace

// Paints the slots in ascending order, so later images cover earlier ones. Each image is either
// placed as a cached bitmap or drawn shape by shape, as the view's pixel size and vectorOnly
// decide.
void CGbrLayerSet::Paint(WndCanvas& canvas, ProgressBox* progress, bool vectorOnly) const
{
    const ZvWindow* window = viewer.window;
    if (!window)
        return;
    const GbrProgress step = gbrProgress(progress);
    // The range is the number of shapes over all layers, matching the one step per shape taken in
    // the vector loop below.
    if (step) {
        int64_t total = 0;
        for (int32_t slot = 0; slot < viewer.layerCount; ++slot)
            if (const CGbrImage* image = Image(slot))
                total += static_cast<int64_t>(image->shapes.size());
        step(0, total);
    }
    const WndViewState& view = window->View();
    const CGeRect& seen = view.visible;
    const double px = view.pixelSize;
    // The polarity the pen and brush now stand for, carried from one layer to the next. Because
    // each layer has its own colours and its own canvas state scope, both tools are selected anew
    // from this value when a layer starts.
    bool dark = true;
    for (int32_t slot = 0; slot < viewer.layerCount; ++slot) {
        const CGbrImage* image = Image(slot);
        if (!image)
            continue;
        const WndCanvasStateScope kept(canvas);
        const std::shared_ptr<WndPen> pens[2] = {canvas.MakePen({kWndPsSolid, 1, viewer.background}),
                                                 canvas.MakePen({kWndPsSolid, 1, image->colour})};
        const std::shared_ptr<WndBrush> brushes[2] = {canvas.MakeBrush({kWndBrushSolid, viewer.background}),
                                                      canvas.MakeBrush({kWndBrushSolid, image->colour})};
        canvas.SelectPen(pens[dark ? 1 : 0]);
        canvas.SelectBrush(brushes[dark ? 1 : 0]);
        // With cached bitmaps of dot size 0.1, a view at 0.05 draws vectors, one at 0.25 uses the
        // first bitmap and one at 0.35 the second.
        if (!vectorOnly && px > viewer.pixelSize) {
            const CYqDib& cached = image->bitmaps[px > kGbrSecondBitmapFactor * viewer.pixelSize ? 1 : 0];
            if (!cached.Empty()) {
                // The bitmaps were rendered over the viewer's joined extents, so these corners and
                // not the image's own box place them.
                const WndPixel lt = window->DrwToPixel(viewer.extents.left, viewer.extents.top);
                const WndPixel rb = window->DrwToPixel(viewer.extents.right, viewer.extents.bottom);
                YqDibPlace place;
                place.dc = canvas.NativeDc();
                // A sized bitmap is placed by its bottom row.
                place.x = lt.x;
                // A far zoomed-out image still gets 2 pixels each way.
                place.width = std::max(rb.x - lt.x, 2);
                place.height = std::max(rb.y - lt.y, 2);
                // A top of 100 and a height of 50 give a bottom row of 149.
                place.y = lt.y + place.height - 1;
                canvas.DrawDib(cached, place);
            }
            continue;
        }
        // Clears the ground under the image, limited to the part of its box in view. If the two do
        // not overlap, the corners come out in the wrong order and nothing is filled.
        if (!vectorOnly) {
            const GbrRect e = image->GetExtents();
            const WndPixel lt = window->DrwToPixel(std::max(e.xmin, seen.left), std::min(e.ymax, seen.top));
            const WndPixel rb = window->DrwToPixel(std::min(e.xmax, seen.right), std::max(e.ymin, seen.bottom));
            if (lt.x < rb.x && lt.y < rb.y)
                canvas.FillRect({lt.x, lt.y, rb.x, rb.y}, slot == 0 || dark ? viewer.background : image->colour);
        }
        for (const CGbrShape& shape : image->shapes) {
            if (step)
                step(1, 0);
            // Skips shapes wholly outside the view. Drawing y grows upwards, so the top is the
            // larger value, and a shape that just touches an edge is kept.
            if (shape.xmax < seen.left || shape.xmin > seen.right || shape.ymin > seen.top || shape.ymax < seen.bottom)
                continue;
            // Below two pixels in diagonal a shape has no visible form, so one pixel replaces
            // building and filling a path. At a pixel size of 0.1 this holds for diagonals under
            // 0.2.
            if (double(shape.diagonal) < 2.0 * px) {
                const WndPixel p = window->DrwToPixel(shape.xmin, shape.ymin);
                canvas.SetPixel(p.x, p.y, dark ? image->colour : viewer.background);
                continue;
            }
            // A level index outside the list counts as dark. Exposure off then inverts the result,
            // so an unexposed shape on a clear level paints dark.
            bool polarity = shape.level >= 0 && static_cast<size_t>(shape.level) < image->levels.size()
                                ? image->levels[static_cast<size_t>(shape.level)].dark
                                : true;
            if (!shape.exposure)
                polarity = !polarity;
            // Tools are switched just when the polarity changes, so runs of equal shapes cost no
            // selections.
            if (polarity != dark) {
                dark = polarity;
                canvas.SelectPen(pens[dark ? 1 : 0]);
                canvas.SelectBrush(brushes[dark ? 1 : 0]);
            }
            PaintShape(shape, *window, canvas);
        }
    }
}
