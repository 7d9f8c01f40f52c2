// What the terrain painter reads of the terrain model: its display switches and colours, its
// points and triangles one by one, the contours of a triangle, the boundary and the view of a
// triangulation under way. The model lives above the window and fills these in.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct WndTinDisplay {
    bool points = false;
    bool names = false;
    bool numbers = false;
    bool heights = false;
    bool triangles = false;
    bool triNumbers = false;
    bool shaded = false;
    bool arrows = false;
    bool contours = false;
    bool boundary = false;
    bool bndNumbers = false;
    YqColour edge = 0;
    YqColour triNumber = 0;
    YqColour arrow = 0;
    YqColour contour = 0;
    YqColour contourMajor = 0;
    YqColour bndLine = 0;
    YqColour bndVertex = 0;
    YqColour workEdge = 0;
    YqColour workFill = 0;
    YqColour frontLead = 0;
    YqColour frontOther = 0;
    double arrowFactor = 1.0;
    double zmin = 0.0;
    double zmax = 0.0;
    // Above 2 once the model has a boundary to triangulate in.
    int32_t buildState = 0;
};

struct WndTinPaintPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::u16string_view name;
    int32_t number = 0;
    uint32_t colourIndex = 0;
};

// Bits of the marks the painter writes into a triangle.
inline constexpr uint8_t kWndTinMarkVisible = 0x01;
inline constexpr uint8_t kWndTinMarkArrow = 0x02;

struct WndTinPaintTriangle {
    CGeRect extents{};
    CGePoint centroid{};
    int32_t number = 0;
    std::array<CGePoint, 3> corners{};
    std::array<double, 3> z{};
    // The horizontal part of the height's gradient: the slope arrow points against it.
    CGePoint gradient{};
    uint8_t marks = 0;
};

struct WndTinContour {
    CGePoint a{};
    CGePoint b{};
    bool major = false;
};

// A triangulation under way: its points, its triangles as point indices and its front edges.
struct WndTinRun {
    bool running = false;
    std::vector<CGePoint> points;
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<std::array<int32_t, 2>> fronts;
};
