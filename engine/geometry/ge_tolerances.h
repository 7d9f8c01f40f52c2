// Tolerances and limits of the geometry kernel, in one place.
#pragma once

#include <numbers>

inline constexpr double kGePi = std::numbers::pi;
inline constexpr double kGeTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kGeHalfPi = 0.5 * std::numbers::pi;

// Start value of gePointTol: two points closer than this on both axes are one point.
inline constexpr double kGePointTolStart = 1e-7;
// A raw cross product of two direction vectors (not normalised) within this is parallel.
inline constexpr double kGeParallelTol = 1e-7;
// geIntersectLines accepts segment parameters in this slightly widened range.
inline constexpr double kGeSegmentParamLow = -0.00001;
inline constexpr double kGeSegmentParamHigh = 1.00001;
// Collinear segments that continue each other through a shared end turn by pi within this.
inline constexpr double kGeStraightTurnTol = 0.01;

// geNormAngle: angles this close to 0 or a full turn become 0; larger in size than the limit
// they are taken for the result of a failed computation and become 0 as well.
inline constexpr double kGeAngleSnap = 1e-6;
inline constexpr double kGeAngleLimit = 1e6;

// Half length of the segment that stands for a construction line in intersections.
inline constexpr double kGeXlineLength = 1e9;
// CGeLine::EndToNearest only takes a candidate nearer than this.
inline constexpr double kGeNearestStart = 1e12;
// CGeLine::Divide accepts 2 to this many parts.
inline constexpr int kGeDivideMaxParts = 1000;

// The polyline clipper stops after the segment that takes the buffer past the bound; the buffer
// has room for the entries one more segment can add and for the closing run.
inline constexpr int kGeClipBound = 16000;
inline constexpr int kGeClipCapacity = 16007;

// CGePolyline::PerpendicularFoot: a point nearer a segment's line than this has no foot there;
// the nearest foot is sought from the start distance down.
inline constexpr double kGeFootMinOffset = 0.0001;
inline constexpr double kGeFootSearchStart = 1e18;
// CGePolyline::SignedOffsetOf seeks the least offset from this start value.
inline constexpr double kGeOffsetSearchStart = 1e21;
// CGePolyline::SplitEqual makes 2 to this many pieces.
inline constexpr int kGeSplitMaxParts = 1000;

// geOffsetCorner: a miter factor above the cut-off falls back to the perpendicular of the
// incoming segment; one above the cap (and up to the cut-off) is cut to the cap.
inline constexpr double kGeMiterCap = 10.0;
inline constexpr double kGeMiterCutOff = 100.0;

// CGePointGrid::Build needs at least this many cells each way; a fraction of a cell up to the
// slack is not given a cell of its own. The cap keeps a tiny cell size from asking for a grid
// that no memory holds.
inline constexpr double kGeGridMinCells = 3.0;
inline constexpr double kGeGridCellSlack = 0.001;
inline constexpr double kGeGridMaxCells = 1048576.0;
