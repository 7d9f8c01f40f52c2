// The drawing's side of its layers: the layers notifier and the colours that resolve through
// the current layer and the space the drawing shows.
#include "engine/database/db_drawing.h"

#include "engine/database/db_event.h"
#include "engine/database/db_state.h"

void ZvDbDrawing::OnLayersChanged(int32_t propId)
{
    {
        ZvEventFiring firing(kEventLayers);
        if (firing.Active()) {
            firing.Payload().drawing = Handle();
            firing.Payload().ints[0] = propId;
        }
        firing.Fire();
    }
    // The engine's layer-order window hears of it whether or not the host did.
    if (const auto notify = dbState().layerOrderNotify)
        notify(*this, kEventLayers, propId);
}

uint32_t ZvDbDrawing::ForegroundRgb() const
{
    return visibleBlock && visibleBlock->IsPaperLayout() ? settings.foreColorPaper : settings.foreColorModel;
}

uint32_t ZvDbDrawing::BackgroundRgb() const
{
    return visibleBlock && visibleBlock->IsPaperLayout() ? settings.paperColor : settings.backColorModel;
}

uint32_t ZvDbDrawing::CurrentLayerColor() const
{
    const ZvDbLayer* layer = layers.CurrentLayer();
    return layer ? layer->Color() : kLayerDefaultColor;
}
