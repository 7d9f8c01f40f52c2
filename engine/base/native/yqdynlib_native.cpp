// CYqDynLib natively: dlopen by absolute path; system libraries from the system library folders.
#include "engine/base/yqdynlib.h"

#include "engine/base/yqutf8.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>

// Wraps a single dlopen handle. Open closes the module already held before it checks the path, so
// a refused or failed Open leaves the object empty. yqSystemLibraryPath turns a bare library name
// into an absolute path that Open accepts, or an empty one that it refuses.
bool yqIsAbsolutePath(std::u16string_view path)
{
    return !path.empty() && path.front() == u'/';
}

bool CYqDynLib::Open(std::u16string_view fullPath)
{
    Close();
    if (!yqIsAbsolutePath(fullPath))
        return false;
    const std::string path = yqWideToUtf8(fullPath);
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return module != nullptr;
}

bool CYqDynLib::Close()
{
    if (!module)
        return false;
    const bool freed = dlclose(module) == 0;
    module = nullptr;
    return freed;
}

void* CYqDynLib::Symbol(const char* name) const
{
    return module && name ? dlsym(module, name) : nullptr;
}

void* CYqDynLib::SymbolAt(uint16_t) const
{
    return nullptr;
}

std::u16string yqSystemLibraryPath(std::u16string_view name)
{
    static constexpr std::array<std::u16string_view, 4> kFolders = {
        u"/usr/lib/x86_64-linux-gnu", u"/usr/lib/aarch64-linux-gnu", u"/usr/lib64", u"/usr/lib"};
    if (name.empty() || name.find(u'/') != std::u16string_view::npos)
        return {};
    for (const std::u16string_view folder : kFolders) {
        std::u16string path = std::u16string(folder) + u"/" + std::u16string(name);
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::path(path), error))
            return path;
    }
    return {};
}
