// The general rows of the property grid that every entity shows (identifier, key, colour,
// layer, linetype, lineweight, extents, filling, elevation, needle data), their texts and edits.
#include "engine/base/yqid.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace {

// Describes, reads and edits the grid rows that entities have in common. RowsOf decides which rows
// apply to an entity, and the row count, the lookup by position and the lookup by id go through
// it, so they agree with each other. Values travel as text: colours as positions in the drawing's
// used-colour list, layers, linetypes and fillings as record serials. GetGeneralRowText writes
// these texts and PutGeneralRowText reads them back. PutPropTextAll stands in front of the edits,
// refusing a locked entity and choosing between the general rows and those of the class.
struct GeneralRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    bool readOnly;
};

// The order here is the order in the grid. The first 15 entries (0 to 14) are shown for every
// entity, entry 15 is the elevation and entry 16 the needle data.
constexpr std::array<GeneralRow, 17> kGeneralRows{{
    {0, u"PROP_GENERAL", kPropEditCaption, true},
    {kEntPropId, u"PROP_ENT_ID", kPropEditField, true},
    {kEntPropKey, u"PROP_ENT_KEY", kPropEditField, false},
    {kEntPropColor, u"PROP_COLOR", kPropEditList, false},
    {kEntPropLayer, u"PROP_LAYER", kPropEditList, false},
    {kEntPropLinetype, u"PROP_LINETYPE", kPropEditList, false},
    {kEntPropLtScale, u"PROP_LTSCALE", kPropEditField, false},
    {kEntPropLineweight, u"PROP_LWIDTH", kPropEditField, false},
    {kEntPropXMin, u"PROP_XMIN", kPropEditField, true},
    {kEntPropYMin, u"PROP_YMIN", kPropEditField, true},
    {kEntPropXMax, u"PROP_XMAX", kPropEditField, true},
    {kEntPropYMax, u"PROP_YMAX", kPropEditField, true},
    {kEntPropFilling, u"PROP_FILLING", kPropEditList, false},
    {kEntPropFillColor, u"PROP_FCOLOR", kPropEditList, false},
    {kEntPropFillAlpha, u"PROP_FALPHA", kPropEditField, false},
    {kEntPropZ, u"PROP_Z", kPropEditField, false},
    {kEntPropNeedle, u"PROP_ENTNDL", kPropEditChoice, false},
}};
// The rows every entity has; elevation and needle data follow when they apply.
inline constexpr size_t kAlwaysRows = 15;
// Positions in kGeneralRows: a row inserted ahead of them moves both, and kAlwaysRows has to grow
// with it.
inline constexpr size_t kElevationRow = 15;
inline constexpr size_t kNeedleRow = 16;

bool HasElevationRow(const ZvDbEntity& e)
{
    return !dbClassHas(e.TypeCode(), kDbClassNoElevationRow);
}

// An entity outside a drawing has no needle row.
bool HasNeedleRow(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw && dbHasNeedlePlan(*drw);
}

// The general rows of the entity, in order.
std::vector<const GeneralRow*> RowsOf(const ZvDbEntity& e)
{
    // The pointers lead into the constant table, not into this vector, so they stay valid after
    // the vector is gone; FindRow relies on that.
    std::vector<const GeneralRow*> rows;
    for (size_t i = 0; i < kAlwaysRows; ++i)
        rows.push_back(&kGeneralRows[i]);
    if (HasElevationRow(e))
        rows.push_back(&kGeneralRows[kElevationRow]);
    if (HasNeedleRow(e))
        rows.push_back(&kGeneralRows[kNeedleRow]);
    return rows;
}

// Null also for a row that exists in the table but does not apply to this entity, such as the
// elevation of a class without that row. Id 0 finds the group caption, which is read-only.
const GeneralRow* FindRow(const ZvDbEntity& e, int32_t propId)
{
    for (const GeneralRow* row : RowsOf(e))
        if (row->id == propId)
            return row;
    return nullptr;
}

// The longest value, -9223372036854775808, takes 20 characters, so the buffer of 24 cannot run out
// and the conversion's error code needs no test. The digits are plain ASCII and widen one to one.
std::u16string Decimal(int64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}

std::u16string DecimalU(uint64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}

// Without a drawing the settings of the program state apply, so lengths can still be formatted.
const ZvDrwSettings& SettingsOf(const ZvDbDrawing* drw)
{
    return drw ? drw->settings : dbState().settings;
}

// The position of the colour in the drawing's used-colour list, or -1.
int64_t UsedColorPosition(const ZvDbDrawing* drw, uint32_t value)
{
    // The -1 is what a row shows for a colour that is not listed, and for an entity without a
    // drawing.
    size_t index = 0;
    return drw && drw->FindUsedColor(value, index) ? static_cast<int64_t>(index) : -1;
}

// Lists the colour first when it is not listed, then offers every position of the list.
void AddColorItems(ZvDbDrawing* drw, uint32_t value, int32_t last, ZvPropDesc& desc)
{
    // The colour has to be listed before the loop, or the row would offer no item for the entity's
    // present colour. Describing a row can therefore lengthen the drawing's list. Without a
    // drawing the closing item is the only one.
    if (drw) {
        drw->AddUsedColor(value);
        for (size_t i = 0; i < drw->UsedColors().size(); ++i)
            desc.AddItem(static_cast<int32_t>(i));
    }
    desc.AddItem(last);
}

// The records of the table that may still be picked (not marked deleted), sorted for the row.
void AddRecordItems(ZvDbDrawing* drw, uint16_t kind, ZvPropDesc& desc)
{
    if (!drw)
        return;
    // Deleted records stay linked in the table, so they have to be passed over here.
    for (const ZvDbTableRecord* r = drw->TableOf(kind)->FirstRecord(); r; r = r->NextRecord())
        if (!r->IsDeleted())
            desc.AddItem(r->Serial());
    desc.SortItems(*drw);
}

// An entity without a filling record is treated like one whose filling is of the empty kind.
int32_t FillingKindOf(const ZvDbFilling* filling)
{
    return filling ? filling->fillKind : kFillNone;
}

} // namespace

int32_t ZvDbEntity::GetGeneralRowCount() const
{
    return static_cast<int32_t>(RowsOf(*this).size());
}

int32_t ZvDbEntity::GetPropRowCountAll() const
{
    return GetGeneralRowCount() + GetPropRowCount();
}

bool ZvDbEntity::GetPropRowAll(int32_t n, ZvPropDesc& desc) const
{
    // The class rows follow the general ones: with 16 general rows, n = 16 is class row 0. A
    // negative n goes to GetGeneralRow, which refuses it.
    const int32_t general = GetGeneralRowCount();
    return n < general ? GetGeneralRow(n, desc) : GetPropRow(n - general, desc);
}

bool ZvDbEntity::GetGeneralRow(int32_t n, ZvPropDesc& desc) const
{
    const std::vector<const GeneralRow*> rows = RowsOf(*this);
    if (n < 0 || static_cast<size_t>(n) >= rows.size())
        return false;
    const GeneralRow& row = *rows[static_cast<size_t>(n)];
    ZvDbDrawing* drw = GetDrawing();
    // A filling needs a closed outline. The fill colour needs a closed outline or a class with the
    // filled mark, and besides that a filling that is neither empty nor made of lines. The alpha
    // value needs a solid filling. A row that fails its test is still listed, but as unavailable.
    const int32_t fillKind = FillingKindOf(Filling());
    bool unavailable = false;
    if (row.id == kEntPropFilling)
        unavailable = !IsClosed();
    else if (row.id == kEntPropFillColor)
        unavailable = !(IsClosed() || dbClassHas(kind, kDbClassFilledMark)) || fillKind == kFillNone || fillKind == kFillLines;
    else if (row.id == kEntPropFillAlpha)
        unavailable = !IsSolidFilled();
    const int32_t rowFlags = (row.readOnly ? kPropFlagReadOnly : 0) | (unavailable ? kPropFlagUnavailable : 0);
    // Set clears items and short texts, so it has to run before the switch adds them.
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    switch (row.id) {
    case kEntPropColor:
        AddColorItems(drw, color, kPropItemMoreColors, desc);
        break;
    case kEntPropFillColor:
        AddColorItems(drw, fillColor, kPropItemMoreFillColors, desc);
        break;
    case kEntPropLayer:
        AddRecordItems(drw, kDbKindLayer, desc);
        break;
    case kEntPropLinetype:
        AddRecordItems(drw, kDbKindLinetype, desc);
        break;
    case kEntPropFilling:
        AddRecordItems(drw, kDbKindFilling, desc);
        break;
    case kEntPropNeedle:
        // The order matches the texts "0" and "1" that GetGeneralRowText gives for this row.
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
        break;
    default:
        break;
    }
    return true;
}

bool ZvDbEntity::GetGeneralRowText(int32_t propId, std::u16string& buffer) const
{
    const ZvDbDrawing* drw = GetDrawing();
    const ZvDrwSettings& settings = SettingsOf(drw);
    const auto length = [&](double x) { return dbFormatLength(settings, x); };
    switch (propId) {
    case kEntPropId: {
        // The identifier in decimal, then in hex between brackets; an empty hex text is shown as
        // 0.
        const std::u16string hex = yqId64ToHex(id);
        buffer = DecimalU(id) + u" (" + (hex.empty() ? u"0" : hex) + u")";
        return true;
    }
    case kEntPropKey:
        buffer = Decimal(Key());
        return true;
    case kEntPropColor:
        buffer = Decimal(UsedColorPosition(drw, color));
        return true;
    case kEntPropFillColor:
        buffer = Decimal(UsedColorPosition(drw, fillColor));
        return true;
    case kEntPropFilling:
        // Here and for layer and linetype, -1 means that no record is set.
        buffer = Decimal(Filling() ? Filling()->Serial() : -1);
        return true;
    case kEntPropFillAlpha:
        buffer = Decimal(FillAlpha());
        return true;
    case kEntPropNeedle:
        buffer = dbEntityHasNeedleData(*this) ? u"1" : u"0";
        return true;
    case kEntPropLayer:
        buffer = Decimal(layer ? layer->Serial() : -1);
        return true;
    case kEntPropLinetype:
        buffer = Decimal(linetype ? linetype->Serial() : -1);
        return true;
    case kEntPropLtScale:
        buffer = length(LtScale());
        return true;
    case kEntPropLineweight:
        FormatLineweightRow(buffer);
        return true;
    case kEntPropZ:
        buffer = length(Elevation());
        return true;
    case kEntPropXMin:
        buffer = length(extents.left);
        return true;
    case kEntPropYMin:
        buffer = length(extents.bottom);
        return true;
    case kEntPropXMax:
        // The two maximum rows also show the size: left 10 and right 35 give 35 followed by (+25),
        // both in the drawing's length format. The rows are read-only, so this text is never
        // parsed back.
        buffer = length(extents.right) + u"  (+" + length(extents.right - extents.left) + u")";
        return true;
    case kEntPropYMax:
        buffer = length(extents.top) + u"  (+" + length(extents.top - extents.bottom) + u")";
        return true;
    default:
        return false;
    }
}

bool ZvDbEntity::PutGeneralRowText(int32_t propId, std::u16string_view text)
{
    // Read-only rows are refused here too, since this method can be called without PutPropTextAll.
    const GeneralRow* row = FindRow(*this, propId);
    if (!row || row->readOnly)
        return false;
    // Has to come before the number parsing, because a lineweight may also be a word such as
    // ByLayer.
    if (propId == kEntPropLineweight)
        return dbParseEntityLineweight(text, *this);
    // These two rows take fractions; the rows below need a whole number.
    if (propId == kEntPropLtScale || propId == kEntPropZ) {
        double value = 0.0;
        if (!dbParseNumber(text, value))
            return false;
        propId == kEntPropZ ? SetElevation(value) : SetLtScale(value);
        return true;
    }
    // From here on the result only says that the text was a number for a known row. It does not
    // tell whether the setter found a record with that serial or changed anything.
    int32_t value = 0;
    if (!dbParseInteger(text, value))
        return false;
    switch (propId) {
    case kEntPropKey:
        SetKey(value);
        return true;
    case kEntPropColor:
    case kEntPropFillColor: {
        const ZvDbDrawing* drw = GetDrawing();
        // The -1 shown for an unlisted colour ends here as well, and so do the negative codes of
        // the items that open a colour choice.
        if (!drw || value < 0 || static_cast<size_t>(value) >= drw->UsedColors().size())
            return true; // a position the list does not have changes nothing
        const uint32_t picked = drw->UsedColors()[static_cast<size_t>(value)];
        propId == kEntPropColor ? SetColor(picked) : SetFillColor(picked);
        return true;
    }
    case kEntPropFilling:
        SetFillingBySerial(value);
        return true;
    case kEntPropFillAlpha:
        SetFillAlpha(value);
        return true;
    case kEntPropNeedle:
        // Any number other than 0 counts as yes.
        dbSetEntityNeedleData(*this, value != 0);
        return true;
    case kEntPropLayer:
        SetLayerBySerial(value);
        return true;
    case kEntPropLinetype:
        SetLinetypeBySerial(value);
        return true;
    default:
        return false;
    }
}

bool ZvDbEntity::PutPropTextAll(int32_t propId, std::u16string_view text)
{
    if (IsLocked())
        return false;
    // A general row that is read-only or does not apply is not refused at this point: its id goes
    // on to the class's own properties, which may reject it.
    if (const GeneralRow* row = FindRow(*this, propId); row && !row->readOnly)
        return PutGeneralRowText(propId, text);
    if (!PutPropText(propId, text))
        return false;
    // Reached only when the class has accepted the text; an edit of a general row returns earlier,
    // without this call.
    Update();
    return true;
}

// Without a drawing the built-in default lineweight and the program state's settings stand in. The
// layer is passed along for the formatter's use.
void ZvDbEntity::FormatLineweightRow(std::u16string& buffer) const
{
    const ZvDbDrawing* drw = GetDrawing();
    buffer = dbFormatLineweightOf(SettingsOf(drw), drw ? drw->LwDefault() : kDrwLwDefault, Lineweight(), layer);
}
