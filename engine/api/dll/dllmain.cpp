// Entry point of the engine library. While the library attaches, the system's loader lock is held:
// only names and folders are recorded and the library's own version resource is read. Libraries,
// plug-ins and everything else are taken at zvInitialize and let go at the zvUninitialize that
// brings the count back to 0 (with the windows and the system objects); nothing is loaded or
// unloaded here.
#include "engine/api/api_startup.h"
#include "engine/base/win32/wide_cast.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

std::u16string AttachFolder(HINSTANCE instance)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t cut = path.find_last_of(L'\\');
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
    return std::u16string(yqU(folder.data()), folder.size());
}

std::u16string AttachDecimal(unsigned value)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

// "major.minor.build.revision" of the file version in version resource 1, read from the
// resource's bytes (no other library is asked while the loader's lock is held).
std::u16string AttachVersion(HINSTANCE instance)
{
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
    if (!found)
        return {};
    const DWORD size = SizeofResource(instance, found);
    const HGLOBAL loaded = LoadResource(instance, found);
    const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return {};
    constexpr uint32_t kFixedSignature = 0xFEEF04BD;
    for (size_t at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
        uint32_t signature = 0;
        std::memcpy(&signature, bytes + at, 4);
        if (signature != kFixedSignature)
            continue;
        VS_FIXEDFILEINFO info{};
        std::memcpy(&info, bytes + at, sizeof(info));
        return AttachDecimal(HIWORD(info.dwFileVersionMS)) + u'.' + AttachDecimal(LOWORD(info.dwFileVersionMS)) + u'.' +
               AttachDecimal(HIWORD(info.dwFileVersionLS)) + u'.' + AttachDecimal(LOWORD(info.dwFileVersionLS));
    }
    return {};
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        apiAttach(instance, AttachFolder(instance), AttachVersion(instance));
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Memory only; at process end the system takes it back itself.
        apiDetach();
    }
    return TRUE;
}
