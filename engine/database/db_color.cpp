// Colour values: the default palette, index conversions, resolving to RGB and the nearest index.
#include "engine/database/db_color.h"

#include "engine/database/db_state.h"

#include <cstdlib>
#include <limits>

namespace {

// Fully saturated colour at full value of hue 15 * step degrees, each channel in quarters (0..4).
struct Quarters {
    uint32_t red, green, blue;
};

// Splits the 24 steps into six sectors of four. Within a sector one channel stays at 4, one stays
// at 0 and the third climbs by rise or drops by fall. Step 5 is sector 1 with rise 1, so it gives
// {3, 4, 0}.
Quarters HueQuarters(uint32_t step)
{
    const uint32_t rise = step % 4;
    const uint32_t fall = 4 - rise;
    switch (step / 4) {
    case 0: return {4, rise, 0};
    case 1: return {fall, 4, 0};
    case 2: return {0, 4, rise};
    case 3: return {0, fall, 4};
    case 4: return {rise, 0, 4};
    default: return {4, 0, fall};
    }
}

// Entries 10 to 249: 24 hues of ten shades, full colour and half-way to white at five brightnesses.
uint32_t ShadeEntry(uint32_t index)
{
    constexpr std::array<uint32_t, 5> kBrightness{255, 204, 153, 127, 76};
    // The index must be at least 10, or this unsigned subtraction wraps. Index 33 gives k = 23:
    // hue step 2 is {4, 2, 0}, and shade 3 is odd with brightness 204, so the entry is (204, 153,
    // 102).
    const uint32_t k = index - 10;
    const uint32_t shade = k % 10;
    const uint32_t b = kBrightness[shade / 2];
    const Quarters q = HueQuarters(k / 10);
    // trunc(c * B) with c = q / 4, and trunc((c / 2 + 1 / 2) * B) = trunc((q + 4) * B / 8).
    const auto channel = [&](uint32_t quarters) {
        return shade % 2 == 0 ? quarters * b / 4 : (quarters + 4) * b / 8;
    };
    return dbRgb(channel(q.red), channel(q.green), channel(q.blue));
}

// A number that gives false here is below kDbPaletteSize, which lets dbColorToRgb index the
// palette with it directly.
bool ResolvesThroughDrawing(uint32_t which)
{
    return which == 0 || which == 7 || which >= kDbPaletteSize;
}

} // namespace

DbPalette dbPaletteDefaults()
{
    DbPalette p{};
    const std::array<uint32_t, 10> first{dbRgb(0, 0, 0),       dbRgb(255, 0, 0),   dbRgb(255, 255, 0),
                                         dbRgb(0, 255, 0),     dbRgb(0, 255, 255), dbRgb(0, 0, 255),
                                         dbRgb(255, 0, 255),   dbRgb(200, 0, 0),   dbRgb(152, 152, 152),
                                         dbRgb(192, 192, 192)};
    for (uint32_t i = 0; i < first.size(); ++i)
        p[i] = first[i];
    for (uint32_t i = 10; i < 250; ++i)
        p[i] = ShadeEntry(i);
    // These five entries differ from what ShadeEntry computes, so they must be set after the loop.
    // For 148 the formula would give (0, 57, 76).
    p[148] = dbRgb(0, 51, 76);
    p[155] = dbRgb(78, 114, 153);
    p[165] = dbRgb(78, 95, 153);
    p[189] = dbRgb(37, 38, 76);
    p[208] = dbRgb(37, 0, 76);
    const std::array<uint32_t, 6> greys{51, 91, 132, 173, 214, 255};
    for (uint32_t i = 0; i < greys.size(); ++i)
        p[250 + i] = dbRgb(greys[i], greys[i], greys[i]);
    return p;
}

void dbPaletteSetDefault()
{
    dbState().palette = dbPaletteDefaults();
}

int32_t dbColorFromIndex(int32_t index, uint32_t& color)
{
    if ((index >= 0 && index <= 256) || index == CAD_COLOR_WIPEOUT)
        color = kDbColorSpecial | static_cast<uint32_t>(index);
    // The same number comes back whether or not it was accepted, so the result does not tell a
    // caller if color was set.
    return index;
}

int32_t dbColorFromValue(int32_t number, uint32_t& color, int32_t flag)
{
    // The mask also clears bit 31, so a negative number cannot turn into a reference.
    if (flag == CAD_COLOR_RGB)
        color = static_cast<uint32_t>(number) & kDbColorRgbMask;
    else if (flag == CAD_COLOR_INDEX)
        dbColorFromIndex(number, color);
    return number;
}

int32_t dbColorGetIndex(uint32_t color)
{
    if (!dbColorIsSpecial(color))
        return 0;
    const uint32_t which = color & kDbColorSpecialMask;
    return which <= CAD_COLOR_BYLAYER ? static_cast<int32_t>(which) : 0;
}

uint32_t dbColorToRgb(uint32_t color, const DbDrawingColors* drawing)
{
    if (!dbColorIsSpecial(color))
        return color & kDbColorRgbMask;
    const uint32_t which = color & kDbColorSpecialMask;
    // References past the palette that have no meaning (257, 260 and up) show as the foreground
    // rather than reading beyond the palette.
    if (!ResolvesThroughDrawing(which))
        return dbState().palette[which] & kDbColorRgbMask;
    // Without a drawing, even by layer and the background show as the model foreground from the
    // settings.
    if (!drawing)
        return dbState().settings.foreColorModel & kDbColorRgbMask;
    if (which == CAD_COLOR_WIPEOUT)
        return drawing->BackgroundRgb() & kDbColorRgbMask;
    if (which == CAD_COLOR_BYLAYER) {
        // The recursion goes one level at most, because the value passed on is never by layer
        // itself.
        const uint32_t layerColor = drawing->CurrentLayerColor();
        // A layer whose colour is by layer again would refer to itself.
        if (!dbColorIsSpecial(layerColor) || (layerColor & kDbColorSpecialMask) != CAD_COLOR_BYLAYER)
            return dbColorToRgb(layerColor, drawing);
    }
    // Reached by block, by index 7, by a layer that is by layer, and by the numbers without a
    // meaning.
    return drawing->ForegroundRgb() & kDbColorRgbMask;
}

int32_t dbColorNearestIndex(uint32_t color)
{
    if (dbColorIsSpecial(color))
        return dbColorGetIndex(color);
    const auto channels = [](uint32_t rgb) {
        return std::array<int32_t, 3>{static_cast<int32_t>(rgb & 0xFF), static_cast<int32_t>(rgb >> 8 & 0xFF),
                                      static_cast<int32_t>(rgb >> 16 & 0xFF)};
    };
    const std::array<int32_t, 3> want = channels(color);
    const DbPalette& palette = dbState().palette;
    int32_t best = 1;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    // Distance is the sum of the three channel differences, at most 765. Starting at 1 leaves out
    // by block, and the foreground is skipped because its shown colour depends on the drawing.
    for (int32_t i = 1; i < static_cast<int32_t>(kDbPaletteSize); ++i) {
        if (i == CAD_COLOR_FOREGROUND)
            continue;
        const std::array<int32_t, 3> have = channels(palette[static_cast<size_t>(i)]);
        const int32_t distance =
            std::abs(want[0] - have[0]) + std::abs(want[1] - have[1]) + std::abs(want[2] - have[2]);
        // The strict comparison keeps the lowest index on a tie. With the default palette, black
        // is 76 away from 18, 98 and 178, and 18 wins.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
