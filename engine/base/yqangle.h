// Direction angles of plane vectors and circular arcs given by centre, start and end point: the
// plane helpers that the engine's geometry and the plug-ins linking this library share.
#pragma once

// Arcs that would sweep no more than this (radians) are no arcs.
inline constexpr double kYqArcMinSweep = 0.0001;

// Direction of the vector (dx, dy) in [0, 2 pi): exactly 0, pi/2, pi or 3 pi/2 along the axes,
// 0 for the null vector.
double yqDirection(double dx, double dy);

struct YqArcCSE {
    double radius = 0;
    double startAngle = 0; // direction of the start point from the centre
    double sweep = 0;      // negative for a clockwise arc
};

// The arc about (cx, cy) from the start point (sx, sy) towards the direction of (ex, ey):
// radius = distance from the centre to the start, sweep = the angle from start to end in
// (0, 2 pi) counter-clockwise, negated when clockwise. False when the radius is 0 or the
// angle is kYqArcMinSweep or less; arc is then left as it was.
bool yqArcFromCSE(double cx, double cy, double sx, double sy, double ex, double ey, bool clockwise, YqArcCSE& arc);
