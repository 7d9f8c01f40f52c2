// Colour values of the engine: an RGB colour or a reference (by block, a palette index, by layer,
// by colour, the background), the palette, and conversions between values, indexes, RGB and text.
#pragma once

#include "include/zorvik.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Bit 31 clear: 0x00BBGGRR. Bit 31 set: a reference, told by the low 9 bits.
inline constexpr uint32_t kDbColorSpecial = 0x80000000u;
inline constexpr uint32_t kDbColorSpecialMask = 0x1FFu;
inline constexpr uint32_t kDbColorRgbMask = 0x00FFFFFFu;
inline constexpr uint32_t kDbColorByBlock = 0x80000000u;
inline constexpr uint32_t kDbColorByLayer = 0x80000100u;
inline constexpr uint32_t kDbColorByColor = 0x80000102u;
inline constexpr uint32_t kDbColorBackground = 0x80000103u;
// The reference numbers (low 9 bits) that have no CAD_COLOR_ name of their own.
inline constexpr uint32_t kDbColorIndexByColor = 258;

inline constexpr size_t kDbPaletteSize = 256;
using DbPalette = std::array<uint32_t, kDbPaletteSize>;

constexpr uint32_t dbRgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
constexpr bool dbColorIsSpecial(uint32_t color)
{
    return (color & kDbColorSpecial) != 0;
}

// What colour resolution needs of a drawing: its foreground and background (RGB, of the space it
// shows) and the colour value of its current layer.
class DbDrawingColors {
public:
    virtual ~DbDrawingColors() = default;
    virtual uint32_t ForegroundRgb() const = 0;
    virtual uint32_t BackgroundRgb() const = 0;
    virtual uint32_t CurrentLayerColor() const = 0;
};

// The palette's default contents.
DbPalette dbPaletteDefaults();
void dbPaletteSetDefault();

// 0 by block, 1..255 that index, 256 by layer, 259 background; any other number leaves color as
// it was. Returns the number.
int32_t dbColorFromIndex(int32_t index, uint32_t& color);
// CAD_COLOR_RGB: the low 24 bits as an RGB value; CAD_COLOR_INDEX: as dbColorFromIndex; any other
// flag leaves color as it was. Returns the number.
int32_t dbColorFromValue(int32_t number, uint32_t& color, int32_t flag);
// By block 0, an index 1..255, by layer 256; 0 for RGB values and the other references.
int32_t dbColorGetIndex(uint32_t color);
// The RGB value that a colour shows with, through the drawing where it refers to one.
uint32_t dbColorToRgb(uint32_t color, const DbDrawingColors* drawing);
// As dbColorGetIndex for references; for an RGB value the nearest palette index (never 0 or 7).
int32_t dbColorNearestIndex(uint32_t color);

// Reads a colour text; "ByLayer", "ByBlock", "256" and "0" only when allowByLayer. On false color
// is unchanged.
bool dbColorFromText(uint32_t& color, std::u16string_view text, bool allowByLayer);
// The colour's text as colour properties give it ("12", "ByBlock", "255, 128, 0").
void dbColorToText(std::u16string& buffer, uint32_t color);
// The colour's text for the user, in the user's language; valid until the next call.
std::u16string_view dbColorToDisplayText(uint32_t color);
