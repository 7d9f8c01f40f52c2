// The walk of engine-drawn texts along their display string: each character's glyph with its
// placement, then the pen moved by the character's advance.
#pragma once

#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"

#include <string_view>

// Calls fn(character, glyph, placement) for each character, blanks included (the placeholder for
// a code the font lacks), the pen starting at the first placement.
template <class Fn> void entWalkTextGlyphs(CYqFont& font, std::u16string_view display, YqGlyphPlace place, Fn&& fn)
{
    for (const char16_t c : display) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        fn(c, *glyph, place);
        CGePoint pen;
        glyph->NextPosition(place, nullptr, pen);
        place.insertion = pen;
    }
}
