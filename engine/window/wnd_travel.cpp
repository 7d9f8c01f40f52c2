// The travel-path overlay: the jump lines between the contours of the block in list order (from
// and back to the drawing's base point when it is used), and the markers of the contours, with an
// arrow and a running number at each contour's start; built and painted on every paint.
#include "engine/base/yqformat.h"
#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_path_items.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Ends closer than this on both axes need no jump between them.
constexpr double kTravelSameEnd = 1e-7;
// A jump line gets an arrow head only when it is longer than this many pixels (and than two
// arrow heads).
constexpr double kTravelArrowMinLine = 5.0;
// A marker is drawn only when it lies more than this many pixels from the last one drawn, on
// one axis at least.
constexpr int32_t kTravelMarkerGap = 15;
// Where the contour numbers stand from the contour's start, and the last drawn marker at first.
constexpr int32_t kTravelNumberOffset = 5;
constexpr int32_t kTravelNoMarker = -10000;
// The base point's circle: its box reaches this far left and up and one pixel further right and
// down; the dots at other path points are diamonds of this half size.
constexpr int32_t kTravelBaseRadius = 5;
constexpr int32_t kTravelDotHalf = 2;

bool TravelTakesPart(const ZvDbEntity& e)
{
    if (e.IsDeleted() || !e.IsVisible())
        return false;
    const ZvDbLayer* layer = e.Layer();
    return !layer || (layer->flags & (kLayerBitJumpLinesOff | kLayerBitNoPrint)) == 0;
}

bool TravelStrictlyInside(const CGeRect& r, const CGePoint& p)
{
    return p.x > r.left && p.x < r.right && p.y > r.bottom && p.y < r.top;
}

WndPixel TravelOffset(const WndPixel& p, double dx, double dy)
{
    return {p.x + static_cast<int32_t>(std::lround(dx)), p.y + static_cast<int32_t>(std::lround(dy))};
}

// The filled head of a jump line, its tip at the line's end.
void TravelJumpArrow(WndCanvas& canvas, const WndPixel& from, const WndPixel& tip, const WndTravelLook& look)
{
    const double dx = tip.x - from.x;
    const double dy = tip.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length <= kTravelArrowMinLine || length <= 2.0 * look.jumpArrowLength)
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double bx = -ux * look.jumpArrowLength;
    const double by = -uy * look.jumpArrowLength;
    const double w = look.jumpArrowHalfWidth;
    const std::array<WndPixel, 3> head{tip, TravelOffset(tip, bx - uy * w, by + ux * w),
                                       TravelOffset(tip, bx + uy * w, by - ux * w)};
    canvas.BeginPath();
    canvas.Polygon(head);
    canvas.EndPath();
    canvas.FillPath();
}

// The two wings of a contour's start arrow, which points along the angle (counter-clockwise in
// the drawing, so upwards on the screen for a quarter turn).
void TravelStartArrow(WndCanvas& canvas, const WndPixel& at, double angle, const WndTravelLook& look)
{
    const double ux = std::cos(angle);
    const double uy = -std::sin(angle);
    const double bx = -ux * look.startArrowLength;
    const double by = -uy * look.startArrowLength;
    const double w = look.startArrowHalfWidth;
    const std::array<WndPixel, 2> left{at, TravelOffset(at, bx - uy * w, by + ux * w)};
    const std::array<WndPixel, 2> right{at, TravelOffset(at, bx + uy * w, by - ux * w)};
    canvas.Polyline(left);
    canvas.Polyline(right);
}

} // namespace

void ZvTravelPaths::Init()
{
    jumpLines = false;
    grid.reset();
    markers.Clear();
    jumps.Clear();
    base = false;
    basePoint = {};
}

void ZvWindow::ClearTravelPaths()
{
    travel.markers.Clear();
    travel.jumps.Clear();
    travel.grid.reset();
}

void ZvWindow::BuildTravelPaths()
{
    ClearTravelPaths();
    if (!block)
        return;
    // While the order-sequence command runs, the overlay shows the sequence picked so far.
    const bool picking = CurrentCmd() && CurrentCmd()->cmdId == CAD_CMD_ORDER_SEQ;
    // Each entity's contour is walked as soon as it is made: a short list stays in the cache and
    // its items are reused by the allocator, where one list of every contour would not be.
    CYqList items;
    bool started = false;
    CGePoint end;
    for (ZvDbEntity* e = block->FirstEntity(); e; e = e->NextEntity()) {
        if (!TravelTakesPart(*e))
            continue;
        if (picking && (e->flags & kEntFlagSequenced) == 0)
            break;
        items.Clear();
        e->GetPath(items, &travel.markers, nullptr);
        for (const CYqObject* item = items.First(); item; item = item->Next()) {
            const CGePoint start = dbPathItemStart(item);
            if (!started) {
                if (travel.base)
                    static_cast<void>(geAddItemLine(travel.basePoint, start, travel.jumps, 0));
                started = true;
            } else if (std::abs(start.x - end.x) > kTravelSameEnd || std::abs(start.y - end.y) > kTravelSameEnd) {
                static_cast<void>(geAddItemLine(end, start, travel.jumps, 0));
            }
            end = dbPathItemEnd(item);
        }
    }
    if (started && travel.base)
        static_cast<void>(geAddItemLine(end, travel.basePoint, travel.jumps, 0));
}

void ZvWindow::PaintTravelPaths(WndCanvas& canvas)
{
    if (travel.jumps.Empty() && travel.markers.Empty())
        return;
    const WndTravelLook& look = wndState().travelLook;
    const WndCanvasStateScope kept(canvas);
    const std::shared_ptr<WndPen> dotted = canvas.MakePen({kWndPsDot, 1, look.lineColour});
    const std::shared_ptr<WndPen> solid = canvas.MakePen({kWndPsSolid, 1, look.lineColour});
    const std::shared_ptr<WndPen> numberPen = canvas.MakePen({kWndPsSolid, 1, look.numberColour});
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, look.lineColour}));
    canvas.SetBkTransparent(true);
    const CGeRect shown = visible;

    if (travel.base) {
        canvas.SelectPen(numberPen);
        const WndPixel at = DrwToPixel(travel.basePoint);
        const WndPixelRect box{at.x - kTravelBaseRadius, at.y - kTravelBaseRadius, at.x + kTravelBaseRadius + 1,
                               at.y + kTravelBaseRadius + 1};
        const WndPixel ray{box.right, at.y};
        canvas.Arc(box, ray, ray);
    }

    canvas.SelectPen(dotted);
    for (const CYqObject* o = travel.jumps.First(); o; o = o->Next()) {
        const auto& jump = static_cast<const CItemLine&>(*o);
        const bool endInside = TravelStrictlyInside(shown, jump.end);
        if (!(endInside && TravelStrictlyInside(shown, jump.start)) && !geSegmentCrossesRect(jump, shown))
            continue;
        const WndPixel from = DrwToPixel(jump.start);
        const WndPixel to = DrwToPixel(jump.end);
        if (look.jumpLines) {
            const std::array<WndPixel, 2> line{from, to};
            canvas.Polyline(line);
        }
        if (look.jumpArrows && endInside)
            TravelJumpArrow(canvas, from, to, look);
    }

    canvas.SelectPen(solid);
    canvas.SetTextColor(look.numberColour);
    canvas.SetTextAlign(kWndTaLeft | kWndTaBaseline);
    canvas.SelectFont(canvas.MakeFont(look.numberFont.empty() ? WndFontSpec{}
                                                              : WndFontSpec{.height = look.numberSize,
                                                                            .face = look.numberFont}));
    int32_t contour = 0;
    WndPixel last{kTravelNoMarker, kTravelNoMarker};
    for (const CYqObject* o = travel.markers.First(); o; o = o->Next()) {
        const auto& marker = static_cast<const CItemPoint&>(*o);
        const bool start = marker.tag == kWndTravelContourStart;
        const int32_t number = contour;
        if (start)
            ++contour;
        if (!TravelStrictlyInside(shown, marker))
            continue;
        const WndPixel at = DrwToPixel(marker);
        if (std::abs(at.x - last.x) <= kTravelMarkerGap && std::abs(at.y - last.y) <= kTravelMarkerGap)
            continue;
        if (start) {
            if (look.startArrows)
                TravelStartArrow(canvas, at, marker.parameter, look);
            last = at;
            if (look.numbers)
                canvas.PutText(at.x + kTravelNumberOffset, at.y - kTravelNumberOffset,
                               yqFormatReal(number, 0, false, false, u'f', u'.'));
        } else if (look.dots) {
            const std::array<WndPixel, 5> diamond{WndPixel{at.x - kTravelDotHalf, at.y}, WndPixel{at.x, at.y - kTravelDotHalf},
                                                  WndPixel{at.x + kTravelDotHalf, at.y}, WndPixel{at.x, at.y + kTravelDotHalf},
                                                  WndPixel{at.x - kTravelDotHalf, at.y}};
            canvas.Polyline(diamond);
            last = at;
        }
    }
}

void wndInstallTravelPaths(WndHooks& hooks)
{
    hooks.paint.clearTravelPaths = [](ZvWindow& window) { window.ClearTravelPaths(); };
    hooks.paint.buildTravelPaths = [](ZvWindow& window) { window.BuildTravelPaths(); };
    hooks.paint.travelPaths = [](ZvWindow& window, WndCanvas& canvas) { window.PaintTravelPaths(canvas); };
}
