// The block a window shows: the events its switching raises, and what every window's switching
// shares: the grip colours that a shown drawing hands over, the watch for changed external
// references (the property window, the layout tab strip and the navigator follow the block shown
// through the window's hooks, wnd_hooks.h).
#pragma once

#include "engine/database/db_event.h"
#include "engine/database/db_xref_list.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <string_view>

class ZvWindow;

// The block that holds a shape's members while the shape is edited in place.
inline constexpr std::u16string_view kWndShapeEditBlock = u"_Shape_tmp_block_";
// An empty block shows this.
inline constexpr CGeRect kWndEmptyBlockExtents{0.0, 0.0, 100.0, 100.0};
// The selection fills this share of the view after ZoomSelection (factor 1.5 about its centre).
inline constexpr double kWndZoomSelectionFactor = 1.5;

// The process-wide grip colours (CAD_PROP_G_GRIPCOLORF, CAD_PROP_G_GRIPCOLORB) before a drawing
// is shown.
inline constexpr uint32_t kWndGripColorFillDefault = 0xFF3F00;
inline constexpr uint32_t kWndGripColorBorderDefault = 0x808080;


struct WndBlockState {
    uint32_t gripColorFill = kWndGripColorFillDefault;
    uint32_t gripColorBorder = kWndGripColorBorderDefault;
    // While a block is shown and the check is on, a timer of this period looks for external
    // drawings changed on disk.
    bool xrefCheck = true;
    uint32_t xrefCheckPeriodMs = static_cast<uint32_t>(kXrefReloadIntervalMs);
};

// Raises CAD_EVENT_WNDVIEW with the window.
void wndFireWndView(ZvWindow& window);
