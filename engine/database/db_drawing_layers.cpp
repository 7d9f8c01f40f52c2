// The drawing's side of its layers: the layers notifier and the colours that resolve through
// the current layer and the space the drawing shows.
#include "engine/database/db_drawing.h"

#include "engine/database/db_state.h"

namespace {
inline constexpr int32_t kLayersEventKind = 303; // CAD_EVENT_LAYERS
} // namespace

void ZvDbDrawing::OnLayersChanged(int32_t propId)
{
    // TODO: the host's CAD_EVENT_LAYERS procedure is called first (the drawing, and the property
    // id as its first integer when there is one) once host events exist.
    if (const auto notify = dbState().layerOrderNotify)
        notify(*this, kLayersEventKind, propId);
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
