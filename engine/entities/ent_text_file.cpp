// ZvDbText's record in the drawing file, the writer and the reader side by side, with the older
// layouts: dropped doubles before version 41, the elevation before 54, no character spacing
// before 35 and no pixel offsets before 140.
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"

#include <array>

namespace {

inline constexpr int32_t kTextDroppedDoublesVersion = 41;
inline constexpr int32_t kTextDroppedDoubles = 3;
inline constexpr int32_t kTextOwnElevationVersion = 54;
inline constexpr int32_t kTextCharSpaceVersion = 35;
inline constexpr int32_t kTextPixelOffsetVersion = 140;
// The reader's buffer for the string, terminator included.
inline constexpr size_t kTextReadUnits = kTextStringMax + 1;
// Load masks the flag byte with this, so a further flag is dropped on reading until it is added
// here.
inline constexpr uint8_t kTextKnownFlags = kTextBackward | kTextUpsideDown;

} // namespace

// Writes only the newest layout, and Load must take the same fields in the same order and under
// the same two conditions. The start point and the laid-out width are not stored, because Update
// derives them again after reading.
bool ZvDbText::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteU64(style ? style->id : 0);
    stream.WriteDouble(position.x);
    stream.WriteDouble(position.y);
    stream.WriteDouble(height);
    stream.WriteDouble(widthScale);
    stream.WriteDouble(angle);
    stream.WriteDouble(oblique);
    stream.WriteDouble(charSpace);
    stream.WriteU8(static_cast<uint8_t>(align));
    // The second point is input for the fitted alignments alone; for the others Layout derives it
    // from the string's measured width.
    if (IsFitAligned()) {
        stream.WriteDouble(secondPoint.x);
        stream.WriteDouble(secondPoint.y);
    }
    stream.WriteU8(textFlags);
    if (IsPixelSized()) {
        stream.WriteI16(static_cast<int16_t>(pixelDx));
        stream.WriteI16(static_cast<int16_t>(pixelDy));
    }
    stream.WriteString(text);
    return !stream.Error();
}

// Reads field by field, so a false return can leave some members already replaced.
bool ZvDbText::Load(CYqStream& stream)
{
    pixelDx = pixelDy = 0;
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    uint64_t styleId = 0;
    stream.ReadId64(styleId);
    ZvDbDrawing* drw = GetDrawing();
    // The style table must hold the record before the text is read: an id without a match marks
    // the stream as failed and ends the load.
    ZvDbTableRecord* found = drw && !stream.Error() ? drw->TextStyles().FindById(styleId) : nullptr;
    if (!found) {
        stream.SetError();
        return false;
    }
    style = static_cast<ZvDbTextStyle*>(found);
    // The old values are read and discarded only to bring the stream to the position that follows
    // them.
    if (!entHasLayout(version, kTextDroppedDoublesVersion))
        for (int32_t i = 0; i < kTextDroppedDoubles; ++i)
            stream.ReadDouble();
    position.x = stream.ReadFinite();
    position.y = stream.ReadFinite();
    if (!entHasLayout(version, kTextOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    // Files before version 35 carry no spacing, so charSpace keeps this zero instead of an earlier
    // value.
    height = widthScale = angle = oblique = charSpace = 0.0;
    height = stream.ReadFinite();
    widthScale = stream.ReadFinite();
    angle = stream.ReadFinite();
    oblique = stream.ReadFinite();
    if (entHasLayout(version, kTextCharSpaceVersion))
        charSpace = stream.ReadFinite();
    // The alignment must be set before the test below, which decides whether two more doubles
    // follow in the stream.
    align = stream.ReadU8();
    if (IsFitAligned()) {
        secondPoint.x = stream.ReadFinite();
        secondPoint.y = stream.ReadFinite();
    }
    textFlags = static_cast<uint8_t>(stream.ReadU8() & kTextKnownFlags);
    // A pixel-sized text from before version 140 keeps the zero offsets set at the start.
    if (IsPixelSized() && entHasLayout(version, kTextPixelOffsetVersion)) {
        pixelDx = stream.ReadI16();
        pixelDy = stream.ReadI16();
    }
    std::u16string read;
    stream.ReadString(read, kTextReadUnits);
    // Tested before the string is taken over, so a failed read leaves the old text in place.
    if (stream.Error())
        return false;
    text = Filtered(read);
    Update();
    return !stream.Error();
}
