// Painting of the needle machine on the window's canvas: an entity once per needle with its
// overlap segments, the state icons of the needle-entity mode and the markers.
#include "engine/features/ndl_paint.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_marker.h"
#include "engine/features/ndl_icons.h"
#include "engine/features/ndl_plan.h"
#include "engine/features/ndl_window.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Paints each entity once per needle that works on it, and around that the state icons, markers,
// drag preview and cursor of the needle mode. The plan gives the needles and their colours, while
// a small record stored with the entity gives each needle's offset and state. A record's state is
// 0 for a needle that does not work, 2 for a mirrored one, and other values mean a plain move.
// Entity painting takes its shapes from the window's regen buffer, which must already hold the
// entity, and turns them into pixels per needle. The install function at the end puts the painters
// into the window's hooks.
struct Record {
    double x = 0.0;
    double y = 0.0;
    uint8_t state = 0;
};

// The item holds two 32-bit floats at bytes 0 and 4 and the state in a byte of its own. They are
// copied out with memcpy because the byte array need not be aligned for a float. When there is no
// item, out stays untouched, which ndlPaintStateIcons relies on for its zero offset.
bool ReadRecord(const ZvDbEntity& entity, int32_t bar, int32_t needle, Record& out)
{
    std::array<uint8_t, 12> item{};
    if (!entity.GetNeedleItem(bar, needle, item))
        return false;
    float x = 0.0f;
    float y = 0.0f;
    std::memcpy(&x, item.data(), sizeof x);
    std::memcpy(&y, item.data() + 4, sizeof y);
    out = {x, y, item[kNeedleStateOffset]};
    return true;
}

// An entity drawn as part of a block reference works with the needles of the reference, so both
// the records and the selection are asked of the reference.
const ZvDbEntity& Carrier(const ZvDbEntity& entity, const CGeXform* xform)
{
    if (xform && xform->blockRef)
        return *static_cast<const ZvDbEntity*>(xform->blockRef);
    return entity;
}

// The polylines of a part moved for one needle, thinned to the pixels that differ by more than one.
void DrawMoved(ZvWindow& window, WndCanvas& canvas, std::span<const CGePoint> part, bool closed, const Record& r,
               double mirrorAxis)
{
    std::vector<WndPixel> pixels;
    const auto add = [&](const CGePoint& p) {
        // A mirrored point takes no r.x here: the caller has already worked the needle's x offset
        // into the axis.
        const CGePoint moved = r.state == 2 ? CGePoint{2.0 * mirrorAxis - p.x, p.y + r.y} : CGePoint{p.x + r.x, p.y + r.y};
        const WndPixel px = window.DrwToPixel(moved);
        // The comparison is with the last pixel kept, not with the previous point, so many tiny
        // steps add up until one is drawn.
        if (!pixels.empty() && std::abs(px.x - pixels.back().x) <= 1 && std::abs(px.y - pixels.back().y) <= 1)
            return;
        if (pixels.size() < kNdlPaintPointsMax)
            pixels.push_back(px);
    };
    // A single point is drawn as a line to the pixel on its right, as one pixel alone makes no
    // polyline.
    if (part.size() == 1) {
        add(part[0]);
        canvas.Polyline(std::array<WndPixel, 2>{pixels[0], WndPixel{pixels[0].x + 1, pixels[0].y}});
        return;
    }
    for (const CGePoint& p : part)
        add(p);
    // The closing point goes through the same thinning: if the last kept pixel already touches the
    // first, it is dropped.
    if (closed && !part.empty())
        add(part.front());
    if (pixels.size() >= 2)
        canvas.Polyline(pixels);
}

} // namespace

void ndlPaintEntity(ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, const CGeXform* xform)
{
    const ZvDbEntity& carrier = Carrier(entity, xform);
    ZvDbDrawing* drawing = window.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!plan || !plan->HasPlan())
        return;
    const CRegenBuffer& regen = window.regen;
    if (regen.polygonCount == 0)
        return;
    const bool selected = carrier.IsSelected();
    const std::shared_ptr<WndPen> selectedPen =
        canvas.MakePen({kWndPsDot, 1, selected ? drawing->settings.selectionColor : 0});
    // The pen in use before is held here and selected again after the loop. For an entity that is
    // not selected the solid pen is a mere start; the loop picks one for each needle.
    const std::shared_ptr<WndPen> kept = canvas.SelectPen(selected ? selectedPen : canvas.MakePen({kWndPsSolid, 1, 0}));
    // The first point of the first polygon anchors the mirror axis for all polygons, so the parts
    // of one entity keep their places relative to each other.
    const CGePoint first = regen.PolygonPoints(0).empty() ? CGePoint{} : regen.PolygonPoints(0).front();

    std::vector<double> firstNeedleX;
    for (uint32_t b = 0; b < plan->barCount; ++b)
        for (uint32_t n = 0; n < plan->bars[b].count; ++n) {
            const auto bar = static_cast<int32_t>(b);
            const auto needle = static_cast<int32_t>(n);
            Record r;
            if (!ReadRecord(carrier, bar, needle, r))
                continue;
            const bool master = plan->IsMaster(bar, needle);
            const uint32_t colour = plan->bars[b].needles[n].colour;
            // A needle that does not work is left out, except the master: it is still painted,
            // dotted, to show where the entity itself lies.
            if (r.state == 0 && !master)
                continue;
            // On a selected entity the dotted selection pen serves for every needle, so neither
            // needle colours nor the master's double width show.
            if (!selected) {
                if (r.state == 0)
                    canvas.SelectPen(canvas.MakePen({kWndPsDot, 1, colour}));
                else
                    canvas.SelectPen(canvas.MakePen({kWndPsSolid, master ? 2 : 1, colour}));
            }
            // The axis lies halfway, so the mirrored first point lands where a plain move would
            // put it. With first.x 10, r.x 20 and the master at 0 the axis is 20, and 10 goes to 2
            // * 20 - 10 = 30, the same as 10 + 20.
            const double axis = first.x + (r.x - plan->MasterPosition()) / 2.0;
            for (uint32_t i = 0; i < regen.polygonCount; ++i) {
                const std::span<const CGePoint> part = regen.PolygonPoints(i);
                // Bit 0 of the flags marks a closed polygon.
                const bool closed = (regen.polygonFlags[i] & 1) != 0;
                DrawMoved(window, canvas, part, closed, r, axis);
            }
        }
    canvas.SelectPen(kept);
    // The overlap of a two-needle machine, with the placement the entity is painted at.
    const std::vector<NdlOverlap> overlaps = ndlPlacedOverlaps(entity, carrier, xform);
    // Painted after the needles so that the wide red segments lie on top of them.
    if (!overlaps.empty()) {
        const std::shared_ptr<WndPen> red = canvas.MakePen({kWndPsSolid, 3, kNdlOverlapColour});
        const std::shared_ptr<WndPen> before = canvas.SelectPen(red);
        for (const NdlOverlap& o : overlaps)
            canvas.Polyline(std::array<WndPixel, 2>{window.DrwToPixel(o.from), window.DrwToPixel(o.to)});
        canvas.SelectPen(before);
    }
}

void ndlPaintStateIcons(ZvWindow& window, WndCanvas& canvas)
{
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!block || !plan || !plan->HasPlan())
        return;
    // Only selected entities with needle data count, both for the icons' states and for their
    // total. The first of them also gives the place of the icons.
    std::vector<ZvDbEntity*> selected;
    for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode())
        if (node->entity && node->entity->HasNeedleData())
            selected.push_back(node->entity);
    CGePoint p;
    if (selected.empty() || !ndlFirstPathPoint(*selected.front(), p))
        return;
    for (uint32_t b = 0; b < plan->barCount; ++b)
        for (uint32_t n = 0; n < plan->bars[b].count; ++n) {
            // A needle switched off in the plan gets no icon, whatever the entities' records say.
            if (plan->bars[b].needles[n].off)
                continue;
            // Counts the selected entities this needle works on. With three selected, 3 gives
            // Active, 0 Inactive, and 1 or 2 Differing.
            int32_t active = 0;
            for (const ZvDbEntity* e : selected) {
                Record r;
                if (ReadRecord(*e, static_cast<int32_t>(b), static_cast<int32_t>(n), r) && r.state != 0)
                    ++active;
            }
            // If the first entity has no record for this needle, the offset stays 0 and the icon
            // sits on the path point itself.
            Record offset;
            ReadRecord(*selected.front(), static_cast<int32_t>(b), static_cast<int32_t>(n), offset);
            const WndPixel at = window.DrwToPixel({p.x + offset.x, p.y + offset.y});
            const NdlIconState state = active == static_cast<int32_t>(selected.size()) ? NdlIconState::Active
                                       : active == 0                                  ? NdlIconState::Inactive
                                                                                      : NdlIconState::Differing;
            ndlDrawStateIcon(canvas, at, state, plan->bars[b].needles[n].colour);
        }
}

void ndlPaintMarkers(ZvWindow& window, WndCanvas& canvas)
{
    ZvDbBlock* block = window.Block();
    if (!block || !block->Drawing().markersShown)
        return;
    const CGeRect& visible = window.View().visible;
    // The view's pixel size turns the marker's 10 pixels into drawing units, so markers look
    // equally large at each zoom. At 0.5 units a pixel the size is 5.
    const double size = kNdlMarkerPixels * window.View().pixelSize;
    const std::shared_ptr<WndFont> font = canvas.MakeFont({});
    // Font, background mode and text colour are kept as they were and put back after the loop, so
    // nothing between here and there may return early.
    const std::shared_ptr<WndFont> keptFont = canvas.SelectFont(font);
    const bool keptTransparent = canvas.SetBkTransparent(true);
    const YqColour keptColour = canvas.SetTextColor(block->Drawing().settings.foreColorModel);
    for (const CYqObject* item = block->Markers().First(); item; item = item->Next()) {
        const auto& marker = *static_cast<const ZvMarker*>(item);
        if (!marker.entity || marker.entity->IsDeleted() || !marker.entity->IsVisible())
            continue;
        // The comparisons are strict: a marker exactly on the edge of the view is not drawn.
        if (!(marker.x > visible.left && marker.x < visible.right && marker.y > visible.bottom && marker.y < visible.top))
            continue;
        wndDrawPoint(window, canvas, {marker.x, marker.y}, kNdlMarkerPointStyle, size);
        const WndPixel at = window.DrwToPixel({marker.x, marker.y});
        canvas.PutText(at.x + kNdlMarkerTextOffset, at.y + kNdlMarkerTextOffset, marker.comment);
    }
    canvas.SetTextColor(keptColour);
    canvas.SetBkTransparent(keptTransparent);
    canvas.SelectFont(keptFont);
}

void ndlPaintDragPreview(const CGePoint& point, ZvWindow& window, WndCanvas& canvas)
{
    const WndNeedleDrag& drag = window.needle;
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!drag.dragging || !block || !plan || !plan->currentSet)
        return;
    bool mirrored = false;
    // The first selected entity with needle data decides for all outlines whether the dragged
    // needle works mirrored; the rest are not asked.
    for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode())
        if (node->entity && node->entity->HasNeedleData()) {
            NdlNeedleRecord r;
            mirrored = ndlReadNeedleRecord(*node->entity, plan->currentBar, plan->currentNeedle, r) && r.state == 2;
            break;
        }
    const double dx = point.x - drag.reference.x;
    const double dy = point.y - drag.reference.y;
    std::vector<WndPixel> pixels;
    for (const CYqObject* item = drag.outlines.First(); item; item = item->Next()) {
        const auto* outline = dynamic_cast<const CItemPline*>(item);
        if (!outline || !outline->FirstVertex())
            continue;
        // The axis runs through the outline's first point after the move, so that point follows
        // the cursor unmirrored. With a first x of 10 and dx 5 the axis is 15, and a point at 12
        // moves to 17 and is mirrored to 13.
        const double axis = outline->FirstVertex()->point.x + dx;
        pixels.clear();
        const auto add = [&](const CGePoint& p) {
            const double x = p.x + dx;
            const WndPixel px = window.DrwToPixel({mirrored ? 2.0 * axis - x : x, p.y + dy});
            // Only repeated pixels are dropped here; neighbouring ones stay, unlike in DrawMoved.
            if (pixels.empty() || px.x != pixels.back().x || px.y != pixels.back().y)
                pixels.push_back(px);
        };
        for (const CGeVertex* v = outline->FirstVertex(); v && pixels.size() < kNdlPaintPointsMax; v = v->NextVertex())
            add(v->point);
        if (outline->IsClosed())
            add(outline->FirstVertex()->point);
        if (pixels.size() >= 2)
            canvas.Polyline(pixels);
    }
}

void ndlPaintCursor(ZvWindow& window, WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel,
                    YqColour colour)
{
    ZvDbDrawing* drawing = window.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!window.needle.mode || !plan || !plan->currentSet)
        return;
    // Puts the canvas state back when the function ends, which is why the pens and the brush
    // selected below are not restored by hand.
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, colour}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushHollow, colour}));
    // Half of 31 is 15, and the extra 1 on the right and bottom makes the box 31 pixels wide and
    // high around the cursor's pixel.
    const int32_t half = kNdlCursorCircle / 2;
    canvas.Ellipse({pixel.x - half, pixel.y - half, pixel.x + half + 1, pixel.y + half + 1});
    // The preview selects no pen of its own, so the dashed one must be in place before it is
    // called.
    canvas.SelectPen(canvas.MakePen({kWndPsDash, 1, colour}));
    ndlPaintDragPreview(point, window, canvas);
}

// Only assigns the hook slots, so running it again changes nothing. The painters look up the plan
// at each call and need no setup per drawing.
void ndlInstallPainters()
{
    WndPaintLayers& layers = wndHooks().paint;
    layers.needleEntity = ndlPaintEntity;
    layers.needleNumbers = ndlPaintStateIcons;
    layers.needleOverlay = ndlPaintMarkers;
    layers.hasNeedlePlan = [](const ZvDbDrawing& drawing) { return dbHasNeedlePlan(drawing); };
    wndHooks().needleCursor = ndlPaintCursor;
}
