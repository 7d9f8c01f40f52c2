// The fitting drivers of CGePolyline: the curve of each fit kind tabulated from the vertices.
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_fit.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// What the drivers read of a source vertex. They work on this copy, so that the source stays as
// it is even when it is also the output.
struct CFitVertex {
    CGePoint point;
    int32_t value = 0;
    double real1 = 0.0;
};

class CFitSource {
public:
    CFitSource(const CGePolyline& source, bool isClosed) : closed(isClosed)
    {
        vertices.reserve(static_cast<size_t>(source.Count()));
        for (const CGeVertex* v = source.FirstVertex(); v; v = v->NextVertex())
            vertices.push_back({v->point, v->value, v->real1});
    }

    int Count() const { return static_cast<int>(vertices.size()); }
    const CFitVertex& operator[](int i) const { return vertices[static_cast<size_t>(i)]; }
    const CGePoint& Point(int i) const { return vertices[static_cast<size_t>(i)].point; }
    // The neighbours of vertex i, wrapping round when closed; -1 for none.
    int Previous(int i) const { return i > 0 ? i - 1 : (closed ? Count() - 1 : -1); }
    int Next(int i) const { return i + 1 < Count() ? i + 1 : (closed ? 0 : -1); }
    bool Closed() const { return closed; }

private:
    std::vector<CFitVertex> vertices;
    bool closed;
};

void AppendPoint(CGePolyline& out, const CGePoint& p)
{
    out.AddVertex(p, 0, 0.0, 0.0);
}

// A source that gives no curve (too few vertices, or too few steps for the kind) is copied to
// the output; true when it was.
bool CopyUnfitted(const CGePolyline& source, CGePolyline& out, bool fits)
{
    if (fits && source.Count() > 2)
        return false;
    if (&out != &source)
        out.Assign(source);
    out.SetClosed(false);
    return true;
}

// The steps of a curve piece: from 2 (checked by the caller) up to the fit buffer's size, since
// no fitted curve holds more points a piece.
int PieceSteps(int k)
{
    return std::min(k, kGeFitMaxSteps);
}

// One quadratic corner piece from S over C towards E: S and the inner points (E is left to the
// next piece), through a buffer with room for the piece.
void AppendQuadPiece(CGePolyline& out, const CGePoint& s, const CGePoint& c, const CGePoint& e, int k,
                     std::vector<CGePoint>& buffer)
{
    int index = 0;
    if (!geQuadBezierPoints(s, c, e, k, buffer, index))
        return;
    for (int i = 0; i < index; ++i)
        AppendPoint(out, buffer[static_cast<size_t>(i)]);
}

// Tabulates the arc from S to E of the bulge with the small-arc rule; appends its points from
// `from` to the count less `dropLast`. False when the bulge makes no arc.
bool AppendBulgeArc(CGePolyline& out, const CGePoint& s, const CGePoint& e, double bulge, int resolution, int from,
                    int dropLast)
{
    CGeArc arc;
    if (!arc.SetSEB(s, e, bulge))
        return false;
    std::array<CGePoint, kGeArcBufferPoints> points;
    const int count = arc.GetPoints(resolution, points, true);
    for (int i = from; i < count - dropLast; ++i)
        AppendPoint(out, points[static_cast<size_t>(i)]);
    return true;
}

// Quadratic corner pieces: every vertex that is not sharp gets a piece from the middle of its
// incoming edge to the middle of its outgoing one; a sharp vertex stands as a point. The ends of
// an open polyline count as sharp. With the sharp flags read, the vertices' values mark sharp
// corners too, and a piece next to the first or the last vertex starts or ends on it itself,
// closed or not.
bool FitQuadPieces(const CGePolyline& source, CGePolyline& out, bool isClosed, int k, bool readSharpFlags)
{
    if (CopyUnfitted(source, out, k >= 2))
        return false;
    const CFitSource src(source, isClosed);
    out.Clear();
    const int steps = PieceSteps(k);
    std::vector<CGePoint> buffer(static_cast<size_t>(steps) + 1);
    const int last = src.Count() - 1;
    const auto sharp = [&](int i) {
        return (readSharpFlags && src[i].value != 0) || (!isClosed && (i == 0 || i == last));
    };
    for (int i = 0; i <= last; ++i) {
        const int previous = src.Previous(i);
        const int next = src.Next(i);
        if (sharp(i) || previous < 0 || next < 0) {
            AppendPoint(out, src.Point(i));
            continue;
        }
        const bool startOnPrevious = (readSharpFlags && previous == 0) || sharp(previous);
        const bool endOnNext = (readSharpFlags && next == last) || sharp(next);
        const CGePoint s = startOnPrevious ? src.Point(previous) : geMidpoint(src.Point(previous), src.Point(i));
        const CGePoint e = endOnNext ? src.Point(next) : geMidpoint(src.Point(i), src.Point(next));
        AppendQuadPiece(out, s, src.Point(i), e, steps, buffer);
    }
    return true;
}

} // namespace

bool CGePolyline::FitBulges(CGePolyline& out, bool isClosed, int k) const
{
    if (CopyUnfitted(*this, out, true))
        return false;
    const CFitSource src(*this, isClosed);
    out.Clear();
    const int resolution = std::clamp(k, kGeArcMinResolution, kGeArcMaxResolution);
    for (int i = 0; i < src.Count(); ++i) {
        AppendPoint(out, src.Point(i));
        const int next = src.Next(i);
        if (next >= 0 && src[i].real1 != 0.0)
            AppendBulgeArc(out, src.Point(i), src.Point(next), src[i].real1, resolution, 1, 1);
    }
    return true;
}

bool CGePolyline::FitQuadCorners(CGePolyline& out, bool isClosed, int k) const
{
    return FitQuadPieces(*this, out, isClosed, k, false);
}

bool CGePolyline::FitQuadSharp(CGePolyline& out, bool isClosed, int k) const
{
    return FitQuadPieces(*this, out, isClosed, k, true);
}

bool CGePolyline::FitSpline4(CGePolyline& out, bool isClosed, int k) const
{
    if (CopyUnfitted(*this, out, k >= 2))
        return false;
    const CFitSource src(*this, isClosed);
    out.Clear();
    const int steps = PieceSteps(k);
    std::vector<CGePoint> buffer(static_cast<size_t>(steps));
    if (!isClosed)
        AppendPoint(out, src.Point(0));
    for (int i = 0; i < src.Count(); ++i) {
        const int next = src.Next(i);
        if (next < 0)
            continue;
        const int previous = src.Previous(i);
        const int after = src.Next(next);
        const CGePoint& p1 = src.Point(i);
        const CGePoint& p2 = src.Point(next);
        const CGePoint& p0 = previous >= 0 ? src.Point(previous) : p1;
        const CGePoint& p3 = after >= 0 ? src.Point(after) : p2;
        int written = 0;
        if (!geBSplineSegmentPoints(p0, p1, p2, p3, steps, buffer, 0, written))
            continue;
        for (int j = 0; j < written; ++j)
            AppendPoint(out, buffer[static_cast<size_t>(j)]);
    }
    if (!isClosed)
        AppendPoint(out, src.Point(src.Count() - 1));
    return true;
}

bool CGePolyline::FitWeighted(CGePolyline& out, bool isClosed, int k) const
{
    if (CopyUnfitted(*this, out, k >= 2))
        return false;
    const CFitSource src(*this, isClosed);
    out.Clear();
    const int steps = PieceSteps(k);
    const int last = src.Count() - 1;
    const CFitVertex& first = src[0];
    int a = 0;
    while (true) {
        const CFitVertex& va = src[a];
        AppendPoint(out, va.point);
        const int left = last - a;
        if (left >= 3) {
            const CFitVertex& b = src[a + 1];
            const CFitVertex& c = src[a + 2];
            const CFitVertex& d = src[a + 3];
            out.AddRationalCubicBezier(va.point, b.point, c.point, d.point, steps, va.real1, b.real1, c.real1,
                                       d.real1);
            a += 3;
            continue;
        }
        if (left == 0) {
            if (isClosed)
                AppendPoint(out, first.point);
        } else if (left == 1) {
            const CFitVertex& b = src[a + 1];
            if (isClosed)
                out.AddQuadBezierInner(va.point, b.point, first.point, steps);
            else
                AppendPoint(out, b.point);
        } else {
            const CFitVertex& b = src[a + 1];
            const CFitVertex& c = src[a + 2];
            if (isClosed) {
                out.AddRationalCubicBezier(va.point, b.point, c.point, first.point, steps, va.real1, b.real1, c.real1,
                                           first.real1);
            } else {
                out.AddQuadBezierInner(va.point, b.point, c.point, steps);
                AppendPoint(out, c.point);
            }
        }
        return true;
    }
}

bool CGePolyline::FitNatural(CGePolyline& out, bool /*isClosed*/, int k) const
{
    if (CopyUnfitted(*this, out, k >= 2))
        return false;
    // The spline reads the source before it clears the output, so the two may be one polyline.
    return geNaturalSplinePline(out, *this, PieceSteps(k));
}

bool CGePolyline::FitFillets(CGePolyline& out, bool isClosed, int k) const
{
    if (CopyUnfitted(*this, out, true))
        return false;
    const CFitSource src(*this, isClosed);
    out.Clear();
    const bool chamfer = k < kGeArcMinResolution;
    const int resolution = std::min(k, kGeArcMaxResolution);
    for (int i = 0; i < src.Count(); ++i) {
        const int previous = src.Previous(i);
        const int next = src.Next(i);
        CGePoint in;
        CGePoint outPoint;
        double bulge = 0.0;
        if (previous < 0 || next < 0 ||
            !geFilletCorner(src.Point(previous), src.Point(i), src.Point(next), src[i].real1, in, outPoint, &bulge,
                            nullptr)) {
            AppendPoint(out, src.Point(i));
            continue;
        }
        // A fillet too flat to make an arc is as good as its chamfer.
        if (chamfer || !AppendBulgeArc(out, in, outPoint, bulge, resolution, 0, 0)) {
            AppendPoint(out, in);
            AppendPoint(out, outPoint);
        }
    }
    return true;
}
