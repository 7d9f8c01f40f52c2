// ZvDbCircle's record in the drawing file: the writer and the reader side by side, with the
// layouts of the older file versions that the reader still takes.
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"

#include <cmath>

namespace {

// Before this version the record starts with three values that are no longer used.
inline constexpr int32_t kCircleDroppedRealsBefore = 41;
// Before this version the record carries the elevation of the old format after the centre.
inline constexpr int32_t kCircleOwnElevationBefore = 54;
// The start angle and the direction from this version on.
inline constexpr int32_t kCircleStartFirst = 100;
inline constexpr int kCircleDroppedReals = 3;

} // namespace

bool ZvDbCircle::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(radius);
    stream.WriteDouble(startAngle);
    stream.WriteU8(clockwise ? 1 : 0);
    return !stream.Error();
}

bool ZvDbCircle::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    if (!entHasLayout(version, kCircleDroppedRealsBefore))
        for (int i = 0; i < kCircleDroppedReals; ++i)
            stream.ReadDouble();
    centre.x = stream.ReadFinite();
    centre.y = stream.ReadFinite();
    if (!entHasLayout(version, kCircleOwnElevationBefore))
        StoreElevation(stream.ReadFinite());
    // A radius that is no positive number leaves the one the circle has.
    const double storedRadius = stream.ReadDouble();
    if (std::isfinite(storedRadius) && storedRadius > 0.0)
        radius = storedRadius;
    startAngle = 0.0;
    clockwise = false;
    if (entHasLayout(version, kCircleStartFirst)) {
        const double storedStart = stream.ReadDouble();
        // Kept as stored; only a value that is no number at all starts at 0.
        startAngle = std::isfinite(storedStart) ? storedStart : 0.0;
        clockwise = stream.ReadU8() != 0;
    }
    if (stream.Error())
        return false;
    flags |= kEntFlagClosed;
    Update();
    return !stream.Error();
}
