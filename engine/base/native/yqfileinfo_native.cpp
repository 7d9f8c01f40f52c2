// File existence and last-write time on systems whose file names are UTF-8 bytes.
#include "engine/base/yqfileinfo.h"

#include "engine/base/yqcfile.h"

#include <sys/stat.h>

namespace {
bool Stat(std::u16string_view name, struct stat& info)
{
    yqFileInfoAsked(name);
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return false;
    return ::stat(yqFileNameToUtf8(name).c_str(), &info) == 0;
}
} // namespace

bool yqIsExistingFile(std::u16string_view name)
{
    struct stat info {};
    return Stat(name, info) && !S_ISDIR(info.st_mode);
}

bool yqIsRegularFile(std::u16string_view name)
{
    struct stat info {};
    return Stat(name, info) && S_ISREG(info.st_mode);
}

bool yqGetFileWriteTime(std::u16string_view name, uint64_t& time)
{
    time = 0;
    struct stat info {};
    if (!Stat(name, info))
        return false;
    // Nanoseconds since the epoch, so that two writes within one second still differ.
    time = static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(info.st_mtim.tv_nsec);
    return true;
}
