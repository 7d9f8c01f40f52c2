// The global postprocessor and its plain routines.
#include "app/cam/postprocessor.h"

#include "app/cam/cam_output.h"

#include <optional>

// Null until ppCreateGlobal runs; the routines below reach it through Pp(), which checks that.
std::unique_ptr<TPostProcessor> pp;

namespace {

// Borrowed, not owned: the data module must outlive every call that goes through Pp(), Machines()
// or MachineField().
TfrmdmMain* dataModule = nullptr;
TPpRunEntry runEntry = nullptr;
// Borrowed as well. ppReset stores it and ppExecute hands it on, so whoever owns the bar must call
// ppDropProgressBar before destroying it.
IPpProgressBar* progressBar = nullptr;

TPostProcessor& Pp()
{
    if (!pp || !dataModule) throw ECamError(u"The postprocessor is not made yet.");
    return *pp;
}

TDsTable& Machines()
{
    // Called only for its check, so that dataModule is not null on the next line. The table
    // returned is the shared one: moving its current row shows in every routine that reads the
    // current machine.
    Pp();
    return dataModule->tblPostProcessors;
}

std::optional<TDsValue> MachineField(int64_t id, std::u16string_view name)
{
    Pp();
    return ppMachineField(*dataModule, id, name);
}

EDsError ConversionError(const TDsValue& value, std::u16string_view name, std::u16string_view kind)
{
    return EDsError(u"\"" + value.AsString() + u"\" of " + std::u16string(name) + u" is not a valid " +
                    std::u16string(kind) + u" value.");
}

} // namespace

// The value of a field of the machine with that id, read by queries so that no current row moves.
std::optional<TDsValue> ppMachineField(TfrmdmMain& dm, int64_t id, std::u16string_view name)
{
    TDsQuery row(dm.FDConnection1);
    row.SetSql("SELECT * FROM PostProcessors WHERE id = ?");
    row.SetParams({TDsValue::Integer(id)});
    row.Open();
    if (row.IsEmpty()) return std::nullopt;
    // A column of PostProcessors wins over an extension field of the same name; PpExtFields is
    // searched only when there is no such column.
    const int column = row.FindField(name);
    if (column >= 0) return row.Field(column);
    TDsQuery extra(dm.FDConnection1);
    extra.SetSql("SELECT FieldName, FieldValue FROM PpExtFields WHERE ppID = ? ORDER BY rowid");
    extra.SetParams({TDsValue::Integer(id)});
    extra.Open();
    for (extra.First(); !extra.Eof(); extra.Next()) {
        // Names are compared without regard to case, in rowid order, so the first of several
        // matching rows gives the value.
        if (DsSameTextIgnoringCase(extra.Field(0).AsString(), name)) return extra.Field(1);
    }
    return std::nullopt;
}

std::u16string ppCreateGlobal(TfrmdmMain& dm)
{
    // Both pointers are set before the set-up below, so if Reset fails the postprocessor still
    // exists and Pp() accepts it. The failure is returned as text; an empty result means that the
    // set-up worked or that the table holds no machine to set up.
    dataModule = &dm;
    pp = std::make_unique<TPostProcessor>(dm);
    if (dm.tblPostProcessors.IsEmpty()) return {};
    try {
        // Sets up for the table's current machine, with 0 in place of a CAD document.
        pp->Reset(0, dm.tblPostProcessors.Field(kPpColName).AsString());
    } catch (const EDsError& e) {
        return e.Text();
    } catch (const ECamError& e) {
        return e.Text();
    }
    return {};
}

void ppSetRunEntry(TPpRunEntry entry) { runEntry = entry; }
bool ppHasRunEntry() { return runEntry != nullptr; }

// The getters from here on read the fields of the postprocessor object, not the table's current
// row, and throw ECamError until ppCreateGlobal has run.
int32_t ppID() { return Pp().fID; }
std::u16string ppDescription() { return Pp().fDescription; }
std::u16string ppMachineName() { return Pp().fMachineName; }
std::u16string ppAutor() { return Pp().fAutor; }
std::u16string ppDecimalSep() { return std::u16string(1, Pp().fDecimalSep); }
double ppUnitFactor() { return Pp().fUnitFactor; }
double ppMinEntityDistance() { return Pp().fMinEntityDistance; }
std::u16string ppFloatFormat() { return Pp().fFloatFormat; }
bool ppIsPgmIncremental() { return Pp().fIsPgmIncremental; }
bool ppArcCenterAbsolute() { return Pp().fArcCenterAbsolute; }
std::u16string ppFileFilter() { return Pp().fFileFilter; }
std::u16string ppInitialDir() { return Pp().fInitialDir; }
bool ppOutputKerfCmd() { return Pp().fOutputKerfCmd; }
bool ppOutputKerfValue() { return Pp().fOutputKerfValue; }
double ppKerfValue() { return Pp().fKerfValue; }
bool ppPrintLineNumber() { return Pp().fPrintLineNumber; }
std::u16string ppLineNumPrefix() { return Pp().fLineNumPrefix; }
int32_t ppLineNumStart() { return Pp().fLineNumStart; }
int32_t ppLineNumStep() { return Pp().fLineNumStep; }
bool ppSaveWithoutDialog() { return Pp().fSaveInBatchMode; }
std::u16string ppAutoSaveFileNameFormat() { return Pp().fAutoSaveFileNameFormat; }
int32_t ppAutoSaveFileNameTriger() { return Pp().fAutoSaveFileNameCounter; }
std::u16string ppScript() { return Pp().fOutputScript; }
bool ppGenerateOutput() { return Pp().fGenerateOutput; }
bool ppUseCadFileNameForOutput() { return Pp().fUseCadFileNameForOutput; }
int32_t ppProcessID() { return Pp().fProcessID; }
int32_t ppToolID() { return Pp().fToolID; }
std::u16string ppToolTableName() { return Pp().fToolTableName; }
bool ppOutputUnicode() { return Pp().fOutputUnicode; }
// Processes and tools have no names of their own yet.
std::u16string ppProcessName() { return {}; }
std::u16string ppToolName() { return {}; }
std::u16string ppProgramName() { return Pp().fProgramName; }
std::u16string ppOutputFileName() { return Pp().fOutputFileName; }

int64_t ppGetCurrPpID()
{
    // Reads the table's current row, which can be another machine than the one ppID reports:
    // ppLocate moves the row without touching the postprocessor.
    const TDsTable& machines = Machines();
    if (machines.IsEmpty()) return CAD_INVALID_INTEGER_VALUE;
    const TDsValue id = machines.Field(0);
    const std::optional<int64_t> v = id.AsInteger();
    // An id that does not read as an integer throws EDsError; the invalid value is returned only
    // for an empty table.
    if (!v) throw ConversionError(id, u"id", u"integer");
    return *v;
}

std::u16string ppGetCurrPpName()
{
    const TDsTable& machines = Machines();
    if (machines.IsEmpty()) return std::u16string(CAD_INVALID_STRING_VALUE);
    return machines.Field(kPpColName).AsString();
}

std::u16string ppGetName(int64_t APpID)
{
    // Finding the machine makes its row the current one, so a later ppGetCurrPpID or
    // ppGetCurrPpName answers for it. ppMachineField is the way to read a machine without that
    // effect.
    TDsTable& machines = Machines();
    if (!machines.Locate(u"id", TDsValue::Integer(APpID))) return std::u16string(CAD_INVALID_STRING_VALUE);
    return machines.Field(kPpColName).AsString();
}

int64_t ppGetPpID(std::u16string_view APpName)
{
    TDsTable& machines = Machines();
    if (!machines.Locate(u"Name", TDsValue::Text(std::u16string(APpName)), true)) return CAD_INVALID_INTEGER_VALUE;
    // Relies on Locate having left the found row current, so the id comes from the machine just
    // matched.
    return ppGetCurrPpID();
}

void ppLocate(std::u16string_view APPName)
{
    // The result of the search is dropped, so a caller is not told when no machine has that name.
    Machines().Locate(u"Name", TDsValue::Text(std::u16string(APPName)), true);
}

int64_t ppGetIntegerFieldValue(int64_t APpID, std::u16string_view AFieldName)
{
    // Three cases stay apart: no such machine or field gives CAD_INVALID_INTEGER_VALUE, a null
    // value gives 0, and a value that does not read as an integer throws EDsError naming the
    // field.
    const std::optional<TDsValue> value = MachineField(APpID, AFieldName);
    if (!value) return CAD_INVALID_INTEGER_VALUE;
    if (value->IsNull()) return 0;
    const std::optional<int64_t> v = value->AsInteger();
    if (!v) throw ConversionError(*value, AFieldName, u"integer");
    return *v;
}

std::u16string ppGetStringFieldValue(int64_t APpID, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MachineField(APpID, AFieldName);
    // An absent machine or field gives the invalid text, which differs from whatever a stored null
    // reads as only if the caller compares with that constant.
    return value ? value->AsString() : std::u16string(CAD_INVALID_STRING_VALUE);
}

double ppGetFloatFieldValue(int64_t APpID, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MachineField(APpID, AFieldName);
    return value ? ppAsDouble(*value, AFieldName) : CAD_INVALID_FLOAT_VALUE;
}

bool ppGetBoolFieldValue(int64_t APpID, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MachineField(APpID, AFieldName);
    // An absent machine or field gives false, so a caller cannot tell it from a stored false.
    return value && value->AsBoolean();
}

double ppGetDateTimeFieldValue(int64_t APpID, std::u16string_view AFieldName)
{
    const std::optional<TDsValue> value = MachineField(APpID, AFieldName);
    // Converted as ppGetFloatFieldValue does, but an absent machine or field is told by
    // kPpInvalidDateTime, so callers must test for that constant.
    return value ? ppAsDouble(*value, AFieldName) : kPpInvalidDateTime;
}

int32_t ppGetIntegerOption(std::u16string_view AParamName) { return Pp().GetIntegerOption(AParamName); }
std::u16string ppGetStringOption(std::u16string_view AParamName) { return Pp().GetStringOption(AParamName); }
double ppGetFloatOption(std::u16string_view AParamName) { return Pp().GetFloatOption(AParamName); }
bool ppGetBoolOption(std::u16string_view AParamName) { return Pp().GetBoolOption(AParamName); }

int32_t ppGetIntegerToolTableValue(std::u16string_view AParamName)
{
    return Pp().GetIntegerToolTableValue(AParamName);
}

std::u16string ppGetStringToolTableValue(std::u16string_view AParamName)
{
    return Pp().GetStringToolTableValue(AParamName);
}

double ppGetFloatToolTableValue(std::u16string_view AParamName) { return Pp().GetFloatToolTableValue(AParamName); }
bool ppGetBoolToolTableValue(std::u16string_view AParamName) { return Pp().GetBoolToolTableValue(AParamName); }

void ppReset(ZVHANDLE ACADDocument, std::u16string_view AMachineName, IPpProgressBar* AProgressBar)
{
    // Pp() comes first, so a call made too early throws and leaves the stored bar alone. The bar
    // is then kept before Reset runs, so it stays stored even when Reset throws, and its owner
    // still has to drop it.
    TPostProcessor& job = Pp();
    progressBar = AProgressBar;
    job.Reset(ACADDocument, AMachineName);
}

void ppDropProgressBar(const IPpProgressBar* AProgressBar)
{
    // Only the bar now stored is cleared: if ppReset has since been given bar B, dropping the
    // earlier bar A leaves B in place.
    if (progressBar == AProgressBar) progressBar = nullptr;
}

void ppExecute()
{
    TPostProcessor& job = Pp();
    // A failed ppReset leaves the object in existence, so Pp() alone does not show that there is a
    // job to run; JobReady does.
    if (!job.JobReady()) throw ECamError(u"No job is set up: the last set-up of the postprocessor failed.");
    // The run itself is plugged in through ppSetRunEntry, and ppHasRunEntry lets a caller ask
    // beforehand instead of meeting this error. The entry must accept a null progress bar, which
    // is what it gets after a drop.
    if (!runEntry) throw ECamError(u"The postprocessor's run is not available in this build.");
    runEntry(job, progressBar);
}

void PPGetPostprocessorList(std::vector<std::u16string>& AStrings) { Pp().GetPostprocessorList(AStrings); }
std::u16string ppGetFileExt(int AIndex) { return Pp().GetFileExtention(AIndex); }
void ppShowSettings() {}
