// The angular dimension's record: style id, flags, the points of its mode, the arc point, the text
// position, the elevation of files before version 54 and the override; files before version 53
// hold the older layout of four points, a direction byte and the arc's radius.
#include "engine/annotations/ann_dimang.h"

#include "engine/base/yqstream.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Files below this version hold the layout LoadOldLayout reads, and files below the next constant
// carry an elevation after the text position. Save writes neither, so its record suits version 54
// and later.
inline constexpr int32_t kDimAngLayoutVersion = 53;
inline constexpr int32_t kDimAngOwnElevationVersion = 54;

void AngWritePoint(CYqStream& stream, const CGePoint& p)
{
    stream.WriteDouble(p.x);
    stream.WriteDouble(p.y);
}

CGePoint AngReadPoint(CYqStream& stream)
{
    CGePoint p;
    p.x = stream.ReadFinite();
    p.y = stream.ReadFinite();
    return p;
}

} // namespace

bool ZvDbDimAng::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    SaveHead(stream);
    // The field order here must stay the same as in Load, which picks its branch by TwoLines()
    // right after LoadHead. The two-line record leaves out the centre, and the three-point record
    // leaves out the last two definition points.
    if (TwoLines()) {
        for (const CGePoint& p : g.dp)
            AngWritePoint(stream, p);
    } else {
        AngWritePoint(stream, g.centre);
        AngWritePoint(stream, g.dp[0]);
        AngWritePoint(stream, g.dp[1]);
    }
    AngWritePoint(stream, g.arcPoint);
    stream.WriteDouble(g.textPos);
    SaveOverride(stream);
    return !stream.Error();
}

void ZvDbDimAng::LoadOldLayout(CYqStream& stream)
{
    std::array<CGePoint, 4> p{};
    for (CGePoint& q : p)
        q = AngReadPoint(stream);
    const bool reversed = stream.ReadU8() != 0;
    const double r = stream.ReadFinite();
    // Two reals that are not kept; they are read so that the stream stands at the text position
    // when Load goes on.
    stream.ReadFinite();
    stream.ReadFinite();
    if (stream.Error())
        return;
    if (TwoLines()) {
        // The file holds each line as a neighbouring pair, p[0] with p[1] and p[2] with p[3]. In
        // memory a line runs from dp[0] to dp[2] or from dp[1] to dp[3].
        g.dp = {p[1], p[3], p[0], p[2]};
        double t = 0.0;
        // t is the position along the first line: from (0, 0) to (4, 0), t = 0.5 gives the centre
        // (2, 0). Lines that do not meet leave the centre as Load reset it.
        if (geLineParam(CGeLine{g.dp[0], g.dp[2]}, CGeLine{g.dp[1], g.dp[3]}, t) == kGeLinesMeet && std::isfinite(t))
            g.centre = {g.dp[0].x + t * (g.dp[2].x - g.dp[0].x), g.dp[0].y + t * (g.dp[2].y - g.dp[0].y)};
        g.arcPoint = {g.centre.x + r, g.centre.y};
        return;
    }
    g.centre = p[0];
    g.dp[0] = p[1];
    g.dp[1] = p[3];
    const double a1 = geAngle(g.centre, g.dp[0]);
    const double a2 = geAngle(g.centre, g.dp[1]);
    // The arc point goes to the middle of the sweep. With a1 = 0 and a2 = 90 degrees it lies at
    // 45; reversed, the sweep starts at 90, runs over 270 and puts it at 225.
    const double from = reversed ? a2 : a1;
    const double sweep = geNormAngle((reversed ? a1 : a2) - from);
    gePolarPoint(g.centre, from + sweep / 2.0, r, g.arcPoint);
}

bool ZvDbDimAng::Load(CYqStream& stream)
{
    // Neither mode reads all the points, so the reset keeps values of an earlier load from
    // surviving in the others.
    g = Given{};
    if (!LoadCommon(stream) || !LoadHead(stream))
        return false;
    if (!entHasLayout(stream.FileVersion(), kDimAngLayoutVersion)) {
        LoadOldLayout(stream);
    } else if (TwoLines()) {
        for (CGePoint& p : g.dp)
            p = AngReadPoint(stream);
        g.arcPoint = AngReadPoint(stream);
    } else {
        g.centre = AngReadPoint(stream);
        g.dp[0] = AngReadPoint(stream);
        g.dp[1] = AngReadPoint(stream);
        g.arcPoint = AngReadPoint(stream);
    }
    g.textPos = stream.ReadFinite();
    if (!entHasLayout(stream.FileVersion(), kDimAngOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    if (stream.Error() || !LoadOverride(stream))
        return false;
    return FinishLoad(stream);
}
