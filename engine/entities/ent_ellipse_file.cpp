// ZvDbEllipse's record in the drawing file: the writer and the reader side by side, with the
// layouts of the older file versions that the reader still takes.
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>

namespace {

// Before this version the record starts with three values that are read and dropped.
inline constexpr int32_t kEllLeadingValuesVersion = 41;
inline constexpr int32_t kEllLeadingValues = 3;
// Before this version the record carries its own elevation after the centre.
inline constexpr int32_t kEllOwnElevationVersion = 54;

} // namespace

bool ZvDbEllipse::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(radius1);
    stream.WriteDouble(radius2);
    stream.WriteDouble(rotation);
    stream.WriteDouble(startAngle);
    stream.WriteDouble(sweep);
    stream.WriteU8(closed != 0 ? 1 : 0);
    return !stream.Error();
}

bool ZvDbEllipse::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    if (!entHasLayout(version, kEllLeadingValuesVersion))
        for (int32_t i = 0; i < kEllLeadingValues; ++i)
            stream.ReadDouble();
    const double x = stream.ReadFinite();
    const double y = stream.ReadFinite();
    if (!entHasLayout(version, kEllOwnElevationVersion)) {
        const double z = stream.ReadFinite();
        if (!stream.Error())
            StoreElevation(z);
    }
    const double a = stream.ReadDouble();
    const double b = stream.ReadDouble();
    const double rot = stream.ReadDouble();
    const double start = stream.ReadDouble();
    const double s = stream.ReadDouble();
    const uint8_t sector = stream.ReadU8();
    if (stream.Error())
        return false;
    centre = {x, y};
    // Radii the ellipse cannot take give the unit circle's: each positive and finite, and their
    // ratio a number too, or the points along the outline would be none.
    const bool radiiTaken =
        a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b) && std::isfinite(a / b) && std::isfinite(b / a);
    radius1 = radiiTaken ? a : 1.0;
    radius2 = radiiTaken ? b : 1.0;
    rotation = std::isfinite(rot) ? geNormAngle(rot) : 0.0;
    startAngle = std::isfinite(start) ? geNormAngle(start) : 0.0;
    sweep = 0.0;
    SetSweep(std::isfinite(s) ? s : 0.0);
    closed = sector != 0 ? 1 : 0;
    SyncClosedFlag();
    Update();
    return !stream.Error();
}
