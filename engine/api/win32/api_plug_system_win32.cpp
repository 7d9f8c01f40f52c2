// The plug-in host's system services on Windows: the folder listing, the marker and version
// resources read from the library mapped as data, and loading by full path.
#include "engine/api/api_plug_platform.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdynlib.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// A plug-in loaded by its full path; its dependencies come from its own folder and the system
// folder only, never from the current folder or the search path.
class Win32PlugLibrary final : public ApiPlugLibrary {
public:
    // A null module means that Open was not called or did not succeed, so there is no reference to
    // give back.
    ~Win32PlugLibrary() override
    {
        if (module)
            FreeLibrary(module);
    }
    bool Open(std::u16string_view fullPath)
    {
        // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR takes the folder from the path itself and needs a fully
        // qualified one, so a relative path is refused before the call.
        if (!yqIsAbsolutePath(fullPath))
            return false;
        const std::u16string path(fullPath);
        module = LoadLibraryExW(yqW(path.c_str()), nullptr,
                                LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        return module != nullptr;
    }
    void* Symbol(const char* name) const override
    {
        const FARPROC function = module && name ? GetProcAddress(module, name) : nullptr;
        void* address = nullptr;
        // C++ gives no portable cast from a function pointer to void*, so the bits are copied; the
        // assertion stops the build where the two sizes differ.
        static_assert(sizeof(function) == sizeof(address));
        std::memcpy(&address, &function, sizeof(address));
        return address;
    }

private:
    HMODULE module = nullptr;
};

// A library mapped as data only: its resources can be read, none of its code runs.
class DataModule {
public:
    explicit DataModule(const std::u16string& path)
        : module(LoadLibraryExW(yqW(path.c_str()), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~DataModule()
    {
        if (module)
            FreeLibrary(module);
    }
    // A copy would hold the same module handle, and both destructors would free it.
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;
    HMODULE Get() const { return module; }

private:
    HMODULE module;
};

// String resource id from its block: 16 strings per block, each a count and that many units.
std::u16string PlugStringResource(HMODULE module, UINT id, size_t max)
{
    // Blocks are numbered from 1: id 11 lies in block 11 / 16 + 1 = 1, as entry 11 % 16 = 11.
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), MAKEINTRESOURCEW(6));
    if (!found)
        return {};
    const DWORD size = SizeofResource(module, found);
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* units = loaded ? static_cast<const uint16_t*>(LockResource(loaded)) : nullptr;
    if (!units)
        return {};
    const size_t total = size / 2;
    size_t at = 0;
    // Walks over the entries before the wanted one. With lengths 0, 3 and 2 the fourth entry
    // starts at unit 1 + 4 + 3 = 8. The test ends a walk that has left the block.
    for (UINT i = 0; i < id % 16; ++i) {
        if (at >= total)
            return {};
        at += 1 + units[at];
    }
    if (at >= total)
        return {};
    // The stored length is cut to what the block still holds, so a wrong one cannot read past the
    // end. Up to max + 1 units are kept: with max 32 a text of 40 units comes back as 33, which
    // tells it apart from one of exactly 32.
    const size_t count = std::min<size_t>(units[at], total - at - 1);
    std::u16string text(reinterpret_cast<const char16_t*>(units + at + 1), std::min(count, max + 1));
    return text;
}

// Asks the block for its first language and code page, builds the path of the named string from
// them and copies the text out; empty when either query finds nothing.
std::u16string PlugVersionString(const std::vector<uint8_t>& block, const wchar_t* name)
{
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return {};
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring path = L"\\StringFileInfo\\";
    // Each word becomes four lower-case hex digits, highest first: language 0x0409 with code page
    // 0x04B0 gives 040904b0.
    for (const WORD w : {translations[0].language, translations[0].codePage})
        for (int shift = 12; shift >= 0; shift -= 4)
            path += kHex[(w >> shift) & 0xF];
    path += L"\\";
    path += name;
    wchar_t* text = nullptr;
    UINT units = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &units) || !text)
        return {};
    const size_t n = std::min<size_t>(units, 256);
    std::u16string value(yqU(text), n);
    // The reported length can count the closing null, so the value ends at the first null unit;
    // without one, find answers npos and the minimum keeps the whole value.
    value.resize(std::min(value.size(), value.find(u'\0')));
    return value;
}

class Win32PlugSystem final : public ApiPlugSystem {
public:
    std::vector<ApiPlugFile> ListLibraries(std::u16string_view folder) override
    {
        std::vector<ApiPlugFile> files;
        const std::u16string pattern = std::u16string(folder) + u"\\*.dll";
        WIN32_FIND_DATAW data{};
        const HANDLE find = FindFirstFileW(yqW(pattern.c_str()), &data);
        // A folder that cannot be searched and one without a matching file both give an empty
        // list.
        if (find == INVALID_HANDLE_VALUE)
            return files;
        do {
            // In a do loop, continue goes to the condition, so the next entry is still fetched.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            ApiPlugFile f;
            f.name = yqU(data.cFileName);
            // The high half is widened before the shift; a 32-bit value cannot be shifted by 32.
            f.time = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
            f.size = data.nFileSizeLow;
            files.push_back(std::move(f));
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return files;
    }

    std::optional<ApiPlugResources> ReadResources(std::u16string_view fullPath) override
    {
        if (!yqIsAbsolutePath(fullPath))
            return std::nullopt;
        const std::u16string path(fullPath);
        const DataModule data(path);
        // Only a path that is not absolute or a library that cannot be mapped gives nullopt. A
        // missing marker or version block still gives a result, with those fields empty or as
        // constructed.
        if (!data.Get())
            return std::nullopt;
        ApiPlugResources r;
        r.marker = PlugStringResource(data.Get(), 11, 32);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(yqW(path.c_str()), &ignored);
        if (size > 0) {
            std::vector<uint8_t> block(size);
            if (GetFileVersionInfoW(yqW(path.c_str()), 0, size, block.data())) {
                VS_FIXEDFILEINFO* fixed = nullptr;
                UINT length = 0;
                // The version is two 32-bit words read high half first: 0x00020005 and 0x00010007
                // give 2, 5, 1, 7.
                if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed &&
                    length >= sizeof(VS_FIXEDFILEINFO))
                    r.version = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                 HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
                r.legal = PlugVersionString(block, L"LegalCopyright");
                r.company = PlugVersionString(block, L"CompanyName");
            }
        }
        return r;
    }

    std::unique_ptr<ApiPlugLibrary> Load(std::u16string_view fullPath) override
    {
        auto library = std::make_unique<Win32PlugLibrary>();
        if (!library->Open(fullPath))
            return nullptr;
        return library;
    }
};

} // namespace

ApiPlugSystem& apiPlugSystem()
{
    static Win32PlugSystem system;
    return system;
}
