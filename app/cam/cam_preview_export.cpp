// A preview drawing taken into a document, and the temporary drawing files of the previews.
#include "app/cam/cam_preview_export.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <vector>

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
                      const std::function<bool(ZVHANDLE drawing)>& askSaveChanges, std::u16string& error)
{
    error.clear();
    if (documentDrw < 1) {
        error = u"There is no drawing to export the preview into: open or make one first.";
        return false;
    }
    const ZVHANDLE from = zvDrwGetFirstObject(preview, CAD_OBJ_BLOCK);
    const ZVHANDLE space = zvDrwGetFirstObject(documentDrw, CAD_OBJ_BLOCK);
    if (!from || !space) {
        error = u"The preview could not be loaded into the current drawing.";
        return false;
    }
    if (askSaveChanges && !askSaveChanges(documentDrw))
        return false;
    // The document's model space gives way to the preview's as one undo step: its entities erased,
    // copies of the preview's added (their layers found by name, or copied along); the drawing
    // keeps its name and its other records.
    std::vector<ZVHANDLE> replaced;
    for (ZVHANDLE e = zvBlockGetFirstEnt(space); e; e = zvBlockGetNextEnt(space, e))
        replaced.push_back(e);
    zvDrwUndoRecord(documentDrw, CAD_UNDO_BEGIN);
    for (const ZVHANDLE e : replaced)
        zvEntErase(e, 1);
    for (ZVHANDLE e = zvBlockGetFirstEnt(from); e; e = zvBlockGetNextEnt(from, e))
        zvBlockAddClone(space, e);
    zvDrwUndoRecord(documentDrw, CAD_UNDO_END);
    zvPropPutBool(documentDrw, CAD_PROP_DRW_DIRTY, 1);
    // The extents taken again from all the entities, so that the zoom shows the preview's.
    zvBlockUpdate(space, 0, 0);
    if (documentWnd)
        zvWndExeCommand(documentWnd, CAD_CMD_ZOOM_EXT, 0);
    return true;
}
