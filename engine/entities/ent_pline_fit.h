// The curves a polyline's fit kinds generate from its vertices: what a generation is asked for
// (the regeneration step, the insert transform, whether piece lengths are wanted) and the
// point-count rules shared by the generators.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <vector>

struct CGeXform;

// The regeneration step of a window's painting is one pixel in drawing units; 0 outside
// painting; negative for the geometry work of MakeCurvePline, which wants the finest curve.
inline constexpr double kPlineFitStepGeometry = -1.0;
// Resolutions of the fine geometry curve.
inline constexpr int32_t kPlineFitFinestArc = 512;
inline constexpr int32_t kPlineFitFinestCurve = 50;
// A piece of the linear-quadratic kind has fewer points than this.
inline constexpr int32_t kPlineLinQuadPieceMax = 150;
// Offsets of the tangent points of a spline's start and end angles.
inline constexpr double kPlineSplineTangentStep = 0.0001;
// Straight pieces of the rounded and linear-quadratic kinds shorter than this leave no length.
inline constexpr double kPlinePieceMinLength = 0.0001;

struct ZvFitRequest {
    double step = 0.0;
    const CGeXform* xform = nullptr;
    // Filled with one length per piece of curve, in curve order, when given.
    std::vector<double>* lengths = nullptr;
};

// The arc and curve rules: counts by the size of a piece in pixels.
int32_t plineArcRule(int32_t pixels);
// 0 for the smallest sizes; the kinds decide what that means.
int32_t plineCurveRule(int32_t pixels);
// The length of the points in order, and of the points followed by an end point.
double plinePointsLength(const std::vector<CGePoint>& points, size_t from, const CGePoint* end);
