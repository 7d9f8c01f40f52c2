// The drawing-file dialogs: asked through the answer seam, else shown by the common dialogs.
#include "engine/dialogs/dlg_files.h"

#include "engine/base/yqdialogs.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_files_form.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// The dialogs here put a data record to the answer seam first and show a window only when no
// answer comes back. Open and save then both end in this function, whichever way the answer came:
// a missing or zero answer or an empty name is a cancel, and the caller's name is left untouched.
// Recent files passes on dialog result codes instead. The last file folder and the drawing
// extension carry over from one dialog to the next.
bool TakeChosen(std::optional<intptr_t> answer, const DlgDrawingFileData& data, std::u16string& fileName)
{
    if (!answer || *answer == 0 || data.fileName.empty())
        return false;
    fileName = data.fileName;
    return true;
}

} // namespace

std::u16string dlgDrawingOpenFilter()
{
    std::u16string filter;
    if (const auto& types = dlgFileHost().openTypes)
        for (const DlgFileType& t : types())
            filter += t.filter;
    // An unset callback, an empty type list and types with empty filters all end in the engine's
    // own type.
    return filter.empty() ? std::u16string(u"Zorvik drawing  (*.zvd)|*.zvd|") : filter;
}

bool dlgOpenDrawing(YqWindowRef owner, std::u16string_view filter, std::u16string& fileName)
{
    // Emptied first: a cancelled open leaves no name behind for the caller to take.
    fileName.clear();
    DlgDrawingFileData data{owner, std::u16string(filter), {}};
    // Zero is an answer too and means cancelled; only an empty optional lets the common dialog
    // open.
    std::optional<intptr_t> answer = yqDialogAnswer(kDlgOpenDrawingName, &data, 0);
    if (!answer) {
        // The type lists of the host when it has them: the dialog starts on the last used type and
        // remembers the one chosen.
        const DlgFileHost& host = dlgFileHost();
        // Taken once and kept, because the position that comes back from the dialog is looked up
        // in this same list.
        const std::vector<DlgFileType> types = host.openTypes ? host.openTypes() : std::vector<DlgFileType>();
        const DlgOpenFilter shown = dlgOpenFilterOf(types, dlgDrawingExtension());
        // It starts where the drawing dialogs start; the folder of the file chosen becomes the
        // engine's last file folder.
        std::u16string folder = dlgDrawingStartFolder();
        // Goes in as the type to start on and comes back as the type chosen.
        int32_t position = shown.position;
        // Owned here and lent to the dialog as a raw pointer, so it has to outlive the call below;
        // it is null where the system has no preview.
        const std::unique_ptr<IYqFileDialogHook> preview = dlgMakeOpenPreviewHook();
        const bool chosen = yqOpenFileDialog(folder, owner, types.empty() ? filter : std::u16string_view(shown.filter),
                                             types.empty() ? dlgDrawingExtension() : shown.defaultExt, data.fileName,
                                             position, yqLangFormat(u"DG_OPENFILE", {}, {}),
                                             preview.get());
        // Only a completed choice moves the last file folder; a cancelled dialog leaves it alone.
        if (chosen)
            dlgStoreLastFileFolder(folder);
        // A position that yields no extension keeps the remembered one, so the next open still has
        // a type to start on.
        if (chosen && !dlgOpenExtAt(types, position).empty())
            dlgDrawingExtension() = dlgOpenExtAt(types, position);
        answer = chosen ? 1 : 0;
    }
    return TakeChosen(answer, data, fileName);
}

bool dlgSaveDrawing(std::u16string_view current, YqWindowRef owner, std::u16string_view filter,
                    std::u16string& fileName)
{
    // The current name is already in the record, so a seam that answers non-zero without changing
    // it accepts the name offered.
    DlgDrawingFileData data{owner, std::u16string(filter), std::u16string(current)};
    std::optional<intptr_t> answer = yqDialogAnswer(kDlgSaveDrawingName, &data, 0);
    if (!answer) {
        const DlgFileHost& host = dlgFileHost();
        const std::vector<DlgFileType> types = host.saveTypes ? host.saveTypes() : std::vector<DlgFileType>();
        std::u16string folder = dlgDrawingStartFolder();
        if (types.empty()) {
            // Without host types the caller's filter and the remembered extension are used, and
            // the dialog works on the record's name directly.
            answer = yqSaveFileDialog(filter, folder, owner, dlgDrawingExtension(), data.fileName, nullptr) ? 1 : 0;
        } else {
            // The offered name's type first; a name typed without a listed extension gets the
            // chosen type's.
            const DlgSaveFilter shown = dlgSaveFilterOf(types, data.fileName);
            // A separate copy, since the name shown may differ from the one offered; the record
            // takes the final name only after a choice.
            std::u16string name = shown.nameShown;
            int32_t position = 1;
            const bool chosen = yqSaveFileDialog(shown.filter, folder, owner, u"", name, &position);
            if (chosen)
                data.fileName = dlgSaveNameOf(types, shown, name, position);
            // After a cancel the record still holds the offered name, so it is this zero that
            // stops TakeChosen from reporting it as chosen.
            answer = chosen ? 1 : 0;
        }
    }
    return TakeChosen(answer, data, fileName);
}

intptr_t dlgRecentFiles(std::u16string& fileName, int32_t flag, int32_t smallIcon, YqWindowRef owner)
{
    // The flag and the icon reach only the answer seam; the window is given just the owner and the
    // name.
    DlgRecentFilesData data{owner, flag, smallIcon, {}};
    std::optional<intptr_t> answer = yqDialogAnswer(kDlgRecentFilesName, &data, kIdCancel);
    if (!answer) {
        const DlgFileHost& host = dlgFileHost();
        // Tested only when the seam gave no answer, so an answered call never raises the message.
        // The 0 returned here lets callers tell an empty list from a cancel.
        if (!host.recentFiles || host.recentFiles().empty()) {
            yqMessageBox(owner, yqLangFormat(u"MRU_NORECENT", {}, {}),
                         yqLangFormat(u"MRU_MSGTITLE", {}, {}), kMbOk | kMbIconError);
            return 0;
        }
        answer = dlgShowRecentFiles(owner, data.fileName);
    }
    const intptr_t result = *answer;
    // OK without a name is reported as a cancel, so kIdOk always comes with a file; other results
    // pass through and leave the caller's name unchanged.
    if (result != kIdOk || data.fileName.empty())
        return result == kIdOk ? kIdCancel : result;
    fileName = std::move(data.fileName);
    return kIdOk;
}

intptr_t dlgPlugins(CBaseWnd& window)
{
    WndOneShotDialogRecord record;
    wndModal(&window, [&] {
        // Only whether an answer exists counts; its value is dropped, and the function returns
        // kIdOk either way.
        if (!yqDialogAnswer(kDlgPluginsName, &record, kIdOk))
            dlgShowPlugins(window);
    });
    // The enabled flags changed at once; the type lists follow them.
    if (dlgFileHost().pluginsChanged)
        dlgFileHost().pluginsChanged();
    // Done last, after the modal run and the rebuild of the type lists, so the drawing window ends
    // up with the focus.
    window.Focus();
    return kIdOk;
}

void dlgInstallFileDialogs()
{
    // The registry's record is ignored because dlgPlugins makes its own for the seam.
    wndDialogs().Register<WndOneShotDialogRecord>(kWndPluginsDialog,
                                                  [](CBaseWnd& window, WndOneShotDialogRecord&) { return dlgPlugins(window); });
}

std::u16string& dlgDrawingExtension()
{
    // Starts at the default and lives as long as the process. Callers get a reference, so an
    // assignment through it, as in dlgOpenDrawing, holds for later open and save dialogs.
    static std::u16string extension(kDlgDrawingExtensionDefault);
    return extension;
}
