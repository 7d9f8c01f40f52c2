// Without a display the recent-files and Plugins dialogs cannot show: they count as closed.
#include "engine/dialogs/dlg_files.h"

intptr_t dlgShowRecentFiles(YqWindowRef /*owner*/, std::u16string& /*fileName*/)
{
    return kIdCancel;
}

intptr_t dlgShowPlugins(CBaseWnd& /*window*/)
{
    return 0;
}

std::unique_ptr<IYqFileDialogHook> dlgMakeOpenPreviewHook()
{
    return nullptr;
}
