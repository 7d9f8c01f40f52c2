#include "app/cam/fdrawing_browser.h"

#include "app/cam/cam_output.h"
#include "app/cam/cgcode2zvd.h"
#include "app/cam/cimport_gcode2.h"
#include "app/cam/postprocessor.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"
#include "platform/dataset/dsvalue.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace {

// The machine's switch for the G-code reader; off without a machine.
bool DbMachineOption(std::u16string_view name)
{
    try {
        return ppGetBoolOption(name);
    } catch (const ECamError&) {
        return false;
    } catch (const EDsError&) {
        return false;
    }
}

// Deletes the temporary drawing file when it goes, whatever happened in between.
class DbTemporaryFile {
public:
    explicit DbTemporaryFile(std::u16string fileName) : name(std::move(fileName)) {}
    ~DbTemporaryFile()
    {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(name), ignored);
    }
    DbTemporaryFile(const DbTemporaryFile&) = delete;
    DbTemporaryFile& operator=(const DbTemporaryFile&) = delete;
    const std::u16string& Name() const { return name; }

private:
    std::u16string name;
};

} // namespace

TDbFileKind dbFileKind(std::u16string_view fileName)
{
    const std::u16string ext = camNcLowerAscii(cuFileExt(fileName));
    if (ext == u".din" || ext == u".nc")
        return TDbFileKind::NcProgram;
    return ext == u".dat" ? TDbFileKind::Essi : TDbFileKind::Drawing;
}

std::u16string dbTemporaryDrawingName(std::u16string_view folder)
{
    static std::atomic<uint32_t> counter{0};
    std::u16string base(folder);
    if (!base.empty() && base.back() != u'/' && base.back() != u'\\')
        base += kKsPathSep;
    const auto stamp = static_cast<uint64_t>(std::filesystem::file_time_type::clock::now().time_since_epoch().count());
    for (;;) {
        const std::u16string name = base + u"browse_" + cuIntToStr(static_cast<int64_t>(stamp % 1000000007U)) + u"_" +
                                    cuIntToStr(counter.fetch_add(1)) + u".zvd";
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(name), error) && !error)
            return name;
    }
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
    LoadTemplate();
    bool ok = true;
    switch (dbFileKind(AFileName)) {
    case TDbFileKind::NcProgram:
        ok = LoadDINFile(AFileName, ASettings) && ReloadPreviewDrawing(AFileName);
        break;
    case TDbFileKind::Essi:
        ok = ReloadPreviewDrawing(AFileName);
        break;
    case TDbFileKind::Drawing:
        zvDrwLoad(hZvDrw, cuStrToWChar(AFileName).get(), hZvWnd);
        CAM_AddCamLayers(hZvDrw);
        break;
    }
    zvBlockUpdate(Block(), 1, 0);
    if (hZvWnd)
        zvWndExeCommand(hZvWnd, CAD_CMD_ZOOM_EXT, 0);
    return ok;
}

bool TDrawingBrowserCore::LoadDINFile(std::u16string_view AFileName, const TDbReaderSettings& ASettings)
{
    try {
        if (ASettings.talmoDin) {
            TImportGCode2 reader(hZvDrw);
            reader.RapidMoveIsModal = DbMachineOption(u"RapidMoveIsModal");
            reader.ArcCenterAbsolut = DbMachineOption(u"ArcCenterIsAbolute");
            reader.LoadFromFile(AFileName);
            reader.Import();
            fReport = reader.Report();
            return true;
        }
        if (ASettings.decimalSeparator.empty()) {
            fError = u"The decimal separator is empty: give the character that separates the decimals.";
            return false;
        }
        const ZVHANDLE block = Block();
        zvBlockUpdate(block, 1, 0);
        TGCode2Zvd reader(AFileName, block);
        reader.DecSeparator = ASettings.decimalSeparator[0];
        reader.PgmType = ASettings.incremental ? ptIncremental : ptAbsolute;
        reader.ArcType = ASettings.arcType >= atRelativeToStart && ASettings.arcType <= atH33
                             ? static_cast<TArcType>(ASettings.arcType)
                             : atAbsoluteArcCenter;
        reader.Import();
        fReport = reader.Report();
        return true;
    } catch (const ECamError& e) {
        fError = e.Text();
        return false;
    }
}

bool TDrawingBrowserCore::ReloadPreviewDrawing(std::u16string_view AFileName)
{
    const DbTemporaryFile file(TemporaryName());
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
    fError.clear();
    if (ADocumentDrw < 1) {
        fError = u"There is no drawing to export the preview into: open or make one first.";
        return false;
    }
    if (AskSaveChanges && !AskSaveChanges(ADocumentDrw))
        return false;
    const DbTemporaryFile file(TemporaryName());
    if (zvDrwSave(hZvDrw, cuStrToWChar(file.Name()).get(), 0, 0) < 1) {
        fError = u"The preview could not be saved to the temporary drawing " + file.Name() + u".";
        return false;
    }
    // The load names the drawing after the temporary file: it keeps its own name, and its new
    // content is a change not yet saved under it.
    const std::u16string documentName = ksDrawingFileName(ADocumentDrw);
    if (zvDrwLoad(ADocumentDrw, cuStrToWChar(file.Name()).get(), ADocumentWnd) < 1) {
        fError = u"The preview could not be loaded into the current drawing.";
        return false;
    }
    zvPropPutStr(ADocumentDrw, CAD_PROP_DRW_FILENAME, cuStrToWChar(documentName).get());
    zvPropPutBool(ADocumentDrw, CAD_PROP_DRW_DIRTY, 1);
    if (ADocumentWnd)
        zvWndExeCommand(ADocumentWnd, CAD_CMD_ZOOM_EXT, 0);
    return true;
}
