// The Windows font description of a text style's texts.
#include "engine/database/win32/db_logfont_win32.h"

#include <algorithm>

bool dbTextStyleLogFont(const ZvDbTextStyle& style, double textHeight, double widthFactor, LOGFONTW& out)
{
    ZvLogFont logFont;
    const bool positive = style.MakeLogFont(textHeight, widthFactor, logFont);
    out = LOGFONTW{};
    out.lfHeight = logFont.height;
    out.lfWidth = logFont.width;
    out.lfWeight = logFont.weight;
    out.lfCharSet = logFont.charSet;
    const size_t units = std::min<size_t>(logFont.faceName.size(), LF_FACESIZE - 1);
    std::copy_n(logFont.faceName.begin(), units, out.lfFaceName);
    out.lfFaceName[units] = 0;
    return positive;
}
