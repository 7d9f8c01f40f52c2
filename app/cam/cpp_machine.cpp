// Reading a machine record from its PostProcessors row.
#include "app/cam/cpp_machine.h"

#include <limits>

namespace {

// Converts the cells of a table's current row and gathers them into one machine record. Columns
// are looked up by name, and the numeric ones go through converters that read NULL as zero and
// raise EDsError, quoting the value and its column, for what does not convert. The record is built
// in a local and returned at the end, so a column that raises leaves the caller without a
// half-filled machine.
EDsError PpNoIntegerError(const TDsValue& value, std::u16string_view name)
{
    return EDsError(u"\"" + value.AsString() + u"\" of " + std::u16string(name) + u" is not a valid integer value.");
}

} // namespace

int32_t ppAsInt32(const TDsValue& value, std::u16string_view name)
{
    // NULL and non-integers are already settled by the 64-bit reader, which leaves only the range
    // to test.
    const int64_t v = ppAsInt64(value, name);
    // 2147483647 passes, while 2147483648 is a good 64-bit value but raises here instead of being
    // changed by the cast.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw PpNoIntegerError(value, name);
    return static_cast<int32_t>(v);
}

int64_t ppAsInt64(const TDsValue& value, std::u16string_view name)
{
    if (value.IsNull()) return 0;
    const std::optional<int64_t> v = value.AsInteger();
    if (!v) throw PpNoIntegerError(value, name);
    return *v;
}

double ppAsDouble(const TDsValue& value, std::u16string_view name)
{
    if (value.IsNull()) return 0.0;
    const std::optional<double> v = value.AsFloat();
    if (!v)
        throw EDsError(u"\"" + value.AsString() + u"\" of " + std::u16string(name) +
                       u" is not a valid floating point value.");
    return *v;
}

namespace {

// Holds a reference to the table and never moves its cursor, so the table must outlive the reader
// and stay on the same row until the record is complete.
class RowReader {
public:
    explicit RowReader(const TDsTable& source) : table(source) {}

    std::u16string Text(std::u16string_view name) const { return table.FieldByName(name).AsString(); }
    bool Boolean(std::u16string_view name) const { return table.FieldByName(name).AsBoolean(); }
    int32_t Integer(std::u16string_view name) const { return ppAsInt32(table.FieldByName(name), name); }
    double Real(std::u16string_view name) const { return ppAsDouble(table.FieldByName(name), name); }

private:
    const TDsTable& table;
};

} // namespace

TPpMachine ppReadMachineRow(const TDsTable& table)
{
    const RowReader row(table);
    TPpMachine m;
    m.fID = row.Integer(u"id");
    m.fDescription = row.Text(u"Description");
    // Read ahead of DecimalSep because the error for an empty separator names the machine.
    m.fMachineName = row.Text(u"Name");
    m.fAutor = row.Text(u"Autor");
    const std::u16string separator = row.Text(u"DecimalSep");
    if (separator.empty())
        throw EDsError(u"The machine \"" + m.fMachineName + u"\" has no decimal separator (DecimalSep is empty).");
    // Only the first UTF-16 unit counts: ",;" gives a comma. The empty case was refused above, so
    // the index is valid.
    m.fDecimalSep = separator[0];
    // The column goes through the integer reader first; whole numbers up to 16777216 fit a float
    // exactly.
    m.fUnitFactor = static_cast<float>(row.Integer(u"UnitFactor"));
    m.fMinEntityDistance = row.Real(u"MinEntityDistance");
    m.fFloatFormat = row.Text(u"FloatFormat");
    m.fIsPgmIncremental = row.Boolean(u"IsPgmIncremental");
    // The key must match the column's spelling in the table, so it cannot be changed here alone.
    m.fArcCenterAbsolute = row.Boolean(u"ArcCenterIsAbolute");
    m.fFileFilter = row.Text(u"FileFilter");
    m.fInitialDir = row.Text(u"InitialDir");
    m.fOutputKerfCmd = row.Boolean(u"OutputKerfCmd");
    m.fOutputKerfValue = row.Boolean(u"OutputKerfValue");
    m.fKerfValue = row.Real(u"KerfValue");
    m.fPrintLineNumber = row.Boolean(u"PrintLineNumber");
    m.fLineNumPrefix = row.Text(u"LineNumPrefix");
    m.fLineNumStart = row.Integer(u"LineNumStart");
    m.fLineNumStep = row.Integer(u"LineNumStep");
    m.fSaveInBatchMode = row.Boolean(u"SaveInBatchMode");
    m.fAutoSaveFileNameFormat = row.Text(u"AutoSaveFileNameFormat");
    m.fAutoSaveFileNameCounter = row.Integer(u"AutoSaveFileNameCounter");
    m.fOutputScript = row.Text(u"OutputScript");
    m.fInputScript = row.Text(u"InputScript");
    m.fGenerateOutput = row.Boolean(u"GenerateOutput");
    m.fUseCadFileNameForOutput = row.Boolean(u"UseCadFileNameForOutput");
    m.fProcessID = row.Integer(u"ProcessID");
    m.fToolID = row.Integer(u"ToolID");
    m.fToolTableName = row.Text(u"ToolTableName");
    m.fOutputUnicode = row.Boolean(u"OutputUnicode");
    return m;
}
