// The drawing-file dialogs the interface opens: open a drawing, save a drawing, and the recent
// files. Each asks the answer seam first under its own name with its data; the windows that show
// them when nobody answers are the common file dialogs until the dialogs get their own.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What the open and save dialogs show, and the file the user chose.
struct DlgDrawingFileData {
    YqWindowRef owner = 0;
    std::u16string filter;   // '|'-separated description and pattern pairs
    std::u16string fileName; // in: the name offered (save); out: the chosen file
};
// The extension the drawing-file dialogs give a name typed without one; the host may change it.
inline constexpr std::u16string_view kDlgDrawingExtensionDefault = u"zvd";
std::u16string& dlgDrawingExtension();

inline constexpr std::u16string_view kDlgOpenDrawingName = u"dlgOpenDrawing";
inline constexpr std::u16string_view kDlgSaveDrawingName = u"dlgSaveDrawing";

// What the recent-files dialog shows and the file chosen there.
struct DlgRecentFilesData {
    YqWindowRef owner = 0;
    int32_t flag = 0;
    int32_t smallIcon = 0; // icon resource of the dialog's caption
    std::u16string fileName;
};
inline constexpr std::u16string_view kDlgRecentFilesName = u"dlgRecentFiles";

// The open-drawing dialog's types: the host's open types, else the engine's own drawing files.
std::u16string dlgDrawingOpenFilter();
// The open-drawing dialog, shown in the engine's last file folder: true with the chosen file, whose
// folder becomes the last file folder; false with the name emptied when cancelled.
bool dlgOpenDrawing(YqWindowRef owner, std::u16string_view filter, std::u16string& fileName);
// The save-drawing dialog offering the current name, shown in the engine's last file folder: true
// with the chosen file, false when cancelled.
bool dlgSaveDrawing(std::u16string_view current, YqWindowRef owner, std::u16string_view filter,
                    std::u16string& fileName);
// The open dialog's preview pane of this system, run inside the common open dialog for the time of
// one dialog; null when this system has none.
std::unique_ptr<IYqFileDialogHook> dlgMakeOpenPreviewHook();

// The recent-files dialog: kIdOk with the chosen file, 0 when the list is empty (said in a message),
// another result when closed without one.
intptr_t dlgRecentFiles(std::u16string& fileName, int32_t flag, int32_t smallIcon, YqWindowRef owner);
// Its window over the owner: kIdOk with the chosen file, kIdCancel otherwise (also when this
// system has no dialogs).
intptr_t dlgShowRecentFiles(YqWindowRef owner, std::u16string& fileName);

// The Plugins dialog of the drawing window: plug-ins switched on and off at once; afterwards the
// type lists are rebuilt. kIdOk.
inline constexpr std::u16string_view kDlgPluginsName = u"dlgPlugins";
intptr_t dlgPlugins(CBaseWnd& window);
// Its window; 0 when this system has no dialogs.
intptr_t dlgShowPlugins(CBaseWnd& window);
// Registers the Plugins dialog in the window's dialog registry.
void dlgInstallFileDialogs();
