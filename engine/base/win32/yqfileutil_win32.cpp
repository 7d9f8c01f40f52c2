// The search folders and file times on Windows.
#include "engine/base/yqfileutil.h"

#include "engine/base/win32/wide_cast.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// Gathers the folders for a file search, and reads write times and copies files. yqSearchPlaces
// fills each place on its own, leaving it empty when its query fails or its text does not fit.
// This helper takes any query of the form (buffer, size), and CurrentFolder adapts
// GetCurrentDirectoryW, whose arguments come the other way round.
std::u16string QueryFolder(UINT (*query)(LPWSTR, UINT))
{
    std::array<wchar_t, MAX_PATH> buffer{};
    const UINT n = query(buffer.data(), UINT(buffer.size()));
    return n > 0 && n < buffer.size() ? std::u16string(yqU(buffer.data()), n) : std::u16string();
}

UINT CurrentFolder(LPWSTR buffer, UINT size)
{
    return GetCurrentDirectoryW(size, buffer);
}

} // namespace

YqSearchPlaces yqSearchPlaces()
{
    YqSearchPlaces places;
    places.current = QueryFolder(CurrentFolder);
    std::array<wchar_t, MAX_PATH> program{};
    const DWORD n = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    // A path that is too long is cut and reported as the full buffer size, so n equal to the size
    // is refused.
    if (n > 0 && n < program.size()) {
        std::u16string path(yqU(program.data()), n);
        const size_t cut = path.find_last_of(u"\\/");
        places.program = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
    }
    places.windows = QueryFolder(GetWindowsDirectoryW);
    places.system = QueryFolder(GetSystemDirectoryW);
    // One more than the limit, for the terminator.
    std::array<wchar_t, kSearchPathChars + 1> variable{};
    const DWORD length = GetEnvironmentVariableW(L"PATH", variable.data(), DWORD(variable.size()));
    // A longer PATH reports its size instead of its text; its first characters are taken then.
    if (length > 0 && length < variable.size()) {
        places.pathVariable.assign(yqU(variable.data()), length);
    } else if (length >= variable.size()) {
        // When the buffer is too small, the returned length includes the terminator, so this
        // string has room for it.
        std::wstring whole(length, L'\0');
        const DWORD got = GetEnvironmentVariableW(L"PATH", whole.data(), length);
        // PATH may have changed between the two calls; a value that no longer fits is ignored.
        if (got > 0 && got < length)
            places.pathVariable.assign(yqU(whole.data()), std::min<size_t>(got, kSearchPathChars));
    }
    return places;
}

bool yqGetFileWriteTime(std::u16string_view path, uint64_t* time)
{
    const std::u16string name(path);
    // Sharing for reading only makes the open fail while another handle holds the file open for
    // writing.
    const HANDLE file = CreateFileW(yqW(name.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written{};
    const bool got = GetFileTime(file, nullptr, nullptr, &written) != 0;
    CloseHandle(file);
    if (!got)
        return false;
    // With a null time the call only tells whether the write time can be read.
    if (time)
        *time = (uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    return true;
}

bool yqCopyFileOver(std::u16string_view from, std::u16string_view to)
{
    const std::u16string source(from), target(to);
    // FALSE lets the copy replace an existing target.
    return CopyFileW(yqW(source.c_str()), yqW(target.c_str()), FALSE) != 0;
}
