// The records of the rotated and aligned dimensions in the drawing file: style id, flags, the three
// points, the elevation of files before version 54, the rotated kind's angle, and the override.
#include "engine/annotations/ann_dimlin.h"

#include "engine/base/yqstream.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"

namespace {

// Before this version a dimension record carries its elevation after the points.
inline constexpr int32_t kDimOwnElevationVersion = 54;

} // namespace

void ZvDbDimLin::SavePoints(CYqStream& stream, bool withAngle) const
{
    for (const CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp}) {
        stream.WriteDouble(p->x);
        stream.WriteDouble(p->y);
    }
    if (withAngle)
        stream.WriteDouble(geom.angle);
}

bool ZvDbDimLin::LoadPoints(CYqStream& stream, bool withAngle)
{
    for (CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp}) {
        p->x = stream.ReadFinite();
        p->y = stream.ReadFinite();
    }
    if (!entHasLayout(stream.FileVersion(), kDimOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    if (withAngle)
        geom.angle = geNormAngle(stream.ReadFinite());
    return !stream.Error();
}

bool ZvDbDimLin::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    SaveHead(stream);
    SavePoints(stream, true);
    SaveOverride(stream);
    return !stream.Error();
}

bool ZvDbDimLin::Load(CYqStream& stream)
{
    if (!LoadCommon(stream) || !LoadHead(stream) || !LoadPoints(stream, true) || !LoadOverride(stream))
        return false;
    return FinishLoad(stream);
}

bool ZvDbDimAli::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    SaveHead(stream);
    SavePoints(stream, false);
    SaveOverride(stream);
    return !stream.Error();
}

bool ZvDbDimAli::Load(CYqStream& stream)
{
    if (!LoadCommon(stream) || !LoadHead(stream) || !LoadPoints(stream, false) || !LoadOverride(stream))
        return false;
    return FinishLoad(stream);
}
