// A self-extracting program made from the stub and an archive runs and extracts every file into
// the folder it is given.
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_sfx.h"
#include "platform/zip/zip_writer.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DWORD RunAndWait(const std::wstring& commandLine)
{
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return 999;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 998;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(ZipSfx, TheMadeProgramExtractsItsArchive)
{
    const fs::path root = fs::temp_directory_path() / "zv-zipsfx-test";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string big(200000, 'n');
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(root / "job.zip", false, error);
        ASSERT_TRUE(writer);
        const std::string small = "G00 X0 Y0\r\nM30\r\n";
        writer->AddBytes({reinterpret_cast<const uint8_t*>(small.data()), small.size()}, u"job.nc", 9, 0x5A21, 0, error);
        writer->AddFolder(u"parts/", 0x5A21, 0);
        writer->AddBytes({reinterpret_cast<const uint8_t*>(big.data()), big.size()}, u"parts/big.txt", 6, 0x5A21, 0, error);
        ASSERT_TRUE(writer->Close(error));
    }
    ASSERT_TRUE(zipToSfx(fs::path(zvSfxStub), root / "job.zip", root / "job.exe", error));
    const fs::path target = root / "target folder";
    EXPECT_EQ(RunAndWait(L"\"" + (root / "job.exe").wstring() + L"\" \"" + target.wstring() + L"\""), 0u);
    EXPECT_EQ(Read(target / "job.nc"), "G00 X0 Y0\r\nM30\r\n");
    EXPECT_TRUE(Read(target / "parts" / "big.txt") == big);
    fs::remove_all(root);
}

} // namespace
