// ZvDbCamera's record in the drawing file, the same in every version: the four edges. The
// reader takes them as two corners and orders them.
#include "engine/annotations/ann_camera.h"

#include "engine/base/yqstream.h"

bool ZvDbCamera::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    for (const double v : {frame.left, frame.bottom, frame.right, frame.top})
        stream.WriteDouble(v);
    return !stream.Error();
}

bool ZvDbCamera::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const double x0 = stream.ReadFinite();
    const double y0 = stream.ReadFinite();
    const double x1 = stream.ReadFinite();
    const double y1 = stream.ReadFinite();
    if (stream.Error())
        return false;
    frame = {x0, y0, x1, y1};
    OrderFrame();
    flags &= ~kEntFlagClosed;
    Update();
    return true;
}
