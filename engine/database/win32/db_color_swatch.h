// The colour entry of an owner-drawn dialog list or combo box: a small square of the colour and
// the colour's name beside it.
#pragma once

#include <windows.h>

#include <cstdint>

// The colour item record of yqDrawColorSwatchEx: the colour value, a word that is not used, and
// the RGB shown for the foreground colour (palette index 7).
struct YqColorItem {
    uint32_t color = 0;
    uint32_t unused = 0;
    uint32_t foregroundRgb = 0;
};

// The strip left of the name, the square and where the name starts, in pixels from the item's
// left edge.
inline constexpr int kSwatchStripWidth = 16;
inline constexpr int kSwatchSquareLeft = 2;
inline constexpr int kSwatchSquareSide = 10;
inline constexpr int kSwatchTextLeft = 18;
inline constexpr int kSwatchTextTop = 2;

// The square shows an RGB value as it is; by block, index 7, by layer, by colour and the
// background as the process's default foreground; any other index as its palette entry.
void yqDrawColorSwatch(uint32_t color, HDC dc, const RECT& item);
// Index 7 shows as the record's foreground RGB; every other value as it shows without a drawing.
void yqDrawColorSwatchEx(const YqColorItem& item, HDC dc, const RECT& rect);
