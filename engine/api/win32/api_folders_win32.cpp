// What Windows says about a folder: its attributes.
#include "engine/api/api_folders.h"

#include "engine/base/win32/wide_cast.h"

#include <windows.h>

// Turns one attribute query into the flags of the result. An empty path, one with a null unit,
// which would cut the name short at the call, or a failed query leaves the facts as constructed.
ApiFolderFacts apiFolderFacts(std::u16string_view path)
{
    ApiFolderFacts facts;
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return facts;
    const std::u16string name(path);
    const DWORD attributes = GetFileAttributesW(yqW(name.c_str()));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return facts;
    facts.exists = true;
    facts.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return facts;
}
