// The setters of the common entity values and the one path through which each of them reports a
// change to the drawing.
#include "engine/database/db_entity.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_kinds.h"

#include <cmath>

namespace {
// A missing record becomes id 0, so the setters can still report a change on an entity that had no
// layer, linetype or filling before.
uint64_t RecordId(const ZvDbTableRecord* record)
{
    return record ? record->id : 0;
}

// Walks the table from its first record and stops at the first match. The null returned for an
// unknown serial makes the BySerial setters return false.
ZvDbTableRecord* FindBySerial(const ZvDbSymbolTable& table, int32_t serial)
{
    for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        if (r->Serial() == serial)
            return r;
    return nullptr;
}

// A setter takes only records of the entity's own drawing.
bool BelongsTo(const ZvDbTableRecord* record, const ZvDbDrawing* drawing)
{
    return record && drawing && &record->Drawing() == drawing;
}
} // namespace

// The reporting path.

bool ZvDbEntity::IsQuiet() const
{
    // An entity outside a block has no drawing to report to, so it counts as quiet. The Report
    // methods rely on this test before they dereference block.
    return !block || block->quiet;
}

void ZvDbEntity::ReportBool(int32_t propId, bool oldValue, bool newValue)
{
    if (!IsQuiet())
        block->Drawing().OnEntPropBool(*this, propId, oldValue, newValue);
}

void ZvDbEntity::ReportInt(int32_t propId, int32_t oldValue, int32_t newValue)
{
    if (!IsQuiet())
        block->Drawing().OnEntPropInt(*this, propId, oldValue, newValue);
}

void ZvDbEntity::ReportIds(int32_t propId, uint64_t oldId, uint64_t newId)
{
    if (!IsQuiet())
        block->Drawing().OnEntPropIds(*this, propId, oldId, newId);
}

void ZvDbEntity::ReportDouble(int32_t propId, int32_t index, double oldValue, double newValue)
{
    if (!IsQuiet())
        block->Drawing().OnEntPropDouble(*this, propId, index, oldValue, newValue);
}

// Compares exactly, without a tolerance, so the smallest difference counts as a change and is
// reported.
bool ZvDbEntity::ChangeDouble(double& field, double value, int32_t propId)
{
    if (field == value)
        return false;
    // The old value must be copied first, because field is a reference and the next line
    // overwrites it. Reporting comes last, so the drawing already finds the new value in the
    // entity.
    const double old = field;
    field = value;
    ReportDouble(propId, 0, old, value);
    return true;
}

bool ZvDbEntity::ChangeBool(bool& field, bool value, int32_t propId)
{
    if (field == value)
        return false;
    field = value;
    // Past the equality test the old value can only be the opposite one, so no copy is needed.
    ReportBool(propId, !value, value);
    return true;
}

// The resolution lives in the side record instead of a plain member, so no field reference can be
// passed as in ChangeDouble; it is read and written through its accessors.
bool ZvDbEntity::ChangeCurveResolution(int32_t value, int32_t propId)
{
    const int32_t old = CurveResolution();
    if (old == value)
        return false;
    StoreCurveResolution(value);
    ReportInt(propId, old, value);
    return true;
}

// Both views only borrow their text. A caller that replaces a string has to keep the former one
// alive until this returns.
void ZvDbEntity::ReportStr(int32_t propId, std::u16string_view oldText, std::u16string_view newText)
{
    if (!IsQuiet())
        block->Drawing().OnEntPropStr(*this, propId, oldText, newText);
}

// Flags.

bool ZvDbEntity::SetDeleted(bool on)
{
    // An immortal entity refuses deletion, but clearing the flag is allowed. Together with
    // SetImmortal this keeps the two flags from being set at once.
    if (on == IsDeleted() || (on && IsImmortal()))
        return false;
    if (on)
        flags |= kEntFlagDeleted;
    else
        flags &= ~kEntFlagDeleted;
    ReportBool(kEntPropDeleted, !on, on);
    return true;
}

bool ZvDbEntity::SetImmortal(bool on)
{
    if (on == IsImmortal())
        return false;
    if (on) {
        flags |= kEntFlagImmortal;
        // Making a deleted entity immortal also revives it, which gives two reports: deleted from
        // true to false, then immortal from false to true. Switching immortality off later does
        // not delete it again.
        if (IsDeleted()) {
            flags &= ~kEntFlagDeleted;
            ReportBool(kEntPropDeleted, true, false);
        }
    } else {
        flags &= ~kEntFlagImmortal;
    }
    ReportBool(kEntPropImmortal, !on, on);
    return true;
}

bool ZvDbEntity::SetHidden(bool on)
{
    if (on == IsHidden())
        return false;
    // Commands hide entities for the time of an edit; that is no change of the drawing.
    if (on)
        flags |= kEntFlagHidden;
    else
        flags &= ~kEntFlagHidden;
    return true;
}

// Colours and filling.

bool ZvDbEntity::SetColor(uint32_t value)
{
    if (value == color)
        return false;
    const uint32_t old = color;
    color = value;
    // A hatch has one colour for both purposes, so the fill colour follows. Only the property the
    // caller set is reported.
    if (kind == kEntTypeHatch)
        fillColor = value;
    // The cast keeps the bits, so a colour with its top bit set reaches the drawing as a negative
    // number and has to be cast back there.
    ReportInt(kEntPropColor, static_cast<int32_t>(old), static_cast<int32_t>(value));
    return true;
}

// False means either that the result text gave no colour or that the colour equals the present
// one.
bool ZvDbEntity::SetColorFromText()
{
    uint32_t value = color;
    return dbColorFromText(value, apiResultText(), true) && SetColor(value);
}

bool ZvDbEntity::SetColorFromValue(int32_t value, bool asIndex)
{
    // Starts from the present colour, so if the conversion leaves it untouched, SetColor sees no
    // change.
    uint32_t result = color;
    dbColorFromValue(value, result, asIndex ? CAD_COLOR_INDEX : CAD_COLOR_RGB);
    return SetColor(result);
}

bool ZvDbEntity::SetFillColor(uint32_t value)
{
    if (value == fillColor)
        return false;
    const uint32_t old = fillColor;
    fillColor = value;
    // The counterpart of the coupling in SetColor; both have to stay in step.
    if (kind == kEntTypeHatch)
        color = value;
    ReportInt(kEntPropFillColor, static_cast<int32_t>(old), static_cast<int32_t>(value));
    return true;
}

bool ZvDbEntity::SetFillColorFromText()
{
    uint32_t value = fillColor;
    return dbColorFromText(value, apiResultText(), true) && SetFillColor(value);
}

bool ZvDbEntity::SetFillColorFromValue(int32_t value, bool asIndex)
{
    uint32_t result = fillColor;
    dbColorFromValue(value, result, asIndex ? CAD_COLOR_INDEX : CAD_COLOR_RGB);
    return SetFillColor(result);
}

// Wipeout is held as a special fill colour, not as a flag. Switching it off touches only an entity
// that has that colour, and the colour from before the wipeout is not restored. The caller learns
// of the change from the return value alone.
bool ZvDbEntity::SetWipeout(bool on)
{
    const uint32_t old = fillColor;
    if (on)
        fillColor = kEntWipeoutFill;
    else if (fillColor == kEntWipeoutFill)
        fillColor = kEntWipeoutOffFill;
    return fillColor != old;
}

bool ZvDbEntity::SetFillAlpha(int32_t value)
{
    // Values out of range turn opaque instead of being refused: 0, -5 and 300 all become 255,
    // while 1 stays 1. The comparison below uses the adjusted value, so 300 on an entity at 255
    // changes nothing.
    const int32_t taken = value < 1 || value > 255 ? 255 : value;
    const int32_t old = FillAlpha();
    if (taken == old)
        return false;
    StoreFillAlpha(static_cast<uint8_t>(taken));
    // The test also proves that block is not null.
    if (!IsQuiet())
        block->alphaSwitch = true;
    ReportInt(kEntPropFillAlpha, old, taken);
    return true;
}

bool ZvDbEntity::SetFilling(ZvDbFilling* record)
{
    ZvDbFilling* const filling = Filling();
    // Null is accepted here, unlike in SetLayer, and stands for a deliberate choice of no record.
    if (record == filling || (record && !BelongsTo(record, GetDrawing())))
        return false;
    // Taken before StoreFilling, which may alter or drop the side record the old filling came
    // from.
    const uint64_t oldId = RecordId(filling);
    StoreFilling(record);
    ReportIds(kEntPropFilling, oldId, RecordId(record));
    return true;
}

bool ZvDbEntity::SetFillingBySerial(int32_t serial)
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* record = drw ? FindBySerial(drw->Fillings(), serial) : nullptr;
    return record && SetFilling(static_cast<ZvDbFilling*>(record));
}

bool ZvDbEntity::SetFillingByName()
{
    ZvDbDrawing* drw = GetDrawing();
    if (!drw)
        return false;
    const std::u16string_view name = apiResultText();
    // An empty name selects the first record, the same one SetNoFill uses.
    ZvDbTableRecord* record = name.empty() ? drw->Fillings().FirstRecord() : drw->Fillings().FindByName(name);
    return record && SetFilling(static_cast<ZvDbFilling*>(record));
}

// Relies on the order of the table: the first record means no fill and the second one solid. Code
// that fills the table must keep these two places.
bool ZvDbEntity::SetSolidFill()
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* first = drw ? drw->Fillings().FirstRecord() : nullptr;
    ZvDbTableRecord* second = first ? first->NextRecord() : nullptr;
    return second && SetFilling(static_cast<ZvDbFilling*>(second));
}

bool ZvDbEntity::SetNoFill()
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* first = drw ? drw->Fillings().FirstRecord() : nullptr;
    // The first record is also the default filling, so StoreFilling clears the entity's own choice
    // instead of storing one.
    return first && SetFilling(static_cast<ZvDbFilling*>(first));
}

// Layer, linetype, scale, lineweight, key and elevation.

bool ZvDbEntity::SetLayer(ZvDbLayer* record)
{
    // BelongsTo also rejects null, which is why record->id can be read below without RecordId.
    if (record == layer || !BelongsTo(record, GetDrawing()))
        return false;
    const uint64_t oldId = RecordId(layer);
    layer = record;
    ReportIds(kEntPropLayer, oldId, record->id);
    return true;
}

bool ZvDbEntity::SetLayerBySerial(int32_t serial)
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* record = drw ? FindBySerial(drw->Layers(), serial) : nullptr;
    return record && SetLayer(static_cast<ZvDbLayer*>(record));
}

bool ZvDbEntity::SetLayerByName()
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* record = drw ? drw->Layers().FindByName(apiResultText()) : nullptr;
    return record && SetLayer(static_cast<ZvDbLayer*>(record));
}

bool ZvDbEntity::SetLinetype(ZvDbLinetype* record)
{
    // The same rules as in SetLayer: no null and no record of another drawing.
    if (record == linetype || !BelongsTo(record, GetDrawing()))
        return false;
    const uint64_t oldId = RecordId(linetype);
    linetype = record;
    ReportIds(kEntPropLinetype, oldId, record->id);
    return true;
}

bool ZvDbEntity::SetLinetypeBySerial(int32_t serial)
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* record = drw ? FindBySerial(drw->Linetypes(), serial) : nullptr;
    return record && SetLinetype(static_cast<ZvDbLinetype*>(record));
}

bool ZvDbEntity::SetLinetypeByName()
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* record = drw ? drw->Linetypes().FindByName(apiResultText()) : nullptr;
    return record && SetLinetype(static_cast<ZvDbLinetype*>(record));
}

bool ZvDbEntity::SetLtScale(double x)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(x >= kEntLtScaleMin && x <= kEntLtScaleMax))
        return false;
    // The side record keeps a float, so the comparison must use the rounded value. Setting 0.1
    // twice would otherwise look like a change each time, since 0.1 as a float differs from 0.1 as
    // a double.
    const float taken = static_cast<float>(x);
    const double old = LtScale();
    if (taken == old)
        return false;
    StoreLtScale(taken);
    ReportDouble(kEntPropLtScale, 0, old, taken);
    return true;
}

bool ZvDbEntity::SetLineweight(int32_t value)
{
    const int32_t old = Lineweight();
    // The range test has to come before the store, which narrows the value to 16 bits.
    if (value < kEntLineweightMin || value > kEntLineweightMax || value == old)
        return false;
    StoreLineweight(value);
    ReportInt(kEntPropLineweight, old, value);
    return true;
}

// Turns a real into the stored integer: a value close to -3, -2 or -1 becomes that code, others
// are scaled by 1000, so 0.25 within the limit gives 250. On failure out is left untouched.
bool ZvDbEntity::LineweightFromReal(double r, int32_t& out)
{
    for (const int32_t code : {-3, -2, -1}) {
        if (std::fabs(r - code) <= kEntLineweightCodeTol) {
            out = code;
            return true;
        }
    }
    // The codes are tested first because negative values end here, as does NaN.
    if (!(r >= 0.0 && r <= kEntLineweightRealMax))
        return false;
    out = static_cast<int32_t>(std::lround(r * 1000.0));
    return true;
}

bool ZvDbEntity::SetLineweightFromReal()
{
    int32_t value = 0;
    // The converted value still has to pass the range test of SetLineweight.
    return LineweightFromReal(apiState().apiValueRegisters.real, value) && SetLineweight(value);
}

bool ZvDbEntity::SetKey(int32_t value)
{
    const int32_t old = Key();
    // Any 32-bit key is accepted; only an equal one is turned away.
    if (value == old)
        return false;
    StoreKey(value);
    ReportInt(kEntPropKey, old, value);
    return true;
}

bool ZvDbEntity::SetElevation(double z)
{
    // A value that is no number would make every comparison with it fail.
    const double old = Elevation();
    if (!std::isfinite(z) || z == old)
        return false;
    // Infinities are refused above as well, and -0.0 equals 0.0, so a mere change of sign on zero
    // never gets here.
    StoreElevation(z);
    ReportDouble(kEntPropZ, 0, old, z);
    return true;
}
