// Tolerances and limits of the geometry kernel, in one place.
#pragma once

#include "engine/base/yqangle.h"

#include <cstdint>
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

// The arc table: cosines and sines of 512 equal steps of a full turn. A travel above the full
// turn limit tabulates the whole turn. Tabulations write at most the table's points, the exact
// end point and a sector centre.
inline constexpr int kGeArcTableSteps = 512;
inline constexpr double kGeArcTableFullTurn = 6.283;
inline constexpr int kGeArcTableMaxPoints = kGeArcTableSteps + 1;
inline constexpr int kGeArcBufferPoints = kGeArcTableSteps + 2;
// Step exponents 1 to this take every 2^e-th table entry; any other exponent takes each one.
inline constexpr int kGeArcTableMaxExponent = 6;

// Arcs: a sweep of this size or less defines no arc; a bulge of this size or less no arc
// segment. CGeArc::SetSDE needs the end this far off the start direction, either way.
inline constexpr double kGeArcMinSweep = kYqArcMinSweep;
inline constexpr double kGeArcMinBulge = 0.001;
inline constexpr double kGeArcSideTol = 0.001;
inline constexpr double kGeArcMaxSideTurn = 3.1405926535897932;
// CGeArc::SetSER takes a radius this near half the chord for a half circle.
inline constexpr double kGeArcHalfCircleTol = 0.00001;
// CGeArc::SetSEL searches for an arc whose length comes within the tolerance above the asked
// length, and gives up after so many trials.
inline constexpr double kGeArcLengthTol = 1e-6;
inline constexpr int kGeArcLengthMaxTrials = 1000;
// Tangents are taken to a circle a little smaller than the arc's, so that the tangent points
// lie on the arc's side of the tolerance.
inline constexpr double kGeArcTangentShrink = 0.9999;
// A pick box hits a circle or arc whose radius lies within this part of the box's height of
// the distance from the centre to the box's centre.
inline constexpr double kGePickBoxReach = 0.6;
// CGeArc::CrossesRect tabulates at this resolution.
inline constexpr int kGeArcCrossesResolution = 256;
// Arcs and circles tabulate at 16 to 512 points a turn, circles at 8 to 512; other resolutions
// take the default where the table is used.
inline constexpr int kGeArcMinResolution = 16;
inline constexpr int kGeArcMaxResolution = 512;
inline constexpr int kGeArcDefaultResolution = 64;
inline constexpr int kGeCircleMinPoints = 8;
// CGeArc::GetPoints with the small-arc rule: an arc of fewer table steps than this is drawn with
// four equal steps.
inline constexpr double kGeSmallArcSteps = 5.0;
inline constexpr int kGeSmallArcPoints = 5;

// Ellipses: a sweep within this of 0 or of a full turn is the full ellipse. The elliptic arc
// length is summed over steps of a half degree.
inline constexpr double kGeEllipseMinSweep = 0.001;
inline constexpr double kGeEllipseMaxSweep = 6.282185307179586;
inline constexpr double kGeEllipseLengthStep = std::numbers::pi / 360.0;
inline constexpr int kGeEllipseExtentsResolution = 32;
inline constexpr int kGeEllipseTestResolution = 64;
inline constexpr int kGeEllipseBufferPoints = kGeArcTableMaxPoints + 3;

// Transition curves: stations may lie this far beyond the curve's end; directions are taken to
// a second point this far on. A vertex that turns within kGeTransReversalGap of a reversal has
// no curve: its tangents meet nowhere near.
inline constexpr double kGeTransStationTol = 0.00001;
inline constexpr double kGeTransDirectionStep = 0.0001;
inline constexpr double kGeTransReversalGap = 1e-6;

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
// CGePointGrid::BuildFitted starts at the smaller side over the cells asked for, a little more so
// the last cell fits, and grows the size by the factor at most kGeGridFitTries times. Points
// beyond kGeGridCoordMax in absolute value get no grid: no survey spans that far, and the widths
// of such sets overflow to infinity, where no cell size is ever found.
inline constexpr double kGeGridCellMargin = 1.001;
inline constexpr double kGeGridCellGrowth = 1.25;
inline constexpr int32_t kGeGridFitTries = 256;
inline constexpr double kGeGridCoordMax = 1e12;

// The fit buffer holds one fitted curve; a write that would pass it is refused whole. No curve
// piece is given more steps than the buffer has points.
inline constexpr int kGeFitBufferPoints = 15989;
inline constexpr int kGeFitMaxSteps = kGeFitBufferPoints;
// The natural spline takes a chord of no length as this long.
inline constexpr double kGeSplineMinChord = 1e-7;

// Intersections: the buffer's room, the start value of the tangency tolerance and the value
// that the polyline's fit generation works with while it joins its pieces. Two circles whose
// crossing lies nearer their centre line than the square root of kGeInterMinHeight2 do not
// cross.
inline constexpr int kGeInterPointsMax = 1000;
inline constexpr double kGeInterTolStart = 1e-7;
inline constexpr double kGeFitJoinInterTol = 0.0001;
inline constexpr double kGeInterMinHeight2 = 1e-6;
// Ellipses are intersected as polylines of this many points a turn. geEntIntersectNearest
// compares distances against a start value this large.
inline constexpr int kGeInterEllipseResolution = 256;
inline constexpr double kGeInterNearestStart = 1e30;

// Fillets: the shortest leg that is rounded, the step by which a radius that almost fits is
// lowered, the share of the shorter leg that geFilletArc may use, the length of the probes (in
// radii) that find the tangent points of the tangent-circle solvers, and the least sweep of
// their arcs.
inline constexpr double kGeFilletMinLeg = 0.0001;
inline constexpr double kGeFilletRadiusStep = 0.0001;
inline constexpr double kGeFilletArcLegShare = 0.95;
inline constexpr double kGeFilletProbeRadii = 3.0;
inline constexpr double kGeFilletMinSweep = 0.0001;

// The regeneration buffer: room for points, polygons (their counts) and flag bytes, and for the
// painter's device points. Adders write whole polygons or nothing.
inline constexpr uint32_t kGeRegenMaxPoints = 32010;
inline constexpr uint32_t kGeRegenMaxPolygons = 15005;
inline constexpr uint32_t kGeRegenFlagSlots = 15010;
inline constexpr int32_t kGeRegenMaxDevicePoints = 16394;
// A wide outline whose half-width comes to fewer device pixels than this is drawn as its centre
// line.
inline constexpr int kGeWideMinPixels = 2;

// Hatching: crossings kept per scan line, and the lift of the first scan line above the lowest
// boundary point, which keeps it off horizontal edges there.
inline constexpr int kGeHatchMaxCrossings = 1000;
inline constexpr double kGeHatchFirstLift = 0.00017;
// A spacing so fine that a boundary would take more scan lines than this is stopped there, and
// reported as cut, rather than hatched for hours.
inline constexpr int64_t kGeHatchMaxScanLines = 1000000;

// geLineListOverlaps: a successor that turns back by this much (170 degrees) or more is compared
// with the segment before it; a stretch spans at most this many of the bands' meeting points.
inline constexpr double kGeOverlapFoldBack = 2.9670597283903604;
inline constexpr int kGeOverlapPoints = 8;
