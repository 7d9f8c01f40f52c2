// The portable measure of a window text's string: the advances of the style's glyphs.
#include "engine/entities/ent_textwin_measure.h"

#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"

double entTextWinPortableWidth(ZvDbTextStyle& style, std::u16string_view text, double h, double w)
{
    CYqFont& font = style.Font();
    double advances = 0.0;
    for (const char16_t c : text)
        if (const CYqGlyph* glyph = font.GetGlyph(c, true))
            advances += glyph->advance;
    return advances * h * w;
}
