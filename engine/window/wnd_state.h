// Process-wide state of the drawing window library: values every window shares.
#pragma once

#include "engine/window/wnd_block.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WndTerrainModel;
class ZvWindow;

// Zoom steps of the mouse wheel and the zoom commands: in by the zoom factor, out always by
// 1 / kWndZoomFactorStart.
inline constexpr double kWndZoomFactorStart = 1.3;

struct WndState {
    // Editable in the engine options dialog; ZoomIn uses it, ZoomOut does not.
    double zoomFactor = kWndZoomFactorStart;
    // The tag of the last zoom-history push that carried one: one value for every window, so a
    // run of wheel steps, scroll steps or pan moves makes one history entry.
    int32_t zoomHistoryTag = 0;
    // The windows that live now, in the order they were made.
    std::vector<ZvWindow*> liveWindows;
    // The linetype visibility range new windows start with.
    WndLtRange ltRangeDefault;
    // The Gerber bitmap file setting (CAD_PROP_G_GBRBMPFILE); empty while nothing set it.
    std::u16string gerberBmpFile;
    // The terrain model of the special features, once they provide one.
    WndTerrainModel* terrain = nullptr;
    // The platform of the view windows; made on first use. Shared, so that a copy of the state
    // (tests keep one and put it back) still names the one platform.
    std::shared_ptr<WndPlatform> platform;
    // The grip colours, the external-reference watch and the hooks of the block switching.
    WndBlockState block;
};

WndState& wndState();
