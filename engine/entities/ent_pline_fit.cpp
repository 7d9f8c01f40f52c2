// The fit kinds' curve generators of ZvDbPolyline with their point-count rules, the finest curve
// as a path item, the width pairs of wide polylines and the signed distance from the curve.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_pline_fit_cache.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_fit.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The arc table's most points of one arc, with room for the small-arc rule.
inline constexpr size_t kPlineArcPointsMax = kGeArcTableMaxPoints + 8;
// The drawing's resolutions of a polyline without a drawing.
inline constexpr int32_t kPlineDefaultArcResolution = 128;
inline constexpr int32_t kPlineDefaultSplineResolution = 20;
// The merge rule's tolerance for fit points of the spline.
inline constexpr double kPlineSplineMergeTol = 1e-7;

// The defaults stand for a polyline that belongs to no drawing: 128 for arcs and 20 for curve
// pieces.
struct PlineResolutions {
    int32_t arc = kPlineDefaultArcResolution;
    int32_t spline = kPlineDefaultSplineResolution;
};

PlineResolutions DrawingResolutions(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    if (!drw)
        return {};
    return {drw->settings.arcResolution, drw->settings.splineResolution};
}

// Lengths are optional output: a request without a list costs nothing, and the generators append
// one entry per piece in curve order.
void AppendLength(const ZvFitRequest& request, double length)
{
    if (request.lengths)
        request.lengths->push_back(length);
}

// The points of the arc at that resolution, at least five on a small arc.
int TabulateArc(const CGeArc& arc, int32_t resolution, std::array<CGePoint, kPlineArcPointsMax>& points)
{
    return arc.GetPoints(resolution, points, true);
}

CGePoint Middle(const CGePoint& a, const CGePoint& b)
{
    return geMidpoint(a, b);
}

// The cubic Bezier piece's inner points, t = i / n for i = 1 to n - 1.
void AppendCubicInner(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                      std::vector<CGePoint>& out)
{
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n;
        const double u = 1.0 - t;
        // The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. Both end points
        // are left to the caller, so neighbouring pieces do not repeat them.
        const double b0 = u * u * u;
        const double b1 = 3 * u * u * t;
        const double b2 = 3 * u * t * t;
        const double b3 = t * t * t;
        out.push_back({b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
    }
}

// Start and the n - 1 inner points of the quadratic piece (the start alone for n < 2).
void AppendQuad(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n, std::vector<CGePoint>& out)
{
    // Remembered so that a failing kernel call leaves out as it was.
    const size_t at = out.size();
    // The kernel wants room beyond the last point it writes.
    out.resize(at + static_cast<size_t>(std::max(n, 1)) + 1);
    // The kernel moves index past the last point it wrote, and the resize below cuts off the spare
    // room.
    int index = static_cast<int>(at);
    if (!geQuadBezierPoints(s, c, e, n, out, index))
        out.resize(at);
    else
        out.resize(static_cast<size_t>(index));
}

} // namespace

// Steps for an arc by its size in pixels, with each limit belonging to the lower class: 20 gives
// 16 and 21 gives 32. A result of 0 means the arc is not worth drawing, and the callers put
// straight lines in its place.
int32_t plineArcRule(int32_t pixels)
{
    if (pixels <= 5)
        return 0;
    if (pixels <= 20)
        return 16;
    if (pixels <= 60)
        return 32;
    if (pixels <= 180)
        return 64;
    if (pixels <= 500)
        return 128;
    if (pixels <= 1200)
        return 256;
    return 512;
}

// The same idea for curve pieces, with far fewer steps since the count is per piece. CurveSteps
// replaces the 0 for tiny pieces by what its caller asked for.
int32_t plineCurveRule(int32_t pixels)
{
    if (pixels <= 5)
        return 0;
    if (pixels <= 30)
        return 3;
    if (pixels <= 100)
        return 5;
    if (pixels <= 250)
        return 10;
    if (pixels <= 500)
        return 20;
    if (pixels <= 1000)
        return 30;
    return 50;
}

// Length of the run from index from onwards, plus the way to end when given, which is needed
// because pieces leave out their end point. Points (0, 0), (3, 0) with end (3, 4) give 3 + 4 = 7.
// A from beyond the list gives 0.
double plinePointsLength(const std::vector<CGePoint>& points, size_t from, const CGePoint* end)
{
    double sum = 0.0;
    for (size_t i = from + 1; i < points.size(); ++i)
        sum += geDistance(points[i - 1], points[i]);
    if (end && from < points.size())
        sum += geDistance(points.back(), *end);
    return sum;
}

// The order of the tests is the rule: a positive resolution of the polyline itself wins, 0 stands
// for the drawing's setting, and only a negative one lets the request's step decide. Then a step
// of 0 also means the drawing, a negative step the finest arc, and a positive one goes by the
// radius.
int32_t ZvDbPolyline::ArcSteps(double radius, const ZvFitRequest& request) const
{
    const int32_t res = CurveResolution();
    if (res > 0)
        return res;
    if (res == 0 || request.step == 0.0)
        return DrawingResolutions(*this).arc;
    if (request.step < 0.0)
        return kPlineFitFinestArc;
    return plineArcRule(geStepCount(radius, request.step, request.xform));
}

// Size counts only when UniformSteps gives no answer. The value smallest is what a tiny piece
// gets: FitQuad and FitLinQuad pass 0, while FitCubic and BezierSteps pass 3.
int32_t ZvDbPolyline::CurveSteps(double size, const ZvFitRequest& request, int32_t smallest) const
{
    if (const std::optional<int32_t> uniform = UniformSteps(request))
        return *uniform;
    const int32_t n = plineCurveRule(geStepCount(size, request.step, request.xform));
    return n == 0 ? smallest : n;
}

// A single count serves the whole spline, so a positive step does not scale it and falls through
// to the drawing's resolution.
int32_t ZvDbPolyline::SplineSteps(const ZvFitRequest& request) const
{
    const int32_t res = CurveResolution();
    if (res > 0)
        return res;
    if (res < 0 && request.step < 0.0)
        return kPlineFitFinestCurve;
    return DrawingResolutions(*this).spline;
}

// Gives the count that holds for all pieces alike, or nothing when each piece must be judged by
// its own size, which happens with a negative own resolution and a positive step.
std::optional<int32_t> ZvDbPolyline::UniformSteps(const ZvFitRequest& request) const
{
    if (fit == kPlineFitSpline)
        return SplineSteps(request);
    const int32_t res = CurveResolution();
    if (res > 0)
        return res;
    if (res == 0 || request.step == 0.0)
        return DrawingResolutions(*this).spline;
    if (request.step < 0.0)
        return kPlineFitFinestCurve;
    return std::nullopt;
}

// Keeps state between calls: the count worked out here is stored in bezierLastSteps, and a later
// request with a negative step reuses it instead of the finest count. The result of such a request
// thus depends on what was generated before.
int32_t ZvDbPolyline::BezierSteps(std::span<const CGePoint> controls, const ZvFitRequest& request) const
{
    if (request.step < 0.0 && CurveResolution() < 0)
        return bezierLastSteps > 0 ? bezierLastSteps : kPlineFitFinestCurve;
    double size = 0.0;
    // The control polygon's length is never shorter than the curve, so it serves as a cheap upper
    // estimate of the size.
    for (size_t i = 1; i < controls.size(); ++i)
        size += geDistance(controls[i - 1], controls[i]);
    bezierLastSteps = CurveSteps(size, request, 3);
    return bezierLastSteps;
}

// The entry for all users of the curve. A kept curve matching the request is copied out; otherwise
// GenerateFreshCurve picks the generator by fit, and that one asks the step rules above how finely
// to divide each piece. Callers own the points they receive.
void ZvDbPolyline::GenerateCurve(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    if (const ZvPlineFitCache* kept = KeptFitCurve(request)) {
        out = kept->points;
        return;
    }
    GenerateFreshCurve(out, request);
}

// An unknown fit kind yields an empty curve, so callers have to cope with no points.
void ZvDbPolyline::GenerateFreshCurve(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    switch (fit) {
    case kPlineFitBulge:
        FitBulge(out, request);
        break;
    case kPlineFitQuad:
        FitQuad(out, request);
        break;
    case kPlineFitCubic:
        FitCubic(out, request);
        break;
    case kPlineFitBezier:
        FitBezier(out, request);
        break;
    case kPlineFitSpline:
        FitSpline(out, request);
        break;
    case kPlineFitRound:
        FitRound(out, request);
        break;
    case kPlineFitLinQuad:
        FitLinQuad(out, request);
        break;
    default:
        break;
    }
}

// Each vertex goes out unchanged, followed by the inner points of its arc. The segment back to the
// first vertex is divided as well when closed, but the first point is not repeated.
void ZvDbPolyline::FitBulge(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    const size_t n = vertices.size();
    const bool closed = IsPlineClosed();
    std::array<CGePoint, kPlineArcPointsMax> arcPoints{};
    for (size_t i = 0; i < n; ++i) {
        const ZvVertex& v = *vertices[i];
        out.push_back(v.point);
        if (i + 1 == n && !closed)
            break;
        const CGePoint& to = vertices[(i + 1) % n]->point;
        CGeArc arc;
        // A zero value and an arc that cannot be built both fall back to the straight segment.
        if (v.value == 0.0 || !arc.SetSEB(v.point, to, v.value)) {
            AppendLength(request, geDistance(v.point, to));
            continue;
        }
        // The true arc length, recorded before the steps are chosen, so it does not vary with the
        // resolution.
        AppendLength(request, std::fabs(arc.sweep) * arc.radius);
        const int32_t res = ArcSteps(arc.radius, request);
        if (res == 0)
            continue;
        const int got = TabulateArc(arc, res, arcPoints);
        // The table's first and last points are the vertices themselves, which are put out
        // separately with their exact coordinates.
        for (int k = 1; k + 1 < got; ++k)
            out.push_back(arcPoints[static_cast<size_t>(k)]);
    }
}

// Inner vertices act as control points, and the pieces join halfway between them. An open curve
// starts and ends on its end vertices: for four vertices the pieces run from V0 to the middle of
// V1 and V2, and from there to V3. Fewer than three vertices are treated as open.
void ZvDbPolyline::FitQuad(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    const size_t n = vertices.size();
    if (n == 0)
        return;
    const bool closed = IsPlineClosed() && n >= 3;
    if (n == 1) {
        out.push_back(vertices[0]->point);
        return;
    }
    if (n == 2 && !closed) {
        out.push_back(vertices[0]->point);
        out.push_back(vertices[1]->point);
        AppendLength(request, geDistance(vertices[0]->point, vertices[1]->point));
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        if (!hasPrev)
            continue;
        // The last vertex of an open polyline has no piece of its own and only supplies the end
        // point that the piece before left out.
        if (!hasNext) {
            out.push_back(vertices[i]->point);
            continue;
        }
        const size_t ip = (i + n - 1) % n;
        const size_t in = (i + 1) % n;
        const CGePoint& c = vertices[i]->point;
        const CGePoint s = (!closed && ip == 0) ? vertices[ip]->point : Middle(vertices[ip]->point, c);
        const CGePoint e = (!closed && in == n - 1) ? vertices[in]->point : Middle(c, vertices[in]->point);
        const int32_t steps = CurveSteps(geDistance(s, e), request, 0);
        const size_t from = out.size();
        AppendQuad(s, c, e, steps, out);
        if (request.lengths)
            request.lengths->push_back(plinePointsLength(out, from, &e));
    }
}

// One piece per side of the control polygon, each shaped by four neighbouring vertices. Open
// curves get their end vertices added separately before and after the pieces.
void ZvDbPolyline::FitCubic(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    const size_t n = vertices.size();
    if (n == 0)
        return;
    const bool closed = IsPlineClosed() && n >= 3;
    if (!closed && n <= 2) {
        for (const auto& v : vertices)
            out.push_back(v->point);
        if (n == 2)
            AppendLength(request, geDistance(vertices[0]->point, vertices[1]->point));
        return;
    }
    if (!closed)
        out.push_back(vertices[0]->point);
    const size_t spans = closed ? n : n - 1;
    for (size_t i = 0; i < spans; ++i) {
        const CGePoint& p1 = vertices[i]->point;
        // At an open end the missing neighbour is replaced by the end vertex itself, so the first
        // piece has p0 = p1 and the last has p3 = p2.
        const CGePoint& p0 = (closed || i > 0) ? vertices[(i + n - 1) % n]->point : p1;
        const CGePoint& p2 = vertices[(i + 1) % n]->point;
        const CGePoint& p3 = (closed || i + 2 < n) ? vertices[(i + 2) % n]->point : p2;
        const int32_t steps = CurveSteps(geDistance(p1, p2), request, 3);
        if (steps <= 0)
            continue;
        const size_t from = out.size();
        out.resize(from + static_cast<size_t>(steps) + 1);
        int count = 0;
        if (!geBSplineSegmentPoints(p0, p1, p2, p3, steps, out, static_cast<int>(from), count)) {
            out.resize(from);
            continue;
        }
        // Here count is the index past the last point in out, not the number of points this piece
        // added.
        out.resize(static_cast<size_t>(count));
        if (request.lengths)
            request.lengths->push_back(plinePointsLength(out, from, &p2));
    }
    if (!closed)
        out.push_back(vertices[n - 1]->point);
}

// Takes vertices in groups, each starting on the end of the last: cubic while three more follow,
// then a quadratic or a line for the rest. Six open vertices give a cubic 0 to 3 and a quadratic 3
// to 5; six closed ones give two cubics, the second ending on vertex 0.
void ZvDbPolyline::FitBezier(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    const size_t n = vertices.size();
    const bool closed = IsPlineClosed();
    size_t i = 0;
    while (i < n) {
        const CGePoint& cur = vertices[i]->point;
        out.push_back(cur);
        const size_t rest = n - 1 - i;
        if (rest == 0) {
            if (closed && n > 1)
                AppendLength(request, geDistance(cur, vertices[0]->point));
            break;
        }
        // Points at cur, which is already in out, so that the piece's length counts from its
        // start.
        const size_t from = out.size() - 1;
        if (rest >= 3 || (rest == 2 && closed)) {
            const CGePoint& c1 = vertices[i + 1]->point;
            const CGePoint& c2 = vertices[i + 2]->point;
            const CGePoint& end = rest >= 3 ? vertices[i + 3]->point : vertices[0]->point;
            const std::array<CGePoint, 4> controls{cur, c1, c2, end};
            AppendCubicInner(cur, c1, c2, end, BezierSteps(controls, request), out);
            if (request.lengths)
                request.lengths->push_back(plinePointsLength(out, from, &end));
            // With two left over the piece ended on the first vertex, and the curve is complete.
            if (rest == 2)
                break;
            i += 3;
        } else if (rest == 2 || (rest == 1 && closed)) {
            const CGePoint& c = vertices[i + 1]->point;
            const CGePoint& end = rest == 2 ? vertices[i + 2]->point : vertices[0]->point;
            const std::array<CGePoint, 3> controls{cur, c, end};
            const int32_t steps = BezierSteps(controls, request);
            std::vector<CGePoint> piece;
            AppendQuad(cur, c, end, steps, piece);
            // AppendQuad begins with the start point, which is in out already. The min covers a
            // piece that came back empty.
            out.insert(out.end(), piece.begin() + std::min<std::ptrdiff_t>(1, std::ssize(piece)), piece.end());
            if (request.lengths)
                request.lengths->push_back(plinePointsLength(out, from, &end));
            if (rest == 1)
                break;
            i += 2;
        } else {
            AppendLength(request, geDistance(cur, vertices[i + 1]->point));
            i += 1;
        }
    }
}

// Runs a natural spline through the vertices. End directions are imposed by extra fit points a
// small step before the start and beyond the end. Fewer than three vertices, or a failing spline,
// leave the curve empty.
void ZvDbPolyline::FitSpline(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    const size_t n = vertices.size();
    if (n < 3)
        return;
    const bool closed = IsPlineClosed();
    const bool hasStart = (plineFlags & kPlineHasStartAngle) != 0;
    // A closed curve has one direction where it meets itself, so the start angle serves both ends.
    const bool hasEnd = closed ? hasStart : (plineFlags & kPlineHasEndAngle) != 0;
    const double endDir = closed ? startAngle : endAngle;
    std::vector<CGePoint> fitPoints;
    fitPoints.reserve(n + 3);
    const auto add = [&](const CGePoint& p) {
        // Only the point just before is compared, so vertices that coincide further apart in the
        // list are both kept.
        if (geState().geMergeVertices && !fitPoints.empty() &&
            std::fabs(fitPoints.back().x - p.x) <= kPlineSplineMergeTol &&
            std::fabs(fitPoints.back().y - p.y) <= kPlineSplineMergeTol)
            return;
        fitPoints.push_back(p);
    };
    const CGePoint& first = vertices[0]->point;
    if (hasStart)
        fitPoints.push_back({first.x - kPlineSplineTangentStep * std::cos(startAngle),
                             first.y - kPlineSplineTangentStep * std::sin(startAngle)});
    for (const auto& v : vertices)
        add(v->point);
    // A closed spline is computed as an open one that returns to its first vertex.
    if (closed)
        add(first);
    if (hasEnd) {
        const CGePoint& from = closed ? first : vertices[n - 1]->point;
        fitPoints.push_back({from.x + kPlineSplineTangentStep * std::cos(endDir),
                             from.y + kPlineSplineTangentStep * std::sin(endDir)});
    }
    CGePolyline source;
    source.SetPoints(fitPoints, false);
    CGePolyline curve;
    if (!geNaturalSplinePline(curve, source, SplineSteps(request)))
        return;
    out.reserve(static_cast<size_t>(curve.Count()));
    for (const CGeVertex* v = curve.FirstVertex(); v; v = v->NextVertex())
        out.push_back(v->point);
    if (!request.lengths)
        return;
    // Per fit point after the first: the curve's length up to the point nearest it.
    std::vector<double> along(out.size(), 0.0);
    for (size_t k = 1; k < out.size(); ++k)
        along[k] = along[k - 1] + geDistance(out[k - 1], out[k]);
    size_t cursor = 0;
    double before = 0.0;
    for (size_t f = 1; f < fitPoints.size(); ++f) {
        // The search goes on from the last match, so lengths cannot run backwards where the curve
        // comes near itself again.
        size_t best = cursor;
        double bestD = geDistance(out[cursor], fitPoints[f]);
        for (size_t k = cursor + 1; k < out.size(); ++k) {
            const double d = geDistance(out[k], fitPoints[f]);
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        // The last fit point takes all that is left, which makes the lengths add up to the whole
        // curve.
        const double at = f + 1 == fitPoints.size() ? along.back() : along[best];
        request.lengths->push_back(at - before);
        before = at;
        cursor = best;
    }
}

// Replaces each corner by an arc or, with the chamfer flag, by a straight cut. The end vertices of
// an open polyline and corners that geFilletCorner rejects stay sharp. Lengths alternate between
// the straight way to a corner and the corner's own arc or cut.
void ZvDbPolyline::FitRound(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    const size_t n = vertices.size();
    const bool closed = IsPlineClosed();
    const bool chamfer = (plineFlags & kPlineChamfer) != 0;
    std::array<CGePoint, kPlineArcPointsMax> arcPoints{};
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& v = vertices[i]->point;
        const bool end = !closed && (i == 0 || i + 1 == n);
        CGePoint t1;
        CGePoint t2;
        double bulge = 0.0;
        const bool fillet = !end && n >= 3 &&
                            geFilletCorner(vertices[(i + n - 1) % n]->point, v, vertices[(i + 1) % n]->point,
                                           vertices[i]->value, t1, t2, &bulge, nullptr);
        const CGePoint entry = fillet ? t1 : v;
        if (i > 0 && !out.empty())
            AppendLength(request, geDistance(out.back(), entry));
        if (!fillet) {
            out.push_back(v);
            continue;
        }
        if (chamfer) {
            out.push_back(t1);
            out.push_back(t2);
            AppendLength(request, geDistance(t1, t2));
            continue;
        }
        CGeArc arc;
        if (!arc.SetSEB(t1, t2, bulge)) {
            out.push_back(t1);
            out.push_back(t2);
            AppendLength(request, geDistance(t1, t2));
            continue;
        }
        AppendLength(request, std::fabs(arc.sweep) * arc.radius);
        const int32_t res = ArcSteps(arc.radius, request);
        if (res == 0) {
            // Too small to show as an arc, so the plain corner stands in for it.
            out.push_back(v);
            continue;
        }
        const int got = TabulateArc(arc, res, arcPoints);
        // Unlike in FitBulge the arc's end points go in too, because the tangent points are not
        // vertices.
        out.insert(out.end(), arcPoints.begin(), arcPoints.begin() + got);
    }
    // The curve closes to its first point, the first corner's tangent point where it is rounded.
    if (closed && !out.empty()) {
        const double back = geDistance(out.back(), out.front());
        if (back > 0.0)
            AppendLength(request, back);
    }
}

// A value of 0 marks a corner the curve passes through; other vertices pull it as control points.
// For open (0, 0), (10, 0) with value 1 and (10, 10), one quadratic runs from the first to the
// last point.
void ZvDbPolyline::FitLinQuad(std::vector<CGePoint>& out, const ZvFitRequest& request) const
{
    out.clear();
    const size_t n = vertices.size();
    const bool closed = IsPlineClosed();
    const auto isCorner = [&](size_t k) { return vertices[k]->value == 0.0; };
    // Where the lengths recorded so far have brought the curve: a piece counts up to its end.
    CGePoint reached;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& v = vertices[i]->point;
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        if (isCorner(i) || !hasPrev || !hasNext) {
            if (!out.empty()) {
                const double d = geDistance(reached, v);
                if (d > kPlinePieceMinLength)
                    AppendLength(request, d);
            }
            out.push_back(v);
            reached = v;
            continue;
        }
        const size_t ip = (i + n - 1) % n;
        const size_t in = (i + 1) % n;
        // A piece begins on a corner or open end, but halfway to a neighbour that is itself a
        // control point.
        const CGePoint s = (isCorner(ip) || (!closed && ip == 0)) ? vertices[ip]->point : Middle(vertices[ip]->point, v);
        const CGePoint e = (isCorner(in) || (!closed && in == n - 1)) ? vertices[in]->point : Middle(v, vertices[in]->point);
        const int32_t steps = CurveSteps(geDistance(s, e), request, 0);
        // A piece too small to divide adds no points, and reached stays put, so the next recorded
        // length spans the gap.
        if (steps <= 0 || steps >= kPlineLinQuadPieceMax)
            continue;
        std::vector<CGePoint> piece;
        AppendQuad(s, v, e, steps, piece);
        if (piece.empty())
            continue;
        size_t skip = 0;
        // A piece starting where the last one ended does not repeat the point.
        if (!out.empty() && entEndsMeet(piece[0], out.back(), kEntJoinComputed))
            skip = 1;
        if (request.lengths)
            request.lengths->push_back((out.empty() ? 0.0 : geDistance(reached, piece[0])) +
                                       plinePointsLength(piece, 0, &e));
        out.insert(out.end(), piece.begin() + static_cast<std::ptrdiff_t>(skip), piece.end());
        // The piece's end is not in out, so lengths must go on from here and not from out.back().
        reached = e;
    }
    if (closed && !out.empty()) {
        const double back = geDistance(reached, out.front());
        if (back > kPlinePieceMinLength)
            AppendLength(request, back);
    }
}

void ZvDbPolyline::MakeCurvePline(CYqList& list) const
{
    std::vector<CGePoint> points;
    GenerateCurve(points, {.step = kPlineFitStepGeometry});
    if (points.empty())
        return;
    // The generators leave the closing side of a closed curve to the flag, so the first point is
    // added again to make the run of points cover it.
    if (IsPlineClosed())
        points.push_back(points.front());
    auto item = std::make_unique<CItemPline>(0);
    item->InitPoints(points, false, 0);
    (void)list.Append(std::move(item));
}

// Pairs the width at which the previous segment arrives with the one at which the next leaves.
// Vertex 0 takes the last vertex as its predecessor, open or closed. Pairs beyond the vertex count
// are left untouched, and the result tells whether any width is above zero.
bool ZvDbPolyline::CollectWidths(std::span<std::pair<double, double>> pairs) const
{
    const size_t n = std::min(vertices.size(), pairs.size());
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const ZvVertex& prev = *vertices[(i + vertices.size() - 1) % vertices.size()];
        pairs[i] = {prev.endWidth, vertices[i]->startWidth};
        any = any || pairs[i].first > 0.0 || pairs[i].second > 0.0;
    }
    return any;
}

// The shape keeps only a pointer to outline, so the caller must keep outline alive as long as the
// shape is used. On false the shape is unchanged, though outline has been overwritten.
bool ZvDbPolyline::GetInterShape(CGeInterShape& shape, CGePolyline& outline) const
{
    std::vector<CGePoint> points;
    GenerateCurve(points, {.step = kPlineFitStepGeometry});
    if (IsPlineClosed() && !points.empty())
        points.push_back(points.front());
    outline.SetPoints(points, false);
    if (outline.Count() < 2)
        return false;
    shape.kind = GeShapeKind::Polyline;
    shape.outline = &outline;
    return true;
}

// False has two causes: without a usable curve out is not written, while for a distance of exactly
// zero it holds 0 and has no side to tell.
bool ZvDbPolyline::SignedDistance(const CGePoint& point, double& out) const
{
    CGePolyline curve;
    CGeInterShape shape;
    if (!GetInterShape(shape, curve))
        return false;
    out = curve.SignedOffsetOf(point);
    return out != 0.0;
}
