// Process-wide state of the drawing window library: values every window shares.
#pragma once

#include <cstdint>

// Zoom steps of the mouse wheel and the zoom commands: in by the zoom factor, out always by
// 1 / kWndZoomFactorStart.
inline constexpr double kWndZoomFactorStart = 1.3;

struct WndState {
    // Editable in the engine options dialog; ZoomIn uses it, ZoomOut does not.
    double zoomFactor = kWndZoomFactorStart;
    // The tag of the last zoom-history push that carried one: one value for every window, so a
    // run of wheel steps, scroll steps or pan moves makes one history entry.
    int32_t zoomHistoryTag = 0;
};

WndState& wndState();
