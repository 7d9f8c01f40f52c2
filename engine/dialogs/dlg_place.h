// Where a dialog goes and how a resizable one lays out its buttons: plain arithmetic in pixels,
// the same on every platform.
#pragma once

#include "engine/base/yqpixel.h"

#include <cstdint>

using DlgRect = YqPixelRect;
using DlgPoint = YqPixelPoint;

// The top-left corner of a window of that size centred in the area; the differences halved by an
// arithmetic shift, so an odd one rounds toward minus infinity.
DlgPoint dlgCentreIn(const DlgRect& area, int32_t width, int32_t height);
// The top-left corner of a window centred over an owner's rectangle as the one-value dialogs
// place themselves: half the owner's size less half the window's, each halved on its own.
DlgPoint dlgCentreOver(const DlgRect& owner, int32_t width, int32_t height);

// A resizable dialog's buttons: Help 6 pixels from the right and bottom edges of the client area,
// Cancel 5 pixels to the left of Help, OK 5 pixels to the left of Cancel, each keeping its size.
inline constexpr int32_t kDlgEdgeGap = 6;
inline constexpr int32_t kDlgButtonGap = 5;
struct DlgButtonsPlace {
    DlgRect ok;
    DlgRect cancel;
    DlgRect help;
};
DlgButtonsPlace dlgPlaceButtons(int32_t clientWidth, int32_t clientHeight, int32_t buttonWidth, int32_t buttonHeight);

// The minimum sizes of the resizable dialogs.
struct DlgMinSize {
    int32_t width;
    int32_t height;
};
inline constexpr DlgMinSize kDlgMinWide{599, 199};
inline constexpr DlgMinSize kDlgMinSmall{399, 199};
inline constexpr DlgMinSize kDlgMinTall{399, 299};
inline constexpr DlgMinSize kDlgMinSquare{299, 299};

// Which edges the user drags (the WMSZ_ values: 1 left, 2 right, 3 top, 6 bottom and their sums).
inline constexpr int32_t kDlgEdgeLeft = 1;
inline constexpr int32_t kDlgEdgeRight = 2;
inline constexpr int32_t kDlgEdgeTop = 3;
inline constexpr int32_t kDlgEdgeBottom = 6;
// The sizing rectangle kept at least the minimum: the dragged side moves back.
DlgRect dlgClampSizing(DlgRect sizing, int32_t edge, DlgMinSize minimum);
