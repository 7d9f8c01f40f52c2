// The box round a glyph's points, in font heights, for the font tests.
#pragma once

#include "engine/fonts/yqglyph.h"

#include <algorithm>

struct GlyphInk {
    double left = 1e9;
    double bottom = 1e9;
    double right = -1e9;
    double top = -1e9;
};

inline GlyphInk InkOf(const CYqGlyph& glyph)
{
    GlyphInk ink;
    for (const CGePoint& p : glyph.points) {
        ink.left = std::min(ink.left, p.x);
        ink.right = std::max(ink.right, p.x);
        ink.bottom = std::min(ink.bottom, p.y);
        ink.top = std::max(ink.top, p.y);
    }
    return ink;
}
