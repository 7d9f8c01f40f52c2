// What every window's block switching shares: the grip colours that a shown drawing hands over,
// the watch for changed external references, and the hooks through which the property window,
// the layout tab strip and the navigator follow the block shown (filled by their own parts of the
// window; none until then).
#pragma once

#include "engine/database/db_xref_list.h"

#include <cstdint>

class ZvWindow;

// The process-wide grip colours (CAD_PROP_G_GRIPCOLORF, CAD_PROP_G_GRIPCOLORB) before a drawing
// is shown.
inline constexpr uint32_t kWndGripColorFillDefault = 0xFF3F00;
inline constexpr uint32_t kWndGripColorBorderDefault = 0x808080;

struct WndBlockHooks {
    // The property window linked to the window shows what the window shows now; blockShown tells
    // whether the window shows a block.
    void (*refreshPropWindow)(ZvWindow& window, bool blockShown) = nullptr;
    // The layout tab strip is filled again from the drawing shown.
    void (*rebuildLayoutTabs)(ZvWindow& window) = nullptr;
    // The open navigator renders the block shown and repaints.
    void (*refreshNavigator)(ZvWindow& window) = nullptr;
};

struct WndBlockState {
    uint32_t gripColorFill = kWndGripColorFillDefault;
    uint32_t gripColorBorder = kWndGripColorBorderDefault;
    // While a block is shown and the check is on, a timer of this period looks for external
    // drawings changed on disk.
    bool xrefCheck = true;
    uint32_t xrefCheckPeriodMs = static_cast<uint32_t>(kXrefReloadIntervalMs);
    WndBlockHooks hooks;
};
