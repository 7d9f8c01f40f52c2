// ZvDbMText's record in the drawing file, the writer and the reader side by side, with the older
// layouts: dropped doubles before version 41, the elevation before 54, no width factor or oblique
// angle before 55.
#include "engine/entities/ent_mtext.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"

#include <cmath>

namespace {

// These versions are handed to entHasLayout, which tells Load whether the file already has the
// layout that began with them.
inline constexpr int32_t kMTextDroppedDoublesVersion = 41;
inline constexpr int32_t kMTextDroppedDoubles = 3;
inline constexpr int32_t kMTextOwnElevationVersion = 54;
inline constexpr int32_t kMTextWidthVersion = 55;
inline constexpr size_t kMTextReadUnits = kMTextStringMax + 1;

} // namespace

// The order and width of the fields are the file format: a change here needs the same change in
// Load, under a new version. The single writes are not checked; the stream's error state is asked
// once at the end.
bool ZvDbMText::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteU64(style ? style->id : 0);
    stream.WriteDouble(position.x);
    stream.WriteDouble(position.y);
    stream.WriteDouble(height);
    stream.WriteDouble(angle);
    stream.WriteU8(static_cast<uint8_t>(align));
    stream.WriteU8(mirror ? 1 : 0);
    stream.WriteDouble(wrapWidth);
    stream.WriteDouble(lineSpace);
    stream.WriteDouble(charSpace);
    stream.WriteDouble(widthScale);
    stream.WriteDouble(oblique);
    stream.WriteString(text);
    return !stream.Error();
}

bool ZvDbMText::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    uint64_t styleId = 0;
    stream.ReadId64(styleId);
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw && !stream.Error() ? drw->TextStyles().FindById(styleId) : nullptr;
    // A style that cannot be found fails the whole record, because Layout needs one to produce
    // characters.
    if (!found) {
        stream.SetError();
        return false;
    }
    style = static_cast<ZvDbTextStyle*>(found);
    // The dropped values still have to be read, or the fields after them would be taken from the
    // wrong place.
    if (!entHasLayout(version, kMTextDroppedDoublesVersion))
        for (int32_t i = 0; i < kMTextDroppedDoubles; ++i)
            stream.ReadDouble();
    position.x = stream.ReadFinite();
    position.y = stream.ReadFinite();
    if (!entHasLayout(version, kMTextOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    height = stream.ReadFinite();
    angle = stream.ReadFinite();
    // An alignment the block does not know reads as the first.
    if (!ZvMText::SetAlign(stream.ReadU8()))
        align = 0;
    mirror = stream.ReadU8() != 0;
    wrapWidth = stream.ReadFinite();
    lineSpace = stream.ReadFinite();
    charSpace = stream.ReadFinite();
    // Older files get width 1 and no slant of their own; BaseOblique then takes the slant from the
    // style.
    widthScale = 1.0;
    oblique = 0.0;
    if (entHasLayout(version, kMTextWidthVersion)) {
        widthScale = stream.ReadFinite();
        oblique = stream.ReadFinite();
    }
    // The file holds the angle alone. The factors must be ready before Update, which places the
    // characters to measure them.
    cosA = std::cos(angle);
    sinA = std::sin(angle);
    std::u16string read;
    stream.ReadString(read, kMTextReadUnits);
    if (stream.Error())
        return false;
    // Goes through SetText so that its length limit and its filter hold for text from a file too.
    // Update then lays it out with the properties already read.
    ZvMText::SetText(read);
    Update();
    return !stream.Error();
}
