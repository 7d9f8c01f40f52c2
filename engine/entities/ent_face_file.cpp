// ZvDbFace's record in the drawing file, the same for every version: the edge flags and the four
// corners. A face whose fourth corner lies exactly on its third has three corners.
#include "engine/entities/ent_face.h"

#include "engine/base/yqstream.h"

#include <cmath>

bool ZvDbFace::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteU8(edgeFlags);
    for (const ZvFaceCorner& c : corners) {
        stream.WriteDouble(c.x);
        stream.WriteDouble(c.y);
        stream.WriteDouble(c.z);
    }
    return !stream.Error();
}

bool ZvDbFace::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const uint8_t edges = stream.ReadU8();
    std::array<ZvFaceCorner, 4> read{};
    bool finite = true;
    for (ZvFaceCorner& c : read) {
        c.x = stream.ReadFinite();
        c.y = stream.ReadFinite();
        c.z = stream.ReadFinite();
        finite = finite && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
    }
    if (stream.Error())
        return false;
    // A corner that is no number would make the corner count a matter of chance.
    if (!finite) {
        stream.SetError();
        return false;
    }
    edgeFlags = edges;
    corners = read;
    cornerCount = corners[3] == corners[2] ? 3 : 4;
    return true;
}
