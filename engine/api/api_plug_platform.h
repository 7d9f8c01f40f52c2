// What the plug-in host needs of the system: the libraries of a folder, the marker and version
// resources of a library read as data (none of its code runs), and loading a library by its full
// path. One implementation for Windows; tests put their own in place.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One library file of the engine folder.
struct ApiPlugFile {
    std::u16string name; // without its folder
    uint64_t time = 0;   // last write, as the folder listing gives it
    uint32_t size = 0;   // low 32 bits
};

// The resources of a library that the host reads before anything of it runs.
struct ApiPlugResources {
    std::u16string marker; // string resource 11, at most 32 units
    std::array<uint16_t, 4> version{};
    std::u16string legal;   // "LegalCopyright" of the first language
    std::u16string company; // "CompanyName" of the first language
};

// A loaded library; destroying it unloads it.
class ApiPlugLibrary {
public:
    virtual ~ApiPlugLibrary() = default;
    // The exported function of that name, or null.
    virtual void* Symbol(const char* name) const = 0;

    // The exported function of that name as a function pointer of type F, or null.
    template <class F>
    F Function(const char* name) const
    {
        void* const address = Symbol(name);
        F function = nullptr;
        static_assert(sizeof(function) == sizeof(address));
        if (address)
            std::memcpy(&function, &address, sizeof(function));
        return function;
    }
};

class ApiPlugSystem {
public:
    virtual ~ApiPlugSystem() = default;
    // The files of the folder whose extension is "dll".
    virtual std::vector<ApiPlugFile> ListLibraries(std::u16string_view folder) = 0;
    virtual std::optional<ApiPlugResources> ReadResources(std::u16string_view fullPath) = 0;
    // Null when the library does not load; only a full path is loaded.
    virtual std::unique_ptr<ApiPlugLibrary> Load(std::u16string_view fullPath) = 0;
};

// The system's own implementation (natively one that finds no plug-ins).
ApiPlugSystem& apiPlugSystem();
