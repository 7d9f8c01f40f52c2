// The system's measure of a window text's string: the extent GDI gives on the display in the
// Windows font that the drawing window paints the text with, at the nominal height, with the ink
// its last glyph lays past its advance.
#include "engine/entities/ent_textwin_measure.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/yqgdi.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/win32/db_logfont_win32.h"

#include <limits>

bool entTextWinSystemWidth(const ZvDbTextStyle& style, std::u16string_view text, double h, double w, double& width)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    DisplayDc display;
    if (!display.Get())
        return false;
    LOGFONTW lf{};
    if (!dbTextStyleLogFont(style, kTextWinMeasureHeight, w, lf))
        return false;
    GdiFont font(CreateFontIndirectW(&lf));
    if (!font)
        return false;
    const SelectedObject selected(display.Get(), font.Get());
    SIZE extent{};
    if (!yqTextInkExtent(display.Get(), text, extent))
        return false;
    const double ratio = style.ttHeightRatio > 0.0 ? style.ttHeightRatio : 1.0;
    width = extent.cx / ratio / lf.lfHeight * h;
    return true;
}
