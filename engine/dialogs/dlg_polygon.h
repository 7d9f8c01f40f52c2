// The Draw Polygon dialog: the regular polygon's sides, centre, radius and rotation, inscribed or
// circumscribed, and which of them are picked on screen. Asks the answer seam first, under its
// name, with the record.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <string_view>

inline constexpr std::u16string_view kDlgPolygonName = kCmdPolygonDialog;

// True when confirmed: the record then holds the entered values (sides 3 to 100, a radius above 0,
// finite values only); false when cancelled (the record unchanged).
bool dlgPolygon(CBaseWnd& window, CmdPolygonParams& params);
// The dialog's own window, shown when the answer seam lets it show: 1 when confirmed (the values
// in params), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowPolygon(CBaseWnd& window, CmdPolygonParams& params);
// Whether a record holds a polygon that can be built.
bool dlgPolygonValid(const CmdPolygonParams& params);
