// Corner geometry of polylines: fillets of a corner and their measures, fillet arcs tangent to
// lines and circles, and moving a vertex sideways with a capped miter.
#include "engine/geometry/ge_corner.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The corner P0, P1, P2: the directions of its legs, its turn u in [-pi, pi] (positive to the
// left), tan and cos of h = |u| / 2 and its shorter leg.
struct CCorner {
    CCorner(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2)
        : in(geAngle(p0, p1)), out(geAngle(p1, p2)), shorterLeg(std::min(geDistance(p0, p1), geDistance(p1, p2)))
    {
        turn = out - in;
        if (turn < -kGePi)
            turn += kGeTwoPi;
        else if (turn > kGePi)
            turn -= kGeTwoPi;
        const double h = std::abs(turn) / 2.0;
        tanH = std::tan(h);
        cosH = std::cos(h);
    }

    bool Roundable() const { return shorterLeg >= kGeFilletMinLeg && turn != 0.0; }
    bool LeftTurn() const { return turn > 0.0; }

    double in;
    double out;
    double shorterLeg;
    double turn = 0.0;
    double tanH = 0.0;
    double cosH = 1.0;
};

// Lowers r by whole radius steps until its setback r tan h is at most the limit, as stepping
// down one step at a time would, but without the walk, which nearly straight corners make
// endless. False when the setback passes the limit by a step or more or no radius is left.
bool FitRadius(const CCorner& corner, double limit, double& r, double& setback)
{
    setback = r * corner.tanH;
    if (setback <= limit)
        return true;
    if (setback >= limit + kGeFilletRadiusStep)
        return false;
    const double stepSetback = kGeFilletRadiusStep * corner.tanH;
    double steps = std::ceil((setback - limit) / stepSetback);
    while (steps > 1.0 && (r - (steps - 1.0) * kGeFilletRadiusStep) * corner.tanH <= limit)
        steps -= 1.0;
    while ((r - steps * kGeFilletRadiusStep) * corner.tanH > limit)
        steps += 1.0;
    r -= steps * kGeFilletRadiusStep;
    setback = r * corner.tanH;
    return r > 0.0;
}

// The tangent point of a fillet circle on the segment: where the probe through the circle's
// centre along the segment's normal, kGeFilletProbeRadii radii each way, meets the segment.
bool FootOnLine(const CGeLine& line, const CGePoint& centre, double r, CGePoint& foot)
{
    const double normal = geAngle(line.start, line.end) + kGeHalfPi;
    CGeLine probe;
    gePolarPoint(centre, normal, -kGeFilletProbeRadii * r, probe.start);
    gePolarPoint(centre, normal, kGeFilletProbeRadii * r, probe.end);
    return geIntersectLines(probe, line, 0, foot);
}

// The tangent point on a circle: where the ray from its centre through the fillet's centre,
// reaching kGeFilletProbeRadii radii beyond it, crosses the circle once.
bool FootOnCircle(const CGeCircle& circle, const CGePoint& centre, double r, CGePoint& foot)
{
    CGeLine ray{circle.centre, centre};
    ray.ExtendEnds(0.0, kGeFilletProbeRadii * r);
    std::array<CGePoint, 2> points;
    if (geIntersectLineCircle(ray, circle, 0, points) != 1)
        return false;
    foot = points[0];
    return true;
}

// The fillet arc about the centre from the first tangent point to the second, the shorter way;
// false when it has no radius or too little sweep.
bool TangentArc(const CGePoint& centre, const CGePoint& first, const CGePoint& second, CGeArc& arc)
{
    const double radius = geDistance(centre, first);
    const double start = geAngle(centre, first);
    double sweep = geAngle(centre, second) - start;
    if (sweep < 0.0)
        sweep += kGeTwoPi;
    if (!(radius > 0.0) || !(sweep > kGeFilletMinSweep))
        return false;
    if (sweep > kGePi)
        sweep = -(kGeTwoPi - sweep);
    return arc.Set(centre, radius, start, sweep);
}

} // namespace

bool geFilletCorner(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double r, CGePoint& tangentIn,
                    CGePoint& tangentOut, double* bulge, CGePoint* middle)
{
    const CCorner corner(p0, p1, p2);
    if (!(r > 0.0) || !corner.Roundable())
        return false;
    double radius = r;
    double setback = 0.0;
    if (!FitRadius(corner, corner.shorterLeg, radius, setback))
        return false;
    CGePoint in;
    CGePoint out;
    gePolarPoint(p1, corner.in - kGePi, setback, in);
    gePolarPoint(p1, corner.out, setback, out);
    const double sagitta = radius * (1.0 - corner.cosH);
    const double signedSagitta = corner.LeftTurn() ? sagitta : -sagitta;
    const double halfChord = geDistance(in, out) / 2.0;
    if (!(halfChord > 0.0))
        return false;
    tangentIn = in;
    tangentOut = out;
    if (bulge)
        *bulge = signedSagitta / halfChord;
    if (middle)
        gePolarPoint({(in.x + out.x) / 2.0, (in.y + out.y) / 2.0}, geAngle(in, out) - kGeHalfPi, signedSagitta,
                     *middle);
    return true;
}

bool geFilletArc(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double r, CGeArc& arc)
{
    const CCorner corner(p0, p1, p2);
    if (!corner.Roundable())
        return false;
    const double limit = kGeFilletArcLegShare * corner.shorterLeg;
    double radius = r;
    double setback = limit;
    if (r <= 0.0)
        radius = limit / corner.tanH;
    else if (!FitRadius(corner, limit, radius, setback))
        return false;
    CGePoint in;
    CGePoint centre;
    gePolarPoint(p1, corner.in - kGePi, setback, in);
    gePolarPoint(in, corner.LeftTurn() ? corner.in + kGeHalfPi : corner.in - kGeHalfPi, radius, centre);
    return arc.Set(centre, radius, geAngle(centre, in), corner.turn);
}

bool geFilletCornerMeasures(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double r, double* setback,
                            double* distance)
{
    if (!(r > 0.0))
        return false;
    const CCorner corner(p0, p1, p2);
    if (setback)
        *setback = r * corner.tanH;
    if (distance)
        *distance = r / corner.cosH - r;
    return true;
}

double geFilletRadiusFromSetback(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double setback)
{
    const CCorner corner(p0, p1, p2);
    if (!(setback > 0.0) || corner.tanH == 0.0)
        return 0.0;
    return setback / corner.tanH;
}

double geFilletRadiusFromDistance(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, double distance)
{
    const CCorner corner(p0, p1, p2);
    const double denominator = std::sqrt(corner.tanH * corner.tanH + 1.0) - 1.0;
    if (!(distance > 0.0) || !(denominator > 0.0))
        return 0.0;
    return distance / denominator;
}

int geFilletCirclesLL(const CGeLine& first, const CGeLine& second, double r, std::span<CGeArc, 4> arcs)
{
    if (!(r > 0.0))
        return 0;
    CGeLine firstIn = first;
    CGeLine firstOut = first;
    CGeLine secondIn = second;
    CGeLine secondOut = second;
    firstIn.OffsetRight(-r);
    firstOut.OffsetRight(r);
    secondIn.OffsetRight(-r);
    secondOut.OffsetRight(r);
    const std::array<std::pair<const CGeLine*, const CGeLine*>, 4> pairs{
        {{&secondIn, &firstIn}, {&secondOut, &firstIn}, {&secondIn, &firstOut}, {&secondOut, &firstOut}}};
    int count = 0;
    for (const auto& [a, b] : pairs) {
        CGePoint centre;
        CGePoint t1;
        CGePoint t2;
        if (!geIntersectLines(*a, *b, 0, centre) || !FootOnLine(first, centre, r, t1) ||
            !FootOnLine(second, centre, r, t2))
            continue;
        if (TangentArc(centre, t1, t2, arcs[static_cast<size_t>(count)]))
            ++count;
    }
    return count;
}

int geFilletCirclesCC(const CGeCircle& first, const CGeCircle& second, double r, std::span<CGeArc, 8> arcs)
{
    if (!(r > 0.0))
        return 0;
    const CGeCircle firstIn{first.radius - r, first.centre};
    const CGeCircle firstOut{first.radius + r, first.centre};
    const CGeCircle secondIn{second.radius - r, second.centre};
    const CGeCircle secondOut{second.radius + r, second.centre};
    const std::array<std::pair<const CGeCircle*, const CGeCircle*>, 4> pairs{
        {{&secondIn, &firstIn}, {&secondOut, &firstIn}, {&secondIn, &firstOut}, {&secondOut, &firstOut}}};
    int count = 0;
    for (const auto& [a, b] : pairs) {
        if (!(a->radius > 0.0) || !(b->radius > 0.0))
            continue;
        // The feet below reuse the intersection buffer, so the candidates are taken out first.
        const int found = geIntersectCircles(*a, *b);
        std::array<CGePoint, 2> centres;
        for (int i = 0; i < found && i < 2; ++i)
            geInterGetPoint(i, centres[static_cast<size_t>(i)]);
        for (int i = 0; i < found && i < 2; ++i) {
            const CGePoint& centre = centres[static_cast<size_t>(i)];
            CGePoint t1;
            CGePoint t2;
            if (FootOnCircle(first, centre, r, t1) && FootOnCircle(second, centre, r, t2) &&
                TangentArc(centre, t1, t2, arcs[static_cast<size_t>(count)]))
                ++count;
        }
    }
    return count;
}

int geFilletCirclesLineCircle(const CGeLine& line, const CGeCircle& circle, double r, std::span<CGeArc, 8> arcs)
{
    if (!(r > 0.0))
        return 0;
    CGeLine lineIn = line;
    CGeLine lineOut = line;
    lineIn.OffsetRight(-r);
    lineOut.OffsetRight(r);
    const CGeCircle circleIn{circle.radius - r, circle.centre};
    const CGeCircle circleOut{circle.radius + r, circle.centre};
    const std::array<std::pair<const CGeCircle*, const CGeLine*>, 4> pairs{
        {{&circleIn, &lineIn}, {&circleOut, &lineIn}, {&circleIn, &lineOut}, {&circleOut, &lineOut}}};
    int count = 0;
    for (const auto& [c, l] : pairs) {
        if (!(c->radius > 0.0))
            continue;
        std::array<CGePoint, 2> centres;
        const int found = geIntersectLineCircle(*l, *c, 0, centres);
        for (int i = 0; i < found; ++i) {
            const CGePoint& centre = centres[static_cast<size_t>(i)];
            CGePoint t1;
            CGePoint t2;
            if (FootOnLine(line, centre, r, t1) && FootOnCircle(circle, centre, r, t2) &&
                TangentArc(centre, t1, t2, arcs[static_cast<size_t>(count)]))
                ++count;
        }
    }
    return count;
}

void geOffsetCorner(const CGePoint* previous, const CGePoint* next, const CGePoint& vertex, double d, CGePoint& out)
{
    if (!previous && !next) {
        out = vertex;
        return;
    }
    if (!previous) {
        gePolarPoint(vertex, geAngle(vertex, *next) - kGeHalfPi, d, out);
        return;
    }
    const auto alongIncoming = [&] { gePolarPoint(vertex, geAngle(*previous, vertex) - kGeHalfPi, d, out); };
    if (!next) {
        alongIncoming();
        return;
    }
    const double g = geAngleBetween(*previous, vertex, *next) / 2.0;
    const double sinG = std::cos(std::abs(g - kGeHalfPi));
    if (sinG == 0.0 || 1.0 / sinG > kGeMiterCutOff) {
        alongIncoming();
        return;
    }
    const double factor = std::min(1.0 / sinG, kGeMiterCap);
    gePolarPoint(vertex, geAngle(vertex, *next) + g, -d * factor, out);
}

void geOffsetCornerBoth(const CGePoint* previous, const CGePoint* next, const CGePoint& vertex, double w,
                        CGePoint* left, CGePoint* right)
{
    // The offset to the left; the right point lies opposite.
    double angle = 0.0;
    double length = 0.0;
    if (!previous && next) {
        angle = geAngle(vertex, *next) + kGeHalfPi;
        length = w;
    } else if (previous) {
        angle = geAngle(*previous, vertex) + kGeHalfPi;
        length = w;
        if (next) {
            const double g = geAngleBetween(*previous, vertex, *next) / 2.0;
            const double sinG = std::cos(std::abs(g - kGeHalfPi));
            if (sinG != 0.0 && 1.0 / sinG <= kGeMiterCutOff) {
                angle = geAngle(vertex, *next) + g;
                length = w * std::min(1.0 / sinG, kGeMiterCap);
            }
        }
    }
    if (left)
        gePolarPoint(vertex, angle, length, *left);
    if (right)
        gePolarPoint(vertex, angle, -length, *right);
}
