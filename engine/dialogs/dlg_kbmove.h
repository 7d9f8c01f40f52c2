// Move by keyboard: the window's keyboard-move switch and steps, edited on a copy and taken back
// one by one when confirmed; a step that does not read or is out of its range keeps its value and
// is named.
#pragma once

#include "engine/dialogs/dlg_fields.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_records.h"

#include <span>

inline constexpr size_t kDlgKbMoveChars = 15;

// The three steps as the dialog's fields: distance with the drawing's linear precision, angle as
// an angle text, scale with the linear precision; each with the window's own check.
std::span<const DlgNumberField<WndKbMove>> dlgKbMoveFields();
// The settings the steps are shown and read with: the drawing's unit and precisions, measured
// from 0 counter-clockwise (a step is no direction, so the base angle does not apply).
ZvDrwSettings dlgKbMoveSettings(const CBaseWnd& window);

// kIdOk when confirmed: the switch and the steps are then the window's (settings is the window's
// record); 0 when cancelled.
intptr_t dlgKbMove(CBaseWnd& window, WndKbMove& settings);
// Its own window, shown when the answer seam lets it show: 1 when confirmed, 0 when cancelled or
// when this system has no dialogs.
intptr_t dlgShowKbMove(CBaseWnd& window, WndKbMove& settings);
