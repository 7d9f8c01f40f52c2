// ZvDbArc's record in the drawing file: the writer and the reader side by side, with the layouts
// of the older file versions that the reader still takes.
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>

namespace {

// Before this version the record starts with three values that are no longer used.
inline constexpr int32_t kArcDroppedRealsBefore = 41;
// Before this version the record carries the elevation of the old format after the centre.
inline constexpr int32_t kArcOwnElevationBefore = 54;
// The sector byte from this version on.
inline constexpr int32_t kArcSectorFirst = 39;
inline constexpr int kArcDroppedReals = 3;
// The radius an unusable stored radius gives way to.
inline constexpr double kArcLoadDefaultRadius = 1.0;

} // namespace

bool ZvDbArc::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(radius);
    stream.WriteDouble(startAngle);
    stream.WriteDouble(sweep);
    stream.WriteU8(sector ? 1 : 0);
    return !stream.Error();
}

bool ZvDbArc::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    if (!entHasLayout(version, kArcDroppedRealsBefore))
        for (int i = 0; i < kArcDroppedReals; ++i)
            stream.ReadDouble();
    centre.x = stream.ReadFinite();
    centre.y = stream.ReadFinite();
    if (!entHasLayout(version, kArcOwnElevationBefore))
        StoreElevation(stream.ReadFinite());
    const double storedRadius = stream.ReadDouble();
    // A radius that is no positive number would give the arc no extents and no hits.
    radius = std::isfinite(storedRadius) && storedRadius > 0.0 ? storedRadius : kArcLoadDefaultRadius;
    const double storedStart = stream.ReadDouble();
    startAngle = std::isfinite(storedStart) ? geNormAngle(storedStart) : 0.0;
    SetSweep(stream.ReadDouble());
    sector = 0;
    if (entHasLayout(version, kArcSectorFirst))
        sector = stream.ReadU8() != 0 ? 1 : 0;
    if (stream.Error())
        return false;
    if (sector)
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
    Update();
    return !stream.Error();
}
