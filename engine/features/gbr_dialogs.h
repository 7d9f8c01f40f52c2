// The Gerber apertures dialog: a read-only grid of the apertures of the shown file, one row each
// in the order the file defined them. Asked through the answer seam first under its own name;
// its window in win32/.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/features/gbr_image.h"
#include "engine/window/wnd_basewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t kGbrApersTemplate = 1911;
inline constexpr int32_t kGbrHelpApertures = 4;
inline constexpr int32_t kGbrApersGridId = 100;
inline constexpr std::u16string_view kGbrApersDialogName = u"gbrDlgApertures";
inline constexpr size_t kGbrApersColumns = 10;
// The grid's margins: left, top and right, and the room kept at the bottom for the buttons.
inline constexpr int32_t kGbrApersMargin = 6;
inline constexpr int32_t kGbrApersBottom = 30;
inline constexpr int32_t kGbrApersButtonGap = 5;
// The size it opens with and the least it can be made.
inline constexpr int32_t kGbrApersStartWidth = 600;
inline constexpr int32_t kGbrApersStartHeight = 400;
inline constexpr int32_t kGbrApersMinWidth = 599;
inline constexpr int32_t kGbrApersMinHeight = 199;
extern const DlgLayout kGbrApersLayout;

using GbrApersRow = std::array<std::u16string, kGbrApersColumns>;

// What the dialog shows.
struct GbrApersData {
    std::u16string caption;
    std::vector<GbrApersRow> rows;
};

// Where the dialog was and its column widths, kept for the life of the process; a negative
// position centres it on the screen, a width of 0 is the column's default.
struct GbrApersPlace {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = kGbrApersStartWidth;
    int32_t height = kGbrApersStartHeight;
    std::array<int32_t, kGbrApersColumns> columns{};
};
GbrApersPlace& gbrApersPlace();

// The column's title key and its default width in pixels.
std::u16string_view gbrApersTitleKey(size_t column);
int32_t gbrApersDefaultWidth(size_t column);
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
