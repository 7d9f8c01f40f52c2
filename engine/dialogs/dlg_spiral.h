// The Spiral Parameters dialog on the drawing's spiral defaults: radius, radius picked on screen,
// turns, clockwise and outer circle; asked through the answer seam under its name with the
// record, else shown at the record's screen point.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/window/wnd_basewnd.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kDlgSpiralName = kCmdSpiralDialog;

// Whether a record holds defaults a spiral can take: a finite radius (not above 0 keeps the
// spiral's own), turns from 0 to 100.
bool dlgSpiralValid(const CmdSpiralParams& params);
// True when confirmed with valid values: the record then holds them; false otherwise (the record
// unchanged).
bool dlgSpiral(CBaseWnd& window, CmdSpiralParams& params);
// Its own window: 1 when confirmed (the boxes read into params), 0 when cancelled or when this
// system has no dialogs.
intptr_t dlgShowSpiral(CBaseWnd& window, CmdSpiralParams& params);
// What OK takes from the two boxes: a radius only above 0, turns only from 0 to 100. A box whose
// text is no number keeps its value and its label key is returned.
std::optional<std::u16string_view> dlgSpiralRead(CmdSpiralParams& params, std::u16string_view radiusText,
                                                 std::u16string_view turnsText);
