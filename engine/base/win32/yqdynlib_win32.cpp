// CYqDynLib on Windows: LoadLibraryExW by absolute path only, its dependencies from its own folder
// and the system folder; system libraries from the system folder.
#include "engine/base/yqdynlib.h"

#include "engine/base/win32/wide_cast.h"

#include <windows.h>

#include <array>
#include <cstring>

bool yqIsAbsolutePath(std::u16string_view path)
{
    if (path.size() >= 3 && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
        path[1] == u':' && (path[2] == u'\\' || path[2] == u'/'))
        return true;
    return path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\';
}

bool CYqDynLib::Open(std::u16string_view fullPath)
{
    Close();
    if (!yqIsAbsolutePath(fullPath))
        return false;
    const std::u16string path(fullPath);
    // The library's own dependencies come from its folder and the system folder only: never the
    // current folder or the folders of PATH, where anybody may have left a library of that name.
    module = LoadLibraryExW(yqW(path.c_str()), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module != nullptr;
}

bool CYqDynLib::Close()
{
    if (!module)
        return false;
    const bool freed = FreeLibrary(static_cast<HMODULE>(module)) != 0;
    module = nullptr;
    return freed;
}

namespace {

// The address of a function of the module, by name or by ordinal (MAKEINTRESOURCEA).
void* yqProcAddress(void* module, const char* name)
{
    const FARPROC function = GetProcAddress(static_cast<HMODULE>(module), name);
    void* address = nullptr;
    static_assert(sizeof(function) == sizeof(address));
    std::memcpy(&address, &function, sizeof(address));
    return address;
}

} // namespace

void* CYqDynLib::Symbol(const char* name) const
{
    return module && name ? yqProcAddress(module, name) : nullptr;
}

void* CYqDynLib::SymbolAt(uint16_t ordinal) const
{
    return module && ordinal != 0 ? yqProcAddress(module, MAKEINTRESOURCEA(ordinal)) : nullptr;
}

std::u16string yqSystemLibraryPath(std::u16string_view name)
{
    if (name.empty() || name.find_first_of(u"\\/:") != std::u16string_view::npos)
        return {};
    std::array<wchar_t, MAX_PATH> folder{};
    const UINT n = GetSystemDirectoryW(folder.data(), UINT(folder.size()));
    if (n == 0 || n >= folder.size())
        return {};
    return std::u16string(yqU(folder.data()), n) + u"\\" + std::u16string(name);
}
