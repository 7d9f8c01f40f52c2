// Drawing the polygons an entity regenerated into the window's regen buffer: whole with its fill
// groups, as outlines only, as fills only, through a linetype pattern, with vertex marks and line
// hatching; and an entity's own list of segments.
#include "engine/base/yqformat.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_linetype.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t kWndRegenOpaque = 255;

struct RegenPolygon {
    std::span<const CGePoint> points;
    uint8_t flags = 0;
    uint32_t index = 0;
};

// Walks the buffer's polygons. It stops at the last polygon the buffer can hold and at a count
// that passes the points held, so a buffer never allocated or damaged is never read past.
class RegenCursor {
public:
    explicit RegenCursor(const CRegenBuffer& b) : buffer(&b) {}

    bool Next(RegenPolygon& out)
    {
        if (!buffer->IsAllocated())
            return false;
        const uint32_t polygons = std::min(buffer->polygonCount, kGeRegenMaxPolygons);
        const uint32_t held = std::min(buffer->pointCount, kGeRegenMaxPoints);
        if (index >= polygons)
            return false;
        const uint32_t count = buffer->polygonCounts[index];
        if (offset > held || count > held - offset)
            return false;
        out.points = {buffer->points.get() + offset, count};
        out.flags = buffer->polygonFlags[index];
        out.index = index;
        offset += count;
        ++index;
        return true;
    }

private:
    const CRegenBuffer* buffer;
    uint32_t index = 0;
    uint32_t offset = 0;
};

std::span<WndPixel> regenPixels(WndCanvas& canvas, size_t count)
{
    return {canvas.Scratch().pointBuffer.data(), count};
}

// The polygon converted and thinned into the canvas's point buffer, leaving room for a closing
// point; the number kept (at least 1 for a polygon with points).
size_t regenConvert(const CCoordSpace& view, WndCanvas& canvas, std::span<const CGePoint> points)
{
    return static_cast<size_t>(wndConvertThin(view, points, regenPixels(canvas, kWndPointBufferMax)));
}

// A polygon outside a fill group: its kept points, or a diagonal two-pixel dot when it keeps one;
// the first point again when closed.
std::span<const WndPixel> regenOpenFigure(const CCoordSpace& view, WndCanvas& canvas,
                                          std::span<const CGePoint> points, bool closed)
{
    size_t n = regenConvert(view, canvas, points);
    auto& buffer = canvas.Scratch().pointBuffer;
    if (n < 2) {
        buffer[1] = {buffer[0].x + 1, buffer[0].y + 1};
        n = 2;
    }
    if (closed)
        buffer[n++] = buffer[0];
    return regenPixels(canvas, n);
}

// A figure of a fill group: its kept points, or a three-pixel corner when it keeps one; the first
// point again when it is outlined.
std::span<const WndPixel> regenGroupFigure(const CCoordSpace& view, WndCanvas& canvas,
                                           std::span<const CGePoint> points, bool outline)
{
    size_t n = regenConvert(view, canvas, points);
    auto& buffer = canvas.Scratch().pointBuffer;
    if (n < 2) {
        buffer[1] = {buffer[0].x + 1, buffer[0].y};
        buffer[2] = {buffer[0].x, buffer[0].y + 1};
        n = 3;
    }
    if (outline)
        buffer[n++] = buffer[0];
    return regenPixels(canvas, n);
}

void regenPolyline(ZvWindow& window, WndCanvas& canvas, std::span<const WndPixel> pixels)
{
    canvas.Polyline(pixels);
    window.paint.pointsDrawn += static_cast<int64_t>(pixels.size());
}

// A one-pixel dot: a line to the pixel one right and one down.
void regenDot(ZvWindow& window, WndCanvas& canvas, const CGePoint& point)
{
    const WndPixel p = window.DrwToPixel(point);
    const std::array<WndPixel, 2> dot{p, WndPixel{p.x + 1, p.y + 1}};
    regenPolyline(window, canvas, dot);
}

// The linetype a polygon is drawn through: none when the regeneration laid its own pattern or
// the linetype has no prepared pattern in this paint.
ZvDbLinetype* regenPatterned(const ZvWindow& window, ZvDbLinetype* linetype)
{
    if (!linetype || window.regen.plainOutline || !linetype->painterPattern)
        return nullptr;
    return linetype;
}

bool regenInsideVisible(const CGeRect& visible, const CGePoint& p)
{
    return p.x > visible.left && p.x < visible.right && p.y > visible.bottom && p.y < visible.top;
}

// Fills the closed path of a group as its flags and the current fill ask.
void regenFillGroup(ZvWindow& window, WndCanvas& canvas, uint8_t flags)
{
    if (flags & kRegenFilled) {
        // Before the painter has made its solid brush the selected one stands in.
        const WndCanvasStateScope kept(canvas);
        if (window.pen.solidBrush)
            canvas.SelectBrush(window.pen.solidBrush);
        canvas.FillPath();
        return;
    }
    const ZvDbDrawing* drawing = window.GetDrawing();
    const bool hatchBrushes = drawing && drawing->brushFillsAllowed;
    const int32_t alpha = std::clamp(window.fill.transparency, 0, kWndRegenOpaque);
    const int32_t kind = window.fill.kind;
    if (alpha == kWndRegenOpaque || (kind != kFillSolid && (hatchBrushes || kind >= kFillNone)) ||
        !window.alphaBlend || !window.blendSurface) {
        canvas.FillPath();
        return;
    }
    wndFillPathTranslucent(window.fill.colour, window, canvas, window.paint.vportClip, static_cast<uint8_t>(alpha),
                           false);
}

// One fill group of the full drawing, from its first polygon to the one that ends it.
class RegenGroup {
public:
    RegenGroup(ZvWindow& w, WndCanvas& c, bool p) : window(w), canvas(c), patterned(p), start(w.regen) {}

    bool Open() const { return open; }

    void Begin(const RegenCursor& at)
    {
        canvas.BeginPath();
        open = true;
        figures = 0;
        start = at;
    }

    // Every polygon of two or more points joins the path; one-point polygons wait for the end.
    void Add(const RegenPolygon& polygon)
    {
        if (polygon.points.size() < 2)
            return;
        regenPolyline(window, canvas, regenGroupFigure(window, canvas, polygon.points, false));
        ++figures;
    }

    // Ends the path at the polygon given, fills it, then draws the group's one-point polygons and,
    // when asked and no linetype lays them later, its outlines: from the buffer's own points, so
    // a group of any size is outlined whole and only with its own figures.
    void End(uint32_t lastIndex, uint8_t flags)
    {
        canvas.EndPath();
        open = false;
        if (figures > 0)
            regenFillGroup(window, canvas, flags);
        const bool outline = !patterned && (flags & kRegenOutlined);
        RegenCursor walk = start;
        RegenPolygon polygon;
        while (walk.Next(polygon) && polygon.index <= lastIndex) {
            if (polygon.points.size() == 1)
                regenDot(window, canvas, polygon.points[0]);
            else if (outline && polygon.points.size() > 1)
                regenPolyline(window, canvas, regenGroupFigure(window, canvas, polygon.points, true));
        }
    }

private:
    ZvWindow& window;
    WndCanvas& canvas;
    const bool patterned;
    RegenCursor start;
    bool open = false;
    int32_t figures = 0;
};

// The figures of fill groups only, filled with the current fill brush on a transparent
// background.
class RegenFillOnly {
public:
    RegenFillOnly(ZvWindow& w, WndCanvas& c) : window(w), canvas(c) {}

    bool Open() const { return open; }

    void Begin()
    {
        canvas.BeginPath();
        open = true;
        figures = 0;
    }

    void Add(const RegenPolygon& polygon)
    {
        if (polygon.points.size() < 2)
            return;
        const size_t n = regenConvert(window, canvas, polygon.points);
        if (n < 2)
            return;
        regenPolyline(window, canvas, regenPixels(canvas, n));
        ++figures;
    }

    void End()
    {
        canvas.EndPath();
        open = false;
        if (figures == 0)
            return;
        const WndCanvasStateScope kept(canvas);
        if (window.fill.current)
            canvas.SelectBrush(window.fill.current);
        canvas.SetBkTransparent(true);
        canvas.FillPath();
    }

private:
    ZvWindow& window;
    WndCanvas& canvas;
    bool open = false;
    int32_t figures = 0;
};

} // namespace

void ZvWindow::DrawRegenBuffer(WndCanvas& canvas, ZvDbLinetype* linetype)
{
    ZvDbLinetype* const patterned = regenPatterned(*this, linetype);
    RegenGroup group(*this, canvas, patterned != nullptr);
    bool groupsSeen = false;
    RegenCursor cursor(regen);
    RegenCursor before = cursor;
    RegenPolygon polygon;
    RegenPolygon last;
    while (cursor.Next(polygon)) {
        if (polygon.flags & kRegenFirst) {
            // A group that never ended is closed and filled before the next one begins.
            if (group.Open())
                group.End(last.index, last.flags);
            group.Begin(before);
            groupsSeen = true;
        }
        if (group.Open())
            group.Add(polygon);
        else if (polygon.points.size() == 1)
            regenDot(*this, canvas, polygon.points[0]);
        else if (!polygon.points.empty() && patterned)
            DrawRegenPattern(polygon.points, canvas, *patterned, (polygon.flags & kRegenClosed) != 0,
                             patterned->painterScale);
        else if (!polygon.points.empty())
            regenPolyline(*this, canvas,
                          regenOpenFigure(*this, canvas, polygon.points, (polygon.flags & kRegenClosed) != 0));
        if (group.Open() && (polygon.flags & kRegenLast))
            group.End(polygon.index, polygon.flags);
        last = polygon;
        before = cursor;
    }
    // A path left open would swallow everything drawn after the entity.
    if (group.Open())
        group.End(last.index, last.flags);

    if (!patterned || !groupsSeen)
        return;
    RegenCursor again(regen);
    bool inGroup = false;
    while (again.Next(polygon)) {
        if (polygon.flags & kRegenFirst)
            inGroup = true;
        if (inGroup && polygon.points.size() > 1)
            DrawRegenPattern(polygon.points, canvas, *patterned, (polygon.flags & kRegenClosed) != 0,
                             patterned->painterScale);
        if (polygon.flags & kRegenLast)
            inGroup = false;
    }
}

void ZvWindow::DrawRegenOutlines(WndCanvas& canvas, ZvDbLinetype* linetype)
{
    ZvDbLinetype* const patterned = regenPatterned(*this, linetype);
    RegenCursor cursor(regen);
    RegenPolygon polygon;
    while (cursor.Next(polygon)) {
        if (polygon.points.empty())
            continue;
        if (polygon.points.size() == 1)
            regenDot(*this, canvas, polygon.points[0]);
        else if (patterned)
            DrawRegenPattern(polygon.points, canvas, *patterned, (polygon.flags & (kRegenClosed | kRegenFilled)) != 0,
                             patterned->painterScale);
        else
            regenPolyline(*this, canvas,
                          regenOpenFigure(*this, canvas, polygon.points, (polygon.flags & kRegenClosed) != 0));
    }
}

void ZvWindow::DrawRegenFills(WndCanvas& canvas)
{
    RegenFillOnly group(*this, canvas);
    RegenCursor cursor(regen);
    RegenPolygon polygon;
    while (cursor.Next(polygon)) {
        if (polygon.flags & kRegenFirst) {
            if (group.Open())
                group.End();
            group.Begin();
        }
        if (!group.Open())
            continue;
        group.Add(polygon);
        if (polygon.flags & kRegenLast)
            group.End();
    }
    if (group.Open())
        group.End();
}

void ZvWindow::DrawRegenPattern(std::span<const CGePoint> points, WndCanvas& canvas, ZvDbLinetype& linetype,
                                bool closed, double scale)
{
    if (points.empty())
        return;
    if (points.size() == 1) {
        regenDot(*this, canvas, points[0]);
        return;
    }
    auto* const pattern = static_cast<ZvLtPattern*>(linetype.painterPattern);
    if (!pattern) {
        regenPolyline(*this, canvas, regenOpenFigure(*this, canvas, points, closed));
        return;
    }
    pattern->Start(points[0], scale);
    for (size_t i = 1; i < points.size(); ++i)
        pattern->LaySegment(&canvas, *this, points[i], false);
    if (closed)
        pattern->LaySegment(&canvas, *this, points[0], true);
    paint.pointsDrawn += static_cast<int64_t>(points.size());
}

void ZvWindow::DrawRegenVertices(WndCanvas& canvas)
{
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kWndVertexPenColour}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, kWndVertexBrushColour}));
    canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
    canvas.SetTextColor(0);
    canvas.SetBkColor(0xFFFFFF);
    canvas.SetBkTransparent(false);

    int32_t index = 0;
    RegenCursor cursor(regen);
    RegenPolygon polygon;
    while (cursor.Next(polygon)) {
        if (polygon.points.size() < 2)
            continue;
        for (const CGePoint& point : polygon.points) {
            if (regenInsideVisible(visible, point)) {
                const WndPixel p = DrwToPixel(point);
                const std::array<WndPixel, 4> square{WndPixel{p.x - 2, p.y - 2}, WndPixel{p.x - 2, p.y + 2},
                                                     WndPixel{p.x + 2, p.y + 2}, WndPixel{p.x + 2, p.y - 2}};
                canvas.Polygon(square);
                if (BreakPointNums())
                    canvas.PutText(p.x + 3, p.y + 3, yqFormatReal(index, 0, false, false, u'f', u'.'));
            }
            ++index;
        }
    }
}

void ZvWindow::DrawRegenHatchLines(WndCanvas& canvas, const ZvDbFilling& filling)
{
    if (filling.fillKind != kFillLines || !regen.IsAllocated())
        return;
    for (size_t f = 0; f < static_cast<size_t>(kFillFamilies); ++f) {
        CGeHatchFamily family;
        if (!wndFillFamily(filling, f, paint.entityAngle, family))
            continue;
        CYqList segments;
        geHatchRegenBuffer(family, regen, segments);
        for (const CYqObject* item = segments.First(); item; item = item->Next()) {
            const auto* segment = static_cast<const CItemLine*>(item);
            const std::array<WndPixel, 2> pixels{DrwToPixel(segment->start), DrwToPixel(segment->end)};
            regenPolyline(*this, canvas, pixels);
        }
    }
}

void ZvWindow::DrawEntitySegments(std::span<const WndEntitySegment> segments, WndCanvas& canvas,
                                  const CGeXform* xform)
{
    for (const WndEntitySegment& segment : segments) {
        CGePoint a = segment.a;
        CGePoint b = segment.b;
        if (xform) {
            geXformPoint(a, xform);
            geXformPoint(b, xform);
        }
        const bool finite = std::isfinite(a.x) && std::isfinite(a.y) &&
                            (segment.pointOnly || (std::isfinite(b.x) && std::isfinite(b.y)));
        if (!finite)
            continue;
        if (segment.pointOnly) {
            if (regenInsideVisible(visible, a))
                regenDot(*this, canvas, a);
            continue;
        }
        const bool overlaps = std::min(a.x, b.x) <= visible.right && std::max(a.x, b.x) >= visible.left &&
                              std::min(a.y, b.y) <= visible.top && std::max(a.y, b.y) >= visible.bottom;
        if (overlaps) {
            const std::array<WndPixel, 2> pixels{DrwToPixel(a), DrwToPixel(b)};
            regenPolyline(*this, canvas, pixels);
        }
    }
}
