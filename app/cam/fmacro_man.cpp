// Generate, Save and Export of the macro manager.
#include "app/cam/fmacro_man.h"

#include "app/cam/cam_output.h"
#include "app/cam/cam_preview_export.h"
#include "app/cam/fmachines.h"
#include "app/cam/postprocessor.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_script_run.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

// Each control character and each character Windows refuses in file names becomes one underscore,
// then dots and spaces at the end are dropped: "A/B: 1." gives "A_B_ 1". A name of nothing but
// dots and spaces, or an empty one, gives an empty string.
std::u16string mmFileNamePart(std::u16string_view name)
{
    std::u16string out;
    for (const char16_t c : name) {
        const bool refused = c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
        out += refused ? u'_' : c;
    }
    while (!out.empty() && (out.back() == u'.' || out.back() == u' ')) out.pop_back();
    return out;
}

void mmLoadPreviewTemplate(ZVHANDLE drawing, ZVHANDLE window)
{
    const std::u16string name = ksTemplateFileName();
    std::error_code error;
    // The error_code overload makes a failed check count as "no template" instead of throwing. A
    // missing file and a load result below 1 both end in an empty drawing, and the CAM layers are
    // added in either case.
    if (!std::filesystem::is_regular_file(std::filesystem::path(name), error) ||
        zvDrwLoad(drawing, cuStrToWChar(name).get(), window) < 1)
        zvDrwNew(drawing, cuStrToWChar(u"").get(), window);
    CAM_AddCamLayers(drawing);
}

TfrmMacroManCore::TfrmMacroManCore(TfrmdmMain& dataModule, ZVHANDLE previewDrw, ZVHANDLE previewWnd,
                                   KsWindowRef owner)
    : dm(dataModule), hDrw(previewDrw), hWnd(previewWnd), window(owner)
{
    mmSetPreview(hDrw, hWnd);
    mmSetDataModule(&dm);
}

TfrmMacroManCore::~TfrmMacroManCore()
{
    // The preview registration is cleared only while it still names this object's drawing, so one
    // registered since for another drawing stays.
    if (mmPreviewDrawing() == hDrw) mmSetPreview(0, 0);
    mmSetDataModule(nullptr);
}

std::u16string TfrmMacroManCore::CurrentMacroName() const
{
    // Fields count from 0, so this is the second column.
    return dm.tblMacros.IsEmpty() ? std::u16string() : dm.tblMacros.Field(1).AsString();
}

void TfrmMacroManCore::ShowError(std::u16string_view text)
{
    fError = text;
    ksMessageBox(window, text, kCaption, kKsMbOk | kKsMbIconError);
}

namespace {

// The tables the window edits, in the order their edits are posted: the fields first, as posting
// the macro reads its fields again, which would drop their edit.
std::array<TDsTable*, 2> MmEditedTables(TfrmdmMain& dm)
{
    return {&dm.tblMacroFields, &dm.tblMacros};
}

}  // namespace

bool mmPostPendingEdits(TfrmdmMain& dm, KsWindowRef owner)
{
    bool all = true;
    for (TDsTable* table : MmEditedTables(dm)) {
        if (!table->Editing())
            continue;
        try {
            table->Post();
        } catch (const EDsError& e) {
            // Dropping the refused edit takes the table out of editing, and the loop still goes on
            // to the other table.
            table->Cancel();
            ksMessageBox(owner, e.Text(), TfrmMacroManCore::kCaption, kKsMbOk | kKsMbIconError);
            all = false;
        }
    }
    return all;
}

// Posts the pending edits, restarts the drawing from the template and runs the stored script on
// it. Unlike mmPostPendingEdits, a refused post ends it at once: nothing is cancelled here and the
// preview is not touched.
bool TfrmMacroManCore::GenPreview()
{
    fError.clear();
    try {
        for (TDsTable* table : MmEditedTables(dm))
            if (table->Editing())
                table->Post();
    } catch (const EDsError& e) {
        ShowError(e.Text());
        return false;
    }
    mmLoadPreviewTemplate(hDrw, hWnd);
    const std::u16string name = CurrentMacroName();
    zvPropPutStr(hDrw, CAD_PROP_DRW_FILENAME, cuStrToWChar(name + u".zvd").get());
    const std::u16string script = dm.tblMacros.IsEmpty() ? std::u16string() : dm.tblMacros.FieldByName(u"Script").AsString();
    atScripter1.SetSourceFileName(name);
    bool ran = false;
    {
        // A macro that loops or grows for ever ends by its bounds or the Stop box.
        const TKsScriptRun run(atScripter1, u"Macro \"" + name + u"\"");
        // A source that SetSourceText refuses is never executed; LastError then gives the line and
        // message for the box below.
        ran = atScripter1.SetSourceText(script) && atScripter1.Execute();
    }
    if (!ran) {
        const TScErrorInfo& error = atScripter1.LastError();
        ShowError(u"Macro \"" + name + u"\", line " + cuIntToStr(error.line) + u": " + error.message);
    }
    // The drawing routines only add entities: the block's extents follow what was drawn once the
    // run is over, whether it ended or stopped at an error.
    zvBlockUpdate(CADBlock(), 0, 0);
    // Called after a failed run too, but not when a post was refused above.
    if (AfterRun) AfterRun();
    return ran;
}

// Works on the preview drawing as it stands, without running the macro again. False with an empty
// fError means there was nothing to output or the dialog was cancelled.
bool TfrmMacroManCore::SaveProgram(std::u16string_view machineName)
{
    fError.clear();
    TFmSaveDialogData data;
    try {
        ppReset(hDrw, machineName, nullptr);
        ppExecute();
        if (CAM_RecordCount() <= 0) return false;
        data.filter = ppFileFilter();
        data.initialDir = ppInitialDir();
        data.filterIndex = 1;
        data.fileName = mmFileNamePart(CurrentMacroName()) + ppGetFileExt(data.filterIndex);
    } catch (...) {
        // fmErrorText takes no argument and reads the exception being handled, so it must be
        // called inside the handler.
        ShowError(fmErrorText());
        return false;
    }
    const std::optional<int32_t> answer = ksAnswers().AskDialog(u"SaveDialog1", &data);
    // An answer from the seam replaces the dialog, which opens only when there is none. OK with an
    // empty file name counts as cancelled.
    if (!(answer ? *answer == kKsIdOk : fmShowSaveDialog(data)) || data.fileName.empty()) return false;
    if (!CAM_SaveToFile(data.fileName)) {
        ShowError(camState().ErrorText);
        return false;
    }
    return true;
}

bool TfrmMacroManCore::Export(ZVHANDLE documentDrw, ZVHANDLE documentWnd)
{
    if (camExportPreview(hDrw, documentDrw, documentWnd, AskSaveChanges, fError))
        return true;
    // With no text in fError the export ends with false and no box.
    if (!fError.empty()) ShowError(fError);
    return false;
}
