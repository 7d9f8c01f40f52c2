// The folder tree of the zip utility and the folder picker.
#include "app/shell/win32/ks_folder_tree_win32.h"

#include <algorithm>
#include <cwctype>

namespace {

// Upper-cases one UTF-16 unit at a time by the current C locale. The result serves for comparing
// and sorting only; captions and stored paths keep their own case.
std::u16string KsFolderTreeUpper(std::u16string text)
{
    for (char16_t& c : text)
        c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

// "C:\" and "C:\a\b" become "C:\" and "a", "b".
std::vector<std::u16string> KsFolderTreeParts(const std::u16string& path)
{
    // Empty parts are dropped, so doubled or trailing separators make no difference. The first
    // part gets its backslash back because the drives are stored as "C:\"; a bare "C:" therefore
    // gives the same part.
    std::vector<std::u16string> parts;
    std::u16string part;
    for (const char16_t c : path) {
        if (c == u'\\' || c == u'/') {
            if (!part.empty())
                parts.push_back(parts.empty() ? part + u"\\" : part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(parts.empty() ? part + u"\\" : part);
    return parts;
}

} // namespace

std::vector<KsDirEntry> ksFolderEntries(const std::u16string& folder)
{
    std::u16string pattern = folder;
    if (!pattern.empty() && pattern.back() != u'\\')
        pattern += u'\\';
    std::vector<KsDirEntry> entries = ksFindEntries(pattern + u"*");
    std::erase_if(entries, [](const KsDirEntry& e) { return e.name == u"." || e.name == u".."; });
    // Names are compared in upper case, so "b" sorts between "A" and "C".
    std::sort(entries.begin(), entries.end(), [](const KsDirEntry& a, const KsDirEntry& b) {
        const bool folderA = (a.attributes & kKsAttrDirectory) != 0;
        const bool folderB = (b.attributes & kKsAttrDirectory) != 0;
        if (folderA != folderB)
            return folderA;
        return KsFolderTreeUpper(a.name) < KsFolderTreeUpper(b.name);
    });
    return entries;
}

void KsFolderTree::Attach(HWND treeView)
{
    tree = treeView;
    std::wstring drives(512, L'\0');
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(drives.size()), drives.data());
    // On success n is the length without the final null. A buffer that is too small gives a larger
    // n and a failure gives 0; both leave the list empty.
    drives.resize(n < drives.size() ? n : 0);
    for (size_t at = 0; at < drives.size();) {
        const std::u16string root = ksU(drives.c_str() + at);
        // Steps over the root and its null: with "C:\" and "D:\" the offsets are 0, 4 and then 8,
        // the end.
        at += root.size() + 1;
        if (root.empty())
            break;
        AddItem(TVI_ROOT, root.substr(0, 2), root);
    }
}

HTREEITEM KsFolderTree::AddItem(HTREEITEM parent, const std::u16string& text, const std::u16string& path)
{
    // paths and filled grow together, and the item stores its index into both. Entries are never
    // removed, so the indexes held by other items stay valid when items are deleted.
    paths.push_back(path);
    filled.push_back(false);
    std::wstring caption(text.begin(), text.end());
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = caption.data();
    insert.item.lParam = static_cast<LPARAM>(paths.size() - 1);
    // Claims children without looking at the disk, so that the expand button shows. FillChildren
    // withdraws the claim if it finds no sub-folder.
    insert.item.cChildren = 1;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Returns paths.size() as "not found", for a null item too; callers must test for it before
// indexing.
size_t KsFolderTree::IndexOf(HTREEITEM item) const
{
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!item || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)))
        return paths.size();
    const auto index = static_cast<size_t>(data.lParam);
    return index < paths.size() ? index : paths.size();
}

void KsFolderTree::FillChildren(HTREEITEM item)
{
    const size_t index = IndexOf(item);
    if (index >= paths.size() || filled[index])
        return;
    // Marked even if nothing is found, so the folder isn't listed again until Refresh clears the
    // mark.
    filled[index] = true;
    // This must be a copy: AddItem appends to paths in the loop below, which can move its elements
    // and leave a reference dangling.
    const std::u16string folder = paths[index];
    bool any = false;
    for (const KsDirEntry& entry : ksFolderEntries(folder)) {
        if (!(entry.attributes & kKsAttrDirectory))
            continue;
        // A drive already ends in a backslash, so "C:\" and "a" give "C:\a", while "C:\a" and "b"
        // need one put between them.
        const std::u16string child = folder.back() == u'\\' ? folder + entry.name : folder + u"\\" + entry.name;
        AddItem(item, entry.name, child);
        any = true;
    }
    if (!any) {
        TVITEMW data{};
        data.mask = TVIF_CHILDREN;
        data.hItem = item;
        data.cChildren = 0;
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    }
}

void KsFolderTree::Refresh(HTREEITEM item)
{
    const size_t index = IndexOf(item);
    if (index >= paths.size())
        return;
    HTREEITEM child = TreeView_GetChild(tree, item);
    while (child) {
        // The next sibling is fetched first, since a deleted item can't be asked for it. Deleting
        // a child also removes everything below it.
        const HTREEITEM next = TreeView_GetNextSibling(tree, child);
        TreeView_DeleteItem(tree, child);
        child = next;
    }
    // Without this FillChildren would return at once and leave the folder empty.
    filled[index] = false;
    FillChildren(item);
}

void KsFolderTree::OnNotify(const NMHDR& header)
{
    // This notice comes before the item opens, so the children are in place by the time it is
    // drawn open.
    if (header.hwndFrom != tree || header.code != TVN_ITEMEXPANDINGW)
        return;
    const auto& notice = reinterpret_cast<const NMTREEVIEWW&>(header);
    if (notice.action & TVE_EXPAND)
        FillChildren(notice.itemNew.hItem);
}

std::u16string KsFolderTree::SelectedPath() const
{
    const size_t index = IndexOf(TreeView_GetSelection(tree));
    return index < paths.size() ? paths[index] : std::u16string();
}

bool KsFolderTree::SelectPath(const std::u16string& path)
{
    // item is the deepest folder matched so far and level the first item among its children, or
    // among the drives at the start. If a part is missing, the selection stays as it was, but
    // folders opened on the way remain open.
    HTREEITEM item = nullptr;
    HTREEITEM level = TreeView_GetRoot(tree);
    for (const std::u16string& part : KsFolderTreeParts(path)) {
        if (item) {
            // A folder that was never opened has no child items yet, so they are listed before the
            // search.
            FillChildren(item);
            level = TreeView_GetChild(tree, item);
        }
        HTREEITEM found = nullptr;
        const std::u16string wanted = KsFolderTreeUpper(part);
        for (HTREEITEM at = level; at && !found; at = TreeView_GetNextSibling(tree, at)) {
            const size_t index = IndexOf(at);
            if (index >= paths.size())
                continue;
            const std::u16string& full = paths[index];
            // Drives are compared by their whole path, because the text after the last backslash
            // of "C:\" is empty. Further down "C:\a\b" is compared as "b".
            const std::u16string name = item ? full.substr(full.find_last_of(u'\\') + 1) : full;
            if (KsFolderTreeUpper(name) == wanted)
                found = at;
        }
        if (!found)
            return false;
        if (item)
            TreeView_Expand(tree, item, TVE_EXPAND);
        item = found;
    }
    // Reached with no item when the path had no parts, as with an empty string.
    if (!item)
        return false;
    TreeView_SelectItem(tree, item);
    TreeView_EnsureVisible(tree, item);
    return true;
}
