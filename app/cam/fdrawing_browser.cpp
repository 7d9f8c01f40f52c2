/*
 * Turns a chosen file into the browser's preview drawing and hands that drawing on to the current
 * document. LoadFile clears the last error, report and reading, puts the template in place and
 * then branches on the file's extension. An NC program goes through one of two readers, picked by
 * dbChooseReading, and then out to a temporary drawing and back; an ESSI file makes just that
 * round trip; other files are loaded as drawings. The reason for a failure lands in fError and the
 * readers' remarks in fReport, both open to the window until the next load.
 */
#include "app/cam/fdrawing_browser.h"

#include "app/cam/cam_output.h"
#include "app/cam/cam_preview_export.h"
#include "app/cam/cgcode2zvd.h"
#include "app/cam/cimport_gcode2.h"
#include "app/cam/postprocessor.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"
#include "platform/dataset/dsvalue.h"


namespace {

// The machine's switch for the G-code reader; off without a machine.
bool DbMachineOption(std::u16string_view name)
{
    // Both error types count as "off", so a preview can go on without a machine or its database.
    try {
        return ppGetBoolOption(name);
    } catch (const ECamError&) {
        return false;
    } catch (const EDsError&) {
        return false;
    }
}

// The machine chosen in the browser's list (the current machine row); none before pp is made.
std::u16string DbCurrentMachine()
{
    // An empty name states no preference: dbWritingMachine then takes the first machine whose
    // folder and filter fit the file.
    try {
        return ppGetCurrPpName();
    } catch (const ECamError&) {
        return {};
    } catch (const EDsError&) {
        return {};
    }
}

} // namespace

TDbFileKind dbFileKind(std::u16string_view fileName)
{
    // The extension is compared in lower case and with its point, so "PART.NC" is an NC program; a
    // name without an extension counts as a drawing.
    const std::u16string ext = camNcLowerAscii(cuFileExt(fileName));
    if (ext == u".din" || ext == u".nc")
        return TDbFileKind::NcProgram;
    return ext == u".dat" ? TDbFileKind::Essi : TDbFileKind::Drawing;
}

std::u16string dbTemporaryDrawingName(std::u16string_view folder)
{
    return camTemporaryDrawingName(folder, u"browse_");
}

std::u16string TDrawingBrowserCore::TemporaryName() const
{
    return dbTemporaryDrawingName(TemporaryFolder.empty() ? TempPath() : TemporaryFolder);
}

void TDrawingBrowserCore::LoadTemplate()
{
    zvDrwLoad(hZvDrw, cuStrToWChar(ksTemplateFileName()).get(), hZvWnd);
    CAM_AddCamLayers(hZvDrw);
}

bool TDrawingBrowserCore::LoadFile(std::u16string_view AFileName, const TDbReaderSettings& ASettings)
{
    fError.clear();
    fReport.clear();
    // Starts from the caller's settings with the arc type unsettled, so Reading() does not show
    // the previous program's result when this file never reaches dbChooseReading.
    fReading = TDbReading{ASettings, false, {}};
    LoadTemplate();
    bool ok = true;
    switch (dbFileKind(AFileName)) {
    case TDbFileKind::NcProgram:
        // A failed read skips the round trip, which keeps the reader's own reason in fError.
        ok = LoadDINFile(AFileName, ASettings) && ReloadPreviewDrawing(AFileName);
        break;
    case TDbFileKind::Essi:
        ok = ReloadPreviewDrawing(AFileName);
        break;
    case TDbFileKind::Drawing:
        zvDrwLoad(hZvDrw, cuStrToWChar(AFileName).get(), hZvWnd);
        // The file has taken the template's place, so the layers added by LoadTemplate are needed
        // again.
        CAM_AddCamLayers(hZvDrw);
        break;
    }
    // Reached after a failure too, because the preview keeps and shows whatever was added before
    // it.
    zvBlockUpdate(Block(), 1, 0);
    if (hZvWnd)
        zvWndExeCommand(hZvWnd, CAD_CMD_ZOOM_EXT, 0);
    return ok;
}

std::vector<TDbMachineOutput> TDrawingBrowserCore::MachineOutputs() const
{
    return Machines ? Machines() : dbMachineOutputs();
}

bool TDrawingBrowserCore::LoadDINFile(std::u16string_view AFileName, const TDbReaderSettings& AAsSet)
{
    try {
        TNcProgram lines = camReadNcLines(AFileName);
        const std::vector<TDbMachineOutput> machines = MachineOutputs();
        // The machine is a pointer into machines, so that list must outlive this call. The choice
        // also has to come before the lines are moved into a reader.
        fReading = dbChooseReading(lines, dbWritingMachine(machines, AFileName, DbCurrentMachine()), AAsSet);
        const TDbReaderSettings& settings = fReading.settings;
        if (settings.talmoDin) {
            TImportGCode2 reader(hZvDrw);
            reader.RapidMoveIsModal = DbMachineOption(u"RapidMoveIsModal");
            // A settled arc type, from the writing machine or the program, outranks the current
            // machine's switch.
            reader.ArcCenterAbsolut = fReading.arcTypeSettled ? settings.arcType == atAbsoluteArcCenter
                                                              : DbMachineOption(u"ArcCenterIsAbolute");
            reader.LoadFromProgram(std::move(lines));
            reader.Import();
            fReport = reader.Report();
            return true;
        }
        // DecSeparator below takes the first character, so an empty text has to be turned away
        // here.
        if (settings.decimalSeparator.empty()) {
            fError = u"The decimal separator is empty: give the character that separates the decimals.";
            return false;
        }
        const ZVHANDLE block = Block();
        zvBlockUpdate(block, 1, 0);
        TGCode2Zvd reader(std::move(lines), block);
        reader.NCFileName = std::u16string(AFileName);
        reader.DecSeparator = settings.decimalSeparator[0];
        reader.PgmType = settings.incremental ? ptIncremental : ptAbsolute;
        // The type is a plain integer in the settings; one outside the range, such as -1, is read
        // as absolute centres.
        reader.ArcType = settings.arcType >= atRelativeToStart && settings.arcType <= atH33
                             ? static_cast<TArcType>(settings.arcType)
                             : atAbsoluteArcCenter;
        reader.Import();
        fReport = reader.Report();
        return true;
    } catch (const ECamError& e) {
        // ECamError ends as a text and false; other exceptions pass through LoadFile to its
        // caller.
        fError = e.Text();
        return false;
    }
}

bool TDrawingBrowserCore::ReloadPreviewDrawing(std::u16string_view AFileName)
{
    const TCamTemporaryFile file(TemporaryName());
    // The load runs only after a save that returned at least 1, so a failed save leaves the
    // preview as it was in memory.
    if (zvDrwSave(hZvDrw, cuStrToWChar(file.Name()).get(), 0, hZvWnd) < 1 ||
        zvDrwLoad(hZvDrw, cuStrToWChar(file.Name()).get(), hZvWnd) < 1) {
        fError = u"The preview could not pass through the temporary drawing " + file.Name() + u".";
        return false;
    }
    // Named after the program, without a folder: Save as offers that name, never the temporary file.
    zvPropPutStr(hZvDrw, CAD_PROP_DRW_FILENAME, cuStrToWChar(StripFileExt(AFileName) + u".zvd").get());
    return true;
}

bool TDrawingBrowserCore::ExportToCAD(ZVHANDLE ADocumentDrw, ZVHANDLE ADocumentWnd)
{
    return camExportPreview(hZvDrw, ADocumentDrw, ADocumentWnd, AskSaveChanges, fError);
}
