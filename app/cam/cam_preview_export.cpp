// The pass of a preview drawing through a temporary drawing file into a document.
#include "app/cam/cam_preview_export.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"

#include <atomic>
#include <filesystem>
#include <system_error>

std::u16string camTemporaryDrawingName(std::u16string_view folder, std::u16string_view prefix)
{
    static std::atomic<uint32_t> counter{0};
    std::u16string base(folder);
    if (!base.empty() && base.back() != u'/' && base.back() != u'\\')
        base += kKsPathSep;
    base += prefix;
    const auto stamp = static_cast<uint64_t>(std::filesystem::file_time_type::clock::now().time_since_epoch().count());
    for (;;) {
        const std::u16string name = base + cuIntToStr(static_cast<int64_t>(stamp % 1000000007U)) + u"_" +
                                    cuIntToStr(counter.fetch_add(1)) + u".zvd";
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(name), error) && !error)
            return name;
    }
}

TCamTemporaryFile::~TCamTemporaryFile()
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(name), ignored);
}

bool camExportPreview(ZVHANDLE preview, ZVHANDLE documentDrw, ZVHANDLE documentWnd,
                      const std::function<bool(ZVHANDLE drawing)>& askSaveChanges, std::u16string_view temporaryFolder,
                      std::u16string_view prefix, std::u16string& error)
{
    error.clear();
    if (documentDrw < 1) {
        error = u"There is no drawing to export the preview into: open or make one first.";
        return false;
    }
    if (askSaveChanges && !askSaveChanges(documentDrw))
        return false;
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(temporaryFolder), folderError);
    if (folderError) {
        error = u"The temporary folder " + std::u16string(temporaryFolder) + u" cannot be made.";
        return false;
    }
    const TCamTemporaryFile file(camTemporaryDrawingName(temporaryFolder, prefix));
    if (zvDrwSave(preview, cuStrToWChar(file.Name()).get(), 0, 0) < 1) {
        error = u"The preview could not be saved to the temporary drawing " + file.Name() + u".";
        return false;
    }
    // The load names the drawing after the temporary file: it keeps its own name, and its new
    // content is a change not yet saved under it.
    const std::u16string documentName = ksDrawingFileName(documentDrw);
    if (zvDrwLoad(documentDrw, cuStrToWChar(file.Name()).get(), documentWnd) < 1) {
        error = u"The preview could not be loaded into the current drawing.";
        return false;
    }
    zvPropPutStr(documentDrw, CAD_PROP_DRW_FILENAME, cuStrToWChar(documentName).get());
    zvPropPutBool(documentDrw, CAD_PROP_DRW_DIRTY, 1);
    if (documentWnd)
        zvWndExeCommand(documentWnd, CAD_CMD_ZOOM_EXT, 0);
    return true;
}
