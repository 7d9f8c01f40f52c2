// The file calls of a replacement with Win32 calls.
#include "support/files/zv_file_calls.h"
#include "support/files/zv_replace_file.h"

#include <windows.h>

#include <algorithm>

namespace {

// Carries out the file steps of a replacement on Win32 handles, which travel as intptr_t and are
// turned back here; INVALID_HANDLE_VALUE is reported as kZvNoFile. A replacement creates a file,
// writes and seeks in it, closes it with a flush and moves it over the target. Failures come back
// as GetLastError numbers, with 0 for success, and zvSystemReason turns such a number into text.
// The move is the one step that is retried, because another program may hold the target for a
// moment.
HANDLE ZvHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

} // namespace

// CREATE_NEW refuses a name that is taken. The share mode 0 keeps others from opening the file
// while the handle is open, so it must be closed before anyone writes to it by name.
intptr_t zvCreateNewFile(const std::filesystem::path& file, uint64_t& error, bool& alreadyThere)
{
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    alreadyThere = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return h == INVALID_HANDLE_VALUE ? kZvNoFile : reinterpret_cast<intptr_t>(h);
}

// OPEN_EXISTING never creates the file, and FILE_FLAG_OPEN_REPARSE_POINT opens a link itself
// instead of following it to another file.
intptr_t zvOpenFileToWrite(const std::filesystem::path& file, uint64_t& error)
{
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    return h == INVALID_HANDLE_VALUE ? kZvNoFile : reinterpret_cast<intptr_t>(h);
}

uint64_t zvWriteFile(intptr_t handle, std::string_view bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        // WriteFile takes a 32-bit length, so large data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes three calls when each is written in full.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(ZvHandle(handle), bytes.data() + done, chunk, &written, nullptr))
            return GetLastError();
        // Success without progress would repeat the same piece forever, so it counts as a write
        // fault.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

uint64_t zvSeekFile(intptr_t handle, uint64_t offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(ZvHandle(handle), to, nullptr, FILE_BEGIN) ? 0 : GetLastError();
}

// The handle is closed even when the flush fails, and the flush error is then the one returned.
uint64_t zvCloseFile(intptr_t handle, bool flush)
{
    uint64_t error = flush && !FlushFileBuffers(ZvHandle(handle)) ? GetLastError() : 0;
    if (!CloseHandle(ZvHandle(handle)) && error == 0)
        error = GetLastError();
    return error;
}

// A reader that holds the target open for a moment without letting it be deleted (another program
// reading the settings, a virus scanner) refuses the move: it is tried again for a while before
// the refusal is the answer. A read-only target or a folder in its place refuses it for good, at
// once.
uint64_t zvMoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Read before the move because a read-only target or a folder can be refused with
    // ERROR_ACCESS_DENIED, just like a held file. A missing target gives INVALID_FILE_ATTRIBUTES,
    // whose bits are all set, so it has to be excluded before the bits are tested.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    const bool lasting = attributes != INVALID_FILE_ATTRIBUTES &&
                         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
    constexpr ULONGLONG kRetryForMs = 2000;
    const ULONGLONG until = GetTickCount64() + kRetryForMs;
    for (;;) {
        // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk.
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
        // The deadline is tested after a failed attempt, so at least one move is tried; the error
        // returned is that of the last attempt.
        if (!held || lasting || GetTickCount64() >= until)
            return error;
        Sleep(20);
    }
}

void zvRemoveFile(const std::filesystem::path& file) { DeleteFileW(file.c_str()); }

uint32_t zvProcessNumber() { return GetCurrentProcessId(); }

// FormatMessageW allocates the text itself and stores its address in message, hence the cast of
// the pointer's address and the LocalFree below.
std::u16string zvSystemReason(uint64_t error)
{
    wchar_t* message = nullptr;
    const DWORD size = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&message), 0,
                                      nullptr);
    std::u16string reason;
    if (size > 0 && message) {
        reason.assign(reinterpret_cast<const char16_t*>(message), size);
        // System messages end in a line break, which would split the sentence that the reason is
        // put into.
        while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' || reason.back() == u' '))
            reason.pop_back();
    }
    if (message)
        LocalFree(message);
    // A number without a system text still gives a usable reason, its decimal digits after a fixed
    // phrase.
    if (reason.empty()) {
        const std::string number = std::to_string(error);
        reason = u"system error " + std::u16string(number.begin(), number.end());
    }
    return reason;
}

// Junctions carry the reparse point attribute as symbolic links do, so both count; a missing path
// gives false.
bool zvIsLink(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::optional<TZvFileId> zvFileId(const std::filesystem::path& path)
{
    // Opened for its attributes only: no access, shared with every other user.
    const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known)
        return std::nullopt;
    // The index comes in two 32-bit halves; the high one is widened before the shift so that its
    // bits are kept: high 1 and low 2 give 4294967298.
    return TZvFileId{info.dwVolumeSerialNumber, uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}
