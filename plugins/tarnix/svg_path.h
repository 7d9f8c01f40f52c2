// The SVG "path" element: its path data drawn as lines, Bezier and quadratic polylines and
// circular arcs, gathered into one shape that the engine maps through the transforms in force.
#pragma once

#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqstr.h"
#include "engine/base/yqxml.h"

#include <array>

// Two points closer than this on both axes are one point.
inline constexpr double kSvgPathTolerance = 1e-7;

struct SvgPoint {
    double x = 0;
    double y = 0;
};

// Draws one "path" element: its own transform, its "d" data and its "id" on the shape.
void svgAddPathElement(SvgImport& import, const CXmlElement& element);
// Draws the path data's tokens; returns the shape, or 0 when nothing was drawn.
ZVHANDLE svgAddPath(SvgImport& import, const CStrWordList& tokens);
// The arc command's seven numbers from the current point, which moves to the arc's end; true
// when an arc was added.
bool svgAddPathArc(SvgImport& import, SvgPoint& current, const std::array<double, 7>& u, bool absolute);
// The reflection of the control point about the centre: 2 centre - control.
SvgPoint svgReflectPoint(const SvgPoint& control, const SvgPoint& centre);
