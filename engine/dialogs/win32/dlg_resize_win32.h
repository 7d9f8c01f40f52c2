// A frame dialog's place and size on Win32: opened where it was left (or placed, or centred), the
// place and size kept as the user moves and resizes it, the controls of a resizable one laid out
// again at each size, and its window held at least at its minimum size.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_resize.h"

#include <windows.h>

#include <optional>
#include <vector>

// The controls of a resizable dialog as it was made, which each new size starts from.
struct DlgSizing {
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    struct Anchored {
        int32_t id;
        uint8_t follow;
        DlgRect start;
    };
    std::vector<Anchored> anchored;
    // The buttons of the row, in order (OK, Cancel, Help), with their sizes.
    std::vector<int32_t> buttonIds;
    std::vector<DlgSize> buttonSizes;
};

// A child's rectangle in the dialog's client coordinates; none when there is no such child.
std::optional<DlgRect> dlgChildRect(HWND dialog, int32_t id);
// Places the dialog as it opens: a resizable one at its kept place and size; otherwise at the kept
// place, or at placed (centred on the screen without it) when none is kept. Keeps what it did.
void dlgOpenAt(HWND dialog, const DlgLayout& layout, DlgKeptLayout* kept, std::optional<POINT> placed,
               DlgSizing& sizing, intptr_t okCode);
// The messages of moving and sizing; true when handled.
bool dlgSizingMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const DlgLayout& layout,
                      DlgKeptLayout* kept, const DlgSizing& sizing);
// The column widths of the grid hosted as control gridId (its list view), kept for the next opening.
void dlgKeepColumnWidths(HWND dialog, int32_t gridId, DlgKeptLayout& kept);
