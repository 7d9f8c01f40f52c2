// YqGlyphPlace: where and how a glyph is drawn (insertion point, height, width factor, rotation,
// oblique angle, mirroring, spacing), and the limits of glyph flattening.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstddef>

// One contour flattens into at most this many points; one run of control points holds at most
// kGlyphRunMax points.
inline constexpr size_t kGlyphFlatMax = 2048;
inline constexpr size_t kGlyphRunMax = 256;
// A flagged contour's last point that lies this close to its first adds no closing point.
inline constexpr double kGlyphCloseTol = 0.0001;
// The box drawn for a glyph without width is this wide.
inline constexpr double kGlyphBoxMinWidth = 0.01;
// Over- and underline, in heights above the base line.
inline constexpr double kGlyphOverline = 1.2;
inline constexpr double kGlyphUnderline = -0.2;

struct YqGlyphPlace {
    CGePoint insertion{};
    double height = 1.0;
    double widthFactor = 1.0;
    double rotation = 0.0;
    double oblique = 0.0;
    bool upsideDown = false;
    bool backward = false;
    double gap = 0.0; // extra space after each character, in width factor x height
    // Polygons made for the regeneration buffer are rotated about the centre, then moved.
    bool secondTransform = false;
    CGePoint centre{};
    double angle = 0.0;
    CGePoint offset{};

    // Where the glyph point (px, py) in font heights goes.
    CGePoint Place(const CGePoint& p) const;
};
