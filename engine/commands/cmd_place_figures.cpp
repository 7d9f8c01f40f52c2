// The placing commands' arithmetic.
#include "engine/commands/cmd_place_figures.h"

#include "engine/database/db_factory_codes.h"

#include <algorithm>
#include <cmath>

namespace {

// Stateless arithmetic that turns picked distances, pixel counts and rectangles into scales, sizes
// and resolutions. The functions that divide check their divisors first and return nullopt instead
// of an infinite or undefined figure. This test is their common guard: zero, negative, infinite
// and NaN values all fail it.
bool CmdPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

double cmdInsertUnitLength(const CGeRect& extents)
{
    return std::max(std::fabs(extents.right - extents.left), std::fabs(extents.top - extents.bottom));
}

std::optional<double> cmdInsertScale(double distance, double unit)
{
    // Only the unit has to be above 0. A distance of 0 passes and gives scale 0; distance 50 over
    // unit 200 gives 0.25.
    if (!CmdPositive(unit) || !std::isfinite(distance))
        return std::nullopt;
    return distance / unit;
}

std::optional<CmdImageSize> cmdImageSize(int32_t w, int32_t h, double dpi)
{
    if (w <= 0 || h <= 0 || !CmdPositive(dpi))
        return std::nullopt;
    return CmdImageSize{w / dpi * kCmdMmPerInch, h / dpi * kCmdMmPerInch};
}

std::optional<CmdImageFit> cmdImageDragFit(int32_t w, int32_t h, double dx, double dy)
{
    // The frame may be dragged in any direction, so only the lengths count.
    dx = std::fabs(dx);
    dy = std::fabs(dy);
    if (w <= 0 || h <= 0 || !CmdPositive(dx) || !CmdPositive(dy))
        return std::nullopt;
    // dx / dy > w / h without a division.
    if (dx * h > dy * w)
        return CmdImageFit{w / dx * kCmdMmPerInch, true};
    // Equal ratios also end here, where both formulas agree. The image covers the frame rather
    // than fitting inside it: 600 x 300 pixels dragged over 100 x 100 gives 300 / 100 x 25.4 =
    // 76.2 dpi, so the height is 100 and the width 200.
    return CmdImageFit{h / dy * kCmdMmPerInch, false};
}

std::optional<double> cmdImageTypedDpi(int32_t w, int32_t h, bool byWidth, double size)
{
    if (w <= 0 || h <= 0 || !CmdPositive(size))
        return std::nullopt;
    // The inverse of cmdImageSize: 600 pixels typed as 50.8 wide give 300 dpi.
    return (byWidth ? w : h) / size * kCmdMmPerInch;
}

std::optional<double> cmdViewportScale(const CGeRect& model, const CGeRect& paper)
{
    const double paperWidth = std::fabs(paper.right - paper.left);
    const double paperHeight = std::fabs(paper.top - paper.bottom);
    if (!CmdPositive(paperWidth) || !CmdPositive(paperHeight))
        return std::nullopt;
    // The larger ratio makes both sides fit: a 400 x 100 model on 200 x 100 paper has ratios 2 and
    // 1, so the result is 2 x 1.02 = 2.04.
    const double ratio = std::max(std::fabs(model.right - model.left) / paperWidth,
                                  std::fabs(model.top - model.bottom) / paperHeight);
    if (!std::isfinite(ratio))
        return std::nullopt;
    return ratio * kCmdViewportMargin;
}

std::optional<CmdTwoPointFit> cmdTwoPointFit(const CGePoint& source1, const CGePoint& source2,
                                             const CGePoint& target1, const CGePoint& target2)
{
    const double sourceLength = std::hypot(source2.x - source1.x, source2.y - source1.y);
    const double targetLength = std::hypot(target2.x - target1.x, target2.y - target1.y);
    if (!CmdPositive(sourceLength) || !CmdPositive(targetLength))
        return std::nullopt;
    CmdTwoPointFit fit;
    fit.move = {target1.x - source1.x, target1.y - source1.y};
    fit.scale = targetLength / sourceLength;
    // The difference is not brought into one turn: from 170 to -170 degrees it is -340, the same
    // rotation as +20.
    fit.angle = std::atan2(target2.y - target1.y, target2.x - target1.x) -
                std::atan2(source2.y - source1.y, source2.x - source1.x);
    // The angle needs no test, since finite lengths mean that atan2 received finite differences.
    if (!std::isfinite(fit.move.x) || !std::isfinite(fit.move.y) || !std::isfinite(fit.scale))
        return std::nullopt;
    return fit;
}

bool cmdMarkerTakesType(uint16_t type)
{
    // The range test relies on the type codes from line to arc being contiguous; a code added
    // between them would be accepted too.
    return (type >= kEntTypeLine && type <= kEntTypeArc) || type == kEntTypeEllipse || type == kEntTypeRect;
}
