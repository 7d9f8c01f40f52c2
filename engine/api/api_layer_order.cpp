// The layers notification of the layer-order window and its LAYERORD command.
#include "engine/api/api_layer_order.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/window/wnd_layerwnd.h"
#include "engine/window/wnd_window.h"

void apiLayerOrderNotify(ZvDbDrawing& drawing, int32_t /*eventKind*/, int32_t propId)
{
    ZvLayerWnd& list = wndLayerWnd();
    ZvWindow* window = list.window;
    if (!window || !list.IsOpen())
        return;
    list.Attach(window);
    if (propId == kLayerPropVisible && !drawing.extentsIncludeOffLayers && window->Block() &&
        window->GetDrawing() == &drawing) {
        window->Block()->UpdateExtents(nullptr);
        window->RecalcExtents();
    }
}

bool apiLayerOrderCommand(ZvWindow& window)
{
    ZvLayerWnd& list = wndLayerWnd();
    bool done = true;
    if (list.IsOpen())
        list.Close();
    else
        done = list.Open(window);
    window.Focus();
    return done;
}
