// ZvDbXline's record in the drawing file, the writer and the reader side by side: an angle from
// version 54 on, a direction vector and the elevation before it, the ray flag from version 38.
#include "engine/entities/ent_xline.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/geometry/ge_angle.h"

namespace {

inline constexpr int32_t kXlineAngleVersion = 54;
inline constexpr int32_t kXlineRayVersion = 38;

} // namespace

bool ZvDbXline::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(base.x);
    stream.WriteDouble(base.y);
    stream.WriteDouble(angle);
    stream.WriteU8(ray);
    return !stream.Error();
}

bool ZvDbXline::Load(CYqStream& stream)
{
    ray = 0;
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    base.x = stream.ReadFinite();
    base.y = stream.ReadFinite();
    if (entHasLayout(version, kXlineAngleVersion)) {
        angle = stream.ReadFinite();
    } else {
        StoreElevation(stream.ReadFinite());
        const double dx = stream.ReadFinite();
        const double dy = stream.ReadFinite();
        stream.ReadDouble();
        angle = geVectorAngle({dx, dy});
    }
    if (version == 0 || version >= kXlineRayVersion)
        ray = stream.ReadU8() != 0 ? 1 : 0;
    if (stream.Error())
        return false;
    // An angle outside [0, 2 pi), which the setters never store, is brought into it.
    angle = geNormAngle(angle);
    Update();
    return true;
}
