// The raster export's arithmetic: resolution checks and pixel sizes.
#include "engine/window/wnd_raster_params.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns lengths and a resolution into pixel counts and a dot size, with wndRasterResolutionOk as
// the test both calculations pass first.
int64_t Side(double length, double dotsPerMm)
{
    const double pixels = std::round(std::fabs(length) * dotsPerMm);
    // Neither NaN nor infinity may reach the integer cast, whose result would be undefined.
    if (!std::isfinite(pixels))
        return std::isnan(pixels) ? 0 : kRasterSideMax;
    return static_cast<int64_t>(std::min(pixels, static_cast<double>(kRasterSideMax)));
}

} // namespace

bool wndRasterResolutionOk(double dotsPerMm)
{
    return std::isfinite(dotsPerMm) && dotsPerMm > 0.0;
}

ZvRasterSize wndRasterPixels(const CGeRect& rect, double dotsPerMm)
{
    if (!wndRasterResolutionOk(dotsPerMm))
        return {};
    return {Side(rect.right - rect.left, dotsPerMm), Side(rect.top - rect.bottom, dotsPerMm)};
}

std::optional<double> wndRasterDotSize(double dotsPerMm)
{
    if (!wndRasterResolutionOk(dotsPerMm))
        return std::nullopt;
    const double size = 1.0 / dotsPerMm;
    // A tiny resolution such as 1e-310 passes the check, yet its reciprocal overflows to infinity.
    return std::isfinite(size) && size > 0.0 ? std::optional<double>(size) : std::nullopt;
}
