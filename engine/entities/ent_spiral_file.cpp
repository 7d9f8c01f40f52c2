// ZvDbSpiral's record in the drawing file, the same for every file version: centre, radius,
// ratio, angle, turns, a reserved value, the winding direction and the closed flag.
#include "engine/entities/ent_spiral.h"

#include "engine/base/yqstream.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>

bool ZvDbSpiral::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(radius);
    stream.WriteDouble(ratio);
    stream.WriteDouble(angle);
    stream.WriteDouble(turns);
    stream.WriteDouble(0.0);
    stream.WriteU8(clockwise ? 1 : 0);
    stream.WriteU8(closed ? 1 : 0);
    return !stream.Error();
}

bool ZvDbSpiral::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const double x = stream.ReadFinite();
    const double y = stream.ReadFinite();
    const double r = stream.ReadFinite();
    const double q = stream.ReadFinite();
    const double a = stream.ReadFinite();
    const double t = stream.ReadFinite();
    stream.ReadDouble();
    const bool cw = stream.ReadU8() != 0;
    const bool shut = stream.ReadU8() != 0;
    if (stream.Error())
        return false;
    // Values the setters would refuse make no spiral: a huge turn count would make every
    // tabulation endless, and values that are not finite reach integer conversions.
    const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(r) && std::isfinite(q) && std::isfinite(a);
    if (!finite || !(r > 0.0) || !(q >= 0.0) || !(t >= 0.0 && t <= kSpiralMaxTurns)) {
        stream.SetError();
        return false;
    }
    centre = {x, y};
    radius = r;
    ratio = q == 0.0 ? 1.0 : q;
    angle = geNormAngle(a);
    turns = t;
    clockwise = cw;
    closed = shut;
    Update();
    return !stream.Error();
}
