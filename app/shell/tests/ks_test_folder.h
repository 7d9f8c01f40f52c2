// A scratch program folder for a test: a fresh folder under the system's temporary folder that
// holds a pretend Kelvaro.exe's place, set as the program file for the test's lifetime.
#pragma once

#include "app/shell/ks_password.h"
#include "app/shell/ks_platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

class KsTestFolder {
public:
    KsTestFolder()
    {
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("ks_test_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(folder);
        ksSetProgramFileName((folder / "Kelvaro.exe").u16string());
    }
    ~KsTestFolder()
    {
        ksSetProgramFileName(u"");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    KsTestFolder(const KsTestFolder&) = delete;
    KsTestFolder& operator=(const KsTestFolder&) = delete;

    const std::filesystem::path& Path() const { return folder; }
    std::filesystem::path Ini() const { return folder / "Kelvaro.ini"; }
    std::u16string Prefix() const
    {
        std::u16string text = folder.u16string();
        text += kKsPathSep;
        return text;
    }
    std::string ReadIni() const
    {
        std::ifstream in(Ini(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteIni(const std::string& bytes) const
    {
        std::ofstream out(Ini(), std::ios::binary);
        out << bytes;
    }

private:
    std::filesystem::path folder;
};

// Password records of little work for the test's lifetime: the sanitizers make the real count slow.
class KsQuickPasswords {
public:
    KsQuickPasswords() : previous(ksSetPasswordIterations(10)) {}
    ~KsQuickPasswords() { ksSetPasswordIterations(previous); }
    KsQuickPasswords(const KsQuickPasswords&) = delete;
    KsQuickPasswords& operator=(const KsQuickPasswords&) = delete;

private:
    uint32_t previous;
};

// When the test command names a seeds folder (ZV_FUZZ_CORPUS), the bytes become a seed of the
// settings fuzz target.
inline void ksWriteFuzzSeed(const std::string& name, std::string_view bytes)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / "settings";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}
