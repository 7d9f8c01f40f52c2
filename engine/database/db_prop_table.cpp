// The steps every property table shares: a value to and from the value registers, to and from
// its text, from an undo record, the grid row of a descriptor, and the entity's property calls
// that hand the class properties to the class's table.
#include "engine/database/db_prop_table.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_record.h"
#include "engine/database/db_state.h"
#include "engine/database/db_table.h"
#include "engine/runtime/api_state.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// Carries property values between the forms they take: the variant DbPropValue, the shared value
// registers, the text of a grid row and the value kept in an undo record. The variant's index
// serves as the type number throughout, and the default branch of each switch on it handles a
// reference to a table record. Typed calls exchange values through the registers, while the grid
// works with texts, in which a record appears as its serial number. The entity's property calls at
// the end look up the table of their class and pass the request on to it.
ZvDbSymbolTable* TableOf(const ZvDbDrawing* drw, uint16_t recordKind)
{
    return drw && recordKind != 0 ? const_cast<ZvDbDrawing*>(drw)->TableOf(recordKind) : nullptr;
}

const ZvDrwSettings& PropSettingsOf(const ZvDbDrawing* drw)
{
    return drw ? drw->settings : dbState().settings;
}

// A live record of the table by its serial number.
ZvDbTableRecord* RecordBySerial(const ZvDbDrawing* drw, uint16_t recordKind, int32_t serial)
{
    // Walks the whole table. The serial of a deleted record counts as unknown, so such a record
    // cannot be chosen through a text.
    if (const ZvDbSymbolTable* table = TableOf(drw, recordKind))
        for (ZvDbTableRecord* r = table->FirstRecord(); r; r = r->NextRecord())
            if (r->Serial() == serial && !r->IsDeleted())
                return r;
    return nullptr;
}

} // namespace

std::u16string dbPropDecimal(int64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}

// Text that is no number gives 0, and the caller cannot tell it from a typed 0; dbPropTypedWhole
// reports the difference.
double dbPropTypedNumber(std::u16string_view text)
{
    double value = 0.0;
    return dbParseNumber(text, value) ? value : 0.0;
}

bool dbPropTypedWhole(std::u16string_view text, int32_t& out)
{
    double value = 0.0;
    if (!dbParseNumber(text, value))
        return false;
    // Cuts towards zero before the range test: 2.9 becomes 2, -2.9 becomes -2, and 2147483647.5
    // still fits.
    value = std::trunc(value);
    // Written as a negated test so that a NaN, for which both comparisons are false, is refused
    // too. The cast below would be undefined for a value out of range. out is left alone on
    // failure.
    if (!(value >= INT32_MIN && value <= INT32_MAX))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Unreadable text means off, and so does 0.9, which is cut to 0.
bool dbPropTypedSwitch(std::u16string_view text)
{
    int32_t whole = 0;
    return dbPropTypedWhole(text, whole) && whole != 0;
}

// Writes only the register that belongs to the value's type and leaves the others as they were, so
// the reader has to know which type to expect.
void dbPropToRegisters(const DbPropValue& value)
{
    ApiValueRegisters& regs = apiRegisters();
    switch (value.index()) {
    case kDbPropBool:
        regs.boolean = std::get<bool>(value);
        break;
    case kDbPropInt:
        regs.integer = std::get<int32_t>(value);
        break;
    case kDbPropReal:
        regs.real = std::get<double>(value);
        break;
    case kDbPropText:
        apiSetResultText(std::get<std::u16string>(value));
        break;
    default: {
        // A record goes out twice, as its handle and as its name in the result text. For no record
        // the handle is 0 and the result text keeps what it held before.
        const ZvDbTableRecord* record = std::get<ZvDbTableRecord*>(value);
        regs.handle = record ? record->Handle() : 0;
        if (record)
            apiSetResultText(record->Name());
        break;
    }
    }
}

// The counterpart of dbPropToRegisters. out can be overwritten even when the result is false, for
// example with an infinite real or a null record, so a caller must test the result before using
// it.
bool dbPropFromRegisters(const ZvDbDrawing* drw, size_t type, uint16_t recordKind, int32_t valueType,
                         DbPropValue& out, bool noneByHandle)
{
    const ApiValueRegisters& regs = apiRegisters();
    switch (type) {
    case kDbPropBool:
        // A flag put as an integer is the integer's.
        out = valueType == kApiTypeInt ? regs.integer != 0 : regs.boolean;
        return true;
    case kDbPropInt:
        out = regs.integer;
        return true;
    case kDbPropReal:
        // No coordinate, size or angle is infinite or not a number.
        out = regs.real;
        return std::isfinite(regs.real);
    case kDbPropText:
        out = std::u16string(apiResultText());
        return true;
    default: {
        ZvDbTableRecord* record = nullptr;
        if (!drw)
            return false;
        // Handle 0 means no record and is accepted only where the property allows that. It is
        // settled before the lookup because a null record counts as a failure at the end.
        // Assigning the typed null pointer keeps the variant on its record alternative.
        if (valueType == kApiTypeHandle && regs.handle == 0 && noneByHandle) {
            out = record;
            return true;
        }
        if (valueType == kApiTypeHandle) {
            // A record can be named by its handle or by its name; another value type leaves the
            // pointer null and fails.
            record = drw->RecordFromHandle(regs.handle, recordKind);
        } else if (valueType == kApiTypeText) {
            const ZvDbSymbolTable* table = TableOf(drw, recordKind);
            record = table ? table->FindByName(apiResultText()) : nullptr;
        }
        out = record;
        return record != nullptr;
    }
    }
}

// Strict about the type: an integer is refused for a flag, although dbPropFromRegisters can read
// one. A caller that wants to take it has to allow it separately. Records pass as a handle or as a
// name.
bool dbPropKindIsType(size_t type, int32_t valueType)
{
    switch (type) {
    case kDbPropBool:
        return valueType == kApiTypeBool;
    case kDbPropInt:
        return valueType == kApiTypeInt;
    case kDbPropReal:
        return valueType == kApiTypeReal;
    case kDbPropText:
        return valueType == kApiTypeText;
    default:
        return valueType == kApiTypeHandle || valueType == kApiTypeText;
    }
}

std::u16string dbPropToText(const ZvDbDrawing* drw, const DbPropValue& value, DbPropForm form)
{
    switch (value.index()) {
    case kDbPropBool:
        return std::get<bool>(value) ? u"1" : u"0";
    case kDbPropInt:
        return dbPropDecimal(std::get<int32_t>(value));
    case kDbPropReal:
        // Every form but Own is an angle format; the last argument tells DbPropForm::Angle from
        // the remaining ones.
        if (form != DbPropForm::Own)
            return dbFormatAngle(PropSettingsOf(drw), kAngleUnitDrawing, std::get<double>(value),
                                 form == DbPropForm::Angle);
        return dbFormatLength(PropSettingsOf(drw), std::get<double>(value));
    case kDbPropText:
        return std::get<std::u16string>(value);
    default: {
        const ZvDbTableRecord* record = std::get<ZvDbTableRecord*>(value);
        // No record is written as 0, which dbPropFromText accepts again when the property may be
        // empty.
        return record ? record->GetSerialText() : u"0";
    }
    }
}

bool dbPropFromText(const ZvDbDrawing* drw, size_t type, DbPropForm form, uint16_t recordKind, bool noneTaken,
                    std::u16string_view text, DbPropValue& out)
{
    // Texts and reals are dealt with first, since the whole-number parse below would refuse most
    // of them.
    if (type == kDbPropText) {
        out = std::u16string(text);
        return true;
    }
    if (type == kDbPropReal) {
        double x = 0.0;
        const bool read = form != DbPropForm::Own ? dbParseAngle(text, PropSettingsOf(drw), x)
                                                    : dbParseNumber(text, x);
        // Stored before the test, so after a failure out may hold 0 or a value that is not finite.
        out = x;
        // The same rule as a typed put: no coordinate, size or angle is infinite or not a number.
        return read && std::isfinite(x);
    }
    int32_t n = 0;
    if (!dbParseInteger(text, n))
        return false;
    if (type == kDbPropBool) {
        out = n != 0;
    } else if (type == kDbPropInt) {
        out = n;
    } else {
        // 0 means no record where noneTaken allows it. Any other serial without a live record
        // fails, so a mistyped 7 does not clear the reference.
        ZvDbTableRecord* record = RecordBySerial(drw, recordKind, n);
        out = record;
        return record != nullptr || (noneTaken && n == 0);
    }
    return true;
}

// The stored alternative has to be the one the type expects. Nothing is converted, so an integer
// kept for a real property gives false.
bool dbPropFromUndo(const ZvDbDrawing* drw, size_t type, uint16_t recordKind, bool noneTaken,
                    const UndoValue& value, DbPropValue& out)
{
    switch (type) {
    case kDbPropBool:
        if (const bool* b = std::get_if<bool>(&value))
            out = *b;
        else
            return false;
        return true;
    case kDbPropInt:
        if (const int32_t* n = std::get_if<int32_t>(&value))
            out = *n;
        else
            return false;
        return true;
    case kDbPropReal:
        if (const double* x = std::get_if<double>(&value))
            out = *x;
        else
            return false;
        return true;
    case kDbPropText:
        if (const std::u16string* t = std::get_if<std::u16string>(&value))
            out = *t;
        else
            return false;
        return true;
    default: {
        // A record that is gone since changes nothing.
        const uint64_t* id = std::get_if<uint64_t>(&value);
        // Undo records name a table record by its identifier, not by a pointer, so one removed in
        // the meantime is simply not found. Identifier 0 is never looked up: it stands for no
        // record and succeeds only with noneTaken. A lost record with identifier 42 fails instead
        // of being taken for none.
        const ZvDbSymbolTable* table = id ? TableOf(drw, recordKind) : nullptr;
        ZvDbTableRecord* record = table && *id ? table->FindById(*id) : nullptr;
        out = record;
        return record != nullptr || (noneTaken && id && *id == 0);
    }
    }
}

void dbPropFillRow(ZvDbDrawing* drw, int32_t id, std::u16string_view key, int32_t edit, int32_t flags,
                   DbPropShorts shorts, std::span<const int32_t> items, uint16_t recordKind, int32_t group,
                   ZvPropDesc& desc)
{
    // An entity's caption is read-only of itself; a group caption of the window's rows names its
    // group and keeps its flags.
    const bool caption = edit == kPropEditCaption;
    // Must come first, because Set clears the items, the short texts and furtherValue that are
    // filled in below.
    desc.Set(id, edit, yqLangText(key), caption && group == 0 ? kPropFlagReadOnly : flags);
    // A row's group is the place it is listed in; only a caption names it.
    desc.furtherValue = caption ? group : 0;
    // Set may have put a hint from the caption key into the value text; a caption shows none.
    if (caption)
        desc.SetValueText(u"");
    if (shorts == DbPropShorts::NoYes)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    else if (shorts == DbPropShorts::LeftCentreRight)
        desc.SetShortTexts(yqLangText(u"PROP_LEFT"), yqLangText(u"PROP_CENTER"), yqLangText(u"PROP_RIGHT"));
    // Fixed items go in ahead of the records. If the row's id is one that SortItems orders, those
    // that are no record serials end up behind the records.
    for (const int32_t item : items)
        desc.AddItem(item);
    if (edit == kPropEditList && recordKind != 0) {
        // TableOf gives null without a drawing, which is what makes the dereference of drw below
        // valid.
        if (const ZvDbSymbolTable* table = TableOf(drw, recordKind)) {
            for (const ZvDbTableRecord* r = table->FirstRecord(); r; r = r->NextRecord())
                if (!r->IsDeleted())
                    desc.AddItem(r->Serial());
            desc.SortItems(*drw);
        }
    }
}

// Undo puts back the old value and redo the new one. For a class without a property table the
// record has no effect.
void dbRestoreTableProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    if (const DbPropClass* table = entity.PropClass())
        table->Restore(entity, record.propId, redo ? record.newValue : record.oldValue);
}

// With no table, the calls below report no rows and return false for each class property.
const DbPropClass* ZvDbEntity::PropClass() const
{
    return nullptr;
}

int32_t ZvDbEntity::GetPropRowCount() const
{
    const DbPropClass* table = PropClass();
    return table ? table->RowCount(*this) : 0;
}

bool ZvDbEntity::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    const DbPropClass* table = PropClass();
    return table && table->Row(*this, n, desc);
}

bool ZvDbEntity::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const DbPropClass* table = PropClass();
    return table && table->GetText(*this, propId, buffer);
}

bool ZvDbEntity::PutPropText(int32_t propId, std::u16string_view text)
{
    const DbPropClass* table = PropClass();
    return table && table->PutText(*this, propId, text);
}

// Ids below kEntPropCommonEnd belong to the common properties. They never reach the class table,
// not even when GetCommonProp refuses them, so a class has to number its own from that limit
// upwards.
bool ZvDbEntity::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    const DbPropClass* table = PropClass();
    return table && table->Get(*this, propId);
}

// Splits the ids at the same limit as GetProp, so a property is written by the side that reads it.
bool ZvDbEntity::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const DbPropClass* table = PropClass();
    return table && table->Put(*this, propId, valueType);
}
