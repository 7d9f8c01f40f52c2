// The window library's one state object.
#include "engine/window/wnd_state.h"

WndState& wndState()
{
    // Never destroyed: the database tells the windows of every destroyed block, and a block may
    // still be destroyed while the process ends.
    static WndState& state = *new WndState;
    return state;
}

WndSettings& wndSettings()
{
    return wndState();
}

WndRegistries& wndRegistries()
{
    return wndState();
}

WndRegistriesScope::~WndRegistriesScope()
{
    WndRegistries& registries = wndRegistries();
    if (!hadPlatform)
        registries.platform.reset();
    if (!hadClipboard)
        registries.clipboard.reset();
    if (!hadPump)
        registries.pump.reset();
    if (!hadLayerWndView)
        registries.layerWndView.reset();
}
