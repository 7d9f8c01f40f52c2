// The search folders and file times on systems other than Windows.
#include "engine/base/yqcfile.h"
#include "engine/base/yqfileutil.h"
#include "engine/base/yqutf8.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Seconds from 1601-01-01 to 1970-01-01, and file-time units a second.
constexpr uint64_t kUnixEpochInFileTime = 116444736000000000ULL;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000ULL;

} // namespace

YqSearchPlaces yqSearchPlaces()
{
    YqSearchPlaces places;
    std::error_code error;
    // The error_code overloads do not throw; a current folder that cannot be read comes back
    // empty.
    places.current = std::filesystem::current_path(error).u16string();
    // On Linux this link names the running executable. Where it cannot be read, the program folder
    // stays as constructed.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        places.program = program.parent_path().u16string();
    if (const char* path = std::getenv("PATH")) {
        std::u16string text = yqUtf8ToWide(path);
        // The list leaves here separated by semicolons: "/bin:/usr/bin" becomes "/bin;/usr/bin".
        for (char16_t& c : text)
            if (c == u':')
                c = u';';
        places.pathVariable = text;
    }
    return places;
}

bool yqGetFileWriteTime(std::u16string_view path, uint64_t* time)
{
    // The file is opened for reading, so one that exists but may not be read reports failure.
    YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0)
        return false;
    if (time) {
        // One second and 500 ns after 1970 gives the epoch offset + 10000000 + 5. Seconds before
        // 1970 are negative, and the unsigned sum wraps back to the right value.
        const int64_t seconds = status.st_mtim.tv_sec;
        *time = kUnixEpochInFileTime + uint64_t(seconds) * kFileTimeUnitsPerSecond +
                uint64_t(status.st_mtim.tv_nsec) / 100;
    }
    return true;
}

bool yqCopyFileOver(std::u16string_view from, std::u16string_view to)
{
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::path(std::u16string(from)), std::filesystem::path(std::u16string(to)),
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}
