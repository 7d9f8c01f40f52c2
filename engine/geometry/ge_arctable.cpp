// The arc table and the tabulation of arcs, circles and ellipses from it.
#include "engine/geometry/ge_arctable.h"

#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Tabulates one full turn of the unit circle when the table is built, then reads arcs from it, so
// a point at a table angle costs no sine or cosine call. geArcTable takes the table from the
// shared state and works in place on the caller's span: unit points first, then start turn,
// stretch, shift and rotation. Its steps are powers of two, which divide the 512 entries evenly,
// so a full walk at any step lands on the end of the turn.
double RoundTo(double value, double scale)
{
    return std::round(value * scale) / scale;
}

// The table holds the second radius only for factors in this open range.
constexpr double kMaxAxisFactor = 1000.0;

} // namespace

CGeSinCosTable::CGeSinCosTable()
{
    for (int k = 0; k < kGeArcTableSteps; ++k) {
        CGeSinCos& entry = entries[static_cast<size_t>(k)];
        const double angle = k * kGeTwoPi / kGeArcTableSteps;
        // Rounding to 14 decimals removes the noise of the library call: the cosine at a quarter
        // turn comes out as about 6e-17 and is stored as 0, so points on the axes are exact.
        entry.cosine = RoundTo(std::cos(angle), 1e14);
        entry.sine = RoundTo(std::sin(angle), 1e14);
        entry.next = k + 1;
        entry.nextDegrees = (k + 1) * 360.0 / kGeArcTableSteps;
        entry.nextRadians = RoundTo((k + 1) * kGeTwoPi / kGeArcTableSteps, 1e13);
    }
    CGeSinCos& last = entries.back();
    // The last step ends slightly past 360 degrees and 2 pi, so a search for a full-turn angle
    // still stops inside the table.
    last.nextDegrees = 360.1;
    last.nextRadians = 6.284;
}

CGePoint CGeSinCosTable::PointOf(int k) const
{
    if (k <= 0)
        return {entries[0].cosine, entries[0].sine};
    if (k >= kGeArcTableSteps)
        return closing;
    const CGeSinCos& entry = entries[static_cast<size_t>(k)];
    return {entry.cosine, entry.sine};
}

double CGeSinCosTable::AngleOf(int k) const
{
    if (k <= 0)
        return 0.0;
    if (k > kGeArcTableSteps)
        return entries.back().nextRadians;
    // Each entry stores the angle at the end of its step, so the angle of point k is in entry k -
    // 1. For k = 128, entry 127 gives 1.5707963267949, a quarter turn.
    return entries[static_cast<size_t>(k - 1)].nextRadians;
}

int geArcTable(const CGePoint& centre, double r, double f, double start, double travel, bool clockwise,
               double rotation, int e, std::span<CGePoint> out)
{
    const CGeSinCosTable& table = geState().geSinCosTable;
    const int step = (e >= 1 && e <= kGeArcTableMaxExponent) ? (1 << e) : 1;
    const double ySign = clockwise ? -1.0 : 1.0;
    const size_t room = out.size();
    size_t count = 0;

    // Written as a negation so that a NaN travel also gives the whole turn.
    if (!(travel > 0.0) || travel > kGeArcTableFullTurn) {
        for (int k = 0; k < kGeArcTableSteps && count < room; k += step) {
            const CGePoint p = table.PointOf(k);
            out[count++] = {p.x, ySign * p.y};
        }
        if (count < room)
            out[count++] = table.closing;
    } else {
        // The last entry's angle lies beyond the full turn limit, so the walk always ends.
        for (int k = 0; k <= kGeArcTableSteps && count < room; k += step) {
            const double angle = table.AngleOf(k);
            if (travel > angle) {
                const CGePoint p = table.PointOf(k);
                out[count++] = {p.x, ySign * p.y};
                continue;
            }
            if (travel == angle) {
                const CGePoint p = table.PointOf(k);
                out[count++] = {p.x, ySign * p.y};
            } else {
                // The travel ends between two table points, so the exact end is computed. With e =
                // 6 and a travel of 1.0, the points are at 0, 0.785 and 1.0.
                out[count++] = {std::cos(travel), ySign * std::sin(travel)};
            }
            break;
        }
    }

    const std::span<CGePoint> points = out.first(count);
    const CGePoint origin;
    // The start turn comes before the stretch, so on an ellipse it is a parameter, not the angle
    // seen from the centre. With r = 2 and f = 0.5, a start of 45 degrees appears at about 26.6
    // degrees.
    if (start != 0.0)
        for (CGePoint& p : points)
            geRotatePoint(p, origin, start);
    const double r2 = (f > 0.0 && f < kMaxAxisFactor) ? r * f : r;
    for (CGePoint& p : points)
        p = {centre.x + r * p.x, centre.y + r2 * p.y};
    if (rotation != 0.0)
        for (CGePoint& p : points)
            geRotatePoint(p, centre, rotation);
    return static_cast<int>(count);
}

int geArcStepExponent(int resolution)
{
    // 512 gives 0 and 64 gives 3. The lower limit turns away 8, which the shift by 6 would
    // otherwise match.
    for (int e = 0; e <= kGeArcTableMaxExponent; ++e)
        if (resolution == kGeArcTableSteps >> e && resolution >= kGeArcMinResolution)
            return e;
    // The recursion ends after one call because the default resolution is itself in the list.
    return geArcStepExponent(kGeArcDefaultResolution);
}
