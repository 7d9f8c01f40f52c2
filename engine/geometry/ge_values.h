// The plain geometry values of the kernel: point, rectangle, segment, circle, arc, ellipse,
// construction line and the block-insertion transform link. All are copied by value.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

class CGePolyline;
struct CGeXform;

struct CGePoint {
    double x = 0.0;
    double y = 0.0;
};

inline CGePoint operator+(const CGePoint& a, const CGePoint& b) { return {a.x + b.x, a.y + b.y}; }
inline CGePoint operator-(const CGePoint& a, const CGePoint& b) { return {a.x - b.x, a.y - b.y}; }
inline CGePoint operator*(double f, const CGePoint& p) { return {f * p.x, f * p.y}; }
inline bool operator==(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }
inline double geDistance(const CGePoint& a, const CGePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }
inline CGePoint geMidpoint(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// Extents. Normalised when left <= right and bottom <= top; all four 0 is the unset rectangle.
// Where two points are expected, a rectangle stands for its left-bottom and right-top corners.
struct CGeRect {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// A segment, travelled from start to end.
struct CGeLine {
    CGePoint start;
    CGePoint end;

    // Sets out at distance s from the start along the line and returns s / length; a line of
    // no length gives its start and 0.
    double PointAtLength(double s, CGePoint& out) const;
    void SetPolar(double angle, double length);
    void SetLength(double length);
    void SetAngle(double angle);
    // Moves both ends to the right of travel for d > 0.
    void OffsetRight(double d);
    void Rotate(const CGePoint& centre, double angle);
    // Pivot 0 the start, 1 the midpoint, 2 the end; returns 0, or non-zero for another pivot
    // (the line is left unchanged).
    int RotateAbout(int pivot, double angle);
    // Moves the start back by a and the end forward by b along the line's direction.
    void ExtendEnds(double a, double b);
    void ExtendEndsRel(double a, double b);
    void Turn90Ccw();
    void Turn90Cw();
    // Makes the end the candidate nearest the start (the first of equally near ones wins) and
    // reports its index, or -1 when no candidate lies nearer than kGeNearestStart.
    void EndToNearest(std::span<const CGePoint> candidates, int* index = nullptr);
    // Writes parts + 1 equally spaced points from start to end and returns their number, for
    // 2 to kGeDivideMaxParts parts and room enough in out; otherwise writes nothing, returns 0.
    int Divide(int parts, std::span<CGePoint> out) const;
    // Fills the polyline with the band of half-width w around the line, its first point
    // repeated at the end; the polyline stays open.
    void WidthOutline(double w, CGePolyline& out) const;
    // On a segment whose ends share one y: cuts a off its left end and b off its right end when
    // more than e of its length remains (true); otherwise leaves it alone (false).
    bool TrimHorizontal(double a, double b, double e);
};

struct CGeCircle {
    double radius = 0.0;
    CGePoint centre;

    // Setters answer false, and leave the circle as it was, for points that define no circle.
    bool Set3P(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);
    // The circle on the two points as a diameter.
    bool Set2P(const CGePoint& p1, const CGePoint& p2);

    // Strictly inside.
    bool ContainsPoint(const CGePoint& p) const;
    // With the pick flag the rectangle is a pick box around a point of the outline; without it
    // true when the outline passes through the rectangle.
    bool CrossesRect(const CGeRect& rect, bool pick) const;
    // The n points at start + k 2 pi / n (clockwise with the flag), for 2 to kGeDivideMaxParts
    // and room enough in out; returns n, or 0 and writes nothing.
    int Divide(bool clockwise, double start, int n, std::span<CGePoint> out) const;
    void Scale(const CGePoint& base, double fx, double fy);
    // False, and nothing changed, unless every link scales both axes alike.
    bool Transform(const CGeXform* link);
    // False when p lies on or inside the circle; otherwise the two tangent points.
    bool TangentPoints(const CGePoint& p, CGePoint& first, CGePoint& second) const;
    // The common tangent lines with the other circle as pairs of points: the two outer ones,
    // then the two inner ones when the circles lie apart. False, count 0, when there are none.
    bool CommonTangents(const CGeCircle& other, std::span<CGePoint, 8> out, int& count) const;
    // n of 8, 16, ... 512 tabulates the turn from the table with the first point repeated
    // (n + 1 points); other n (at least 8) give n points. Returns the number written, 0 when
    // out has no room for them.
    int GetPoints(double start, int n, std::span<CGePoint> out, bool clockwise) const;
    // A closed polyline of n points, n limited to 8 to 512; returns the number of points.
    int ToPolyline(int n, CGePolyline& pline, bool clockwise, double start) const;
    void GetExtents(CGeRect& rect) const;
};

// The circle through three points: false when they define none.
bool geCircleFrom3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, CGePoint& centre,
                         double& radius);

// What the arc entity keeps of an arc for undo.
struct CGeArcState {
    CGePoint centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    uint8_t sector = 0;
};

struct CGeArc {
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0; // positive counter-clockwise
    CGePoint centre;
    uint8_t sector = 0; // tabulation adds the centre and closes

    void Copy(const CGeArc& other) { *this = other; }
    CGePoint GetStartPoint() const;
    CGePoint GetEndPoint() const;
    bool IsClockwise() const { return sweep < 0.0; }

    // Setters, named by their inputs: S start point, D start direction, E end point, A sweep,
    // R radius, L length, B bulge, C centre. Each answers false, and leaves the arc as it was,
    // for values that define no arc. Only Set and SetCRAA clear the sector flag.
    bool Set(const CGePoint& c, double r, double start, double s);
    // Keeps the magnitude at most 2 pi, the sign kept; false for a magnitude of kGeArcMinSweep
    // or less.
    bool SetSweep(double s);
    bool Set3P(const CGePoint& s, const CGePoint& p, const CGePoint& e);
    bool SetSDE(const CGePoint& s, double direction, const CGePoint& e);
    bool SetSDAR(const CGePoint& s, double direction, double a, double r);
    bool SetSEB(const CGePoint& s, const CGePoint& e, double bulge);
    // A radius below half the chord is raised to it; larger picks the arc of more than half a
    // turn.
    bool SetSER(const CGePoint& s, const CGePoint& e, bool clockwise, bool larger, double r);
    bool SetSEL(const CGePoint& s, const CGePoint& e, bool clockwise, double length);
    bool SetSEA(const CGePoint& s, const CGePoint& e, double a);
    // The end point gives only the end direction.
    bool SetCSE(const CGePoint& c, const CGePoint& s, const CGePoint& e, bool clockwise);
    bool SetCSA(const CGePoint& c, const CGePoint& s, double a);
    // With the flag the arc runs the long way round to the chord's end.
    bool SetCSL(const CGePoint& c, const CGePoint& s, bool flag, double chord);
    bool SetCRAA(const CGePoint& c, double r, double a1, double a2, bool clockwise);
    // From start to end about a centre as far from the chord as the third point, on its side.
    bool SetByChordPoint(const CGePoint& s, const CGePoint& e, const CGePoint& t, bool clockwise);
    bool SetBySagitta(const CGePoint& s, const CGePoint& e, double h);

    void GetExtents(CGeRect& rect) const;
    // Tabulates at a resolution of 16, 32, ... 512 points a turn (others as 64); with the
    // small-arc flag an arc of fewer than five steps gets five points. Writes at most out.size()
    // points and returns their number.
    int GetPoints(int resolution, std::span<CGePoint> out, bool smallArc) const;
    // The resolution limited to 16 to 512; the points go through the process-wide arc buffer.
    int ToPolyline(int resolution, CGePolyline& pline, bool smallArc) const;
    // max(n, 3) points in equal angle steps (the last the centre for a sector); returns their
    // number, or 0 when out has no room for them.
    int GetPointsN(std::span<CGePoint> out, int n) const;
    // n + 1 points at equal arc lengths for 2 to kGeDivideMaxParts parts and room in out;
    // otherwise 0 and nothing written.
    int Divide(std::span<CGePoint> out, int n) const;
    void PointAtLength(double d, double* angle, CGePoint* point) const;
    double LengthTo(const CGePoint& p, CGePoint* point) const;
    // The tangent points from p that lie in the sweep; returns their number.
    int TangentPoints(const CGePoint& p, std::span<CGePoint, 2> out) const;
    bool InSweep(const CGePoint& p) const;
    bool IsNear(const CGePoint& p, double d) const;
    // Positive on the right of travel.
    double SignedDistance(const CGePoint& p) const;
    double GetBulge() const;
    double GetEndAngle() const;
    double GetEndTangent() const;
    double GetChord() const;
    double GetSagitta() const;
    double GetSegmentArea() const;
    bool CrossesRect(const CGeRect& rect, bool pick) const;
    void GetState(CGeArcState& state) const;

    void Scale(const CGePoint& base, double fx, double fy);
    void Mirror(const CGeLine& line);
    void Reverse();
    void Complement();
    // False, and nothing changed, unless every link scales both axes alike.
    bool Transform(const CGeXform* link);
    // Lengthens both ends by d while the arc stays short of a full turn; false, and nothing
    // changed, when it would not, or when a negative d leaves no arc.
    bool ExtendBothEnds(double d);
};

// What the ellipse entity keeps of an ellipse for undo; the radius-order flag is not part of it.
struct CGeEllipseState {
    CGePoint centre;
    double radius1 = 0.0;
    double radius2 = 0.0;
    double rotation = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    uint8_t closed = 0;
};

struct CGeEllipse {
    double radius1 = 0.0;
    double radius2 = 0.0;
    double rotation = 0.0; // of the first axis
    double startAngle = 0.0;
    double sweep = 0.0; // signed; 0 is the full ellipse
    CGePoint centre;
    uint8_t closed = 0;
    uint8_t radiusOrder = 0; // set: the first radius stays >= the second

    // False, and nothing changed, for a radius that is not positive.
    bool Set(const CGePoint& c, double a, double b, double rot, double start, double s);
    bool SetRatio(double k);
    // A sweep near 0 or a full turn makes the full ellipse; an unusable value changes nothing.
    void SetSweep(double s);
    double GetEndAngle() const;
    // The point at polar angle t, measured from the first axis.
    void PointAt(double t, CGePoint& out) const;
    double GetLength() const;
    double GetArea() const;
    // Tabulates at 16, 32, 64, 128, 256 or 512 points a turn (others as 64), the centre last
    // for a closed elliptic arc. Writes at most out.size() points and returns their number.
    int GetPoints(int resolution, std::span<CGePoint> out) const;
    // The resolution limited to 16 to 512; returns the number of points.
    int ToPolyline(CGePolyline& pline, int resolution) const;
    void GetExtents(CGeRect& rect) const;
    double ApproxLengthTo(const CGePoint& p) const;
    // +a, -a along the first axis, then +b, -b along the second.
    void GetAxisPoints(std::span<CGePoint, 4> out) const;
    bool InSweep(const CGePoint& p) const;
    // Strictly inside the tabulated outline.
    bool ContainsPoint(const CGePoint& p) const;
    bool CrossesRect(const CGeRect& rect) const;
    void Scale(const CGePoint& base, double fx, double fy);
    void Mirror(const CGeLine& line);
    // Lengthens both ends of an elliptic arc by about d while it stays short of a full turn;
    // false, and nothing changed, otherwise or when a negative d leaves no arc.
    bool ExtendBothEnds(double d);
    void GetState(CGeEllipseState& state) const;
    void SetState(const CGeEllipseState& state);
};

// A construction line, infinite both ways, or with the ray flag a ray from the base point.
struct CGeXline {
    CGePoint base;
    double angle = 0.0;
    uint8_t ray = 0;

    // The segment that stands for the line: from -length (or the base point for a ray) to
    // +length along the angle.
    CGeLine ToSegment(double length) const;
};

// One link of the block-insertion transform chain: maps coordinates inside a block to the
// space that holds the reference. A chain is handed around by its innermost link; the links
// belong to whoever walks the references and outlive no walk.
struct CGeXform {
    CGePoint base;
    CGePoint insertion;
    double xScale = 1.0;
    double yScale = 1.0;
    double angle = 0.0;
    double cosA = 1.0; // the mapping reads these two, never the angle
    double sinA = 0.0;
    int32_t tag = 0;
    // The outermost block reference, as its owner's tag: the kernel never reads it, and the layer
    // that fills it casts it back.
    const void* blockRef = nullptr;
    std::array<uint8_t, 32> reserved{};
    const CGeXform* next = nullptr; // the link of the reference that contains this one

    // A link with the cosine and sine of its angle stored.
    static CGeXform Make(const CGePoint& base, const CGePoint& insertion, double xScale, double yScale,
                         double angle, const CGeXform* next = nullptr);
};
