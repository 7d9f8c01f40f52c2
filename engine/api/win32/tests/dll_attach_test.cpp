// The engine library as a host loads it: attaching and detaching load no other library, and the
// counted start and stop take the plug-ins and write the configuration files.
#include "scratch_folder.h"

#include <tlhelp32.h>

#include <set>

namespace {

std::set<std::wstring> LoadedModules()
{
    std::set<std::wstring> modules;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE)
        return modules;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Module32FirstW(snapshot, &entry); ok; ok = Module32NextW(snapshot, &entry))
        modules.insert(entry.szExePath);
    CloseHandle(snapshot);
    return modules;
}

template <class F>
F Export(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using InitFn = int32_t(__stdcall*)();
using UninitFn = int32_t(__stdcall*)(int32_t);

} // namespace

TEST(EngineLibrary, AttachAndDetachLoadNoOtherLibrary)
{
    ScratchFolder scratch(true);
    // Once, so that the libraries the engine imports are counted as there before.
    HMODULE first = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(FreeLibrary(first));
    const std::set<std::wstring> before = LoadedModules();
    for (int i = 0; i < 10; ++i) {
        HMODULE engine = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
        ASSERT_NE(engine, nullptr);
        std::set<std::wstring> now = LoadedModules();
        now.erase(scratch.File(L"Zorvik.dll"));
        for (const std::wstring& m : now)
            if (!before.count(m))
                ADD_FAILURE() << "attach loaded " << std::filesystem::path(m).string();
        EXPECT_FALSE(scratch.Loaded(L"Plugin_Test.dll"));
        ASSERT_TRUE(FreeLibrary(engine));
    }
    EXPECT_EQ(LoadedModules(), before);
}

TEST(EngineLibrary, TheCountedStartTakesThePluginsAndTheStopWritesTheFiles)
{
    ScratchFolder scratch(true);
    HMODULE engine = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
    ASSERT_NE(engine, nullptr);
    const auto init = Export<InitFn>(engine, "zvInitialize");
    const auto uninit = Export<UninitFn>(engine, "zvUninitialize");
    ASSERT_TRUE(init && uninit);
    EXPECT_EQ(init(), 1);
    EXPECT_TRUE(scratch.Loaded(L"Plugin_Test.dll"));
    for (const wchar_t* variant : {L"plugin_lower.dll", L"Plugin_LongMarker.dll", L"Plugin_Empty.dll"})
        EXPECT_FALSE(scratch.Loaded(variant));
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(uninit(1), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg"));
    EXPECT_EQ(uninit(0), 1);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg")) << "no save flag, no file";
    EXPECT_FALSE(scratch.Loaded(L"Plugin_Test.dll"));
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(uninit(1), 1);
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg"));
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.plc"));
    EXPECT_TRUE(FreeLibrary(engine));
}

TEST(EngineLibrary, AReadOnlyConfigurationFolderIsNeverWritten)
{
    ScratchFolder scratch(true);
    const std::wstring config = (scratch.path / "Config").wstring();
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_READONLY));
    if (!(GetFileAttributesW(config.c_str()) & FILE_ATTRIBUTE_READONLY))
        GTEST_SKIP() << "this system keeps no read-only folders";
    HMODULE engine = LoadLibraryW(scratch.File(L"Zorvik.dll").c_str());
    ASSERT_NE(engine, nullptr);
    const auto init = Export<InitFn>(engine, "zvInitialize");
    const auto uninit = Export<UninitFn>(engine, "zvUninitialize");
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(uninit(1), 1);
    SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.cfg"));
    EXPECT_TRUE(FreeLibrary(engine));
}
