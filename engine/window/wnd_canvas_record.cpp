// The recording canvas.
#include "engine/window/wnd_canvas_record.h"

#include "engine/base/yqdib_draw.h"

#include <algorithm>

namespace {

// Turns drawing calls into entries of one list, ops, instead of painting them. Record adds an
// entry holding the current pen, brush, font, text settings, path and clip state, and the calling
// method then fills in what belongs to its own call. Beside the list runs a path state: BeginPath
// opens it, Polyline and Polygon add figures while it is open, EndPath closes it, and filling,
// stroking or making a region ends it. Count, Of and Painted search the list afterwards.
class RecordedSurface : public WndSurface {
public:
    // Both sizes must be non-negative, since a negative one would turn into a huge size_t;
    // MakeSurface checks this first. The pixels start as 0.
    RecordedSurface(int32_t w, int32_t h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0u)
    {
    }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    std::span<uint32_t> Pixels() override { return pixels; }

private:
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
};

} // namespace

// Callers fill in the entry through the returned reference before they record another, so it
// doesn't matter whether growing ops moves its entries.
WndCanvasOp& WndRecordingCanvas::Record(WndCanvasOpKind kind)
{
    WndCanvasOp& op = ops.emplace_back();
    op.kind = kind;
    op.pen = CurrentPen().spec;
    op.brush = CurrentBrush().spec;
    // A null font stands for the system font and leaves op.font as the new entry has it.
    if (CurrentFont())
        op.font = CurrentFont()->spec;
    op.textColour = TextColor();
    op.bkColour = BkColor();
    op.bkTransparent = BkTransparent();
    op.textAlign = TextAlign();
    // Path and clip state are those before the call takes effect, as callers change them only
    // after Record. The EndPath entry of an open path therefore counts as inside the path, while
    // the FillPath that follows it does not.
    op.inPath = pathState == PathState::Open;
    op.clipped = clipped;
    return op;
}

void WndRecordingCanvas::FillRect(const WndPixelRect& rect, YqColour colour)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::FillRect);
    op.rect = rect;
    op.colour = colour;
}

void WndRecordingCanvas::Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::Line);
    op.a = a;
    op.b = b;
    op.colour = colour;
    op.width = width;
}

void WndRecordingCanvas::FrameRect(const WndPixelRect& rect, YqColour colour, bool invert)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::FrameRect);
    op.rect = rect;
    op.colour = colour;
    op.invert = invert;
}

void WndRecordingCanvas::DrawBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::Bitmap);
    // Right and bottom are exclusive: a 30 by 40 bitmap at (10, 20) gives {10, 20, 40, 60}.
    op.rect = {at.x, at.y, at.x + width, at.y + height};
    op.bitmap = bitmap;
}

std::shared_ptr<WndPen> WndRecordingCanvas::MakePen(const WndPenSpec& spec)
{
    auto made = WndCanvas::MakePen(spec);
    // Replaces the selected pen that Record put in with the one just made, whose spec is already
    // held in range: a pen asked for with width 0 is recorded with width 1.
    Record(WndCanvasOpKind::MakePen).pen = made->spec;
    return made;
}

std::shared_ptr<WndBrush> WndRecordingCanvas::MakeBrush(const WndBrushSpec& spec)
{
    auto made = WndCanvas::MakeBrush(spec);
    Record(WndCanvasOpKind::MakeBrush).brush = made->spec;
    return made;
}

std::shared_ptr<WndFont> WndRecordingCanvas::MakeFont(const WndFontSpec& spec)
{
    auto made = WndCanvas::MakeFont(spec);
    Record(WndCanvasOpKind::MakeFont).font = made->spec;
    return made;
}

// Does nothing outside an open path, so the shapes call it without asking. Empty figures are left
// out, and GetPath relies on that when it marks a closed figure's last point.
void WndRecordingCanvas::AddFigure(std::span<const WndPixel> points, bool closed)
{
    if (pathState == PathState::Open && !points.empty())
        path.push_back({{points.begin(), points.end()}, closed});
}

void WndRecordingCanvas::Polyline(std::span<const WndPixel> points)
{
    Record(WndCanvasOpKind::Polyline).points.assign(points.begin(), points.end());
    AddFigure(points, false);
}

void WndRecordingCanvas::Polygon(std::span<const WndPixel> points)
{
    Record(WndCanvasOpKind::Polygon).points.assign(points.begin(), points.end());
    AddFigure(points, true);
}

void WndRecordingCanvas::Ellipse(const WndPixelRect& box)
{
    Record(WndCanvasOpKind::Ellipse).rect = box;
}

void WndRecordingCanvas::Arc(const WndPixelRect& box, const WndPixel& start, const WndPixel& end)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::Arc);
    op.rect = box;
    op.a = start;
    op.b = end;
}

void WndRecordingCanvas::SetPixel(int32_t x, int32_t y, YqColour colour)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::Pixel);
    op.a = {x, y};
    op.colour = colour;
}

void WndRecordingCanvas::GradientTriangle(const std::array<WndPixel, 3>& corners, const std::array<uint16_t, 3>& greys)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::GradientTriangle);
    op.points.assign(corners.begin(), corners.end());
    op.greys = greys;
}

void WndRecordingCanvas::PutText(int32_t x, int32_t y, std::u16string_view text)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::Text);
    op.a = {x, y};
    op.text = text;
}

WndPixel WndRecordingCanvas::TextExtent(std::u16string_view text)
{
    // A fixed measure of 8 by 16 pixels for each UTF-16 unit, whatever the font: 5 units give {40,
    // 16}. The cap of 2^20 units holds the width to 8388608, well within int32_t.
    return {static_cast<int32_t>(std::min<size_t>(text.size(), 1u << 20)) * 8, 16};
}

void WndRecordingCanvas::BeginPath()
{
    Record(WndCanvasOpKind::BeginPath);
    // Beginning again drops any figures collected so far.
    path.clear();
    pathState = PathState::Open;
}

void WndRecordingCanvas::EndPath()
{
    Record(WndCanvasOpKind::EndPath).figureCount = static_cast<int32_t>(path.size());
    // Without an open path the call is still recorded, but the state stays as it was.
    if (pathState == PathState::Open)
        pathState = PathState::Closed;
}

void WndRecordingCanvas::FillPath()
{
    // The count has to be read before the figures are cleared.
    Record(WndCanvasOpKind::FillPath).figureCount = static_cast<int32_t>(path.size());
    path.clear();
    pathState = PathState::None;
}

void WndRecordingCanvas::StrokeAndFillPath()
{
    Record(WndCanvasOpKind::StrokeAndFillPath).figureCount = static_cast<int32_t>(path.size());
    path.clear();
    pathState = PathState::None;
}

void WndRecordingCanvas::StrokePath()
{
    Record(WndCanvasOpKind::StrokePath).figureCount = static_cast<int32_t>(path.size());
    path.clear();
    pathState = PathState::None;
}

int32_t WndRecordingCanvas::GetPath(std::span<WndPixel> points, std::span<uint8_t> kinds)
{
    if (pathState != PathState::Closed)
        return -1;
    size_t total = 0;
    for (const Figure& f : path)
        total += f.points.size();
    // Both buffers are checked against the whole total before anything is written, so a refusal
    // leaves them untouched. A closed path without figures gives 0, not -1.
    if (total > points.size() || total > kinds.size())
        return -1;
    size_t i = 0;
    for (const Figure& f : path) {
        for (size_t k = 0; k < f.points.size(); ++k, ++i) {
            points[i] = f.points[k];
            // A closed triangle gets the kinds 0x06, 0x02 and 0x03, the last being a line-to with
            // the close flag added below.
            kinds[i] = k == 0 ? kWndPtMoveTo : kWndPtLineTo;
        }
        if (f.closed)
            kinds[i - 1] |= kWndPtCloseFigure;
    }
    return static_cast<int32_t>(total);
}

std::unique_ptr<WndRegion> WndRecordingCanvas::PathToRegion()
{
    if (pathState != PathState::Closed)
        return nullptr;
    auto region = std::make_unique<WndRegion>();
    // The points are moved out, not copied, so the path must be cleared afterwards. The closed
    // flags are dropped, as a region keeps point lists only.
    for (Figure& f : path)
        region->figures.push_back(std::move(f.points));
    path.clear();
    pathState = PathState::None;
    return region;
}

void WndRecordingCanvas::IntersectClip(const WndRegion& region)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::IntersectClip);
    // Only the first figure's points are kept; the count tells how many the region had.
    op.figureCount = static_cast<int32_t>(region.figures.size());
    if (!region.figures.empty())
        op.points = region.figures.front();
    clipped = true;
}

void WndRecordingCanvas::SelectClip(const WndRegion* region)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::SelectClip);
    // For this kind of entry, invert marks a call with null, which removes the clip.
    op.invert = region == nullptr;
    if (region) {
        op.figureCount = static_cast<int32_t>(region->figures.size());
        if (!region->figures.empty())
            op.points = region->figures.front();
    }
    clipped = region != nullptr;
}

std::unique_ptr<WndSurface> WndRecordingCanvas::MakeSurface(int32_t width, int32_t height)
{
    // The sides are known to be positive before they are multiplied, and the product is taken in
    // 64 bits so that it can't overflow. The limit of 2^26 pixels equals 8192 by 8192, or 256 MiB
    // at 4 bytes each.
    if (refuseSurfaces || width <= 0 || height <= 0 || width > kWndPixelLimit || height > kWndPixelLimit ||
        static_cast<int64_t>(width) * height > (int64_t{1} << 26))
        return nullptr;
    return std::make_unique<RecordedSurface>(width, height);
}

void WndRecordingCanvas::AlphaBlend(WndSurface& surface, int32_t x, int32_t y, uint8_t alpha)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::AlphaBlend);
    op.a = {x, y};
    op.rect = {x, y, x + surface.Width(), y + surface.Height()};
    op.alpha = alpha;
    const std::span<uint32_t> pixels = surface.Pixels();
    // Keeps the first pixel as a sample of what the surface held at the time of the blend. The
    // test is needed because front() of an empty span is undefined.
    op.colour = pixels.empty() ? 0 : pixels.front();
}

bool WndRecordingCanvas::DrawDib(const CYqDib& dib, const YqDibPlace& place)
{
    WndCanvasOp& op = Record(WndCanvasOpKind::Dib);
    op.place = place;
    // The device rectangle the whole picture covers, by the rules the image's own drawing places
    // it (the clip rectangle left out).
    YqDibPlace unclipped = place;
    unclipped.clip = 0;
    YqDibDrawPlan plan;
    // When no plan can be made, the rectangle is empty but still tells the place. The return value
    // rests on the picture's width, not on the plan.
    if (yqDibPlanDraw(dib, unclipped, plan))
        op.rect = {plan.x, plan.y, plan.x + plan.width, plan.y + plan.height};
    else
        op.rect = {place.x, place.y, place.x, place.y};
    return dib.Width() > 0;
}

size_t WndRecordingCanvas::Count(WndCanvasOpKind kind) const
{
    return static_cast<size_t>(std::count_if(ops.begin(), ops.end(), [kind](const WndCanvasOp& op) {
        return op.kind == kind;
    }));
}

// The pointers lead into ops and own nothing, so use them before the list changes.
std::vector<const WndCanvasOp*> WndRecordingCanvas::Of(WndCanvasOpKind kind) const
{
    std::vector<const WndCanvasOp*> out;
    for (const WndCanvasOp& op : ops)
        if (op.kind == kind)
            out.push_back(&op);
    return out;
}

std::vector<const WndCanvasOp*> WndRecordingCanvas::Painted(WndCanvasOpKind kind) const
{
    std::vector<const WndCanvasOp*> out;
    // Leaves out shapes that were recorded while a path was open.
    for (const WndCanvasOp& op : ops)
        if (op.kind == kind && !op.inPath)
            out.push_back(&op);
    return out;
}
