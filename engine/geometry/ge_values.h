// The plain geometry values of the kernel: point, rectangle, segment, circle, arc, ellipse,
// construction line and the block-insertion transform link. All are copied by value.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CGePolyline;
class ZvDbEntity;

struct CGePoint {
    double x = 0.0;
    double y = 0.0;
};

inline CGePoint operator+(const CGePoint& a, const CGePoint& b) { return {a.x + b.x, a.y + b.y}; }
inline CGePoint operator-(const CGePoint& a, const CGePoint& b) { return {a.x - b.x, a.y - b.y}; }
inline CGePoint operator*(double f, const CGePoint& p) { return {f * p.x, f * p.y}; }
inline bool operator==(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }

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
};

struct CGeCircle {
    double radius = 0.0;
    CGePoint centre;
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
    const ZvDbEntity* blockRef = nullptr; // the outermost reference; not read by the kernel
    std::array<uint8_t, 32> reserved{};
    const CGeXform* next = nullptr; // the link of the reference that contains this one

    // A link with the cosine and sine of its angle stored.
    static CGeXform Make(const CGePoint& base, const CGePoint& insertion, double xScale, double yScale,
                         double angle, const CGeXform* next = nullptr);
};
