// The docked toolbars of one dock laid out in rows, and a toolbar moved to a dock or floated: the
// rules the window follows, kept apart from its windows.
#pragma once

#include "app/shell/ks_toolbar_layout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The left and right docks stack their toolbars' buttons top to bottom.
bool ksIsVerticalDock(std::u16string_view dock);

// A toolbar's extent in a dock's own direction: along the dock and across it.
struct KsBarSize {
    int32_t along = 0;
    int32_t across = 0;
};

struct KsDockedBar {
    size_t toolbar = 0; // index into kKsToolbars
    int32_t along = 0;  // offset along the dock
    int32_t across = 0; // offset across the dock: where its row starts
};

struct KsDockRow {
    int32_t row = 0;    // the stored row number
    int32_t across = 0; // where the row starts across the dock
    int32_t thickness = 0;
};

struct KsDockArrangement {
    std::vector<KsDockedBar> bars;
    std::vector<KsDockRow> rows; // the lines, in stored-row order
    int32_t thickness = 0;       // of the whole dock; 0 when nothing is docked on it
};

// The toolbars docked on that dock (floating ones left out): one line per stored row in row order,
// each line as thick as its thickest toolbar; along a line the toolbars go by stored position and
// never overlap. One that would run past the dock's length starts a further line of the same row
// when others are before it, and is pulled back to the end otherwise. sizes holds one entry per
// toolbar of the layout.
KsDockArrangement ksArrangeDock(const KsToolbarLayout& layout, std::u16string_view dock,
                                std::span<const KsBarSize> sizes, int32_t length);

// The stored row for a toolbar dropped at that offset across the dock: the row it falls in, the
// first row before them all, and a new row after the last one beyond them (row 0 on an empty dock).
int32_t ksRowAtOffset(const KsDockArrangement& arrangement, int32_t across);

// Docks the toolbar on a dock at that row and position (clamped like a stored layout); false, and
// nothing changed, for an unknown dock or toolbar.
bool ksDockToolbar(KsToolbarLayout& layout, size_t toolbar, std::u16string_view dock, int32_t row, int32_t pos);
// Floats the toolbar; it keeps the dock, row and position it was last docked at.
bool ksFloatToolbar(KsToolbarLayout& layout, size_t toolbar);
