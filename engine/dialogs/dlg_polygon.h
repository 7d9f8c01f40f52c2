// The Draw Polygon dialog: the regular polygon's sides, centre, radius and rotation, inscribed or
// circumscribed, and which of them are picked on screen. Asks the answer seam first, under its
// name, with the record.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

// What the dialog's own boxes take on OK: sides ("%d", 5 characters) only 3 to 60, the centre
// always, the radius only from 0.0001, the rotation in degrees always (stored in radians). A box
// whose text is no number keeps its value and its label key is returned (the first such).
inline constexpr int32_t kDlgPolygonSidesMin = 3;
inline constexpr int32_t kDlgPolygonSidesMax = 60;
inline constexpr double kDlgPolygonRadiusMin = 0.0001;
inline constexpr double kDlgPolygonToDegrees = 57.29577951308232;
inline constexpr double kDlgPolygonToRadians = 0.017453292519943295;
std::optional<std::u16string_view> dlgPolygonRead(CmdPolygonParams& params,
                                                  const std::function<std::u16string(int32_t id)>& textOf);
