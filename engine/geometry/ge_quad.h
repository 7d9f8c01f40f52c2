// Quad mapping: the inside of a convex quadrilateral onto the unit square and back (bilinear).
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>

// The value a live quad carries for the interface's handle check.
inline constexpr uint32_t kGeQuadHandleValue = 772635241;
// The side of the default square.
inline constexpr double kGeQuadDefaultSide = 100.0;
// The general inverse moves a corner of its working copy by this much when the top and bottom
// directions cancel exactly, and gives up after so many moves (or at once when a move no longer
// changes a coordinate that large).
inline constexpr double kGeQuadNudge = 0.00001;
inline constexpr int kGeQuadMaxNudges = 8;

// Edges of a quad, in the order they are stored.
inline constexpr int kGeQuadLeft = 0;   // P0 to P3
inline constexpr int kGeQuadRight = 1;  // P1 to P2
inline constexpr int kGeQuadBottom = 2; // P0 to P1
inline constexpr int kGeQuadTop = 3;    // P3 to P2

struct CGeQuadEdge {
    double length = 0.0;
    double angle = 0.0;
};

class CGeQuad {
public:
    // The default square (0,0), (100,0), (100,100), (0,100).
    CGeQuad();
    ~CGeQuad();
    CGeQuad(const CGeQuad&) = default;
    CGeQuad& operator=(const CGeQuad&) = default;

    // True when the corners form a convex quadrilateral turning one way (clockwise corners are
    // stored counter-clockwise) with every edge longer than gePointTol; otherwise false and
    // nothing changes.
    bool Set(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);
    // Inside or on the outline.
    bool Contains(double x, double y) const;
    // The unit-square coordinates of a point: u along the bottom edge, v along the left one, in
    // [0, 1] inside. False, and u and v unchanged, for a point that the bilinear inverse does
    // not reach (far outside, beyond the fold of the mapping) or that is not a number.
    bool XYtoUV(double x, double y, double& u, double& v) const;
    // The point of unit-square coordinates; false, and x and y unchanged, when the lines that
    // meet there are parallel.
    bool UVtoXY(double u, double v, double& x, double& y) const;

    uint32_t handleValue = kGeQuadHandleValue;
    std::array<CGePoint, 4> corner{};
    std::array<CGeQuadEdge, 4> edge{}; // kGeQuadLeft, kGeQuadRight, kGeQuadBottom, kGeQuadTop
    bool bottomTopParallel = false;
    bool leftRightParallel = false;
};
