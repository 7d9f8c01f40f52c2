// Direction angles, angles between directions and their normalisation to [0, 2 pi).
#pragma once

#include "engine/geometry/ge_values.h"

// Direction of the vector from -> to in [0, 2 pi); coincident points give 0.
double geAngle(const CGePoint& from, const CGePoint& to);
double geVectorAngle(const CGePoint& vector);
// The counter-clockwise angle at c from the direction of b to that of a, in [0, 2 pi).
double geAngleBetween(const CGePoint& a, const CGePoint& c, const CGePoint& b);
// Direction of the bisector of the larger angle between c->a and c->b; flag 1 when it was
// reached from the direction of b counter-clockwise, else 0.
double geOuterBisector(const CGePoint& a, const CGePoint& c, const CGePoint& b, int& flag);
// The turn at c of the path a, c, b in (-pi, pi], positive to the left.
double geDeflectionAngle(const CGePoint& a, const CGePoint& c, const CGePoint& b);
// The angle in [0, 2 pi); angles within kGeAngleSnap of a full turn and angles larger in size
// than kGeAngleLimit give 0.
double geNormAngle(double angle);
// The angle turned from one direction to another, counter-clockwise or clockwise, in
// [0, 2 pi).
double geTurnAngle(double from, double to, bool counterClockwise);
// The direction of B->C measured from that of A->B, in (-pi, pi], positive to the left.
double geTurnAngle(double ax, double ay, double bx, double by, double cx, double cy);
// True when the angles are equal or lie less than the tolerance apart, either way round.
bool geAnglesNear(double a, double b, double tolerance);
