// Opening files by UTF-16 name through the C library's wide-name open.
#include "engine/base/yqfile.h"

#include <string>

YqFile yqFileOpen(std::u16string_view path, YqFileMode mode)
{
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    const std::u16string name(path);
    return YqFile(_wfopen(reinterpret_cast<const wchar_t*>(name.c_str()), mode == YqFileMode::Write ? L"wb" : L"rb"));
}
