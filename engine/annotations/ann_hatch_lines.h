// Hatch line generation: the dashes of a pattern's line families inside boundary loops (scale
// guard, scan lines, even-odd pairing of crossings, the dash walker) and the area of the loops.
#pragma once

#include "engine/annotations/ann_hatch_pattern.h"
#include "engine/geometry/ge_values.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Pattern periods across the larger extent that the scale guard keeps the scale between.
inline constexpr double kHatchPeriodsLow = 0.1;
inline constexpr double kHatchPeriodsHigh = 5000.0;
// Perturbations that keep scan lines off boundary vertices lying on a pattern line.
inline constexpr double kHatchAnglePerturbation = 1.173e-05;
inline constexpr double kHatchOriginPerturbationX = 1.1027e-05;
inline constexpr double kHatchOriginPerturbationY = 1.8981e-05;
inline constexpr double kHatchScanHalfLengthFactor = 10000.0;
inline constexpr int32_t kHatchScanLinesMax = 20000;
// Primitives (dashes and dots) of one hatch: a bound on memory and on the time of every paint
// and regeneration whatever the pattern asks for. A hatch whose pattern reaches it keeps none and
// shows as its boundary, filled: never a part of its dashes.
inline constexpr size_t kHatchDashesMax = 500000;

// One generated dash, or a dot when both points are equal.
class ZvHatchDash {
public:
    explicit ZvHatchDash(const CGePoint& p);
    ZvHatchDash(const CGePoint& a, const CGePoint& b);

    // The box inside the rectangle, or the boxes overlapping and the segment crossing it.
    bool HitRect(const CGeRect& rect) const;

    CGePoint first;
    CGePoint second;
    bool dot = false;
    CGeRect box;
};

// The loops of a hatch: consecutive runs of the points, one size a loop.
struct ZvHatchLoops {
    std::span<const CGePoint> points;
    std::span<const uint32_t> sizes;
};

// The scale the guard allows for a boundary of these extents: the pattern spans between 0.1 and
// 5000 periods across the larger extent. A size of 0 or values that are no finite numbers leave
// the scale as it is.
double annHatchGuardScale(double scale, const CGeRect& extents, double patternSize);

// Appends the dashes of one line family inside the loops. `crossings` is scratch space the
// caller keeps across families. A family whose spacing is 0, whose values are not finite or whose
// dashes are all 0 gives none.
void annHatchGenerateFamily(const ZvHatchLineDef& line, double scale, double angle, const ZvHatchLoops& loops,
                            const CGeRect& extents, std::vector<CGePoint>& crossings, std::vector<ZvHatchDash>& out);
// Appends the dashes of one inside segment from a to b, starting `phase` into the pattern.
void annHatchAddDashes(std::span<const double> dashes, double phase, const CGePoint& a, const CGePoint& b,
                       std::vector<ZvHatchDash>& out);
// The hatched area: each loop of 3 or more points counts by its nesting, the outer ones added and
// islands taken away (even-odd, whatever their orientation).
double annHatchArea(const ZvHatchLoops& loops);
