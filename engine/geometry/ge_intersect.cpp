// Position of a point against a directed segment, and the meeting of two segments or lines.
#include "engine/geometry/ge_intersect.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>

namespace {

bool IsParallel(double cross)
{
    // The product grows with both lengths, so at the same small angle short segments can count as
    // parallel where long ones do not.
    return -kGeParallelTol <= cross && cross <= kGeParallelTol;
}

bool InSegmentRange(double t)
{
    return kGeSegmentParamLow <= t && t <= kGeSegmentParamHigh;
}

// Ends compared under gePointTol, or exactly when the tolerance has been set to nothing.
bool SameEnd(const CGePoint& a, const CGePoint& b)
{
    return geState().gePointTol > 0.0 ? geCoincide(a, b) : a == b;
}

} // namespace

// The side is settled first, then the place along the line. For the segment 0,0 to 10,0 the point
// 4,3 has cross 30 and is left; 12,0 has cross 0, is not behind and lies farther from the start
// than the end does, so it is beyond.
int geClassifyPoint(const CGeLine& segment, const CGePoint& p)
{
    const CGePoint d = segment.end - segment.start;
    const CGePoint w = p - segment.start;
    const double cross = d.x * w.y - d.y * w.x;
    if (cross > kGeParallelTol)
        return kGePosLeft;
    if (cross < -kGeParallelTol)
        return kGePosRight;
    if (d.x * w.x < -kGeParallelTol || d.y * w.y < -kGeParallelTol)
        return kGePosBehind;
    if (geCoincide(p, segment.start))
        return kGePosAtStart;
    if (geCoincide(p, segment.end))
        return kGePosAtEnd;
    return std::hypot(w.x, w.y) > std::hypot(d.x, d.y) ? kGePosBeyond : kGePosBetween;
}

int geSideOfSegment(const CGePoint& p, const CGePoint& start, const CGePoint& end)
{
    const double cross = (end.x - start.x) * (p.y - start.y) - (end.y - start.y) * (p.x - start.x);
    if (cross > 0.0)
        return kGePosLeft;
    if (cross < 0.0)
        return kGePosRight;
    // Reached with a cross product of exactly zero, so the side tests there do not fire and a code
    // from 2 to 6 comes back.
    return geClassifyPoint({start, end}, p);
}

int geLineParam(const CGeLine& a, const CGeLine& b, double& t)
{
    // A normal of b's line. For a from 0,0 to 10,0 and b from 4,-1 to 4,1, n is 2,0, den is 20 and
    // w is -4,1, so t is 8 / 20 = 0.4, the point 4,0. When the lines do not meet, t is left unset.
    const CGePoint n{b.end.y - b.start.y, b.start.x - b.end.x};
    const CGePoint da = a.end - a.start;
    const double den = n.x * da.x + n.y * da.y;
    if (IsParallel(den)) {
        const int code = geClassifyPoint(b, a.start);
        return code == kGePosLeft || code == kGePosRight ? kGeLinesParallel : kGeLinesCollinear;
    }
    const CGePoint w = a.start - b.start;
    t = -(n.x * w.x + n.y * w.y) / den;
    return kGeLinesMeet;
}

int geIntersectSegments(const CGeLine& a, const CGeLine& b, double bLow, double bHigh, double aLow, double aHigh,
                        CGePoint& out)
{
    double t = 0.0;
    // The arguments are swapped so that t runs along b, the parameter that bLow and bHigh limit.
    const int r = geLineParam(b, a, t);
    if (r == kGeLinesParallel) {
        out = {0.0, 0.0};
        return kGeMeetParallel;
    }
    // Only b's end is tested for a shared end: a touching b's start is found by the general rule.
    const bool startAtEnd = geCoincide(a.start, b.end);
    // A shared end is settled here without looking at the parameter ranges.
    if (startAtEnd || geCoincide(a.end, b.end)) {
        double w = 0.0;
        if (startAtEnd) {
            w = geAngle(b.end, a.end) - geAngle(b.end, b.start);
            if (w < 0.0)
                w += kGeTwoPi;
        } else {
            w = geAngleBetween(a.start, b.end, b.start);
        }
        out = b.end;
        // For collinear segments the angle tells going on from folding back. With b from 0,0 to
        // 5,0, an a from 5,0 to 9,0 turns by pi and meets; an a from 5,0 to 2,0 has angle 0 and is
        // collinear. Either way out already holds the shared end.
        const bool continues = kGePi - kGeStraightTurnTol < w && w < kGePi + kGeStraightTurnTol;
        return r == kGeLinesMeet || continues ? kGeMeetInside : kGeMeetCollinear;
    }
    if (r == kGeLinesCollinear)
        return kGeMeetCollinear;
    out = b.start + t * (b.end - b.start);
    // Past this point out keeps the crossing of the two lines even when the result is
    // kGeMeetOutside.
    if (t < bLow || t > bHigh)
        return kGeMeetOutside;
    double s = 0.0;
    if (geLineParam(a, b, s) != kGeLinesMeet)
        return kGeMeetOutside;
    return aLow <= s && s <= aHigh ? kGeMeetInside : kGeMeetOutside;
}

bool geIntersectLines(const CGeLine& a, const CGeLine& b, int mode, CGePoint& out)
{
    const double den = (a.start.x - a.end.x) * (b.end.y - b.start.y) + (a.end.y - a.start.y) * (b.end.x - b.start.x);
    if (IsParallel(den)) {
        // Parallel input never reaches the division below, and the mode flags play no part. The
        // same segment, in either direction, has no single meeting point; otherwise an exactly
        // equal end is the answer. Overlap without an equal end gives false.
        const bool same = SameEnd(a.start, b.start) && SameEnd(a.end, b.end);
        const bool reversed = SameEnd(a.start, b.end) && SameEnd(a.end, b.start);
        if (same || reversed)
            return false;
        if (a.start == b.start || a.end == b.start) {
            out = b.start;
            return true;
        }
        if (a.start == b.end || a.end == b.end) {
            out = b.end;
            return true;
        }
        return false;
    }
    const CGePoint da = a.end - a.start;
    const CGePoint db = b.end - b.start;
    const CGePoint w = b.start - a.start;
    // den is the cross product db x da; s runs along a, t along b.
    const double s = (w.x * db.y - w.y * db.x) / -den;
    const double t = (w.x * da.y - w.y * da.x) / -den;
    const bool aInfinite = (mode & kGeLineAInfinite) != 0;
    const bool bInfinite = (mode & kGeLineBInfinite) != 0;
    if (aInfinite && bInfinite) {
        out = b.start + t * db;
        return true;
    }
    if (!aInfinite && !InSegmentRange(s))
        return false;
    if (!bInfinite && !InSegmentRange(t))
        return false;
    // The point is measured along an operand whose range was checked: b when a is infinite,
    // otherwise a.
    out = aInfinite ? b.start + t * db : a.start + s * da;
    return true;
}
