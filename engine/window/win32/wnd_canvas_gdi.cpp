// The GDI canvas.
#include "engine/window/win32/wnd_canvas_gdi.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/yqgdi.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Font sizes GDI rasterises: larger ones are held here whatever the caller held them to.
constexpr int32_t kGdiCanvasFontSizeMax = 16384;
// The heaviest weight GDI defines; the lower bound 0 leaves the choice of weight to GDI.
constexpr int32_t kGdiCanvasWeightMax = 1000;
constexpr int32_t kGdiCanvasTurn = 3600; // tenths of a degree
// GDI rasterises an ellipse, and the round ends and joins of a wide pen, pixel row by pixel row
// whatever lies outside the context: wider ones take minutes. Ellipses and arcs beyond this size
// are drawn as polygons and polylines, and pens are made at most this wide (half of that still
// reaches across any canvas a line runs through).
constexpr int32_t kGdiCanvasCurveMax = 1 << 15;
// Segments of a whole ellipse drawn as a polygon: enough for half a pixel of chord error.
constexpr double kGdiCanvasChordError = 0.5;
// Caps the memory for a very large ellipse; beyond it the chords grow longer instead of more
// numerous.
constexpr int32_t kGdiCanvasSegmentsMax = 1 << 16;

// The base is built first, so spec already holds the adjusted pen when CreatePen reads it. The
// width limit applies to the GDI object only; spec keeps the width it was given.
class WndGdiPen : public WndPen {
public:
    explicit WndGdiPen(const WndPenSpec& s)
        : WndPen(wndHeldPen(s)), pen(::CreatePen(spec.style, std::min(spec.width, kGdiCanvasCurveMax), spec.colour))
    {
    }
    // Null when CreatePen failed; SelectPen then falls back to the context's starting pen.
    HGDIOBJ Object() const { return pen.Get(); }

private:
    GdiPen pen;
};

class WndGdiBrush : public WndBrush {
public:
    explicit WndGdiBrush(const WndBrushSpec& s) : WndBrush(wndHeldBrush(s))
    {
        // A hollow brush has no creation call of its own, so it borrows the system's stock object;
        // the other two kinds create an object that this class owns and deletes.
        if (spec.hatch == kWndBrushHollow)
            stock = GetStockObject(NULL_BRUSH);
        else if (spec.hatch == kWndBrushSolid)
            brush = GdiBrush(CreateSolidBrush(spec.colour));
        else
            brush = GdiBrush(CreateHatchBrush(spec.hatch, spec.colour));
    }
    // At most one of the two is set, and null means that creation failed.
    HGDIOBJ Object() const { return stock ? stock : brush.Get(); }

private:
    HGDIOBJ stock = nullptr; // never deleted
    GdiBrush brush;
};

class WndGdiFont : public WndFont {
public:
    explicit WndGdiFont(const WndFontSpec& s) : WndFont(s)
    {
        if (spec.IsDefaultGui()) {
            stock = GetStockObject(DEFAULT_GUI_FONT);
            return;
        }
        // The sign is kept: a negative height asks GDI for a character height, a positive one for
        // a cell height.
        const int height = std::clamp(spec.height, -kGdiCanvasFontSizeMax, kGdiCanvasFontSizeMax);
        // 0 lets GDI pick the width that suits the height.
        const int width = std::clamp(spec.width, 0, kGdiCanvasFontSizeMax);
        // Whole turns are dropped and the sign stays: 4500 becomes 900, and -900 stays as it is.
        const int escapement = spec.escapement % kGdiCanvasTurn;
        const int weight = std::clamp(spec.weight, 0, kGdiCanvasWeightMax);
        // A face name is at most LF_FACESIZE - 1 characters; without one a sans-serif face is
        // asked for.
        const std::u16string face(spec.face.substr(0, LF_FACESIZE - 1));
        // The angle is passed twice, as escapement and as orientation, so the letters turn
        // together with their baseline.
        font = GdiFont(CreateFontW(height, width, escapement, escapement, weight, spec.italic ? TRUE : FALSE,
                                   spec.underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | (face.empty() ? FF_SWISS : FF_DONTCARE),
                                   yqW(face.c_str())));
    }
    HGDIOBJ Object() const { return stock ? stock : font.Get(); }

private:
    HGDIOBJ stock = nullptr; // never deleted
    GdiFont font;
};

using GdiRegion = GdiObject<HRGN>;

// Owns the GDI region. The base's figures hold the same outline as points, from which a canvas of
// another kind can rebuild it.
class WndGdiRegion : public WndRegion {
public:
    explicit WndGdiRegion(HRGN handle) : region(handle) {}
    HRGN Handle() const { return region.Get(); }

private:
    GdiRegion region;
};

class WndGdiSurface : public WndSurface {
public:
    // The bitmap is selected for the whole life of the surface, so Dc() can be a blend source at
    // any time. A failed step leaves bits or previous null, and Ok() reports it.
    WndGdiSurface(HDC compatible, int32_t newWidth, int32_t newHeight) : width(newWidth), height(newHeight), memory(compatible)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* raw = nullptr;
        if (memory.Get())
            bitmap = GdiBitmap(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &raw, nullptr, 0));
        if (bitmap && raw) {
            bits = static_cast<uint32_t*>(raw);
            previous = SelectObject(memory.Get(), bitmap.Get());
        }
    }
    ~WndGdiSurface() override
    {
        // GDI does not delete a bitmap that is selected in a context, so the context's first
        // bitmap goes back before the members are destroyed.
        if (previous && previous != HGDI_ERROR)
            SelectObject(memory.Get(), previous);
    }
    WndGdiSurface(const WndGdiSurface&) = delete;
    WndGdiSurface& operator=(const WndGdiSurface&) = delete;

    bool Ok() const { return bits && previous && previous != HGDI_ERROR; }
    HDC Dc() const { return memory.Get(); }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    std::span<uint32_t> Pixels() override
    {
        if (!bits)
            return {};
        // GDI may batch its drawing; without the flush the caller could read or write pixels
        // before earlier calls have reached them.
        GdiFlush();
        // Row by row from the top. At 32 bits a pixel the rows have no padding, so pixel (x, y) is
        // at y * width + x.
        return {bits, static_cast<size_t>(width) * static_cast<size_t>(height)};
    }

private:
    int32_t width;
    int32_t height;
    MemoryDc memory;
    GdiBitmap bitmap; // deleted after the context has let it go
    HGDIOBJ previous = nullptr;
    // Points into the bitmap's memory and dies with it, so a span from Pixels() must not outlive
    // the surface.
    uint32_t* bits = nullptr;
};

// A count GDI takes as an int; nullopt when the span holds more.
std::optional<int> GdiCanvasCount(size_t size)
{
    // Without this check a larger size would be narrowed to a wrong, possibly negative, count.
    if (size > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(size);
}

// A pixel is laid out as GDI's point, so spans of pixels go to GDI as they are: drawing
// allocates nothing.
static_assert(sizeof(WndPixel) == sizeof(POINT) && alignof(WndPixel) == alignof(POINT));
static_assert(offsetof(WndPixel, x) == offsetof(POINT, x) && offsetof(WndPixel, y) == offsetof(POINT, y));
static_assert(sizeof(uint8_t) == sizeof(BYTE));

// The cast relies on the layout asserts above. The pointer may be null for an empty span, so
// callers test the count first.
const POINT* GdiCanvasPoints(std::span<const WndPixel> points)
{
    return reinterpret_cast<const POINT*>(points.data());
}

// The region of another canvas kind's figures, even-odd filled.
GdiRegion GdiCanvasRegionOfFigures(const std::vector<std::vector<WndPixel>>& figures)
{
    // GDI wants the points of the figures in one array and the length of each figure in another.
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const auto& figure : figures) {
        if (figure.empty())
            continue;
        const auto n = GdiCanvasCount(figure.size());
        // Too many points give an empty region, as does having no figures, so clipping to it hides
        // everything instead of lifting the clip.
        if (!n || points.size() + figure.size() > static_cast<size_t>(INT_MAX))
            return GdiRegion(CreateRectRgn(0, 0, 0, 0));
        counts.push_back(*n);
        for (const WndPixel& p : figure)
            points.push_back(POINT{p.x, p.y});
    }
    if (counts.empty())
        return GdiRegion(CreateRectRgn(0, 0, 0, 0));
    // With the even-odd rule a square drawn inside another leaves a hole.
    return GdiRegion(
        CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), ALTERNATE));
}

bool GdiCanvasHugeBox(const WndPixelRect& box)
{
    // Widened to 64 bits before subtracting, since a box from -2000000000 to 2000000000 would
    // overflow 32. A side of exactly 32768 still goes to GDI.
    return int64_t{box.right} - box.left > kGdiCanvasCurveMax || int64_t{box.bottom} - box.top > kGdiCanvasCurveMax;
}

// Points of the ellipse in the box from the parametric angle start over the sweep (radians,
// counter-clockwise as the canvas shows it), both ends included.
std::vector<WndPixel> GdiCanvasEllipsePoints(const WndPixelRect& box, double start, double sweep)
{
    const double cx = (static_cast<double>(box.left) + box.right) / 2.0;
    const double cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
    const double rx = (static_cast<double>(box.right) - box.left) / 2.0;
    const double ry = (static_cast<double>(box.bottom) - box.top) / 2.0;
    // Held to at least 1, so that the argument of acos below stays between 0.5 and 1 even for a
    // flat box.
    const double radius = std::max({std::abs(rx), std::abs(ry), 1.0});
    // A chord over the angle 2a strays from the circle by r * (1 - cos a), which is solved here
    // for a. With radius 20000, a is about 0.00707 and a whole turn takes 445 segments.
    const double whole = std::min(std::ceil(std::numbers::pi / std::acos(1.0 - kGdiCanvasChordError / radius)),
                                  double{kGdiCanvasSegmentsMax});
    // The share of a whole turn that the sweep covers: a quarter of 445 segments is 111.25,
    // rounded up to 112. At least two are used, so a tiny sweep still has a middle point.
    const auto segments = static_cast<int32_t>(std::max(2.0, std::ceil(whole * sweep / (2.0 * std::numbers::pi))));
    std::vector<WndPixel> points(static_cast<size_t>(segments) + 1);
    for (int32_t i = 0; i <= segments; ++i) {
        const double t = start + sweep * i / segments;
        // The sine is subtracted because y grows downwards on the canvas while the angle runs
        // counter-clockwise.
        points[static_cast<size_t>(i)] = WndPixel{static_cast<int32_t>(std::lround(cx + rx * std::cos(t))),
                                                  static_cast<int32_t>(std::lround(cy - ry * std::sin(t)))};
    }
    return points;
}

// The parametric angle of the ellipse's point on the ray from its centre towards the pixel.
double GdiCanvasRayAngle(const WndPixelRect& box, const WndPixel& towards)
{
    const double dx = towards.x - (static_cast<double>(box.left) + box.right) / 2.0;
    const double dy = towards.y - (static_cast<double>(box.top) + box.bottom) / 2.0;
    // At least 1, so that a box without width or height does not wipe out an argument of atan2.
    const double rx = std::max((static_cast<double>(box.right) - box.left) / 2.0, 1.0);
    const double ry = std::max((static_cast<double>(box.bottom) - box.top) / 2.0, 1.0);
    // Scaling by the opposite radius turns the ray's angle into the ellipse's parameter. With
    // radii 20 and 10 and a pixel 10 right and 10 up, atan2(200, 100) is 1.107, whose point (8.94,
    // 8.94) does lie on the 45 degree ray.
    return std::atan2(-dy * rx, dx * ry);
}

// The polygon cut to the rectangle (edges included), one side after the other. Where the
// polygon ran outside, the cut runs along the rectangle's sides; for every pixel inside the
// rectangle the even-odd fill is the polygon's.
std::vector<WndPixel> GdiCanvasCutPolygon(std::span<const WndPixel> polygon, const WndPixelRect& r)
{
    // Each pass cuts against one side and hands its result to the next: left, right, top, bottom.
    // The loop ends early once nothing is left.
    std::vector<WndPixel> from(polygon.begin(), polygon.end());
    std::vector<WndPixel> to;
    for (int32_t side = 0; side < 4 && !from.empty(); ++side) {
        const auto inside = [&](const WndPixel& p) {
            switch (side) {
            case 0: return p.x >= r.left;
            case 1: return p.x <= r.right;
            case 2: return p.y >= r.top;
            default: return p.y <= r.bottom;
            }
        };
        // Called only for an edge with one end inside and the other outside, so the two
        // coordinates differ and the division is never by zero.
        const auto cut = [&](const WndPixel& p, const WndPixel& q) {
            if (side < 2) {
                const int32_t x = side == 0 ? r.left : r.right;
                const double t = (double(x) - p.x) / (double(q.x) - p.x);
                // With the right side at 100, the edge from (90, 0) to (110, 40) gives t = 0.5 and
                // the point (100, 20). Working in doubles keeps far-off coordinates from
                // overflowing.
                return WndPixel{x, static_cast<int32_t>(std::lround(p.y + t * (double(q.y) - p.y)))};
            }
            const int32_t y = side == 2 ? r.top : r.bottom;
            const double t = (double(y) - p.y) / (double(q.y) - p.y);
            return WndPixel{static_cast<int32_t>(std::lround(p.x + t * (double(q.x) - p.x))), y};
        };
        to.clear();
        for (size_t i = 0; i < from.size(); ++i) {
            // The first vertex is paired with the last, so the closing edge is cut as well.
            const WndPixel& previous = from[(i + from.size() - 1) % from.size()];
            const WndPixel& current = from[i];
            if (inside(current)) {
                // On the way in, the crossing must come before the vertex, or the outline would
                // double back on itself.
                if (!inside(previous))
                    to.push_back(cut(previous, current));
                to.push_back(current);
            } else if (inside(previous)) {
                to.push_back(cut(previous, current));
            }
        }
        // The result becomes the next pass's input, and both buffers keep their memory. After the
        // last pass it is in from.
        std::swap(from, to);
    }
    return from;
}

// The closed path of the context, flattened to lines; false without one.
bool GdiCanvasReadPath(HDC dc, std::vector<POINT>& points, std::vector<BYTE>& kinds)
{
    // Flattening replaces the context's own path by line segments, so later calls on that path see
    // the lines too.
    if (!FlattenPath(dc))
        return false;
    // With a size of 0 GetPath only counts the points; the second call below fills the arrays.
    const int n = ::GetPath(dc, nullptr, nullptr, 0);
    if (n < 0)
        return false;
    points.assign(static_cast<size_t>(n), POINT{});
    kinds.assign(static_cast<size_t>(n), 0);
    if (n == 0)
        return true;
    return ::GetPath(dc, points.data(), kinds.data(), n) == n;
}

} // namespace

// The context is borrowed, not owned, and must outlive the canvas. The objects selected in it now
// are remembered, to fall back on and to put back at the end.
WndGdiCanvas::WndGdiCanvas(HDC target, int32_t width, int32_t height)
    : dc(target), clientWidth(std::max(width, 0)), clientHeight(std::max(height, 0)),
      startPen(GetCurrentObject(target, OBJ_PEN)), startBrush(GetCurrentObject(target, OBJ_BRUSH)),
      startFont(GetCurrentObject(target, OBJ_FONT))
{
    // The canvas's colours and mode are the context's.
    WndCanvas::SetTextColor(GetTextColor(dc));
    // The base's version is named outright: it records the value without writing it to the context
    // again.
    WndCanvas::SetBkColor(GetBkColor(dc));
    WndCanvas::SetBkTransparent(GetBkMode(dc) == TRANSPARENT);
    const UINT align = GetTextAlign(dc);
    // The mask keeps the horizontal and vertical alignment and leaves other bits, such as
    // TA_UPDATECP, out of the record. If the query fails, left and top are recorded.
    WndCanvas::SetTextAlign(align == GDI_ERROR ? kWndTaLeft | kWndTaTop : static_cast<int32_t>(align & (TA_CENTER | TA_BASELINE)));
    // The same even-odd rule as for the regions made here, so a polygon and its region cover the
    // same area.
    SetPolyFillMode(dc, ALTERNATE);
}

// Only the pen, brush and font are put back; colours, fill mode and clip stay as they were last
// set.
WndGdiCanvas::~WndGdiCanvas()
{
    // Before the base lets the selected objects go, so none is deleted while selected.
    for (HGDIOBJ start : {startPen, startBrush, startFont})
        if (start)
            SelectObject(dc, start);
}

// The right and bottom edges are left out, as GDI does, and the selected brush is not touched.
void WndGdiCanvas::FillRect(const WndPixelRect& rect, YqColour colour)
{
    const GdiBrush brush(CreateSolidBrush(colour));
    if (!brush)
        return;
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::FillRect(dc, &r, brush.Get());
}

void WndGdiCanvas::Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width)
{
    const GdiPen pen(::CreatePen(PS_SOLID, std::clamp(width, 1, kWndPenWidthMax), colour));
    if (!pen)
        return;
    // Declared after the pen and so destroyed first: the old pen is selected again before this one
    // is deleted.
    const SelectedObject selected(dc, pen.Get());
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    // LineTo leaves out the last pixel of a thin line.
    if (width <= 1)
        SetPixelV(dc, b.x, b.y, colour);
}

void WndGdiCanvas::FrameRect(const WndPixelRect& rect, YqColour colour, bool invert)
{
    const GdiPen pen(::CreatePen(PS_SOLID, 1, colour));
    if (!pen)
        return;
    const SelectedObject penSelected(dc, pen.Get());
    // Rectangle also fills its inside with the selected brush; the hollow one leaves the picture
    // there alone.
    const SelectedObject brushSelected(dc, GetStockObject(NULL_BRUSH));
    // With R2_NOTXORPEN a second drawing of the same frame restores the pixels under it, so a
    // rubber band can be erased by drawing it again.
    const int previous = SetROP2(dc, invert ? R2_NOTXORPEN : R2_COPYPEN);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SetROP2(dc, previous);
}

void WndGdiCanvas::DrawBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at)
{
    CopyBitmap(bitmap, width, height, at, nullptr);
}

void WndGdiCanvas::DrawBitmapKeyed(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at,
                                   YqColour key)
{
    CopyBitmap(bitmap, width, height, at, &key);
}

// The bitmap stays the caller's. A null key means a plain copy.
void WndGdiCanvas::CopyBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at,
                              const YqColour* key)
{
    if (!bitmap || width <= 0 || height <= 0)
        return;
    const MemoryDc memory(dc);
    if (!memory.Get())
        return;
    const SelectedObject selected(memory.Get(), static_cast<HBITMAP>(bitmap));
    // If the keyed copy fails, the plain one below still shows the picture, with the key colour
    // visible.
    if (key && yqTransparentBlt(dc, at.x, at.y, width, height, memory.Get(), width, height, static_cast<UINT>(*key)))
        return;
    BitBlt(dc, at.x, at.y, width, height, memory.Get(), 0, 0, SRCCOPY);
}

std::shared_ptr<WndPen> WndGdiCanvas::MakePen(const WndPenSpec& spec)
{
    return std::make_shared<WndGdiPen>(spec);
}

std::shared_ptr<WndBrush> WndGdiCanvas::MakeBrush(const WndBrushSpec& spec)
{
    return std::make_shared<WndGdiBrush>(spec);
}

std::shared_ptr<WndFont> WndGdiCanvas::MakeFont(const WndFontSpec& spec)
{
    return std::make_shared<WndGdiFont>(spec);
}

// The new object goes into the context before the base drops its reference to the old pen, which
// may delete it. A null pen, one of another canvas kind or one that failed to be created selects
// the starting pen, but the base still records what was passed.
std::shared_ptr<WndPen> WndGdiCanvas::SelectPen(std::shared_ptr<WndPen> pen)
{
    const auto* own = dynamic_cast<const WndGdiPen*>(pen.get());
    const HGDIOBJ object = own && own->Object() ? own->Object() : startPen;
    if (object)
        SelectObject(dc, object);
    return WndCanvas::SelectPen(std::move(pen));
}

// Same order and same fallback as SelectPen, with the starting brush.
std::shared_ptr<WndBrush> WndGdiCanvas::SelectBrush(std::shared_ptr<WndBrush> brush)
{
    const auto* own = dynamic_cast<const WndGdiBrush*>(brush.get());
    const HGDIOBJ object = own && own->Object() ? own->Object() : startBrush;
    if (object)
        SelectObject(dc, object);
    return WndCanvas::SelectBrush(std::move(brush));
}

// Same order and same fallback as SelectPen. The font left in the context here is the one PutText
// draws with.
std::shared_ptr<WndFont> WndGdiCanvas::SelectFont(std::shared_ptr<WndFont> font)
{
    const auto* own = dynamic_cast<const WndGdiFont*>(font.get());
    const HGDIOBJ object = own && own->Object() ? own->Object() : startFont;
    if (object)
        SelectObject(dc, object);
    return WndCanvas::SelectFont(std::move(font));
}

YqColour WndGdiCanvas::SetTextColor(YqColour colour)
{
    ::SetTextColor(dc, colour);
    return WndCanvas::SetTextColor(colour);
}

YqColour WndGdiCanvas::SetBkColor(YqColour colour)
{
    ::SetBkColor(dc, colour);
    return WndCanvas::SetBkColor(colour);
}

// Context and base record are set together, as for the colours, and the base's call supplies the
// result.
bool WndGdiCanvas::SetBkTransparent(bool transparent)
{
    SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
    return WndCanvas::SetBkTransparent(transparent);
}

// The value goes to GDI unchanged, so it must be made of GDI's own alignment bits.
int32_t WndGdiCanvas::SetTextAlign(int32_t align)
{
    ::SetTextAlign(dc, static_cast<UINT>(align));
    return WndCanvas::SetTextAlign(align);
}

void WndGdiCanvas::Polyline(std::span<const WndPixel> points)
{
    const auto n = GdiCanvasCount(points.size());
    if (!n || *n == 0)
        return;
    ::Polyline(dc, GdiCanvasPoints(points), *n);
}

void WndGdiCanvas::Polygon(std::span<const WndPixel> points)
{
    const auto n = GdiCanvasCount(points.size());
    if (!n || *n == 0)
        return;
    // GDI fills a polygon row by row over all its height, on the canvas or not: one reaching far
    // beyond it is cut to the canvas widened by more than half the widest pen, so that neither
    // the fill nor the outline changes on the canvas.
    if (clientWidth > 0 && clientHeight > 0) {
        // An 800 by 600 canvas gives x from -32768 to 33568 and y from -32768 to 33368.
        const WndPixelRect reach{-kGdiCanvasCurveMax, -kGdiCanvasCurveMax, clientWidth + kGdiCanvasCurveMax,
                                clientHeight + kGdiCanvasCurveMax};
        // A polygon wholly within reach takes the direct call below and costs no allocation.
        const bool beyond = std::any_of(points.begin(), points.end(), [&](const WndPixel& p) {
            return p.x < reach.left || p.x > reach.right || p.y < reach.top || p.y > reach.bottom;
        });
        if (beyond) {
            const std::vector<WndPixel> cut = GdiCanvasCutPolygon(points, reach);
            if (!cut.empty())
                ::Polygon(dc, GdiCanvasPoints(cut), static_cast<int>(cut.size()));
            // Returns even when the cut left nothing: such a polygon does not touch the canvas.
            return;
        }
    }
    ::Polygon(dc, GdiCanvasPoints(points), *n);
}

void WndGdiCanvas::Ellipse(const WndPixelRect& box)
{
    if (GdiCanvasHugeBox(box)) {
        // The last point of a full sweep falls on the first again, hence the pop below.
        std::vector<WndPixel> points = GdiCanvasEllipsePoints(box, 0.0, 2.0 * std::numbers::pi);
        points.pop_back(); // the polygon closes itself
        // Goes through this class's Polygon, not GDI's, so points far off the canvas are cut
        // there.
        Polygon(points);
        return;
    }
    ::Ellipse(dc, box.left, box.top, box.right, box.bottom);
}

void WndGdiCanvas::Arc(const WndPixelRect& box, const WndPixel& start, const WndPixel& end)
{
    if (GdiCanvasHugeBox(box)) {
        const double from = GdiCanvasRayAngle(box, start);
        double sweep = GdiCanvasRayAngle(box, end) - from;
        // atan2 jumps from pi to -pi, so an end past the jump gives a negative difference: from
        // 3.0 to -3.0 is -6.0, which becomes 0.283. Equal directions give a whole turn, as GDI's
        // Arc does.
        if (sweep <= 0.0)
            sweep += 2.0 * std::numbers::pi;
        Polyline(GdiCanvasEllipsePoints(box, from, sweep));
        return;
    }
    // The direction is state of the context, so it is set for each arc; it must match the
    // counter-clockwise sweep of the polyline branch.
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    ::Arc(dc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
}

void WndGdiCanvas::SetPixel(int32_t x, int32_t y, YqColour colour)
{
    SetPixelV(dc, x, y, colour);
}

void WndGdiCanvas::GradientTriangle(const std::array<WndPixel, 3>& corners, const std::array<uint16_t, 3>& greys)
{
    std::array<TRIVERTEX, 3> vertices{};
    for (size_t i = 0; i < 3; ++i) {
        vertices[i].x = corners[i].x;
        vertices[i].y = corners[i].y;
        // The channels have 16 bits, as the greys do, so the values pass unscaled; equal channels
        // give a neutral grey.
        vertices[i].Red = vertices[i].Green = vertices[i].Blue = greys[i];
        vertices[i].Alpha = 0;
    }
    // These are indices into the vertex array above, not coordinates.
    GRADIENT_TRIANGLE mesh{0, 1, 2};
    yqGradientFill(dc, vertices.data(), 3, &mesh, 1, GRADIENT_FILL_TRIANGLE);
}

void WndGdiCanvas::PutText(int32_t x, int32_t y, std::u16string_view text)
{
    const auto n = GdiCanvasCount(text.size());
    if (!n || *n == 0)
        return;
    // The view need not end in a zero, so its length is passed and nothing past it is read.
    TextOutW(dc, x, y, yqW(text.data()), *n);
}

WndPixel WndGdiCanvas::TextExtent(std::u16string_view text)
{
    const auto n = GdiCanvasCount(text.size());
    SIZE size{};
    // Empty text, too long a text and a failed measurement all give a size of 0 by 0.
    if (!n || *n == 0 || !yqTextInkExtent(dc, text, size))
        return {};
    return {size.cx, size.cy};
}

// From here to EndPath GDI records the drawing calls as a path instead of painting them.
void WndGdiCanvas::BeginPath()
{
    ::BeginPath(dc);
}

void WndGdiCanvas::EndPath()
{
    ::EndPath(dc);
}

// Fills with the selected brush and uses the path up; a second use needs a new BeginPath and
// EndPath.
void WndGdiCanvas::FillPath()
{
    ::FillPath(dc);
}

// One call does both because separate fill and stroke calls would each consume the path, leaving
// the second without one.
void WndGdiCanvas::StrokeAndFillPath()
{
    ::StrokeAndFillPath(dc);
}

void WndGdiCanvas::StrokePath()
{
    ::StrokePath(dc);
}

// Returns the number of points, 0 for an empty path, or -1 on failure or when either span is too
// short. The path stays in the context, flattened to lines, so it can still be filled or stroked.
int32_t WndGdiCanvas::GetPath(std::span<WndPixel> points, std::span<uint8_t> kinds)
{
    if (!FlattenPath(dc))
        return -1;
    const int n = ::GetPath(dc, nullptr, nullptr, 0);
    if (n < 0 || static_cast<size_t>(n) > points.size() || static_cast<size_t>(n) > kinds.size())
        return -1;
    if (n == 0)
        return 0;
    return ::GetPath(dc, reinterpret_cast<POINT*>(points.data()), kinds.data(), n) == n ? n : -1;
}

std::unique_ptr<WndRegion> WndGdiCanvas::PathToRegion()
{
    std::vector<POINT> gdiPoints;
    std::vector<BYTE> gdiKinds;
    // The points are read first because the system's PathToRegion discards the path.
    if (!GdiCanvasReadPath(dc, gdiPoints, gdiKinds))
        return nullptr;
    const HRGN handle = ::PathToRegion(dc);
    if (!handle)
        return nullptr;
    auto region = std::make_unique<WndGdiRegion>(handle);
    for (size_t i = 0; i < gdiPoints.size(); ++i) {
        // The kinds share bits: PT_MOVETO is 6 and PT_LINETO is 2, so testing for a non-zero
        // result would take each line for a new figure. Only the full match starts one.
        if ((gdiKinds[i] & PT_MOVETO) == PT_MOVETO || region->figures.empty())
            region->figures.emplace_back();
        region->figures.back().push_back(WndPixel{gdiPoints[i].x, gdiPoints[i].y});
    }
    return region;
}

std::unique_ptr<WndRegion> WndGdiCanvas::MakePolygonRegion(std::span<const WndPixel> points)
{
    const auto n = GdiCanvasCount(points.size());
    HRGN handle = nullptr;
    if (n && *n >= 3) {
        handle = CreatePolygonRgn(GdiCanvasPoints(points), *n, ALTERNATE);
    }
    // Fewer than three points enclose nothing.
    if (!handle)
        handle = CreateRectRgn(0, 0, 0, 0);
    auto region = std::make_unique<WndGdiRegion>(handle);
    // The points are kept as given, even when there are too few to enclose anything.
    region->figures.emplace_back(points.begin(), points.end());
    return region;
}

void WndGdiCanvas::IntersectClip(const WndRegion& region)
{
    // A region made by a GDI canvas already has its handle; for another kind one is built from the
    // figures.
    if (const auto* own = dynamic_cast<const WndGdiRegion*>(&region); own && own->Handle()) {
        // GDI works on a copy of the region, so the caller's region, or the temporary one below,
        // may be deleted afterwards.
        ExtSelectClipRgn(dc, own->Handle(), RGN_AND);
        return;
    }
    const GdiRegion figures = GdiCanvasRegionOfFigures(region.figures);
    if (figures)
        ExtSelectClipRgn(dc, figures.Get(), RGN_AND);
}

// Replaces the clip, where IntersectClip only narrows it; null removes it altogether.
void WndGdiCanvas::SelectClip(const WndRegion* region)
{
    if (!region) {
        SelectClipRgn(dc, nullptr);
        return;
    }
    if (const auto* own = dynamic_cast<const WndGdiRegion*>(region); own && own->Handle()) {
        SelectClipRgn(dc, own->Handle());
        return;
    }
    const GdiRegion figures = GdiCanvasRegionOfFigures(region->figures);
    if (figures)
        SelectClipRgn(dc, figures.Get());
}

std::unique_ptr<WndSurface> WndGdiCanvas::MakeSurface(int32_t width, int32_t height)
{
    // Four bytes a pixel, the whole image within what a DIB's size field counts.
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > INT_MAX / 4)
        return nullptr;
    // A surface that fails the Ok() check is destroyed on return, so callers get a usable one or
    // null.
    auto surface = std::make_unique<WndGdiSurface>(dc, width, height);
    if (!surface->Ok())
        return nullptr;
    return surface;
}

void WndGdiCanvas::AlphaBlend(WndSurface& surface, int32_t x, int32_t y, uint8_t alpha)
{
    const int32_t width = surface.Width();
    const int32_t height = surface.Height();
    auto* own = dynamic_cast<WndGdiSurface*>(&surface);
    std::unique_ptr<WndSurface> copy;
    if (!own) {
        // Another kind's pixels are copied into a surface of this one first.
        const std::span<uint32_t> pixels = surface.Pixels();
        // The sizes are held to 0 or more before the cast, as a negative one would turn into a
        // huge count.
        if (pixels.size() < static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)))
            return;
        copy = MakeSurface(width, height);
        if (!copy)
            return;
        const std::span<uint32_t> target = copy->Pixels();
        // Copies exactly as many pixels as the new surface holds; the check above ensured that the
        // source has them.
        std::copy_n(pixels.begin(), target.size(), target.begin());
        // The copy stays owned by the pointer declared outside this block, so own is valid until
        // the blend is done.
        own = static_cast<WndGdiSurface*>(copy.get());
    }
    if (width <= 0 || height <= 0)
        return;
    // Drawing still waiting in GDI's batch must reach the surface before it is read as a source.
    GdiFlush();
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    // AlphaFormat stays 0, so the pixels' own top byte is ignored and this one value applies to
    // the whole surface. At 128, a channel of 200 over 100 comes out near 150; 0 leaves the canvas
    // as it was.
    blend.SourceConstantAlpha = alpha;
    yqAlphaBlend(dc, x, y, width, height, own->Dc(), 0, 0, width, height, blend);
}

bool WndGdiCanvas::DrawDib(const CYqDib& dib, const YqDibPlace& place)
{
    YqDibPlace here = place;
    // The place is copied so that the picture goes to this canvas whatever context the caller
    // filled in, and the caller's own stays unchanged.
    here.dc = dc;
    return dib.Draw(here);
}
