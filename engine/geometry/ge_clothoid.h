// Road-plan curves: the clothoid point, the transition curve at a vertex of a road alignment
// (entry spiral, circular arc, exit spiral) and the point and direction at a station along it.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>

// The curve at one road-plan vertex, in the vertex's own frame: the vertex at the origin, the
// entry tangent along +x.
struct CGeTransCurve {
    uint8_t left = 0;         // turns counter-clockwise
    double deflection = 0.0;  // D, the change of direction at the vertex
    double radius = 0.0;      // R of the circular arc
    double entryLength = 0.0; // L1, 0 for no entry spiral
    double exitLength = 0.0;  // L2, 0 for no exit spiral
    CGePoint ts;              // tangent to spiral
    CGePoint sc;              // spiral to curve
    CGePoint cs;              // curve to spiral
    CGePoint st;              // spiral to tangent
    CGePoint centre;          // of the circular arc
    double totalLength = 0.0; // L1 + R A + L2
    double arcLength = 0.0;   // R A
    double entryAngle = 0.0;  // t1 = L1 / (2 R)
    double exitAngle = 0.0;   // t2 = L2 / (2 R)
    double arcAngle = 0.0;    // A = D - t1 - t2
    double entryTangent = 0.0; // T1, vertex to TS
    double exitTangent = 0.0;  // T2, vertex to ST
    double entryAbscissa = 0.0; // k1
    double exitAbscissa = 0.0;  // k2
    double entryShift = 0.0;    // p1
    double exitShift = 0.0;     // p2
    double external = 0.0;      // E
    double surplus = 0.0;       // T1 + T2 - total length
};

// The point at s on the clothoid of length L that reaches the curve's radius at its end, in the
// spiral's own frame (start at the origin, heading +x, turning left). s outside [0, L] is taken
// as L; L <= 0 or s = 0 give the origin.
void geClothoidPoint(const CGeTransCurve& curve, double length, double s, double& x, double& y);

// Lays out the curve at a vertex. A vertex with no deflection or no radius gets no curve (all
// zero, true). False when the spirals need more turning than the vertex has, or when the vertex
// turns so near a reversal that its tangents meet nowhere; the computed fields then keep their
// old values.
bool geTransitionCurveSolve(CGeTransCurve& curve, bool left, double deflection, double radius, double entryLength,
                            double exitLength);

// The point at station s along the curve (s = -1 stands for 0), turned by the rotation of the
// entry tangent and moved to the vertex position, and the direction of travel there. False for
// a curve without radius (point at the vertex, direction 0) or a station beyond the curve.
bool geTransitionCurvePoint(const CGeTransCurve& curve, double s, double rotation, const CGePoint& vertex,
                            CGePoint& point, double* direction);
