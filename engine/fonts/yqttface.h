// The platform's TrueType faces: metrics and outlines of single characters in the units of a
// face created 10000 units high. Windows reads them through GDI; other systems have none.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

inline constexpr int32_t kTtFaceHeight = 10000;

struct YqTtTextMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
};

// Metrics of one character: origin of its black box, the box's size and the cell advance.
struct YqTtCharMetrics {
    int32_t originX = 0;
    int32_t originY = 0;
    uint32_t blackBoxX = 0;
    uint32_t blackBoxY = 0;
    int32_t cellIncX = 0;
};

struct YqTtOutlinePoint {
    int16_t x = 0;
    int16_t y = 0;
};

// One record of a polygon: a run of straight segments or of quadratic B-spline points.
struct YqTtCurve {
    bool spline = false;
    std::vector<YqTtOutlinePoint> points;
};

struct YqTtPolygon {
    YqTtOutlinePoint start;
    std::vector<YqTtCurve> curves;
};

class YqTtFace {
public:
    virtual ~YqTtFace() = default;
    virtual YqTtTextMetrics TextMetrics() const = 0;
    // Fills the metrics, then the polygons; false when the face gives no outline for the code or
    // its outline is too large.
    virtual bool Outline(char16_t code, YqTtCharMetrics& metrics, std::vector<YqTtPolygon>& polygons) = 0;
    // Whether the face's Unicode ranges hold the code.
    virtual bool HasChar(char16_t code) const = 0;
};

// The face of that name (first 31 characters) with the style asked for; null when the platform
// cannot create it.
std::unique_ptr<YqTtFace> yqTtCreateFace(std::u16string_view faceName, bool bold, bool italic);
