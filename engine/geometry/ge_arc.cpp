// The setters of the arc value CGeArc: an arc built from each combination of given values.
// Every setter tests its values before it writes a field, so a refused arc stays as it was.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"

#include <cmath>

namespace {

// The difference of two directions in [0, 2 pi) brought into [0, 2 pi).
double Positive(double angle)
{
    return angle < 0.0 ? angle + kGeTwoPi : angle;
}

// The perpendicular bisector of a and b as a segment through their midpoint.
CGeLine Bisector(const CGePoint& a, const CGePoint& b)
{
    // The half chord (dx, dy) turned a quarter each way gives the two ends, so the segment is as
    // long as the chord.
    const CGePoint m = geMidpoint(a, b);
    const double dx = a.x - m.x;
    const double dy = a.y - m.y;
    return {{m.x + dy, m.y - dx}, {m.x - dy, m.y + dx}};
}

} // namespace

bool CGeArc::Set(const CGePoint& c, double r, double start, double s)
{
    // SetSweep writes the sweep as soon as it accepts it, so the work is done on a copy that
    // replaces the arc only at the end.
    CGeArc arc = *this;
    if (!(r > 0.0) || !arc.SetSweep(s))
        return false;
    arc.centre = c;
    arc.radius = r;
    arc.startAngle = start;
    arc.sector = 0;
    *this = arc;
    return true;
}

bool CGeArc::SetSweep(double s)
{
    // An infinite sweep would never come down to a turn.
    if (!std::isfinite(s) || std::abs(s) <= kGeArcMinSweep)
        return false;
    double magnitude = std::abs(s);
    // Only the excess turns are dropped: 5 pi becomes pi, while 4 pi leaves no remainder and is
    // kept as one full circle.
    if (magnitude > kGeTwoPi) {
        magnitude = std::fmod(magnitude, kGeTwoPi);
        if (magnitude == 0.0)
            magnitude = kGeTwoPi;
    }
    sweep = s > 0.0 ? magnitude : -magnitude;
    return true;
}

bool CGeArc::Set3P(const CGePoint& s, const CGePoint& p, const CGePoint& e)
{
    CGePoint c;
    // The centre is where the perpendicular bisectors of s-p and p-e cross. They are only short
    // segments, so a crossing beyond their ends counts as well.
    const int met = geIntersectSegments(Bisector(s, p), Bisector(p, e), 0.0, 1.0, 0.0, 1.0, c);
    if (met != kGeMeetInside && met != kGeMeetOutside)
        return false;
    const double r = geDistance(c, s);
    if (!(r > 0.0))
        return false;
    const double start = geAngle(c, s);
    const double endAngle = geAngle(c, e);
    // Twice the signed area of the triangle s, p, e, negative when the three run clockwise. For
    // (1,0), (0,1), (-1,0) it is 2, so the travel is counter-clockwise from 0 to pi.
    const double twiceArea = (p.y - e.y) * s.x + (e.y - s.y) * p.x + (s.y - p.y) * e.x;
    const double travel = twiceArea < 0.0 ? -Positive(start - endAngle) : Positive(endAngle - start);
    if (travel == 0.0)
        return false;
    centre = c;
    radius = r;
    startAngle = start;
    sweep = travel;
    return true;
}

bool CGeArc::SetSDE(const CGePoint& s, double direction, const CGePoint& e)
{
    const double c = geDistance(s, e);
    if (!(c > 0.0))
        return false;
    double a = geAngle(s, e);
    if (a > kGePi)
        a -= kGeTwoPi;
    // h is the angle from the starting tangent to the chord, and the arc turns by twice that. From
    // (0,0) to (2,0) with direction -45 degrees, h is 45, the radius 1.414, the centre (1,1) and
    // the sweep 90 degrees.
    double h = a - direction;
    if (h < -kGePi)
        h += kGeTwoPi;
    else if (h > kGePi)
        h -= kGeTwoPi;
    // Where h nears zero, so does its sine, and the radius computed below would grow without
    // bound; such a tangent is refused.
    const bool left = kGeArcSideTol < h && h < kGeArcMaxSideTurn;
    const bool right = -kGeArcMaxSideTurn < h && h < -kGeArcSideTol;
    if (!left && !right)
        return false;
    const double r = (c / 2.0) / std::sin(std::abs(h));
    CGePoint m;
    gePolarPoint(s, h > 0.0 ? direction + kGeHalfPi : direction - kGeHalfPi, r, m);
    centre = m;
    radius = r;
    startAngle = geAngle(m, s);
    sweep = 2.0 * h;
    return true;
}

bool CGeArc::SetSDAR(const CGePoint& s, double direction, double a, double r)
{
    if (a == 0.0 || !(r > 0.0))
        return false;
    const double start = geNormAngle(a > 0.0 ? direction - kGeHalfPi : direction + kGeHalfPi);
    // start points from the centre to s, so a step of -r along it leads from s back to the centre.
    // Heading east and turning left, start is 270 degrees and the centre lies r above s.
    gePolarPoint(s, start, -r, centre);
    radius = r;
    startAngle = start;
    sweep = a;
    return true;
}

bool CGeArc::SetSEB(const CGePoint& s, const CGePoint& e, double bulge)
{
    const double c = geDistance(s, e);
    if (!(c > 0.0) || !(std::abs(bulge) > kGeArcMinBulge))
        return false;
    // The bulge times half the chord is the arc's height, so the chord's midpoint moved by that
    // much is a third point on the arc. From (0,0) to (2,0) a bulge of 1 gives (1,-1), a
    // counter-clockwise half circle.
    CGePoint p = geMidpoint(s, e);
    geMovePolar(p, geAngle(s, e) - kGeHalfPi, bulge * c / 2.0);
    return Set3P(s, p, e);
}

bool CGeArc::SetSER(const CGePoint& s, const CGePoint& e, bool clockwise, bool larger, double r)
{
    const double h = geDistance(s, e) / 2.0;
    if (!(h > 0.0))
        return false;
    // A radius too small to span the chord is raised to half the chord, which gives a half circle.
    const double rr = r >= h ? r : h;
    const CGePoint m = geMidpoint(s, e);
    CGePoint c = m;
    double travel = clockwise ? -kGePi : kGePi;
    if (!(h - kGeArcHalfCircleTol < rr && rr < h + kGeArcHalfCircleTol)) {
        // g is the distance from the chord's midpoint to the centre. A chord of 6 with radius 5
        // has h = 3 and g = 4; the smaller counter-clockwise arc has its centre to the left of
        // s-e, the larger one to the right.
        const double g = std::sqrt(rr * rr - h * h);
        const double a = geAngle(s, e);
        if (clockwise) {
            gePolarPoint(m, larger ? a + kGeHalfPi : a - kGeHalfPi, g, c);
            travel = -geAngleBetween(s, c, e);
        } else {
            gePolarPoint(m, larger ? a - kGeHalfPi : a + kGeHalfPi, g, c);
            travel = geAngleBetween(e, c, s);
        }
    }
    if (travel == 0.0)
        return false;
    centre = c;
    radius = rr;
    sweep = travel;
    startAngle = geAngle(c, s);
    return true;
}

bool CGeArc::SetSEL(const CGePoint& s, const CGePoint& e, bool clockwise, double length)
{
    const double c = geDistance(s, e);
    if (!(c > 0.0 && c < length))
        return false;
    // The arcs tangent to a turning direction on a reference chord grow with the turn; the
    // search brackets the turn whose arc has the length. Lengths beyond the longest such arc,
    // and chords too long for the tolerance to be met in doubles, find none.
    const CGePoint origin;
    const CGePoint chordEnd{c, 0.0};
    CGeArc reference;
    double low = 0.0;
    double step = 0.1;
    double h = 0.1;
    bool found = false;
    // low is a turn whose arc is not too long, at first the bare chord. An overshoot outside the
    // tolerance returns to low with a fifth of the step. For a chord of 2 and a length of pi, 1.5
    // is short and 1.6 long by about 0.06; the next try is then 1.52. Only a slightly long arc is
    // accepted, never a short one.
    for (int trial = 0; trial < kGeArcLengthMaxTrials; ++trial) {
        if (!reference.SetSDE(origin, h, chordEnd))
            return false;
        const double excess = std::abs(reference.sweep) * reference.radius - length;
        if (excess > 0.0) {
            if (excess < kGeArcLengthTol) {
                found = true;
                break;
            }
            step /= 5.0;
            h = low + step;
        } else {
            low = h;
            h += step;
        }
    }
    if (!found)
        return false;
    // The bulge depends on the sweep alone, so it carries over from the reference chord to the
    // real one whatever its position and direction.
    const double b = std::abs(reference.GetBulge());
    return SetSEB(s, e, clockwise ? -b : b);
}

bool CGeArc::SetSEA(const CGePoint& s, const CGePoint& e, double a)
{
    if (a == 0.0 || !(std::abs(a) < kGeTwoPi))
        return false;
    const CGePoint m = geMidpoint(s, e);
    // At half a turn the centre is the chord's midpoint; taking it directly avoids the tangent at
    // its pole.
    if (std::abs(a) == kGePi)
        return SetCSA(m, s, a);
    // Beyond half a turn the tangent is negative, which puts the centre on the other side of the
    // chord. When s and e coincide the radius is zero and SetCSA refuses.
    const double offset = (geDistance(s, e) / 2.0) / std::tan(std::abs(a) / 2.0);
    CGePoint c = m;
    geMovePolar(c, geAngle(s, e) - kGeHalfPi, a > 0.0 ? -offset : offset);
    return SetCSA(c, s, a);
}

bool CGeArc::SetCSE(const CGePoint& c, const CGePoint& s, const CGePoint& e, bool clockwise)
{
    YqArcCSE arc;
    if (!yqArcFromCSE(c.x, c.y, s.x, s.y, e.x, e.y, clockwise, arc))
        return false;
    centre = c;
    radius = arc.radius;
    startAngle = arc.startAngle;
    sweep = arc.sweep;
    return true;
}

bool CGeArc::SetCSA(const CGePoint& c, const CGePoint& s, double a)
{
    const double r = geDistance(c, s);
    if (!(r > 0.0) || a == 0.0)
        return false;
    centre = c;
    radius = r;
    startAngle = geAngle(c, s);
    // Stored as given, without the folding that SetSweep does; SetSEA has already kept its angle
    // under a full turn.
    sweep = a;
    return true;
}

bool CGeArc::SetCSL(const CGePoint& c, const CGePoint& s, bool flag, double chord)
{
    const double r = geDistance(c, s);
    if (!(r > 0.0))
        return false;
    double b = std::abs(chord);
    // A zero chord, or one longer than the diameter, counts as the diameter and gives half a turn.
    if (b > 2.0 * r || b == 0.0)
        b = 2.0 * r;
    double travel = flag ? -kGePi : kGePi;
    if (b != 2.0 * r) {
        const double half = b / (2.0 * r);
        // This equals twice the arcsine of half. With r = 5 and a chord of 6, half is 0.6, the
        // root 0.8 and t 73.74 degrees.
        const double t = 2.0 * std::acos(std::sqrt(1.0 - half * half));
        travel = flag ? kGeTwoPi - t : t;
    }
    if (travel == 0.0)
        return false;
    centre = c;
    radius = r;
    startAngle = geAngle(c, s);
    sweep = travel;
    return true;
}

bool CGeArc::SetCRAA(const CGePoint& c, double r, double a1, double a2, bool clockwise)
{
    if (!(r > 0.0))
        return false;
    const double s = geNormAngle(a1);
    const double e = geNormAngle(a2);
    const double travel = clockwise ? geNormAngle(s - e) : geNormAngle(e - s);
    // Equal angles give a travel of 0, so a full circle cannot be set this way.
    if (!(travel > kGeArcMinSweep))
        return false;
    centre = c;
    radius = r;
    startAngle = s;
    sweep = clockwise ? -travel : travel;
    sector = 0;
    return true;
}

bool CGeArc::SetByChordPoint(const CGePoint& s, const CGePoint& e, const CGePoint& t, bool clockwise)
{
    const double x = geSignedDistToLine({s, e}, t);
    if (x == 0.0)
        return false;
    // Only the distance of t from the line s-e is used: the centre is put at that distance on the
    // chord's perpendicular bisector, wherever t lies along the chord.
    CGePoint c = geMidpoint(s, e);
    geMovePolar(c, geAngle(s, e) - kGeHalfPi, x);
    return SetCSE(c, s, e, clockwise);
}

bool CGeArc::SetBySagitta(const CGePoint& s, const CGePoint& e, double h)
{
    const double c = geDistance(s, e);
    if (!(c > 0.0))
        return false;
    // The bulge is the height over half the chord: a chord of 8 with h = 2 gives 0.5. The sign of
    // h decides which way the arc runs.
    return SetSEB(s, e, h / (c / 2.0));
}

bool geCircleFrom3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, CGePoint& centre,
                         double& radius)
{
    // A scratch arc takes the result, so centre and radius stay untouched when the points give no
    // circle.
    CGeArc scratch;
    if (!scratch.Set3P(p1, p2, p3))
        return false;
    centre = scratch.centre;
    radius = scratch.radius;
    return true;
}
