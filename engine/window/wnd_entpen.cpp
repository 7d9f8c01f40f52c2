// The pens and brushes of entities, resolved from colour, layer, reference, line weight and
// filling, and cached while consecutive entities look alike.
#include "engine/database/db_block.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>

namespace {

// The palette index that shows in the window's foreground colour.
constexpr uint32_t kEntPenColorIndex7 = 0x80000007u;
constexpr YqColour kEntPenWhite = 0xFFFFFF;
constexpr int32_t kEntPenSequencedWidth = 2;

const DbDrawingColors* EntPenColors(const ZvDbEntity& entity)
{
    return entity.GetDrawing();
}

// ByLayer resolved through the viewport's override or the entity's layer.
uint32_t EntPenLayerColour(const ZvWindow& window, const ZvDbEntity& entity, bool fill)
{
    const ZvDbLayer* layer = entity.Layer();
    if (const WndLayerOverride* over = wndLayerOverride(window, layer))
        return fill ? over->fillColour : over->colour;
    // Without a layer the callers turn this index into the window's foreground colour.
    if (!layer)
        return kEntPenColorIndex7;
    return fill ? layer->FillColor() : layer->Color();
}

int32_t EntPenDrawingLwDefault(const ZvDbEntity& entity)
{
    const ZvDbDrawing* drawing = entity.GetDrawing();
    return drawing ? drawing->LwDefault() : kDrwLwDefault;
}

// The pen width of the entity's line weight in the line-weight mode.
int32_t EntPenWidth(const ZvWindow& window, const ZvDbEntity& entity)
{
    // Printing overrides the window's own mode, so even a window set to thin lines prints real
    // widths.
    const int32_t mode = window.Printing() ? kWndLwReal : window.LwMode();
    if (mode == kWndLwThin || (window.Panning() && !wndState().panLineWeights))
        return 1;
    int32_t lineweight = entity.Lineweight();
    if (lineweight == kWndLwByLayer) {
        const ZvDbLayer* layer = entity.Layer();
        const WndLayerOverride* over = wndLayerOverride(window, layer);
        // The override or layer may itself hold kWndLwDefault, which is why the default is
        // resolved only after this step.
        lineweight = over ? over->lineweight : layer ? layer->Lineweight() : 0;
    }
    if (lineweight == kWndLwDefault)
        lineweight = EntPenDrawingLwDefault(entity);
    // Catches zero and whatever negative code is left, such as kWndLwByBlock or an override still
    // at kWndLwByLayer: these draw one pixel wide.
    if (lineweight <= 0)
        return 1;
    return wndLineweightPixels(lineweight, mode, window.View().pixelSize, window.LwScale());
}

} // namespace

int32_t wndLineweightPixels(int32_t lineweight, int32_t mode, double pixelSize, double lwScale)
{
    const double millimetres = lineweight / 1000.0;
    const double raw = mode == kWndLwReal ? millimetres / pixelSize + 0.5 : millimetres / lwScale + 0.49;
    // Held before the conversion: a size near 0 gives widths past any integer.
    return std::max(0, wndHeldTrunc(raw));
}

// When the family is off, out is left untouched, so its contents count only after a true result.
bool wndFillFamily(const ZvDbFilling& filling, size_t index, double entityAngle, CGeHatchFamily& out)
{
    const ZvFillLine& line = filling.Line(index);
    if (!line.enabled)
        return false;
    out = CGeHatchFamily{};
    out.spacing = line.distance;
    out.angle = line.angle + (filling.relativeAngle ? entityAngle : 0.0);
    out.gap = line.borderGap;
    return true;
}

// The result points into window.paint.vportLayers, so it must not be kept past a change of that
// container.
const WndLayerOverride* wndLayerOverride(const ZvWindow& window, const ZvDbLayer* layer)
{
    if (!layer || !window.paint.vport)
        return nullptr;
    for (const auto& [id, over] : window.paint.vportLayers)
        if (id == layer->id)
            return &over;
    return nullptr;
}

// Works out width, style and colour first, then rebuilds the pen only if one of them differs from
// the cached values. A frozen window skips the width and style rules and draws solid, one pixel
// wide, still in the entity's colour.
void ZvWindow::SelectEntityPen(WndCanvas& canvas, const ZvDbEntity& entity)
{
    int32_t width = 1;
    int32_t style = kWndPsSolid;
    YqColour colour = 0;
    bool colourSet = false;
    bool dotted = false;
    if (!Frozen()) {
        if (entity.TypeCode() == kEntTypeClipRect && !clipEditMode)
            style = kWndPsDot;
        // Sequence mode outranks selection and the clip rectangle's dotted style; flagged entities
        // stand out by width alone, 2 pixels against 1.
        if (seqMode) {
            colour = ColorFore();
            colourSet = true;
            style = kWndPsSolid;
            width = (entity.flags & kEntFlagSequenced) != 0 ? kEntPenSequencedWidth : 1;
        } else if (paint.selected) {
            dotted = !paint.preview;
            style = dotted ? kWndPsDot : kWndPsSolid;
            width = 1;
        } else {
            width = EntPenWidth(*this, entity);
        }
    }
    // The first match wins: monochrome raster, black printing, ByBlock, then the layer's or the
    // entity's own colour.
    if (!colourSet) {
        const uint32_t own = entity.Color();
        if (RasterMode() == kWndRasterMono) {
            colour = kEntPenWhite;
        } else if (paint.printBlack) {
            colour = ColorFore();
        } else if (own == kDbColorByBlock) {
            colour = pen.byBlockColour;
        } else {
            const uint32_t resolved = own == kDbColorByLayer ? EntPenLayerColour(*this, entity, false) : own;
            colour = resolved == kEntPenColorIndex7 ? ColorFore() : dbColorToRgb(resolved, EntPenColors(entity));
            // Set before the cache test below, because the background can differ while the pen
            // itself stays the same.
            if (dotted)
                canvas.SetBkColor(paint.paperDrawn ? PaperColor1() : ColorBg());
        }
    }
    if (colour == pen.colour && width == pen.width && style == pen.style)
        return;
    // The default pen goes in first so that the old pen is no longer selected on the canvas when
    // it is released.
    canvas.SelectPen(pen.defaultPen);
    pen.current.reset();
    pen.solidBrush.reset();
    pen.current = canvas.MakePen({style, width, colour});
    canvas.SelectPen(pen.current);
    pen.solidBrush = canvas.MakeBrush({kWndBrushSolid, colour});
    pen.colour = colour;
    pen.width = width;
    pen.style = style;
}

// Always a solid one-pixel pen, without regard to selection or line weight; ByBlock takes the
// foreground colour here. It shares the cache with SelectEntityPen, so it must record its width
// and style for the next comparison there.
void ZvWindow::SelectTinyEntityPen(const ZvDbEntity& entity, WndCanvas& canvas)
{
    uint32_t resolved = entity.Color();
    if (resolved == kDbColorByLayer)
        resolved = EntPenLayerColour(*this, entity, false);
    const YqColour colour = resolved == kDbColorByBlock || resolved == kEntPenColorIndex7
                                ? ColorFore()
                                : dbColorToRgb(resolved, EntPenColors(entity));
    if (colour == pen.colour && pen.width == 1 && pen.style == kWndPsSolid)
        return;
    canvas.SelectPen(pen.defaultPen);
    pen.current.reset();
    pen.current = canvas.MakePen({kWndPsSolid, 1, colour});
    canvas.SelectPen(pen.current);
    pen.colour = colour;
    pen.width = 1;
    pen.style = kWndPsSolid;
}

void ZvWindow::SelectEntityBrush(const ZvDbEntity& entity, WndCanvas& canvas)
{
    int32_t kind = kWndFillKindNone;
    if (entity.TypeCode() != kEntTypePoint) {
        const ZvDbFilling* filling = entity.Filling();
        // Leaves the brush and its cache as they were; nothing is selected for an unfilled entity.
        // Points skip this test and keep kWndFillKindNone.
        if (!filling || filling->fillKind >= kFillNone)
            return;
        kind = filling->fillKind;
    }
    const uint32_t own = entity.FillColor();
    YqColour colour = 0;
    if (RasterMode() == kWndRasterMono) {
        colour = kEntPenWhite;
    } else if (own == kDbColorBackground) {
        colour = block && block->IsPaperLayout() ? PaperColor1() : ColorBg();
    } else if (own == kDbColorByBlock) {
        colour = fill.byBlockColour;
    } else {
        const uint32_t resolved = own == kDbColorByLayer ? EntPenLayerColour(*this, entity, true) : own;
        colour = resolved == kEntPenColorIndex7 ? ColorFore() : dbColorToRgb(resolved, EntPenColors(entity));
    }
    const int32_t alpha = entity.FillAlpha();
    // Transparency is part of the key although the brush is made without it, so a change of alpha
    // alone also refreshes the cached value.
    if (colour == fill.colour && kind == fill.kind && alpha == fill.transparency)
        return;
    fill.current.reset();
    const ZvDbDrawing* drawing = entity.GetDrawing();
    int32_t hatch = kWndBrushSolid;
    // Hatching needs both the drawing's permission and a kind from kFillBDiagonal to
    // kFillVertical; otherwise the brush is solid.
    if (drawing && drawing->brushFillsAllowed && kind >= kFillBDiagonal && kind <= kFillVertical)
        hatch = wndHatchOfFillKind(kind);
    fill.current = canvas.MakeBrush({hatch, colour});
    canvas.SelectBrush(fill.current);
    canvas.SetBkTransparent(true);
    fill.colour = colour;
    fill.kind = kind;
    fill.transparency = alpha;
}

// Stores the unset markers so that the next selection does not match the cache and makes a new
// pen. ByBlock falls back to the foreground colour.
void ZvWindow::ResetPenCache()
{
    pen.current.reset();
    pen.solidBrush.reset();
    pen.colour = kWndColourUnset;
    pen.width = kWndPenWidthUnset;
    pen.style = kWndPenStyleUnset;
    pen.byBlockColour = ColorFore();
}

void ZvWindow::ResetFillCache()
{
    fill.current.reset();
    fill.colour = kWndColourUnset;
    // Points use this same kind, so it is the unset colour that makes the next comparison fail.
    fill.kind = kWndFillKindNone;
    fill.transparency = 255;
    fill.byBlockColour = ColorFore();
}
