// Where the ten toolbars sit: the dock each was last docked to, its row and position on it, read
// from and written to [UserInterface] ToolbarXLastDock, ToolbarXDockRow, ToolbarXDockPos.
#pragma once

#include "app/shell/ks_inifile.h"
#include "app/shell/ks_main_menu.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Bounds a stored row and position are clamped to.
inline constexpr int32_t kKsToolbarRowMax = 32;
inline constexpr int32_t kKsToolbarPosMax = 16384;

struct KsToolbarPlace {
    std::u16string dock; // one of kKsDockNames
    int32_t row = 0;
    int32_t pos = 0;
    bool floating = false; // not saved: a floated toolbar comes back on its last dock
};

using KsToolbarLayout = std::array<KsToolbarPlace, std::size(kKsToolbars)>;

// The design docks, rows 0, positions 0.
KsToolbarLayout ksDefaultToolbarLayout();
// A missing, empty or unknown dock name keeps the toolbar on its design dock.
KsToolbarLayout LoadToolbarLayout(const TKsIniFile& ini);
// In one change set.
void SaveToolbarLayout(TKsIniFile& ini, const KsToolbarLayout& layout);
bool ksIsDockName(std::u16string_view name);
