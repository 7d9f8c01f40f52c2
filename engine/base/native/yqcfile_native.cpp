// Opening C runtime files on systems whose file names are UTF-8 bytes.
#include "engine/base/yqcfile.h"

YqCFile yqOpenCFile(std::u16string_view name, bool write)
{
    // A name with a zero unit in it would open a shorter name than the one given.
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    return YqCFile(std::fopen(yqFileNameToUtf8(name).c_str(), write ? "wb" : "rb"));
}
