// ZvDbBarcode's record in the drawing file: the writer and the reader side by side. The record
// has one layout for every file version.
#include "engine/entities/ent_barcode.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"

#include <cmath>

namespace {

// Values the setters would refuse make no barcode.
bool BarcodeRecordSane(const CGePoint& centre, double w, double h, double th, double tw, double cs)
{
    // Only the centre and the size need the finite test. The text factors are held between two
    // bounds, and a NaN fails every comparison.
    return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(w) && std::isfinite(h) &&
           w > kBarcSizeMin && h > kBarcSizeMin && th >= kBarcTextHeightMin && th <= kBarcTextHeightMax &&
           tw >= kBarcTextWidthMin && tw <= kBarcTextWidthMax && cs >= 0.0 && cs <= kBarcCharSpaceMax;
}

} // namespace

bool ZvDbBarcode::Save(CYqStream& stream) const
{
    // The order of the writes from here on is the file layout; Load has to read the same fields in
    // the same order and widths.
    if (!SaveCommon(stream))
        return false;
    CGeBarcode::Save(stream);
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(width);
    stream.WriteDouble(height);
    stream.WriteU8(hideText ? 1 : 0);
    // The style is stored by its id, with 0 for a barcode without one. Load looks the id up again
    // and fails the record if the drawing has no such style.
    stream.WriteU64(style ? style->id : 0);
    stream.WriteDouble(textHeight);
    stream.WriteDouble(textWidth);
    stream.WriteDouble(charSpace);
    // Narrowed to one signed byte, which Load takes back with ReadI8.
    stream.WriteI8(static_cast<int8_t>(textAlign));
    return !stream.Error();
}

bool ZvDbBarcode::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    if (!CGeBarcode::Load(stream))
        return false;
    centre.x = stream.ReadFinite();
    centre.y = stream.ReadFinite();
    width = stream.ReadFinite();
    height = stream.ReadFinite();
    hideText = stream.ReadU8() != 0;
    uint64_t styleId = 0;
    stream.ReadId64(styleId);
    // Checked before the lookup, so that an id from a failed read is not searched for.
    if (stream.Error())
        return false;
    ZvDbDrawing* drw = GetDrawing();
    // A barcode outside a drawing has no table to search and fails in the same way as an unknown
    // id.
    ZvDbTableRecord* found = drw ? drw->TextStyles().FindById(styleId) : nullptr;
    if (!found) {
        stream.SetError();
        return false;
    }
    style = static_cast<ZvDbTextStyle*>(found);
    textHeight = stream.ReadFinite();
    textWidth = stream.ReadFinite();
    charSpace = stream.ReadFinite();
    textAlign = stream.ReadI8();
    if (stream.Error())
        return false;
    // The values not read in this function are tested for being finite only, not for their range.
    if (!BarcodeRecordSane(centre, width, height, textHeight, textWidth, charSpace) || !std::isfinite(rotation) ||
        !std::isfinite(quietZone) || !std::isfinite(reduction) || !std::isfinite(wideRatio) ||
        !std::isfinite(guardExtension)) {
        stream.SetError();
        return false;
    }
    // Sets these two flags regardless of what they were before: a barcode is never closed and is
    // always continuous.
    flags = (flags & ~kEntFlagClosed) | kEntFlagContinuous;
    // Runs once every field has been read and checked, and the stream is asked once more
    // afterwards.
    Update();
    return !stream.Error();
}
