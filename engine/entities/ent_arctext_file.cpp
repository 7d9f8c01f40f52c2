// ZvDbArcText's record in the drawing file, the writer and the reader side by side, with the older
// layouts: three dropped doubles before version 41 and the elevation before 54.
#include "engine/entities/ent_arctext.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"

#include <cmath>

namespace {

inline constexpr int32_t kATextDroppedDoublesVersion = 41;
inline constexpr int32_t kATextDroppedDoubles = 3;
inline constexpr int32_t kATextOwnElevationVersion = 54;
// The reader's buffer for the string, terminator included.
inline constexpr size_t kATextReadUnits = kATextStringMax + 1;

bool ATextIsCurrent(int32_t version, int32_t from)
{
    // A stream without a version (a memory copy) has the layout this engine writes.
    return version == 0 || version >= from;
}

} // namespace

bool ZvDbArcText::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(radius);
    stream.WriteDouble(angle);
    stream.WriteU8(clockwise ? 1 : 0);
    stream.WriteU64(style ? style->id : 0);
    stream.WriteDouble(height);
    stream.WriteDouble(widthScale);
    stream.WriteDouble(charSpace);
    stream.WriteU8(static_cast<uint8_t>(align));
    stream.WriteString(text);
    return !stream.Error();
}

bool ZvDbArcText::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    if (!ATextIsCurrent(version, kATextDroppedDoublesVersion))
        for (int32_t i = 0; i < kATextDroppedDoubles; ++i)
            stream.ReadDouble();
    centre.x = stream.ReadFinite();
    centre.y = stream.ReadFinite();
    if (!ATextIsCurrent(version, kATextOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    radius = stream.ReadFinite();
    angle = stream.ReadFinite();
    clockwise = stream.ReadU8() != 0;
    // The placement divides by the radius: a record whose radius the setter would refuse is broken.
    if (!(radius > kATextRadiusMin) || !std::isfinite(radius)) {
        radius = 1.0;
        stream.SetError();
        return false;
    }
    uint64_t styleId = 0;
    stream.ReadId64(styleId);
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw && !stream.Error() ? drw->TextStyles().FindById(styleId) : nullptr;
    if (!found) {
        stream.SetError();
        return false;
    }
    style = static_cast<ZvDbTextStyle*>(found);
    height = stream.ReadFinite();
    widthScale = stream.ReadFinite();
    charSpace = stream.ReadFinite();
    align = stream.ReadI8();
    std::u16string read;
    stream.ReadString(read, kATextReadUnits);
    if (stream.Error())
        return false;
    text = Filtered(read);
    Update();
    return !stream.Error();
}
