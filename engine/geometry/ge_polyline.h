// The kernel's working polyline: CGeVertex items in an owning list, with building, editing,
// measuring, cutting, offset, reduction, splitting and transforms.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>

class CRegenBuffer;

class CGeVertex : public CYqObject {
public:
    CGeVertex(const CGePoint& vertexPoint, int32_t vertexValue, double firstReal, double secondReal)
        : point(vertexPoint), value(vertexValue), real1(firstReal), real2(secondReal)
    {
    }
    CGeVertex(double x, double y, double firstReal) : point{x, y}, real1(firstReal) {}

    CGeVertex* NextVertex() const { return static_cast<CGeVertex*>(Next()); }
    CGeVertex* PreviousVertex() const { return static_cast<CGeVertex*>(Previous()); }

    CGePoint point;
    int32_t value = 0;   // set by the producer; the sharp-corner fit reads it as a corner mark
    double real1 = 0.0;  // bulge, fillet radius or weight, by fit kind
    double real2 = 0.0;
    double distance = 0.0; // from the first vertex, after CGePolyline::CalcLengths
};

class CGePolyline {
public:
    CGePolyline() = default;
    ~CGePolyline() { Clear(); }
    CGePolyline(const CGePolyline&) = delete;
    CGePolyline& operator=(const CGePolyline&) = delete;

    CGeVertex* FirstVertex() const { return static_cast<CGeVertex*>(vertices.First()); }
    CGeVertex* LastVertex() const { return static_cast<CGeVertex*>(vertices.Last()); }
    const CYqList& Vertices() const { return vertices; }
    int32_t Count() const { return count; }
    bool IsClosed() const { return closed; }
    void SetClosed(bool isClosed) { closed = isClosed; }
    // Deletes every vertex; the polyline is empty and open.
    void Clear();

    // Building and editing. The appending operations drop a point that coincides with the last
    // vertex while geMergeVertices is on and return that last vertex instead.
    CGeVertex* AddVertex(const CGePoint& point, int32_t value, double real1, double real2);
    CGeVertex* AddPoint(double x, double y, double real1);
    CGeVertex* PrependVertex(const CGePoint& point, double real1, double real2);
    // Repeats the first point at the end, unless the last vertex is already there, and opens
    // the polyline.
    void CloseByFirstPoint();
    // Deletes the last vertex when two or more are left; returns the new last vertex, or null.
    CGeVertex* RemoveLast();
    // Fewer than two points leave the polyline empty; the closed flag is taken for three or more.
    void SetPoints(std::span<const CGePoint> points, bool isClosed);
    void SetRect(const CGeRect& rect);
    // Copies the other's vertices (their values, reals and distances too) and closed flag.
    void Assign(const CGePolyline& other);
    // Appends the other's vertex points bare; returns the number appended.
    int AppendPoints(const CGePolyline& other);
    // Appends the points of the regeneration buffer's first polygon under the merge rule, with t
    // as the point tolerance for the call when t >= 0; returns the number appended.
    int AppendRegenPoints(const CRegenBuffer* target, double t);
    // The vertex at distance s along the polyline, inserted when none is there; null past the
    // end. Reads the stored distances.
    CGeVertex* InsertAtDistance(double s);
    // Makes v the first vertex, the ones before it moving behind the last; false when v was
    // already first (or is no vertex of this polyline).
    bool StartAt(CGeVertex* v);
    // Trims the start (the end) at distance s, the new end vertex moved to the point; false and
    // no change when s is not inside the polyline's stored distances.
    bool CutStart(double s, const CGePoint& point);
    bool CutEnd(double s, const CGePoint& point);
    // This polyline becomes the part of the source between distances s1 and s2; false when the
    // source ends before s2 (what was copied stays).
    bool CopyRange(const CGePolyline& source, double s1, double s2);
    // Moves every vertex d to the right of travel (mitered corners); false for fewer than two.
    bool Offset(double d);
    // Appends to the target the vertices that chord reduction with tolerance t keeps; returns
    // their number.
    int Reduce(CGePolyline& target, double t) const;
    // Appends n pieces of equal length (CItemPline, tag 0) to the list; 0 for n outside 2 to
    // kGeSplitMaxParts or a polyline without length. A closed polyline's pieces go round it whole.
    int SplitEqual(int n, CYqList& list) const;

    // Curve pieces appended under the merge rule, n steps a piece. AddQuadBezier appends S
    // unless the last vertex is exactly S, then the inner points; the Inner forms append the
    // inner points only (n >= 2). A weight of 0 counts as 1; AddRationalCubicBezier appends P0
    // first. AddBSplineSegment appends B(i / n), i = 0 to n - 1, and returns n.
    void AddQuadBezier(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n);
    void AddQuadBezierInner(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n);
    void AddCubicBezierInner(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n);
    void AddRationalCubicBezier(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                                int n, double w0, double w1, double w2, double w3);
    int AddBSplineSegment(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n);

    // The fitting drivers, by fit kind: 0 bulge arcs, 5 quadratic corners, 6 cubic B-spline,
    // 7 weighted Bezier groups, 99 natural spline, 101 fillets (chamfers below resolution 16),
    // 102 quadratic corners with sharp vertices. This polyline is the source and is not changed;
    // the output is cleared and filled under the merge rule, never flagged closed, and may be
    // the source itself. With the closed flag the first vertex follows the last. A source of
    // fewer than three vertices (and, for 5, 6, 7, 99 and 102, a resolution below 2) is copied
    // and the result is false.
    bool FitBulges(CGePolyline& out, bool isClosed, int k) const;
    bool FitQuadCorners(CGePolyline& out, bool isClosed, int k) const;
    bool FitSpline4(CGePolyline& out, bool isClosed, int k) const;
    bool FitWeighted(CGePolyline& out, bool isClosed, int k) const;
    bool FitNatural(CGePolyline& out, bool isClosed, int k) const;
    bool FitFillets(CGePolyline& out, bool isClosed, int k) const;
    bool FitQuadSharp(CGePolyline& out, bool isClosed, int k) const;

    void Move(double dx, double dy);
    void Rotate(const CGePoint& centre, double angle);
    // Every vertex p becomes base + offset + R(angle) (p - base).
    void RotateMove(const CGePoint& base, const CGePoint& offset, double angle);
    void Scale(const CGePoint& base, double fx, double fy);
    void Transform(const CGeXform* chain);

    // Queries.
    int GetPoints(std::span<CGePoint> out) const;
    // The end point: the first vertex's when closed, else the last's.
    bool GetLastPoint(CGePoint& out) const;
    void CalcLengths();
    double Length() const;
    // Shoelace area of the vertices as a closed ring, positive for clockwise order.
    double Area(bool absolute) const;
    // The length-weighted centre of the outline, closing segment included.
    void Centroid(CGePoint& out) const;
    // The point at distance s by the stored distances, and the segment's direction there.
    bool PointAtDistance(double s, CGePoint& out, double* direction) const;
    // The least distance from p to the segments, the point there and its distance along.
    double NearestPoint(const CGePoint& p, CGePoint* nearest, double* along) const;
    // The foot of p nearest r on a segment (or within reach beyond its ends).
    bool PerpendicularFoot(const CGePoint& p, const CGePoint& r, CGePoint& foot, double reach) const;
    // The signed offset of p (positive on the right) from the nearest segment whose span holds
    // its foot, or 0.
    double SignedOffsetOf(const CGePoint& p) const;
    CGeVertex* FindVertexNear(const CGePoint& p, double t) const;
    // 2 on the outline, 1 inside, 0 outside; the polyline is taken as closed.
    int ContainsPoint(const CGePoint& p) const;
    bool CrossesRect(const CGeRect& rect) const;
    // True when every vertex strictly between a and b lies within t of the line a-b.
    bool ChordFits(const CGeVertex* a, const CGeVertex* b, double t) const;

private:
    CGeVertex* Append(CGeVertex* vertex);
    void DeleteVertex(CGeVertex* vertex);

    CYqList vertices;
    int32_t count = 0;
    bool closed = false;
};

// Position codes of gePointInPolygon and CGePolyline::ContainsPoint.
inline constexpr int kGeOutside = 0;
inline constexpr int kGeInside = 1;
inline constexpr int kGeOnBorder = 2;
// The even-odd rule over the points as a closed ring; 0 for fewer than three points.
int gePointInPolygon(const CGePoint& p, std::span<const CGePoint> points);
