// The tolerances and bounds that several entity classes use, each under one name. A class keeps
// its own only for what no other class measures.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cmath>

// A snap candidate must be nearer than this; farther than any two points a drawing holds.
inline constexpr double kEntSnapBound = 1e18;

// A base point this near a straight piece's line gives no perpendicular foot on it.
inline constexpr double kEntPerpendicularMin = 0.0001;

// Ends that meet: within the tolerance in x and in y. Three tolerances, each as wide as the error
// the ends can carry:
// - kEntJoinComputed: ends that are one point up to rounding (consecutive pieces of a fitted
//   curve; a line or arc joined on at a polyline's last vertex, which takes that vertex's place
//   only then, and otherwise leaves the gap as a segment): points placed apart stay apart.
// - kEntJoinStored: vertices as stored or typed (a spline polyline's last vertex on its first,
//   which closing adds unless it is there; neighbouring vertices the offset takes as one corner):
//   as wide as the zero of bulges and radii read from a file.
// - kEntJoinDrawn: ends of separate entities that a user matched by eye or by snap on screen
//   (the members of a shape chained into paths).
inline constexpr double kEntJoinComputed = 0.00001;
inline constexpr double kEntJoinStored = 0.0001;
inline constexpr double kEntJoinDrawn = 0.001;

inline bool entEndsMeet(const CGePoint& a, const CGePoint& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}
