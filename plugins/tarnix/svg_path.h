// The SVG "path" element: its path data drawn through the transforms in force as lines, Bezier and
// quadratic polylines and circular and elliptical arcs, gathered into one shape.
#pragma once

#include "plugins/tarnix/svg_state.h"
#include "plugins/tarnix/svg_transforms.h"

#include "engine/base/yqxml.h"

#include <array>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

inline constexpr double kSvgTwoPi = 2 * std::numbers::pi;
// Two points closer than this on both axes are one point.
inline constexpr double kSvgPathTolerance = 1e-7;

struct SvgPoint {
    double x = 0;
    double y = 0;
};

// Draws one "path" element: its own transform, its "d" data and its "id" on the shape.
void svgAddPathElement(SvgImport& import, const CXmlElement& element);
// Draws path data by the SVG grammar, up to its first error; returns the shape, or 0 when nothing
// was drawn.
ZVHANDLE svgAddPathData(SvgImport& import, std::u16string_view d);
// The arc command's seven numbers (radii, rotation in degrees, the two flags, end point) from the
// current point, which moves to the arc's end, drawn through the transform m as the picture of
// the arc: a circular arc, an elliptical one, or a line when a radius is 0. Radii too small for the
// chord are scaled up as SVG says. True when something was drawn.
bool svgAddPathArc(SvgImport& import, const SvgMatrix& m, SvgPoint& current, const std::array<double, 7>& u,
                   bool absolute);
// The reflection of the control point about the centre: 2 centre - control.
SvgPoint svgReflectPoint(const SvgPoint& control, const SvgPoint& centre);
// The steps in which a Bezier or quadratic curve through the control points (in the drawing) is
// drawn so that its chords stay within the chord tolerance; 0 when the drawing's own curve
// resolution is fine enough, and the engine draws the curve from its control points.
int32_t svgCurveSteps(const SvgImport& import, std::span<const SvgPoint> controls);
// The points of the curve at steps + 1 equal parameter steps, both ends included.
std::vector<SvgPoint> svgCurvePoints(std::span<const SvgPoint> controls, int32_t steps);
