// The rows of the grip and vertex menu's commands, by what they act on: the common steps here
// (wnd_menu_commands.cpp), polylines (wnd_menu_pline.cpp), road plans (wnd_menu_rplan.cpp), lines
// and arcs (wnd_menu_curves.cpp).
#pragma once

#include <cstdint>

class ZvDbEntity;
class ZvWindow;

// The entity a menu target names: alive in the window's block and of that type; null otherwise.
ZvDbEntity* wndMenuEntity(const ZvWindow& window, uint64_t entityId, uint16_t typeCode);
// The property window shows the window's entities again; with grips the block's grips are built
// again first. The window is redrawn.
void wndMenuRefresh(ZvWindow& window, bool grips);

// Each runs its own identifiers' rows and answers false for any other identifier.
bool wndMenuPlineRow(ZvWindow& window, int32_t id);
bool wndMenuRPlanRow(ZvWindow& window, int32_t id);
bool wndMenuCurveRow(ZvWindow& window, int32_t id);
