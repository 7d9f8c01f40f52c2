// Ellipses and elliptical arcs through an affine map into the engine's curves.
#include "plugins/tarnix/svg_arc.h"

#include "include/zorvik.h"

#include "engine/base/yqangle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {


// Two radii this close, relative to the larger, are one; a radius this small against the other
// leaves no ellipse (a transform that flattens it is drawn as nothing, as SVG draws it).
constexpr double kSameRadius = 1e-9;
constexpr double kFlatRadius = 1e-12;

SvgPoint AxisPoint(const SvgAxes& a, double s)
{
    const double c = std::cos(a.rotation), sn = std::sin(a.rotation);
    const double x = a.r1 * std::cos(s), y = a.r2 * std::sin(s);
    return {a.c.x + c * x - sn * y, a.c.y + sn * x + c * y};
}

// The arc from the axis parameter s0 over ds as a polyline whose chords keep within the chord
// tolerance.
void DrawFlattened(SvgImport& import, const SvgAxes& a, double s0, double ds, const SvgPoint& from, const SvgPoint& to)
{
    const double step = 2 * std::acos(std::max(-1.0, 1 - kSvgChordTolerance / a.r1));
    const double wanted = std::ceil(std::abs(ds) / std::max(step, 1e-300));
    const auto n = static_cast<int32_t>(std::clamp(std::isfinite(wanted) ? wanted : kSvgCurveStepsMost, 1.0,
                                                   kSvgCurveStepsMost));
    std::vector<double> xy{from.x, from.y};
    for (int32_t k = 1; k < n; ++k) {
        const SvgPoint p = AxisPoint(a, s0 + ds * k / n);
        xy.insert(xy.end(), {p.x, p.y});
    }
    xy.insert(xy.end(), {to.x, to.y});
    svgEnginePolyline(import, CAD_PLFIT_NONE, false, xy.data(), xy.size() / 2);
}

bool Flat(const SvgAxes& a)
{
    return !(a.r1 > 0) || a.r2 <= kFlatRadius * a.r1;
}

} // namespace

SvgPoint svgApply(const SvgMatrix& m, const SvgPoint& p)
{
    return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
}

SvgConjugate svgMapConjugate(const SvgMatrix& m, const SvgConjugate& e)
{
    return {svgApply(m, e.c), {m.a * e.u.x + m.c * e.u.y, m.b * e.u.x + m.d * e.u.y},
            {m.a * e.v.x + m.c * e.v.y, m.b * e.v.x + m.d * e.v.y}};
}

SvgAxes svgEllipseAxes(const SvgConjugate& e)
{
    SvgAxes axes;
    axes.c = e.c;
    SvgPoint u = e.u, v = e.v;
    // c + u cos t + v sin t = c + u cos(-t) - v sin(-t): the second semi-diameter a quarter turn
    // counter-clockwise from the first.
    if (u.x * v.y - u.y * v.x < 0) {
        v = {-v.x, -v.y};
        axes.sense = -1;
    }
    // The parameter at which c + u cos t + v sin t is farthest from the centre: the first axis.
    const double tau = std::atan2(2 * (u.x * v.x + u.y * v.y), (u.x * u.x + u.y * u.y) - (v.x * v.x + v.y * v.y)) / 2;
    const double ct = std::cos(tau), st = std::sin(tau);
    const SvgPoint a1{u.x * ct + v.x * st, u.y * ct + v.y * st};
    const SvgPoint a2{-u.x * st + v.x * ct, -u.y * st + v.y * ct};
    axes.r1 = std::hypot(a1.x, a1.y);
    axes.r2 = std::hypot(a2.x, a2.y);
    axes.rotation = yqDirection(a1.x, a1.y);
    axes.shift = tau;
    return axes;
}

void svgDrawEllipse(SvgImport& import, const SvgConjugate& e)
{
    const SvgAxes a = svgEllipseAxes(e);
    if (Flat(a))
        return;
    if (std::abs(a.r1 - a.r2) <= kSameRadius * a.r1)
        svgEngineCircle(import, a.c.x, a.c.y, a.r1);
    else
        svgEngineEllipse(import, a.c.x, a.c.y, a.r1, a.r2, a.rotation);
}

void svgDrawEllipticArc(SvgImport& import, const SvgConjugate& e, double t0, double dt, const SvgPoint& from,
                        const SvgPoint& to)
{
    const SvgAxes a = svgEllipseAxes(e);
    if (Flat(a))
        return;
    const double s0 = a.sense * t0 - a.shift, ds = a.sense * dt;
    // No point of the arc strays farther from its chord than r1 (1 - cos(ds / 2)), nor than 2 r1
    // for a longer arc: within the tolerance the chord is the arc.
    const double strays = std::abs(ds) < std::numbers::pi ? a.r1 * (1 - std::cos(ds / 2)) : 2 * a.r1;
    if (strays <= kSvgChordTolerance) {
        svgEngineLine(import, from.x, from.y, to.x, to.y);
        return;
    }
    if (std::abs(a.r1 - a.r2) <= kSameRadius * a.r1) {
        if (std::abs(ds) <= kYqArcMinSweep || std::abs(ds) >= kSvgTwoPi - kYqArcMinSweep) {
            DrawFlattened(import, a, s0, ds, from, to);
            return;
        }
        const double start = a.rotation + s0;
        svgEngineArc(import, a.c.x, a.c.y, a.r1, yqDirection(std::cos(start), std::sin(start)), ds);
        return;
    }
    // The engine's ellipse measures its start and sweep as polar angles from its first axis.
    const double startPolar = std::atan2(a.r2 * std::sin(s0), a.r1 * std::cos(s0));
    const double endPolar = std::atan2(a.r2 * std::sin(s0 + ds), a.r1 * std::cos(s0 + ds));
    double sweep = endPolar - startPolar;
    while (ds > 0 && sweep <= 0)
        sweep += kSvgTwoPi;
    while (ds < 0 && sweep >= 0)
        sweep -= kSvgTwoPi;
    if (std::abs(sweep) < kSvgEllipseLeastSweep || std::abs(sweep) > kSvgTwoPi - kSvgEllipseLeastSweep) {
        DrawFlattened(import, a, s0, ds, from, to);
        return;
    }
    svgEngineEllipse(import, a.c.x, a.c.y, a.r1, a.r2, a.rotation,
                     yqDirection(std::cos(startPolar), std::sin(startPolar)), sweep);
}
