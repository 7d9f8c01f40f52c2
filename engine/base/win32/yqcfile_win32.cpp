// Opening C runtime files on Windows by their wide (UTF-16) names.
#include "engine/base/yqcfile.h"

#include "engine/base/win32/wide_cast.h"

#include <stdio.h>

YqCFile yqOpenCFile(std::u16string_view name, bool write)
{
    // A name with a zero unit in it would open a shorter name than the one given.
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    const std::u16string terminated(name);
    return YqCFile(_wfopen(yqW(terminated.c_str()), write ? L"wb" : L"rb"));
}
