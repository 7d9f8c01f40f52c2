// ZvDbPtArray's record in the drawing file, the same in every version: the path, the marks, the
// three limits and the extents. The points themselves are never stored.
#include "engine/annotations/ann_ptarray.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_image.h"

#include <algorithm>

bool ZvDbPtArray::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteString(path);
    stream.WriteDouble(markSize);
    stream.WriteI16(static_cast<int16_t>(markKind));
    for (const double v : {textViewLimit, viewLimit10, viewLimit100, stored.left, stored.bottom, stored.right,
                           stored.top})
        stream.WriteDouble(v);
    return !stream.Error();
}

bool ZvDbPtArray::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    std::u16string file;
    // The same bound as the image records' paths.
    stream.ReadString(file, kImageFileNameMax + 1);
    const double size = stream.ReadFinite();
    const int16_t mode = stream.ReadI16();
    const double text = stream.ReadFinite();
    const double v10 = stream.ReadFinite();
    const double v100 = stream.ReadFinite();
    const double x0 = stream.ReadFinite();
    const double y0 = stream.ReadFinite();
    const double x1 = stream.ReadFinite();
    const double y1 = stream.ReadFinite();
    // Limits the setters would refuse make no points array.
    if (text < 0.0 || v10 < 0.0 || v100 < 0.0)
        stream.SetError();
    if (stream.Error())
        return false;
    path = std::move(file);
    markSize = size;
    markKind = mode;
    textViewLimit = text;
    viewLimit10 = v10;
    viewLimit100 = v100;
    stored = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    loaded = false;
    Update();
    return true;
}
