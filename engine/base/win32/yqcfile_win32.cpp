// Opening C runtime files on Windows by their wide (UTF-16) names, and their sizes.
#include "engine/base/yqcfile.h"

#include "engine/base/win32/wide_cast.h"

#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

YqCFile yqOpenCFile(std::u16string_view name, bool write)
{
    // A name with a zero unit in it would open a shorter name than the one given.
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return nullptr;
    const std::u16string terminated(name);
    return YqCFile(_wfopen(yqW(terminated.c_str()), write ? L"wb" : L"rb"));
}

int64_t yqCFileSize(std::FILE* file)
{
    struct _stat64 info {};
    if (!file || _fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFREG) == 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}
