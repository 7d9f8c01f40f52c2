// The engine library exports exactly the functions its public header declares.
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Collects the engine's function names from three places, the public header, the export list and
// the export table of the loaded DLL, and requires them to be equal. Each reader returns a sorted
// set, so order and repeats do not matter. A second test fetches the string exports by name and
// calls them, which shows that they also work across the library boundary.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::set<std::string> HeaderExports()
{
    const std::string text = ReadFile(zvPublicHeader);
    // Captures the word between ZVCALL and the opening bracket: "ZVAPI int32_t ZVCALL
    // zvInitialize(" gives zvInitialize. Barring semicolons and brackets in between keeps a match
    // within one declaration.
    const std::regex decl(R"(ZVAPI\s+[^;()]*?\bZVCALL\s+(\w+)\s*\()");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), decl), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

std::set<std::string> DefExports()
{
    std::istringstream in(ReadFile(zvExportList));
    std::set<std::string> names;
    std::string word;
    bool inExports = false;
    // Every blank-separated word after EXPORTS counts as a name, so the list has to hold bare
    // names, without ordinals or remarks.
    while (in >> word) {
        if (word == "EXPORTS")
            inExports = true;
        else if (inExports)
            names.insert(word);
    }
    return names;
}

// Reads the export table from the mapped image. The module handle is the image's base address, and
// the addresses in the headers are offsets from it. Functions exported by ordinal alone have no
// entry in the name table and are not seen.
std::set<std::string> DllExports(HMODULE module)
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::set<std::string> names;
    if (dir.VirtualAddress == 0)
        return names;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    return names;
}

// Holds one load of the library for the length of a test. Copying is barred because two owners
// would free the same load twice.
struct Library {
    Library() : module(LoadLibraryW(L"Zorvik.dll")) {}
    ~Library()
    {
        if (module)
            FreeLibrary(module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    HMODULE module;
};

} // namespace

TEST(ZorvikExports, DllHeaderAndExportListAgree)
{
    const Library lib;
    ASSERT_NE(lib.module, nullptr);
    const std::set<std::string> header = HeaderExports();
    // Two unreadable text files would both give empty sets and agree with each other.
    EXPECT_FALSE(header.empty());
    EXPECT_EQ(header, DefExports());
    EXPECT_EQ(header, DllExports(lib.module));
}

TEST(ZorvikExports, LanguageExportsWorkThroughTheLibrary)
{
    const Library lib;
    ASSERT_NE(lib.module, nullptr);
    using Add = int32_t(__stdcall*)(const wchar_t*, const wchar_t*);
    using Get = const wchar_t*(__stdcall*)(const wchar_t*);
    using Set = int32_t(__stdcall*)(const wchar_t*, const wchar_t*);
    using Code = int32_t(__stdcall*)();
    const auto add = reinterpret_cast<Add>(reinterpret_cast<void*>(GetProcAddress(lib.module, "zvStrAdd")));
    const auto get = reinterpret_cast<Get>(reinterpret_cast<void*>(GetProcAddress(lib.module, "zvStrGet")));
    const auto set = reinterpret_cast<Set>(reinterpret_cast<void*>(GetProcAddress(lib.module, "zvStrSet")));
    const auto code = reinterpret_cast<Code>(reinterpret_cast<void*>(GetProcAddress(lib.module, "zvGetErrorCode")));
    ASSERT_TRUE(add && get && set && code);
    EXPECT_EQ(add(L"K", L"text"), 1);
    EXPECT_STREQ(get(L"K"), L"text");
    // A key without a text comes back as its own text.
    EXPECT_STREQ(get(L"missing"), L"missing");
    // Setting does not add: an unknown key gives 0 and leaves error code 2.
    EXPECT_EQ(set(L"nope", L"x"), 0);
    EXPECT_EQ(code(), 2);
}
