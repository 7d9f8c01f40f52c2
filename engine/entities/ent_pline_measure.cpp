// ZvDbPolyline's measures: the length and area of the arc kinds, the rounded corners they share
// with the drawn curve, and Update, which caches length, area, orientation and extents.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_corner.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

void GrowRect(CGeRect& r, bool& any, const CGeRect& add)
{
    if (!any) {
        r = add;
        any = true;
        return;
    }
    r = {std::min(r.left, add.left), std::min(r.bottom, add.bottom), std::max(r.right, add.right),
         std::max(r.top, add.top)};
}

void GrowPoint(CGeRect& r, bool& any, const CGePoint& p, double halfWidth)
{
    GrowRect(r, any, {p.x - halfWidth, p.y - halfWidth, p.x + halfWidth, p.y + halfWidth});
}

// The length of the arc from a to b with that bulge, or of the chord when it forms none.
double PlineArcOrChord(const CGePoint& a, const CGePoint& b, double bulge)
{
    CGeArc arc;
    if (bulge != 0.0 && arc.SetSEB(a, b, bulge))
        return std::fabs(arc.sweep) * arc.radius;
    return geDistance(a, b);
}

} // namespace

std::vector<ZvDbPolyline::RoundCorner> ZvDbPolyline::RoundCorners() const
{
    const size_t n = vertices.size();
    const bool closed = IsPlineClosed();
    std::vector<RoundCorner> corners(n);
    for (size_t i = 0; i < n; ++i) {
        RoundCorner& c = corners[i];
        c.in = c.out = vertices[i]->point;
        const bool end = !closed && (i == 0 || i + 1 == n);
        if (end || n < 3)
            continue;
        const CGePoint& prev = vertices[(i + n - 1) % n]->point;
        const CGePoint& nextPt = vertices[(i + 1) % n]->point;
        c.rounded = geFilletCorner(prev, vertices[i]->point, nextPt, vertices[i]->value, c.in, c.out, &c.bulge, nullptr);
        if (!c.rounded)
            c.in = c.out = vertices[i]->point;
    }
    return corners;
}

double ZvDbPolyline::CalcLength() const
{
    const size_t n = vertices.size();
    if (n < 2)
        return 0.0;
    const bool closed = IsPlineClosed();
    double sum = 0.0;
    if (fit == kPlineFitBulge) {
        for (size_t i = 0; i < n; ++i) {
            if (i + 1 == n && !closed)
                break;
            sum += PlineArcOrChord(vertices[i]->point, vertices[(i + 1) % n]->point, vertices[i]->value);
        }
        return sum;
    }
    if (fit == kPlineFitRound) {
        const std::vector<RoundCorner> corners = RoundCorners();
        const bool chamfer = (plineFlags & kPlineChamfer) != 0;
        for (size_t i = 0; i < n; ++i) {
            const RoundCorner& c = corners[i];
            if (c.rounded)
                sum += chamfer ? geDistance(c.in, c.out) : PlineArcOrChord(c.in, c.out, c.bulge);
            if (i + 1 < n)
                sum += geDistance(c.out, corners[i + 1].in);
            else if (closed)
                sum += geDistance(c.out, corners[0].in);
        }
        return sum;
    }
    return 0.0;
}

double ZvDbPolyline::CalcArea(bool& cw) const
{
    cw = false;
    const size_t n = vertices.size();
    if (n < 2)
        return 0.0;
    double s = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& prev = vertices[(i + n - 1) % n]->point;
        const CGePoint& nextPt = vertices[(i + 1) % n]->point;
        s += vertices[i]->point.x * (prev.y - nextPt.y);
    }
    cw = s > 0.0;
    double a = std::fabs(s) / 2.0;
    if (fit == kPlineFitBulge) {
        // An arc adds the area between it and its chord where it bulges out of the vertex
        // polygon and removes it where it bulges in. A point just off the chord's middle lies
        // inside a simple polygon exactly when it is on the side the polygon turns to: the right
        // of a clockwise polygon, where a positive bulge puts its arc. That keeps the measure
        // linear in the vertex count.
        const bool flat = n < 3 || s == 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double bulge = vertices[i]->value;
            CGeArc arc;
            if (bulge == 0.0 || !arc.SetSEB(vertices[i]->point, vertices[(i + 1) % n]->point, bulge))
                continue;
            const bool inside = !flat && ((bulge > 0.0) == cw);
            a += inside ? -arc.GetSegmentArea() : arc.GetSegmentArea();
        }
    } else if (fit == kPlineFitRound) {
        const bool chamfer = (plineFlags & kPlineChamfer) != 0;
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& prev = vertices[(i + n - 1) % n]->point;
            const CGePoint& nextPt = vertices[(i + 1) % n]->point;
            const CGePoint& v = vertices[i]->point;
            CGePoint tin;
            CGePoint tout;
            double bulge = 0.0;
            if (n < 3 || !geFilletCorner(prev, v, nextPt, vertices[i]->value, tin, tout, &bulge, nullptr))
                continue;
            a -= geDistance(tin, tout) / 2.0 * geDistance(v, geMidpoint(tin, tout));
            CGeArc arc;
            if (!chamfer && arc.SetSEB(tin, tout, bulge))
                a += arc.GetSegmentArea();
        }
    }
    return a;
}

void ZvDbPolyline::Update()
{
    DropFitCurve();
    length = CalcLength();
    bool cw = false;
    area = CalcArea(cw);
    clockwise = cw;
    // The curve kinds are measured on their curve at a fixed moderate resolution.
    std::vector<CGePoint> curve;
    const bool curveKind = !IsArcKind();
    if (curveKind) {
        const int32_t keep = CurveResolution();
        StoreCurveResolution(IsArcKind() ? kPlineUpdateArcResolution : kPlineUpdateCurveResolution);
        GenerateCurve(curve, {});
        StoreCurveResolution(keep);
        if (!IsArcKind()) {
            double sum = 0.0;
            for (size_t i = 1; i < curve.size(); ++i)
                sum += geDistance(curve[i - 1], curve[i]);
            if (IsPlineClosed() && curve.size() > 1)
                sum += geDistance(curve.back(), curve.front());
            length = sum;
        }
        double twice = 0.0;
        for (size_t i = 0; curve.size() >= 3 && i < curve.size(); ++i) {
            const CGePoint& a = curve[i];
            const CGePoint& b = curve[(i + 1) % curve.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        area = std::fabs(twice) / 2.0;
    }
    // The extents of the curve of the arc kinds (arcs and fillets by their own extents) and of
    // the control points of the curve kinds, grown by half the widest width.
    CGeRect box;
    bool any = false;
    double half = constWidth / 2.0;
    for (const auto& v : vertices)
        half = std::max({half, v->startWidth / 2.0, v->endWidth / 2.0});
    if (!std::isfinite(half))
        half = 0.0;
    const size_t n = vertices.size();
    const bool closed = IsPlineClosed();
    for (size_t i = 0; i < n; ++i)
        GrowPoint(box, any, vertices[i]->point, half);
    for (const CGePoint& p : curve)
        GrowPoint(box, any, p, half);
    if (fit == kPlineFitBulge) {
        for (size_t i = 0; i < n; ++i) {
            if (i + 1 == n && !closed)
                break;
            CGeArc arc;
            if (vertices[i]->value != 0.0 && arc.SetSEB(vertices[i]->point, vertices[(i + 1) % n]->point, vertices[i]->value)) {
                CGeRect r;
                arc.GetExtents(r);
                GrowRect(box, any, {r.left - half, r.bottom - half, r.right + half, r.top + half});
            }
        }
    }
    // A wide outline reaches past half the width at its sharp corners: take its drawn extents.
    if ((plineFlags & kPlineWidths) != 0 && any) {
        ZvDbDrawing* drw = GetDrawing();
        std::optional<CRegenBuffer> scratch;
        CRegenBuffer& buffer = drw ? drw->RegenBuffer() : scratch.emplace();
        RegenInto(buffer, 0.0);
        if (buffer.pointCount > 0) {
            CGeRect drawn;
            CRegenBuffer::GetExtents(buffer, drawn);
            GrowRect(box, any, drawn);
        }
    }
    // A kind outside the table has no curve and no extents.
    const bool known = IsArcKind() || !curve.empty();
    SetExtents(any && known ? box : CGeRect{});
    if (!known)
        length = 0.0;
    KeepFitCurve();
    if (Block())
        Block()->UpdateMarkers(this);
}
