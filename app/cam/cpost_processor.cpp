// The postprocessor's job set-up and its machine-row helpers.
#include "app/cam/cpost_processor.h"

#include "app/cam/cam_output.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "platform/scripter/scstate.h"

#include <limits>

namespace {

// Copies the engine's text up to its terminating zero into a string of its own; a null result
// gives an empty string.
std::u16string EngineText(std::u16string_view tag)
{
    const std::unique_ptr<ZVCHAR[]> key = cuStrToWChar(tag);
    const ZVCHAR* text = zvStrGet(key.get());
    std::u16string out;
    for (; text && *text; ++text) out += static_cast<char16_t>(*text);
    return out;
}

std::u16string Trimmed(std::u16string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && text[b] == u' ') ++b;
    while (e > b && text[e - 1] == u' ') --e;
    return std::u16string(text.substr(b, e - b));
}

} // namespace

void TPostProcessor::Reset(ZVHANDLE ACADDocument, std::u16string_view AMachineName, IPpProgressBar* AProgressBar)
{
    fCADDocument = ACADDocument;
    fMachineName = AMachineName;
    fProgressBar = AProgressBar;
    InitJob();
}

void TPostProcessor::ResetUncounted(ZVHANDLE ACADDocument, std::u16string_view AMachineName)
{
    // Must be worked out before Reset, which overwrites the drawing, the loaded name and both job
    // names. Without a finished set-up there are no names worth keeping, hence jobReady.
    const bool sameJob = jobReady && ACADDocument == fCADDocument && AMachineName == loadedName;
    const std::u16string programName = fProgramName;
    const std::u16string outputFileName = fOutputFileName;
    const int32_t usedCounter = fAutoSaveFileNameCounter;
    // Tells MakeProgramName to read the counter without advancing it. Both ways out set the flag
    // back, or the next counted set-up would spend no number.
    spendsNumber = false;
    try {
        Reset(ACADDocument, AMachineName, nullptr);
    } catch (...) {
        spendsNumber = true;
        throw;
    }
    spendsNumber = true;
    // With the counter at 7, a counted set-up names the job with 7 and stores 8. The uncounted one
    // then reads 8, so the names of the same job are put back to those made with 7.
    if (sameJob) {
        fProgramName = programName;
        fOutputFileName = outputFileName;
        fAutoSaveFileNameCounter = usedCounter;
    }
}

void TPostProcessor::SetMachineName(std::u16string_view AMachineName)
{
    fMachineName = AMachineName;
    InitJob();
}

void TPostProcessor::InitJob()
{
    // An event of a running job must not pull the job drawing and the script from under the walk.
    if (atScripter1.Running()) throw EDsError(u"A job cannot be set up while the machine script runs.");
    // Cleared before any step that can throw and set again only at the end, so a set-up that fails
    // halfway leaves a job that is not ready.
    jobReady = false;
    camState().fCurrLineCount = 0;
    ClearCNCDataList();
    fCADEntitysCount = 0;
    fCAMEntitysCount = 0;
    fProgramName.clear();
    fOutputFileName.clear();
    CopyCamEntities();
    fCommentIsON = false;
    fLastKerfInfo = ktNone;
    fKerfIsfON = true;
    // Comes before the separator and the names: it fills in fDecimalSep and the file filter, and
    // it makes the machine's row current, from which MakeProgramName reads its columns.
    LoadMachineRecord();
    ScSetDecimalSeparator(fDecimalSep);
    MakeJobNames(fCADDocument ? ksDrawingFileName(fCADDocument) : std::u16string());
    jobReady = true;
}

void TPostProcessor::LoadMachineRecord()
{
    TDsTable& pp = dm.tblPostProcessors;
    const std::u16string wanted = fMachineName;
    // A machine that cannot be loaded leaves every value the loaded machine's, its name included.
    TPpMachine loaded;
    try {
        if (!pp.Locate(u"Name", TDsValue::Text(wanted)))
            throw EDsError(u"The machine \"" + wanted + u"\" is not in the machines database.");
        // The row is read into a local value first and the script's source replaced last, so a row
        // that cannot be read leaves both the old values and the old script in place.
        loaded = ppReadMachineRow(pp);
        if (!atScripter1.SetSourceText(loaded.fOutputScript))
            throw EDsError(u"The output script of machine \"" + wanted + u"\" cannot be loaded while a script runs.");
    } catch (...) {
        fMachineName = loadedName;
        throw;
    }
    // Assigns only the machine part of the object; the job's own state, such as its drawing and
    // counts, stays. The name now comes from the row, so loadedName is taken after this.
    static_cast<TPpMachine&>(*this) = std::move(loaded);
    loadedName = fMachineName;
    TCamState& cam = camState();
    cam.fPrintLineNumber = fPrintLineNumber;
    cam.fLineNumPrefix = fLineNumPrefix;
    cam.fLineNumStart = fLineNumStart;
    cam.fLineNumStep = fLineNumStep;
}

void TPostProcessor::SaveCAMToFile(std::u16string_view AFileName) const
{
    if (!CAM_WriteListFile(AFileName)) throw ECamError(camState().ErrorText);
}

std::vector<std::u16string> ppSplitFileFilter(std::u16string_view filter)
{
    std::vector<std::u16string> items;
    if (filter.empty()) return items;
    size_t start = 0;
    // Empty items are kept, so that descriptions stay at even and patterns at odd positions:
    // "Mill|*.nc|Laser|*.cnc" gives four items with the patterns at 1 and 3, and a bar at the end
    // adds an empty last item.
    while (true) {
        const size_t bar = filter.find(u'|', start);
        items.emplace_back(filter.substr(start, bar == std::u16string_view::npos ? std::u16string_view::npos : bar - start));
        if (bar == std::u16string_view::npos) break;
        start = bar + 1;
    }
    return items;
}

void ppCheckMachineValues(std::u16string_view name, std::u16string_view decimalSep, std::u16string_view fileFilter)
{
    if (decimalSep.empty())
        throw EDsError(u"The machine \"" + std::u16string(name) + u"\" has no decimal separator (DecimalSep is empty).");
    // The first pattern is item 1, so two items are the least that will do; a filter without a bar
    // gives one and is refused.
    if (ppSplitFileFilter(fileFilter).size() < 2)
        throw EDsError(u"The machine's file filter \"" + std::u16string(fileFilter) + u"\" has no file type 1.");
}

void TPostProcessor::SplitFileFilter() { fFileExtList = ppSplitFileFilter(fFileFilter); }

std::u16string TPostProcessor::GetFileExtention(int AIndex) const
{
    // Type 2 lies at item 3 and type 3 at item 5; 1, 0 and negative values all give item 1. The
    // next line also refuses an index whose double would not fit an int.
    const size_t k = AIndex <= 1 ? 1 : 2 * static_cast<size_t>(AIndex) - 1;
    if (AIndex > std::numeric_limits<int>::max() / 2 || k >= fFileExtList.size()) {
        throw EDsError(u"The machine's file filter \"" + fFileFilter + u"\" has no file type " +
                       cuIntToStr(AIndex <= 1 ? 1 : AIndex) + u".");
    }
    // The first pattern of the item without its star: "*.gcode;*.nc" gives ".gcode".
    std::u16string pattern = Trimmed(fFileExtList[k]);
    // Trimmed a second time because the cut can leave a space: "*.gcode ; *.nc" becomes "*.gcode "
    // first. Without a semicolon find gives npos and the whole pattern stays.
    pattern = Trimmed(pattern.substr(0, pattern.find(u';')));
    if (!pattern.empty() && pattern[0] == u'*') pattern.erase(0, 1);
    return pattern;
}

void TPostProcessor::MakeProgramName(std::u16string_view drawingFileName)
{
    TDsTable& pp = dm.tblPostProcessors;
    if (pp.Field(kPpColUseCadFileNameForOutput).AsBoolean()) {
        fProgramName = StripFileExt(drawingFileName);
        return;
    }
    const TDsValue counter = pp.Field(kPpColAutoSaveFileNameCounter);
    const int32_t used = ppAsInt32(counter, u"AutoSaveFileNameCounter");
    // The stored counter is the next number to use, and one above the largest int32 could not be
    // read back as one, so the last value is refused rather than used.
    if (used == std::numeric_limits<int32_t>::max()) {
        throw EDsError(u"The program counter of machine \"" + pp.Field(kPpColName).AsString() + u"\" is at its end.");
    }
    // The name takes the counter as it stood before the advance: the format "P" with 7 gives P7,
    // and 8 is stored.
    const std::u16string name = pp.Field(kPpColAutoSaveFileNameFormat).AsString() + cuIntToStr(used);
    if (spendsNumber) {
        pp.Edit();
        try {
            pp.SetFieldAt(kPpColAutoSaveFileNameCounter, TDsValue::Integer(int64_t{used} + 1));
            pp.Post();
        } catch (const EDsError&) {
            pp.Cancel();
            throw;
        }
    }
    // Taken over only after the post went through, so a failed post leaves the program name as
    // InitJob cleared it.
    fAutoSaveFileNameCounter = used;
    fProgramName = name;
}

void TPostProcessor::MakeOutputFileName()
{
    // Fetched before the name is looked at, so a filter without a first type raises its error for
    // a nameless job too.
    const std::u16string extension = GetFileExtention(0);
    if (fProgramName.empty()) {
        fOutputFileName = EngineText(u"APP_NONAME");
        return;
    }
    std::u16string folder = fInitialDir;
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    fOutputFileName = folder + fProgramName + extension;
}

void TPostProcessor::MakeJobNames(std::u16string_view drawingFileName)
{
    fOutputFileName.clear();
    // Must run before GetFileExtention, which reads the list this call fills.
    SplitFileFilter();
    // Checked before the counter is posted: a failed set-up names no file and spends no number.
    GetFileExtention(0);
    MakeProgramName(drawingFileName);
    MakeOutputFileName();
}

// This and the other option lookups read the table's current row at the time of the call, not the
// values loaded for the job, so moving that row changes their answers.
int32_t TPostProcessor::GetIntegerOption(std::u16string_view AParamName) const
{
    return ppAsInt32(dm.tblPostProcessors.FieldByName(AParamName), AParamName);
}

std::u16string TPostProcessor::GetStringOption(std::u16string_view AParamName) const
{
    return dm.tblPostProcessors.FieldByName(AParamName).AsString();
}

double TPostProcessor::GetFloatOption(std::u16string_view AParamName) const
{
    return ppAsDouble(dm.tblPostProcessors.FieldByName(AParamName), AParamName);
}

bool TPostProcessor::GetBoolOption(std::u16string_view AParamName) const
{
    return dm.tblPostProcessors.FieldByName(AParamName).AsBoolean();
}

// The tool table lookups likewise depend on the row that is current in that table.
int32_t TPostProcessor::GetIntegerToolTableValue(std::u16string_view AParamName) const
{
    return ppAsInt32(dm.tblToolTable.FieldByName(AParamName), AParamName);
}

std::u16string TPostProcessor::GetStringToolTableValue(std::u16string_view AParamName) const
{
    return dm.tblToolTable.FieldByName(AParamName).AsString();
}

double TPostProcessor::GetFloatToolTableValue(std::u16string_view AParamName) const
{
    return ppAsDouble(dm.tblToolTable.FieldByName(AParamName), AParamName);
}

bool TPostProcessor::GetBoolToolTableValue(std::u16string_view AParamName) const
{
    return dm.tblToolTable.FieldByName(AParamName).AsBoolean();
}

void TPostProcessor::GetPostprocessorList(std::vector<std::u16string>& AStrings)
{
    TDsTable& pp = dm.tblPostProcessors;
    // The walk below leaves the table at its end, so the row is remembered by id and found again
    // afterwards. An empty table gives a null id and nothing to return to.
    const TDsValue id = pp.IsEmpty() ? TDsValue() : pp.FieldByName(u"id");
    AStrings.clear();
    for (pp.First(); !pp.Eof(); pp.Next()) AStrings.push_back(pp.FieldByName(u"Name").AsString());
    if (!id.IsNull()) pp.Locate(u"id", id);
}

bool TPostProcessor::CopyPP(std::u16string_view ASourcePostpName, std::u16string_view ADestPostpName)
{
    TDsTable& pp = dm.tblPostProcessors;
    if (!pp.Locate(u"Name", TDsValue::Text(std::u16string(ASourcePostpName)), true)) return false;
    // The source row is read through a separate query, because Insert makes the new row the
    // current one and the source's columns could no longer be read from pp.
    dm.queryTemp.SetSql("SELECT * FROM PostProcessors WHERE id = ?");
    dm.queryTemp.SetParams({pp.FieldByName(u"id")});
    dm.queryTemp.Open();
    if (dm.queryTemp.IsEmpty()) return false;
    pp.Insert();
    try {
        pp.SetField(u"Name", TDsValue::Text(std::u16string(ADestPostpName)));
        // Starts at 3 so that the new row keeps its own id and the name just set; the bound on
        // both field counts keeps every position valid in both row sets.
        for (int position = 3; position < pp.FieldCount() && position < dm.queryTemp.FieldCount(); ++position) {
            pp.SetFieldAt(position, dm.queryTemp.Field(position));
        }
        pp.Post();
    } catch (const EDsError&) {
        // Drops the half-filled row, so that the table is not left in the middle of an insert when
        // the error passes on.
        pp.Cancel();
        throw;
    }
    dm.queryTemp.Open();
    return true;
}

bool TPostProcessor::DeletePP(std::u16string_view APostpName)
{
    TDsTable& pp = dm.tblPostProcessors;
    if (!pp.Locate(u"Name", TDsValue::Text(std::u16string(APostpName)), true)) return false;
    // The values already loaded into the postprocessor are not touched; a later set-up fails in
    // LoadMachineRecord when no row has its name any more.
    pp.Delete();
    return true;
}
