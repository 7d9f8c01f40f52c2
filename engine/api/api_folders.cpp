// Resolving and checking the engine's folders.
#include "engine/api/api_folders.h"

namespace {

// Turns a folder setting into a path, resolving a leading "." or ".." against the engine's folder,
// and accepts it only if the facts callback reports a usable directory. Both steps answer nullopt
// for a refusal.
bool FolderIsSep(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// Trailing separators go first: "C:\app\bin\" gives "C:\app". "\app" gives the root "\", and a
// name without separators comes back unchanged.
std::u16string FolderParent(std::u16string_view folder)
{
    while (folder.size() > 1 && FolderIsSep(folder.back()))
        folder.remove_suffix(1);
    const size_t cut = folder.find_last_of(u"\\/");
    if (cut == std::u16string_view::npos || cut == 0)
        return std::u16string(folder.substr(0, cut == 0 ? 1 : folder.size()));
    return std::u16string(folder.substr(0, cut));
}

} // namespace

std::optional<std::u16string> apiResolveFolder(std::u16string_view text, std::u16string_view engineFolder)
{
    if (text.empty() || text.size() > kFolderTextMax || text.find(u'\0') != std::u16string_view::npos)
        return std::nullopt;
    if (text == u".")
        return std::u16string(engineFolder);
    if (text.size() >= 2 && text[0] == u'.' && FolderIsSep(text[1]))
        return std::u16string(engineFolder) + kApiPathSep + std::u16string(text.substr(2));
    if (text.starts_with(u"..") && (text.size() == 2 || FolderIsSep(text[2]))) {
        std::u16string parent = FolderParent(engineFolder);
        // A bare "..\" has nothing to append. Only the first step up is resolved here: "..\..\x"
        // keeps its second ".." in the result.
        if (text.size() > 3)
            parent += kApiPathSep + std::u16string(text.substr(3));
        return parent;
    }
    // Other names with a leading dot, such as ".cfg" or "...", are refused.
    if (text.front() == u'.')
        return std::nullopt;
    return std::u16string(text);
}

std::optional<std::u16string> apiCheckFolder(std::u16string_view text, std::u16string_view engineFolder,
                                             bool writable, ApiFolderFactsFn facts)
{
    std::optional<std::u16string> folder = apiResolveFolder(text, engineFolder);
    if (!folder)
        return std::nullopt;
    const ApiFolderFacts f = facts(*folder);
    // Read-only matters just when the caller needs to write.
    if (!f.exists || !f.directory || f.hidden || (writable && f.readOnly))
        return std::nullopt;
    return folder;
}
