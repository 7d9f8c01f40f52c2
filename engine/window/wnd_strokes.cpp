// Stroking and filling the display items an entity regenerates into.
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_linetype.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Display items with special handling: kept out of the normal stroke, and filled as a path.
constexpr int32_t kStrokeTagFillPath = 278;
constexpr int32_t kStrokeTagSkipped = 279;
// The cross that shows a selected entity shrunk to one pixel.
constexpr int32_t kStrokeCrossHalf = 2;

// This is a view over the canvas's own scratch buffer, not a copy. Points must be drawn or marked
// before another conversion writes to the same offset.
std::span<WndPixel> StrokeBuffer(WndCanvas& canvas)
{
    auto& buffer = canvas.Scratch().pointBuffer;
    return {buffer.data(), buffer.size()};
}

// Converts and thins the item into the buffer from offset used, within kWndPointBufferMax points
// in all; a closed item then repeats its first point (the buffer keeps room for it), unless it
// shrank to one pixel, which stays a point. The number of points written.
int32_t StrokeConvert(const CBaseWnd& window, WndCanvas& canvas, const CItemPline& item, int32_t used)
{
    const std::span<WndPixel> buffer = StrokeBuffer(canvas);
    if (used >= kWndPointBufferMax)
        return 0;
    const auto start = static_cast<size_t>(used);
    // The thinning gets only the places left below the limit, so the closing point lands at most
    // one past it. With two places left, two kept points and the closing one bring the total to
    // kWndPointBufferMax + 1, and the next call returns 0.
    int32_t kept =
        wndConvertThin(window, item, buffer.subspan(start, static_cast<size_t>(kWndPointBufferMax - used)));
    if (item.IsClosed() && kept > 1) {
        buffer[start + static_cast<size_t>(kept)] = buffer[start];
        ++kept;
    }
    return kept;
}

// The subtraction is done in 64 bits because the difference of two 32-bit values can overflow. In
// a view 800 wide, offsets 0 to 799 pass and 800 does not.
bool StrokeOnScreen(const CBaseWnd& window, const WndPixel& p)
{
    const int64_t x = int64_t{p.x} - window.View().originX;
    const int64_t y = int64_t{p.y} - window.View().originY;
    return x >= 0 && y >= 0 && x < static_cast<int64_t>(window.View().viewWidth) &&
           y < static_cast<int64_t>(window.View().viewHeight);
}

// For p.x = 10 the horizontal arm goes from 8 to 13 with 13 left out, so pixels 8 to 12 are drawn,
// centred on p.
void StrokePlus(WndCanvas& canvas, const WndPixel& p)
{
    // The end pixel of a polyline is left out, so each arm ends one past.
    const std::array<WndPixel, 2> across{WndPixel{p.x - kStrokeCrossHalf, p.y},
                                         WndPixel{p.x + kStrokeCrossHalf + 1, p.y}};
    const std::array<WndPixel, 2> down{WndPixel{p.x, p.y - kStrokeCrossHalf},
                                       WndPixel{p.x, p.y + kStrokeCrossHalf + 1}};
    canvas.Polyline(across);
    canvas.Polyline(down);
}

// The marks of a run of the buffer; a closed item's repeated first point is not marked twice.
void StrokeMarks(CBaseWnd& window, WndCanvas& canvas, int32_t offset, int32_t count, bool closed)
{
    // A closed square lies in the buffer as five points, of which four are marked.
    const int32_t marked = closed && count > 1 ? count - 1 : count;
    if (marked <= 0)
        return;
    const std::span<WndPixel> marks =
        StrokeBuffer(canvas).subspan(static_cast<size_t>(offset), static_cast<size_t>(marked));
    wndMarkPixels(window, canvas, marks, 0);
}

// Marks the figures a fill laid into the buffer, each numbered from 0 and its closing point not
// twice: the items are converted again into the same places, which gives the same pixels.
template <class Takes>
void StrokeMarkFigures(CBaseWnd& window, WndCanvas& canvas, const CItemPline* first, Takes takes)
{
    // The offsets must grow as they did in the fill, so takes has to be the same test the fill
    // used.
    int32_t used = 0;
    for (const CItemPline* item = first; item && used < kWndPointBufferMax; item = item->NextPline()) {
        if (!takes(*item))
            continue;
        const int32_t kept = StrokeConvert(window, canvas, *item, used);
        if (kept >= 2)
            StrokeMarks(window, canvas, used, kept, item->IsClosed());
        // A figure thinned to one pixel gets no marks but still took a place in the fill, so the
        // offset moves on for it too.
        used += kept;
    }
}

// The test goes by vertex count alone, not by tag: a triangle passes, a two-point line does not.
// FillTaggedItems uses it for both the path and the marks.
bool StrokeTakesTagged(const CItemPline& item)
{
    return item.Count() > 2;
}

// FillItems fills what passes here and strokes the open items in a later loop; a closed item
// without vertices is left out of both.
bool StrokeTakesClosed(const CItemPline& item)
{
    return item.IsClosed() && item.Count() > 0;
}

} // namespace

// Marks points that already lie at the start of the scratch buffer, so it must run before anything
// else is converted there. The count is capped at the limit plus the one place kept for a closing
// point.
void wndDrawVertexMarks(int32_t count, WndCanvas& canvas, CBaseWnd& window)
{
    if (count <= 0)
        return;
    const auto n = static_cast<size_t>(std::min(count, kWndPointBufferMax + 1));
    wndMarkPixels(window, canvas, StrokeBuffer(canvas).first(n), 0);
}

// Each item takes the first branch that fits: dot, skipped, tagged fill, linetype pattern or plain
// polyline. The order matters, since a single vertex becomes a dot whatever its tag, and the tags
// are tested before the pattern.
void ZvWindow::StrokeItems(const CYqList& items, WndCanvas& canvas, ZvDbLinetype* linetype, int32_t mode,
                           bool selected)
{
    ZvLtPattern* pattern = nullptr;
    // In a plain paint with break points on, the pattern stays null and lines come out continuous.
    // The marks are read from the pixel buffer, which the pattern branch never fills.
    if (linetype && (Panning() || mode != 0 || !BreakPoints()))
        pattern = static_cast<ZvLtPattern*>(linetype->painterPattern);
    const bool marks = BreakPoints();
    for (auto* item = static_cast<const CItemPline*>(items.First()); item; item = item->NextPline()) {
        if (item->Count() <= 0)
            continue;
        const CGePoint& first = item->FirstVertex()->point;
        if (item->Count() == 1) {
            wndDrawDot(*this, canvas, first.x, first.y);
            continue;
        }
        // A selected item, panning or a nonzero mode still strokes it.
        if (item->tag == kStrokeTagSkipped && !Panning() && mode == 0 && !selected)
            continue;
        // FillTaggedItems walks from this item to the end of the list, so the loop returns here;
        // going on would handle the same items twice.
        if (item->tag == kStrokeTagFillPath && mode == 0 && !selected && !Panning()) {
            FillTaggedItems(canvas, item, BreakPoints());
            return;
        }
        if (pattern) {
            // The pattern starts at the first vertex, so the loop begins with the second and
            // passes only segment ends. A closed triangle gets two calls from the loop and a third
            // back to the first vertex.
            pattern->Start(first, linetype->painterScale);
            for (const CGeVertex* v = item->FirstVertex()->NextVertex(); v; v = v->NextVertex())
                pattern->LaySegment(&canvas, *this, v->point, false);
            if (item->IsClosed())
                pattern->LaySegment(&canvas, *this, first, true);
            continue;
        }
        // Each item is drawn at once, so it can reuse the buffer from offset 0.
        const int32_t kept = StrokeConvert(*this, canvas, *item, 0);
        const std::span<WndPixel> buffer = StrokeBuffer(canvas);
        // An item thinned to one pixel draws nothing unless it is selected and inside the view.
        if (kept >= 2) {
            canvas.Polyline(buffer.first(static_cast<size_t>(kept)));
            if (marks)
                StrokeMarks(*this, canvas, 0, kept, item->IsClosed());
        } else if (kept == 1 && selected && StrokeOnScreen(*this, buffer[0])) {
            StrokePlus(canvas, buffer[0]);
        }
    }
}

// Collects the figures into one path and fills it once. They lie one after another in the buffer
// and share its limit, so figures that come after it is full add nothing.
void ZvWindow::FillTaggedItems(WndCanvas& canvas, const CItemPline* first, bool vertexMarks)
{
    int32_t used = 0;
    canvas.BeginPath();
    for (const CItemPline* item = first; item; item = item->NextPline()) {
        if (!StrokeTakesTagged(*item))
            continue;
        const int32_t kept = StrokeConvert(*this, canvas, *item, used);
        if (kept >= 2)
            canvas.Polyline(StrokeBuffer(canvas).subspan(static_cast<size_t>(used), static_cast<size_t>(kept)));
        used += kept;
    }
    canvas.EndPath();
    if (used == 0)
        return;
    // Without a solid brush on the entity's pen, the fill takes the colour of the canvas's current
    // pen.
    std::shared_ptr<WndBrush> brush = pen.solidBrush;
    if (!brush)
        brush = canvas.MakeBrush({kWndBrushSolid, canvas.CurrentPen().spec.colour});
    {
        const WndBrushScope kept(canvas, std::move(brush));
        canvas.FillPath();
    }
    // Marks come after the fill, which would otherwise paint over them.
    if (vertexMarks)
        StrokeMarkFigures(*this, canvas, first, StrokeTakesTagged);
}

// Works in two passes: closed items are filled together as one path, then open items are stroked
// one by one. Panning and nonzero modes draw nothing here.
void ZvWindow::FillItems(WndCanvas& canvas, const CYqList& items, int32_t mode)
{
    if (Panning() || mode != 0)
        return;
    int32_t used = 0;
    bool figures = false;
    canvas.BeginPath();
    for (auto* item = static_cast<const CItemPline*>(items.First()); item; item = item->NextPline()) {
        if (!StrokeTakesClosed(*item))
            continue;
        const int32_t kept = StrokeConvert(*this, canvas, *item, used);
        if (kept >= 2) {
            canvas.Polyline(StrokeBuffer(canvas).subspan(static_cast<size_t>(used), static_cast<size_t>(kept)));
            figures = true;
        }
        used += kept;
    }
    canvas.EndPath();
    if (figures) {
        const ZvDbDrawing* drawing = GetDrawing();
        const bool brushHatches = drawing && drawing->brushFillsAllowed;
        // Blending needs a transparency below 255, both alphaBlend and blendSurface, and a kind
        // that is solid, or below kFillNone while the drawing allows no brush fills. A solid fill
        // at 128 is then blended with alpha 128; at 255 it takes the plain FillPath.
        const bool opaque = fill.transparency >= 255 ||
                            (fill.kind != kFillSolid && (brushHatches || fill.kind >= kFillNone)) || !alphaBlend ||
                            !blendSurface;
        if (opaque) {
            canvas.FillPath();
        } else {
            // Values from 255 up went the opaque way, so only negatives need clamping: -1 becomes
            // 0 and 254 stays, which fits the byte.
            const auto alpha = static_cast<uint8_t>(fill.transparency < 0 ? 0 : fill.transparency);
            wndFillPathTranslucent(fill.colour, *this, canvas, paint.vportClip, alpha, false);
        }
    }
    const bool marks = BreakPoints();
    if (marks && figures)
        StrokeMarkFigures(*this, canvas, static_cast<const CItemPline*>(items.First()), StrokeTakesClosed);
    // Open items wait until the path is ended and filled, since a polyline laid before EndPath
    // would become part of it.
    for (auto* item = static_cast<const CItemPline*>(items.First()); item; item = item->NextPline()) {
        if (item->IsClosed() || item->Count() <= 0)
            continue;
        const int32_t kept = StrokeConvert(*this, canvas, *item, 0);
        if (kept < 2)
            continue;
        canvas.Polyline(StrokeBuffer(canvas).first(static_cast<size_t>(kept)));
        if (marks)
            StrokeMarks(*this, canvas, 0, kept, false);
    }
}

// Each line family is cut against the items' outlines into separate segments, which are converted
// directly and do not touch the scratch buffer.
void ZvWindow::DrawLinePatternFill(WndCanvas& canvas, const CYqList& items, const ZvDbFilling& filling)
{
    if (Panning())
        return;
    for (size_t i = 0; i < static_cast<size_t>(kFillFamilies); ++i) {
        CGeHatchFamily family;
        // A slot without a family is skipped rather than ending the loop, so later slots are still
        // drawn.
        if (!wndFillFamily(filling, i, paint.entityAngle, family))
            continue;
        CYqList segments;
        geHatchPlines(family, items, segments, false);
        for (auto* seg = static_cast<const CItemLine*>(segments.First()); seg; seg = seg->NextLine()) {
            const std::array<WndPixel, 2> points{DrwToPixel(seg->start), DrwToPixel(seg->end)};
            canvas.Polyline(points);
        }
    }
}
