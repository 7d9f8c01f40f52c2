// ZvDbImageRef's record in the drawing file, the writer and the reader side by side: the record by
// its id, the rectangle, the angle from version 44, and the display settings from version 100
// (older files store the lower-left corner in place of the centre).
#include "engine/annotations/ann_imageref.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>

bool ZvDbImageRef::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    // A reference without record writes id 0 and reads back as one: its frame only.
    const ZvDbImage* record = Image();
    stream.WriteU64(record ? record->id : 0);
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(width);
    stream.WriteDouble(height);
    stream.WriteDouble(angle);
    stream.WriteU8(border ? 1 : 0);
    stream.WriteU8(reserved);
    stream.WriteU8(squarePixels ? 1 : 0);
    stream.WriteU8(grey ? 1 : 0);
    stream.WriteU8(static_cast<uint8_t>(resizeMode));
    stream.WriteI32(columns);
    stream.WriteI32(rows);
    stream.WriteU8(flipHor ? 1 : 0);
    stream.WriteU8(flipVer ? 1 : 0);
    stream.WriteU8(static_cast<uint8_t>(transparency == kImgRefTranspOldFile ? kImgRefTranspNone : transparency));
    stream.WriteU32(trColor);
    stream.WriteU8(alpha);
    return !stream.Error();
}

bool ZvDbImageRef::Load(CYqStream& stream)
{
    image = nullptr;
    imageId = 0;
    working.reset();
    rotated.reset();
    showsRecord = false;
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    uint64_t recordId = 0;
    if (!stream.ReadId64(recordId))
        return false;
    ZvDbDrawing* drw = GetDrawing();
    if (recordId != 0) {
        ZvDbTableRecord* found = drw ? drw->Images().FindById(recordId) : nullptr;
        if (!found) {
            stream.SetError();
            return false;
        }
        image = static_cast<ZvDbImage*>(found);
        imageId = recordId;
    }
    centre.x = stream.ReadFinite();
    centre.y = stream.ReadFinite();
    width = stream.ReadFinite();
    height = stream.ReadFinite();
    angle = entHasLayout(version, kImgRefAngleVersion) ? stream.ReadFinite() : 0.0;
    border = stream.ReadU8() != 0;
    reserved = stream.ReadU8();
    if (entHasLayout(version, kImgRefSettingsVersion)) {
        squarePixels = stream.ReadU8() != 0;
        grey = stream.ReadU8() != 0;
        resizeMode = stream.ReadU8();
        columns = stream.ReadI32();
        rows = stream.ReadI32();
        flipHor = stream.ReadU8() != 0;
        flipVer = stream.ReadU8() != 0;
        transparency = stream.ReadU8();
        trColor = stream.ReadU32();
        alpha = stream.ReadU8();
    } else {
        squarePixels = true;
        grey = false;
        resizeMode = kImgRefResizeDefault;
        columns = rows = 0;
        flipHor = flipVer = false;
        transparency = kImgRefTranspOldFile;
        trColor = kImgRefDefaultTrColor;
        alpha = kImgRefDefaultAlpha;
    }
    if (stream.Error())
        return false;
    // Sides no setter gives, a filter, mode or pixel size out of range are refused: the pixel size
    // drives the display bitmap's allocation.
    const bool ownSize = columns == 0 && rows == 0;
    if (!(width > 0.0) || !(height > 0.0) || resizeMode > kImgRefResizeLast ||
        (transparency > kImgRefTranspAlpha && transparency != kImgRefTranspOldFile) ||
        (!ownSize && (columns < kImgRefResizeMinSide || rows < kImgRefResizeMinSide ||
                      columns > kImgRefResizeMaxSide || rows > kImgRefResizeMaxSide ||
                      uint64_t{yqDibStride(32, static_cast<uint64_t>(columns))} * static_cast<uint64_t>(rows) >
                          kImgRefResizeMaxBytes))) {
        stream.SetError();
        return false;
    }
    angle = geNormAngle(angle);
    if (!entHasLayout(version, kImgRefSettingsVersion)) {
        // The stored point was the lower-left corner.
        centre.x += width / 2.0 * std::cos(angle) - height / 2.0 * std::sin(angle);
        centre.y += width / 2.0 * std::sin(angle) + height / 2.0 * std::cos(angle);
    }
    Update();
    return !stream.Error();
}
