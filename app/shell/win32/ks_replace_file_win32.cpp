// Replacing a file whole with Win32 calls: a temporary file beside it, written, flushed and closed
// with every result checked, then moved over the target in one step.
#include "app/shell/ks_replace_file.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

std::u16string Reason(std::u16string_view fileName, DWORD error)
{
    std::u16string text = u"The file \"" + std::u16string(fileName) + u"\" cannot be written";
    wchar_t* message = nullptr;
    const DWORD size = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (size > 0 && message) {
        std::u16string reason(reinterpret_cast<const char16_t*>(message), size);
        while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' || reason.back() == u' '))
            reason.pop_back();
        text += u": " + reason;
    } else {
        const std::string number = std::to_string(error);
        text += u" (system error " + std::u16string(number.begin(), number.end()) + u")";
    }
    if (message)
        LocalFree(message);
    return text;
}

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The temporary file moved over the target. A reader that holds the target open for a moment
// without letting it be deleted (another program reading the settings, a virus scanner) refuses
// the move: it is tried again for a while before the refusal is the answer. A read-only target or
// a folder in its place refuses it for good, at once.
DWORD MoveOver(const std::u16string& temp, const std::u16string& target)
{
    const DWORD attributes = GetFileAttributesW(Wide(target));
    const bool lasting = attributes != INVALID_FILE_ATTRIBUTES &&
                         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
    constexpr ULONGLONG kRetryForMs = 2000;
    const ULONGLONG until = GetTickCount64() + kRetryForMs;
    for (;;) {
        if (MoveFileExW(Wide(temp), Wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
        if (!held || lasting || GetTickCount64() >= until)
            return error;
        Sleep(20);
    }
}

} // namespace

std::u16string ksReplaceFile(std::u16string_view fileName, std::string_view bytes)
{
    const std::u16string target(fileName);
    std::u16string temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring suffix = std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt);
        temp = ksReplaceTempPrefix(fileName) + std::u16string(suffix.begin(), suffix.end());
        file = CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return Reason(fileName, GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE)
        return Reason(fileName, ERROR_FILE_EXISTS);
    DWORD error = 0;
    for (size_t done = 0; done < bytes.size() && error == 0;) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
            error = GetLastError();
        else if (written == 0)
            error = ERROR_WRITE_FAULT;
        done += written;
    }
    if (error == 0 && !FlushFileBuffers(file))
        error = GetLastError();
    if (!CloseHandle(file) && error == 0)
        error = GetLastError();
    if (error == 0)
        error = MoveOver(temp, target);
    if (error != 0) {
        DeleteFileW(Wide(temp));
        return Reason(fileName, error);
    }
    return {};
}
