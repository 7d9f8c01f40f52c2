// A folder tree of our own over the folder-listing seam: the drives at the root, each folder's
// sub-folders listed when it is first opened. Items carry an index into the tree's own list of
// paths, never an address.
#pragma once

#include "app/shell/ks_platform.h"
#include "app/shell/win32/ks_win32.h"

#include <commctrl.h>

#include <string>
#include <vector>

class KsFolderTree {
public:
    // Fills the tree view with the drives.
    void Attach(HWND treeView);
    // Answers TVN_ITEMEXPANDINGW; the other notices are the owner's.
    void OnNotify(const NMHDR& header);
    // The full path of the selected folder, "" when none (a drive reads "C:\").
    std::u16string SelectedPath() const;
    // Opens the tree down to the folder and selects it; false when a part of it is not found.
    bool SelectPath(const std::u16string& path);
    // The sub-folders of the folder again (after a change on disk).
    void Refresh(HTREEITEM item);

private:
    HTREEITEM AddItem(HTREEITEM parent, const std::u16string& text, const std::u16string& path);
    void FillChildren(HTREEITEM item);
    size_t IndexOf(HTREEITEM item) const;

    HWND tree = nullptr;
    std::vector<std::u16string> paths;
    std::vector<bool> filled;
};

// The entries of a folder without "." and "..", folders first, each group sorted by name.
std::vector<KsDirEntry> ksFolderEntries(const std::u16string& folder);
