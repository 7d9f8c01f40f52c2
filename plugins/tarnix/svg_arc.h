// Ellipses and elliptical arcs through an affine map: the picture of an ellipse under any transform
// is an ellipse, drawn as the engine's circle, arc or ellipse, or as a polyline within the chord
// tolerance where the engine's curve cannot hold it (an arc too short or too nearly whole).
#pragma once

#include "plugins/tarnix/svg_path.h"
#include "plugins/tarnix/svg_state.h"
#include "plugins/tarnix/svg_transforms.h"

// An ellipse by its centre and two conjugate semi-diameters: the points c + u cos t + v sin t.
struct SvgConjugate {
    SvgPoint c;
    SvgPoint u;
    SvgPoint v;
};

// The same ellipse by its axes: the first, of radius r1 >= r2, in the direction rotation; the
// second a quarter turn counter-clockwise from it. The parameter t of the conjugate form is the
// angle sense * (t - shift) measured from the first axis (eccentric, not polar).
struct SvgAxes {
    SvgPoint c;
    double r1 = 0;
    double r2 = 0;
    double rotation = 0;
    double shift = 0;
    double sense = 1;
};

SvgPoint svgApply(const SvgMatrix& m, const SvgPoint& p);
// The conjugate form mapped by m: the centre as a point, the semi-diameters as vectors.
SvgConjugate svgMapConjugate(const SvgMatrix& m, const SvgConjugate& e);
SvgAxes svgEllipseAxes(const SvgConjugate& e);

// The whole ellipse: a circle when its radii are equal.
void svgDrawEllipse(SvgImport& import, const SvgConjugate& e);
// The arc of the ellipse from the parameter t0 over dt (radians, signed), from the point from to
// the point to (the ends it has at those parameters, given so that neighbours meet exactly).
void svgDrawEllipticArc(SvgImport& import, const SvgConjugate& e, double t0, double dt, const SvgPoint& from,
                        const SvgPoint& to);
