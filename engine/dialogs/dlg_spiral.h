// The Spiral Parameters dialog on the drawing's spiral defaults: radius, radius picked on screen,
// turns, clockwise and outer circle. Its least form: asked through the answer seam under its
// name with the record; without an answer it is cancelled.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/window/wnd_basewnd.h"

inline constexpr std::u16string_view kDlgSpiralName = kCmdSpiralDialog;

// Whether a record holds defaults a spiral can take: a finite radius (not above 0 keeps the
// spiral's own), turns from 0 to 100.
bool dlgSpiralValid(const CmdSpiralParams& params);
// True when confirmed with valid values: the record then holds them; false otherwise (the record
// unchanged).
bool dlgSpiral(CBaseWnd& window, CmdSpiralParams& params);
