// Viewports and external references in the window: a viewport paints model space through its
// view, clipped to its paper rectangle and filtered by its own layers, then its frame; an external
// reference paints its drawing's model space through its insertion, or a labelled marker while
// that drawing is not loaded. Both join the painters by type code.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_vport.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_xref.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_painters.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The outline of an active viewport is this many pixels thick.
constexpr int32_t kVportActiveFrame = 3;
// The marker of an unloaded reference: a "+" of this size, its label this far right and up.
constexpr int32_t kXrefMarkMode = 2;
constexpr double kXrefMarkSize = -8.0;
constexpr int32_t kXrefLabelOffset = 4;
constexpr std::u16string_view kXrefLabel = u"XREF";

// The viewport's view as a link: model space maps onto the centre of its paper rectangle.
CGeXform VportLink(const ZvDbViewport& viewport, const CGeXform* outer)
{
    const CGeRect& paper = viewport.Paper();
    const double scale = 1.0 / viewport.ViewScale();
    CGeXform link = CGeXform::Make(viewport.ViewCentre(), {(paper.left + paper.right) / 2.0, (paper.bottom + paper.top) / 2.0},
                                   scale, scale, viewport.ViewAngle(), outer);
    link.blockRef = outer ? outer->blockRef : nullptr;
    return link;
}

// The paper rectangle's corners through the transform the viewport lies in.
std::array<CGePoint, 4> VportCorners(const CGeRect& paper, const CGeXform* xform)
{
    std::array<CGePoint, 4> corners{{{paper.left, paper.top},
                                     {paper.right, paper.top},
                                     {paper.right, paper.bottom},
                                     {paper.left, paper.bottom}}};
    for (CGePoint& p : corners)
        geXformPoint(p, xform);
    return corners;
}

// The pixel box of the corners: left-top to right-bottom.
WndPixelRect VportPixelBox(const ZvWindow& window, const std::array<CGePoint, 4>& corners)
{
    WndPixelRect box{kWndPixelLimit, kWndPixelLimit, -kWndPixelLimit, -kWndPixelLimit};
    for (const CGePoint& p : corners) {
        const WndPixel px = window.DrwToPixel(p);
        box.left = std::min(box.left, px.x);
        box.right = std::max(box.right, px.x);
        box.top = std::min(box.top, px.y);
        box.bottom = std::max(box.bottom, px.y);
    }
    return box;
}

// Whether the viewport shows the entity: its own record of the entity's layer decides, else the
// layer's on state.
bool VportShows(const ZvDbViewport& viewport, const ZvDbEntity& entity, bool showHidden)
{
    if (entity.IsDeleted())
        return false;
    if (showHidden)
        return true;
    if (entity.IsHidden())
        return false;
    const ZvDbLayer* layer = entity.Layer();
    if (!layer)
        return true;
    for (const CYqObject* o = viewport.VpLayers().First(); o; o = o->Next())
        if (o->id == layer->id)
            return static_cast<const ZvVpLayer*>(o)->on;
    return layer->IsVisible();
}

// The overrides of the viewport's layers, by layer identifier.
std::vector<std::pair<uint64_t, WndLayerOverride>> VportOverrides(const ZvDbViewport& viewport)
{
    std::vector<std::pair<uint64_t, WndLayerOverride>> out;
    for (const CYqObject* o = viewport.VpLayers().First(); o; o = o->Next()) {
        const auto& vp = static_cast<const ZvVpLayer&>(*o);
        out.emplace_back(vp.id, WndLayerOverride{vp.color, vp.fillColor, vp.linetype, vp.lineweight});
    }
    return out;
}

// The viewport's region as the clip while its content paints; the clip before is selected back
// at the end (none outside other viewports).
class VportClipScope {
public:
    VportClipScope(ZvWindow& w, WndCanvas& c, const ZvDbViewport& viewport, const WndPixelRect& box)
        : window(w), canvas(c), outer(w.paint.vportClip), keptVport(w.paint.vport, &viewport),
          keptLayers(w.paint.vportLayers, VportOverrides(viewport))
    {
        const std::array<WndPixel, 4> corners{
            {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}}};
        region = canvas.MakePolygonRegion(corners);
        canvas.SelectClip(region.get());
        if (outer)
            canvas.IntersectClip(*outer);
        window.paint.vportClip = region.get();
    }
    ~VportClipScope()
    {
        window.paint.vportClip = outer;
        canvas.SelectClip(outer);
    }
    VportClipScope(const VportClipScope&) = delete;
    VportClipScope& operator=(const VportClipScope&) = delete;

private:
    ZvWindow& window;
    WndCanvas& canvas;
    const WndRegion* outer;
    YqKeep<const ZvDbViewport*> keptVport;
    YqKeep<std::vector<std::pair<uint64_t, WndLayerOverride>>> keptLayers;
    std::unique_ptr<WndRegion> region;
};

// The model space of a drawing: its first block.
ZvDbBlock* ModelSpaceOf(ZvDbDrawing* drawing)
{
    return drawing ? drawing->Blocks().FirstBlock() : nullptr;
}

} // namespace

void ZvWindow::PaintViewport(WndCanvas& canvas, ZvDbViewport& viewport, bool frameOnly, const CGeXform* xform)
{
    // A viewport shown through viewports (one lying in model space shows itself) ends at the
    // bound of nested references.
    if (paint.nesting > kBlockRefNestingMax)
        return;
    const CGeXform link = VportLink(viewport, xform);
    const std::array<CGePoint, 4> corners = VportCorners(viewport.Paper(), xform);
    const WndPixelRect box = VportPixelBox(*this, corners);
    if (!frameOnly) {
        ZvDbBlock* model = ModelSpaceOf(viewport.GetDrawing());
        if (model) {
            const VportClipScope clip(*this, canvas, viewport, box);
            const YqKeep keptSelected(paint.selected, false);
            const YqKeep keptRefSelected(paint.refSelected, false);
            for (CYqObject* item = model->Entities().First(); item; item = item->Next()) {
                if (wndPaintBudgetSpent(*this))
                    break;
                auto& entity = static_cast<ZvDbEntity&>(*item);
                if (VportShows(viewport, entity, showHidden))
                    PaintEntity(canvas, entity, 0, &link);
            }
        }
        SelectEntityPen(canvas, viewport);
    }
    if (viewport.IsActive()) {
        const WndCanvasStateScope kept(canvas);
        canvas.SelectPen(canvas.MakePen({kWndPsDot, 1, 0}));
        canvas.SetBkTransparent(true);
        for (int32_t k = 0; k < kVportActiveFrame; ++k)
            canvas.FrameRect({box.left + k, box.top + k, box.right - k, box.bottom - k}, 0, true);
    } else if (viewport.HasBorder()) {
        const CGeRect& paper = viewport.Paper();
        if (xform)
            wndDrawPolyline(*this, canvas, corners, true);
        else
            wndDrawRectXY(*this, canvas, paper.left, paper.bottom, paper.right, paper.top);
    }
    if (viewport.IsSelected() && !xform) {
        const CGeRect& paper = viewport.Paper();
        wndDrawGridInRect(canvas, paper.right - paper.left, paper.top - paper.bottom, 0.0,
                          {(paper.left + paper.right) / 2.0, (paper.bottom + paper.top) / 2.0}, *this);
    }
}

void ZvWindow::PaintXref(WndCanvas& canvas, ZvDbXref& reference, int32_t mode, const CGeXform* xform)
{
    if (paint.nesting > kBlockRefNestingMax)
        return;
    ZvDbBlock* model = ModelSpaceOf(reference.ExternalDrawing());
    if (!model) {
        CGePoint at = reference.Position();
        geXformPoint(at, xform);
        wndDrawPoint(*this, canvas, at, kXrefMarkMode, kXrefMarkSize);
        const WndCanvasStateScope kept(canvas);
        canvas.SelectFont(canvas.MakeFont({}));
        canvas.SetTextAlign(kWndTaLeft | kWndTaBaseline);
        canvas.SetBkTransparent(true);
        canvas.SetTextColor(ColorFore());
        const WndPixel px = DrwToPixel(at);
        canvas.PutText(px.x + kXrefLabelOffset, px.y - kXrefLabelOffset, kXrefLabel);
        return;
    }
    CGeXform link = CGeXform::Make(model->BasePoint(), reference.Position(), reference.ScaleX(), reference.ScaleY(),
                                   reference.Angle(), xform);
    link.blockRef = xform && xform->blockRef ? xform->blockRef : static_cast<const ZvDbEntity*>(&reference);
    for (CYqObject* item = model->Entities().First(); item; item = item->Next()) {
        if (wndPaintBudgetSpent(*this))
            return;
        auto& entity = static_cast<ZvDbEntity&>(*item);
        if (wndNestedEntityShown(entity, showHidden))
            PaintEntity(canvas, entity, mode, &link);
    }
}

void wndJoinViewportPainters()
{
    wndRegisterTypePainter(kEntTypeViewport, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity,
                                                 int32_t /*mode*/, const CGeXform* xform) {
                                                  ZvDbViewport* viewport = annAsViewport(&entity);
                                                  if (!viewport)
                                                      return false;
                                                  // The highlight pass draws the frame only.
                                                  const bool frameOnly = window.pen.highlightBrush != nullptr;
                                                  window.PaintViewport(canvas, *viewport, frameOnly, xform);
                                                  return true;
                                              },
                                              {}});
    wndRegisterTypePainter(kEntTypeXref, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t mode,
                                             const CGeXform* xform) {
                                              auto* reference = dynamic_cast<ZvDbXref*>(&entity);
                                              if (!reference)
                                                  return false;
                                              window.PaintXref(canvas, *reference, mode, xform);
                                              return true;
                                          },
                                          {}});
}
