// ZvWindow::PaintEntity: one entity with its linetype, selected state, pen, brush and filling,
// through the painter of its type or the generic painting of its regeneration.
#include "engine/window/wnd_window.h"

#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_state.h"

#include <optional>
#include <vector>

namespace {

// Linetype kinds in the low bits of its flags.
constexpr uint32_t kEntityLtContinuous = 1;
constexpr uint32_t kEntityLtByBlock = 2;
constexpr uint32_t kEntityLtByLayer = 3;
// Curves are regenerated this much coarser while the view is dragged.
constexpr double kEntityPanStep = 3.0;

// Counts one level of painters nesting entities for the life of the scope.
class EntityNesting {
public:
    explicit EntityNesting(WndPaintState& state) : nesting(state.nesting), depth(++state.nesting) {}
    ~EntityNesting() { --nesting; }
    EntityNesting(const EntityNesting&) = delete;
    EntityNesting& operator=(const EntityNesting&) = delete;
    // A chain of nested entities deeper than any reference may nest (a point style whose block
    // holds a point of the style) paints nothing more.
    bool TooDeep() const { return depth > kBlockRefNestingMax + 1; }
    bool Outermost() const { return depth == 1; }

private:
    int32_t& nesting;
    int32_t depth;
};

const ZvDbFilling* EntityFilling(const ZvDbEntity& entity)
{
    if (entity.IsClosed())
        return entity.Filling();
    ZvDbDrawing* drawing = entity.GetDrawing();
    return drawing ? drawing->Fillings().FirstFilling() : nullptr;
}

// The entity whose extended data tells whether it is a needle entity: inside a block reference
// the outermost reference.
const ZvDbEntity& EntityNeedleCarrier(const ZvDbEntity& entity, const CGeXform* xform)
{
    if (xform && xform->blockRef)
        return *static_cast<const ZvDbEntity*>(xform->blockRef);
    return entity;
}

bool EntityHasNeedleMark(const ZvDbEntity& entity)
{
    const ZvXData* xdata = entity.XData();
    return xdata && xdata->Kind() == kXDataKindNeedle;
}

} // namespace

ZvDbLinetype* ZvWindow::PaintLinetype(const ZvDbEntity& entity) const
{
    // Dimensions and barcodes carry the flag: continuous whatever their linetype.
    if (entity.flags & kEntFlagContinuous)
        return nullptr;
    ZvDbLinetype* linetype = entity.Linetype();
    if (linetype && linetype->LinetypeKind() == kEntityLtByLayer) {
        const WndLayerOverride* over = wndLayerOverride(*this, entity.Layer());
        linetype = over && over->linetype ? over->linetype : entity.Layer() ? entity.Layer()->Linetype() : nullptr;
    }
    if (!linetype || linetype->LinetypeKind() != 0)
        return nullptr;
    const double pixels = entity.LtScale() * linetype->Scale() * linetype->PatternLength() / pixelSize;
    if (!(pixels >= ltRange.min && pixels <= ltRange.max))
        return nullptr;
    return linetype;
}

void ZvWindow::PaintEntity(WndCanvas& canvas, ZvDbEntity& entity, int32_t mode, const CGeXform* xform)
{
    const EntityNesting nesting(paint);
    if (nesting.TooDeep())
        return;
    if (nesting.Outermost() && paint.paints == 0)
        paint.painted = 0;
    ++paint.painted;
    ZvDbLinetype* linetype = PaintLinetype(entity);
    if (linetype)
        linetype->painterScale = entity.LtScale();
    if (entity.IsHidden() && mode == 0)
        return;

    bool selected = paint.refSelected;
    if (!xform) {
        selected = entity.IsSelected();
        paint.refSelected = selected;
    }
    paint.selected = selected;

    paintFlags = 0;
    if (Panning())
        paintFlags |= kWndPaintFlagPanning;
    if (mode != 0)
        paintFlags |= kWndPaintFlagPreview;
    const YqKeep keptStep(paint.step, Panning() ? pixelSize * kEntityPanStep : pixelSize);

    if (mode == 0) {
        if (!selected) {
            SelectEntityPen(canvas, entity);
            SelectEntityBrush(entity, canvas);
        } else if (pen.highlight) {
            SelectEntityPen(canvas, entity);
        }
    }

    // A reference's colours are what ByBlock means inside it, and only there: an entity of the
    // block painted after it with ByBlock colours must not take them.
    const bool outerRef = entity.TypeCode() == kEntTypeBlockRef && !xform;
    std::optional<YqKeep<YqColour>> keptPenByBlock;
    std::optional<YqKeep<YqColour>> keptFillByBlock;
    if (outerRef) {
        keptPenByBlock.emplace(pen.byBlockColour, pen.colour);
        keptFillByBlock.emplace(fill.byBlockColour, fill.colour);
    }
    const WndTypePainter* painter = wndFindTypePainter(entity.TypeCode());
    const bool painted = painter && painter->paint && painter->paint(*this, canvas, entity, mode, xform);
    if (!painted)
        PaintGeneric(canvas, entity, mode, xform, linetype);

    if (!xform)
        paint.refSelected = false;
}

void ZvWindow::PaintGeneric(WndCanvas& canvas, ZvDbEntity& entity, int32_t mode, const CGeXform* xform,
                            ZvDbLinetype* linetype)
{
    if (!regen.IsAllocated())
        regen.Alloc();
    regen.Reset();
    regen.mode = 0;
    regen.painterValue = 0;
    CYqList items;
    entity.Regen(items, xform, {.target = &regen, .step = paint.step});

    const WndPaintLayers& layers = wndHooks().paint;
    if (EntityHasNeedleMark(EntityNeedleCarrier(entity, xform))) {
        if (layers.needleEntity)
            layers.needleEntity(*this, canvas, entity, xform);
        return;
    }

    if (regen.painterValue == kWndPaintOwnSegments || paintFlags == kWndPaintOwnSegments) {
        std::vector<WndEntitySegment> segments;
        const WndTypePainter* painter = wndFindTypePainter(entity.TypeCode());
        if (painter && painter->segments)
            painter->segments(entity, segments);
        // The budget counts what is drawn: a hatch of many dashes spends as many entities would.
        paint.painted += static_cast<int64_t>(segments.size());
        DrawEntitySegments(segments, canvas, xform);
        return;
    }

    const bool selected = paint.selected;
    const ZvDbFilling* filling = EntityFilling(entity);
    const int32_t fillKind = filling ? filling->fillKind : kFillNone;
    double angle = 0.0;
    if (filling && filling->relativeAngle && entity.GetAngle(angle))
        paint.entityAngle = angle;
    else
        paint.entityAngle = 0.0;

    if (regen.polygonCount > 0) {
        if (Panning() || selected || mode != 0) {
            DrawRegenOutlines(canvas, linetype);
            if (selected && mode == 0 && !Panning())
                DrawRegenFills(canvas);
        } else {
            if (fillKind == kFillLines)
                DrawRegenHatchLines(canvas, *filling);
            DrawRegenBuffer(canvas, linetype);
        }
        if (BreakPoints() && mode == 0 && !Panning())
            DrawRegenVertices(canvas);
        return;
    }

    if (selected || fillKind >= kFillNone) {
        StrokeItems(items, canvas, linetype, mode, selected);
    } else {
        FillItems(canvas, items, mode);
        const bool outlineLeftOut = fillKind == kFillSolid && entity.Lineweight() == 0 && !Panning();
        if (!outlineLeftOut)
            StrokeItems(items, canvas, linetype, mode, selected);
    }
    if (fillKind == kFillLines && mode == 0)
        DrawLinePatternFill(canvas, items, *filling);
}
