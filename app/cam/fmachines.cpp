// The machines window's behaviour: mode rules, bindings, generate, save, batch output, copy,
// delete and the output folder.
#include "app/cam/fmachines.h"

#include "app/shell/ks_texts.h"
#include "app/cam/cam_output.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_inifile.h"
#include "app/shell/ks_platform.h"

#include "support/files/zv_replace_file.h"
#include <algorithm>
#include <exception>

namespace {

constexpr uint32_t kFmMbIconWarning = 0x30;
// The batch flag of a machine row, read by position.
constexpr int kPpColGenerateOutput = 24;

// Columns open to users outside developer mode; fmColumnEditable refuses the others there.
std::u16string_view kAlwaysEditable[] = {u"AutoSaveFileNameCounter", u"GenerateOutput"};

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The lines of an edit control's text; a last line break ends the last line.
std::vector<std::u16string> SplitLines(std::u16string_view text)
{
    // "A\r\nB\r\n" gives "A" and "B", "A\n\nB" keeps its empty middle line, and an empty text
    // gives no lines at all.
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        lines.push_back(std::move(line));
        // Without a further line break end is the text's size, so this steps past it and ends the
        // loop.
        start = end + 1;
    }
    return lines;
}

bool IsAbsoluteFolder(std::u16string_view folder)
{
    // "C:\NC" and "\\server\share" pass; "C:NC" does not, since it depends on the drive's current
    // folder.
    if (folder.size() >= 3 && folder[1] == u':' && IsSeparator(folder[2])) return true;
    return !folder.empty() && IsSeparator(folder[0]);
}

// True when the file stands directly in the folder, which is a full path.
bool InFolder(std::u16string_view file, std::u16string_view folder)
{
    while (folder.size() > 1 && IsSeparator(folder.back())) folder.remove_suffix(1);
    // The loop above cuts "C:\" down to "C:", which IsAbsoluteFolder would refuse; the second test
    // lets a drive's root through. An empty or relative folder ends here.
    if (!IsAbsoluteFolder(folder) && !(folder.size() == 2 && folder[1] == u':')) return false;
    // The file needs at least one character beyond the folder and a separator. The folder must
    // match exactly, case included.
    if (file.size() <= folder.size() + 1 || file.substr(0, folder.size()) != folder) return false;
    std::u16string_view name = file.substr(folder.size());
    // Keeps "C:\NC2\a.nc" out of "C:\NC": the rest is "2\a.nc", which does not begin with a
    // separator.
    if (!IsSeparator(name[0]) && !IsSeparator(folder.back())) return false;
    if (IsSeparator(name[0])) name.remove_prefix(1);
    // A further separator would lead into a subfolder or out through "..", and a colon has no
    // place in a plain Windows file name.
    const bool plain = std::none_of(name.begin(), name.end(), [](char16_t c) { return IsSeparator(c) || c == u':'; });
    return plain && name != u"." && name != u"..";
}

std::u16string FileNamePart(std::u16string_view path)
{
    // Either separator ends the folder; a path without one comes back whole, and one that ends in
    // a separator gives an empty name.
    const size_t cut = path.find_last_of(u"\\/");
    return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

} // namespace

bool fmNavigatorStripVisible(int page)
{
    // Pages not named here hide the strip, so a new page that needs it must be added.
    return page == fpSettings || page == fpPostprocessorList || page == fpScript;
}

TFmModeRules fmModeRules(bool developerMode)
{
    TFmModeRules rules;
    rules.settingsPageEnabled = developerMode;
    rules.developerButtonsVisible = developerMode;
    if (developerMode) {
        // The machine navigator has no insert or delete even in developer mode; machine rows are
        // copied and removed by CopyCurrent and DeleteCurrent, which ask first.
        rules.machineNavigator = {nbFirst, nbPrior, nbNext, nbLast, nbEdit, nbPost, nbCancel, nbRefresh};
        rules.otherNavigators = {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
    } else {
        // Outside developer mode both navigators can only move and refresh.
        rules.machineNavigator = {nbFirst, nbPrior, nbNext, nbLast, nbRefresh};
        rules.otherNavigators = rules.machineNavigator;
    }
    return rules;
}

bool fmColumnEditable(std::u16string_view column, bool developerMode)
{
    if (developerMode) return true;
    return std::any_of(std::begin(kAlwaysEditable), std::end(kAlwaysEditable),
                       [&](std::u16string_view name) { return DsSameTextIgnoringCase(name, column); });
}

const std::vector<TFmGridColumn> kFmMachineGrid = {
    {u"Name", 150}, {u"Description", 200}, {u"Autor", 100}, {u"DecimalSep", 70}, {u"UnitFactor", 70},
    {u"MinEntityDistance", 110}, {u"FloatFormat", 80}, {u"IsPgmIncremental", 100}, {u"ArcCenterIsAbolute", 110},
    {u"FileFilter", 200}, {u"InitialDir", 150}, {u"OutputKerfCmd", 90}, {u"OutputKerfValue", 100},
    {u"KerfValue", 70}, {u"Icon", 50}, {u"PrintLineNumber", 100}, {u"LineNumPrefix", 90}, {u"LineNumStart", 90},
    {u"LineNumStep", 80}, {u"SaveInBatchMode", 100}, {u"AutoSaveFileNameFormat", 140},
    {u"AutoSaveFileNameCounter", 140},
};

// The order is a contract: fmPostBindings pairs texts[i] with entry i, so the editors' texts must
// be collected in this order, and an entry put in the middle shifts those after it. The kind
// decides how a text is stored: a Check holds "1" or "0", an Edit the text itself.
const std::vector<TFmBinding> kFmSettingsBindings = {
    {2001, u"PostprocessorName", u"Name", TFmEditorKind::Edit, u""},
    {2002, u"Autor", u"Autor", TFmEditorKind::Edit, u"Options"},
    {2003, u"DecSep", u"DecimalSep", TFmEditorKind::Edit, u"CommonOptions"},
    {2004, u"UnitFactor", u"UnitFactor", TFmEditorKind::Edit, u"CommonOptions"},
    {2005, u"FloatFormat", u"FloatFormat", TFmEditorKind::Edit, u"CommonOptions"},
    {2006, u"MinEntDist", u"MinEntityDistance", TFmEditorKind::Edit, u"CommonOptions"},
    {2007, u"Program is Incremenrtal", u"IsPgmIncremental", TFmEditorKind::Check, u"CommonOptions"},
    {2008, u"ArcCenter is Absolute", u"ArcCenterIsAbolute", TFmEditorKind::Check, u"CommonOptions"},
    {2009, u"RapidMove is Modal", u"RapidMoveIsModal", TFmEditorKind::Check, u"CommonOptions"},
    {2010, u"SlowRapidMoves", u"SlowRapidMoves", TFmEditorKind::Check, u"CommonOptions"},
    {2011, u"InitialDir", u"InitialDir", TFmEditorKind::Edit, u"OutputFile"},
    {2012, u"FileFilter", u"FileFilter", TFmEditorKind::Edit, u"OutputFile"},
    {2013, u"Prefix", u"AutoSaveFileNameFormat", TFmEditorKind::Edit, u"OutputFile"},
    {2014, u"Counter", u"AutoSaveFileNameCounter", TFmEditorKind::Edit, u"OutputFile"},
    {2015, u"Use CADFilename for Output", u"UseCadFileNameForOutput", TFmEditorKind::Check, u"OutputFile"},
    {2016, u"Output PlainText", u"OutputUnicode", TFmEditorKind::Check, u"OutputFile"},
    {2017, u"Print LineNumbers", u"PrintLineNumber", TFmEditorKind::Check, u"LineNumber"},
    {2018, u"LineNumPrefix", u"LineNumPrefix", TFmEditorKind::Edit, u"LineNumber"},
    {2019, u"LineNumStart", u"LineNumStart", TFmEditorKind::Edit, u"LineNumber"},
    {2020, u"LineNumStep", u"LineNumStep", TFmEditorKind::Edit, u"LineNumber"},
    {2021, u"OutputKerfCmd", u"OutputKerfCmd", TFmEditorKind::Check, u"Kerf"},
    {2022, u"OutputKerfValue", u"OutputKerfValue", TFmEditorKind::Check, u"Kerf"},
    {2023, u"KerfValue", u"KerfValue", TFmEditorKind::Edit, u"Kerf"},
};

// Reads the current row. A check box comes back as "1" or "0", the same form fmPostBindings
// compares against, so an untouched box is not taken for a change.
std::u16string fmBoundText(const TDsTable& machines, const TFmBinding& binding)
{
    if (machines.IsEmpty()) return {};
    const TDsValue value = machines.FieldByName(binding.column);
    if (binding.kind == TFmEditorKind::Check) return value.AsBoolean() ? u"1" : u"0";
    return value.AsString();
}

// Writes the editors' texts to the current row, all together or not at all. The result is true
// when a row was posted and false when the table is empty or nothing differed; a refused value or
// a database error is thrown to the caller.
bool fmPostBindings(TDsTable& machines, const std::vector<std::u16string>& texts, bool developerMode)
{
    if (machines.IsEmpty()) return false;
    // The row's values as they would be posted, checked as a job set-up checks them, before the
    // row is touched: a bad value is refused and the editors keep what the user typed.
    const auto posted = [&](std::u16string_view column) {
        // Gives the typed text where the column is bound and may be edited in this mode, else the
        // stored value. Outside developer mode the name, separator and filter checked below are
        // therefore the row's own, whatever the editors hold.
        for (size_t i = 0; i < texts.size() && i < kFmSettingsBindings.size(); ++i) {
            const TFmBinding& binding = kFmSettingsBindings[i];
            if (binding.column == column && fmColumnEditable(column, developerMode)) return texts[i];
        }
        return machines.FieldByName(column).AsString();
    };
    ppCheckMachineValues(posted(u"Name"), posted(u"DecimalSep"), posted(u"FileFilter"));
    bool changed = false;
    const size_t count = std::min(texts.size(), kFmSettingsBindings.size());
    for (size_t i = 0; i < count; ++i) {
        const TFmBinding& binding = kFmSettingsBindings[i];
        // Columns closed in this mode are passed over silently, and so are texts equal to the
        // stored value.
        if (!fmColumnEditable(binding.column, developerMode) || texts[i] == fmBoundText(machines, binding)) continue;
        // The row enters edit mode at the first real difference, so a call without changes leaves
        // it alone.
        if (!changed) machines.Edit();
        changed = true;
        try {
            machines.SetField(binding.column, binding.kind == TFmEditorKind::Check
                                                  ? TDsValue::Boolean(texts[i] == u"1")
                                                  : TDsValue::Text(texts[i]));
        } catch (const EDsError&) {
            // Drops the fields set so far as well, so one bad value does not leave a half-changed
            // row in edit mode.
            machines.Cancel();
            throw;
        }
    }
    if (!changed) return false;
    try {
        machines.Post();
    } catch (const EDsError&) {
        // A refused post would otherwise leave the table in edit mode with the changes pending.
        machines.Cancel();
        throw;
    }
    return true;
}

// Saves the settings typed for one machine, which need not be the current row any more: it goes to
// that row, posts through fmPostBindings and returns to where the table stood. Failures do not
// leave as exceptions; they are shown in a message, and false tells the caller that the texts are
// still unsaved.
bool fmPostTypedSettings(TDsTable& machines, int64_t machineId, const std::vector<std::u16string>& texts,
                         bool developerMode, KsWindowRef owner)
{
    std::u16string name;
    std::u16string reason;
    try {
        if (!machines.Active()) {
            reason = u"The machines table is not open";
        } else {
            // Remembers the row to come back to; a null value means the table was empty and there
            // is nowhere to return.
            const TDsValue current = machines.IsEmpty() ? TDsValue() : machines.FieldByName(u"id");
            // fmPostBindings works on the current row, so the table must stand on the machine
            // first.
            if (!machines.Locate(u"id", TDsValue::Integer(machineId))) {
                reason = u"The machine no longer exists";
            } else {
                name = machines.FieldByName(u"Name").AsString();
                // Caught here rather than by the outer handler, so that the step back to the
                // former row below still runs after a failed post.
                try {
                    fmPostBindings(machines, texts, developerMode);
                } catch (...) {
                    reason = fmErrorText();
                }
            }
            if (!current.IsNull()) machines.Locate(u"id", current);
        }
    } catch (...) {
        reason = fmErrorText();
    }
    // An empty reason stands for success. With a reason, the message names the machine only if its
    // row was reached and its name read.
    if (reason.empty()) return true;
    const std::u16string text = name.empty() ? ksTextWith(u"FM_SETTINGS_NOT_SAVED", {reason})
                                             : ksTextWith(u"FM_SETTINGS_OF_NOT_SAVED", {name, reason});
    ksMessageBox(owner, text, TfrmMachines::kCaption,
                 kKsMbOk | kKsMbIconError);
    return false;
}

// Drops the folder and swaps the last extension: "C:\NC\part.v2.nc" becomes "part.v2" plus the
// type's extension. A point at the very start is part of the name, so ".nc" is kept whole before
// the extension is added.
std::u16string fmTypeChangedName(std::u16string_view fileName, int filterIndex)
{
    std::u16string name = FileNamePart(fileName);
    const size_t point = name.find_last_of(u'.');
    if (point != std::u16string::npos && point > 0) name.erase(point);
    return name + ppGetFileExt(filterIndex);
}

std::u16string fmWithTypeExtension(std::u16string_view fileName, int filterIndex)
{
    const std::u16string name = FileNamePart(fileName);
    // Only the name is searched, so a point in a folder does not count: "C:\v1.2\part" still gets
    // an extension, while "part.txt" stays as typed.
    if (name.find(u'.') != std::u16string::npos) return std::u16string(fileName);
    std::u16string extension;
    try {
        extension = ppGetFileExt(filterIndex);
    } catch (const EDsError&) {
        // A filter that cannot be read must not stop the save; the name is used as typed.
        return std::u16string(fileName);
    }
    // Refuses an empty extension, a lone point and patterns such as ".*", which cannot end a real
    // file name.
    if (extension.size() < 2 || extension.find_first_of(u"*?") != std::u16string::npos) return std::u16string(fileName);
    return std::u16string(fileName) + extension;
}

// The count of files comes first, even when it is 0; the skipped, notes and error parts appear
// only when they hold something.
std::u16string TFmBatchSummary::Text() const
{
    std::u16string text = u"Batch output: " + cuIntToStr(static_cast<int32_t>(written.size())) + u" file(s) written.";
    for (const std::u16string& file : written) text += u"\r\n  " + file;
    if (!skipped.empty()) {
        text += u"\r\nSkipped:";
        for (const std::u16string& s : skipped) text += u"\r\n  " + s;
    }
    if (!notes.empty()) {
        text += u"\r\nNot cut as drawn:";
        for (const std::u16string& note : notes) text += u"\r\n  " + note;
    }
    if (!error.empty()) text += u"\r\nStopped: " + error;
    return text;
}

std::u16string fmErrorText() { return ksErrorText(); }

void TfrmMachines::ShowError(std::u16string_view text) const
{
    ksMessageBox(window, text, kCaption, kKsMbOk | kKsMbIconError);
}

// Runs the current machine over the drawing and returns the program as text for display. An empty
// table and a failed run both give an empty text, the latter after a message.
std::u16string TfrmMachines::Generate(ZVHANDLE drawing, IPpProgressBar* bar)
{
    if (dm.tblPostProcessors.IsEmpty()) return {};
    try {
        const std::u16string name = dm.tblPostProcessors.Field(kPpColName).AsString();
        // ppReset sets up the job for this drawing and machine, so it has to come before
        // ppExecute.
        ppReset(drawing, name, bar);
        ppExecute();
    } catch (...) {
        ShowError(fmErrorText());
        return {};
    }
    // What the program does not cut as drawn is told, the program shown all the same.
    if (pp && !pp->JobNotes().empty()) {
        std::u16string notes = u"The program does not cut everything as drawn:";
        for (const std::u16string& note : pp->JobNotes()) notes += u"\r\n" + note;
        ksMessageBox(window, notes, kCaption, kKsMbOk | kFmMbIconWarning);
    }
    // With neither lines nor contours a notice is returned in the program's place. Contours
    // without lines fall through and give an empty text.
    if (camState().CNCDataList->empty() && pp && pp->CAMEntitysCount() == 0) return std::u16string(kFmNoContoursText);
    std::u16string text;
    bool first = true;
    for (const TDataRec& record : *camState().CNCDataList) {
        // Breaks stand between the lines, with none after the last: three lines get two breaks.
        if (!first) text += u"\r\n";
        first = false;
        text += ksFromAnsi(record.CAMLine);
    }
    return text;
}

// Saves the text it is given, not the generated records, so what the caller passes is what reaches
// the file. It needs a generated program all the same, and returns false without a message when
// there is none or the user cancels.
bool TfrmMachines::SaveResult(std::u16string_view resultText)
{
    if (!pp || CAM_RecordCount() == 0 || resultText.empty()) return false;
    TFmSaveDialogData data;
    data.initialDir = pp->fInitialDir;
    data.filter = pp->fFileFilter;
    // Only the name is offered; the starting folder comes from the machine's initialDir.
    data.fileName = FileNamePart(pp->fOutputFileName);
    const std::optional<int32_t> answer = ksAnswers().AskDialog(u"SaveDialog1", &data);
    // An answer from the seam stands in for the dialog, and the real window opens only when there
    // is none. An empty name counts as a cancel.
    if (!(answer ? *answer == kKsIdOk : fmShowSaveDialog(data)) || data.fileName.empty()) return false;
    data.fileName = fmWithTypeExtension(data.fileName, data.filterIndex);

    std::string bytes;
    int32_t longLines = 0, lossyLines = 0, firstLong = 0, firstLossy = 0, number = 0;
    for (const std::u16string& line : SplitLines(resultText)) {
        ++number;
        const std::string ansi = ksToAnsi(line);
        if (ansi.size() > kCamLineMax && longLines++ == 0) firstLong = number;
        // Converting back and comparing shows whether the code page lost a character, as the
        // conversion itself reports nothing here.
        if (ksFromAnsi(ansi) != line && lossyLines++ == 0) firstLossy = number;
        bytes += ansi;
        // The last line gets its line break too, whether or not the text had one.
        bytes += "\r\n";
    }
    // The whole content is ready before the file is touched, and an empty result means success.
    const std::u16string error = zvReplaceFile(std::filesystem::path(data.fileName), bytes);
    if (!error.empty()) {
        ShowError(error);
        return false;
    }
    // Set only after the file is written, so a failed save keeps the former name; the next save
    // dialog offers the new one.
    pp->fOutputFileName = data.fileName;
    // These are warnings about a file that already exists, so the result is still true.
    if (longLines || lossyLines) {
        std::u16string text = u"The program was saved to \"" + data.fileName + u"\", but:";
        if (longLines) {
            text += u"\r\n" + cuIntToStr(longLines) + u" line(s) are longer than " +
                    cuIntToStr(static_cast<int32_t>(kCamLineMax)) + u" characters (the first is line " +
                    cuIntToStr(firstLong) + u").";
        }
        if (lossyLines) {
            text += u"\r\n" + cuIntToStr(lossyLines) +
                    u" line(s) hold characters that the system's code page lacks; they were saved as \"?\" (the first "
                    u"is line " + cuIntToStr(firstLossy) + u").";
        }
        ksMessageBox(window, text, kCaption, kKsMbOk | kFmMbIconWarning);
    }
    return true;
}

// Runs each flagged machine over the drawing and writes its file without a save dialog. A machine
// that cannot give a usable file is skipped and the run goes on; an exception stops it. Both ways
// end in the same place: the former row is looked up again and one message reports the whole run.
TFmBatchSummary TfrmMachines::BatchOutput(ZVHANDLE drawing, IPpProgressBar* bar)
{
    TFmBatchSummary summary;
    TDsTable& machines = dm.tblPostProcessors;
    // Column 0 is the id, as the Locate calls on "id" with this value show.
    const TDsValue current = machines.IsEmpty() ? TDsValue() : machines.Field(0);
    // The flagged machines first, by id: the machines' own scripts may move the current row.
    std::vector<TDsValue> flagged;
    for (machines.First(); !machines.Eof(); machines.Next()) {
        if (machines.Field(kPpColGenerateOutput).AsBoolean()) flagged.push_back(machines.Field(0));
    }
    for (const TDsValue& id : flagged) {
        // Until the row is found the id has to serve as the name, so machine 5 is reported as
        // "#5".
        std::u16string name = u"#" + id.AsString();
        try {
            // The list of ids was taken before any script ran, so a row may be gone by its turn.
            if (!machines.Locate(u"id", id)) {
                summary.skipped.push_back(name + u": no longer in the database");
                continue;
            }
            name = machines.Field(kPpColName).AsString();
            ppReset(drawing, name, bar);
            ppExecute();
            if (CAM_RecordCount() == 0) {
                summary.skipped.push_back(name + u": the program is empty");
                continue;
            }
            // No user confirms the name here, so only a file directly in the machine's own folder
            // is written. With "C:\NC" as the folder, "C:\NC\a.nc" is written, while
            // "C:\NC\sub\a.nc" and "D:\a.nc" are skipped; an empty or relative folder skips the
            // machine as well.
            if (!InFolder(pp->fOutputFileName, pp->fInitialDir)) {
                summary.skipped.push_back(name + u": the output file \"" + pp->fOutputFileName +
                                          u"\" is not in the machine's output folder");
                continue;
            }
            pp->SaveCAMToFile(pp->fOutputFileName);
            // Listed after the save returned, so a file whose save threw is not reported as
            // written.
            summary.written.push_back(pp->fOutputFileName);
            for (const std::u16string& note : pp->JobNotes()) summary.notes.push_back(name + u": " + note);
        } catch (...) {
            // The remaining machines are not run, but files already written stay on disk and in
            // the summary.
            summary.error = name + u": " + fmErrorText();
            break;
        }
    }
    if (!current.IsNull()) machines.Locate(u"id", current);
    // The icon follows the error alone; skipped machines still count as an ordinary result.
    ksMessageBox(window, summary.Text(), kCaption,
                 kKsMbOk | (summary.error.empty() ? kKsMbIconInformation : kKsMbIconError));
    return summary;
}

// Copies the current machine after a confirmation: "Laser" is copied as "Copy of Laser". False
// covers a missing postprocessor, an empty table, a cancel, an error already shown, and a refusal
// by CopyPP itself.
bool TfrmMachines::CopyCurrent()
{
    if (!pp || dm.tblPostProcessors.IsEmpty()) return false;
    const std::u16string name = dm.tblPostProcessors.Field(kPpColName).AsString();
    if (ksMessageBox(window, ksTextWith(u"FM_COPY_PP", {name}), kCaption, kKsMbOkCancel | kKsMbIconQuestion) !=
        kKsIdOk)
        return false;
    try {
        return pp->CopyPP(name, u"Copy of " + name);
    } catch (...) {
        ShowError(fmErrorText());
        return false;
    }
}

// Same course as CopyCurrent, with a warning icon on the question. The name is read before the
// prompt, so the machine deleted is the one the user was asked about.
bool TfrmMachines::DeleteCurrent()
{
    if (!pp || dm.tblPostProcessors.IsEmpty()) return false;
    const std::u16string name = dm.tblPostProcessors.Field(kPpColName).AsString();
    if (ksMessageBox(window, ksTextWith(u"FM_DELETE_PP", {name}), kCaption, kKsMbOkCancel | kFmMbIconWarning) !=
        kKsIdOk)
        return false;
    try {
        return pp->DeletePP(name);
    } catch (...) {
        ShowError(fmErrorText());
        return false;
    }
}

// Stores a picked folder as the current machine's InitialDir, which BatchOutput later demands its
// files to be in. The row is changed only after the user has chosen.
bool TfrmMachines::PickOutputFolder()
{
    TDsTable& machines = dm.tblPostProcessors;
    if (machines.IsEmpty()) return false;
    TFmFolderData data;
    // The dialog opens at the drawing browser's folder from the settings, not at the machine's
    // present one, and at "C:\" when there are no settings.
    data.folder = AppIni ? AppIni->ReadString(u"DrawingBrowser", u"InitialDir", u"C:\\") : u"C:\\";
    const std::optional<int32_t> answer = ksAnswers().AskDialog(u"SelectDirectory", &data);
    if (!(answer ? *answer == kKsIdOk : fmShowFolderPicker(data)) || data.folder.empty()) return false;
    try {
        machines.Edit();
        machines.SetField(u"InitialDir", TDsValue::Text(data.folder));
        machines.Post();
    } catch (...) {
        // Takes the row out of edit mode with its old folder before the message is shown.
        machines.Cancel();
        ShowError(fmErrorText());
        return false;
    }
    return true;
}
