// Process-wide state of the font library: the glyph flattening tables and the path points of the
// text being built.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/fonts/yqglyphplace.h"

#include <array>
#include <functional>

class CYqFont;
class CYqGlyph;

struct FontState {
    // Glyph flattening writes into these instead of allocating: one table for polylines, one for
    // point arrays, and the run of control points of the quadratic piece being flattened.
    std::array<CGePoint, kGlyphFlatMax> glyphPolylineTable{};
    std::array<CGePoint, kGlyphFlatMax> glyphPointsTable{};
    std::array<CGePoint, kGlyphRunMax + 2> glyphRun{};
    // Set when a contour gave more points than a flattening table, the run or the caller's array
    // holds, so that its outline came out short. Whoever flattens clears it first.
    bool glyphCut = false;
    // While a text builds its path: the CItemPoint list that receives the ends (tags 1 and 3) and
    // midpoints (tag 2, the direction as parameter) of every straight glyph segment; null otherwise.
    CYqList* glyphPathPoints = nullptr;
    // Where a vector font finds a glyph it lacks before it draws the placeholder box: another font
    // that has the code (the font manager fills it in with its fonts); null when none has it.
    std::function<const CYqGlyph*(const CYqFont& lacking, char16_t code)> glyphFallback;
};

FontState& fontState();
