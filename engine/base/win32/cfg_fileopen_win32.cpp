// Opens a file named by UTF-16 text through _wfopen.
#include "engine/base/cfg_fileopen.h"

#include <string>

CfgFilePtr cfgOpenRead(std::u16string_view path)
{
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    const std::u16string name(path);
    return CfgFilePtr(_wfopen(reinterpret_cast<const wchar_t*>(name.c_str()), L"rb"));
}
