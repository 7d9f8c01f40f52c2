// ZvDbPoint's record in the drawing file, the writer and the reader side by side: the present
// layout (styled or with its own mode and size) and the two older layouts, whose points keep
// no style, their default mode and size and no label.
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_tables.h"

namespace {

// From this version the present layout; before the first, the oldest one.
inline constexpr int32_t kPointStyledVersion = 74;
inline constexpr int32_t kPointPlainVersion = 41;
// Before this version the record holds a z that becomes the elevation.
inline constexpr int32_t kPointOwnElevationVersion = 54;
// The entity flag of the middle layout that says a size and a mode follow (both dropped).
inline constexpr uint32_t kPointOldMarkFlag = 0x01000000;
// The oldest layout's dropped doubles.
inline constexpr int kPointOldDoubles = 4;

} // namespace

bool ZvDbPoint::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(x);
    stream.WriteDouble(y);
    stream.WriteU64(style ? style->id : 0);
    if (style) {
        stream.WriteDouble(blockAngle);
        stream.WriteDouble(textDx);
        stream.WriteDouble(textDy);
        stream.WriteDouble(textAngle);
        stream.WriteString(text);
    } else {
        stream.WriteDouble(pointSize);
        stream.WriteU16(static_cast<uint16_t>(pointMode));
    }
    return !stream.Error();
}

bool ZvDbPoint::Load(CYqStream& stream)
{
    style = nullptr;
    blockAngle = textAngle = 0.0;
    textDx = textDy = 1.0;
    text.clear();
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    if (entHasLayout(version, kPointStyledVersion)) {
        x = stream.ReadFinite();
        y = stream.ReadFinite();
        uint64_t styleId = 0;
        stream.ReadId64(styleId);
        if (styleId != 0) {
            blockAngle = stream.ReadFinite();
            textDx = stream.ReadFinite();
            textDy = stream.ReadFinite();
            textAngle = stream.ReadFinite();
            stream.ReadString(text, kPointTextMax + 1);
            if (stream.Error())
                return false;
            // A style the drawing does not hold gives its first point style.
            if (ZvDbDrawing* drw = GetDrawing()) {
                ZvDbTableRecord* found = drw->PntStyles().FindById(styleId);
                if (!found)
                    found = drw->PntStyles().FirstRecord();
                style = static_cast<ZvDbPntStyle*>(found);
            }
        } else {
            pointSize = stream.ReadFinite();
            pointMode = stream.ReadU16();
        }
        return !stream.Error();
    }
    if (version < kPointPlainVersion) {
        uint64_t dropped = 0;
        stream.ReadId64(dropped);
    }
    x = stream.ReadFinite();
    y = stream.ReadFinite();
    if (version < kPointOwnElevationVersion)
        StoreElevation(stream.ReadFinite());
    if (version < kPointPlainVersion) {
        for (int i = 0; i < kPointOldDoubles; ++i)
            stream.ReadDouble();
        std::u16string droppedText;
        stream.ReadString(droppedText, kPointTextMax + 1);
    } else if (flags & kPointOldMarkFlag) {
        stream.ReadDouble();
        stream.ReadU16();
    }
    return !stream.Error();
}
