// The settings of a raster export (ZvRasterParams), shared by the window's raster export and the
// Gerber bitmap export, and the arithmetic between its resolution, dots per inch and pixel sizes.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <optional>

inline constexpr double kRasterMmPerInch = 25.4;
// The regions of the drawing a raster export covers.
inline constexpr int32_t kRasterRegionExtents = 0;
inline constexpr int32_t kRasterRegionDisplay = 1;
inline constexpr int32_t kRasterRegionWindow = 2;
// An image side is at most this many pixels: anything larger is no image any writer makes.
inline constexpr int64_t kRasterSideMax = 1'000'000;

// The output file (at most 255 characters), the resolution in dots per millimetre (0 not set),
// the region and the output rectangle in drawing units.
struct ZvRasterParams {
    std::array<char16_t, 256> fileName{};
    double resolution = 0.0;
    int32_t region = kRasterRegionExtents;
    CGeRect area{};
};

struct ZvRasterSize {
    int64_t width = 0;
    int64_t height = 0;
};

// Dots per millimetre from dots per inch and back.
inline double wndRasterDotsPerMm(double dpi)
{
    return dpi / kRasterMmPerInch;
}
inline double wndRasterDpi(double dotsPerMm)
{
    return dotsPerMm * kRasterMmPerInch;
}
// Whether a resolution can be rendered with: a finite number above 0.
bool wndRasterResolutionOk(double dotsPerMm);
// The size in pixels of a rectangle at the resolution, each side rounded to the nearest integer;
// 0 x 0 for a resolution that cannot be rendered with, a side past kRasterSideMax is that maximum.
ZvRasterSize wndRasterPixels(const CGeRect& rect, double dotsPerMm);
// The dot size the export renders with (1 / resolution); none for a resolution that cannot be
// rendered with, so that nothing ever divides by it.
std::optional<double> wndRasterDotSize(double dotsPerMm);
