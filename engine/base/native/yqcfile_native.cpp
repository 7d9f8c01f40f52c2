// Opening C runtime files on systems whose file names are UTF-8 bytes, and their sizes.
#include "engine/base/yqcfile.h"

#include <sys/stat.h>

YqCFile yqOpenCFile(std::u16string_view name, bool write)
{
    // A name with a zero unit in it would open a shorter name than the one given.
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    // An unpaired surrogate has no UTF-8 form: refuse it rather than open another name.
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return nullptr;
    }
    return YqCFile(std::fopen(yqFileNameToUtf8(name).c_str(), write ? "wb" : "rb"));
}

int64_t yqCFileSize(std::FILE* file)
{
    struct stat info {};
    if (!file || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int64_t>(info.st_size);
}
