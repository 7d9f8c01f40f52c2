// Corner geometry of polylines: fillets of a corner and their measures, fillet arcs tangent to
// two lines, two circles or a line and a circle, and moving a vertex sideways with a capped
// miter.
#pragma once

#include "engine/geometry/ge_values.h"

#include <span>

// Rounds the corner P0, P1, P2 with radius r: the tangent points on the incoming and the
// outgoing leg, the bulge of the arc from the first to the second and the arc's middle. A radius
// whose setback passes the shorter leg by less than kGeFilletRadiusStep is lowered by whole
// steps until it fits. False, nothing written, for r <= 0, a leg shorter than kGeFilletMinLeg,
// a corner without turn, or a radius that does not fit.
bool geFilletCorner(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double r, CGePoint& tangentIn,
                    CGePoint& tangentOut, double* bulge, CGePoint* middle);
// The fillet at P1 as an arc from the incoming tangent point turning with the corner; it may use
// kGeFilletArcLegShare of the shorter leg. r <= 0 asks for the largest radius that fits.
bool geFilletArc(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double r, CGeArc& arc);
// The setback (tangent length) and the distance from the vertex to the arc's middle of a
// fillet of radius r; false for r <= 0.
bool geFilletCornerMeasures(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double r, double* setback,
                            double* distance);
// The radius of the fillet with the given setback, or with the given distance from the vertex
// to its middle; 0 for a length <= 0 and for a corner without turn, which no radius rounds.
double geFilletRadiusFromSetback(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double setback);
double geFilletRadiusFromDistance(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double distance);

// Fillet arcs of radius r tangent to both segments, to both circles, or to the segment and the
// circle, each from its tangent point on the first to that on the second the shorter way.
// Return the number of arcs written; 0 for a radius that is not positive.
int geFilletCirclesLL(const CGeLine& first, const CGeLine& second, double r, std::span<CGeArc, 4> arcs);
int geFilletCirclesCC(const CGeCircle& first, const CGeCircle& second, double r, std::span<CGeArc, 8> arcs);
int geFilletCirclesLineCircle(const CGeLine& line, const CGeCircle& circle, double r, std::span<CGeArc, 8> arcs);

// The vertex moved d to the right of travel. Without a previous point it moves along the
// normal of the outgoing segment, without a next point (or at a corner so sharp that the miter
// passes kGeMiterCutOff) along that of the incoming one; otherwise along the corner's bisector,
// the miter factor capped at kGeMiterCap. Without either point the vertex stays.
void geOffsetCorner(const CGePoint* previous, const CGePoint* next, const CGePoint& vertex, double d, CGePoint& out);
// The points w to the left and to the right of travel by the same rule; each written only when
// asked for.
void geOffsetCornerBoth(const CGePoint* previous, const CGePoint* next, const CGePoint& vertex, double w,
                        CGePoint* left, CGePoint* right);
