// The dimension and leader commands' figures.
#include "engine/commands/cmd_dim_figures.h"

#include <cmath>
#include <numbers>

// Turns picks into dimension and leader figures by arithmetic on the values passed in, with no
// state kept between calls. A caller hands in its current angle or axis and stores what comes
// back, so a cursor that settles nothing leaves the earlier choice standing. Reaches are in the
// units of the points, so a pixel limit has to be converted first.
bool cmdDimClickTooClose(const CGePoint& click, const CGePoint& point, double reach)
{
    return std::fabs(click.x - point.x) <= reach && std::fabs(click.y - point.y) <= reach;
}

namespace {

bool cmdDimBetween(double v, double a, double b)
{
    return v >= std::fmin(a, b) && v <= std::fmax(a, b);
}

} // namespace

double cmdDimLinAngle(const CGePoint& p1, const CGePoint& p2, const CGePoint& cursor, double current)
{
    constexpr double kVertical = std::numbers::pi / 2.0;
    // The exact comparison works because the two values this function chooses itself are 0 and
    // this same constant.
    if (current != 0.0 && current != kVertical)
        return current;
    if (p1.x == p2.x)
        return kVertical;
    if (p1.y == p2.y)
        return 0.0;
    // Between (0, 0) and (10, 5) a cursor at (4, 9) gives 0 and one at (12, 3) gives pi/2.
    const bool inX = cmdDimBetween(cursor.x, p1.x, p2.x);
    const bool inY = cmdDimBetween(cursor.y, p1.y, p2.y);
    if (inX && !inY)
        return 0.0;
    if (inY && !inX)
        return kVertical;
    return current;
}

bool cmdDimOrdMeasuresX(const CGePoint& def, const CGePoint& cursor, double reach, bool current)
{
    if (std::fabs(cursor.x - def.x) <= reach)
        return true;
    if (std::fabs(cursor.y - def.y) <= reach)
        return false;
    return current;
}

CGePoint cmdRadiusPointToward(const CGePoint& centre, double radius, const CGePoint& click)
{
    const double dx = click.x - centre.x;
    const double dy = click.y - centre.y;
    const double angle = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

CmdLeaderBand cmdLeaderBand(const CGePoint& textPoint, const CGePoint& arrowTip, double arrowSize)
{
    CmdLeaderBand band;
    const double dx = arrowTip.x - textPoint.x;
    const double dy = arrowTip.y - textPoint.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0))
        return band;
    band.shaftStart = textPoint;
    // Negated so that a size that is not a number also ends as the plain line.
    if (!(arrowSize <= length)) {
        band.kind = CmdLeaderBand::Kind::Line;
        band.shaftEnd = arrowTip;
        return band;
    }
    band.kind = CmdLeaderBand::Kind::Arrow;
    const double ux = dx / length;
    const double uy = dy / length;
    const CGePoint base{arrowTip.x - ux * arrowSize, arrowTip.y - uy * arrowSize};
    const double half = kCmdLeaderBaseHalf * arrowSize;
    band.shaftEnd = base;
    // Text at (0, 0), tip at (10, 0) and size 3 put the base at (7, 0) and its corners at (7,
    // 0.5001) and (7, -0.5001).
    band.triangle = {arrowTip, CGePoint{base.x - uy * half, base.y + ux * half},
                     CGePoint{base.x + uy * half, base.y - ux * half}};
    return band;
}

