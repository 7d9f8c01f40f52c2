// The file dialogs' one host.
#include "engine/dialogs/dlg_file_host.h"

#include "engine/base/yqpath.h"

// Holds the one host in a function-local static, and reads or writes the last file folder through
// the pointer its callback returns; an unset callback or a null pointer means no folder is kept.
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

std::u16string dlgDrawingStartFolder()
{
    std::u16string folder = dlgLastFileFolder();
    const DlgFileHost& host = dlgFileHost();
    if (!host.defaultFolder)
        return folder;
    const auto bare = [](std::u16string_view path) {
        while (!path.empty() && yqIsPathSeparator(path.back()))
            path.remove_suffix(1);
        return path;
    };
    // Trailing separators are cut only for the comparison, so "D:\Work\" matches "D:\Work"; a
    // folder that differs is returned uncut.
    if (folder.empty() || yqPathEqual(bare(folder), bare(host.defaultFolder())))
        folder.clear();
    return folder;
}

void dlgStoreLastFileFolder(const std::u16string& folder)
{
    const DlgFileHost& host = dlgFileHost();
    if (std::u16string* kept = host.lastFolder ? host.lastFolder() : nullptr)
        *kept = folder;
}
