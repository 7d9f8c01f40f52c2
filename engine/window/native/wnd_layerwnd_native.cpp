// Natively the layer-order window has no window: its stand-in view.
#include "engine/window/wnd_layerwnd_standin.h"

#include <memory>

std::unique_ptr<LayerWndView> wndMakeLayerWndView()
{
    return std::make_unique<LayerWndStandIn>();
}
