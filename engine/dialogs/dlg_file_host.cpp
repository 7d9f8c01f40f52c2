// The file dialogs' one host.
#include "engine/dialogs/dlg_file_host.h"

DlgFileHost& dlgFileHost()
{
    static DlgFileHost host;
    return host;
}

std::u16string dlgLastFileFolder()
{
    const DlgFileHost& host = dlgFileHost();
    const std::u16string* folder = host.lastFolder ? host.lastFolder() : nullptr;
    return folder ? *folder : std::u16string();
}

void dlgStoreLastFileFolder(const std::u16string& folder)
{
    const DlgFileHost& host = dlgFileHost();
    if (std::u16string* kept = host.lastFolder ? host.lastFolder() : nullptr)
        *kept = folder;
}
