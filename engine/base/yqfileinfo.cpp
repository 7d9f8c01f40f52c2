// The probe that sees every question the file-info functions put to the file system.
#include "engine/base/yqfileinfo.h"

#include <atomic>

namespace {
std::atomic<YqFileInfoProbe> fileInfoProbe{nullptr};
} // namespace

void yqSetFileInfoProbe(YqFileInfoProbe probe)
{
    fileInfoProbe.store(probe);
}

void yqFileInfoAsked(std::u16string_view name)
{
    if (const YqFileInfoProbe probe = fileInfoProbe.load())
        probe(name);
}
