// Colour swatches of owner-drawn dialog lists: a white strip, the colour's square outlined in
// black and the colour's name in the user's language.
#include "engine/database/win32/db_color_swatch.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/yqgdi.h"
#include "engine/database/db_color.h"

namespace {

void DrawSwatch(uint32_t rgb, uint32_t color, HDC dc, const RECT& item)
{
    const RECT strip{item.left, item.top, item.left + kSwatchStripWidth, item.bottom};
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The display text is only valid until the next call: copied before anything else asks.
    const std::u16string name(dbColorToDisplayText(color));
    const int top = item.top + (item.bottom - item.top - 9) / 2;
    const GdiBrush fill(CreateSolidBrush(rgb & kDbColorRgbMask));
    {
        const SelectedObject pen(dc, GetStockObject(BLACK_PEN));
        const SelectedObject brush(dc, fill ? static_cast<HGDIOBJ>(fill.Get()) : GetStockObject(BLACK_BRUSH));
        Rectangle(dc, item.left + kSwatchSquareLeft, top, item.left + kSwatchSquareLeft + kSwatchSquareSide,
                  top + kSwatchSquareSide);
    }
    yqTextOut(name, dc, item.left + kSwatchTextLeft, item.top + kSwatchTextTop);
}

} // namespace

void yqDrawColorSwatch(uint32_t color, HDC dc, const RECT& item)
{
    DrawSwatch(dbColorToRgb(color, nullptr), color, dc, item);
}

void yqDrawColorSwatchEx(const YqColorItem& item, HDC dc, const RECT& rect)
{
    const bool foreground = dbColorIsSpecial(item.color) && (item.color & kDbColorSpecialMask) == CAD_COLOR_FOREGROUND;
    DrawSwatch(foreground ? item.foregroundRgb : dbColorToRgb(item.color, nullptr), item.color, dc, rect);
}
