// What the system says about a folder, on systems whose file names are UTF-8 bytes.
#include "engine/api/api_folders.h"

#include "engine/base/yqcfile.h"

#include <sys/stat.h>
#include <unistd.h>

// Fills the facts about one path from a stat call and a write-access check; a path that is empty,
// holds a NUL or cannot be looked up gives the untouched defaults.
ApiFolderFacts apiFolderFacts(std::u16string_view path)
{
    ApiFolderFacts facts;
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return facts;
    const std::string name = yqFileNameToUtf8(path);
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return facts;
    facts.exists = true;
    facts.directory = S_ISDIR(info.st_mode);
    std::string_view last(name);
    // Trailing slashes go first, so "/a/.b//" is judged by ".b" and counts as hidden.
    while (last.size() > 1 && last.back() == '/')
        last.remove_suffix(1);
    last = last.substr(last.find_last_of('/') + 1);
    facts.hidden = last.size() > 1 && last.front() == '.' && last != "..";
    facts.readOnly = ::access(name.c_str(), W_OK) != 0;
    return facts;
}
