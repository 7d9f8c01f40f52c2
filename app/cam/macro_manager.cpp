// The macros' look-ups and their drawing into the macro manager's preview.
#include "app/cam/macro_manager.h"

#include "app/cam/cad_figures.h"
#include "app/cam/cam_output.h"
#include "app/cam/cpp_machine.h"
#include "app/cam/postprocessor.h"
#include "platform/scripter/scrtl.h"

#include <optional>

namespace {

TfrmdmMain* macroTables = nullptr;
ZVHANDLE previewDrawing = 0;
ZVHANDLE previewWindow = 0;

// Chosen anew at each call, so a change made by mmSetDataModule takes effect at the next look-up.
// Without either module it raises ECamError rather than handing out a null reference.
TfrmdmMain& MacroTables()
{
    TfrmdmMain* dm = macroTables ? macroTables : frmdmMain.get();
    if (!dm) throw ECamError(u"The macros database is not open.");
    return *dm;
}

// The field's value of that macro, with the macro and the field made current; none when either
// is missing (a missing field leaves the macro current).
std::optional<TDsValue> MacroField(int32_t id, std::u16string_view field)
{
    // The order matters: the second search goes by FieldName alone, without the macro's id, so it
    // relies on the macro having been made current first.
    TfrmdmMain& dm = MacroTables();
    if (!dm.tblMacros.Locate(u"id", TDsValue::Integer(id))) return std::nullopt;
    if (!dm.tblMacroFields.Locate(u"FieldName", TDsValue::Text(std::u16string(field)), true)) return std::nullopt;
    return dm.tblMacroFields.FieldByName(u"FieldValue");
}

ZVHANDLE PreviewBlock() { return zvDrwGetFirstObject(previewDrawing, CAD_OBJ_BLOCK); }

} // namespace

void mmSetDataModule(TfrmdmMain* dm) { macroTables = dm; }

void mmSetPreview(ZVHANDLE drawing, ZVHANDLE window)
{
    previewDrawing = drawing;
    previewWindow = window;
}

ZVHANDLE mmPreviewDrawing() { return previewDrawing; }
ZVHANDLE mmPreviewWindow() { return previewWindow; }

std::u16string mmGetMacroName(int32_t AMacroId)
{
    TDsTable& macros = MacroTables().tblMacros;
    if (!macros.Locate(u"id", TDsValue::Integer(AMacroId))) return std::u16string(CAD_INVALID_STRING_VALUE);
    // Columns are read by position here and below: 0 is the id and 1 the name. Changing the column
    // order of the macros table would break these look-ups without an error at compile time.
    return macros.Field(1).AsString();
}

int64_t mmGetMacroID(std::u16string_view AMacroName)
{
    TDsTable& macros = MacroTables().tblMacros;
    if (!macros.Locate(u"Name", TDsValue::Text(std::u16string(AMacroName)), true)) return CAD_INVALID_INTEGER_VALUE;
    // The column name passed along only serves the error text when the stored id is no integer.
    return ppAsInt64(macros.Field(0), u"id");
}

std::u16string mmGetCurrMacroName()
{
    const TDsTable& macros = MacroTables().tblMacros;
    // The empty table is tested first because there is no current row to read a column from;
    // unlike the look-ups by id, this leaves the current row where it is.
    return macros.IsEmpty() ? std::u16string() : macros.Field(1).AsString();
}

int32_t mmGetCurrMacroID()
{
    const TDsTable& macros = MacroTables().tblMacros;
    return macros.IsEmpty() ? 0 : ppAsInt32(macros.Field(0), u"id");
}

double mmGetFloatFieldValue(int32_t AMacroId, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MacroField(AMacroId, AFieldName);
    // A missing field and a NULL one differ: the first gives the constant, the second goes through
    // ppAsDouble and reads as 0.
    return value ? ppAsDouble(*value, AFieldName) : CAD_INVALID_FLOAT_VALUE;
}

int64_t mmGetIntegerFieldValue(int32_t AMacroId, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MacroField(AMacroId, AFieldName);
    return value ? ppAsInt64(*value, AFieldName) : CAD_INVALID_INTEGER_VALUE;
}

std::u16string mmGetStringFieldValue(int32_t AMacroId, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MacroField(AMacroId, AFieldName);
    return value ? value->AsString() : std::u16string();
}

double mmGetDateTimeFieldValue(int32_t AMacroId, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MacroField(AMacroId, AFieldName);
    // A date and time is handled as a plain double, the same form ScNowDateTime returns for a
    // missing field.
    return value ? ppAsDouble(*value, AFieldName) : ScNowDateTime();
}

TDsValue mmGetVariantFieldValue(int32_t AMacroId, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MacroField(AMacroId, AFieldName);
    // The fallback is an empty text value, not a NULL one, so a macro that joins it to other text
    // still gets text.
    return value ? *value : TDsValue::Text(u"");
}

ZVHANDLE mmAddLine(double x0, double y0, double x1, double y1)
{
    // The add routines pass the engine's handle or its 0 straight back; with no preview set, the
    // block is looked up in drawing 0.
    return zvBlockAddLine(PreviewBlock(), x0, y0, x1, y1);
}

ZVHANDLE mmAddCircle(double x, double y, double radius, int32_t bFilled)
{
    return zvBlockAddCircle(PreviewBlock(), x, y, radius, bFilled);
}

ZVHANDLE mmAddArc(double x, double y, double radius, double sa, double aa)
{
    return zvBlockAddArc(PreviewBlock(), x, y, radius, sa, aa);
}

ZVHANDLE mmAddArc3P(double sx, double sy, double mx, double my, double ex, double ey)
{
    return zvBlockAddArc3P(PreviewBlock(), sx, sy, mx, my, ex, ey);
}

void mmZoomRect(int32_t Left, int32_t Bottom, int32_t Right, int32_t Top)
{
    zvWndZoomRect(previewWindow, Left, Bottom, Right, Top);
}
