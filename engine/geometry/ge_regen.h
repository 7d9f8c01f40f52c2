// CRegenBuffer: the polygons of points that entities regenerate into and the painter draws, the
// adders that write into a target buffer, its transforms and measures, and the outlines of wide and
// tapered polylines; CRegenContext: what one regeneration writes into and at what resolution.
#pragma once

#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CGePolyline;
class CYqList;
struct CRegenContext;

// Polygon flags: the closing segment belongs to the outline; the polygon is filled; the first and
// the last polygon of a group that the painter fills as one region; the group outlined after it.
inline constexpr uint8_t kRegenClosed = 0x01;
inline constexpr uint8_t kRegenFirst = 0x02;
inline constexpr uint8_t kRegenLast = 0x04;
// The group's polygons are outlined after it is filled.
inline constexpr uint8_t kRegenOutlined = 0x08;
inline constexpr uint8_t kRegenFilled = 0x10;
// A filled polygon that is a group of its own.
inline constexpr uint8_t kRegenFilledAlone = kRegenClosed | kRegenFirst | kRegenLast | kRegenFilled;

// The painter's device point.
struct CGeDevicePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The end width of the segment arriving at a point and the start width of the one leaving it.
using CGeWidthPair = std::array<double, 2>;

class CRegenBuffer {
public:
    // Allocates the arrays at their fixed sizes and zeroes the counts. A buffer never grows.
    void Alloc();
    bool IsAllocated() const { return points != nullptr; }
    // Empties the buffer for the next regeneration and clears the cut flag.
    void Reset();

    // Appends one polygon, all of its points or nothing: false, and the cut flag set, when the
    // points or the polygon would pass the buffer's capacity (or it was never allocated).
    bool AppendPolygon(std::span<const CGePoint> polygon, uint8_t flags);
    uint32_t PointsLeft() const;
    uint32_t PolygonsLeft() const;
    // The points of polygon i (found by walking the counts before it).
    std::span<const CGePoint> PolygonPoints(uint32_t i) const;

    // The adders write into the target and answer false when there is none or the output did not
    // fit; what did not fit is left out whole and the target's cut flag tells it.
    static bool AddPoint(CRegenBuffer* target, const CGePoint& p);
    static bool AddSegment(CRegenBuffer* target, const CGePoint& p1, const CGePoint& p2);
    // The band of width w along the segment as one filled polygon; nothing (true) for w <= 0.
    static bool AddWideSegment(CRegenBuffer* target, const CGePoint& p1, const CGePoint& p2, double w);
    static bool AddPolyline(const CGePolyline& polyline, CRegenBuffer& buffer, uint8_t flags);
    // Every polyline of a CItemPline list as one polygon; with the fill flag the list is one
    // fill group. The whole list or nothing.
    static bool AddPlines(CRegenBuffer* target, uint8_t flags, const CYqList& list);
    // Appends the target's points, polygons and device points to b; all of them or nothing.
    static bool AppendCurrent(const CRegenBuffer* target, CRegenBuffer& b);
    static void Reverse(CRegenBuffer* target);
    static void Transform(CRegenBuffer* target, const CGeXform* chain);

    static void GetExtents(const CRegenBuffer& buffer, CGeRect& out);
    static bool GetLastPoint(const CRegenBuffer* target, CGePoint& out);
    static double Length(const CRegenBuffer* target);
    static double Area(const CRegenBuffer* target);
    static bool CrossesRect(const CRegenBuffer& buffer, const CGeRect& rect);
    // Even-odd over the polygons of more than two points: 1 inside, 0 outside, 2 on an outline
    // when the boundary flag is set.
    static int ContainsPoint(const CRegenBuffer& buffer, const CGePoint& p, bool boundary);

    // The first count points of the fit buffer drawn with a constant width, or with the widths
    // of a pair per point, as quadrilaterals of their segments, into the context's target; the
    // chain only measures the width in device pixels of the context's step. False when the points
    // or widths are not there (nothing added), or when the output did not fit.
    static bool AddWideOutline(const CRegenContext& context, const CGeXform* chain, bool closed, double width,
                               int count);
    static bool AddTaperedOutline(const CRegenContext& context, std::span<const CGeWidthPair> widths, bool closed,
                                  const CGeXform* chain);
    // The same outlines of points that a caller holds itself, of any count; the tapered one
    // needs one width pair per point.
    static bool AddWideOutline(const CRegenContext& context, std::span<const CGePoint> points, const CGeXform* chain,
                               bool closed, double width);
    static bool AddTaperedOutline(const CRegenContext& context, std::span<const CGePoint> points,
                                  std::span<const CGeWidthPair> widths, bool closed, const CGeXform* chain);

    std::unique_ptr<CGePoint[]> points;
    uint32_t pointCount = 0;
    std::unique_ptr<uint32_t[]> polygonCounts;
    std::unique_ptr<uint8_t[]> polygonFlags;
    uint32_t polygonCount = 0;
    std::unique_ptr<CGeDevicePoint[]> devicePoints;
    int32_t devicePointCount = 0;
    uint8_t mode = 0; // the painter's
    uint32_t painterValue = 0;
    // Set when an adder left output out for want of room; cleared by Reset.
    bool cut = false;
    // The painter draws the polygons without the linetype's dashes (wide lines, outlines of
    // solid text styles); cleared by Reset.
    bool plainOutline = false;
};

// What one regeneration writes into and at what resolution, handed down by whoever regenerates:
// the buffer its polygons go into (null when only display items are wanted) and the drawing size
// of one device pixel (0 for no view; below 0 asks for every point of a curve).
struct CRegenContext {
    CRegenBuffer* target = nullptr;
    double step = 0.0;
};

// The step of a regeneration, hit test or snap that no view asks for: curves at the drawing's own
// resolutions.
inline constexpr double kRegenStepNone = 0.0;
