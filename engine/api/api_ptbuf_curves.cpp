// Point buffers filled from curves: circles, the arc setters of the kernel, ellipses, rectangles
// with rounded or cut corners and wide lines. Each curve is tabulated into a polyline aside and
// then appended by the append rule; a curve that cannot be formed appends nothing.
#include "engine/api/api_guard.h"
#include "engine/api/api_ptbuf.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

// The bulge of a clockwise quarter turn: the corners of rounded rectangles.
constexpr double kPtbufCornerBulge = -0.41421356;
// The corner size is at most this share of the shorter half side.
constexpr double kPtbufCornerShare = 0.99;

// Both ends are included and a value outside is refused, not clamped: with a lower bound of 16, 16
// and 512 pass while 15 and 513 fail.
bool InRange(int32_t resol, int32_t low)
{
    return resol >= low && resol <= kPtbufResolMax;
}

// Appends the tabulated polyline; 1 when the buffer took it, else 0 with the last count 0.
int32_t AppendCurve(ZVHANDLE hPtbuf, const CGePolyline& curve)
{
    CPtsBuffer* buffer = apiPtbuf(hPtbuf);
    // An empty curve is how a failed tabulation or outline shows up here, so it is refused in the
    // same way as a bad handle.
    if (!buffer || curve.Count() == 0) {
        apiPtbufSetAdded(0);
        return 0;
    }
    // This sets the last count. The result is 1 even if the append rule left out the curve's only
    // point and the count is 0, unlike zvPaint_PtbufAddPtbuf, which returns 0 for that.
    apiPtbufAppend(*buffer, curve);
    return 1;
}

// The arc tabulated from its start to its end, five-point rule included, then appended.
int32_t AppendArc(ZVHANDLE hPtbuf, const CGeArc& arc, int32_t resol)
{
    CGePolyline curve;
    arc.ToPolyline(resol, curve, true);
    return AppendCurve(hPtbuf, curve);
}

// Every arc member: the buffer and the resolution are tested first, then the setter forms the arc.
template <class Setter> int32_t AddArc(ZVHANDLE hPtbuf, int32_t resol, Setter&& set)
{
    // Reset before the tests, so that each refusal below leaves a count of 0.
    apiPtbufSetAdded(0);
    CGeArc arc;
    // The setter stands last because it does the work: it fills arc and returns false when its
    // arguments form none, and by then the handle and the resolution have passed.
    if (!apiPtbuf(hPtbuf) || !InRange(resol, kPtbufArcMin) || !set(arc))
        return 0;
    return AppendArc(hPtbuf, arc, resol);
}

int32_t AddCircle(ZVHANDLE hPtbuf, const CGeCircle& circle, int32_t resol)
{
    // Written as !(radius > 0.0) so that a NaN radius is refused along with zero and negative
    // ones. The lower bound is 8 here, against 16 for arcs and ellipses.
    if (!InRange(resol, kPtbufCircleMin) || !(circle.radius > 0.0) || !apiPtbuf(hPtbuf)) {
        apiPtbufSetAdded(0);
        return 0;
    }
    CGePolyline curve;
    circle.ToPolyline(resol, curve, false, 0.0);
    return AppendCurve(hPtbuf, curve);
}

int32_t AddEllipse(ZVHANDLE hPtbuf, const CGePoint& c, double a, double b, double rot, double start, double sweep,
                   int32_t resol)
{
    CGeEllipse ellipse;
    // Set forms the ellipse inside the condition, after the two cheaper tests, so past this block
    // the ellipse is valid for tabulating.
    if (!apiPtbuf(hPtbuf) || !InRange(resol, kPtbufArcMin) || !ellipse.Set(c, a, b, rot, start, sweep)) {
        apiPtbufSetAdded(0);
        return 0;
    }
    CGePolyline curve;
    ellipse.ToPolyline(curve, resol);
    return AppendCurve(hPtbuf, curve);
}

// The corner points of a rectangle about the origin: four corners, eight cut corners, or four
// quarter arcs, from the lower-left corner on the bottom side clockwise round.
void RectOutline(double a, double b, double r, int32_t resol, CGePolyline& out)
{
    // Zero, negative and NaN corner sizes all give the plain four corners, whatever the
    // resolution.
    if (!(r > 0.0)) {
        for (const CGePoint& p : {CGePoint{-a, -b}, CGePoint{-a, b}, CGePoint{a, b}, CGePoint{a, -b}})
            out.AddVertex(p, 0, 0.0, 0.0);
        return;
    }
    // Keeps the corners at the two ends of a side from meeting. A 10 by 4 rectangle has a = 5 and
    // b = 2, so r = 3 is cut to 0.99 * 2 = 1.98, and a straight piece of 0.04 remains on each
    // short side.
    const double s = std::min(r, kPtbufCornerShare * std::min(a, b));
    // A resolution under 16 is a choice, not an error: the corners are cut straight instead of
    // rounded.
    if (resol < kPtbufArcMin) {
        // With a = 5, b = 2 and s = 1 the points run (-4, -2), (-5, -1), (-5, 1), (-4, 2), (4, 2),
        // (5, 1), (5, -1), (4, -2), two for each corner.
        for (const CGePoint& p : {CGePoint{s - a, -b}, CGePoint{-a, s - b}, CGePoint{-a, b - s}, CGePoint{s - a, b},
                                  CGePoint{a - s, b}, CGePoint{a, b - s}, CGePoint{a, s - b}, CGePoint{a - s, -b}})
            out.AddVertex(p, 0, 0.0, 0.0);
        return;
    }
    // The lower-left quarter, relative to its corner: from (s, 0) on the bottom side to (0, s).
    CGeArc corner;
    std::array<CGePoint, kGeArcBufferPoints> run{};
    // Stays 0 when the arc cannot be formed; the outline is then empty and AppendCurve refuses it.
    int count = 0;
    // A bulge is the tangent of a quarter of the arc's angle, so 90 degrees gives tan(22.5) =
    // 0.41421356, negative for clockwise. A resolution above 512 is clamped here, where circles
    // and arcs refuse it.
    if (corner.SetSEB(CGePoint{s, 0.0}, CGePoint{0.0, s}, kPtbufCornerBulge))
        count = corner.GetPoints(std::min(resol, kPtbufResolMax), run, false);
    // A view of the filled part of run, which one arc supplies for all four corners.
    const std::span<const CGePoint> points(run.data(), static_cast<size_t>(count));
    // Corner, sign of the step away from it in x and y, and whether the run goes backwards.
    struct Corner {
        CGePoint at;
        double fx;
        double fy;
        bool reversed;
    };
    // Flipping one axis turns a clockwise run anticlockwise, so the upper-left and lower-right
    // corners read it backwards to keep the outline going one way. The upper-right flips both
    // axes, which is a half turn and keeps the direction.
    const std::array<Corner, 4> corners{Corner{{-a, -b}, 1.0, 1.0, false}, Corner{{-a, b}, 1.0, -1.0, true},
                                        Corner{{a, b}, -1.0, -1.0, false}, Corner{{a, -b}, -1.0, 1.0, true}};
    for (const Corner& c : corners) {
        for (size_t i = 0; i < points.size(); ++i) {
            // With a = 5, b = 2 and s = 1 the upper-left corner starts from the run's last point
            // (0, 1), giving (-5, 1), and ends with (1, 0), giving (-4, 2). The lower-left corner
            // ended at (-5, -1), so the left side joins them.
            const CGePoint& d = points[c.reversed ? points.size() - 1 - i : i];
            out.AddVertex(CGePoint{c.at.x + c.fx * d.x, c.at.y + c.fy * d.y}, 0, 0.0, 0.0);
        }
    }
}

int32_t AddRect(ZVHANDLE hPtbuf, const CGePoint& c, double w, double h, double angle, double r, int32_t resol)
{
    // Zero, negative and NaN sides are refused. The corner size and the resolution are not tested
    // here, because RectOutline picks the corner form from them.
    if (!apiPtbuf(hPtbuf) || !(w > 0.0) || !(h > 0.0)) {
        apiPtbufSetAdded(0);
        return 0;
    }
    CGePolyline outline;
    RectOutline(w / 2.0, h / 2.0, r, resol, outline);
    // The turn comes before the move, while the outline is still centred on the origin. The other
    // way round, the rectangle would swing about the origin and its centre would leave c.
    if (angle != 0.0)
        outline.Rotate(CGePoint{}, angle);
    outline.Move(c.x, c.y);
    return AppendCurve(hPtbuf, outline);
}

// The inner points of the clockwise half circle from a to b (round line ends).
void AddRoundEnd(CGePolyline& out, const CGePoint& a, const CGePoint& b, double radius, int32_t resol)
{
    CGeArc arc;
    // Without an arc nothing is added, and the line end stays straight between the two corners
    // that the caller adds.
    if (!arc.SetSER(a, b, true, false, radius))
        return;
    std::array<CGePoint, kGeArcBufferPoints> points{};
    const int count = arc.GetPoints(resol, points, true);
    // The first and last points are a and b, which the caller adds itself. A count of 5 adds
    // points 1, 2 and 3; a count of 2 or less adds none.
    for (int i = 1; i + 1 < count; ++i)
        out.AddVertex(points[static_cast<size_t>(i)], 0, 0.0, 0.0);
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddCircle(ZVHANDLE hPtbuf, double Xc, double Yc, double R, int32_t Resol)
{
    return apiGuard(0, [&] { return AddCircle(hPtbuf, CGeCircle{R, CGePoint{Xc, Yc}}, Resol); });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddCircle2(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                                        int32_t Resol)
{
    return apiGuard(0, [&] {
        CGeCircle circle;
        const CGePoint p1{X1, Y1};
        const CGePoint p2{X2, Y2};
        if (apiPtbufCoincide(p1, p2) || !circle.Set2P(p1, p2)) {
            // AddCircle resets the count for its own refusals, but this path returns before
            // reaching it.
            apiPtbufSetAdded(0);
            return 0;
        }
        return AddCircle(hPtbuf, circle, Resol);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddCircle3(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                                        double X3, double Y3, int32_t bInside, int32_t Resol)
{
    return apiGuard(0, [&] {
        CGeCircle circle;
        const CGePoint p1{X1, Y1};
        const CGePoint p2{X2, Y2};
        // All three pairs are compared below, since the first and third points can coincide while
        // the second lies elsewhere; two distinct points do not fix one circle.
        const CGePoint p3{X3, Y3};
        // The circle inscribed in the three points is not offered: bInside fails the call.
        if (bInside != 0 || apiPtbufCoincide(p1, p2) || apiPtbufCoincide(p2, p3) || apiPtbufCoincide(p1, p3) ||
            !circle.Set3P(p1, p2, p3)) {
            apiPtbufSetAdded(0);
            return 0;
        }
        return AddCircle(hPtbuf, circle, Resol);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArc(ZVHANDLE hPtbuf, double Xc, double Yc, double R,
                                                    double StartAngle, double ArcAngle, int32_t Resol)
{
    return apiGuard(0, [&] {
        // AddArc runs the setter before it returns, so the lambda may hold the arguments by
        // reference. The other arc members follow the same pattern and differ in the setter they
        // call.
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) { return arc.Set(CGePoint{Xc, Yc}, R, StartAngle, ArcAngle); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArc3p(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                                      double X3, double Y3, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) {
            return arc.Set3P(CGePoint{X1, Y1}, CGePoint{X2, Y2}, CGePoint{X3, Y3});
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSDE(ZVHANDLE hPtbuf, double Xs, double Ys, double DirAng, double Xe,
                                                       double Ye, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) { return arc.SetSDE(CGePoint{Xs, Ys}, DirAng, CGePoint{Xe, Ye}); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSDAR(ZVHANDLE hPtbuf, double Xs, double Ys, double DirAng,
                                                        double AngArc, double R, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) { return arc.SetSDAR(CGePoint{Xs, Ys}, DirAng, AngArc, R); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSER(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye,
                                                       double Radius, int32_t bClockwise, int32_t Resol)
{
    return apiGuard(0, [&] {
        // Any non-zero bClockwise means clockwise. The fourth argument is fixed at false, as in
        // AddRoundEnd, so the host has no say in it.
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) {
            return arc.SetSER(CGePoint{Xs, Ys}, CGePoint{Xe, Ye}, bClockwise != 0, false, Radius);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSEL(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye,
                                                       double ArcLen, int32_t bClockwise, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) {
            return arc.SetSEL(CGePoint{Xs, Ys}, CGePoint{Xe, Ye}, bClockwise != 0, ArcLen);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSEA(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye,
                                                       double AngArc, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) { return arc.SetSEA(CGePoint{Xs, Ys}, CGePoint{Xe, Ye}, AngArc); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSEB(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye,
                                                       double Bulge, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) { return arc.SetSEB(CGePoint{Xs, Ys}, CGePoint{Xe, Ye}, Bulge); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCSE(ZVHANDLE hPtbuf, double Xc, double Yc, double Xs, double Ys,
                                                       double Xe, double Ye, int32_t bClockwise, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) {
            return arc.SetCSE(CGePoint{Xc, Yc}, CGePoint{Xs, Ys}, CGePoint{Xe, Ye}, bClockwise != 0);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCSA(ZVHANDLE hPtbuf, double Xc, double Yc, double Xs, double Ys,
                                                       double AngArc, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) { return arc.SetCSA(CGePoint{Xc, Yc}, CGePoint{Xs, Ys}, AngArc); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCSL(ZVHANDLE hPtbuf, double Xc, double Yc, double Xs, double Ys,
                                                       double ChordLen, int32_t bClockwise, int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) {
            // The shorter arc to the chord's end; clockwise the same size the other way.
            if (!arc.SetCSL(CGePoint{Xc, Yc}, CGePoint{Xs, Ys}, false, ChordLen))
                return false;
            // Negating the sweep keeps the centre, the start and the size of the angle. A radius
            // of 10 with a chord of 10 spans 60 degrees, so clockwise the sweep is -60 and the arc
            // ends at the mirror image of the other end, across the line from the centre to the
            // start.
            if (bClockwise != 0)
                arc.sweep = -arc.sweep;
            return true;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCRAA(ZVHANDLE hPtbuf, double Xc, double Yc, double R,
                                                        double AngStart, double AngEnd, int32_t bClockwise,
                                                        int32_t Resol)
{
    return apiGuard(0, [&] {
        return AddArc(hPtbuf, Resol, [&](CGeArc& arc) {
            return arc.SetCRAA(CGePoint{Xc, Yc}, R, AngStart, AngEnd, bClockwise != 0);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddEllipse(ZVHANDLE hPtbuf, double Xc, double Yc, double Rmaj,
                                                        double Rmin, double RotAng, double StartAng, double ArcAng,
                                                        int32_t Resol)
{
    return apiGuard(0, [&] { return AddEllipse(hPtbuf, CGePoint{Xc, Yc}, Rmaj, Rmin, RotAng, StartAng, ArcAng, Resol); });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddEllipse2(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                                         int32_t Resol)
{
    return apiGuard(0, [&] {
        // The two points are opposite corners of the box around the ellipse, in either order, as
        // the absolute values below show: (0, 0) and (10, 4) give the centre (5, 2) and half axes
        // of 5 and 2.
        const CGePoint c = geMidpoint(CGePoint{X1, Y1}, CGePoint{X2, Y2});
        return AddEllipse(hPtbuf, c, std::abs(X2 - X1) / 2.0, std::abs(Y2 - Y1) / 2.0, 0.0, 0.0, 0.0, Resol);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddRect(ZVHANDLE hPtbuf, double Xc, double Yc, double W, double H,
                                                     double Angle, double R, int32_t Resol)
{
    return apiGuard(0, [&] { return AddRect(hPtbuf, CGePoint{Xc, Yc}, W, H, Angle, R, Resol); });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddRect2(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                                      double R, int32_t Resol)
{
    return apiGuard(0, [&] {
        // Any two opposite corners will do: (8, 1) and (2, 5) give the centre (5, 3), a width of 6
        // and a height of 4. Corners that share an x or a y leave a side of 0, which AddRect
        // refuses.
        const CGePoint c = geMidpoint(CGePoint{X1, Y1}, CGePoint{X2, Y2});
        return AddRect(hPtbuf, c, std::abs(X2 - X1), std::abs(Y2 - Y1), 0.0, R, Resol);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddRect3(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                                      double W, int32_t Align, double R, int32_t Resol)
{
    return apiGuard(0, [&] {
        const CGePoint p1{X1, Y1};
        const CGePoint p2{X2, Y2};
        const double length = geDistance(p1, p2);
        // Two equal points give no direction for the rectangle. AddRect would test the sides too,
        // but the angle and the centre are worked out before it is called.
        if (!(length > 0.0) || !(W > 0.0)) {
            apiPtbufSetAdded(0);
            return 0;
        }
        const double d = geAngle(p1, p2);
        // Stays the centre when Align is not 0, 1 or 2; zvPaint_PtbufAddWline refuses such values
        // instead.
        CGePoint c = p1;
        CGePoint across;
        switch (Align) {
        case 0:
            // The point W to the left of p2 is the corner opposite p1, so the centre lies halfway
            // between them. From (0, 0) to (10, 0) with W = 4 that corner is (10, 4) and the
            // centre (5, 2). Align 2 does the same on the right, with (10, -4) and (5, -2).
            gePolarPoint(p2, d + kGeHalfPi, W, across);
            c = geMidpoint(p1, across);
            break;
        case 1: c = geMidpoint(p1, p2); break;
        case 2:
            gePolarPoint(p2, d - kGeHalfPi, W, across);
            c = geMidpoint(p1, across);
            break;
        default: break;
        }
        // The length lies along x until AddRect turns the outline by d, which brings it into the
        // direction from p1 to p2.
        return AddRect(hPtbuf, c, length, W, d, R, Resol);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddWline(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                                      double W, int32_t Align, int32_t bArc, int32_t Resol)
{
    return apiGuard(0, [&] {
        // Only the three alignments have offsets: the whole width left, centred, or right.
        if (!apiPtbuf(hPtbuf) || !(W > 0.0) || Align < 0 || Align > 2) {
            apiPtbufSetAdded(0);
            return 0;
        }
        // The two offsets add up to W: for W = 4 they are 4 and 0, 2 and 2, or 0 and 4 for Align
        // 0, 1 and 2.
        const double left = Align == 0 ? W : Align == 1 ? W / 2.0 : 0.0;
        const double right = W - left;
        const CGePoint p1{X1, Y1};
        const CGePoint p2{X2, Y2};
        // The direction square to the line on its left side; the right side uses the same angle
        // with a negative distance.
        const double n = geAngle(p1, p2) + kGeHalfPi;
        // The corners start on the line's own ends, so a side with no offset keeps those exact
        // coordinates and skips the polar step.
        CGePoint l1 = p1;
        CGePoint l2 = p2;
        CGePoint r1 = p1;
        CGePoint r2 = p2;
        if (left != 0.0) {
            gePolarPoint(p1, n, left, l1);
            gePolarPoint(p2, n, left, l2);
        }
        if (right != 0.0) {
            gePolarPoint(p1, n, -right, r1);
            gePolarPoint(p2, n, -right, r2);
        }
        CGePolyline outline;
        // The order is left side forward, then right side back. For (0, 0) to (10, 0), W = 4 and
        // Align 1 it is (0, 2), (10, 2), (10, -2), (0, -2), which runs clockwise and so agrees
        // with the clockwise ends from AddRoundEnd.
        outline.AddVertex(l1, 0, 0.0, 0.0);
        outline.AddVertex(l2, 0, 0.0, 0.0);
        // The two corners of an end lie W apart, so a radius of W / 2 makes a half circle. In the
        // example above it passes through (12, 0), beyond p2. With Align 0 or 2 its centre lies
        // beside the line's end, not on it.
        if (bArc != 0)
            AddRoundEnd(outline, l2, r2, W / 2.0, Resol);
        outline.AddVertex(r2, 0, 0.0, 0.0);
        outline.AddVertex(r1, 0, 0.0, 0.0);
        // Closes the way back towards l1 at the start of the line. Only inner points are added, so
        // l1 is not repeated and the chain ends just short of its first point.
        if (bArc != 0)
            AddRoundEnd(outline, r1, l1, W / 2.0, Resol);
        return AppendCurve(hPtbuf, outline);
    });
}
