// ZvDbECW's record in the drawing file, the same in every version: the file name, the rectangle
// and the border switch. Reading opens the file again, whose georeference replaces the stored
// rectangle; a file that does not open leaves the stored one.
#include "engine/annotations/ann_ecw.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_image.h"

bool ZvDbECW::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteString(fileName);
    for (const double v : {left, bottom, width, height})
        stream.WriteDouble(v);
    stream.WriteU8(border ? 1 : 0);
    return !stream.Error();
}

bool ZvDbECW::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    std::u16string name;
    // The same bound as the image records' paths.
    stream.ReadString(name, kImageFileNameMax + 1);
    const double x = stream.ReadFinite();
    const double y = stream.ReadFinite();
    const double w = stream.ReadFinite();
    const double h = stream.ReadFinite();
    const uint8_t frame = stream.ReadU8();
    // A rectangle of no size is none an image was ever placed in.
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(x + w) || !std::isfinite(y + h))
        stream.SetError();
    if (stream.Error())
        return false;
    CloseView();
    info = {};
    fileName.clear();
    left = x;
    bottom = y;
    width = w;
    height = h;
    border = frame != 0;
    if (!OpenFile(nullptr, name))
        fileName = std::move(name);
    flags &= ~kEntFlagClosed;
    Update();
    return true;
}
