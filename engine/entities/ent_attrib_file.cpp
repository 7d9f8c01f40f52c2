// ZvDbAttrib's record in the drawing file, the writer and the reader side by side, with the
// older layouts: dropped doubles before version 41 and the elevation before 54.
#include "engine/entities/ent_attrib.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>

namespace {

inline constexpr int32_t kAttDroppedDoublesVersion = 41;
inline constexpr int32_t kAttDroppedDoubles = 3;
inline constexpr int32_t kAttOwnElevationVersion = 54;
// The reader's buffer for each string, terminator included.
inline constexpr size_t kAttReadUnits = kEntTextStoredMax + 1;
inline constexpr uint8_t kAttKnownFlags = kTextBackward | kTextUpsideDown;

bool AttribIsCurrent(int32_t version, int32_t from)
{
    // A stream without a version (a memory copy) has the layout this engine writes.
    return version == 0 || version >= from;
}

} // namespace

bool ZvDbAttrib::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteI16(static_cast<int16_t>(mode));
    stream.WriteU64(style ? style->id : 0);
    stream.WriteDouble(position.x);
    stream.WriteDouble(position.y);
    stream.WriteDouble(height);
    stream.WriteDouble(widthScale);
    stream.WriteDouble(angle);
    stream.WriteDouble(oblique);
    stream.WriteU8(static_cast<uint8_t>(align));
    if (IsFitAligned()) {
        stream.WriteDouble(secondPoint.x);
        stream.WriteDouble(secondPoint.y);
    }
    stream.WriteU8(textFlags);
    stream.WriteString(tag);
    stream.WriteString(prompt);
    stream.WriteString(value);
    return !stream.Error();
}

bool ZvDbAttrib::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    mode = stream.ReadI16();
    uint64_t styleId = 0;
    stream.ReadId64(styleId);
    if (stream.Error())
        return false;
    // A style the drawing does not hold gives the table's first.
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw ? drw->TextStyles().FindById(styleId) : nullptr;
    if (!found && drw)
        found = drw->TextStyles().FirstRecord();
    style = static_cast<ZvDbTextStyle*>(found);
    if (!AttribIsCurrent(version, kAttDroppedDoublesVersion))
        for (int32_t i = 0; i < kAttDroppedDoubles; ++i)
            stream.ReadDouble();
    position.x = stream.ReadFinite();
    position.y = stream.ReadFinite();
    if (!AttribIsCurrent(version, kAttOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    height = widthScale = angle = oblique = 0.0;
    align = 0;
    textFlags = 0;
    height = stream.ReadFinite();
    widthScale = stream.ReadFinite();
    angle = stream.ReadFinite();
    oblique = stream.ReadFinite();
    align = stream.ReadU8();
    if (IsFitAligned()) {
        secondPoint.x = stream.ReadFinite();
        secondPoint.y = stream.ReadFinite();
    }
    textFlags = static_cast<uint8_t>(stream.ReadU8() & kAttKnownFlags);
    std::u16string read;
    stream.ReadString(read, kAttReadUnits);
    StoreTag(read);
    stream.ReadString(read, kAttReadUnits);
    StorePrompt(read);
    stream.ReadString(read, kAttReadUnits);
    if (stream.Error())
        return false;
    // Values that no setter takes make the record a lie; they would spoil layout and extents.
    const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(height) &&
                        std::isfinite(widthScale) && std::isfinite(angle) && std::isfinite(oblique) &&
                        std::isfinite(secondPoint.x) && std::isfinite(secondPoint.y);
    if (!finite) {
        stream.SetError();
        return false;
    }
    angle = geNormAngle(angle);
    StoreValue(read);
    return !stream.Error();
}
