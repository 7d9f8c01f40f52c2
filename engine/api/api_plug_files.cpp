// The drawing file's import and export through the enabled plug-in interfaces, and the progress
// procedure handed to them.
#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"

#include <cstring>
#include <vector>

namespace {

int32_t ZVCALL PlugProgress(int32_t mode, int32_t value, ZVHANDLE hDrw)
{
    // Modes 0 and 1 are the engine's own.
    if (mode != ZV_PLUG_PROGRESS_RANGE && mode != ZV_PLUG_PROGRESS_STEP)
        return 0;
    ZvDbDrawing* const drawing = apiFindDrawing(hDrw);
    if (!drawing)
        return 0;
    dbPluginProgress(mode, value, *drawing);
    return 1;
}

bool PlugImport(ZvDbDrawing& drawing, std::u16string_view file, std::u16string_view extension,
                std::u16string& message, bool& handled)
{
    handled = false;
    const ZvPlugFileIO* io = apiPlugFindByExt(apiEngine().plugins, CAD_PLUG_IMPDRW, extension);
    const auto import = io && io->library ? io->library->Function<ZvPlug_ImportFn>("ZvPlug_Import") : nullptr;
    if (!import)
        return false;
    handled = true;
    const std::u16string name(file);
    std::vector<char> error(ZV_PLUG_ERRTEXT_SIZE * kPlugBufferSlack, '\0');
    const int32_t ok = import(io->index, drawing.Handle(), reinterpret_cast<const ZVCHAR*>(name.c_str()), PlugProgress,
                              error.data());
    // The text is the reason of a failure, or the note of a success on what was left out.
    static_assert(ZV_PLUG_ERRTEXT_SIZE == kApiErrorTextUnits, "a plug-in error text is shown whole");
    message = apiPlugBufferText({error.data(), ZV_PLUG_ERRTEXT_SIZE}, kApiErrorTextUnits - 1);
    return ok != 0;
}

bool PlugExport(ZvDbDrawing& drawing, std::u16string_view file, std::u16string_view extension,
                std::span<const uint8_t> preview, intptr_t, bool& handled)
{
    handled = false;
    const ZvPlugFileIO* io = apiPlugFindByExt(apiEngine().plugins, CAD_PLUG_EXPDRW, extension);
    const auto exportFn = io && io->library ? io->library->Function<ZvPlug_ExportFn>("ZvPlug_Export") : nullptr;
    if (!exportFn)
        return false;
    handled = true;
    const std::u16string name(file);
    std::vector<char> error(ZV_PLUG_ERRTEXT_SIZE * kPlugBufferSlack, '\0');
    const int32_t ok = exportFn(io->index, drawing.Handle(), reinterpret_cast<const ZVCHAR*>(name.c_str()),
                                preview.empty() ? nullptr : preview.data(), static_cast<int32_t>(preview.size()),
                                PlugProgress, error.data());
    if (ok != 0)
        return true;
    // The plug-in's words become the custom error text of the failed save.
    apiState().customErrorText = apiPlugBufferText({error.data(), ZV_PLUG_ERRTEXT_SIZE}, kApiErrorTextUnits - 1);
    return false;
}

} // namespace

void apiPlugInstallFileHooks()
{
    DbFilePlugins hooks;
    hooks.importFile = PlugImport;
    hooks.exportFile = PlugExport;
    dbSetFilePlugins(hooks);
}
