// The Gerber apertures dialog: a read-only grid of the apertures of the shown file, one row each
// in the order the file defined them. Asked through the answer seam first under its own name;
// its window in win32/.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_records.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/features/gbr_image.h"
#include "engine/window/wnd_basewnd.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t kGbrApersTemplate = 1911;
inline constexpr int32_t kGbrHelpApertures = 4;
inline constexpr int32_t kGbrApersGridId = 100;
// The place the grid is made over; it grows with the dialog.
inline constexpr int32_t kGbrApersGridPlaceId = 101;
inline constexpr std::u16string_view kGbrApersDialogName = u"gbrDlgApertures";
inline constexpr size_t kGbrApersColumns = 10;
// The size it opens with the first time, in pixels; the least it can be made is the wide minimum.
inline constexpr int32_t kGbrApersStartWidth = 600;
inline constexpr int32_t kGbrApersStartHeight = 400;
extern const DlgLayout kGbrApersLayout;

using GbrApersRow = std::array<std::u16string, kGbrApersColumns>;

// What the dialog shows.
struct GbrApersData {
    std::u16string caption;
    std::vector<GbrApersRow> rows;
};

// The layout the dialog keeps, in the process and in the settings file (DGAPER_), as it opens:
// at the size it starts with while none is kept (centred then).
DlgKeptLayout& gbrApersKept();
// The grid's columns: D-code, Type and Param[0] to Param[7], with their default widths.
std::span<const DlgGridColumnDef> gbrApersColumns();
// The cells of an aperture's row: "D" and its code, the kind's name, then each modifier it has
// (5 decimals, trailing zeros cut back to one after the point); the others empty.
GbrApersRow gbrApertureCells(const CAperture& aperture);
// "Aperture definitions  (n)".
std::u16string gbrApersCaption(size_t count);
GbrApersData gbrApersOf(const CGbrImage& image);

// The modal dialog over the window; always false (it changes nothing).
bool gbrDlgApertures(CBaseWnd& window, const CGbrImage& image);
// The dialog's own window: what it ended with, 0 when this system has no dialogs.
intptr_t gbrShowApertures(CBaseWnd& window, GbrApersData& data);
// Registers the apertures and the Make Bitmap dialogs for the window's commands (the image of
// slot 0); run at engine start.
void gbrInstallDialogHooks();
