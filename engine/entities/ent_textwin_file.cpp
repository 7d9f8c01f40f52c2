// ZvDbTextWin's record in the drawing file, the writer and the reader side by side, with the
// older layouts: the elevation before version 54 and no pixel offsets before 140.
#include "engine/entities/ent_textwin.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_shared.h"

namespace {

inline constexpr int32_t kTextWinOwnElevationVersion = 54;
inline constexpr int32_t kTextWinPixelOffsetVersion = 140;
// The reader's buffer for the string, terminator included.
inline constexpr size_t kTextWinReadUnits = kEntTextStoredMax + 1;

bool TextWinIsCurrent(int32_t version, int32_t from)
{
    // A stream without a version (a memory copy) has the layout this engine writes.
    return version == 0 || version >= from;
}

} // namespace

bool ZvDbTextWin::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteU64(style ? style->id : 0);
    stream.WriteDouble(position.x);
    stream.WriteDouble(position.y);
    stream.WriteDouble(height);
    stream.WriteDouble(widthScale);
    stream.WriteDouble(angle);
    stream.WriteU8(static_cast<uint8_t>(align));
    if (IsPixelSized()) {
        stream.WriteI16(static_cast<int16_t>(pixelDx));
        stream.WriteI16(static_cast<int16_t>(pixelDy));
    }
    stream.WriteString(text);
    return !stream.Error();
}

bool ZvDbTextWin::Load(CYqStream& stream)
{
    pixelDx = pixelDy = 0;
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    uint64_t styleId = 0;
    stream.ReadId64(styleId);
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw && !stream.Error() ? drw->TextStyles().FindById(styleId) : nullptr;
    if (!found) {
        stream.SetError();
        return false;
    }
    style = static_cast<ZvDbTextStyle*>(found);
    position.x = stream.ReadFinite();
    position.y = stream.ReadFinite();
    if (!TextWinIsCurrent(version, kTextWinOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    height = stream.ReadFinite();
    widthScale = stream.ReadFinite();
    angle = stream.ReadFinite();
    align = stream.ReadU8();
    if (IsPixelSized() && TextWinIsCurrent(version, kTextWinPixelOffsetVersion)) {
        pixelDx = stream.ReadI16();
        pixelDy = stream.ReadI16();
    }
    std::u16string read;
    stream.ReadString(read, kTextWinReadUnits);
    if (stream.Error())
        return false;
    StoreText(read);
    return true;
}
