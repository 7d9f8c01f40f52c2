// The dialogs read the recent-files list and the plug-ins here, each time they ask: nothing is
// copied for later, and entries are found again by their identifiers.
#include "engine/api/api_file_dialog_host.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_settings.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_preview.h"
#include "include/zorvik_plug.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

// Fills the callbacks through which the file, recent-files and plug-in dialogs reach the engine.
// Each callback goes to apiEngine() when it is called, so the dialogs see the lists and settings
// as they are then. Lists are handed over as values with ids, and a later request passes an id
// back to be looked up by RecentById or PluginById. The file type lists are served from stored
// filters, which pluginsChanged has to rebuild after a change to the plug-ins.
std::vector<DlgFileType> TypesOf(const std::vector<ApiFilterEntry>& entries)
{
    std::vector<DlgFileType> types;
    types.reserve(entries.size());
    for (const ApiFilterEntry& e : entries)
        types.push_back({e.extension, e.filter});
    return types;
}

// Cuts off the folder first, so that a dot in a folder name is not taken for the extension:
// "a.b\plan" gives empty text, "a.b\plan.x.dwg" gives "dwg" without its dot.
std::u16string ExtensionOf(std::u16string_view path)
{
    const size_t sep = path.find_last_of(u"\\/");
    const std::u16string_view name = sep == std::u16string_view::npos ? path : path.substr(sep + 1);
    const size_t dot = name.find_last_of(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

// Null when the entry has left the list since the dialog was given its id; callers must test for
// it. The result points into the engine's own list.
const CItemFile* RecentById(uint64_t id)
{
    for (const CItemFile* item = apiEngine().mru.First(); item; item = item->NextItem())
        if (item->id == id)
            return item;
    return nullptr;
}

ZvPlugin* PluginById(uint64_t id)
{
    for (auto* p = static_cast<ZvPlugin*>(apiEngine().plugins.First()); p; p = p->NextPlugin())
        if (p->id == id)
            return p;
    return nullptr;
}

// Drops the part from the last dot on, so "imp.v2.dll" becomes "imp.v2"; a name without a dot
// stays whole.
std::u16string LibraryName(const ZvPlugin& p)
{
    const size_t dot = p.fileName.find_last_of(u'.');
    return dot == std::u16string::npos ? p.fileName : p.fileName.substr(0, dot);
}

} // namespace

void apiInstallFileDialogHost()
{
    DlgFileHost& host = dlgFileHost();
    host.openTypes = [] { return TypesOf(apiEngine().openFilters); };
    host.saveTypes = [] { return TypesOf(apiEngine().saveFilters); };
    host.recentFiles = [] {
        std::vector<DlgRecentFile> files;
        const CMruList& mru = apiEngine().mru;
        for (const CItemFile* item = mru.First(); item; item = item->NextItem())
            files.push_back({item->id, item->fileName, item->exists, mru.IsAllowed(ExtensionOf(item->fileName)),
                             item->fileTime});
        return files;
    };
    host.recentPreview = [](uint64_t id) {
        const CItemFile* item = RecentById(id);
        // An id that is no longer listed gives an empty preview.
        return item ? item->preview : std::vector<uint8_t>();
    };
    host.removeRecent = [](int32_t mode) {
        // Modes other than these two remove nothing and answer 0.
        return mode == kMruRemoveMissing || mode == kMruRemoveNotAllowed ? apiEngine().mru.Remove(mode) : 0;
    };
    host.filePreview = [](const std::u16string& fileName) {
        std::vector<uint8_t> block(kDlgPreviewMax);
        const int32_t size = apiPlugFilePreview(apiEngine().plugins, fileName, block);
        // The block starts at the largest size and is cut to the bytes reported. A size of zero,
        // below zero or above the limit gives an empty block, so the resize never grows it.
        block.resize(size > 0 && static_cast<size_t>(size) <= kDlgPreviewMax ? static_cast<size_t>(size) : 0);
        return block;
    };
    host.plugins = [] {
        std::vector<DlgPlugin> list;
        for (auto* p = static_cast<const ZvPlugin*>(apiEngine().plugins.First()); p; p = p->NextPlugin())
            list.push_back({p->id, p->name, LibraryName(*p), p->version, p->fileTime, p->fileSize, p->description,
                            p->author, p->legal, p->enabled, p->hasOptions});
        return list;
    };
    host.enablePlugin = [](uint64_t id, bool enabled) {
        // Sets the flag alone; the open and save filters stay as they are until pluginsChanged
        // runs.
        if (ZvPlugin* p = PluginById(id))
            p->enabled = enabled;
    };
    host.pluginOptions = [](uint64_t id, void* parent) {
        const ZvPlugin* p = PluginById(id);
        return p && apiPlugShowOptions(*p, parent, true);
    };
    host.pluginColumnWidth = [](int32_t column) -> int32_t* {
        static constexpr std::array<std::u16string_view, 4> kKeys{u"DGPLUG_COLW0", u"DGPLUG_COLW1", u"DGPLUG_COLW2",
                                                                  u"DGPLUG_COLW3"};
        // Checked before the subscript: columns 0 to 3 have a key, others get null.
        if (column < 0 || static_cast<size_t>(column) >= kKeys.size())
            return nullptr;
        return apiSettingsDialogValue(apiEngine().settings, kKeys[static_cast<size_t>(column)]);
    };
    // Hands out the address of the live setting, so what a dialog writes there changes the
    // engine's settings directly.
    host.lastFolder = [] { return &apiEngine().settings.lastDir; };
    host.defaultFolder = [] { return apiEngineFolder(); };
    host.pluginsChanged = [] {
        ApiEngineState& e = apiEngine();
        // Import plug-ins supply the open types and export plug-ins the save types; both lists are
        // replaced whole.
        e.openFilters = apiPlugBuildFilters(e.plugins, CAD_PLUG_IMPDRW);
        e.saveFilters = apiPlugBuildFilters(e.plugins, CAD_PLUG_EXPDRW);
    };
}
