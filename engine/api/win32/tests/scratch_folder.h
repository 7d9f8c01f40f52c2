// A scratch engine folder of a test's own, with copies of the test plug-ins (and the engine
// library when asked), removed afterwards.
#pragma once

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

// A ScratchFolder names its directory after the running test, clears leftovers, copies in the
// plug-ins listed here and deletes the directory when it goes out of scope. Modules are looked up
// by their full path in that directory, so a copy loaded from elsewhere does not count.
// TestPluginCalls asks such a loaded copy for its record through an exported function.
inline const std::vector<std::wstring>& TestPluginNames()
{
    static const std::vector<std::wstring> names{L"Plugin_Test", L"plugin_lower", L"Plugin_LongMarker", L"Plugin_Empty",
                                                 L"Plugin_Full"};
    return names;
}

class ScratchFolder {
public:
    explicit ScratchFolder(bool withEngine)
    {
        namespace fs = std::filesystem;
        // There is a current test only while one runs, so the object must be created inside a test
        // or its fixture's SetUp.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        path = fs::temp_directory_path() / ("zvscratch_" + name);
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::create_directories(path / "Config");
        const fs::path bin = zvBinDir;
        // This copy_file overload throws when a source is missing, so a plug-in that was not built
        // fails the test here.
        for (const std::wstring& plugin : TestPluginNames())
            fs::copy_file(bin / "testplugins" / (plugin + L".dll"), path / (plugin + L".dll"));
        if (withEngine)
            fs::copy_file(bin / "Zorvik.dll", path / "Zorvik.dll");
    }
    ~ScratchFolder()
    {
        // With an error code, remove_all reports failure without throwing. Windows refuses to
        // delete a loaded library, so plug-ins should be unloaded before this runs.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::u16string Folder() const
    {
        const std::wstring w = path.wstring();
        return {w.begin(), w.end()};
    }
    std::wstring File(const std::wstring& name) const { return (path / name).wstring(); }
    bool Loaded(const std::wstring& name) const { return GetModuleHandleW(File(name).c_str()) != nullptr; }

    std::filesystem::path path;
};

// The calls a loaded copy of the test plug-in has recorded.
inline std::string TestPluginCalls(const ScratchFolder& folder, const std::wstring& name)
{
    const HMODULE module = GetModuleHandleW(folder.File(name).c_str());
    if (!module)
        return {};
    using CallsFn = int32_t(__stdcall*)(char*, int32_t);
    const auto calls = reinterpret_cast<CallsFn>(reinterpret_cast<void*>(GetProcAddress(module, "TestPlug_Calls")));
    if (!calls)
        return {};
    std::string text(16384, '\0');
    // The export returns the length it wrote, and the buffer is cut to that.
    text.resize(static_cast<size_t>(calls(text.data(), static_cast<int32_t>(text.size()))));
    return text;
}
