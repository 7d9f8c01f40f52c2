// Orientation and in-circle tests whose sign is always right: a floating-point filter answers
// the clear cases and an exact sum of products (expansion arithmetic) settles the rest, so
// collinear and cocircular points are decided the same way every time.
#pragma once

// +1 when c lies to the left of a -> b (a, b, c counter-clockwise), -1 to the right, 0 on the line.
int geOrientExact(double ax, double ay, double bx, double by, double cx, double cy);

// +1 when d lies inside the circle through a, b, c (given counter-clockwise), -1 outside, 0 on it.
int geInCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
