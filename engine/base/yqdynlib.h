// CYqDynLib: a shared library loaded at run time by its full path, and the folders from which
// the engine takes libraries. A relative path or a bare name is never loaded, so a file planted
// in the current folder or on the search path cannot stand in for a library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CYqDynLib {
public:
    CYqDynLib() = default;
    ~CYqDynLib() { Close(); }
    CYqDynLib(const CYqDynLib&) = delete;
    CYqDynLib& operator=(const CYqDynLib&) = delete;

    // Loads the library at the absolute path; false (and nothing loaded) for a relative path or
    // a library that does not load.
    bool Open(std::u16string_view fullPath);
    // Frees the library; true when it was loaded and freeing succeeded.
    bool Close();
    bool Loaded() const { return module != nullptr; }
    // The exported function or object of that name, or null.
    void* Symbol(const char* name) const;
    // The function exported under that ordinal, or null (natively libraries have no ordinals).
    void* SymbolAt(uint16_t ordinal) const;

private:
    void* module = nullptr;
};

// True for a path that names its drive or root (Windows: "C:\..." or "\\server\..."; else "/...").
bool yqIsAbsolutePath(std::u16string_view path);
// The full path of a library of the system in the system's own folder (Windows: the system
// folder; natively the first of the system library folders that holds it), or empty.
std::u16string yqSystemLibraryPath(std::u16string_view name);

// The symbol as a function pointer of type F (null when it is missing).
template <class F>
F yqDynLibFunction(const CYqDynLib& library, const char* name)
{
    void* const address = library.Symbol(name);
    F function = nullptr;
    static_assert(sizeof(function) == sizeof(address));
    if (address)
        __builtin_memcpy(&function, &address, sizeof(function));
    return function;
}
