// The two-line fillet construction over the process-wide state of the interface.
#include "engine/entities/ent_fillet.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <numbers>

namespace {

// Builds a fillet between two lines in one process-wide record, which a later construction
// overwrites. entFilletSetLines comes first: it finds the corner, keeps each line's end farther
// from it and marks the record valid. entFillet then works from a radius, or derives one, and
// stores the tangent points and arc middle, which until then lie on the corner. entFilletGetPoint
// reads the points by index.
enum FilletPoint : size_t { kFilletFar1 = 0, kFilletTangent1 = 1, kFilletMiddle = 2, kFilletTangent2 = 3, kFilletFar2 = 4, kFilletCorner = 5, kFilletCorner2 = 6 };

CGePoint FilletPointAt(size_t i)
{
    const auto& xy = apiState().fillet.points[i];
    return {xy[0], xy[1]};
}

void FilletStore(size_t i, const CGePoint& p)
{
    apiState().fillet.points[i] = {p.x, p.y};
}

} // namespace

bool entFilletSetLines(const CGeLine& first, const CGeLine& second)
{
    ApiFilletConstruction& f = apiState().fillet;
    // Cleared first, so lines that do not meet leave no earlier construction readable.
    f.valid = false;
    double t = 0.0;
    if (geLineParam(first, second, t) != kGeLinesMeet)
        return false;
    const CGePoint corner{first.start.x + t * (first.end.x - first.start.x),
                          first.start.y + t * (first.end.y - first.start.y)};
    // For a line from (0,0) to (10,0) and a corner at (8,0) the distances are 8 and 2, so the
    // start is kept; a tie also takes the start.
    const CGePoint far1 = geDistance(first.start, corner) >= geDistance(first.end, corner) ? first.start : first.end;
    const CGePoint far2 = geDistance(second.start, corner) >= geDistance(second.end, corner) ? second.start : second.end;
    FilletStore(kFilletFar1, far1);
    FilletStore(kFilletFar2, far2);
    for (const size_t i : {kFilletTangent1, kFilletMiddle, kFilletTangent2, kFilletCorner, kFilletCorner2})
        FilletStore(i, corner);
    f.valid = true;
    return true;
}

bool entFillet(double radius, double bisector, double tangent)
{
    if (!apiState().fillet.valid)
        return false;
    const CGePoint far1 = FilletPointAt(kFilletFar1);
    const CGePoint corner = FilletPointAt(kFilletCorner);
    const CGePoint far2 = FilletPointAt(kFilletFar2);
    double r = radius;
    // A positive radius wins over the bisector, and the bisector over the tangent; the negated
    // test also catches NaN.
    if (!(r > 0.0)) {
        // Nothing to compute from: the construction is spent, so that no earlier fillet's points
        // are read as this one's.
        if (!(bisector > 0.0) && !(tangent > 0.0)) {
            apiState().fillet.valid = false;
            return false;
        }
        // Brings the angle between the lines into 0 to pi: directions of 20 and 350 degrees give
        // -330, then 30.
        double delta = std::fmod(geAngle(corner, far2) - geAngle(corner, far1), 2.0 * std::numbers::pi);
        if (delta < 0.0)
            delta += 2.0 * std::numbers::pi;
        if (delta > std::numbers::pi)
            delta = 2.0 * std::numbers::pi - delta;
        const double half = delta / 2.0;
        const double s = std::sin(half);
        // The arc's middle lies r / s - r from the corner, solved here for r: at a right angle a
        // bisector of 1 gives about 2.414. Lines in one straight run make s 1, and the resulting 0
        // is refused below.
        if (bisector > 0.0)
            r = s < 1.0 ? bisector * s / (1.0 - s) : 0.0;
        else
            r = tangent * std::tan(half);
        if (!(r > 0.0) || !std::isfinite(r))
            return false;
    }
    CGePoint in;
    CGePoint out;
    CGePoint middle;
    if (!geFilletCorner(far1, corner, far2, r, in, out, nullptr, &middle))
        return false;
    // Stored only after success, so the three points change together.
    FilletStore(kFilletTangent1, in);
    FilletStore(kFilletMiddle, middle);
    FilletStore(kFilletTangent2, out);
    return true;
}

bool entFilletGetPoint(int32_t index, CGePoint& out)
{
    if (!apiState().fillet.valid || index < 0 || index >= static_cast<int32_t>(kApiFilletPoints))
        return false;
    out = FilletPointAt(static_cast<size_t>(index));
    return true;
}
