// Opening C runtime files on Windows by their wide (UTF-16) names.
#include "engine/base/yqcfile.h"

#include <stdio.h>

namespace {

const wchar_t* AsWide(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

} // namespace

YqCFile yqOpenCFile(std::u16string_view name, bool write)
{
    // A name with a zero unit in it would open a shorter name than the one given.
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    const std::u16string terminated(name);
    return YqCFile(_wfopen(AsWide(terminated), write ? L"wb" : L"rb"));
}
