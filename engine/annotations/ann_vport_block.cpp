// The viewport's class record and its factory on paper layouts, the layers dialog's helpers, and
// the process-wide viewport whose overrides the layer properties edit; freeing a viewport lets go
// of its active view and of that target.
#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_vport.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_state.h"

namespace {

// The viewport named by zvVportLayerCmd 4, until 5 or another command ends it.
ZvDbViewport* layerPropViewport = nullptr;

std::unique_ptr<ZvDbEntity> MakeViewport(ZvDbBlock& block)
{
    return std::make_unique<ZvDbViewport>(&block);
}

bool TakeLayerProp(ZvDbLayer& layer, int32_t propId, int32_t valueType, bool put, bool& answer)
{
    ZvVpLayer* o = layerPropViewport && &layerPropViewport->Block()->Drawing() == &layer.Drawing()
                       ? layerPropViewport->FindVpLayer(layer)
                       : nullptr;
    // The other layer properties stay the layer's own, also while its override is edited.
    if (!o || !ZvVpLayer::Holds(propId))
        return false;
    answer = put ? o->PutProp(propId, valueType) : o->GetProp(propId);
    return true;
}

// The entity is being destroyed: only its address is used.
void ViewportFreed(const ZvDbEntity& entity)
{
    if (static_cast<const ZvDbEntity*>(layerPropViewport) == &entity)
        layerPropViewport = nullptr;
    annActiveViewportFreed(entity);
}

} // namespace

ZvDbViewport* annNewViewport(ZvDbBlock& block)
{
    if (!block.IsPaperLayout())
        return nullptr;
    return dbFactoryAdd<ZvDbViewport>(block, kEntTypeViewport, [](ZvDbViewport&) {}, {.report = DbAddReport::Later});
}

ZvDbViewport* annAddViewport(ZvDbBlock& block, const CGeRect& paper, const CGePoint& centre, double scale,
                             double angle)
{
    if (!block.IsPaperLayout())
        return nullptr;
    const auto place = [&](ZvDbViewport& v) {
        v.SetPaperRect(paper.left, paper.bottom, paper.right, paper.top);
        v.SetView(centre, scale, angle);
    };
    return dbFactoryAdd<ZvDbViewport>(block, kEntTypeViewport, place, {.update = true});
}

bool entVportDlgLayerIsOn(const ZvDbViewport& viewport, ZvDbLayer& layer)
{
    const ZvVpLayer* o = viewport.FindVpLayer(layer);
    return o ? o->on : layer.IsVisible();
}

void entVportDlgSetLayerOn(ZvDbViewport& viewport, ZvDbLayer& layer, bool on)
{
    if (ZvVpLayer* o = viewport.FindVpLayer(layer))
        o->on = on;
    else
        layer.SetVisible(on);
}

void entVportDlgSetLayerColor(ZvDbViewport& viewport, ZvDbLayer& layer, uint32_t color)
{
    if (ZvVpLayer* o = viewport.FindVpLayer(layer))
        o->color = color;
    else
        layer.SetColor(color);
}

void entVportDlgSetLayerColor2(ZvDbViewport& viewport, ZvDbLayer& layer, uint32_t color)
{
    if (ZvVpLayer* o = viewport.FindVpLayer(layer))
        o->fillColor = color;
    else
        layer.SetFillColor(color);
}

void entVportDlgSetLayerLineweight(ZvDbViewport& viewport, ZvDbLayer& layer, int32_t lineweight)
{
    if (ZvVpLayer* o = viewport.FindVpLayer(layer))
        o->lineweight = lineweight;
    else
        layer.SetLineweight(lineweight);
}

void annSetLayerPropViewport(ZvDbViewport* viewport)
{
    layerPropViewport = viewport;
}

ZvDbViewport* annLayerPropViewport()
{
    return layerPropViewport;
}

namespace {

ZvDbEntity* ViewportSample(ZvDbBlock& block, std::u16string_view)
{
    return annAddViewport(block, {0, 0, 10, 10}, {5, 5}, 1.0, 0.0);
}

} // namespace

void annRegisterViewport()
{
    dbSetEntityClass(kEntTypeViewport,
                     {.make = MakeViewport, .blockKinds = kDbInPaperLayout, .makeSample = ViewportSample});
    dbState().entityFreed.Subscribe(ViewportFreed);
    dbState().layerPropOverride = TakeLayerProp;
}
